/*
 * Runs the query layer against the engine chosen by the fixture: typed values, LIKE masks, quoted
 * names, nested transactions, batches, error texts and cached statements. Tests build their own
 * tables on the fixture's connection, and many share the Goods table, whose unique index on Name
 * serves as the way to make a row fail on purpose. After a failure they count rows on the same
 * connection, which shows both that the failed work was undone and that the session can still be
 * used.
 */
#include "core/db/batch.h"
#include "core/db/error.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "kit/printers.h"
#include "kit/dbfixture.h"

namespace {

class QueryTest : public kit::DBFixture {
protected:
    QString keyColumn() const
    {
        // Both forms fill in Cod when an insert leaves it out: SERIAL takes it from a sequence,
        // and SQLite treats an integer primary key as the row id.
        return isPostgres() ? QStringLiteral("Cod SERIAL primary key") : QStringLiteral("Cod integer primary key");
    }
    void createGoods()
    {
        // The unique index is what the duplicate rows in the tests below run into; without it
        // those inserts would succeed.
        conn().execScript(QStringLiteral("create table Goods(%1, Name text, Price float); "
                                         "create unique index indGoodsName on Goods(Name)")
                              .arg(keyColumn()));
    }
    int count(const QString &table)
    {
        // The table name becomes part of the SQL text, since a parameter can stand only for a
        // value. Pass fixed names here.
        return db::Query(conn(), "select count(*) from " + table).scalar().toInt();
    }
};

TEST_P(QueryTest, TypedValuesRoundTrip)
{
    const QString blobType = isPostgres() ? "bytea" : "blob";
    conn().execScript("create table T(I integer, Big bigint, F float, S text, B " + blobType +
                      ", M float, N numeric(18,4), D TIMESTAMP, Flag BOOL, Z text)");
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    const QByteArray blob("\0\x01\xff\x80zip", 7);
    const QDateTime stamp(QDate(2024, 5, 1), QTime(10, 0, 5, 250));
    // Four decimals use the full precision of Currency. The same amount goes into a float and a
    // numeric column and must come back equal from both.
    const Currency money = Currency::fromString("123456.7891");
    db::Query ins(conn(), "insert into T(I, Big, F, S, B, M, N, D, Flag, Z) "
                          "values(:I, :Big, :F, :S, :B, :M, :N, :D, :Flag, :Z)");
    // bind returns the query, so calls chain. 1 << 40 does not fit 32 bits, the text mixes both
    // kinds of quotes, and nullptr is stored as SQL null.
    ins.bind("I", -7).bind("Big", qint64(1) << 40).bind("F", 1.5).bind("S", QString("Ёлка 'и' \"ель\""))
        .bind("B", blob).bind("M", money).bind("N", money).bind("D", stamp).bind("Flag", true).bind("Z", nullptr);
    EXPECT_EQ(ins.exec(), 1);

    db::Query q(conn(), "select * from T");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["I"].toInt(), -7);
    EXPECT_EQ(q["big"].toInt64(), qint64(1) << 40);   // columns by name, letter case ignored
    EXPECT_DOUBLE_EQ(q["F"].toDouble(), 1.5);
    EXPECT_EQ(q["S"].toString(), "Ёлка 'и' \"ель\"");
    EXPECT_EQ(q["B"].toBlob(), blob);
    EXPECT_EQ(q["M"].toCurrency(), money);
    EXPECT_EQ(q["N"].toCurrency(), money);
    EXPECT_EQ(q["D"].toDateTime(), stamp);
    EXPECT_TRUE(q["Flag"].toBool());
    EXPECT_TRUE(q["Z"].isNull());
    EXPECT_EQ(q["Z"].toString(), QString());
    EXPECT_THROW(q["NoSuchColumn"], db::Error);
    // The table has one row, so this second step leaves the query without a current row, which the
    // next check depends on.
    EXPECT_FALSE(q.next());
    EXPECT_THROW(q["I"].toInt(), db::Error);   // no current row

    // The stored forms compare as the modules' SQL expects.
    EXPECT_EQ(db::Query(conn(), "select count(*) from T where Flag = CAST(1 as BOOL) and D between :A and :B")
                  .bind("A", stamp.addSecs(-1)).bind("B", stamp).scalar().toInt(), 1);
}

TEST_P(QueryTest, LowerCaseIsUnicodeOnBothEngines)
{
    // SQLite's built-in lower() folds ASCII letters only, so Cyrillic input tells whether
    // LowerCase does more than that.
    EXPECT_EQ(db::Query(conn(), "select LowerCase('ЁЖИК')").scalar().toString(), "ёжик");
    EXPECT_EQ(db::Query(conn(), "select LowerCase(:S)").bind("S", "Мороженое ICE").scalar().toString(),
              "мороженое ice");
    EXPECT_TRUE(db::Query(conn(), "select LowerCase(NULL)").scalar().isNull());
}

