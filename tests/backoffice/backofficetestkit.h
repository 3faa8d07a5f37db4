/*
 * Builds the ground that the stock and exchange tests stand on: a register database with a stock
 * module connected to it, and helpers that create goods, read a balance, count rows and make an
 * insert fail on purpose. TearDown works backwards through SetUp, so the module is gone before the
 * base fixture ends.
 */
#pragma once

#include "backoffice/dbbackdatamodule.h"
#include "catalog/catalogtestsupport.h"
#include "core/datetimeutils.h"
#include "kit/tempdir.h"

#include <QDateTime>
#include <ctime>
#include <memory>
#include <optional>

namespace backofficetest {

// The local zone for one test: Europe/Moscow (+03:00) or UTC.
class ZoneScope {
public:
    // The member is set before the body runs, so tzset() already reads the new TZ value.
    explicit ZoneScope(const char *zone) : m_env("TZ", zone) { tzset(); }
    ~ZoneScope() { tzset(); }

private:
    kit::EnvGuard m_env;
};

inline QDateTime at(int h, int m, int s = 0, int ms = 0)
{
    return QDateTime(QDate(2024, 3, 5), QTime(h, m, s, ms));
}

// A register database of each dialect with a connected stock module and the
// EGAIS tables beside it.
class BackDBTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        Options->SetRestsControlType(1);
        back = std::make_unique<TDBBackDataModule>();
        back->ConnectDB(false);
    }
    void TearDown() override
    {
        back.reset();
        // A null time lifts a clock pinned by the test, so the next test doesn't inherit it.
        DateTimeUtils::SetTestNow(QDateTime());
        catalogtest::KassaDBTest::TearDown();
    }
    int goods(const QString &name, const QStringList &barcodes = {}, const QString &exchangeCod = QString())
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.ExchangeCod = exchangeCod;
        p.SetProductType(ptNotAlcohol);
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }
    double rest(int cod) { return back->GetProductRest(DateTimeUtils::Now(), cod); }
    int countOf(const QString &sql) { return db::Query(kassa->KassaDatabase, sql).scalar().toInt(); }
    // A SQLite trigger that refuses the n-th insert into the table from now.
    void refuseInsert(const char *table, int n)
    {
        // The trigger counts first and compares afterwards: with n = 3 two inserts pass and the
        // third is refused. ABORT undoes only the failing statement, so removing the two earlier
        // rows is left to the caller's rollback. The fixed table and trigger names allow one call
        // per database.
        kassa->KassaDatabase.execScript(
            QStringLiteral("create table FaultCount(n integer); insert into FaultCount values(0);"
                           "create trigger FaultTrigger before insert on %1 begin "
                           "update FaultCount set n = n + 1; "
                           "select raise(ABORT, 'отказ по условию теста') where (select n from FaultCount) >= %2; end;")
                .arg(QLatin1String(table))
                .arg(n));
    }

    std::unique_ptr<TDBBackDataModule> back;
};

} // namespace backofficetest
