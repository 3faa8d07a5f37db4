/*
 * Date rules of the workplace and the check of a transfer's recipient, all computed from the
 * arguments without shared state.
 */
#include "egais/workplace/workplaceperiods.h"

#include <QRegularExpression>

TWorkplacePeriod WholeDaysPeriod(const QDate &First, const QDate &Last)
{
    const QDate from = std::min(First, Last);
    const QDate to = std::max(First, Last);
    // The 5th and the 3rd of March give 3 March 00:00:00.000 to 5 March 23:59:59.999; both ends
    // belong to the period.
    return {from.startOfDay(), to.addDays(1).startOfDay().addMSecs(-1)};
}

bool InPeriod(const QDateTime &Moment, const TWorkplacePeriod &Period)
{
    return Moment.isValid() && Moment >= Period.From && Moment <= Period.To;
}

bool RestsOutdated(const QDateTime &RestsDate, const QDateTime &Now)
{
    // A year before 1900 counts as no date, here and in SentWithinADay.
    if (!RestsDate.isValid() || RestsDate.date().year() < 1900)
        return true;
    return RestsDate.secsTo(Now) >= 2 * 86400;
}

bool SentWithinADay(const QDateTime &LastSend, const QDateTime &Now)
{
    if (!LastSend.isValid() || LastSend.date().year() < 1900)
        return false;
    // 86399 seconds still count as within the day, 86400 do not.
    return LastSend.secsTo(Now) < 86400;
}

QString BalanceTransferRefusal(const QString &Recipient, const QString &OwnFSRARID)
{
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    // Both ids are trimmed, so surrounding spaces neither fail the digit check nor hide a match.
    const QString id = Recipient.trimmed();
    if (!twelveDigits.match(id).hasMatch())
        return QStringLiteral("ФСРАРИД получателя должен состоять из 12 цифр");
    if (id == OwnFSRARID.trimmed())
        return QStringLiteral("Нельзя перенести остатки на собственный ФСРАРИД");
    return QString();
}
