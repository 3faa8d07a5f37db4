#include "core/critical.h"
#include "core/settings/options.h"
#include "core/ui/uihooks.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/utm.h"
#include "egais/workplace/ui/startmasterform.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "program/maindatamodule.h"
#include "kit/desktopopenerdouble.h"
#include "kit/freeport.h"
#include "kit/httpstandinutm.h"
#include "kit/scriptedinteraction.h"
#include "uitestkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

using namespace egaisdbtest;
using SI = kit::ScriptedInteraction;

namespace {

const QString Id = QStringLiteral("030000123456");

class UTMFrameTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base class does not stop this override by itself, so the
        // state is checked before the options are touched.
        EgaisDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created on first need and left in place, so later tests in the same process find it
        // already there.
        if (!Critical)
            Critical = new TCritical;
        // Starts with no id, because a successful connection fills in the id only when none is
        // stored. Tests about a stored id set their own before open().
        Options->SetFSRARID(QString());
        Options->SetUtmHost(QStringLiteral("127.0.0.1"));
        Options->SetUtmPort(QString::number(stand.port()));
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        // The first two values come back joined: 4.2.0 and 2500 are expected as the version
        // 4.2.0.2500 in the connection test.
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
    }
    void TearDown() override
    {
        // The frame goes first so that it can start nothing more; then running attempts are
        // awaited, deferred deletions carried out, and only then does the base class take down
        // what they use.
        delete frame.data();
        // No attempt may outlive the test's settings and database.
        EXPECT_TRUE(QTest::qWaitFor([] { return TUTMConnectFrame::RunningAttempts() == 0; }, 30000));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EgaisDBTest::TearDown();
    }
    // Replaces the previous frame, if there is one. Rows to be listed have to be stored before the
    // call.
    TUTMConnectFrame &open()
    {
        delete frame.data();
        frame = new TUTMConnectFrame;
        // Bounds how long an unanswered request can hold an attempt, well inside the 20 seconds
        // that settled() allows.
        frame->RequestTimeoutMs = 3000;
        frame->onConnected = [this] { ++connected; };
        frame->resize(1024, 700);
        frame->show();
        return *frame;
    }
    void storeUTM(const QString &name, const QString &host, int port)
    {
        egais->SaveUTM({name, host, port, false});
    }
    // Waiting processes events, which lets the worker's result reach the frame. It returns false
    // on a timeout, so callers assert it before reading any result.
    bool settled() { return QTest::qWaitFor([&] { return !frame->InConnect(); }, 20000); }
    QStringList memo() const { return frame->LogsMemo->toPlainText().split('\n'); }
    int diagnosisAsked()
    {
        int n = 0;
        for (const auto &r : stand.http().requests())
            n += r.path == "/diagnosis";
        return n;
    }
    static QString rowText(TUTMConnectFrame &f, int row, const char *name)
    {
        // The labels in a row are found by object name. A missing label gives an empty text, so
        // the comparison fails with a message instead of following a null pointer.
        auto *label = f.UTMListView->itemWidget(f.UTMListView->item(row))->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    kit::UTMStandIn stand{Id};
    QPointer<TUTMConnectFrame> frame;
    int connected = 0;
};

TEST_P(UTMFrameTest, ListsTheStoredUTMsThenTheDemoOne)
{
    // The UTM saved second is expected first in the list. The two stored rows and the demo row,
    // which comes last, make the count of 3.
    storeUTM("030000999999", "10.0.0.5", 8080);
    storeUTM("030000111111", "192.168.0.7", 8081);
    TUTMConnectFrame &f = open();
    ASSERT_EQ(f.UTMListView->count(), 3);
    EXPECT_EQ(rowText(f, 0, "NameText"), "030000111111");
    EXPECT_EQ(rowText(f, 0, "DetailText"), "http://192.168.0.7:8081");
    EXPECT_EQ(rowText(f, 2, "NameText"), "Эмуляция УТМ. Для тестов");
    // The demo row has nothing to delete.
    EXPECT_NE(f.UTMListView->itemWidget(f.UTMListView->item(0))->findChild<QPushButton *>("DeleteImage"), nullptr);
    EXPECT_EQ(f.UTMListView->itemWidget(f.UTMListView->item(2))->findChild<QPushButton *>("DeleteImage"), nullptr);
}

