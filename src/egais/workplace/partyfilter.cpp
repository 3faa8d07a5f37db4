/*
 * Decides which parties the rests list shows for a filter kind, from their update date, quantity
 * and mark count.
 */
#include "egais/workplace/partyfilter.h"

#include "core/datetimeutils.h"

#include <cmath>

const QStringList &PartyFilterKindNames()
{
    // The names follow the numeric order of TPartyFilterKind: index 2 is NotUpdated.
    static const QStringList names{QStringLiteral("Все партии"), QStringLiteral("На остатках склада"),
                                   QStringLiteral("Не обновлены"), QStringLiteral("Ошибочные")};
    return names;
}

bool PartyFilterOnRestsOnly(TPartyFilterKind Kind)
{
    return Kind != TPartyFilterKind::All;
}

bool PartyUpdated(const QDateTime &UpdateDate)
{
    return !DateTimeUtils::isZero(UpdateDate) && UpdateDate > DateTimeUtils::zeroDateTime();
}

bool PartyShown(TPartyFilterKind Kind, const TPartyState &Party)
{
    switch (Kind) {
    case TPartyFilterKind::All:
    case TPartyFilterKind::OnWarehouseRests:
        return true;
    case TPartyFilterKind::NotUpdated:
        // Quantity is a double, hence the tolerance. An updated party with quantity 5 is hidden at
        // 5 marks and shown at 4.
        return !PartyUpdated(Party.UpdateDate) || std::abs(Party.Quantity - Party.MarksCount) > 1e-9;
    case TPartyFilterKind::Wrong:
        return PartyUpdated(Party.UpdateDate) && Party.MarksCount == 0;
    }
    return false;
}
