/*
 * Covers what is special to SQLite files: the settings a connection applies, waiting for another
 * writer's lock, and a backup taken during writes. Real files in a temporary folder are used,
 * because separate connections have to meet on the same database. Each writing thread opens a
 * connection of its own from a shared definition, and the main thread checks the outcome.
 */
#include "core/db/connection.h"
#include "core/db/error.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "kit/concurrentwriter.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

TEST(SqliteConnection, HouseParametersOnEveryFile)
{
    kit::TempDir dir;
    db::Connection conn(db::ConnectionDef::sqlite(dir.filePath("New.db")));
    // The settings are read back from the engine, so the test sees what is in force and not what
    // was asked for.
    EXPECT_EQ(db::Query(conn, "pragma journal_mode").scalar().toString(), "wal");
    EXPECT_EQ(db::Query(conn, "pragma synchronous").scalar().toInt(), 2);   // FULL
    EXPECT_EQ(db::Query(conn, "pragma page_size").scalar().toInt(), 4096);
    EXPECT_EQ(db::Query(conn, "pragma encoding").scalar().toString(), "UTF-8");

    db::ConnectionDef missing = db::ConnectionDef::sqlite(dir.filePath("no/such/folder/x.db"));
    try {
        db::Connection bad(missing);
        FAIL() << "a file in a missing folder cannot be opened";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.text().contains("x.db")) << e.what();
    }
}

TEST(SqliteConnection, WriterWaitsForAnotherWritersLock)
{
    kit::TempDir dir;
    const db::ConnectionDef def = db::ConnectionDef::sqlite(dir.filePath("Lock.db"));
    db::Connection main(def);
    main.execScript("create table T(V integer)");

    std::atomic<bool> locked{false};
    std::thread holder([&] {
        db::Connection own(def);   // one connection per thread
        db::Transaction tx(own);
        own.exec("insert into T(V) values(1)");
        // Set after the insert, when this thread already holds the write lock; set earlier, the
        // main thread could write first and never have to wait.
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    while (!locked)
        std::this_thread::yield();
    // Has to wait for the commit in the other thread, which comes about 400 ms later.
    EXPECT_NO_THROW(main.exec("insert into T(V) values(2)"));
    holder.join();
    EXPECT_EQ(db::Query(main, "select sum(V) from T").scalar().toInt(), 3);

    // With no time to wait the same write fails at once, as a db::Error.
    db::ConnectionDef impatient = def;
    impatient.busyTimeoutMs = 0;
    db::Connection quick(impatient);
    // The roles change: main now holds the lock in an open transaction, and quick may not wait for
    // it.
    db::Transaction tx(main);
    main.exec("insert into T(V) values(3)");
    EXPECT_THROW(quick.exec("insert into T(V) values(4)"), db::Error);
}

TEST(SqliteConnection, OnlineBackupIsOneStateWhileOthersWrite)
{
    kit::TempDir dir;
    const db::ConnectionDef def = db::ConnectionDef::sqlite(dir.filePath("Src.db"));
    db::Connection conn(def);
    conn.execScript("create table Pairs(A integer, B integer)");

    kit::ConcurrentWriter writer([&](kit::ConcurrentWriter::Loop &loop) {
        db::Connection own(def);
        // Both columns come from the one parameter, so A + B is 0 in each row.
        db::Query ins(own, "insert into Pairs(A, B) values(:V, -:V)");
        for (int i = 1; loop.running(); ++i) {
            db::Transaction tx(own);
            ins.bind("V", i).exec();
            ins.bind("V", i + 1000000).exec();
            tx.commit();
            // Reported after the commit, so 200 writes stand for at least 400 committed rows.
            loop.wrote();
        }
    });
    ASSERT_TRUE(writer.waitForWrites(200));
    const QString copy = dir.filePath("Copy.db");
    // The writer keeps committing while the copy is made; it is stopped only afterwards.
    conn.backupTo(copy);
    writer.stop();

    db::Connection check(db::ConnectionDef::sqlite(copy));
    EXPECT_EQ(db::Query(check, "pragma integrity_check").scalar().toString(), "ok");
    const int rows = db::Query(check, "select count(*) from Pairs").scalar().toInt();
    EXPECT_GE(rows, 400);
    // A transaction adds two rows, so an odd count means the copy caught one in the middle.
    EXPECT_EQ(rows % 2, 0) << "a transaction was copied half";
    EXPECT_EQ(db::Query(check, "select sum(A + B) from Pairs").scalar().toInt(), 0);
}

} // namespace
