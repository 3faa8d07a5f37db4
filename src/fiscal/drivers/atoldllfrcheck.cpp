/*
 * Turns a TCheck into a fiscal receipt on the register and has marking codes validated. A request
 * is a run of SetParam calls on the shared FHandle followed by one operation, and its answers are
 * read back from that same handle, so the order of calls matters. PrintCheck settles a receipt
 * left unconfirmed by an earlier attempt, opens a shift if needed, then opens, fills, totals, pays
 * and closes the receipt. After the close the device's answer about the document, not the close
 * result, decides whether the check is saved, cancelled or marked unconfirmed. SendCRPT stores a
 * validation result in each row it checks, and registerPositions passes that result on when
 * FFDFormat is 2.
 */
#include "fiscal/drivers/atoldllfr.h"

#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "fiscal/drivers/atollibraryv10.h"
#include "fiscal/drivers/libfptr10.h"

#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

// A check type outside the list gives nullopt, which PrintCheck turns into an error before
// OpenReceipt, so no receipt is open at that point.
std::optional<int> receiptType(TCheckType type)
{
    switch (type) {
    case ctSale: return 1;
    case ctReturn: return 2;
    case ctBuy: return 4;
    case ctReturnBuy: return 5;
    case ctCorrectSale: return 7;
    case ctCorrectSaleReturn: return 8;
    case ctCorrectBuy: return 9;
    case ctCorrectBuyReturn: return 10;
    default: return std::nullopt;
    }
}

// For a value outside 0 to 3 the result is nullopt, and registerPositions then sets no TaxType for
// the position: 1 gives TAX_VAT10, 7 gives nothing.
std::optional<int> taxByNalog(int nalog)
{
    switch (nalog) {
    case 0: return fptr::TAX_VAT0;
    case 1: return fptr::TAX_VAT10;
    case 2: return fptr::TAX_VAT20;
    case 3: return fptr::TAX_NO;
    default: return std::nullopt;
    }
}

// Gives false without touching c when there is no data module, so it can be called before the
// catalogue is available.
bool loadContragent(int cod, TContragent &c)
{
    return DBKassaDataModule && DBKassaDataModule->LoadContragent(cod, c);
}

QString amount(Currency c)
{
    return c.toString(2);
}

// The ASCII group separator, which ends variable-length fields in GS1 codes.
// AddMarkGroupSeparators receives it both for validation and for registration.
const QString GS(QChar(29));

} // namespace

// On failure both outputs stay as the caller set them. The two flags are read straight after the
// query, before another operation on the handle can replace its answers.
bool TAtolDLLFR::askDocumentClosed(bool &closed, bool &printed)
{
    if (lib().CheckDocumentClosed(FHandle) != 0)
        return false;
    closed = lib().GetParamBool(FHandle, fptr::DocumentClosed);
    printed = lib().GetParamBool(FHandle, fptr::DocumentPrinted);
    return true;
}

