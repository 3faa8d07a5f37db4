/*
 * Runs the program's start sequence against temporary folders and checks the steps it shows, the
 * hooks it calls and the settings and global modules it leaves behind. The fixture swaps four
 * start hooks for lambdas that write to calls, while run() gives the sequence a view whose
 * callbacks fill shown and labels. A test sets the options first, starts the sequence, waits in
 * the event loop until it ends and then compares these lists. The data modules are globals that
 * outlive a run, so they and the connection definitions have to be removed before the next one.
 * Broken files, throwing hooks, a stop halfway and a PostgreSQL server are covered by tests of
 * their own.
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "core/db/connectiondefs.h"
#include "program/ui/startsequence.h"
#include "egais/egais.h"
#include "egais/utm.h"
#include "kit/files.h"
#include "kit/pgserver.h"
#include "kit/pgtestdatabase.h"
#include "kit/scriptedinteraction.h"
#include "program/maindbdatamodule.h"
#include "uitestenv.h"

#include <QDir>
#include <QThread>
#include <QTimer>

namespace {

using SI = kit::ScriptedInteraction;
using Shown = QPair<QString, int>;

// The caption and progress value of each step, in the order they are expected. The tests compare
// both parts, so a changed text or number in the sequence must be changed here too. Values may
// repeat: 80 stands for three steps in a row, and only the caption tells them apart.
const Shown Backup{"Создание резервной копии", 20};
const Shown Egais{"Подключение к БД ЕГАИС", 40};
const Shown EgaisClean{"Очистка устаревших данных БД ЕГАИС", 60};
const Shown Kassa{"Подключение к БД КАССА", 80};
const Shown KassaClean{"Очистка устаревших данных БД КАССА", 80};
const Shown Mark{"Подключение к БД Маркировка", 80};
const Shown Edi{"Подключение к БД ЭДО", 85};
const Shown Almost{"Почти готово... Запускаем стартовое окно", 90};

class StartSequence : public uitest::Env {
protected:
    // Builds the state a start expects: no connection definitions left over, the main module in
    // place, a fixed clock and recording hooks.
    void SetUp() override
    {
        Env::SetUp();
        db::ConnectionDefs::instance().clear();
        MainDBDataModule = new TMainDBDataModule;
        // The tests that need an Options.ini write it to this folder before they call run().
        options->SetRealPath(exeDir.path());
        now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
        // With the clock fixed, cut-off dates and the stored clean-up date can be compared
        // exactly.
        DateTimeUtils::SetTestNow(now);
        // Starts from default hooks, so a hook replaced by an earlier test cannot leak into this
        // one.
        StartHooks() = TStartHooks();
        StartHooks().ConnectEGAISDatabase = [this] { calls << "egais"; };
        StartHooks().ClearEGAISArhiv = [this](const QDateTime &before) { calls << "clear " + before.toString(Qt::ISODate); };
        StartHooks().ConnectMarkArhiv = [this] { calls << "arhiv"; };
        StartHooks().CreateKassaStartForm = [this]() -> QWidget * {
            calls << "kassa";
            // The register menu is made on the main thread, after the users.
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            EXPECT_NE(DBUsersDataModule, nullptr);
            // The fixture keeps ownership and the sequence gets a bare pointer, so the widget
            // stays valid until the next call replaces it or the fixture is destroyed.
            menu = std::make_unique<QWidget>();
            return menu.get();
        };
    }

    // Undoes SetUp. The hooks go first because their lambdas hold this fixture, and the modules
    // are deleted before the connection definitions are cleared. Deleting a null module does
    // nothing, so a run that ended early needs no special case.
    void TearDown() override
    {
        StartHooks() = TStartHooks();
        DateTimeUtils::SetTestNow(QDateTime());
        delete DBKassaDataModule;
        DBKassaDataModule = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        delete KASSAEGAIS;
        KASSAEGAIS = nullptr;
        delete MainDBDataModule;
        MainDBDataModule = nullptr;
        db::ConnectionDefs::instance().clear();
        Env::TearDown();
    }

    // Runs the whole sequence; false when it did not end in time.
    bool run(std::function<void(TStartSequence &, const QString &)> onProgress = {})
    {
        TStartSequence::TView view;
        // The view is filled before the sequence exists, so the callback goes through this
        // pointer, which is set before Start().
        TStartSequence *self = nullptr;
        view.Progress = [&](const QString &text, int value) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            shown << Shown(text, value);
            if (onProgress)
                onProgress(*self, text);
        };
        view.Label = [this](const QString &text) { labels << text; };
        view.KassaStarted = [this](QWidget *) { calls << "kassa shown"; };
        view.ShowUTMFrame = [this] { calls << "utm frame"; };
        bool finished = false;
        view.Finished = [&] { finished = true; };
        // Declared after everything the callbacks refer to, so it is destroyed first, also when
        // the wait times out.
        TStartSequence sequence(view);
        self = &sequence;
        sequence.Start();
        // Waiting here keeps the main event loop turning, which lets work queued for the main
        // thread run. The limit is 30 seconds.
        return QTest::qWaitFor([&] { return finished; }, 30000);
    }

    QString base() const { return options->BaseDir; }
    // The backups found in the ARHIV folder under the work path; the list is empty when the folder
    // does not exist.
    QStringList zips() const { return QDir(options->WorkPath() + "ARHIV").entryList({"*.zip"}, QDir::Files); }

    kit::TempDir exeDir;
    QDateTime now;
    QList<Shown> shown;
    QStringList labels, calls;
    std::unique_ptr<QWidget> menu;
};

TEST_F(StartSequence, FirstStartAfterUpdateShowsEveryStepAndOpensTheRegisterMenu)
{
    kit::ScriptedInteraction ui;
    // The stored version decides about the backup: 177 leads to one here, while the tests that
    // store 206 expect none.
    options->SetLastVersionCod(177);
    options->SetAutoEGAISTTNAcceptDays(3);
    options->SetUtmHost("10.1.2.3");
    options->SetUtmPort("not a port");
    options->SetFSRARID("030000123456");
    ASSERT_TRUE(run());
    EXPECT_EQ(shown, (QList<Shown>{Backup, Egais, EgaisClean, Kassa, KassaClean, Mark, Edi, Almost}));
    // Hooks run in this order, and the menu is created before it is shown. The clearing limit lies
    // two years back: a clock at 2026-03-10 12:00 gives 2024-03-10 12:00.
    EXPECT_EQ(calls, (QStringList{"egais", "clear 2024-03-10T12:00:00", "arhiv", "kassa", "kassa shown"}));
    // Labels carry error texts, so a clean run leaves the list empty.
    EXPECT_TRUE(labels.isEmpty());
    ASSERT_EQ(zips().size(), 1);
    EXPECT_TRUE(zips().first().endsWith("_BeforeUpdate.zip"));
    EXPECT_TRUE(options->AutoEGAISTTNAccept());
    EXPECT_EQ(options->LastClearData(), now);
    // Without a BaseDir in an Options.ini the databases stay in the work path.
    EXPECT_EQ(base(), options->WorkPath());
    for (const char *file : {"KassaDB.db", "MarkDB.db", "EDIDB.db"})
        EXPECT_TRUE(QFile::exists(base() + file)) << file;
    ASSERT_NE(KASSAEGAIS, nullptr);
    // The register's facade reaches its UTM from the settings (8080 for a port that is no number).
    EXPECT_EQ(KASSAEGAIS->UTM().host, "10.1.2.3");
    EXPECT_EQ(KASSAEGAIS->UTM().port, 8080);
    EXPECT_EQ(KASSAEGAIS->UTM().fFSRARID, "030000123456");
    EXPECT_EQ(KASSAEGAIS->FSRARID(), "030000123456");
    EXPECT_EQ(KASSAEGAIS->UTM().Adres(), "http://10.1.2.3:8080");
    // A change of the settings on any screen reaches it before its next request.
    options->SetUtmHost("10.1.2.4");
    options->SetUtmPort("8082");
    options->SetFSRARID("030000654321");
    EXPECT_EQ(KASSAEGAIS->UTM().Adres(), "http://10.1.2.4:8082");
    EXPECT_EQ(KASSAEGAIS->FSRARID(), "030000654321");
    EXPECT_EQ(KASSAEGAIS->UTM().fFSRARID, "030000654321");
    // The start thread's modules were handed to the main thread once it ended.
    ASSERT_NE(DBKassaDataModule, nullptr);
    EXPECT_EQ(DBKassaDataModule->thread(), qApp->thread());
    EXPECT_EQ(DBUsersDataModule->thread(), qApp->thread());
    // A real query shows that the connection itself works from the main thread, beyond the owner
    // thread reported above.
    auto q = DBKassaDataModule->CreateQuery("select count(*) from Users");
    ASSERT_TRUE(q.next());
    DBUsersDataModule->CreateQuery("select count(*) from Users").next();
}

TEST_F(StartSequence, SecondStartTakesNoBackupAndClearsOnlyEverySecondDay)
{
    // One start: how long ago the last clean-up was, whether EGAIS is in use, and the steps that
    // must be shown.
    struct Case {
        int daysAgo;
        bool useEgais;
        QList<Shown> shown;
    };
    // One day is too soon for any clean-up. After two days the register is cleaned in both cases,
    // but EGAIS only when it is in use; its connection step is shown even when it is not.
    const Case cases[] = {
        {1, true, {Egais, Kassa, Mark, Edi, Almost}},
        {2, false, {Egais, Kassa, KassaClean, Mark, Edi, Almost}},
        {2, true, {Egais, EgaisClean, Kassa, KassaClean, Mark, Edi, Almost}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.daysAgo);
        kit::ScriptedInteraction ui;
        shown.clear();
        // Each round needs a fresh start, so the modules and definitions of the previous one are
        // removed as in TearDown. In the first round the pointers are still null.
        delete DBKassaDataModule;
        DBKassaDataModule = nullptr;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        delete KASSAEGAIS;
        KASSAEGAIS = nullptr;
        db::ConnectionDefs::instance().clear();
        options->SetLastVersionCod(206);
        options->SetUseEGAIS(c.useEgais);
        const QDateTime last = now.addDays(-c.daysAgo);
        options->SetLastClearData(last);
        ASSERT_TRUE(run());
        EXPECT_EQ(shown, c.shown);
        // The date moves only when a clean-up ran. With two days, 2026-03-08 12:00 becomes
        // 2026-03-10 12:00; with one day, 2026-03-09 12:00 stays.
        EXPECT_EQ(options->LastClearData(), c.daysAgo >= 2 ? now : last);
        EXPECT_TRUE(zips().isEmpty());
    }
}

TEST_F(StartSequence, BootstrapFileMovesTheDatabasesAndReplacesTheVATList)
{
    kit::ScriptedInteraction ui;
    const QString moved = dir.filePath("elsewhere/db");
    kit::writeFile(exeDir.filePath("Options.ini"),
                   ("[OPTIONS]\nBaseDir=" + moved + "\n[NDS]\n1=НДС 20%=20\n2=Без НДС\n").toUtf8());
    options->SetLastVersionCod(206);
    ASSERT_TRUE(run());
    // The path in the file has no closing slash; the sequence is expected to add it, since file
    // names are appended to BaseDir directly.
    EXPECT_EQ(base(), moved + "/");
    EXPECT_TRUE(QFile::exists(moved + "/KassaDB.db"));
    EXPECT_FALSE(QFile::exists(options->WorkPath() + "KassaDB.db"));
    // Exactly the two entries of the file remain, so the list is replaced and not extended. Key 2
    // ends up at index 1.
    ASSERT_EQ(options->NDSList.size(), 2u);
    EXPECT_EQ(options->NDSList[1].fName, "Без НДС");
}

// A file that is not a database, in place of one of the local databases.
struct BrokenFile {
    const char *file;
    // Chooses the ending, register menu or UTM frame, and with it whether a broken file is
    // reported on opening.
    bool startKassa;
    QString message;   // empty: none is shown
};

class StartSequenceBroken : public StartSequence, public ::testing::WithParamInterface<BrokenFile> {};

// Expected messages are queued in the order they should appear: first the one about the file, if
// any, then the one that ends the sequence for KassaDB.db. For EDIDB.db with the register on, only
// the first is queued and the run still reaches its last step.
TEST_P(StartSequenceBroken, ReportsTheFileOnlyWhenTheRegisterStartsAndGoesOn)
{
    const BrokenFile c = GetParam();
    options->SetLastVersionCod(206);
    // One day ago keeps the clean-up from being due, so the broken file is first met when it is
    // opened.
    options->SetLastClearData(now.addDays(-1));
    options->SetStartKassa(c.startKassa);
    kit::writeFile(options->WorkPath() + c.file, QByteArray(8192, 'x'));
    const QString expected = c.message.isEmpty() ? QString()
                                                 : "Ошибка открытия файла данных: " + options->WorkPath() + c.message +
                                                       ".\n\r";
    kit::ScriptedInteraction ui;
    if (!expected.isEmpty())
        ui.Expect(SI::message(expected));
    const bool kassa = QString(c.file) == "KassaDB.db";
    if (kassa)   // the users live in the same file: the sequence ends there
        ui.Expect(SI::message(""));
    ASSERT_TRUE(run());
    const auto asked = ui.AskedSoFar();
    if (!expected.isEmpty()) {
        ASSERT_FALSE(asked.isEmpty());
        // Only the beginning is compared, because the reason for the failure follows it.
        EXPECT_TRUE(asked.first().text.startsWith(expected)) << asked.first().text.toStdString();
        EXPECT_EQ(labels.first(), asked.first().text);
    }
    if (kassa) {
        EXPECT_FALSE(calls.contains("kassa"));
        EXPECT_FALSE(calls.contains("utm frame"));
        // Logged under the start window's tag and shown in its label.
        bool found = false;
        for (const auto &l : logged())
            found |= l.level == TLogType::Error && l.tag == "StartForm" && l.message == labels.last();
        EXPECT_TRUE(found);
    } else {
        EXPECT_EQ(shown.last(), Almost);
        EXPECT_TRUE(calls.contains(c.startKassa ? "kassa shown" : "utm frame"));
    }
}

// Five cases: KassaDB.db and EDIDB.db with the register on and off, MarkDB.db only with it on.
INSTANTIATE_TEST_SUITE_P(
    Files, StartSequenceBroken,
    ::testing::Values(BrokenFile{"KassaDB.db", true, "KassaDB.db"}, BrokenFile{"KassaDB.db", false, ""},
                      BrokenFile{"MarkDB.db", true, "MarkDB.db"}, BrokenFile{"EDIDB.db", true, "EDIDB.db"},
                      BrokenFile{"EDIDB.db", false, ""}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so the extension is dropped:
        // KassaDB.db with the register on becomes KassaDB_kassa.
        return QString(info.param.file).remove(".db").toStdString() + (info.param.startKassa ? "_kassa" : "_utm");
    });

TEST_F(StartSequence, FailedRegisterCleanUpIsLoggedAndKeepsTheDate)
{
    options->SetLastVersionCod(206);
    options->SetStartKassa(false);
    // Five days make the clean-up due, and the broken register file makes it fail.
    const QDateTime last = now.addDays(-5);
    options->SetLastClearData(last);
    kit::writeFile(options->WorkPath() + "KassaDB.db", QByteArray(8192, 'x'));
    kit::ScriptedInteraction ui({SI::message("")});
    ASSERT_TRUE(run());
    // The old date is kept, so the clean-up is still due at the next start.
    EXPECT_EQ(options->LastClearData(), last);
    bool found = false;
    for (const auto &l : logged())
        found |= l.level == TLogType::Error && l.tag == "ClearDeletedProductList";
    EXPECT_TRUE(found);
}

TEST_F(StartSequence, EGAISAndArchiveFailuresAreReportedAndTheRunGoesOn)
{
    options->SetLastVersionCod(206);
    options->SetLastClearData(now);
    // Both hooks throw, and each failure must be reported without ending the sequence.
    StartHooks().ConnectEGAISDatabase = [] { throw std::runtime_error("нет файла"); };
    StartHooks().ConnectMarkArhiv = [] { throw std::runtime_error("архив повреждён"); };
    kit::ScriptedInteraction ui({SI::message("Ошибка открытия базы данных ЕГАИС: нет файла"),
                                 SI::message("Ошибка открытия файла данных: " + options->WorkPath() +
                                               "ArhivDB.db.\n\rархив повреждён")});
    ASSERT_TRUE(run());
    // The two labels differ in form: for EGAIS it is the bare exception text without the message's
    // prefix, for the archive the whole message.
    EXPECT_EQ(labels, (QStringList{"нет файла", "Ошибка открытия файла данных: " + options->WorkPath() +
                                                    "ArhivDB.db.\n\rархив повреждён"}));
    EXPECT_TRUE(calls.contains("kassa shown"));
}

TEST_F(StartSequence, RegisterMenuFailureIsLoggedAndShown)
{
    options->SetLastVersionCod(206);
    options->SetLastClearData(now);
    StartHooks().CreateKassaStartForm = []() -> QWidget * { throw std::runtime_error("нет окна"); };
    kit::ScriptedInteraction ui({SI::message("Ошибка запуска главного окна:нет окна")});
    // The run must still finish even though there is no menu to show.
    ASSERT_TRUE(run());
    EXPECT_TRUE(has("нет окна", "StartForm"));
    EXPECT_FALSE(calls.contains("kassa shown"));
}

// Drives the sequence by hand instead of through run(), because it has to call Stop() while a step
// is under way.
TEST_F(StartSequence, StopDuringAStepEndsTheThreadAfterIt)
{
    kit::ScriptedInteraction ui;
    options->SetLastVersionCod(206);
    options->SetLastClearData(now);
    bool finished = false;
    TStartSequence::TView view;
    std::unique_ptr<TStartSequence> sequence;
    view.Progress = [&](const QString &text, int value) {
        shown << Shown(text, value);
        if (text == Kassa.first)   // as a signal reaches the program: through its event loop
            QTimer::singleShot(0, [&] { sequence->Stop(); });
    };
    view.KassaStarted = [&](QWidget *) { calls << "kassa shown"; };
    view.Finished = [&] { finished = true; };
    sequence = std::make_unique<TStartSequence>(view);
    sequence->Start();
    // Either sign of the end will do: the Finished callback or a sequence that is no longer
    // running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished || !sequence->Running(); }, 30000));
    // Destroyed before the checks, so nothing can add to the lists while they are read.
    sequence.reset();
    ASSERT_GE(shown.size(), 2);
    // Only the first two steps are fixed. What matters after them is that neither the last step
    // nor the register menu is reached.
    EXPECT_EQ(shown.mid(0, 2), (QList<Shown>{Egais, Kassa}));
    EXPECT_FALSE(shown.contains(Almost));
    EXPECT_FALSE(calls.contains("kassa"));
}

} // namespace

namespace {

TEST_F(StartSequence, UsePGSQLOpensTheRegisterDatabaseOnTheServer)
{
    // Without a server the test is skipped, unless the environment demands servers, in which case
    // it fails.
    if (!kit::PgServer::available()) {
        if (kit::serversRequired())
            FAIL() << kit::PgServer::missingMessage().toStdString();
        GTEST_SKIP() << kit::PgServer::missingMessage().toStdString();
    }
    kit::PgTestDatabase pg;
    const db::ConnectionDef d = pg.def();
    // The connection reaches the program only through this file; no option is set directly, so the
    // flag checked below must come from it.
    kit::writeFile(exeDir.filePath("Options.ini"),
                   ("[PGSQL]\nUsePGSQL=1\nSQLServer=" + d.host + "\nSQLPort=" + d.port + "\nSQLUser=" + d.user +
                    "\nSQLPassword=" + d.password + "\nSQLDBName=" + d.database + "\n")
                       .toUtf8());
    options->SetLastVersionCod(206);
    options->SetLastClearData(now);
    kit::ScriptedInteraction ui;
    ASSERT_TRUE(run());
    EXPECT_TRUE(options->itsPGSQL);
    ASSERT_NE(DBKassaDataModule, nullptr);
    // The register's module itself must be on PostgreSQL, and the query after it shows that the
    // Users table exists there.
    EXPECT_TRUE(DBKassaDataModule->KassaDatabase.isPostgres());
    auto q = DBKassaDataModule->CreateQuery("select count(*) from Users");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(shown.last(), Almost);
    EXPECT_TRUE(calls.contains("kassa shown"));
}

} // namespace