TEST_P(UTMFrameTest, TheDemoUTMGivesDEMOAndStoresNothing)
{
    Options->SetFSRARID(QString());
    TUTMConnectFrame &f = open();
    // The demo row is the last one, so its index is count() - 1. With nothing stored that is row
    // 0.
    f.UTMListViewItemClickEx(f.UTMListView->count() - 1, false);
    ASSERT_TRUE(settled());
    ASSERT_EQ(connected, 1);
    EXPECT_EQ(f.ConnectedUTM().fsrarID(), "DEMO");
    EXPECT_TRUE(f.ConnectedUTM().Demo);
    EXPECT_EQ(count("select count(*) from UTM"), 0);
    EXPECT_TRUE(Options->FSRARID().isEmpty());
    EXPECT_EQ(diagnosisAsked(), 0);
}

// The local page's restart says what came of it, as the register's own does:
// here the UTM manager cannot be run.
TEST_P(UTMFrameTest, TheLocalPagesRestartSaysWhatCameOfIt)
{
    TUTMConnectFrame &f = open();
    ASSERT_TRUE(f.RestartUTMButton);
    // The expected message is scripted before the click, because the handler shows it while the
    // click is still being handled.
    SI ui({SI::message(TMainDataModule::RestartUTMMasterResult(false))});
    f.RestartUTMButton->click();
}

TEST_P(UTMFrameTest, ANewUTMConnectsOnAWorkerOnceAndIsStored)
{
    // The delay of 800 ms is long enough to look at the running state and well under the frame's
    // 3000 ms limit, so the attempt still succeeds.
    stand.setLateMs(800);
    stand.failNext("GET", kit::UTMStandIn::Fault::Late);   // only the diagnosis is slow; its answer still comes
    TUTMConnectFrame &f = open();
    f.AutoConnectCheckBox->setChecked(true);
    QTest::mouseClick(f.ConnectButton, Qt::LeftButton);
    // The click has returned with the attempt still running: the slow answer
    // is waited for off the GUI thread.
    ASSERT_TRUE(f.InConnect());
    // While an attempt runs the button is disabled and the indicator shows; both are checked again
    // in reverse once it has ended.
    EXPECT_FALSE(f.ConnectButton->isEnabled());
    EXPECT_TRUE(f.AniIndicator1->isVisible());
    // A second attempt while the first runs does nothing; the frame keeps painting.
    f.ConnectButtonClick();
    // The demo row would connect under the id DEMO if it were let through. One callback, one
    // diagnosis and the real id below show that neither extra call had an effect.
    f.UTMListViewItemClickEx(f.UTMListView->count() - 1, false);
    ASSERT_TRUE(settled());
    ASSERT_EQ(connected, 1);
    EXPECT_EQ(diagnosisAsked(), 1);
    const QString adres = "http://127.0.0.1:" + QString::number(stand.port());
    // The whole memo is compared, so an additional line from a second attempt would fail here too.
    EXPECT_EQ(memo(), (QStringList{"Подключение к УТМ по адресу: " + adres, "Ваш ФСРАР ID = " + Id, "Получение списка документов"}));
    EXPECT_EQ(f.ConnectedUTM().fsrarID(), Id);
    EXPECT_EQ(f.ConnectedUTM().Version(), "4.2.0.2500");
    EXPECT_EQ(count("select count(*) from UTM where Name = '" + Id + "' and Host = '127.0.0.1'"), 1);
    // Filled in because SetUp() left the stored id empty; the next test shows the opposite case.
    EXPECT_EQ(Options->FSRARID(), Id);
    EXPECT_EQ(Options->UtmPort(), QString::number(stand.port()));
    EXPECT_TRUE(Options->AutoConnect());
    EXPECT_TRUE(f.ConnectButton->isEnabled());
    EXPECT_FALSE(f.AniIndicator1->isVisible());
    // Connected again: the same row, not a second one.
    f.ConnectButtonClick();
    ASSERT_TRUE(settled());
    // The second connection finds the row by what was stored the first time and leaves the count
    // at 1.
    EXPECT_EQ(count("select count(*) from UTM"), 1);
}