// Decides what became of a receipt whose close was never confirmed. True means it did close and
// the check is now saved as printed; false lets PrintCheck register it from the start. When the
// device cannot tell, it raises and the mark stays in the ID.
bool TAtolDLLFR::resolveUnconfirmed(TCheck &aCheck)
{
    bool closed = false, printed = true;
    if (!askDocumentClosed(closed, printed))
        RaiseError(QStringLiteral("Не удалось узнать у ККТ, закрылся ли чек"));
    // The receipt counter tells whether the last closed document is this
    // receipt or a cancel made by a status read in between.
    UpdateFRStatus(true);
    // Thrown before the mark is cleared, so the check stays unconfirmed and the next PrintCheck
    // comes back here. The counter comparison below is used only within the shift in which the
    // receipt was made.
    if (Status.SessionNumber != aCheck.Smena)
        throw std::runtime_error("Не удалось подтвердить регистрацию чека: на ККТ открыта другая смена. "
                                 "Проверьте последний чек на ККТ");
    // The number the receipt had before the attempt is kept in the mark: the
    // sale screen rewrites DocNumber from the status before it retries.
    bool marked = false;
    // marked turns false when no number follows the prefix; the comparison below then falls back
    // to DocNumber.
    const qint64 before = aCheck.ID.mid(UnconfirmedMark().size()).toLongLong(&marked);
    aCheck.ID.clear();
    // The counter must have moved past its value from before the attempt. With 41 in the mark, a
    // counter of 42 means the receipt closed, while 41 means it did not, even if the device
    // reports its last document as closed.
    if (!closed || Status.CheckNumber <= (marked ? before : aCheck.DocNumber))
        return false;
    if (marked)
        aCheck.DocNumber = before;
    aCheck.FRPrinted = true;
    aCheck.DocDate = DateTimeUtils::Now();
    // Saved before the printing is finished: ContinuePrint may raise, and by then the check must
    // already be recorded as registered.
    SaveCheck(true, &aCheck);
    if (!printed)
        CheckResult(lib().ContinuePrint(FHandle));
    return true;
}

// Prints two totals and a dashed line, with the amounts at the right edge. 17 and 19 are the
// lengths of the two labels, so on a 40-character ribbon the amounts are padded to 23 and 21. The
// false tells PrintString that the caller already holds the connection.
void TAtolDLLFR::printDiscountTotals(Currency full, Currency discount)
{
    const int w = FRParams.RibbonWidth;
    PrintString(QStringLiteral("Итого без скидки:") + PadLeft(QStringLiteral("=") + amount(full), w - 17, " "), false);
    PrintString(QStringLiteral("Итого сумма скидки:") + PadLeft(QStringLiteral("=") + amount(discount), w - 19, " "),
                false);
    PrintString(QString(w > 0 ? w : 0, '-'), false);
}

