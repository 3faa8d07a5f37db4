#pragma once

#include "core/currency.h"

#include <QString>
#include <ostream>

// Readable values in failure messages. Found by argument-dependent lookup, so
// they sit in the global namespace beside the types.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const Currency &c, std::ostream *os)
{
    *os << c.toString(4).toStdString();
}
