#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

// One request of the accounting program's command file: the shifts
// First..Last (0 < First <= Last), the current or the previous shift, or the
// shifts of a period (From <= To, both valid).
struct TSalesRequest {
    enum class TKind { Current, Previous, Shifts, Period };
    TKind Kind = TKind::Shifts;
    int First = 0;
    int Last = 0;
    QDateTime From, To;

    // The requests of a command file's lines, in order: Shtrih-M letters, or
    // Frontol's "$$$" commands when frontol. Unknown lines give none, nor do
    // parameters that do not make a usable range.
    static QList<TSalesRequest> Read(const QStringList &lines, bool frontol);
};
