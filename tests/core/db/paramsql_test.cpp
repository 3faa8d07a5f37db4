/*
 * Checks how named parameters are found in SQL text and given their values. Cases from a table are
 * first parsed for their names and then run with bound values, so the parser and the engine have
 * to agree on the same text. A second test covers unbound names, unknown names and texts with more
 * than one statement.
 */
#include "core/db/error.h"
#include "core/db/query.h"
#include "kit/printers.h"
#include "kit/dbfixture.h"

#include <vector>

namespace {

struct ParamCase {
    const char *title;
    const char *sql;
    QStringList names;                         // distinct, in order of use
    std::vector<std::pair<QString, db::Value>> binds;
    QString result;                            // of the first column
    // Syntax that one engine lacks, such as ::int or [name], is switched off for it; the case is
    // then neither parsed nor run there.
    bool onSQLite = true;
    bool onPostgres = true;
};

const std::vector<ParamCase> &paramCases()
{
    static const std::vector<ParamCase> cases = {
        {"a name used twice is one value, whatever its letter case",
         "select :A * 10 + :a", {"A"}, {{"a", 2}}, "22"},
        {"a cast is no parameter", "select :X::int + 1", {"X"}, {{"X", "41"}}, "42", false, true},
        {"':' inside a literal is text", "select ':Not' || :P", {"P"}, {{"P", "x"}}, ":Notx"},
        {"a doubled quote does not end the literal", "select 'it''s :no' || :P", {"P"}, {{"P", "!"}},
         "it's :no!"},
        {"comments hold no parameter", "select /* :C */ :V -- :Hidden\n", {"V"}, {{"V", 5}}, "5"},
        {"a quoted name holds no parameter", "select :V as \":Q\"", {"V"}, {{"V", "q"}}, "q"},
        {"several names keep their order", "select :B || :A || :B", {"B", "A"}, {{"A", "1"}, {"B", "2"}}, "212"},
        {"a dollar-quoted text is text", "select $$:D$$ || :V", {"V"}, {{"V", "+"}}, ":D+", false, true},
        {"an escaped string keeps its quote", "select E'\\':x' || :V", {"V"}, {{"V", "!"}}, "':x!", false, true},
        {"a bracketed name holds no parameter", "select :V as [:B]", {"V"}, {{"V", 7}}, "7", true, false},
    };
    return cases;
}

class ParamSqlTest : public kit::DBFixture {};

TEST_P(ParamSqlTest, NamedParameterCases)
{
    for (const ParamCase &c : paramCases()) {
        SCOPED_TRACE(c.title);
        if (!(isPostgres() ? c.onPostgres : c.onSQLite))
            continue;
        EXPECT_EQ(db::ParamSql::parse(QString::fromUtf8(c.sql), dialect()).names(), c.names);
        db::Query q(conn(), QString::fromUtf8(c.sql));
        // Values go by name, not by position: with A = "1" and B = "2", ":B || :A || :B" gives
        // "212" although A is bound first.
        for (const auto &[name, value] : c.binds)
            q.bind(name, value);
        EXPECT_EQ(q.scalar().toString(), c.result);
    }
}

TEST_P(ParamSqlTest, ParameterFaultsAreNamed)
{
    db::Query q(conn(), "select :First, :Second");
    q.bind("first", 1);
    try {
        // The missing value is reported when the statement runs; constructing the query and
        // binding only one of two names raise nothing.
        q.next();
        FAIL() << "an unbound parameter must raise";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(":Second")) << e.what();
        EXPECT_EQ(e.sql(), "select :First, :Second");
    }
    // A name the statement does not have is refused by bind itself.
    EXPECT_THROW(q.bind("Third", 3), db::Error);

    // Only one statement per query: the engine would drop the rest silently.
    EXPECT_THROW(db::Query(conn(), "select 1; select 2"), db::Error);
    db::Query tail(conn(), "select 1; -- a comment is no statement");
    EXPECT_EQ(tail.scalar().toInt(), 1);
}

MIRVALT_DB_TEST_SUITE(ParamSqlTest);

} // namespace
