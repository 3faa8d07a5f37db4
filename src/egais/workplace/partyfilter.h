#pragma once

#include <QDateTime>
#include <QStringList>

// The kinds of the rests screen's party list, in the order of its filter.
enum class TPartyFilterKind { All = 0, OnWarehouseRests = 1, NotUpdated = 2, Wrong = 3 };

const QStringList &PartyFilterKindNames();
inline constexpr TPartyFilterKind DefaultPartyFilterKind = TPartyFilterKind::OnWarehouseRests;

// What the list knows of one party when it decides to show it.
struct TPartyState {
    bool NotMarked = false;
    QDateTime UpdateDate;   // invalid or the zero date: marks never updated
    double Quantity = 0;    // the rest on the warehouse register
    int MarksCount = 0;     // marks on rests; 0 for a party kept without marks
};

// Every kind but "all parties" asks only for the parties on the warehouse rests.
bool PartyFilterOnRestsOnly(TPartyFilterKind Kind);
bool PartyShown(TPartyFilterKind Kind, const TPartyState &Party);
// True when the marks of the party were updated once (the date lies after 0).
bool PartyUpdated(const QDateTime &UpdateDate);