// Registers the check's rows in the receipt that PrintCheck has just opened. SplitCheckRows may
// turn rows into other positions, so limits, marks and sums are taken from the split positions,
// while the row count further down is that of the check itself.
void TAtolDLLFR::registerPositions(TCheck &aCheck)
{
    auto &L = lib();
    std::vector<std::unique_ptr<TCheckRow>> positions;
    SplitCheckRows(aCheck.Rows, positions);
    // When CheckSNOForNDS() is on and the check is not an NDS check, this is false and each
    // position goes out as TAX_NO, whatever its Nalog says.
    const bool byNalog = !Options->CheckSNOForNDS() || isNDSCheck(aCheck);
    for (const auto &p : positions) {
        const TCheckRow &P = *p;
        const TProduct &G = P.Product;
        // Both limits are checked before a parameter of this position reaches the handle. A value
        // equal to the limit passes.
        if (P.Price() > Currency::fromUnits(100000000))
            RaiseError(QStringLiteral("Цена товара превышает допустимую: ") + P.Name());
        if (P.Quantity() > 10000000.0)
            RaiseError(QStringLiteral("Количество товара превышает допустимое: ") + P.Name());

        // The agent and supplier blocks are built first because UtilFormTLV takes its tags from
        // the same handle as Registration. Built later, they would mix with the position's own
        // parameters. The bytes are kept in local arrays until the position is filled in below.
        const bool agent = Options->UseAgent() && G.AgentTypeCod > 0;
        QByteArray supplierTLV, agentTLV;
        if (agent) {
            L.SetParamStr(FHandle, fptr::TagSupplierPhone, G.Shipper.Phone);
            L.SetParamStr(FHandle, fptr::TagSupplierName, G.Shipper.Name());
            CheckResult(L.UtilFormTLV(FHandle));
            supplierTLV = L.GetParamByteArray(FHandle, fptr::TLVBytes);
            TContragent A;
            if (Options->AgentCod() > 0) {
                loadContragent(Options->AgentCod(), A);
                L.SetParamStr(FHandle, fptr::TagTransferOperatorAddress, A.Adres);
                L.SetParamStr(FHandle, fptr::TagTransferOperatorINN, PadINN(A.INN));
                L.SetParamStr(FHandle, fptr::TagTransferOperatorName, A.Name());
                L.SetParamStr(FHandle, fptr::TagTransferOperatorPhone, A.Phone);
                CheckResult(L.UtilFormTLV(FHandle));
                agentTLV = L.GetParamByteArray(FHandle, fptr::TLVBytes);
            }
        }

        // How a mark is sent depends on FFDFormat. Format 1 tries the alcohol excise mark first
        // and otherwise sends a short code or product code bytes, as FRNewMarkingMethod says.
        // Format 2 sends the whole code together with its validation result. With other formats
        // the mark is not sent.
        if (!P.AM.isEmpty()) {
            if (FRParams.FFDFormat == 1) {
                QString mark = P.AM;
                if (Options->SendEGAISMarkInOFD() && G.itsAlc() && GetBarcodeType(mark) == btAM) {
                    L.SetParamInt(FHandle, fptr::MarkingCodeType,
                                  IsAlcoExciseMark150(mark) ? fptr::MCT_EGAIS_30 : fptr::MCT_EGAIS_20);
                    L.SetParamStr(FHandle, fptr::MarkingCode, TextToHex(mark, " "));
                } else if (G.MarkedType() != mtNotMarked) {
                    if (FRParams.FRNewMarkingMethod)
                        L.SetParamStr(FHandle, fptr::MarkingCode, TextToHex(ShortMarkCode(P.AM), " "));
                    else
                        L.SetParamByteArray(FHandle, fptr::TagNomenclatureCode,
                                            HexToBytes(MarkToProductCodeHex(P.AM, QString())));
                }
            } else if (FRParams.FFDFormat == 2 && G.MarkedType() != mtNotMarked) {
                L.SetParamInt(FHandle, fptr::MeasurementUnit, G.Weight ? 11 : 0);
                // The separators are put in exactly as SendCRPT does it, so the code registered
                // here is the same text that was validated.
                L.SetParamStr(FHandle, fptr::MarkingCode, AddMarkGroupSeparators(P.AM, GS));
                // The same planned statuses as in SendCRPT: 1 for a sale, 3 for a return. Other
                // check types set none.
                if (aCheck.CheckType == ctSale)
                    L.SetParamInt(FHandle, fptr::MarkingPlannedStatus, 1);
                else if (aCheck.CheckType == ctReturn)
                    L.SetParamInt(FHandle, fptr::MarkingPlannedStatus, 3);
                L.SetParamInt(FHandle, fptr::MarkingValidationResult, P.CRPTValidationResult);
                L.SetParamInt(FHandle, fptr::MarkingProcessingMode, 0);
            }
        }

        L.SetParamStr(FHandle, fptr::CommodityName, P.Name());
        // The customs declaration and country are set only when filled, because SetParamStr sends
        // a single space in place of an empty string and the tag would then carry that space.
        if (FRParams.FFDFormat > 0) {
            L.SetParamInt(FHandle, fptr::TagPaymentObject, G.ItemType());
            L.SetParamInt(FHandle, fptr::TagPaymentMethod, P.PaymentMode);
            if (!G.CustomsDeclaration.isEmpty())
                L.SetParamStr(FHandle, fptr::TagCustomsDeclaration, G.CustomsDeclaration);
            if (!G.CountryOfOrigin.isEmpty())
                L.SetParamStr(FHandle, fptr::TagCountryOfOrigin, G.CountryOfOrigin);
        }
        L.SetParamInt(FHandle, fptr::Department, G.Department);
        L.SetParamDouble(FHandle, fptr::Quantity, P.Quantity());
        L.SetParamDouble(FHandle, fptr::PositionSum, P.Summa().toDouble());
        if (!G.Weight)
            L.SetParamBool(FHandle, fptr::PieceGoods, true);
        if (agent) {
            // The agent code becomes one bit of the sign: code 1 gives 1, code 3 gives 4, code 7
            // gives 64. A code above 7 sets no sign.
            if (G.AgentTypeCod >= 1 && G.AgentTypeCod <= 7)
                L.SetParamInt(FHandle, fptr::TagAgentSign, 1 << (G.AgentTypeCod - 1));
            L.SetParamByteArray(FHandle, fptr::TagAgentData, agentTLV);
            if (!G.Shipper.INN.isEmpty())
                L.SetParamStr(FHandle, fptr::TagSupplierINN, PadINN(G.Shipper.INN));
            L.SetParamByteArray(FHandle, fptr::TagSupplierData, supplierTLV);
        }
        // With a discount, Price carries the discounted price and the discount itself goes
        // separately as information. PositionSum is P.Summa() in both cases.
        if (P.DiscountSumma() > Currency()) {
            L.SetParamDouble(FHandle, fptr::InfoDiscountSum, P.DiscountSumma().toDouble());
            L.SetParamDouble(FHandle, fptr::Price, P.DiscountPrice().toDouble());
        } else {
            L.SetParamDouble(FHandle, fptr::Price, P.Price().toDouble());
        }
        if (const auto tax = byNalog ? taxByNalog(G.Nalog) : std::optional<int>(fptr::TAX_NO))
            L.SetParamInt(FHandle, fptr::TaxType, *tax);
        CheckResult(L.Registration(FHandle));
        // A check with one row is left out here because PrintCheck prints the same totals for it
        // at the end. The full sum is rounded to kopecks: 19.99 x 0.333 = 6.65667 becomes 6.66.
        if (FRParams.PrintDiscountInfo && aCheck.RowsCount() >= 2 && P.DiscountSumma() > Currency()) {
            const Currency full = Currency::fromDouble(std::round(P.Price().toDouble() * P.Quantity() * 100) / 100);
            printDiscountTotals(full, P.DiscountSumma());
        }
    }
}