TEST_P(QueryTest, LikePatternsFromInputAreLiteral)
{
    conn().execScript("create table P(Name text)");
    db::Batch rows{"Name"};
    rows.add({"Скидка 50% СЕГОДНЯ"}).add({"Скидка 500 рублей"}).add({"a_b"}).add({"axb"}).add({"знак !"});
    db::Query(conn(), "insert into P(Name) values(:Name)").executeBatch(rows);

    auto find = [&](const QString &typed) {
        db::Query q(conn(), "select Name from P where LowerCase(Name) like :Mask" + db::LikeEscape + " order by Name");
        // The typed text is lowered here and the column by LowerCase in the SQL; with only one
        // side lowered, "СКИДКА" would not find the two rows that begin with "Скидка".
        q.bind("Mask", db::likeContains(typed.toLower()));
        QStringList found;
        while (q.next())
            found << q["Name"].toString();
        return found;
    };
    EXPECT_EQ(find("50% сегодня"), QStringList{"Скидка 50% СЕГОДНЯ"});
    // As a wildcard the underscore would match "axb" too.
    EXPECT_EQ(find("a_b"), QStringList{"a_b"});
    EXPECT_EQ(find("к !"), QStringList{"знак !"});
    EXPECT_EQ(find("СКИДКА").size(), 2);
}

TEST_P(QueryTest, QuotedIdentifierIsOnlyAName)
{
    const QString table = db::quoteIdentifier("Табл \"x\"; drop table P", dialect());
    // execScript accepts several statements, so if the inner quote ended the name early, the text
    // after the semicolon would run as SQL.
    conn().execScript("create table " + table + "(V integer)");
    conn().exec("insert into " + table + "(V) values(:V)", {{"V", 3}});
    EXPECT_EQ(db::Query(conn(), "select V from " + table).scalar().toInt(), 3);
}

TEST_P(QueryTest, InnerRollbackKeepsOuterRows)
{
    createGoods();
    db::Transaction outer(conn());
    conn().exec("insert into Goods(Name) values(:N)", {{"N", "outer"}});
    try {
        db::Transaction inner(conn());
        conn().exec("insert into Goods(Name) values(:N)", {{"N", "inner"}});
        // This raises before inner.commit(), so the inner level is left uncommitted and its
        // destructor takes back the "inner" row as well.
        conn().exec("insert into Goods(Name) values(:N)", {{"N", "outer"}});   // unique index
        inner.commit();
        FAIL() << "duplicate must raise";
    } catch (const db::Error &) {
    }
    // Only the outer level is left. PostgreSQL refuses further statements after an error until a
    // rollback, so the insert of "after" also shows that the inner level was really rolled back.
    EXPECT_EQ(conn().transactionDepth(), 1);
    conn().exec("insert into Goods(Name) values(:N)", {{"N", "after"}});
    outer.commit();
    EXPECT_FALSE(conn().inTransaction());
    db::Query q(conn(), "select Name from Goods order by Name");
    QStringList names;
    while (q.next())
        names << q["Name"].toString();
    EXPECT_EQ(names, QStringList({"after", "outer"}));

    // Without a transaction commit and rollback do nothing.
    conn().commit();
    conn().rollback();
    // A committed inner level goes with a rolled back outer one.
    {
        db::Transaction a(conn());
        {
            db::Transaction b(conn());
            conn().exec("insert into Goods(Name) values('gone')");
            // This only closes the inner level. The outer one ends without a commit, so "gone"
            // disappears and the count stays at the two rows from before.
            b.commit();
        }
    }
    EXPECT_EQ(count("Goods"), 2);
}

