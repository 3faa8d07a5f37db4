#pragma once

#include <QString>
#include <optional>

// The printed fields of an old-style excise mark.
struct TUnreadableMarkFields {
    QString MarkType;
    QString Rank;
    QString Number;
};

// Reads type, series and number from a code scanned off an old-style mark
// ("101-ABC123456789..."): blanks and line breaks are dropped, the 4th
// character must be "-" and the code at least 15 characters long. The number
// has 9 characters, 8 for a type above 200. Nothing for another form.
std::optional<TUnreadableMarkFields> ParseUnreadableMarkCode(const QString &Code);
