#include "egais/workplace/sendoutcome.h"

QString SendFailureText(const QString &Failure, const QString &LastError, bool AnswerLost)
{
    if (AnswerLost)
        return QStringLiteral("Ответ УТМ не получен: запрос мог дойти до ЕГАИС. Дождитесь ответа ЕГАИС, прежде чем отправлять его снова");
    return Failure + LastError;
}