// A normal return means the receipt is closed in the device. Failures leave as exceptions,
// including a printing failure after the close, when the check has already been saved as printed.
bool TAtolDLLFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    // Connected before the shift is opened, so that opening has a handle.
    SharedScope scope(*this);
    // Asked before a shift can be opened below, because resolveUnconfirmed compares the device's
    // current shift with the one stored in the check.
    if (aCheck.ID.startsWith(UnconfirmedMark()) && resolveUnconfirmed(aCheck))
        return true;
    auto &L = lib();
    // The status is read again after opening, since the shift and receipt numbers written into the
    // check further down come from it.
    if (!Status.SessionOpened) {
        CashierLogin(QString());
        OpenSession();
        UpdateFRStatus(true);
    }
    CashierLogin(QString());

    // Both blocks are formed before the receipt's own parameters are set, as UtilFormTLV works on
    // the same handle. Format 2 wraps the buyer in a block; format 1 sets the buyer's tags
    // directly on the receipt.
    QByteArray buyerTLV, correctionTLV;
    if (FRParams.FFDFormat == 2) {
        if (!aCheck.ContragentName.isEmpty())
            L.SetParamStr(FHandle, fptr::TagBuyerName, aCheck.ContragentName);
        if (!aCheck.ContragentINN.isEmpty())
            L.SetParamStr(FHandle, fptr::TagBuyerINN, aCheck.ContragentINN);
        CheckResult(L.UtilFormTLV(FHandle));
        buyerTLV = L.GetParamByteArray(FHandle, fptr::TLVBytes);
    }
    if (aCheck.isCorrection()) {
        L.SetParamStr(FHandle, fptr::TagCorrectionName, aCheck.CorrectionText);
        L.SetParamDateTime(FHandle, fptr::TagCorrectionDate, aCheck.CorrectionDocDate);
        L.SetParamStr(FHandle, fptr::TagCorrectionNumber, aCheck.CorrectionDocNumber);
        CheckResult(L.UtilFormTLV(FHandle));
        correctionTLV = L.GetParamByteArray(FHandle, fptr::TLVBytes);
    }
    const auto type = receiptType(aCheck.CheckType);
    if (!type)
        RaiseError(QStringLiteral("Некорректный тип чека"));
    L.SetParamInt(FHandle, fptr::ReceiptType, *type);
    if (aCheck.CheckType == ctSale && !aCheck.Print)
        L.SetParamBool(FHandle, fptr::ReceiptElectronically, true);
    if (!aCheck.ClientContact.isEmpty())
        L.SetParamStr(FHandle, fptr::TagBuyerContact, aCheck.ClientContact);
    // -1 sends 0, and 0 to 5 become a single bit: 0 gives 1, 2 gives 4, 5 gives 32. With another
    // value the tag is not set.
    if (aCheck.SNO == -1)
        L.SetParamInt(FHandle, fptr::TagTaxSystem, 0);
    else if (aCheck.SNO >= 0 && aCheck.SNO <= 5)
        L.SetParamInt(FHandle, fptr::TagTaxSystem, 1 << aCheck.SNO);
    if (FRParams.FFDFormat == 1) {
        if (!aCheck.ContragentName.isEmpty())
            L.SetParamStr(FHandle, fptr::TagBuyerName, aCheck.ContragentName);
        if (!aCheck.ContragentINN.isEmpty())
            L.SetParamStr(FHandle, fptr::TagBuyerINN, aCheck.ContragentINN);
    } else if (FRParams.FFDFormat == 2) {
        L.SetParamByteArray(FHandle, fptr::TagBuyerData, buyerTLV);
    }
    if (aCheck.isCorrection()) {
        L.SetParamInt(FHandle, fptr::ReceiptType, *type);
        L.SetParamInt(FHandle, fptr::TagCorrectionType, aCheck.CorrectionType);
        L.SetParamByteArray(FHandle, fptr::TagCorrectionBasis, correctionTLV);
    }
    CheckResult(L.OpenReceipt(FHandle));
    if (aCheck.OrderNumber > 0)
        PrintString(QStringLiteral("СТОЛ = ") + QString::number(aCheck.OrderNumber), false);

    registerPositions(aCheck);

    // The deal is attached only when both its name and its number are filled. Its block is formed
    // after the last Registration, so its tags cannot end up among a position's parameters.
    if (aCheck.ContragentCod > 0) {
        TContragent c;
        if (loadContragent(aCheck.ContragentCod, c) && !c.DealName.isEmpty() && !c.DealNumber.isEmpty()) {
            L.SetParamStr(FHandle, fptr::TagUserAttributeName, c.DealName);
            L.SetParamStr(FHandle, fptr::TagUserAttributeValue, c.DealNumber);
            CheckResult(L.UtilFormTLV(FHandle));
            L.SetNonPrintableParamByteArray(FHandle, fptr::TagUserAttribute, L.GetParamByteArray(FHandle, fptr::TLVBytes));
        }
    }
    if (FRParams.PrintDiscountInfo && aCheck.DiscountSumma() > Currency()) {
        // With a single row registerPositions printed no totals, so the dashed line above the
        // block is added here.
        if (aCheck.RowsCount() == 1)
            PrintString(QString(std::max(FRParams.RibbonWidth, 0), '-'), false);
        printDiscountTotals(aCheck.FullSumma(), aCheck.DiscountSumma());
    }
    // The counter as it stands before the close. If the outcome stays unknown, this number goes
    // into the mark, and a later counter above it shows that the receipt closed.
    aCheck.DocNumber = Status.CheckNumber;
    aCheck.Smena = Status.SessionNumber;
    L.SetParamDouble(FHandle, fptr::Sum, aCheck.Summa().toDouble());
    CheckResult(L.ReceiptTotal(FHandle));
    for (const auto &pay : aCheck.PayList) {
        if (pay->Summa <= Currency())
            continue;
        // -1 and -2 are credit and prepayment. Methods 0 to 5 are translated by
        // FRParams.PayMethod, and its answer is used only when it lies within 0 to 9.
        const int m = pay->PayMethod;
        std::optional<int> ptype;
        if (m == -1)
            ptype = fptr::PT_CREDIT;
        else if (m == -2)
            ptype = fptr::PT_PREPAID;
        else if (m >= 0 && m <= 5 && FRParams.PayMethod(m) >= 0 && FRParams.PayMethod(m) <= 9)
            ptype = FRParams.PayMethod(m);
        if (ptype)
            L.SetParamInt(FHandle, fptr::PaymentType, *ptype);
        L.SetParamDouble(FHandle, fptr::PaymentSum, pay->Summa.toDouble());
        CheckResult(L.Payment(FHandle));
    }

    // A close that failed may still have closed the receipt in the fiscal
    // storage: the device is asked, so a retry never registers it twice.
    const int closeResult = L.CloseReceipt(FHandle);
    // The error text is taken at once, because the query that follows is another operation on the
    // same handle and may replace it.
    const QString closeError = closeResult != 0 ? GetLastError() : QString();
    bool closed = false, printed = true;
    if (!askDocumentClosed(closed, printed)) {
        const QString text = closeResult != 0 ? closeError : GetLastError();
        // The outcome is unknown, so the check is marked and saved before raising. The mark is
        // what makes the next PrintCheck ask the device first.
        aCheck.ID = UnconfirmedMark() + QString::number(aCheck.DocNumber);
        try {
            SaveCheck(true, &aCheck);
        } catch (const std::exception &e) {
            // A failed save is only logged, so that the caller still gets the device's error,
            // which is the reason for stopping.
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("PrintCheck"));
        }
        throw std::runtime_error(text.toStdString());
    }
    // Reached even when CloseReceipt reported success, since the device's answer takes precedence.
    // The open receipt is cancelled before raising; if the cancel fails too, its own error is
    // raised instead.
    if (!closed) {
        CheckResult(L.CancelReceipt(FHandle));
        RaiseError(QStringLiteral("Ошибка закрытия чека. Чек не закрылся в фискальном накопителе"));
    }
    // Also reached when CloseReceipt failed but the device says the document closed. As in
    // resolveUnconfirmed, the check is saved before the printing is finished.
    aCheck.FRPrinted = true;
    aCheck.DocDate = DateTimeUtils::Now();
    SaveCheck(true, &aCheck);
    if (!printed)
        CheckResult(L.ContinuePrint(FHandle));
    return true;
}

