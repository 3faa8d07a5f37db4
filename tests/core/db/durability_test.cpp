#include "core/db/connection.h"
#include "core/db/openworkscope.h"
#include "core/db/query.h"
#include "core/db/sqliteengine.h"
#include "core/db/walcheckpointer.h"
#include "core/db/transaction.h"
#include "kit/crashtrial.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>

namespace {

int synchronous(db::Connection &conn)
{
    return db::Query(conn, "pragma synchronous").scalar().toInt();
}

// 2 is FULL, 1 NORMAL.
TEST(Durability, OpenWorkCommitsWithoutTheFullSyncAndEverythingElseWithIt)
{
    kit::TempDir dir;
    db::Connection conn(db::ConnectionDef::sqlite(dir.filePath("Kassa.db")));
    conn.execScript("create table T(N integer)");
    EXPECT_EQ(synchronous(conn), 2);
    {
        db::OpenWorkScope openWork(conn);
        EXPECT_EQ(synchronous(conn), 1);
        db::Transaction tx(conn);
        conn.exec("insert into T values(1)");
        {
            db::OpenWorkScope nested(conn);   // inside a transaction: nothing changes
            conn.exec("insert into T values(2)");
        }
        tx.commit();
        EXPECT_EQ(synchronous(conn), 1);
    }
    EXPECT_EQ(synchronous(conn), 2);

    {
        // A scope begun inside a full-sync transaction leaves it full.
        db::Transaction tx(conn);
        db::OpenWorkScope openWork(conn);
        conn.exec("insert into T values(3)");
        tx.commit();
        EXPECT_EQ(synchronous(conn), 2);
    }

    // Asked for inside a transaction, a level takes effect when it ends,
    // committed or not.
    for (const bool commit : {true, false}) {
        conn.setDurability(db::Durability::PowerCut);
        db::Transaction tx(conn);
        conn.setDurability(db::Durability::ProgramCrash);
        EXPECT_EQ(synchronous(conn), 2);
        if (commit)
            tx.commit();
        else
            tx.rollback();
        EXPECT_EQ(synchronous(conn), 1) << commit;
    }

    conn.setOpenWorkDurability(db::Durability::PowerCut);   // pinned: the full sync everywhere
    conn.setDurability(db::Durability::PowerCut);
    {
        db::OpenWorkScope openWork(conn);
        EXPECT_EQ(synchronous(conn), 2);
    }
    // A reopened file starts with the full sync.
    conn.setDurability(db::Durability::ProgramCrash);
    conn.open(db::ConnectionDef::sqlite(dir.filePath("Kassa.db")));
    EXPECT_EQ(synchronous(conn), 2);
    EXPECT_EQ(db::Query(conn, "select count(*) from T").scalar().toInt(), 3);
}

// A full WAL is copied back into the database by the checkpoint thread, not
// inside the commit that filled it; closing waits for it, and every row stays.
TEST(Durability, AFullWalIsCheckpointedByItsOwnThread)
{
    kit::TempDir dir;
    const QString file = dir.filePath("Kassa.db");
    constexpr int Rows = 1500;   // two pages each: three times the request size
    {
        auto engine = std::make_shared<db::SqliteEngine>(db::ConnectionDef::sqlite(file));
        engine->execScript("create table T(N integer, B blob)");
        const qint64 before = QFileInfo(file).size();
        auto insert = [&](int n) { engine->execScript(QStringLiteral("insert into T values(%1, zeroblob(5000))").arg(n)); };
        for (int i = 0; i < Rows; ++i)
            insert(i);
        QElapsedTimer waited;
        waited.start();
        while (engine->walCheckpoints() == 0 && waited.elapsed() < 20000)
            QThread::msleep(10);
        ASSERT_GE(engine->walCheckpoints(), 1);
        EXPECT_GT(QFileInfo(file).size(), before + 1000 * 4096);   // the pages moved into the file
        for (int i = Rows; i < Rows + 600; ++i)   // asks again as the engine closes
            insert(i);
    }
    db::Connection reopened(db::ConnectionDef::sqlite(file));
    EXPECT_EQ(db::Query(reopened, "select count(*) from T").scalar().toInt(), Rows + 600);
    EXPECT_EQ(db::Query(reopened, "pragma integrity_check").scalar().toString(), "ok");
}

// A child forked while the checkpoint thread is inside SQLite would inherit
// its locks without the thread and hang at its first statement: the crash
// trials fork so.
TEST(Durability, AChildForkedDuringACheckpointWorks)
{
    kit::TempDir dir;
    const QString file = dir.filePath("Kassa.db");
    auto engine = std::make_shared<db::SqliteEngine>(db::ConnectionDef::sqlite(file));
    engine->execScript("create table T(N integer, B blob)");
    for (int round = 0; round < 20; ++round) {
        // One commit of more than the request size: the thread starts at once.
        engine->execScript(QStringLiteral("insert into T with recursive s(v) as (select 1 union all select v + 1 from s "
                                          "where v < 600) select v, zeroblob(5000) from s"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 1;
            try {
                db::Connection c(db::ConnectionDef::sqlite(file));
                code = db::Query(c, "select count(*) from T").scalar().toInt() > 0 ? 0 : 1;
            } catch (...) {
            }
            _exit(code);
        }
        int status = -1;
        QElapsedTimer waited;
        waited.start();
        while (waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 20000)
            QThread::msleep(5);
        if (waited.elapsed() >= 20000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child of round " << round << " hangs";
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
}

class DurabilityTest : public kit::DBFixture {};

// A child commits one row after another as open work and notes each finished
// commit in a plain file, until it is killed: every noted row is stored.
TEST_P(DurabilityTest, OpenWorkKeepsEveryCommitThroughAKill)
{
    const QString noted = folder() + "/committed";
    const db::ConnectionDef def = this->def();
    int round = 0;
    for (const useconds_t pause : {useconds_t(0), useconds_t(3000), useconds_t(20000)}) {
        // A table per round: the server may still commit the killed child's
        // last insert after the kill, and that row must not meet the next child.
        const QString table = "OpenRows" + QString::number(++round);
        conn().execScript("create table " + table + "(N integer not null primary key)");
        QFile::remove(noted);
        const kit::CrashTrial run = kit::KillChildAfter(
            [&](int ready) {
                db::Connection c(def);
                const int fd = open(noted.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                for (int n = 1;; ++n) {
                    {
                        db::OpenWorkScope openWork(c);
                        db::Transaction tx(c);
                        c.exec("insert into " + table + "(N) values(:N)", {{"N", n}});
                        tx.commit();
                    }
                    const std::string text = std::to_string(n) + "\n";
                    (void)!pwrite(fd, text.data(), text.size(), 0);
                    if (n == 1) {
                        const char b = 1;
                        (void)!write(ready, &b, 1);
                    }
                }
            },
            pause);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(run.killed);
        QFile f(noted);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const int last = QString::fromLatin1(f.readLine()).trimmed().toInt();
        ASSERT_GE(last, 1);
        // Count and highest number from one snapshot: the server may still
        // commit the killed child's last insert between two statements.
        db::Query rows(conn(), "select count(*), max(N) from " + table);
        ASSERT_TRUE(rows.next());
        const int stored = rows[0].toInt();
        EXPECT_GE(stored, last) << "pause " << pause;
        EXPECT_EQ(rows[1].toInt(), stored);
    }
}

} // namespace

MIRVALT_DB_TEST_SUITE(DurabilityTest);