TEST_P(QueryTest, BatchFailingRowIsNamedAndUndone)
{
    createGoods();
    db::Query ins(conn(), "insert into Goods(Name, Price) values(:Name, :Price)");
    db::Batch rows{"Name", "Price"};
    // The third row repeats the name of the first and breaks the unique index after two rows were
    // accepted.
    rows.add({"Первый", 1.5}).add({"Второй", 2.5}).add({"Первый", 3.5});
    try {
        ins.executeBatch(rows);
        FAIL() << "the third row must fail";
    } catch (const db::Error &e) {
        // batchRow counts from 0 and the message from 1, so the same row is 2 here and 3 in the
        // text.
        EXPECT_EQ(e.batchRow(), 2);
        EXPECT_TRUE(e.text().contains("строка пакета 3")) << e.what();
        EXPECT_FALSE(e.text().contains("Первый")) << "bound values stay out of errors: " << e.what();
        EXPECT_FALSE(e.text().contains("3.5")) << e.what();
    }
    // No transaction was open, yet the two good rows are gone too: a batch is all or nothing by
    // itself.
    EXPECT_EQ(count("Goods"), 0);

    // Inside an open transaction a failing batch undoes only itself; a
    // bound parameter that is no batch column keeps its value.
    db::Transaction tx(conn());
    conn().exec("insert into Goods(Name) values('kept')");
    EXPECT_THROW(ins.executeBatch(rows), db::Error);
    db::Query withPrice(conn(), "insert into Goods(Name, Price) values(:Name, :Price)");
    // Price is not a column of the batch below, so this one value goes into both of its rows.
    withPrice.bind("Price", 9.5);
    withPrice.executeBatch(db::Batch{"Name"}.add({"a"}).add({"b"}));
    tx.commit();
    EXPECT_EQ(count("Goods"), 3);
    // Rows "a" and "b" hold 9.5 each, which makes 19. The "kept" row has a null price, which sum()
    // skips.
    EXPECT_EQ(db::Query(conn(), "select sum(Price) from Goods").scalar().toDouble(), 19.0);
    // A row must have as many values as the batch has columns; one value for two columns is
    // refused on add.
    EXPECT_THROW(db::Batch({"A", "B"}).add({1}), db::Error);

    // PostgreSQL quotes bad input in its message; the value is cut off.
    try {
        conn().exec("insert into Goods(Name, Price) values(:N, :P)", {{"N", "x"}, {"P", "секрет"}});
        // SQLite stores text in a float column without complaint, so the insert has to fail on
        // PostgreSQL only.
        if (isPostgres())
            FAIL() << "text is no float on PostgreSQL";
    } catch (const db::Error &e) {
        EXPECT_FALSE(e.text().contains("секрет")) << e.what();
        EXPECT_EQ(e.code(), "22P02");
    }
}

// Long batches go out in windows on PostgreSQL: a failure early, late and in
// the last row is named, and nothing of the batch stays.
TEST_P(QueryTest, AFailureShowsItsReasonAndLeavesTheStatementToTheLog)
{
    createGoods();
    // The trigger refuses an insert with the same words on both engines, so the checks below need
    // no branch per engine.
    if (isPostgres())
        conn().execScript("create function refuse_goods() returns trigger language plpgsql as $$ begin "
                          "raise exception 'запись запрещена'; end $$;"
                          "create trigger refuse_goods before insert on Goods for each row execute function refuse_goods();");
    else
        conn().execScript("create trigger refuse_goods before insert on Goods begin select raise(abort, 'запись запрещена'); end;");
    QStringList sqlLines;
    int otherLines = 0;
    // The observer writes to local variables by reference, so it must be removed before they go
    // out of scope.
    SetLogObserver([&](TLogType level, const QString &message, const QString &tag) {
        if (level == TLogType::Debug && tag == "SQL")
            sqlLines << message;
        else
            ++otherLines;
    });
    const QString statement = "insert into Goods(Name, Price) values(:Name, :Price)";
    try {
        conn().exec(statement, {{"Name", "Сыр"}, {"Price", 1.5}});
        // Unlike FAIL, ADD_FAILURE does not return from the test, so the observer is still removed
        // below.
        ADD_FAILURE() << "the trigger must refuse";
    } catch (const db::Error &e) {
        // What a screen shows ("Ошибка сохранения:" + what()) is the reason alone.
        EXPECT_TRUE(e.text().contains("запись запрещена")) << e.what();
        EXPECT_FALSE(e.text().contains("SQL")) << e.what();
        EXPECT_FALSE(e.text().contains("insert", Qt::CaseInsensitive)) << e.what();
        // Outside a batch nothing is added to the engine's reason; the statement is available
        // separately through sql().
        EXPECT_EQ(e.text(), e.message());
        EXPECT_EQ(e.sql(), statement);
    }
    SetLogObserver(nullptr);
    // Stops the test here if no line was caught, as the checks below read the first element.
    ASSERT_EQ(sqlLines.size(), 1);
    EXPECT_TRUE(sqlLines[0].contains("запись запрещена")) << sqlLines[0].toStdString();
    // The logged statement still has its :Name and :Price placeholders, not the values.
    EXPECT_TRUE(sqlLines[0].endsWith("\nSQL: " + statement)) << sqlLines[0].toStdString();
    EXPECT_FALSE(sqlLines[0].contains("Сыр")) << "bound values stay out of the log";
    EXPECT_EQ(otherLines, 0);
}

