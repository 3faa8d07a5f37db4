/*
 * Gives names to the integers passed to the register library: one enum for parameter numbers and
 * an unnamed one for the values those parameters take. Both are unscoped, so the names convert to
 * int without a cast and fit the int param arguments of the C calls. The compiler does not check
 * that a value belongs to the parameter it is set for.
 */
#pragma once

// The numbers of the ATOL driver library that the register driver uses:
// parameters (below 65536 the tags of the fiscal data format) and values.
namespace fptr {

// Names as plain as Text, Sum and Price land directly in the namespace, so a using-directive for
// fptr can make them clash with others.
enum Param : int {
    // Tags and library parameters share one number space and go through the same setters.
    TagTransferOperatorAddress = 1005, TagBuyerContact = 1008, TagTransferOperatorINN = 1016,
    TagUserINN = 1018, TagCashier = 1021, TagTransferOperatorName = 1026, TagTaxSystem = 1055,
    TagTaxSystems = 1062, TagTransferOperatorPhone = 1075, TagUserAttribute = 1084, TagUserAttributeName = 1085,
    TagUserAttributeValue = 1086, TagNomenclatureCode = 1162, TagSupplierPhone = 1171, TagCorrectionType = 1173,
    TagCorrectionBasis = 1174, TagCorrectionName = 1177, TagCorrectionDate = 1178, TagCorrectionNumber = 1179,
    TagCashierINN = 1203, TagPaymentObject = 1212, TagPaymentMethod = 1214, TagAgentSign = 1222,
    TagAgentData = 1223, TagSupplierData = 1224, TagSupplierName = 1225, TagSupplierINN = 1226,
    TagBuyerName = 1227, TagBuyerINN = 1228, TagCountryOfOrigin = 1230, TagCustomsDeclaration = 1231,
    TagBuyerData = 1256,

    // The library's own parameters start at 65536, which is 2 to the power 16, so they cannot
    // collide with a tag below it. Each number is written out, so the order of the lines carries
    // no meaning.
    Text = 65536, TextWrap = 65537, Alignment = 65538, FontDoubleWidth = 65540, FontDoubleHeight = 65541,
    ModelCode = 65544, ReceiptType = 65545, ReportType = 65546, CutType = 65552, DeviceSerial = 65559,
    InfoDiscountSum = 65562, PaymentType = 65564, PaymentSum = 65565, Department = 65568, TaxType = 65569,
    ReceiptElectronically = 65572, Scale = 65574, BarcodeData = 65576, BarcodeType = 65577,
    DataType = 65587, LogicalNumber = 65589, DateTime = 65590, Fiscal = 65591, ShiftState = 65592,
    ReceiptPaperPresent = 65594, CoverOpened = 65595, ReceiptNumber = 65597, ShiftNumber = 65599,
    PrinterConnectionLost = 65605, PrinterError = 65606, CutError = 65607, PrinterOverheat = 65608,
    Sum = 65613, FnDataType = 65622, TLVBytes = 65624, DocumentsCount = 65625, CommodityName = 65631,
    Price = 65632, Quantity = 65633, PositionSum = 65634, DocumentClosed = 65644, PieceGoods = 65654,
    FnFiscal = 65707, DocumentPrinted = 65709, MarkingCode = 65760, MarkingCodeStatus = 65845,
    MarkingPlannedStatus = 65846, MarkingCheckErrorReason = 65848, MarkingOnlineError = 65849,
    MarkingValidationReady = 65850, MeasurementUnit = 65851, MarkingProcessingMode = 65852,
    MarkingCodeType = 65826, MarkingValidationResult = 65886, MarkingOnlineErrorText = 65887,
};

// Values repeat between groups: ALIGNMENT_LEFT, CT_FULL, RT_CLOSE_SHIFT and SS_CLOSED are all 0.
// The prefix is the only guard against mixing them up.
enum : int {
    TW_WORDS = 1, TW_CHARS = 2,
    ALIGNMENT_LEFT = 0, ALIGNMENT_CENTER = 1,
    BT_QR = 11,
    CT_FULL = 0,
    RT_CLOSE_SHIFT = 0, RT_X = 1, RT_OFD_EXCHANGE_STATUS = 3, RT_OFD_TEST = 6, RT_DEPARTMENTS = 9, RT_OPERATORS = 10,
    DT_STATUS = 0, DT_SHIFT_STATE = 14, DT_RECEIPT_STATE = 15,
    SS_CLOSED = 0, SS_OPENED = 1, SS_EXPIRED = 2,
    FNDT_OFD_EXCHANGE_STATUS = 1, FNDT_FN_INFO = 2, FNDT_VALIDITY = 8, FNDT_REG_INFO = 9,
    TAX_VAT10 = 2, TAX_VAT0 = 5, TAX_NO = 6, TAX_VAT20 = 7,
    PT_PREPAID = 2, PT_CREDIT = 3,
    MCT_EGAIS_20 = 1, MCT_EGAIS_30 = 2, MCT_AUTO = 256,
    GUI_PARENT_NATIVE = 0,
};

} // namespace fptr
