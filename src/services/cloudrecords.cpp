#include "services/cloudrecords.h"

namespace CloudTables {

const CloudJson::Table<TProductInfo> &ProductInfo()
{
    using R = TProductInfo;
    static const CloudJson::Table<R> t = {
        {"cod", &R::fCod},
        {"extCod", &R::fExtCod},
        {"exchangeCod", &R::fExchangeCod},
        {"shortName", &R::fShortName},
        {"weightCod", &R::fWeightCod},
        {"fullName", &R::fFullName},
        {"productType", &R::fProductType},
        {"hot", &R::fhot},
        {"tara", &R::fTara},
        {"weight", &R::fWeight},
        {"department", &R::fDepartment},
        {"freePrice", &R::fFreePrice},
        {"nalog", &R::fNalog},
        {"price", &R::fPrice},
        {"minPrice", &R::fMinPrice},
        {"deleted", &R::fDeleted},
        {"capacity", &R::fCapacity},
        {"alcVolume", &R::fAlcVolume},
        {"restrictDiscount", &R::fRestrictDiscount},
        {"openBottleQuantity", &R::fOpenBottleQuantity},
        {"freeName", &R::fFreeName},
        {"zeroPrice", &R::fZeroPrice},
        {"groupCod", &R::fGroupCod},
        {"groupObjectID", &R::fGroupObjectID},
        {"itsGroup", &R::fitsGroup},
        {"dontCheckRests", &R::fDontCheckRests},
        {"maxDiscountProc", &R::fMaxDiscountProc},
        {"marginProc", &R::fMarginProc},
        {"itemType", &R::fItemType},
        {"markedType", &R::fMarkedType},
        {"article", &R::fArticle},
        {"sNO", &R::fSNO},
        {"composition", &R::fComposition},
        {"expirationDays", &R::fExpirationDays},
        {"updateDate", &R::fUpdateDate},
        {"userID", &R::fUserID},
        {"barcodes", &R::fBarcodes},
        {"alcCodes", &R::fAlcCodes},
        {"objectId", &R::fObjectId},
        {"rest", &R::fRest},
    };
    return t;
}

const CloudJson::Table<TCloudProductInfo> &CloudProductInfo()
{
    using R = TCloudProductInfo;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::objectId}, {"barcode", &R::barcode},   {"name", &R::name},
        {"productType", &R::productType}, {"alcCodes", &R::AlcCodes},
    };
    return t;
}

const CloudJson::Table<TCloudMessage> &Message()
{
    using R = TCloudMessage;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::fobjectId}, {"partnerCod", &R::fpartnerCod}, {"userCod", &R::fuserCod},
        {"message", &R::fmessage},   {"messageDate", &R::fmessageDate},
    };
    return t;
}

const CloudJson::Table<TCloudAction> &Action()
{
    using R = TCloudAction;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::fobjectId}, {"partnerCod", &R::fpartnerCod}, {"userCod", &R::fuserCod},
        {"alcCode", &R::falcCode},   {"name", &R::fname},             {"fromDate", &R::ffromDate},
        {"toDate", &R::ftoDate},     {"minPrice", &R::fminPrice},     {"price", &R::fprice},
        {"maxPrice", &R::fmaxPrice},
    };
    return t;
}

const CloudJson::Table<TCloudSaleRestrictDate> &SaleRestrictDate()
{
    using R = TCloudSaleRestrictDate;
    static const CloudJson::Table<R> t = {
        {"cod", &R::Cod},           {"objectId", &R::fobjectId},         {"partnerCod", &R::fPartnerCod},
        {"userCod", &R::fUserCod},  {"fromDate", &R::fFromDate},         {"toDate", &R::fToDate},
        {"productTypes", &R::fProductTypes}, {"alcCode", &R::falcCode}, {"message", &R::fMessage},
    };
    return t;
}

const CloudJson::Table<TCloudWhiteFSRARID> &WhiteFSRARID()
{
    using R = TCloudWhiteFSRARID;
    static const CloudJson::Table<R> t = {
        {"cod", &R::Cod},           {"objectId", &R::fobjectId}, {"partnerCod", &R::fpartnerCod},
        {"userCod", &R::fuserCod},  {"fSRARID", &R::fFSRARID},   {"iNN", &R::fINN},
        {"autoAccept", &R::fAutoAccept}, {"autoAcceptDays", &R::fAutoAcceptDays},
    };
    return t;
}

const CloudJson::Table<TPartnerOptions> &PartnerOptions()
{
    using R = TPartnerOptions;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::fobjectId}, {"partnerCod", &R::fPartnerCod}, {"name", &R::fName},
        {"userCod", &R::fUserCod},   {"options", &R::fOptions},
    };
    return t;
}

const CloudJson::Table<TPartnerInfo> &PartnerInfo()
{
    using R = TPartnerInfo;
    static const CloudJson::Table<R> t = {
        {"PartnerCod", &R::fPartnerCod},   {"PartnerName", &R::fPartnerName},
        {"PayLink", &R::fPayLink},         {"UpdateDownloadLink", &R::fUpdateDownloadLink},
        {"SupportMail", &R::fSupportMail}, {"SupportInfo", &R::fSupportInfo},
        {"PartnerSite", &R::fPartnerSite},
    };
    return t;
}

const CloudJson::Table<TAlcoMRCInfo> &AlcoMRC()
{
    using R = TAlcoMRCInfo;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::objectId},   {"alcCode", &R::AlcCode},     {"productVCode", &R::ProductVCode},
        {"extProductVCode", &R::extProductVCode}, {"price", &R::Price}, {"capacity", &R::Capacity},
        {"alcVolume", &R::AlcVolume}, {"startDate", &R::StartDate},
    };
    return t;
}

const CloudJson::Table<TMonitorInfo> &Monitor()
{
    using R = TMonitorInfo;
    static const CloudJson::Table<R> t = {
        {"objectId", &R::fobjectId},
        {"partnerCod", &R::fpartnerCod},
        {"distribCod", &R::fDistribCod},
        {"userCod", &R::fuserCod},
        {"fSRARID", &R::ffSRARID},
        {"alcoSalesPeriod", &R::falcoSalesPeriod},
        {"firm", &R::ffirm},
        {"frSerialNumber", &R::ffrSerialNumber},
        {"frSerialNumber2", &R::ffrSerialNumber2},
        {"version", &R::fversion},
        {"userinn", &R::fuserinn},
        {"userkpp", &R::fuserkpp},
        {"fn1SerialNumber", &R::ffn1SerialNumber},
        {"fn2SerialNumber", &R::ffn2SerialNumber},
        {"fn1WalidUntil", &R::ffn1WalidUntil},
        {"fn2WalidUntil", &R::ffn2WalidUntil},
        {"rsaWalidUntil", &R::frsaWalidUntil},
        {"gostWalidUntil", &R::fgostWalidUntil},
        {"utmVersion", &R::futmVersion},
        {"utmError", &R::futmError},
        {"frError", &R::ffrError},
        {"frErrorMessage", &R::ffrErrorMessage},
        {"discSpace", &R::fdiscSpace},
        {"egaisRestsDate", &R::fegaisRestsDate},
        {"egaisRests1", &R::fegaisRests1},
        {"egaisRests2", &R::fegaisRests2},
        {"egaisRestsNegative", &R::fegaisRestsNegative},
    };
    return t;
}

} // namespace CloudTables
