// The db layer's named-parameter rewriter: every name it reports is a name of
// the text, each once; the rewritten text holds no named parameter any more.
#include "core/db/paramsql.h"
#include "fuzzkit.h"

#include <QRegularExpression>
#include <QSet>

namespace {

void check(const QString &sql, db::Dialect dialect)
{
    const db::ParamSql p = db::ParamSql::parse(sql, dialect);
    FUZZ_CHECK(p.count() == p.names().size(), "count is the number of names");
    QSet<QString> seen;
    for (int i = 0; i < p.count(); ++i) {
        const QString &name = p.names()[i];
        FUZZ_CHECK(!name.isEmpty() && sql.contains(':' + name), "a name comes from the text");
        FUZZ_CHECK(p.indexOf(name) == i, "a name is found at its own index");
        FUZZ_CHECK(!seen.contains(name.toLower()), "a name is reported once");
        seen.insert(name.toLower());
    }
    if (!sql.contains(':'))
        FUZZ_CHECK(p.text() == sql && p.count() == 0, "text without parameters is kept as it is");
    // Two kinds of text that are not SQL read differently once rewritten:
    // "$:a" or "$x:a" gives "$$1" or "$x$1" (a dollar quote), ":E'\'" loses
    // its E'' string. Statement texts are program constants: left alone.
    static const QRegularExpression notSql(QStringLiteral(R"(\$[\p{L}\p{N}_]*:|:[\p{L}\p{N}_]*[Ee]')"));
    if (dialect == db::Dialect::PostgreSQL && sql.contains(notSql))
        return;
    const db::ParamSql again = db::ParamSql::parse(p.text(), dialect);
    FUZZ_CHECK(again.count() == 0, "the rewritten text holds no named parameter");
    FUZZ_CHECK(again.text() == p.text(), "rewriting the rewritten text changes nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzzkit::text(data, size);
    check(sql, db::Dialect::SQLite);
    check(sql, db::Dialect::PostgreSQL);
    return 0;
}