TEST_P(QueryTest, LongBatchNamesItsFailingRowAndLeavesNothing)
{
    createGoods();
    struct Case {
        int failing;   // counted from 1
        int rows;
    };
    // A new transaction and an emptied table for each position keep one case from affecting the
    // next.
    for (const Case c : {Case{37, 1000}, Case{900, 1000}, Case{1000, 1000}}) {
        SCOPED_TRACE(c.failing);
        db::Batch rows{"Name", "Price"};
        // The failing row takes the name of row 1, so with failing = 37 the batch breaks at its
        // 37th row, index 36.
        for (int i = 1; i <= c.rows; ++i)
            rows.add({i == c.failing ? QStringLiteral("goods 1") : QStringLiteral("goods %1").arg(i), double(i)});
        db::Transaction tx(conn());
        conn().exec("insert into Goods(Name) values('kept')");
        try {
            db::Query(conn(), "insert into Goods(Name, Price) values(:Name, :Price)").executeBatch(rows);
            FAIL() << "row " << c.failing << " repeats a unique name";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.batchRow(), c.failing - 1);
            EXPECT_TRUE(e.text().contains(QStringLiteral("строка пакета %1").arg(c.failing))) << e.what();
        }
        // Only "kept" is left. It was inserted in the surrounding transaction before the batch, so
        // undoing the batch must not reach back to it.
        EXPECT_EQ(count("Goods"), 1);   // the session goes on after the failure
        tx.commit();
        EXPECT_EQ(db::Query(conn(), "select count(*) from Goods where Name <> 'kept'").scalar().toInt(), 0);
        conn().exec("delete from Goods");
    }
    db::Batch rows{"Name", "Price"};
    for (int i = 1; i <= 1500; ++i)
        rows.add({QStringLiteral("goods %1").arg(i), double(i)});
    db::Query(conn(), "insert into Goods(Name, Price) values(:Name, :Price)").executeBatch(rows);
    EXPECT_EQ(count("Goods"), 1500);
    // Prices run from 1 to 1500 and add up to 1125750, so a row lost or sent twice would change
    // the sum even if the count happened to match.
    EXPECT_EQ(db::Query(conn(), "select sum(Price) from Goods").scalar().toDouble(), 1500.0 * 1501 / 2);
}

TEST_P(QueryTest, LastInsertIdIsThisConnectionsKey)
{
    createGoods();
    conn().exec("insert into Goods(Name) values('a')");
    const qint64 first = conn().lastInsertId();
    conn().exec("insert into Goods(Name) values('b')");
    // Nobody else inserts into this new table, so the second key follows the first directly. The
    // next check ties it to the row really stored.
    EXPECT_EQ(conn().lastInsertId(), first + 1);
    EXPECT_EQ(db::Query(conn(), "select Cod from Goods where Name = 'b'").scalar().toInt64(), first + 1);
}

TEST_P(QueryTest, CachedStatementsStaySound)
{
    createGoods();
    db::Query(conn(), "insert into Goods(Name) values(:N)").executeBatch(db::Batch{"N"}.add({"a"}).add({"b"}));
    // The same text twice at once: each query has a statement of its own.
    const QString sql = "select Name from Goods order by Name";
    db::Query outer(conn(), sql);
    QStringList pairs;
    while (outer.next()) {
        // Starts while outer is still between rows. If both shared one cached statement, running
        // inner would disturb the position of outer and pairs would be missing.
        db::Query inner(conn(), sql);
        while (inner.next())
            pairs << outer["Name"].toString() + inner["Name"].toString();
    }
    EXPECT_EQ(pairs, QStringList({"aa", "ab", "ba", "bb"}));

    // A column added after a statement was cached shows up.
    {
        db::Query warm(conn(), "select * from Goods");
        ASSERT_TRUE(warm.next());
        // -1 means no such column. The block ends here so that the query is gone before the table
        // changes.
        EXPECT_EQ(warm.fieldIndex("Extra"), -1);
    }
    conn().execScript("alter table Goods add Extra integer");
    db::Query after(conn(), "select * from Goods");
    ASSERT_TRUE(after.next());
    EXPECT_GE(after.fieldIndex("Extra"), 0);

    // A query that outlives its connection's session is safe to destroy and
    // keeps no transaction open.
    db::Query orphan(conn(), "select 1");
    // Started by hand without a Transaction object, so nothing but close() can end it.
    conn().startTransaction();
    conn().exec("insert into Goods(Name) values('uncommitted')");
    conn().close();
    EXPECT_THROW(orphan.next(), db::Error);
    db::ConnectionDef quick = def();
    // With no waiting time, a write lock left behind by the closed session makes the insert below
    // fail at once on SQLite instead of being waited out.
    quick.busyTimeoutMs = 0;
    db::Connection other(quick);
    EXPECT_NO_THROW(other.exec("insert into Goods(Name) values('c')"));
    EXPECT_EQ(db::Query(other, "select count(*) from Goods where Name = 'uncommitted'").scalar().toInt(), 0);
}

MIRVALT_DB_TEST_SUITE(QueryTest);

} // namespace