TEST_P(UTMFrameTest, AStoredFSRARIDIsNeverOverwritten)
{
    Options->SetFSRARID("030000777777");
    Options->SetUtmPort("8080");
    TUTMConnectFrame &f = open();
    f.PortEdit->setText(QString::number(stand.port()));
    f.ConnectButtonClick();
    ASSERT_TRUE(settled());
    ASSERT_EQ(connected, 1);
    // The connection itself works with the id the UTM reported, while the options below keep both
    // the id and the port they had.
    EXPECT_EQ(f.ConnectedUTM().fsrarID(), Id);
    EXPECT_EQ(Options->FSRARID(), "030000777777");
    EXPECT_EQ(Options->UtmPort(), "8080");
}

struct Failure {
    const char *name;
    bool noCN;       // the UTM answers, its diagnosis has no <CN>
    bool remote;     // an address that is not this computer's
};

TEST_P(UTMFrameTest, FailuresAreLoggedAndOnlyARemoteAddressShowsTheFailurePage)
{
    // The local and remote closed ports differ just in the address, which separates the rule for
    // showing the failure page from the kind of failure.
    const Failure cases[] = {{"NoCN", true, false}, {"ClosedLocal", false, false}, {"ClosedRemote", false, true}};
    for (const Failure &c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is well formed but holds no id, so the message must speak of the id and not of
        // a missing connection.
        if (c.noCN)
            stand.setDiagnosis("<?xml version=\"1.0\"?><UTM><OWNER_ID>x</OWNER_ID></UTM>");
        // A new frame for each case starts on its first page with an empty memo, so the full text
        // can be compared.
        TUTMConnectFrame &f = open();
        // 127.0.0.2 is this machine's loopback too, but no "local" address by its text.
        const QString host = c.remote ? "127.0.0.2" : "127.0.0.1";
        const int port = c.noCN ? stand.port() : kit::freePort();
        f.HostEdit->setCurrentText(host);
        f.PortEdit->setText(QString::number(port));
        f.ConnectButtonClick();
        ASSERT_TRUE(settled());
        const QString adres = "http://" + host + ":" + QString::number(port);
        const QString expected = c.noCN ? "Ошибка получения ФСРАР ID с УТМ по адресу " + adres
                                        : "Нет связи с УТМ по адресу " + adres + "\rПроверьте работу УТМ и соединение по сети";
        // The memo shows the message's "\r" as a line break.
        EXPECT_EQ(f.LogsMemo->toPlainText(), "Подключение к УТМ по адресу: " + adres + "\n" + QString(expected).replace('\r', '\n'));
        // Comparing the two truth values checks both directions: the failure page must appear for
        // the remote address and must not appear for a local one.
        EXPECT_EQ(f.ConnectTabControl->currentWidget() == f.ConnectTabItem, c.remote);
        // isHidden() tells whether the button itself was hidden, whatever page is current.
        // isVisible() would be false on a page that is not shown and prove nothing.
        EXPECT_TRUE(f.OflineButton->isHidden());   // the connect button knows no id
        EXPECT_EQ(connected, 0);
        EXPECT_EQ(count("select count(*) from UTM"), 0);
        EXPECT_TRUE(Options->FSRARID().isEmpty());
        if (c.remote) {
            // Going back returns to the first page and clears the memo as well.
            uitest::press(&f, Qt::Key_Back);   // the hardware back key
            EXPECT_EQ(f.ConnectTabControl->currentIndex(), 0);
            EXPECT_TRUE(f.LogsMemo->toPlainText().isEmpty());
        }
        stand.setDiagnosis("<?xml version=\"1.0\"?><UTM><CN>" + Id.toUtf8() + "</CN></UTM>");
    }
}

