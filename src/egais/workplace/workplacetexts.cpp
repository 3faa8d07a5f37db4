/*
 * Turns the status codes of a waybill into its text and colour and holds the list of outgoing
 * document types.
 */
#include "egais/workplace/workplacetexts.h"

QString TTNStatusText(int StatusCod, int EGAISStatusCod)
{
    QString text;
    switch (StatusCod) {
    case 0: text = QStringLiteral("Новый. Требует подтверждения"); break;
    case 1: text = QStringLiteral("Отправлен акт подтверждения"); break;
    case 2: text = QStringLiteral("Отправлен отказ"); break;
    case 3: text = QStringLiteral("Отправлен акт расхождений"); break;
    case 4: text = QStringLiteral("Отправлен акт"); break;
    case 5: text = QStringLiteral("Отправлен запрос отмены акта подтверждения"); break;
    default: break;
    }
    // Codes 1 and 1 give "Отправлен акт подтверждения. Получен в ЕГАИС. Ждет подтверждения". Codes
    // 0 and 0 get no tail, as there is no sent act to be answered.
    if (EGAISStatusCod == 1)
        text += QStringLiteral(". Получен в ЕГАИС. Ждет подтверждения");
    else if (EGAISStatusCod == 2)
        text += QStringLiteral(". Получен и подтвержден в ЕГАИС");
    else if (EGAISStatusCod == 0 && StatusCod != 0)
        text += QStringLiteral(". Ждет ответа от ЕГАИС");
    return text;
}

quint32 TTNStatusColor(int StatusCod, int EGAISStatusCod)
{
    // These two are red whatever EGAIS answered; for the others, answer 2 gives the default colour
    // and the rest blue.
    if (StatusCod == 0 || StatusCod == 5)
        return WorkplaceRed;
    return EGAISStatusCod == 2 ? WorkplaceDefaultColor : WorkplaceBlue;
}

const std::vector<int> &OutgoingDocTypes()
{
    static const std::vector<int> types{1, 11, 19, 12, 14, 18, 20, 21, 22, 26, 28, 13, 33, 34, 31, 36, 39, 40};
    return types;
}
