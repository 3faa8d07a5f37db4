/*
 * Holds constant text tables and the small lookups over them. A lookup turns received text into an
 * enumeration value by scanning an identifier table, or turns a number into display text by
 * indexing a name table. The only tie between an enumeration, its identifiers and its names is
 * position, so a new value has to go into the enumeration, its tables and its count at the same
 * place. The tables are constant and the functions keep no state of their own, so no call depends
 * on an earlier one.
 */
#include "crpt/crptconst.h"

// TCRPTMark::FillStatus searches the identifiers and casts the index found to TCRPTMarkStatus, and
// StatusName reads the names with that value: "RETIRED" is found at 2, which is msRETIRED and
// shows "Выбыл".
const char *const TCRPTMarkStatusID[4] = {"EMITTED", "INTRODUCED", "RETIRED", "APPLIED"};
const char *const TCRPTMarkStatusName[4] = {"Эмитирован.Выпущен", "В обороте", "Выбыл", "Эмитирован.Выдан"};
const char *const TReleaseMethodID[3] = {"PRODUCED_IN_RF", "IMPORTED_INTO_RF", "CROSSBORDER"};
const char *const Tproduct_genderID[5] = {"MALE", "FEMALE", "BABY", "ADULT", "UNISEX"};

// The declared size catches only a surplus entry, which does not compile. With an entry too few
// the last pointers are null and nothing is reported, so compare the count by hand after a change.
const char *const TCRPTDocStatusID[CRPTDocStatusCount] = {
    "ALL", "IN_PROGRESS", "CHECKED_OK", "CHECKED_NOT_OK", "PROCESSING_ERROR", "CANCELLED", "ACCEPTED",
    "WAIT_ACCEPTANCE", "WAIT_PARTICIPANT_REGISTRATION"};
const char *const TCRPTDocStatusName[CRPTDocStatusCount] = {
    "все", "Проверяется", "Успешно обработан", "Обработан с ошибками", "Ошибка при обработке",
    "Отгрузка отменена", "Отгрузка принята", "Ожидание приемки", "Ожидание регистрации участника"};

// Slot 0 holds the enumerator's own name, which keeps the later indexes level with the
// enumeration.
const char *const TCRPTDocTypeID[CRPTDocTypeCount] = {
    "cdtAll", "UNIVERSAL_TRANSFER_DOCUMENT", "AGGREGATION_DOCUMENT", "DISAGGREGATION_DOCUMENT",
    "REAGGREGATION_DOCUMENT", "RECEIPT", "UNIVERSAL_CORRECTION_DOCUMENT", "RECEIPT_RETURN",
    "UNIVERSAL_TRANSFER_DOCUMENT_FIX", "UNIVERSAL_CORRECTION_DOCUMENT_FIX",
    "UNIVERSAL_TRANSFER_DOCUMENT_UNSIGNED", "UNIVERSAL_CORRECTION_DOCUMENT_UNSIGNED",
    "UNIVERSAL_TRANSFER_DOCUMENT_FIX_UNSIGNED", "UNIVERSAL_CORRECTION_DOCUMENT_FIX_UNSIGNED",
    "LP_INTRODUCE_GOODS", "LP_SHIP_GOODS", "LP_ACCEPT_GOODS", "LK_REMARK", "LK_RECEIPT", "LP_GOODS_IMPORT",
    "LP_CANCEL_SHIPMENT", "LK_KM_CANCELLATION", "LK_APPLIED_KM_CANCELLATION", "LK_CONTRACT_COMMISSIONING",
    "LK_INDI_COMMISSIONING", "LP_SHIP_RECEIPT", "OST_DESCRIPTION", "CROSSBORDER", "LP_INTRODUCE_OST",
    "LP_RETURN", "LP_SHIP_GOODS_CROSSBORDER", "LP_INTRODUCE_GOODS_AUTO", "LP_GOODS_IMPORT_AUTO",
    "LP_CANCEL_SHIPMENT_CROSSBORDER"};
// Read by the same index as the identifiers: "RECEIPT" stands at 5 there, and entry 5 here is "Чек
// ОФД". Inserting a name in the middle would shift the label of each later type.
const char *const TCRPTDocTypeName[CRPTDocTypeCount] = {
    "все", "УПД", "Документ агрегации", "Дезагрегация", "Переагрегация", "Чек ОФД", "УКД", "Чек возврата",
    "УПДи", "УКДи", "ПД", "КД", "ПДи", "КДи", "Ввод в оборот. Производство РФ", "Отгрузка", "Приемка",
    "Перемаркировка", "Вывод из оборота", "Ввод в оборот. Импорт", "Отмена отгрузки",
    "Списание ненанесенных КИ", "Списание нанесенных КИ", "Ввод в оборот товара. Контракт",
    "Ввод в оборот товара. ФизЛицо", "Вывод отгрузкой", "Описание остатков товара", "Трансгран",
    "Ввод в оборот остатков", "Возврат в оборот", "Отгрузка при трансграничной торговли",
    "Автоматический ввод в оборот. Производство РФ", "Автоматический ввод в оборот. Импорт",
    "Отмена отгрузки при трансграничной торговли. Производство РФ"};