TEST_P(UTMFrameTest, AKnownUTMThatDoesNotAnswerCanBeWorkedWithOffline)
{
    const int closed = kit::freePort();
    // The stored name serves as the id when working offline, since a UTM that does not answer
    // cannot give one.
    storeUTM("030000555555", "127.0.0.2", closed);
    TUTMConnectFrame &f = open();
    // Clicking the row copies its host and port into the fields and starts the attempt.
    f.UTMListViewItemClickEx(0, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(f.HostEdit->currentText(), "127.0.0.2");
    EXPECT_EQ(f.PortEdit->text(), QString::number(closed));
    ASSERT_EQ(f.ConnectTabControl->currentWidget(), f.ConnectTabItem);
    // The button shows here because the attempt came from a stored row with a known id. An attempt
    // from typed fields, as in the failure test above, leaves it hidden.
    ASSERT_FALSE(f.OflineButton->isHidden());
    QTest::mouseClick(f.OflineButton, Qt::LeftButton);
    ASSERT_TRUE(settled());
    ASSERT_EQ(connected, 1);
    EXPECT_TRUE(f.ConnectedUTM().Ofline);
    EXPECT_EQ(f.ConnectedUTM().fsrarID(), "030000555555");
    // The offline check box does the same straight from the list.
    f.OffLineCheckBox->setChecked(true);
    // With the box checked the same row connects at once, which brings the counter to 2.
    f.UTMListViewItemClickEx(0, false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(diagnosisAsked(), 0);
}

TEST_P(UTMFrameTest, BothWaysOfDeletingRemoveTheStoredRowButNeverTheDemo)
{
    storeUTM("030000999999", "10.0.0.5", 8080);
    storeUTM("030000111111", "192.168.0.7", 8081);
    TUTMConnectFrame &f = open();
    ASSERT_EQ(f.UTMListView->count(), 3);
    // The delete image of the first row.
    QTest::mouseClick(f.UTMListView->itemWidget(f.UTMListView->item(0))->findChild<QPushButton *>("DeleteImage"), Qt::LeftButton);
    // The row saved second stands first in the list, so the first delete image belongs to
    // 192.168.0.7.
    EXPECT_EQ(count("select count(*) from UTM where Host = '192.168.0.7'"), 0);
    ASSERT_EQ(f.UTMListView->count(), 2);
    // The list's own delete gesture.
    f.UTMListView->setFocus();
    // The Delete key acts on the current row, so the list needs both the focus and a current row.
    // The remaining stored UTM is row 0 now.
    f.UTMListView->setCurrentRow(0);
    QTest::keyClick(f.UTMListView, Qt::Key_Delete);
    EXPECT_EQ(count("select count(*) from UTM"), 0);
    ASSERT_EQ(f.UTMListView->count(), 1);
    // Only the demo is left, at row 0. Both delete handlers are called on it directly, and the
    // count must stay at 1.
    f.UTMListViewDeletingItem(0);
    f.UTMListViewItemClickEx(0, true);
    EXPECT_EQ(f.UTMListView->count(), 1);
    // Gone for good: a new frame lists only the demo.
    TUTMConnectFrame &again = open();
    // The new frame builds its list from the table again, so this checks the stored data and not
    // just the widgets.
    EXPECT_EQ(again.UTMListView->count(), 1);
    EXPECT_EQ(connected, 0);
}

TEST_P(UTMFrameTest, AnEmptyPortStartsNothing)
{
    TUTMConnectFrame &f = open();
    f.activateWindow();
    // hasFocus() can be true only in the active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PortEdit->clear();
    // The focus starts on the port field, so finding it on the host field afterwards shows that
    // the handler moved it.
    f.PortEdit->setFocus();
    f.ConnectButtonClick();
    EXPECT_FALSE(f.InConnect());
    EXPECT_TRUE(f.HostEdit->hasFocus());
    QTest::qWait(50);
    EXPECT_EQ(diagnosisAsked(), 0);
    EXPECT_TRUE(f.LogsMemo->toPlainText().isEmpty());
}

// Each control of the frame, on its page under its rule, reaching its handler.
TEST_P(UTMFrameTest, EveryControlIsThereUnderItsRuleAndReachesItsHandler)
{
    storeUTM("030000999999", "10.0.0.5", 8080);
    // Catches the addresses the help entries open and records them in order, so they can be
    // compared.
    kit::DesktopOpenerDouble opener;
    TUTMConnectFrame &f = open();
    const int closed = kit::freePort();
    const QString closedLocal = "Нет связи с УТМ по адресу http://127.0.0.1:" + QString::number(closed);
    const auto failRemote = [&] {
        f.HostEdit->setCurrentText("127.0.0.2");
        f.PortEdit->setText(QString::number(closed));
        f.ConnectButtonClick();
        ASSERT_TRUE(settled());
        ASSERT_EQ(f.ConnectTabControl->currentWidget(), f.ConnectTabItem);
    };
    // Presses Return in a field and expects an attempt. The address is local, so its failure keeps
    // the first page and the following rows can go on from there.
    const auto enterIn = [&](QLineEdit *edit) {
        f.HostEdit->setCurrentText("127.0.0.1");
        f.PortEdit->setText(QString::number(closed));
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(settled());
        EXPECT_TRUE(f.LogsMemo->toPlainText().contains(closedLocal));
    };
    // The page a control belongs to, whether it shows there, and a step that proves its handler
    // works. Hidden controls have no such step.
    struct Row {
        QWidget *control;
        QString caption;
        bool failurePage;
        bool shown;
        std::function<void()> reach;
    };
    // The pointers are taken now, the delete image's from the list's first row, so a step placed
    // before that row must not rebuild the list.
    const QList<Row> rows{
        {f.OffLineCheckBox, "Offline режим", false, true,
         [&] {
             Options->SetAutoConnect(false);
             {
                 // The box is checked with its signals blocked, so its own handler cannot write
                 // the option. The option turning true after the next click is then the work of
                 // the offline box's handler.
                 const QSignalBlocker quiet(f.AutoConnectCheckBox);
                 f.AutoConnectCheckBox->setChecked(true);
             }
             f.OffLineCheckBox->click();
             EXPECT_TRUE(Options->AutoConnect());
             // Unchecks the offline box again, so that later rows make real attempts.
             f.OffLineCheckBox->click();
         }},
        {f.AutoConnectCheckBox, "Подключаться автоматически", false, true,
         [&] {
             // The previous row left this box checked, so one click unchecks it and must store
             // false.
             f.AutoConnectCheckBox->click();
             EXPECT_FALSE(Options->AutoConnect());
         }},
        {f.HostEdit, {}, false, true,
         [&] {
             EXPECT_EQ(f.HostEdit->count(), 4);
             enterIn(f.HostEdit->lineEdit());
         }},
        {f.PortEdit, "Номер порта (8080 - по умолчанию)", false, true, [&] { enterIn(f.PortEdit); }},
        {f.ConnectButton, "Подключиться", false, true,
         [&] {
             f.HostEdit->setCurrentText("127.0.0.1");
             f.PortEdit->setText(QString::number(stand.port()));
             QTest::mouseClick(f.ConnectButton, Qt::LeftButton);
             ASSERT_TRUE(settled());
             // The attempts of earlier rows went to a closed port, so this is the first one to
             // raise the counter.
             EXPECT_EQ(connected, 1);
         }},
        {f.StartUTMMasterButton, "Замена ключа ЕГАИС", false, true,
         [&] {
             SI ui({SI::message("Не удалось запустить программу управления УТМ: ")});
             QTest::mouseClick(f.StartUTMMasterButton, Qt::LeftButton);
         }},
        {f.VKButton, "ВК", false, true,
         [&] {
             QObject *asked = nullptr;
             // The hook is global to the program, so it is saved, replaced for one click and put
             // back before the check.
             const auto saved = UIHooks().ShowVK;
             UIHooks().ShowVK = [&asked](QObject *w) { asked = w; };
             QTest::mouseClick(f.VKButton, Qt::LeftButton);
             UIHooks().ShowVK = saved;
             EXPECT_EQ(asked, f.HostEdit);
         }},
        {f.FindUTMButton, "Найти УТМ", false, false, {}},
        {f.ConnectMasterButton, "Мастер настройки подключения", false, true,
         [&] {
             QTest::mouseClick(f.ConnectMasterButton, Qt::LeftButton);
             QPointer<TStartMasterForm> master = f.findChild<TStartMasterForm *>();
             // The wizard may be a child of the frame or a window of its own. If it is not found
             // among the children, the visible top-level windows are searched.
             if (!master)
                 for (QWidget *w : QApplication::topLevelWidgets())
                     if (auto *m = qobject_cast<TStartMasterForm *>(w); m && m->isVisible())
                         master = m;
             ASSERT_TRUE(master);
             EXPECT_TRUE(master->isVisible());
             EXPECT_EQ(master->UTMConnectFrame, &f);
             master->close();
             // Closing may or may not have deleted the wizard already; the guarded pointer is null
             // in the first case, and deleting null does nothing.
             delete master.data();
         }},
        {f.UTMListView->itemWidget(f.UTMListView->item(0))->findChild<QPushButton *>("DeleteImage"), "✕", false, true,
         [&] {
             QTest::mouseClick(f.UTMListView->itemWidget(f.UTMListView->item(0))->findChild<QPushButton *>("DeleteImage"),
                               Qt::LeftButton);
             EXPECT_EQ(count("select count(*) from UTM where Host = '10.0.0.5'"), 0);
         }},
        {f.OflineButton, "Продолжить без подключения к УТМ", true, false, {}},
        {f.ConnectAgainButton, "Повторить", true, true,
         [&] {
             const int before = f.LogsMemo->toPlainText().count("Подключение к УТМ по адресу");
             QTest::mouseClick(f.ConnectAgainButton, Qt::LeftButton);
             ASSERT_TRUE(settled());
             EXPECT_GE(f.LogsMemo->toPlainText().count("Подключение к УТМ по адресу"), before);
             EXPECT_EQ(f.ConnectTabControl->currentWidget(), f.ConnectTabItem);
         }},
        {f.HelpListBox, {}, true, true,
         [&] {
             // One message is scripted for two clicks: the first entry announces the UTM's page
             // before opening it, the second opens its address without asking.
             SI ui({SI::message("Если связь до УТМ есть, то откроется страница информации об УТМ")});
             QTest::mouseClick(f.HelpListBox->viewport(), Qt::LeftButton, {},
                               f.HelpListBox->visualItemRect(f.HelpListBox->item(0)).center());
             ASSERT_FALSE(opener.opened.isEmpty());
             EXPECT_EQ(opener.opened.last(), QUrl("http://127.0.0.2:" + QString::number(closed)));
             QTest::mouseClick(f.HelpListBox->viewport(), Qt::LeftButton, {},
                               f.HelpListBox->visualItemRect(f.HelpListBox->item(1)).center());
             EXPECT_EQ(opener.opened.size(), 2);
         }},
        {f.BackButton, "Назад", true, true,
         [&] {
             // Leaves the failure page, which is why this row comes after the others that need it.
             QTest::mouseClick(f.BackButton, Qt::LeftButton);
             EXPECT_EQ(f.ConnectTabControl->currentIndex(), 0);
             EXPECT_TRUE(f.LogsMemo->toPlainText().isEmpty());
         }},
    };
    for (const Row &row : rows) {
        // Checked before the pointer is used for the trace, so a control that was not found ends
        // the test cleanly.
        ASSERT_TRUE(row.control);
        SCOPED_TRACE((row.caption.isEmpty() ? row.control->objectName() : row.caption).toStdString());
        // Each row brings the frame to its page if it is not there yet: failRemote() leads to the
        // failure page, and the back handler returns to the first.
        if (row.failurePage && f.ConnectTabControl->currentWidget() != f.ConnectTabItem)
            failRemote();
        if (!row.failurePage && f.ConnectTabControl->currentIndex() != 0)
            f.BackButtonClick();
        // Asks whether the control would show inside the frame. A control on a page that is not
        // current counts as hidden, hence the page change above.
        EXPECT_EQ(row.control->isVisibleTo(&f), row.shown);
        // The caption is a button's text or a line edit's placeholder. Rows with an empty caption,
        // such as the host field, skip the comparison.
        if (auto *b = qobject_cast<QAbstractButton *>(row.control); b && !row.caption.isEmpty())
            EXPECT_EQ(b->text(), row.caption);
        else if (auto *e = qobject_cast<QLineEdit *>(row.control); e && !row.caption.isEmpty())
            EXPECT_EQ(e->placeholderText(), row.caption);
        if (row.shown)
            EXPECT_GE(row.control->height(), 48);
        if (row.reach)
            row.reach();
    }
}

MIRVALT_DB_TEST_SUITE(UTMFrameTest);

} // namespace
