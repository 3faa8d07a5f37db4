#pragma once

#include "core/db/dialect.h"

#include <QString>
#include <QAnyStringView>
#include <QStringList>

namespace db {

// A statement text with its named parameters ":Name" turned into the
// engine's numbered ones (?1 for SQLite, $1 for PostgreSQL). A name used
// twice is one parameter (names compare without regard to case); "::" casts,
// quoted text, quoted names and comments hold no parameter.
class ParamSql {
public:
    static ParamSql parse(const QString &sql, Dialect dialect);

    const QString &text() const { return m_text; }
    const QStringList &names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    int indexOf(QAnyStringView name) const;

private:
    QString m_text;
    QStringList m_names;
};

} // namespace db