const char *const Tcancellation_reasonID[3] = {"KM_SPOILED", "KM_LOST", "KM_DESTROYED"};

const char *const TWithdrawalTypeID[WithdrawalTypeCount] = {
    "RETAIL", "EEC_EXPORT", "BEYOND_EEC_EXPORT", "RETURN", "REMOTE_SALE", "DAMAGE_LOSS", "DESTRUCTION",
    "CONFISCATION", "LIQUIDATION", "DONATION", "STATE_ENTERPRISE", "NO_RETAIL_USE", "ENTERPRISE_USE"};
// These texts hold Cyrillic as UTF-8, hence fromUtf8 where they are read; the identifiers are
// plain ASCII and are compared as Latin-1.
const char *const TWithdrawalTypeName[WithdrawalTypeCount] = {
    "Розничная продажа", "Экспорт в страны ЕАЭС", "Экспорт за пределы стран ЕАЭС", "Возврат физическому лицу",
    "Продажа по образцам, дистанционный способ продажи", "Утрата или повреждение", "Уничтожение", "Конфискация",
    "Ликвидация предприятия", "Безвозмездная передача", "Приобретение гос.предприятием",
    "Использование для собственных нужд покупателем", "Использование для собственных нужд предприятия"};

const char *const TPrimaryDocumentTypeID[PrimaryDocumentTypeCount] = {
    "RECEIPT", "CORRECTION_RECEIPT", "SALES_RECEIPT", "CONSIGNMENT_NOTE", "UTD", "CUSTOMS_DECLARATION",
    "DESTRUCTION_ACT", "OTHER"};
const char *const TPrimaryDocumentTypeName[PrimaryDocumentTypeCount] = {
    "Кассовый чек", "Кассовый чек коррекции", "Товарный чек", "Товарная накладная",
    "Универсальный передаточный документ", "Таможенная декларация на товары",
    "Акт уничтожения (утраты/утилизации)", "Прочее"};

const char *const TReturnTypeID[3] = {"RETAIL_RETURN", "REMOTE_SALE_RETURN", "RECEIPT_RETURN"};

const char *const CRPTGroupCode[CRPTGroupCount] = {"clothes", "shoes", "tobacco", "perfumery", "tires",
                                                   "electronics", "milk", "bicycle", "wheelchairs"};
const char *const CRPTGroupName[CRPTGroupCount] = {
    "Предметы одежды, белье постельное, столовое, туалетное и кухонное", "Обувные товары",
    "Табачная продукция  ", "Духи и туалетная вода", "Шины и покрышки пневматические резиновые новые",
    "Фотокамеры (кроме кинокамер), фотовспышки и лампы-вспышки", "Молочная продукция",
    "Велосипеды и велосипедные рамы", "Кресла-коляски"};

// The comparison is exact and case-sensitive. The loop runs on after a match, which is harmless
// because the identifiers are distinct: "LP_SHIP_GOODS" matches only at 15 and gives
// LP_SHIP_GOODS.
TCRPTDocType GetCRPTDocType(const QString &identifier)
{
    TCRPTDocType result = cdtAll;
    for (int i = 0; i < CRPTDocTypeCount; ++i)
        if (identifier == QLatin1String(TCRPTDocTypeID[i]))
            result = TCRPTDocType(i);
    return result;
}

// Works like GetCRPTDocType: "WAIT_ACCEPTANCE" matches at 7 and gives dsWAIT_ACCEPTANCE. An
// unknown status cannot be told from a received "ALL", since both give dsALL. TCRPTDoc::Assign
// uses it for the document status and the download status alike.
TCRPTDocStatus GetCRPTDocStatus(const QString &identifier)
{
    TCRPTDocStatus result = dsALL;
    for (int i = 0; i < CRPTDocStatusCount; ++i)
        if (identifier == QLatin1String(TCRPTDocStatusID[i]))
            result = TCRPTDocStatus(i);
    return result;
}

// The list is not cleared first. Index equals ordinal only when it arrives empty; a second call on
// the same list would put the first name at 8 as well as at 0.
void FillPrimaryDocumentTypeList(QStringList &list)
{
    for (const char *name : TPrimaryDocumentTypeName)
        list << QString::fromUtf8(name);
}

void FillWithdrawalTypeList(QStringList &list)
{
    for (const char *name : TWithdrawalTypeName)
        list << QString::fromUtf8(name);
}

// Takes an int rather than the enumeration, so a number from elsewhere can be passed unchecked: -1
// or 34 gives a null string instead of a read outside the table.
QString CRPTDocTypeNameOf(int type)
{
    return type >= 0 && type < CRPTDocTypeCount ? QString::fromUtf8(TCRPTDocTypeName[type]) : QString();
}

QString CRPTDocStatusNameOf(int status)
{
    return status >= 0 && status < CRPTDocStatusCount ? QString::fromUtf8(TCRPTDocStatusName[status]) : QString();
}
