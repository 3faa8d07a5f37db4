#include "edi/edisprav.h"

namespace {

const char *const operatorNames[EDIOperatorCount] = {
    "ЭДО Лайт", "Платформа ЭДО", "ЭДО.Поток", "Загрузка из XML файла", "Такском (в разработке!)",
};

const char *const incomingNames[EDIDocStatusCount] = {
    "Черновик",
    "Ожидается отправка",
    "Отправлен",
    "Подпись не требуется",
    "Подпись не требуется (документ просмотрен)",
    "Требуется подпись",
    "Требуется подпись (документ просмотрен)",
    "Подписан",
    "Отклонен",
    "Отклонен (запрос просмотрен)",
    "Уточнён",
    "Ожидается уточнение",
    "Запрос на уточнение просмотрен (ожидается уточнение)",
    "Ошибка в подписи",
    "Ошибка доставки",
    "Ожидает оплаты тарифа",
};

const char *const outgoingNames[EDIDocStatusCount] = {
    "Черновик",
    "Ожидается отправка",
    "Отправлен",
    "Доставлен (подпись не требуется)",
    "Просмотрен (подпись не требуется)",
    "Доставлен (ожидается подпись)",
    "Просмотрен (ожидается подпись)",
    "Подписан",
    "Отклонен",
    "Отклонен (запрос просмотрен)",
    "Уточнён",
    "Требуется уточнение",
    "Требуется уточнение (запрос на уточнение просмотрен)",
    "Ошибка в подписи",
    "Ошибка доставки",
    "Ожидает оплаты тарифа",
};

const char *const typeNames[EDIDocTypeCount] = {
    "Договор по предоставлению РЭ УОТ путем УД",
    "Неформализованный документ",
    "Уведомление об уточнении (DP_UVUTOCH)",
    "Квитанция подтверждения даты получения (DP_PDPOL)",
    "Квитанция подтверждения даты отправки (DP_PDOTPR)",
    "Квитанция извещение о получении файла (DP_IZVPOL)",
    "Квитанция предложения об аннулировании документа (DP_PRANNUL)",
    "Квитанция извещение о получении файла покупателем (DP_IZVPOL)",
    "УПД (Накладная)",
    "УПД информация покупателя (Накладная)",
    "УПД (Счет-фактура)",
    "УПД (Счёт-фактура+Накладная)",
    "УПД информация покупателя (Счёт-фактура+Накладная)",
    "УПД(и) (Накладная исправленная)",
    "УПД(и) информация покупателя (Накладная исправленная)",
    "УПД(и)(Счет-фактура исправленный)",
    "УПД(и)(Счёт-фактура исправленный + Накладная)",
    "УПД(и) информация покупателя (Счёт-фактура исправленный + Накладная)",
    "УКД (Корректировочный документ)",
    "УКД(и)(Корректировочный документ)",
    "Товарная накладная",
};

QString nameAt(const char *const *names, int count, int ordinal)
{
    return ordinal >= 0 && ordinal < count ? QString::fromUtf8(names[ordinal]) : QString();
}

} // namespace

TEDIDocStatus EDIDocStatusOf(int ordinal)
{
    return ordinal >= 0 && ordinal < EDIDocStatusCount ? TEDIDocStatus(ordinal) : edsDraf;
}

TEDIDocType EDIDocTypeOf(int ordinal)
{
    return ordinal >= 0 && ordinal < EDIDocTypeCount ? TEDIDocType(ordinal) : ediUnknown;
}

TEDIOperator EDIOperatorOf(int ordinal)
{
    return ordinal >= 0 && ordinal < EDIOperatorCount ? TEDIOperator(ordinal) : opPlatforma;
}

QString TEDIOperatorName(TEDIOperator op) { return nameAt(operatorNames, EDIOperatorCount, int(op)); }
QString TEDIDocIncommingStatusName(TEDIDocStatus s) { return nameAt(incomingNames, EDIDocStatusCount, int(s)); }
QString TEDIDocOutgoingStatusName(TEDIDocStatus s) { return nameAt(outgoingNames, EDIDocStatusCount, int(s)); }
QString TEDIDocTypeName(TEDIDocType t) { return nameAt(typeNames, EDIDocTypeCount, int(t)); }
