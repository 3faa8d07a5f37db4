#pragma once

#include "core/db/dialect.h"

#include <QString>

namespace db {

// A name taken from settings or input, quoted for the dialect so it can only
// ever be a name.
QString quoteIdentifier(const QString &name, Dialect dialect);

// Text from input made literal inside a LIKE pattern: '%', '_' and the escape
// character lose their meaning. The statement must follow the pattern with
// LikeEscape, e.g. "where LowerCase(Name) like :Mask" + db::LikeEscape.
QString escapeLike(const QString &text);
inline const QString LikeEscape = QStringLiteral(" escape '!'");

// The usual patterns built from input.
QString likeContains(const QString &text);   // %text%
QString likeStarts(const QString &text);     // text%

} // namespace db
