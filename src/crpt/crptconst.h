#pragma once

#include <QString>
#include <QStringList>

// The marking system's vocabulary: enumerations in their ordinal order, the
// wire identifiers and the Russian display names, indexed by the ordinal.

enum TCRPTMarkStatus { msEMITTED, msINTRODUCED, msRETIRED, msAPPLIED };
enum TReleaseMethod { rmPRODUCED_IN_RF, rmIMPORTED_INTO_RF, rmCROSSBORDER };
enum Tproduct_gender { pgMALE, pgFEMALE, pgBABY, pgADULT, pgUNISEX };
enum Tconsumer_age { caBABY, caADULT, caNO_AGE };

enum TCRPTDocStatus {
    dsALL, dsIN_PROGRESS, dsCHECKED_OK, dsCHECKED_NOT_OK, dsPROCESSING_ERROR, dsCANCELLED,
    dsACCEPTED, dsWAIT_ACCEPTANCE, dsWAIT_PARTICIPANT_REGISTRATION
};
inline constexpr int CRPTDocStatusCount = 9;

enum TCRPTDocType {
    cdtAll, UNIVERSAL_TRANSFER_DOCUMENT, AGGREGATION_DOCUMENT, DISAGGREGATION_DOCUMENT,
    REAGGREGATION_DOCUMENT, RECEIPT, UNIVERSAL_CORRECTION_DOCUMENT, RECEIPT_RETURN,
    UNIVERSAL_TRANSFER_DOCUMENT_FIX, UNIVERSAL_CORRECTION_DOCUMENT_FIX,
    UNIVERSAL_TRANSFER_DOCUMENT_UNSIGNED, UNIVERSAL_CORRECTION_DOCUMENT_UNSIGNED,
    UNIVERSAL_TRANSFER_DOCUMENT_FIX_UNSIGNED, UNIVERSAL_CORRECTION_DOCUMENT_FIX_UNSIGNED,
    LP_INTRODUCE_GOODS, LP_SHIP_GOODS, LP_ACCEPT_GOODS, LK_REMARK, LK_RECEIPT, LP_GOODS_IMPORT,
    LP_CANCEL_SHIPMENT, LK_KM_CANCELLATION, LK_APPLIED_KM_CANCELLATION, LK_CONTRACT_COMMISSIONING,
    LK_INDI_COMMISSIONING, LP_SHIP_RECEIPT, OST_DESCRIPTION, CROSSBORDER, LP_INTRODUCE_OST, LP_RETURN,
    LP_SHIP_GOODS_CROSSBORDER, LP_INTRODUCE_GOODS_AUTO, LP_GOODS_IMPORT_AUTO,
    LP_CANCEL_SHIPMENT_CROSSBORDER
};
inline constexpr int CRPTDocTypeCount = 34;

enum Tcancellation_reason { KM_SPOILED, KM_LOST, KM_DESTROYED };

enum TWithdrawalType {
    RETAIL, EEC_EXPORT, BEYOND_EEC_EXPORT, RETURN, REMOTE_SALE, DAMAGE_LOSS, DESTRUCTION,
    CONFISCATION, LIQUIDATION, DONATION, STATE_ENTERPRISE, NO_RETAIL_USE, ENTERPRISE_USE
};
inline constexpr int WithdrawalTypeCount = 13;

enum TPrimaryDocumentType {
    pdtRECEIPT, pdtCORRECTION_RECEIPT, pdtSALES_RECEIPT, pdtCONSIGNMENT_NOTE, pdtUTD,
    pdtCUSTOMS_DECLARATION, pdtDESTRUCTION_ACT, pdtOTHER
};
inline constexpr int PrimaryDocumentTypeCount = 8;

enum TTurnoverType { SELLING, BUYING_AND_SELLING, COMMISSION, AGENT, CONTRACT, COMMISSIONAIRE_SALE };

enum TReturnType { rtRETAIL_RETURN, rtREMOTE_SALE_RETURN, rtRECEIPT_RETURN };

extern const char *const TCRPTMarkStatusID[4];
extern const char *const TCRPTMarkStatusName[4];
extern const char *const TReleaseMethodID[3];
extern const char *const Tproduct_genderID[5];
extern const char *const TCRPTDocStatusID[CRPTDocStatusCount];
extern const char *const TCRPTDocStatusName[CRPTDocStatusCount];
extern const char *const TCRPTDocTypeID[CRPTDocTypeCount];
extern const char *const TCRPTDocTypeName[CRPTDocTypeCount];
extern const char *const Tcancellation_reasonID[3];
extern const char *const TWithdrawalTypeID[WithdrawalTypeCount];
extern const char *const TWithdrawalTypeName[WithdrawalTypeCount];
extern const char *const TPrimaryDocumentTypeID[PrimaryDocumentTypeCount];
extern const char *const TPrimaryDocumentTypeName[PrimaryDocumentTypeCount];
extern const char *const TReturnTypeID[3];

// Product groups as the start page lists them: the code sent as "pg" and the
// display name, index = MARK/MarkGroup.
inline constexpr int CRPTGroupCount = 9;
extern const char *const CRPTGroupCode[CRPTGroupCount];
extern const char *const CRPTGroupName[CRPTGroupCount];

// The value whose identifier equals the text; an unknown text gives cdtAll
// and dsALL, so a caller indexing the name tables stays inside them.
TCRPTDocType GetCRPTDocType(const QString &identifier);
TCRPTDocStatus GetCRPTDocStatus(const QString &identifier);

// Display names appended in ordinal order: list index = ordinal.
void FillPrimaryDocumentTypeList(QStringList &list);
void FillWithdrawalTypeList(QStringList &list);

QString CRPTDocTypeNameOf(int type);
QString CRPTDocStatusNameOf(int status);