// Validates the marking code of each marked, undeleted row, one after another. With no such row it
// returns true without connecting. A refusal or a time-out gives false with ErrorMessage filled,
// while a device failure raises. IgnoreErrors skips the refusals but not the time-out.
bool TAtolDLLFR::SendCRPT(TCheck &aCheck, bool IgnoreErrors, QString &ErrorMessage)
{
    std::vector<TCheckRow *> rows;
    for (const auto &r : aCheck.Rows)
        if (!r->Deleted && r->Product.MarkedType() != mtNotMarked && !r->AM.isEmpty())
            rows.push_back(r.get());
    if (rows.empty())
        return true;
    SharedScope scope(*this);
    auto &L = lib();
    // Drops a validation still in progress and earlier results before this check's codes are sent.
    // The answers are not checked, as there may be nothing to drop.
    L.CancelMarkingCodeValidation(FHandle);
    L.ClearMarkingCodeValidationResult(FHandle);
    static const char *const reasons[] = {
        "ФН не содержит ключ проверки кода проверки этого КМ",
        "проверка невозможна, так как отсутствуют идентификаторы применения GS1 91 и/или 92 или их формат неверный",
        "проверка КМ в ФН невозможна по иной причине",
    };
    bool stopped = false;
    for (TCheckRow *row : rows) {
        L.SetParamInt(FHandle, fptr::MarkingCodeType, fptr::MCT_AUTO);
        L.SetParamStr(FHandle, fptr::MarkingCode, AddMarkGroupSeparators(row->AM, GS));
        if (aCheck.CheckType == ctSale)
            L.SetParamInt(FHandle, fptr::MarkingPlannedStatus, 1);
        else if (aCheck.CheckType == ctReturn)
            L.SetParamInt(FHandle, fptr::MarkingPlannedStatus, 3);
        L.SetParamBool(FHandle, fptr::MarkingCodeStatus, true);
        L.SetParamInt(FHandle, fptr::MarkingProcessingMode, 0);
        CheckResult(L.BeginMarkingCodeValidation(FHandle));
        // The wait is bounded by the register's time-out.
        QElapsedTimer waited;
        waited.start();
        bool ready = false;
        for (;;) {
            // The pause comes first and the time is checked after the query, so the device is
            // asked at least once. With a time-out of 1200 ms it is asked after about 500, 1000
            // and 1500 ms, then the wait ends.
            QThread::msleep(500);
            CheckResult(L.GetMarkingCodeValidationStatus(FHandle));
            if ((ready = L.GetParamBool(FHandle, fptr::MarkingValidationReady)))
                break;
            if (waited.elapsed() >= FRParams.TimeOut)
                break;
        }
        if (!ready) {
            ErrorMessage = QStringLiteral("Превышено время ожидания проверки кода маркировки");
            stopped = true;
            break;
        }
        if (!IgnoreErrors) {
            const int reason = L.GetParamInt(FHandle, fptr::MarkingCheckErrorReason);
            // 0 and 1 pass. 2 and 3 pick the first and second text, and 4 or more share the third,
            // so the index stays within the array.
            if (reason >= 2) {
                ErrorMessage = QString::fromUtf8(reasons[std::min(reason, 4) - 2]);
                stopped = true;
                break;
            }
            // An integer code: any non-zero value is a failed online check.
            const int online = L.GetParamInt(FHandle, fptr::MarkingOnlineError);
            if (online != 0) {
                const QString text = L.GetParamStr(FHandle, fptr::MarkingOnlineErrorText).trimmed();
                ErrorMessage = (text.isEmpty() ? QStringLiteral("Ошибка проверки кода маркировки") : text) +
                               QStringLiteral(" Код ошибки: ") + QString::number(online);
                stopped = true;
                break;
            }
        }
        // Stored before it is judged, so the row keeps the device's result even when the code is
        // refused just below.
        row->CRPTValidationResult = L.GetParamInt(FHandle, fptr::MarkingValidationResult);
        if (!IgnoreErrors) {
            const int r = row->CRPTValidationResult;
            if (r == 5 || r == 7 || r == 17) {
                ErrorMessage =
                    r == 5 ? QStringLiteral("Проверка КП КМ выполнена с отрицательным результатом, статус товара у ОИСМ некорректен")
                    : r == 7
                        ? QStringLiteral("Проверка КП КМ выполнена с положительным результатом, статус товара у ОИСМ некорректен")
                        : QStringLiteral("Проверка КП КМ выполнена в ФН с отрицательным результатом, статус товара ОИСМ не проверен (ККТ функционирует в автономном режиме)");
                stopped = true;
                break;
            }
        }
        // Reached only by a code that was not refused, and before the next row begins its own
        // validation.
        CheckResult(L.AcceptMarkingCode(FHandle));
    }
    // The loop was left before the current code was accepted, so its validation is cancelled
    // rather than left pending in the device.
    if (stopped) {
        L.CancelMarkingCodeValidation(FHandle);
        return false;
    }
    return true;
}
