/*
 * Runs the real workplace window and the forms it opens against an HTTP double of the UTM and a
 * test database. The fixture points a facade at the double; a test then stores documents or rests,
 * scripts the dialogs it expects, opens the window, presses its controls and compares the screen,
 * the posts received and the tables. Requests run on worker threads, so results are read after the
 * running flags drop. A callback for a modal screen has to be registered before the tap that opens
 * it. Options, the clipboard, the scanner and the static hooks are shared by the whole process.
 */
#include "catalog/dbusersdatamodule.h"
#include "core/atomicfile.h"
#include "core/critical.h"
#include "core/fileutils.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisadddocform.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "core/ui/myperiodquery.h"
#include "egais/workplace/ui/egaismainform.h"
#include "services/servicethread.h"
#include "program/maindatamodule.h"
#include "egais/workplace/ui/egaisoptionsform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "fiscal/scanerthread.h"
#include "kit/desktopopenerdouble.h"
#include "kit/files.h"
#include "kit/freeport.h"
#include "kit/httpstandinutm.h"
#include "kit/scriptedinteraction.h"
#include "kit/shownwindow.h"
#include "kit/waitfor.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <cerrno>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace egaisdbtest;
using SI = kit::ScriptedInteraction;

namespace {

// The screen a tap opens modally: read once it shows, then closed, so that
// the tap returns.
template <class Form>
void readAndCloseWhenShown(QString &read, std::function<QString(Form *)> what)
{
    // Looks for a visible widget of the class and returns null until there is one; a hidden form
    // of the same class is passed over.
    auto find = []() -> Form * {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible())
                return f;
        return nullptr;
    };
    // Register this before the tap, since a modal tap does not return until its form closes. find
    // and what are captured by value because this function has ended by then; read is a reference
    // and has to outlive the wait.
    kit::whenTrue([find] { return find() != nullptr; }, [find, &read, what] {
        Form *f = find();
        // Read before the close, after which the form may be gone.
        read = what(f);
        f->close();
    });
}

// The facade's own twelve-digit id. Documents, rests and queue rows are stored under it, and the
// rests transfer refuses it as a receiver.
const QString Id = QStringLiteral("030000123456");

QString mark68(const QString &head8, const QString &digitsFrom9)
{
    QString m = head8 + digitsFrom9;
    return m + QString(68 - m.size(), QLatin1Char('X'));
}

// Gives each test its own UTM double and facade; the window is left to the test, because options
// and stored data have to be in place before open(). Windows, forms and their threads use the
// facade, so TearDown ends them before it frees it.
class WorkplaceTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        // TearDown still runs after a skipped or failed set-up; facade and form are null then, and
        // deleting null does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A process-wide object, created by the first test that finds none and left for the later
        // ones.
        if (!Critical)
            Critical = new TCritical;
        // Set before any window exists, so the monitor gets a fixed answer and the result does not
        // depend on the machine's network.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        // With this on, opening a window starts an exchange cycle, whose requests would mix with
        // those a test counts. The cycle test switches it on for itself.
        Options->SetCheckUTMOnStart(false);
        Options->SetUseUsers(false);
        // Certificate dates that end in 2099, so no expiry warning breaks into a test's scripted
        // dialogs; the certificate test puts in pages with an early end.
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
        facade = new TEGAIS;
        facade->UTM().host = stand.host();
        facade->UTM().port = stand.port();
        facade->UTM().fFSRARID = Id;
        // Bounds how long a request waits for the double. Delays set by the tests, up to 1500 ms,
        // have to stay under these 3000 ms for a late answer to count as an answer.
        facade->UTM().SetRequestTimeoutMs(3000);
    }
    void TearDown() override
    {
        // The window holds the facade and goes first. A window that has already deleted itself
        // leaves the QPointer null.
        if (form)
            delete form.data();
        // No thread of a window may outlive the test's settings and database.
        EXPECT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0 && TEGAISAddDocForm::RunningSends() == 0; }, 30000));
        // Objects handed to deleteLater are freed by an event; it is delivered now, while the
        // facade and the database they may use still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete facade;
        facade = nullptr;
        // Created by login(). Cleared to null, so the next test does not start with this test's
        // user.
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        EgaisDBTest::TearDown();
    }
    // MonitorTickMs is set between construction and Start, so the monitor runs at 20 ms from its
    // first tick. form is simply overwritten here: a test that opens a second window has to delete
    // the first itself, or TearDown loses track of it.
    TEGAISMainForm &open()
    {
        form = new TEGAISMainForm(facade);
        form->MonitorTickMs = 20;
        form->Start(false);
        return *form;
    }
    // A logged-in user with every right but the one taken away.
    void login(bool TUser::*denied = nullptr)
    {
        // denied points to a right in TUser: login(&TUser::DeAcceptEGAISTTN) clears that one and
        // leaves the others as the new module sets them.
        Options->SetUseUsers(true);
        DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = false;
        if (denied)
            DBUsersDataModule->User.*denied = false;
        DBUsersDataModule->User.Cod = 1;
    }
    QList<QByteArray> exchangeRequests()
    {
        // Requests outside /opt, such as those for the home pages, are left out.
        QList<QByteArray> out;
        for (const auto &r : stand.http().requests())
            if (r.path.startsWith("/opt"))
                out << r.path;
        return out;
    }
    static QString role(TListViewItem *item, const char *name)
    {
        return item->Data(QString::fromLatin1(name)).toString();
    }
    // The colour the row states; the list paints a shade of it that reads on its ground.
    static quint32 color(TListViewItem *item)
    {
        // An ARGB number: 0xFF0000FF is opaque blue and 0xFFFF0000 opaque red. A row without the
        // value gives 0.
        return item->Data(QStringLiteral("TextColor")).toUInt();
    }
    static TListViewItem *row(TListView *list, int i) { return list->Items().Item(i); }
    void storeWaybill(const QString &regId, int status, int egaisStatus, const QDateTime &date)
    {
        // The waybill's number is "N-" before its RegID, so "W1" shows as N-W1. The two statuses
        // are written to the row after the save, which lets a test start from a state that would
        // otherwise take an exchange with the UTM.
        auto ttn = makeTTN(regId, "N-" + regId, date);
        egais->SaveDoc(Id, *ttn, true);
        edb().query(QStringLiteral("update TTN set StatusCod = %1, EGAISStatusCod = %2 where RegID = '%3'")
                        .arg(status).arg(egaisStatus).arg(regId)).exec();
    }

    // The four sends of the window that ask no document of the user: the
    // questions each asks, its tap, the posts it makes when all goes well.
    struct Command {
        const char *name;
        // The count when nothing fails; a fault may leave it short, as the second request of
        // UpdateRests is not made after the first has failed.
        int posts;
        QList<SI::Step> script;
        std::function<void(TEGAISMainForm &)> tap;
    };
    QList<Command> commands()
    {
        // UpdateRests makes two posts and the other three make one. BalanceTransfer types a
        // receiver other than Id, which the window would refuse. A question in a script is given
        // by a part of its text.
        return {
            {"NATTN", 1, {}, [](TEGAISMainForm &f) { f.NATTNButtonClick(); }},
            {"UpdateRests", 2, {}, [](TEGAISMainForm &f) { f.UpdateRestsButtonClick(); }},
            {"TransferToShop", 1, {SI::answer("Будет отправлен акт перемещения в магазин", "OK")},
             [](TEGAISMainForm &f) { f.TransferToShopButtonClick(); }},
            {"BalanceTransfer", 1,
             {SI::type("ФСРАРИД получателя", "030000654321"), SI::answer("Все остатки ЕГАИС будут перенесены", "OK")},
             [](TEGAISMainForm &f) { f.ListBoxItem2Click(); }},
        };
    }
    // One beer on the warehouse's rests of today: something to move to the shop.
    void storeWarehouseRest()
    {
        const QDateTime today = QDate::currentDate().startOfDay();
        // The option has to be set as well as the row: the transfer to the shop refuses when the
        // option's date is too old.
        Options->SetRestsDate(Id, 1, today);
        edb().exec("insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                   "values(1, '0000000000000000001', 'Пиво 1', '', '0.5', '4', '261')");
        edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, FormARegID, FormBRegID, Quantity) "
                   "values(:F, 1, :D, 1, 'FA-1', 'FB-1', 6)",
                   {{"F", Id}, {"D", today}});
    }
    // Runs the command to its message; the message and the posts it made.
    QString runToMessage(TEGAISMainForm &f, SI &ui, const Command &c, QList<QByteArray> &posts)
    {
        // Requests of earlier commands are forgotten, so posts holds those of this command alone.
        stand.http().clearRequests();
        // ui collects dialogs over the whole test. Without this count a command that showed
        // nothing would be credited with the previous command's message.
        const int asked = ui.AskedSoFar().size();
        for (const SI::Step &step : c.script)
            ui.Expect(step);
        // Added after the script, as the steps are used up in order; without a text it accepts
        // whatever the command says, and the caller judges it.
        ui.Expect(SI::message());
        c.tap(f);
        // The command posts from a worker and reports when that ends, so posts are collected after
        // the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.RequestRunning(); }, 30000)) << c.name;
        posts.clear();
        for (const auto &r : stand.http().requests())
            if (r.method == "POST")
                posts << r.path;
        const QList<SI::Asked> all = ui.AskedSoFar();
        return all.size() > asked ? all.last().text : QString();
    }

    // Constructed with the fixture, before SetUp reads its host and port.
    kit::UTMStandIn stand{Id};
    TEGAIS *facade = nullptr;
    // A closed window deletes itself, and the pointer turns null with it.
    QPointer<TEGAISMainForm> form;
};

// Begins the message for an answer that was lost after the post; a stated refusal begins with
// "Ошибка отправки".
const QString UnknownText = QStringLiteral("Неизвестно, принят ли запрос: ответ УТМ не получен");

TEST_P(WorkplaceTest, EntryWritesTheBuildCodeLogsAndAsksTheUTMNothingWithoutTheStartCheck)
{
    SI ui;
    TEGAISMainForm &f = open();
    EXPECT_EQ(Options->LastVersionCod(), 206);
    EXPECT_TRUE(logged("EGAIS", "Вход в раздел ЕГАИС"));
    EXPECT_TRUE(Options->EGAISFormShowed);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocListTabItem);
    EXPECT_FALSE(f.CycleRunning());
    EXPECT_FALSE(f.UpdateTTNButton->isHidden());   // nothing stored yet
    // A request started by the opening would come from another thread, so the double gets a moment
    // before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(exchangeRequests().isEmpty());
    // The window keeps its least size.
    f.resize(500, 200);
    // 500 by 200 was asked for; the window holds at 650 by 300 or more.
    EXPECT_GE(f.width(), 650);
    EXPECT_GE(f.height(), 300);
    f.close();
    EXPECT_FALSE(Options->EGAISFormShowed);
}

TEST_P(WorkplaceTest, AsTheMainFormTheWindowRunsTheServiceThreadUntilItCloses)
{
    SI ui;
    form = new TEGAISMainForm(facade);
    // Has to be set before Start, which open() gives no room for.
    form->IsMainForm = true;
    form->Start(false);
    ASSERT_TRUE(QTest::qWaitFor([] { return TServiceThread::Running() == 1; }, 10000));
    ASSERT_NE(TServiceThread::Current(), nullptr);
    EXPECT_FALSE(TServiceThread::Current()->onShowUpdateSpravMessage);   // the register menu's callbacks only
    form->close();
    // Checked without a wait: the thread has to be finished by the time close() returns.
    EXPECT_EQ(TServiceThread::Running(), 0);
}

TEST_P(WorkplaceTest, WaybillRowsTellTheirStatusInWordsAndColour)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Stored a minute apart, so the oldest-first list gives W1, W2, W3. W1 is accepted and
    // confirmed, W2 accepted and still waiting, W3 unanswered.
    storeWaybill("W1", 1, 2, d);
    storeWaybill("W2", 1, 0, d.addSecs(60));
    storeWaybill("W3", 0, 0, d.addSecs(120));
    SI ui;
    TEGAISMainForm &f = open();
    f.TTNFilterComboBox->setCurrentIndex(3);   // "Все"
    ASSERT_EQ(f.TTNListView->ItemCount(), 3);
    TListViewItem *confirmed = row(f.TTNListView, 0);
    EXPECT_EQ(role(confirmed, "Text4"), "Отправлен акт подтверждения. Получен и подтвержден в ЕГАИС");
    EXPECT_EQ(color(confirmed), 0u);
    EXPECT_EQ(role(confirmed, "Text"), "N-W1 от 05-03-2024");
    EXPECT_FALSE(confirmed->Find<TListItemText>("Text")->TextColor.isValid());   // the list's own colour
    EXPECT_EQ(role(row(f.TTNListView, 1), "Text4"), "Отправлен акт подтверждения. Ждет ответа от ЕГАИС");
    EXPECT_EQ(color(row(f.TTNListView, 1)), 0xFF0000FFu);
    EXPECT_EQ(color(row(f.TTNListView, 2)), 0xFFFF0000u);
    // Painted in the tones' shades of the style, the stated colour kept as data.
    EXPECT_EQ(row(f.TTNListView, 2)->Find<TListItemText>("Text")->TextColor, TextToneColour(TTextTone::Refusal));
    EXPECT_EQ(row(f.TTNListView, 1)->Find<TListItemText>("Text")->TextColor, TextToneColour(TTextTone::Information));
    // "Новые" shows only the one that needs an answer; a click opens it in the frame.
    f.TTNFilterComboBox->setCurrentIndex(0);
    // W1 and W2 already have an act from this side, so W3 is what remains.
    ASSERT_EQ(f.TTNListView->ItemCount(), 1);
    // The list's click callback is called directly, which avoids finding the row's place on the
    // screen.
    f.TTNListView->OnItemClick(f.TTNListView, row(f.TTNListView, 0));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.TTNInfoTabItem);
    ASSERT_NE(f.TTNInfoFrame, nullptr);
    EXPECT_EQ(f.TTNInfoFrame->NumLabel->text(), "№ N-W3");
    // A scan on the waybill page reaches the frame unchanged.
    f.onReceiveData("abc\r\n");
    EXPECT_TRUE(logged("TEGAISTTNFrame", "Считан код: abc"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocListTabItem);
}

// Escape steps back through the waybill's pages wherever the keyboard is on
// them, and on its main page goes back to the list, as "Назад" does.
TEST_P(WorkplaceTest, EscapeOnTheWaybillsMainPageGoesBackToTheList)
{
    storeWaybill("W3", 0, 0, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    SI ui;
    TEGAISMainForm &f = open();
    f.TTNFilterComboBox->setCurrentIndex(0);
    ASSERT_EQ(f.TTNListView->ItemCount(), 1);
    f.TTNListView->OnItemClick(f.TTNListView, row(f.TTNListView, 0));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.TTNInfoTabItem);
    TEGAISTTNFrame *frame = f.TTNInfoFrame;
    // Opens the goods page inside the frame, one level below the waybill's main page.
    frame->ContentListBoxItemClick();
    ASSERT_EQ(frame->TTNTabControl->currentWidget(), frame->RowsTabItem);
    // Sent to the search box itself, since a focused child gets the key before the window does.
    // One Escape climbs one level: goods page to main page here, main page to list below.
    QTest::keyClick(frame->findChild<QLineEdit *>("RowsSearchEdit"), Qt::Key_Escape);
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->MainTabItem);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.TTNInfoTabItem);
    QTest::keyClick(frame->TTNIdLabel, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocListTabItem);
}

TEST_P(WorkplaceTest, ThousandsOfWaybillsBecomeItemsOnlyAsTheyComeIntoView)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(10, 0));
    for (int i = 0; i < 300; ++i)
        storeWaybill(QStringLiteral("L%1").arg(i), 0, 0, d.addSecs(i));
    SI ui;
    TEGAISMainForm &f = open();
    // The number of rows in view depends on the list's height, which is settled once the window is
    // on the screen.
    QTest::qWaitForWindowExposed(&f);
    // The first screen, and no more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.TTNListView->ItemCount() >= 3; }, 5000));
    const int first = f.TTNListView->ItemCount();
    // 300 are stored; the first screen makes fewer than 100 items, and scrolling to the end of
    // those adds more, still short of 300.
    EXPECT_LT(first, 100);
    f.TTNListView->SetScrollViewPos(f.TTNListView->MaxScrollPos());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.TTNListView->ItemCount() > first; }, 5000));
    EXPECT_LT(f.TTNListView->ItemCount(), 300);
}

TEST_P(WorkplaceTest, AMarkTypedOnTheRestsTabFiltersByItsAlcoholCode)
{
    SI ui;
    TEGAISMainForm &f = open();
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    // The header row is there even with no rests, so product rows start at index 1 in the tests
    // below.
    ASSERT_GE(f.RestsListView->ItemCount(), 1);
    EXPECT_EQ(role(row(f.RestsListView, 0), "Text"), "Остатки: (считайте акцизную марку для фильтра по коду товара)");
    EXPECT_EQ(row(f.RestsListView, 0)->Purpose(), TListItemPurpose::Header);
    // 68 characters: 2 + 21 + 4 + 10 + 31.
    const QString mark = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');
    // The expected code is taken from the facade, so the test follows the same decoding as the
    // window; the length check below keeps an empty result from passing.
    const QString alcCode = facade->GetAPCodFromAM(mark);
    ASSERT_EQ(alcCode.size(), 19);
    // Typed as a keyboard scanner would: the window gathers the characters and takes them as one
    // code on Enter.
    QTest::keyClicks(&f, mark);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    // Pastes are codes too.
    f.RestsFilterEdit->clear();
    // The line end from the clipboard must not spoil the code.
    QApplication::clipboard()->setText(mark + "\r\n");
    QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    f.RestsFilterEdit->clear();
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    // Typed into the list itself, the scan still reaches the window.
    f.RestsFilterEdit->clear();
    QTest::keyClicks(f.RestsListView, mark);
    QTest::keyClick(f.RestsListView, Qt::Key_Return);
    EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
}

TEST_P(WorkplaceTest, OutgoingDocumentsShowTheirAnswersInTheirColours)
{
    TEGAISDOC act;
    act.DocType = 1;
    act.Adres = "opt/in/WayBillAct_v4";
    act.replyId = "rep-1";
    act.RegID = "REG-1";
    act.Comment = "Приняли всё";
    act.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    egais->SaveDoc(Id, act, false);
    int n = 0;
    // Two tickets on the same act, one accepting and one refusing, tied to it by replyId and
    // RegID. They follow it by one and two minutes.
    for (bool accepted : {true, false}) {
        TEGAISTicket t;
        t.DocType = 6;
        t.Adres = QStringLiteral("opt/out/Ticket/%1").arg(++n);
        t.replyId = "rep-1";
        t.RegID = "REG-1";
        t.DocDate = act.DocDate.addSecs(60 * n);
        t.XML = ticketXML("REG-1", "WAYBILL", accepted);
        egais->SaveDoc(Id, t, false);
    }
    TEGAISDOC consignee;   // no act text: it does not read as accepting
    // Its replyId differs, so it finds its act through the RegID alone.
    consignee.DocType = 15;
    consignee.Adres = "opt/out/WayBillAct_v4/5";
    consignee.replyId = "other";
    consignee.RegID = "REG-1";
    consignee.DocDate = act.DocDate.addSecs(600);
    egais->SaveDoc(Id, consignee, false);
    storeWaybill("W9", 0, 0, act.DocDate);   // incoming: not an outgoing document
    SI ui;
    TEGAISMainForm &f = open();
    f.resize(1024, 768);
    f.DocTypesTabControl->setCurrentWidget(f.OtherDocTabItem);
    // The act, its two tickets and the consignee's act; W9 is absent.
    ASSERT_EQ(f.OtherDocsListView->ItemCount(), 4);
    TListViewItem *doc = row(f.OtherDocsListView, 0);
    EXPECT_EQ(role(doc, "Text"), QString::fromUtf8(TEGAISDocTypeNames[1]) + ". Приняли всё");
    EXPECT_TRUE(role(doc, "Detail1Text").startsWith(" от 05.03.24 14:07   opt/in/WayBillAct_v4")) << role(doc, "Detail1Text").toStdString();
    EXPECT_EQ(role(doc, "Detail2Text"), "  REG-1 / rep-1");
    EXPECT_TRUE(doc->Find<TListItemText>("Text")->Font.bold());
    QMap<QString, quint32> answers;
    for (int i = 1; i < 4; ++i) {
        TListViewItem *a = row(f.OtherDocsListView, i);
        ASSERT_TRUE(role(a, "Text").startsWith("    -  ")) << role(a, "Text").toStdString();
        // Answers are told apart by their wording and gathered in a map, so their order does not
        // matter. Two of the same kind would share a key and fail the comparison below for want of
        // the third.
        const QString kind = role(a, "Text").contains(". Подтверждение") ? "yes" : role(a, "Text").contains(". Отказ") ? "no" : "act";
        answers[kind] = color(a);
        EXPECT_TRUE(a->Find<TListItemText>("Text")->TextColor.isValid());
    }
    EXPECT_EQ(answers, (QMap<QString, quint32>{{"yes", 0xFF0000FFu}, {"no", 0xFFFF0000u}, {"act", 0xFFFF0000u}}));
    QString opened;
    readAndCloseWhenShown<TEGAISDocInfoForm>(opened, [](TEGAISDocInfoForm *form) { return form->RegIdEdit->text(); });
    // Returns after the form has been read and closed, which is why opened can be compared at
    // once.
    f.OtherDocsListView->OnItemClick(f.OtherDocsListView, doc);
    EXPECT_EQ(opened, "REG-1");
}

TEST_P(WorkplaceTest, RestsShowOneRowPerProductWithTheNegativesRedAndAlone)
{
    // Rests are kept by whole day, so the dates are cut to midnight before they are stored and
    // compared.
    const QDateTime today = QDate::currentDate().startOfDay();
    const QDateTime yesterday = today.addDays(-1);
    Options->SetRestsDate(Id, 2, today);
    // Alcohol codes are the number padded to 19 digits: 1 gives 0000000000000000001.
    for (int i = 1; i <= 3; ++i)
        edb().exec("insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                   "values(:C, :A, :N, '', '0.75', '12', '200')",
                   {{"C", i}, {"A", QStringLiteral("%1").arg(i, 19, 10, QChar('0'))}, {"N", QStringLiteral("Вино %1").arg(i)}});
    // (product, register, quantity): 1 is short in the shop, 2 only in the shop, 3 only in the warehouse.
    const struct {
        int product, registr;
        double quantity;
    } rests[] = {{1, 1, 3}, {1, 2, -2}, {2, 2, 5}, {3, 1, 4}, {3, 2, 0}};
    // The same rows are stored for yesterday too, so the later change of date empties nothing and
    // the refused tap can be put down to the day alone.
    for (const QDateTime &day : {today, yesterday})
        for (const auto &r : rests)
            edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity) values(:F, :P, :D, :R, :Q)",
                       {{"F", Id}, {"P", r.product}, {"D", day}, {"R", r.registr}, {"Q", r.quantity}});
    SI ui;
    TEGAISMainForm &f = open();
    f.resize(1024, 768);
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    auto shown = [&] {
        QStringList out;
        for (int i = 1; i < f.RestsListView->ItemCount(); ++i)
            out << role(row(f.RestsListView, i), "Text");
        return out;
    };
    ASSERT_EQ(shown(), QStringList({"Вино 1 0.75", "Вино 2 0.75", "Вино 3 0.75"}));
    TListViewItem *only = row(f.RestsListView, 2);
    // Product 2 has no warehouse row at all, and the missing figure reads as 0.
    EXPECT_EQ(role(only, "Rest1Text"), "0");
    EXPECT_EQ(role(only, "Rest2Text"), "5");
    EXPECT_EQ(role(only, "CodText").left(24), "Код: 0000000000000000002");
    TListViewItem *short1 = row(f.RestsListView, 1);
    EXPECT_EQ(role(short1, "Rest2Text"), "-2");
    EXPECT_EQ(short1->Data("Rest2Color").toUInt(), 0xFFFF0000u);
    EXPECT_TRUE(short1->Find<TListItemText>("Rest2Text")->TextColor.isValid());
    EXPECT_FALSE(only->Find<TListItemText>("Rest2Text")->TextColor.isValid());

    // Product 3 has a shop row of 0 and is left out of the shop filter. The minus filter keeps
    // product 1 for its -2. The last case returns to all products, which the text filter below
    // starts from.
    const struct {
        QRadioButton *button;
        QStringList rows;
    } filters[] = {{f.Regists1RestsRadioButton, {"Вино 1 0.75", "Вино 3 0.75"}},
                   {f.Regists2RestsRadioButton, {"Вино 1 0.75", "Вино 2 0.75"}},
                   {f.MinusRadioButton, {"Вино 1 0.75"}},
                   {f.AllRestsRadioButton, {"Вино 1 0.75", "Вино 2 0.75", "Вино 3 0.75"}}};
    for (const auto &c : filters) {
        c.button->setChecked(true);
        EXPECT_EQ(shown(), c.rows) << c.button->text().toStdString();
        EXPECT_EQ(role(row(f.RestsListView, 0), "Text"), "Остатки: (считайте акцизную марку для фильтра по коду товара)");
    }
    // Typed text keeps the rows that hold it, the code line included; the header stays.
    f.RestsFilterEdit->setText("0000000000000000003");
    // The product's name does not hold these digits; the match comes from the row's code line.
    EXPECT_EQ(shown(), QStringList{"Вино 3 0.75"});
    // Cyrillic letters match whatever their case.
    f.RestsFilterEdit->setText("вИНО 2");
    EXPECT_EQ(shown(), QStringList{"Вино 2 0.75"});
    f.RestsFilterEdit->clear();
    EXPECT_EQ(shown().size(), 3);

    // A tap works on the stored shop rests day only.
    f.RestsDateEdit->setDate(yesterday.date());
    ASSERT_EQ(shown().size(), 3);
    ui.Expect(SI::message("Смените дату остатков на " + today.toString("dd-MM-yyyy") + " для операций с остатками"));
    f.RestsListView->OnItemClick(f.RestsListView, row(f.RestsListView, 1));
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
    f.RestsDateEdit->setDate(today.date());
    f.RestsListView->OnItemClick(f.RestsListView, row(f.RestsListView, 0));   // the header opens nothing
    QString opened;
    readAndCloseWhenShown<TEGAISRestsForm>(opened, [](TEGAISRestsForm *form) { return form->ProductCodEdit->text(); });
    // Row 2 is product 2, the header being row 0.
    f.RestsListView->OnItemClick(f.RestsListView, row(f.RestsListView, 2));
    EXPECT_EQ(opened, "Код: 0000000000000000002");
}

TEST_P(WorkplaceTest, TheRestsTabShowsEachRegistersLastReplyAndAPickedDayItsOwnRows)
{
    // The warehouse answered two and three days ago, the shop never; one
    // product moved to the shop earlier, when its register last answered.
    const QDate today = QDate::currentDate();
    // The warehouse replies three and two days ago; the shop's reply of today is added near the
    // end of the test.
    const QDateTime warehouse(today.addDays(-2), QTime(9, 0)), before = warehouse.addDays(-1);
    for (int i = 1; i <= 2; ++i)
        edb().exec("insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                   "values(:C, :A, :N, '', '0.5', '40', '200')",
                   {{"C", i}, {"A", QStringLiteral("%1").arg(i, 19, 10, QChar('0'))}, {"N", QStringLiteral("Водка %1").arg(i)}});
    // Product 2 is in the earlier warehouse reply and missing from the later one, as if it had
    // left the warehouse. The later reply must therefore hide it, though its older row is still
    // stored.
    const struct {
        int product, registr;
        QDateTime day;
        double quantity;
    } rests[] = {{1, 1, warehouse, 6}, {1, 1, before, 8}, {2, 1, before, 3}};
    for (const auto &r : rests)
        edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, FormARegID, FormBRegID, Quantity) "
                   "values(:F, :P, :D, :R, 'FA-1', 'FB-1', :Q)",
                   {{"F", Id}, {"P", r.product}, {"D", r.day.date().startOfDay()}, {"R", r.registr}, {"Q", r.quantity}});
    // The option keeps the hour of the reply, 9:00, while the rows carry midnight; the tab has to
    // match them by day.
    Options->SetRestsDate(Id, 1, warehouse);
    SI ui;
    TEGAISMainForm &f = open();
    f.resize(1024, 768);
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    auto shown = [&] {
        QStringList out;
        for (int i = 1; i < f.RestsListView->ItemCount(); ++i)
            out << role(row(f.RestsListView, i), "Text") + " скл " + role(row(f.RestsListView, i), "Rest1Text") + " маг " +
                       role(row(f.RestsListView, i), "Rest2Text");
        return out;
    };
    // The date box says today, yet the rows below are two days old: on today's date the tab shows
    // the last reply of each register.
    EXPECT_EQ(f.RestsDateEdit->date(), today);
    EXPECT_EQ(f.Register1Label->text(), "скл: " + warehouse.toString("dd-MM-yy HH:mm"));
    // Nothing was set for register 2, so its label asks for an update instead of giving a date.
    EXPECT_EQ(f.Register2Label->text(), "маг: Обновите остатки");
    EXPECT_TRUE(f.AllRestsRadioButton->isChecked());
    EXPECT_EQ(shown(), QStringList{"Водка 1 0.5 скл 6 маг 0"});
    f.Regists1RestsRadioButton->setChecked(true);
    EXPECT_EQ(shown(), QStringList{"Водка 1 0.5 скл 6 маг 0"});
    f.Regists2RestsRadioButton->setChecked(true);
    EXPECT_EQ(shown(), QStringList());
    // A day picked by hand shows that day's rows, the day after the reply none.
    f.RestsDateEdit->setDate(before.date());
    EXPECT_EQ(shown(), QStringList({"Водка 1 0.5 скл 8 маг 0", "Водка 2 0.5 скл 3 маг 0"}));
    // For a day picked by hand the label drops the hour.
    EXPECT_EQ(f.Register1Label->text(), "скл: " + before.toString("dd-MM-yy"));
    f.RestsDateEdit->setDate(today.addDays(-1));
    // Yesterday has no rows of its own, and the tab does not fall back to the reply before it.
    EXPECT_EQ(shown(), QStringList());
    f.RestsDateEdit->setDate(today);
    EXPECT_EQ(shown(), QStringList{"Водка 1 0.5 скл 6 маг 0"});
    // The shop answers today: each register still shows its own reply.
    edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, FormARegID, FormBRegID, Quantity) "
               "values(:F, 2, :D, 2, '', '', -1)",
               {{"F", Id}, {"D", today.startOfDay()}});
    Options->SetRestsDate(Id, 2, QDateTime(today, QTime(8, 0)));
    // The rows were added behind the window's back; leaving the tab and coming back makes it read
    // them.
    f.DocTypesTabControl->setCurrentWidget(f.TTNTabItem);
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    // Product 1 comes from the warehouse's reply of two days ago and product 2 from the shop's of
    // today, on one list.
    EXPECT_EQ(shown(), QStringList({"Водка 1 0.5 скл 6 маг 0", "Водка 2 0.5 скл 0 маг -1"}));
    EXPECT_EQ(f.Register2Label->text(), "маг: " + QDateTime(today, QTime(8, 0)).toString("dd-MM-yy HH:mm"));
}

TEST_P(WorkplaceTest, ARestsRowDrawsTheBottleOfItsProductType)
{
    const QDateTime today = QDate::currentDate().startOfDay();
    Options->SetRestsDate(Id, 2, today);
    // Two product codes, one for each bottle picture: "200" is drawn with image 0 and "261" with
    // image 1.
    for (const auto &[cod, vcode] : {std::pair{1, "200"}, std::pair{2, "261"}}) {
        edb().exec("insert into EGAISProducts(Cod, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                   "values(:C, :A, :N, '', '0.5', '5', :V)",
                   {{"C", cod}, {"A", QStringLiteral("%1").arg(cod, 19, 10, QChar('0'))}, {"N", QStringLiteral("Товар %1").arg(cod)},
                    {"V", QString::fromLatin1(vcode)}});
        edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity) values(:F, :P, :D, 2, 3)",
                   {{"F", Id}, {"P", cod}, {"D", today}});
    }
    SI ui;
    TEGAISMainForm &f = open();
    f.resize(1024, 768);
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    ASSERT_EQ(f.RestsListView->ItemCount(), 3);
    ASSERT_GE(f.RestsListView->Images().size(), 2);
    for (const auto &[i, image] : {std::pair{1, 0}, std::pair{2, 1}}) {
        auto *drawn = row(f.RestsListView, i)->Find<TListItemImage>("ProductTypeImage");
        ASSERT_TRUE(drawn) << i;
        EXPECT_EQ(drawn->ImageIndex, image) << i;
        EXPECT_EQ(row(f.RestsListView, i)->Data("ProductTypeImage").toInt(), image);
    }
    // The marked bottle's red is on the screen, right of the first row's name.
    const QImage shot = f.RestsListView->grab().toImage();
    // Looks through the right half of the picture for one pixel of exactly this red, and stops at
    // the first; a blended edge pixel would not match.
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = shot.width() / 2; x < shot.width() && !red; ++x)
            red = QColor(shot.pixel(x, y)).rgb() == qRgb(0xB0, 0x3A, 0x2E);
    EXPECT_TRUE(red);
}

TEST_P(WorkplaceTest, AGoodsBarcodeOnTheRestsTabFiltersByTheAlcoholCodeTheProgramFinds)
{
    SI ui;
    TEGAISMainForm &f = open();
    QStringList asked;
    // Replaces the lookup the program supplies: it notes what was asked and answers with a fixed
    // 19-digit code, so the test needs no goods in the database.
    f.AlcCodeByBarcode = [&](const QString &barcode) {
        asked << barcode;
        return QStringLiteral("0123456789012345678");
    };
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    // Thirteen digits are no mark, so the window hands them to the lookup and puts the answer in
    // the filter.
    QTest::keyClicks(&f, "4006381333931");
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"4006381333931"});
    EXPECT_EQ(f.RestsFilterEdit->text(), "0123456789012345678");
}

TEST_P(WorkplaceTest, RequestsInDemoOrOfflinePostNothing)
{
    // Pass 0 is demo, pass 1 offline; one flag is cleared as the other is set. Four taps give four
    // refusals, before the questions these commands otherwise ask.
    for (int mode = 0; mode < 2; ++mode) {
        facade->UTM().Demo = mode == 0;
        facade->UTM().Ofline = mode == 1;
        SI ui({SI::message("Не доступно в демо или офлайн режиме"), SI::message("Не доступно в демо или офлайн режиме"),
               SI::message("Не доступно в демо или офлайн режиме"), SI::message("Не доступно в демо или офлайн режиме")});
        TEGAISMainForm &f = open();
        f.NATTNButtonClick();
        f.ListBoxItem2Click();
        f.SendEGAISReturnCheckListBoxItemClick();
        f.TransferToShopButtonClick();
        // open() would overwrite the pointer, so the first window is deleted here.
        delete form.data();
    }
    EXPECT_TRUE(stand.issued().isEmpty());
}

// "Отправка чеков возврата" runs the real return cheques as the window is
// made; the once-a-day stamp counts only cheques that went.
TEST_P(WorkplaceTest, ReturnChequesRunTheRealWorkAndStampOnlyASendThatWent)
{
    const QString ask = QStringLiteral("Внимание! Сейчас будут отправлены чеки возврата");
    // With no rests stored the work runs and finds nothing to send.
    SI ui({SI::answer(ask, "OK"), SI::message("Нет отрицательных остатков ЕГАИС")});
    TEGAISMainForm &f = open();
    f.SendEGAISReturnCheckListBoxItemClick();
    EXPECT_EQ(ui.AskedSoFar().size(), 2);
    // The option may come back as an invalid or a very early date when it was not written, so a
    // year after 2000 is taken as the sign of a stamp.
    EXPECT_FALSE(Options->LastSendNegativeChecks().isValid() && Options->LastSendNegativeChecks().date().year() > 2000);
    {
        // Worker threads write the same log, so it is read under its lock.
        QMutexLocker lock(&logMutex);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const Line &l) {
            return l.message == "Начало отправки чеков возврата по отрицательным остаткам";
        }));
    }
    // The case without a send comes first: a stamp stays once written, so the order cannot be
    // turned round.
    const struct {
        int sent;
        bool stamped;
    } cases[] = {{0, false}, {2, true}};
    for (const auto &c : cases) {
        ui.Expect(SI::answer(ask, "OK"));
        // Replaces the sending itself and returns the number of cheques said to have gone.
        f.SendReturnChecks = [&c](TEGAIS &, IEGAISFeedback *) { return c.sent; };
        f.SendEGAISReturnCheckListBoxItemClick();
        const QDateTime stamp = Options->LastSendNegativeChecks();
        EXPECT_EQ(stamp.isValid() && stamp.date().year() > 2000, c.stamped) << c.sent;
    }
}

TEST_P(WorkplaceTest, AFailedRequestSaysSoWithTheFacadesReason)
{
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    SI ui({SI::message("Ошибка отправки документа в ЕГАИС!\r\n")});
    TEGAISMainForm &f = open();
    f.NATTNButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.RequestRunning(); }, 20000));
    ASSERT_EQ(ui.AskedSoFar().size(), 1);
    // The scripted text is just the heading; a longer one proves that the facade's reason follows
    // it.
    EXPECT_GT(ui.AskedSoFar()[0].text.size(), QString("Ошибка отправки документа в ЕГАИС!\r\n").size());
}

// An answer cut after the UTM took the post is no refusal: the window says
// it is unknown and posts nothing more; a stated refusal stays one.
TEST_P(WorkplaceTest, TheWindowsSendsTellALostAnswerFromARefusal)
{
    // The transfer to the shop needs something to move, or it would end before its post.
    storeWarehouseRest();
    const struct {
        kit::UTMStandIn::Fault fault;
        bool unknown;
    } faults[] = {{kit::UTMStandIn::Fault::CutOff, true},
                  {kit::UTMStandIn::Fault::Malformed, true},
                  {kit::UTMStandIn::Fault::Refuse500, false}};
    SI ui;
    TEGAISMainForm &f = open();
    // Four commands against three faults, twelve runs on one window, which also shows that a
    // failure leaves the window ready for the next command.
    for (const Command &c : commands())
        for (const auto &fault : faults) {
            SCOPED_TRACE(c.name);
            // Arms one failure. UpdateRests would find the double healthy again on its second
            // post, so the single post counted below shows that the command stopped by itself.
            stand.failNext("POST", fault.fault);
            QList<QByteArray> posts;
            const QString text = runToMessage(f, ui, c, posts);
            EXPECT_EQ(posts.size(), 1) << text.toStdString();   // nothing after the failed post
            if (fault.unknown) {
                EXPECT_TRUE(text.startsWith(UnknownText)) << text.toStdString();
                // The word would lead the user to send again something the UTM may already have.
                EXPECT_FALSE(text.contains("Ошибка")) << text.toStdString();
            } else {
                EXPECT_TRUE(text.startsWith("Ошибка отправки")) << text.toStdString();
            }
        }
}

// A seeded fault trial: whatever the UTM does, a command posts each of its
// requests at most once; "sent" means every post was taken, a refusal of a
// single request means none was.
TEST_P(WorkplaceTest, TheWindowsSendsSeededFaultTrial)
{
    storeWarehouseRest();
    stand.setLateMs(50);
    // About three requests in ten fail; the fixed seed keeps the choice of faults the same from
    // run to run.
    stand.setRandomFaults(0.3, 20261228);
    SI ui;
    TEGAISMainForm &f = open();
    int sent = 0, refused = 0, unknown = 0;
    const QList<Command> all = commands();
    // Ten rounds of the four commands.
    for (int i = 0; i < 40; ++i) {
        const Command &c = all[i % all.size()];
        SCOPED_TRACE(c.name);
        // Counts documents the UTM took, which after a lost answer may be more than the window
        // knows of.
        const int before = stand.issued().size();
        QList<QByteArray> posts;
        const QString text = runToMessage(f, ui, c, posts);
        const int taken = stand.issued().size() - before;
        // A path that occurs twice means a repeated request. The two posts of UpdateRests go to
        // different paths, so they do not trip this.
        EXPECT_EQ(QSet<QByteArray>(posts.begin(), posts.end()).size(), posts.size()) << text.toStdString();
        EXPECT_LE(posts.size(), c.posts);
        if (text.startsWith(UnknownText)) {
            ++unknown;
            // There can be no doubt about an answer unless something was posted.
            EXPECT_GE(posts.size(), 1);
        } else if (text.contains("Ошибка")) {
            ++refused;
            // Left open for UpdateRests, whose first post may have been taken before the second
            // was refused.
            if (c.posts == 1)
                EXPECT_EQ(taken, 0) << text.toStdString();
        } else {
            ++sent;
            EXPECT_EQ(taken, c.posts) << text.toStdString();
        }
    }
    // A trial in which one outcome did not occur would have checked nothing in that branch.
    EXPECT_GT(sent, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(unknown, 0);
}

TEST_P(WorkplaceTest, TheRestsTransferNeedsAnotherTwelveDigitIdAndAConfirmation)
{
    // Three taps use these steps in turn: five digits are refused, then the window's own id, and
    // the third id passes and is cancelled at the confirmation.
    SI ui({SI::type("ФСРАРИД получателя", "12345"), SI::message("12 цифр"),
           SI::type("ФСРАРИД получателя", Id), SI::message("собственный"),
           SI::type("ФСРАРИД получателя", "030000654321"),
           SI::answer("Все остатки ЕГАИС будут перенесены на ФСРАРИД 030000654321. Продолжить?", "Отмена")});
    TEGAISMainForm &f = open();
    f.ListBoxItem2Click();
    f.ListBoxItem2Click();
    f.ListBoxItem2Click();
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, TheTransferToTheShopRefusesOutdatedRests)
{
    const QDateTime now = facade->Now();
    // Dates are counted from the facade's clock. Two days old is refused; one day old still gets
    // as far as the question.
    Options->SetRestsDate(Id, 1, now.addDays(-2));
    SI ui({SI::message("Данные об остатках устарели. Обновите остатки и дождитесь обновления!")});
    TEGAISMainForm &f = open();
    f.TransferToShopButtonClick();
    Options->SetRestsDate(Id, 1, now.addDays(-1));
    ui.Expect(SI::answer("Будет отправлен акт перемещения в магазин всех партионных остатков на складе. Согласны?", "Отмена"));
    f.TransferToShopButtonClick();
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, AFileThatIsNoWaybillIsNotStored)
{
    SI ui({SI::message("Файл не является накладной ЕГАИС"), SI::message("Файл не является накладной ЕГАИС")});
    TEGAISMainForm &f = open();
    const QString bad = (folder() + "/" "bad.xml");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // It names a WayBill_v4 element, but also declares a document type and an entity; the file is
    // turned away as a whole.
    file.write("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><Documents><WayBill_v4>&e;</WayBill_v4></Documents>");
    file.close();
    f.AddTTNFromFile(bad);
    QFile other((folder() + "/" "act.xml"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // Well-formed, but a ticket about a waybill is not a waybill.
    other.write(ticketXML("X", "WayBill", true).toUtf8());
    other.close();
    f.AddTTNFromFile(other.fileName());
    EXPECT_EQ(count("select count(*) from TTN"), 0);
}

TEST_P(WorkplaceTest, SavedWaybillsAreNamedByDateAndAddress)
{
    storeWaybill("ab12", 0, 0, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // Waybills are documents of type 0; each gets a short text, since saving writes out that text.
    edb().query("update Docs set XML = '<a/>' where DocType = 0").exec();
    SI ui;
    TEGAISMainForm &f = open();
    const QString out = folder() + "/out";
    QDir().mkpath(out);
    f.SaveTTNToFolder(out);
    EXPECT_TRUE(QFile::exists(out + "/2024-03-05_14-07-09 WayBill_v4-ab12.xml"));
}

// With a period chosen, "Сохранить накладные в XML" saves the waybills the
// list shows, those of the period alone.
TEST_P(WorkplaceTest, SavedWaybillsAreThoseOfTheListsPeriod)
{
    storeWaybill("march", 0, 0, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    storeWaybill("april", 0, 0, QDateTime(QDate(2024, 4, 2), QTime(9, 0, 0)));
    edb().query("update Docs set XML = '<a/>' where DocType = 0").exec();
    SI ui;
    TEGAISMainForm &f = open();
    // Both ends of the period are given as days; 2 April falls outside.
    f.ApplyTTNPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(f.TTNListView->Items().Count(), 1);
    const QString out = folder() + "/period";
    QDir().mkpath(out);
    f.SaveTTNToFolder(out);
    // The full list is compared, so an extra file fails as surely as a missing one.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"2024-03-05_14-07-09 WayBill_v4-march.xml"}));
}

// The lists' panel controls: each on its tab with its caption, a touch
// target, and reaching its work.
TEST_P(WorkplaceTest, TheListsPanelControlsAreThereAndDoTheirWork)
{
    // Two tickets in different months of 2024, "77" and "78": the period row below picks March and
    // must keep R77 alone.
    for (const auto &[date, name] : {std::pair{QDate(2024, 3, 5), "77"}, std::pair{QDate(2024, 4, 2), "78"}}) {
        TEGAISDOC ticket;
        ticket.Adres = QStringLiteral("opt/out/Ticket/") + name;
        ticket.DocDate = QDateTime(date, QTime(10, 0, 0));
        ticket.XML = ticketXML(QStringLiteral("R") + name, "WayBill", true);
        egais->SaveDoc(Id, ticket, true);
    }
    // A year of their own: the service documents' period keeps to the tickets.
    storeWaybill("march", 0, 0, QDateTime(QDate(2023, 3, 5), QTime(9, 0, 0)));
    storeWaybill("april", 0, 0, QDateTime(QDate(2023, 4, 2), QTime(9, 0, 0)));
    // A beer on the warehouse's rests of today: something to move to the shop.
    Options->SetRestsDate(Id, 1, QDate::currentDate().startOfDay());
    // Cod is left to the database here, so the rest below looks it up by the alcohol code.
    edb().exec("insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
               "values('0000000000000000001', 'Пиво 1', '', '0.5', '4', '261')");
    edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, FormARegID, FormBRegID, Quantity) "
               "select :F, Cod, :D, 1, 'FA-1', 'FB-1', 6 from EGAISProducts where AlcCod = '0000000000000000001'",
               {{"F", Id}, {"D", QDate::currentDate().startOfDay()}});
    SI ui;
    TEGAISMainForm &f = open();
    bool inventSeen = false;
    // A screen a tap opens modally: seen, then closed so that the tap returns.
    const auto closesWhenShown = [](const char *screen, bool &seen) {
        // The class is found by name through its meta-object, so one helper serves screens of
        // different types; the name is copied because both callbacks run later.
        const QByteArray name(screen);
        kit::whenTrue([name] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits(name.constData()) && w->isVisible())
                    return true;
            return false;
        }, [name, &seen] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits(name.constData()) && w->isVisible()) {
                    // Set from the callback, so seen has to outlive the tap.
                    seen = true;
                    w->close();
                }
        });
    };
    bool restsAddSeen = false;
    // An empty list gives an empty text, so the comparison fails rather than reading a row that is
    // not there.
    const auto firstWaybill = [](TEGAISMainForm &w) {
        return w.TTNListView->Items().Count() > 0 ? w.TTNListView->Items()[0]->Data("Text").toString() : QString();
    };
    // A drawer the button opens; shut again for the rows after.
    const auto drawerShown = [](QWidget *TEGAISMainForm::*drawer) {
        return [drawer](TEGAISMainForm &w) {
            // Read before hiding. The drawer would otherwise stay open beside the lists for the
            // rows that follow.
            const bool shown = (w.*drawer)->isVisibleTo(&w);
            (w.*drawer)->hide();
            return shown;
        };
    };
    // The exchange cycle a no-data button starts, run to its end.
    const auto cycleRan = [](TEGAISMainForm &w) {
        // The cycle has to be running already when the click returns, and then to end within 20
        // seconds; if it did not start, the wait is skipped and the row fails.
        return w.CycleRunning() && kit::waitUntil([&w] { return !w.CycleRunning(); }, 20000);
    };
    const auto toggles = [](TListView *list) {
        // Checked as a pair: the list says its search is on and the box is on the screen.
        return [list](TEGAISMainForm &) { return list->SearchVisible() && list->SearchBox() && list->SearchBox()->isVisible(); };
    };
    // One control per row: before prepares its state, after which the loop clicks the button, and
    // done says whether its work was reached. The rows share one window and run in order, and some
    // lean on it: the sort row expects two waybills again after the period row has cut the list to
    // one.
    const struct Row {
        const char *name;
        QWidget *tab;
        QPushButton *button;
        QString caption;
        std::function<void(TEGAISMainForm &)> before;
        std::function<bool(TEGAISMainForm &)> done;
    } rows[] = {
        {"SearchTTNButton", f.TTNTabItem, f.SearchTTNButton, "", {}, toggles(f.TTNListView)},
        {"OtherDocsFilterButton", f.OtherDocTabItem, f.OtherDocsFilterButton, "Поиск", {}, toggles(f.OtherDocsListView)},
        {"SearchDocsButton", f.AllDocsTabItem, f.SearchDocsButton, "Поиск", {}, toggles(f.AllDocsListView)},
        {"SerachRestsButton", f.RestsTabItem, f.SerachRestsButton, "Поиск",
         [](TEGAISMainForm &w) { EXPECT_TRUE(w.RestsTypeFilterPanel->isHidden()); },
         [](TEGAISMainForm &w) { return w.RestsTypeFilterPanel->isVisibleTo(&w) && w.RestsFilterEdit->isVisibleTo(&w); }},
        {"ClearRestsFilterEditButton", f.RestsTabItem, f.ClearRestsFilterEditButton, "✕",
         [](TEGAISMainForm &w) { w.RestsFilterEdit->setText("водка"); },
         [](TEGAISMainForm &w) { return w.RestsFilterEdit->text().isEmpty(); }},
        {"PeriodButton", f.AllDocsTabItem, f.PeriodButton, "Период",
         [](TEGAISMainForm &w) {
             // The dialog opens inside the click, so its answers are registered beforehand: March
             // 2024 is filled in and confirmed.
             kit::whenTrue([&w] { return w.findChild<TMyPeriodQuery *>() && w.findChild<TMyPeriodQuery *>()->isVisible(); },
                           [&w] {
                               auto *d = w.findChild<TMyPeriodQuery *>();
                               EXPECT_EQ(d->PromptLabel->text(), "Введите период фильтра");
                               d->FromDateEdit->setDate(QDate(2024, 3, 1));
                               d->ToDateEdit->setDate(QDate(2024, 3, 31));
                               d->bOk->click();
                           });
         },
         [](TEGAISMainForm &w) {
             return kit::waitUntil([&w] { return w.AllDocsListView->Items().Count() == 1; }) &&
                    w.AllDocsListView->Items()[0]->Data("Text").toString().contains("R77");
         }},
        // Shown when the chosen type has no document.
        {"UpdateAllButton", f.AllDocsTabItem, f.UpdateAllButton, "Нет данных. Нажмите чтобы обновить",
         [](TEGAISMainForm &w) {
             EXPECT_FALSE(w.UpdateAllButton->isVisibleTo(&w));
             // No stored document has type 30, which brings up the button.
             w.AllDocsFilterComboBox->setCurrentIndex(w.AllDocsFilterComboBox->findData(30));
         },
         cycleRan},
        {"TTNPeriodButton", f.TTNTabItem, f.TTNPeriodButton, "Период",
         [](TEGAISMainForm &w) {
             // March 2023 this time, the year the waybills were given.
             kit::whenTrue([&w] { return w.findChild<TMyPeriodQuery *>() && w.findChild<TMyPeriodQuery *>()->isVisible(); },
                           [&w] {
                               auto *d = w.findChild<TMyPeriodQuery *>();
                               EXPECT_EQ(d->PromptLabel->text(), "Введите период фильтра");
                               d->FromDateEdit->setDate(QDate(2023, 3, 1));
                               d->ToDateEdit->setDate(QDate(2023, 3, 31));
                               d->bOk->click();
                           });
         },
         [firstWaybill](TEGAISMainForm &w) {
             return kit::waitUntil([&w] { return w.TTNListView->Items().Count() == 1; }) &&
                    firstWaybill(w).startsWith("N-march");
         }},
        // Pressed: newest first, stored; the reload drops the period.
        {"SortTTNButton", f.TTNTabItem, f.SortTTNButton, "Обратная сортировка", {},
         [firstWaybill](TEGAISMainForm &w) {
             return w.SortTTNButton->isChecked() && Options->TTNSortDescending() && w.TTNListView->Items().Count() == 2 &&
                    firstWaybill(w).startsWith("N-april");
         }},
        {"AddTTNButton", f.TTNTabItem, f.AddTTNButton, "Операции",
         [](TEGAISMainForm &w) { EXPECT_EQ(w.AddTTNButton->toolTip(), "Создать новый документ"); },
         drawerShown(&TEGAISMainForm::TTNMultiView)},
        // Shown when the chosen filter finds no waybill.
        {"UpdateTTNButton", f.TTNTabItem, f.UpdateTTNButton, "Нет пока данных. Нажмите, чтобы обновить",
         [](TEGAISMainForm &w) {
             EXPECT_FALSE(w.UpdateTTNButton->isVisibleTo(&w));
             // A filter that neither of the two stored waybills meets.
             w.TTNFilterComboBox->setCurrentIndex(2);
         },
         cycleRan},
        {"AddDocButton", f.OtherDocTabItem, f.AddDocButton, "Новый документ",
         [&closesWhenShown, &restsAddSeen](TEGAISMainForm &w) {
             EXPECT_EQ(w.AddDocButton->toolTip(), "Создать новый документ");
             closesWhenShown("TEGAISRestsAddForm", restsAddSeen);
         },
         [&restsAddSeen](TEGAISMainForm &) { return restsAddSeen; }},
        {"AddRestsButton", f.RestsTabItem, f.AddRestsButton, "Операции",
         [](TEGAISMainForm &w) { EXPECT_EQ(w.AddRestsButton->toolTip(), "Новый документ"); },
         drawerShown(&TEGAISMainForm::RestsMultiView)},
        {"InventButton", f.RestsTabItem, f.InventButton, "Инвентаризация",
         [&inventSeen](TEGAISMainForm &) {
             kit::whenTrue([] { return kit::shownWindow<TEGAISInventForm>() != nullptr; }, [&inventSeen] {
                 if (auto *w = kit::shownWindow<TEGAISInventForm>()) {
                     inventSeen = true;
                     w->close();
                 }
             });
         },
         [&inventSeen](TEGAISMainForm &) { return inventSeen; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The tab comes first: a button on a hidden page would not count as visible.
        f.DocTypesTabControl->setCurrentWidget(r.tab);
        ASSERT_TRUE(r.button);
        // What a row sets up first may show its button (a filter shows the rests' clear).
        if (r.before)
            r.before(f);
        EXPECT_TRUE(r.button->isVisibleTo(&f));
        // A button drawn as its picture says its caption as its hint.
        EXPECT_EQ(r.caption.isEmpty() ? r.button->toolTip() : r.button->text(), r.caption.isEmpty() ? "Поиск" : r.caption);
        EXPECT_GE(r.button->minimumHeight(), 48);
        r.button->click();
        // done is asked right after the click; the rows whose work takes time wait inside it.
        EXPECT_TRUE(r.done(f));
    }
    // A service document's row opens the information of that document.
    f.DocTypesTabControl->setCurrentWidget(f.AllDocsTabItem);
    ASSERT_GE(f.AllDocsListView->Items().Count(), 1);
    QString regId;
    // Registered before the row is tapped; the information form then gives the RegID, which must
    // also end the row's text.
    readAndCloseWhenShown<TEGAISDocInfoForm>(regId, [](TEGAISDocInfoForm *d) { return d->RegIdEdit->text(); });
    f.AllDocsListView->OnItemClick(f.AllDocsListView, f.AllDocsListView->Items()[0]);
    EXPECT_FALSE(regId.isEmpty());
    EXPECT_TRUE(f.AllDocsListView->Items()[0]->Data("Text").toString().endsWith(' ' + regId));

    // The side menu's items, each with its caption whole (the menu wraps a long one).
    QStringList menu, captions;
    // Picked out by the name in UserRole, since the captions are wording for the user.
    QListWidgetItem *about = nullptr, *web = nullptr;
    for (int i = 0; i < f.ListViewListBox->count(); ++i) {
        QListWidgetItem *item = f.ListViewListBox->item(i);
        menu << item->data(Qt::UserRole).toString();
        captions << item->text();
        if (menu.last() == "AboutListBoxItem")
            about = item;
        if (menu.last() == "OpenUTMListBoxItem")
            web = item;
    }
    // The comparison covers both the wording and the order of all nine items.
    EXPECT_EQ(captions, QStringList({"Сменить УТМ", "Обновить данные", "Касса", "Справочники", "Запрос нечитаемых марок",
                                     "Открыть web страницу УТМ", "Настройки", "О программе", "Закрыть"}));
    // "Открыть web страницу УТМ" gives the UTM's address to the system browser,
    // and says so when none takes it.
    ASSERT_TRUE(web);
    {
        // While it lives, web addresses go to this object and no real browser starts; it is
        // confined to the block so the rest of the test runs without it.
        kit::DesktopOpenerDouble browser;
        emit f.ListViewListBox->itemClicked(web);
        EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(facade->UTM().Adres())}));
        // From here it refuses, as a system without a browser would; the window must then show the
        // address in its message.
        browser.opens = false;
        ui.Expect(SI::message("Не удалось открыть страницу УТМ в браузере: " + facade->UTM().Adres()));
        const int asked = ui.AskedSoFar().size();
        emit f.ListViewListBox->itemClicked(web);
        EXPECT_EQ(ui.AskedSoFar().size(), asked + 1);
    }
    // The side menu's other commands: each closes the menu and reaches its work.
    const auto menuItem = [&f](const QString &name) -> QListWidgetItem * {
        for (int i = 0; i < f.ListViewListBox->count(); ++i)
            if (f.ListViewListBox->item(i)->data(Qt::UserRole).toString() == name)
                return f.ListViewListBox->item(i);
        return nullptr;
    };
    // Set by the replaced opener, so a null value means that the register menu was not asked for.
    QWidget *kassaOwner = nullptr;
    const struct MenuTap {
        const char *name;
        std::function<bool()> done;
    } menuTaps[] = {
        // The UTM connection frame; Back returns to the lists.
        {"ConnectUTMListBoxItem",
         [&f] {
             // Noted before Back is pressed, since the return to the lists undoes it.
             const bool shown = f.MainTabControl->currentWidget() == f.FramesTabItem && f.UTMConnectFrame &&
                                f.UTMConnectFrame->isVisibleTo(&f);
             f.BackButton->click();
             return shown && f.MainTabControl->currentWidget() == f.DocListTabItem;
         }},
        {"UpdateDocsListBoxItem", [&f, cycleRan] { return cycleRan(f); }},
        // In the workplace that runs alone, the register menu over the window.
        {"KassaListBoxItem", [&f, &kassaOwner] { return kassaOwner == &f && f.isVisible(); }},
    };
    // The register item is tried as in a window that runs alone. Both settings are undone after
    // the loop, because the lambda refers to a local variable and the rest of the test expects an
    // ordinary window.
    f.IsMainForm = true;
    f.OpenKassa = [&kassaOwner](QWidget *owner) { kassaOwner = owner; };
    for (const MenuTap &t : menuTaps) {
        SCOPED_TRACE(t.name);
        f.MenuButton->click();
        // The menu has to be open first, or its being closed afterwards would show nothing.
        ASSERT_TRUE(f.LeftMultiView->isVisibleTo(&f));
        ASSERT_TRUE(menuItem(t.name));
        emit f.ListViewListBox->itemClicked(menuItem(t.name));
        EXPECT_FALSE(f.LeftMultiView->isVisibleTo(&f));
        EXPECT_TRUE(t.done());
    }
    f.IsMainForm = false;
    f.OpenKassa = nullptr;
    // The side menu's "О программе", before "Закрыть", opens the program's about form.
    ASSERT_TRUE(about);
    EXPECT_EQ(about->text(), "О программе");
    EXPECT_EQ(menu.indexOf("AboutListBoxItem") + 1, menu.indexOf("CloseListBoxItem"));
    // The opener is static and outlives the window; it is kept and put back, as the replacement
    // refers to a variable of this test.
    const auto saved = TEGAISMainForm::AboutOpener();
    QWidget *aboutOwner = nullptr;
    TEGAISMainForm::AboutOpener() = [&aboutOwner](QWidget *owner) { aboutOwner = owner; };
    emit f.ListViewListBox->itemClicked(about);
    TEGAISMainForm::AboutOpener() = saved;
    EXPECT_EQ(aboutOwner, &f);

    // The drawers' items, each a caption over its detail line; a tap closes
    // the drawer and reaches its command, which asks the UTM.
    const auto texts = [](QListWidget *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    // Where an item has a detail line, it is part of the same text after a line break. The taps
    // below pick items by their place in these lists.
    EXPECT_EQ(texts(f.TTNMenuListBox),
              QStringList({"Запросить неподтвержденные ТТН\nПолучить накладные из ЕГАИС",
                           "Запросы по номеру ТТН\nОтправить документ по номеру ТТН",
                           "Сохранить накладные в XML\nНакладные сохранятся в формате ЕГАИС", "Загрузить ТТН из файла"}));
    EXPECT_EQ(texts(f.RestsMenuListBox),
              QStringList({"Инвентаризация\nПересчет остатков", "Запросить марки на остатках\nПолучить марки из ЕГАИС по остаткам",
                           "Проверка статуса марок в УТМ\nИсправление статуса марок",
                           "Создать документ ЕГАИС\nКорректировка остатков ЕГАИС", "Переместить в магазин\nВсе остатки склада в магазин",
                           "Исправление минусовых остатков\nОтправка чеков возврата",
                           "Перезагрузить остатки из УТМ\nПроизвести загрузку статков ЕГАИС из УТМ",
                           "Заявка на перенос остатков\nОтправить запрос переноса остатков на другой ФСРАРИД"}));
    // item is the index in the drawer's list: 0 is the request for waybills and 4 the transfer to
    // the shop. told is the whole message, not its beginning.
    const struct DrawerTap {
        const char *name;
        QWidget *tab;
        QPushButton *opener;
        QWidget *drawer;
        QListWidget *items;
        int item;
        QList<SI::Step> script;
        QString told;
    } taps[] = {
        {"NATTNListBoxItem", f.TTNTabItem, f.AddTTNButton, f.TTNMultiView, f.TTNMenuListBox, 0, {},
         "Запрос успешно отправлен.\r\nПри получении ответа программа автоматически запросит накладные"},
        {"TransferToShopListBoxItem", f.RestsTabItem, f.AddRestsButton, f.RestsMultiView, f.RestsMenuListBox, 4,
         {SI::answer("Будет отправлен акт перемещения в магазин всех партионных остатков на складе. Согласны?", "OK")},
         "Акт отправлен. Обновите остатки"},
    };
    for (const DrawerTap &t : taps) {
        SCOPED_TRACE(t.name);
        f.DocTypesTabControl->setCurrentWidget(t.tab);
        QList<QByteArray> posts;
        // Dressed as a Command, so runToMessage() supplies the wait and the count of posts.
        const Command tap{t.name, 1, t.script, [&t](TEGAISMainForm &w) {
                              t.opener->click();
                              ASSERT_TRUE(t.drawer->isVisibleTo(&w));
                              emit t.items->itemClicked(t.items->item(t.item));
                          }};
        EXPECT_EQ(runToMessage(f, ui, tap, posts), t.told);
        EXPECT_EQ(posts.size(), 1);
        EXPECT_FALSE(t.drawer->isVisibleTo(&f));
    }

    // The two file loads open their dialog on XML files: a name typed without
    // extension is taken as an ".xml" one. Cancelled, nothing is stored.
    const int docs = count("select count(*) from Docs");
    const struct FileOpen {
        const char *name;
        QWidget *tab;
        std::function<void()> tap;
    } opens[] = {
        {"AddTTNFromFileListBoxItem", f.TTNTabItem,
         [&f] {
             f.AddTTNButton->click();
             emit f.TTNMenuListBox->itemClicked(f.TTNMenuListBox->item(3));
         }},
        {"LoadXMLButton", f.AllDocsTabItem, [&f] { f.LoadXMLButton->click(); }},
    };
    for (const FileOpen &o : opens) {
        SCOPED_TRACE(o.name);
        f.DocTypesTabControl->setCurrentWidget(o.tab);
        QString suffix = "none";
        // A file dialog blocks the tap like any modal window, so it is answered from here. suffix
        // starts as "none", which stays if no dialog comes.
        kit::whenTrue([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()) != nullptr; }, [&suffix] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            suffix = dialog->defaultSuffix();
            dialog->reject();
        });
        o.tap();
        EXPECT_EQ(suffix, "xml");
    }
    EXPECT_EQ(count("select count(*) from Docs"), docs);

    // "Перезагрузить остатки из УТМ": today's rests go and the exchange cycle reads them again.
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    ASSERT_EQ(count("select count(*) from Rests"), 1);
    f.AddRestsButton->click();
    emit f.RestsMenuListBox->itemClicked(f.RestsMenuListBox->item(6));
    EXPECT_FALSE(f.RestsMultiView->isVisibleTo(&f));
    // Gone as soon as the tap returns, before the cycle has brought anything back.
    EXPECT_EQ(count("select count(*) from Rests"), 0);
    EXPECT_TRUE(cycleRan(f));

    // The rests' "Поиск" hides its panel again and takes its filter away.
    f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
    f.RestsFilterEdit->setText("водка");
    ASSERT_TRUE(f.RestsListView->Items().Filter());
    f.SerachRestsButton->click();
    EXPECT_TRUE(f.RestsTypeFilterPanel->isHidden());
    EXPECT_TRUE(f.RestsFilterEdit->text().isEmpty());
    EXPECT_FALSE(f.RestsListView->Items().Filter());
    // A tab shown puts the keys in its list; Esc there goes back to the waybills.
    for (const auto &[tab, list] : {std::pair<QWidget *, TListView *>{f.OtherDocTabItem, f.OtherDocsListView},
                                    {f.AllDocsTabItem, f.AllDocsListView}, {f.TTNTabItem, f.TTNListView}}) {
        f.DocTypesTabControl->setCurrentWidget(tab);
        // focusWidget() of the window tells where its focus lies even when the window is not the
        // active one, which a test run cannot count on.
        EXPECT_EQ(f.focusWidget(), list) << list->objectName().toStdString();
    }
    f.DocTypesTabControl->setCurrentWidget(f.OtherDocTabItem);
    QTest::keyClick(f.OtherDocsListView, Qt::Key_Escape);
    EXPECT_EQ(f.DocTypesTabControl->currentWidget(), f.TTNTabItem);
    // The search toggles hide their boxes again.
    f.DocTypesTabControl->setCurrentWidget(f.TTNTabItem);
    // The first row of the table opened this box, so a second click closes it.
    f.SearchTTNButton->click();
    EXPECT_FALSE(f.TTNListView->SearchVisible());
    EXPECT_LE(f.minimumSizeHint().width(), 1024);
}

// The window's own controls, under their rules, each reaching its handler;
// its keys; the scanner it reads while it is open.
TEST_P(WorkplaceTest, TheWindowsControlsKeysAndScannerAreThereAndReachTheirHandlers)
{
    SI ui;
    TEGAISMainForm &f = open();
    const QString mark = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');
    const QString alcCode = facade->GetAPCodFromAM(mark);
    ASSERT_EQ(alcCode.size(), 19);
    // A row without a control stands for keys or the scanner: there is nothing to look at, just
    // reach to run. For the others, shown and the caption are checked before reach changes
    // anything.
    struct Row {
        const char *name;
        QWidget *control;
        QString caption;
        bool shown;
        std::function<void()> reach;
    };
    const QList<Row> rows{
        {"MenuButton", f.MenuButton, "Меню", true,
         [&] {
             f.MenuButton->click();
             EXPECT_TRUE(f.LeftMultiView->isVisibleTo(&f));
             // Esc only closes the open menu.
             f.DocTypesTabControl->setCurrentWidget(f.OtherDocTabItem);
             // Another tab is chosen first, because Escape with the menu shut would lead back to
             // the waybills; staying there shows that the menu took the key.
             QTest::keyClick(&f, Qt::Key_Escape);
             EXPECT_FALSE(f.LeftMultiView->isVisibleTo(&f));
             EXPECT_EQ(f.DocTypesTabControl->currentWidget(), f.OtherDocTabItem);
         }},
        {"LogoLabel", f.LogoLabel, "МИРВАЛТ:ЕГАИС", true, {}},
        {"fsraridLabel", f.fsraridLabel, "id = " + Id, true,
         [&] {
             ui.Expect(SI::message("Идентификатор скопирован в буфер обмена"));
             f.fsraridLabel->click();
             EXPECT_EQ(QApplication::clipboard()->text(), Id);
         }},
        {"RestartUTMButton", f.RestartUTMButton, "Перезапуск УТМ", false,
         [&] {
             // The monitor shows it for a local UTM that does not answer.
             f.SetRestartUTMButtonVisible(true);
             EXPECT_TRUE(f.RestartUTMButton->isVisibleTo(&f));
             ui.Expect(SI::message());
             // Counted just before the click, so that the difference is the message of this click.
             const int asked = ui.AskedSoFar().size();
             f.RestartUTMButton->click();
             EXPECT_EQ(ui.AskedSoFar().size(), asked + 1);
             f.SetRestartUTMButtonVisible(false);
         }},
        {"UpdateUTMButton", f.UpdateUTMButton, "Обновить УТМ", false, {}},
        // Only in full screen.
        {"CloseButton", f.CloseButton, "Закрыть", false, {}},
        {"CloseInfoPanelButton", f.CloseInfoPanelButton, "Закрыть", false,
         [&] {
             f.ShowIndicator("Получено документов: 2");
             EXPECT_TRUE(f.isIndicatorActiv());
             EXPECT_EQ(f.InfoLabel->text(), "Получено документов: 2");
             f.CloseInfoPanelButton->click();
             EXPECT_FALSE(f.isIndicatorActiv());
         }},
        {"Esc on a list tab", nullptr, {}, true,
         [&] {
             f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
             QTest::keyClick(&f, Qt::Key_Escape);
             EXPECT_EQ(f.DocTypesTabControl->currentWidget(), f.TTNTabItem);
             EXPECT_TRUE(f.isVisible());
         }},
        {"Shift+Insert and Enter", nullptr, {}, true,
         [&] {
             f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
             QApplication::clipboard()->setText(mark);
             QTest::keyClick(&f, Qt::Key_Insert, Qt::ShiftModifier);
             EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
             // Emptied between the two ways of entry, or the second check could pass on the first
             // one's result.
             f.RestsFilterEdit->clear();
             QTest::keyClicks(&f, mark);
             QTest::keyClick(&f, Qt::Key_Return);
             EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
             f.RestsFilterEdit->clear();
         }},
        // A serial scanner's codes reach the window as a wedge's do.
        {"the scanner", nullptr, {}, true,
         [&] {
             ASSERT_NE(ScanerThread, nullptr);
             ASSERT_TRUE(ScanerThread->OnReceiveData());
             f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
             // The window has put its own handler on the global reader; calling it is what the
             // reader does with a code.
             ScanerThread->OnReceiveData()(mark + "\r\n");
             EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
             EXPECT_TRUE(f.RestsTypeFilterPanel->isVisibleTo(&f));
             f.RestsFilterEdit->clear();
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.control) {
            EXPECT_EQ(r.control->isVisibleTo(&f), r.shown);
            if (auto *b = qobject_cast<QPushButton *>(r.control))
                EXPECT_EQ(b->text(), r.caption);
            else if (auto *l = qobject_cast<QLabel *>(r.control))
                EXPECT_EQ(l->text(), r.caption);
        }
        if (r.reach)
            r.reach();
    }
    // The window stops the reader it started when it closes.
    f.close();
    EXPECT_EQ(ScanerThread, nullptr);
}

// The screens the commands open take the scanner while they are open; the
// window has it back when each returns, and a screen that reads none of its
// own does not have its scans land in the lists behind it.
TEST_P(WorkplaceTest, TheCommandsScreensGiveTheScannerBackToTheWindow)
{
    SI ui;
    TEGAISMainForm &f = open();
    const QString mark = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');
    const QString alcCode = facade->GetAPCodFromAM(mark);
    ASSERT_NE(ScanerThread, nullptr);
    const auto item = [](QListWidget *list, const QString &name) -> QListWidgetItem * {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == name)
                return list->item(i);
        return nullptr;
    };
    struct Row {
        const char *name;
        const char *screen;   // the class of the window the command opens
        bool readsItsOwn;     // the screen takes the scanner itself
        std::function<void()> tap;
    };
    // The inventory can be reached two ways, and both have to return the scanner.
    const QList<Row> rows{
        {"InventButton", "TEGAISInventForm", false, [&] { f.InventButton->click(); }},
        {"InventListBoxItem", "TEGAISInventForm", false,
         [&] { emit f.RestsMenuListBox->itemClicked(item(f.RestsMenuListBox, "InventListBoxItem")); }},
        {"PartyButton", "TEGAISRestsForm", true, [&] { f.PartyButton->click(); }},
        {"SpravListBoxItem", "TEGAISSpravForm", false,
         [&] { emit f.ListViewListBox->itemClicked(item(f.ListViewListBox, "SpravListBoxItem")); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        f.DocTypesTabControl->setCurrentWidget(f.RestsTabItem);
        f.RestsFilterEdit->clear();
        QString elsewhere;
        bool seen = false;
        const QByteArray screen(r.screen);
        // inherits() goes by class name, so a table of texts is enough for three kinds of screen.
        const auto find = [screen]() -> QWidget * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(screen.constData()))
                    return w;
            return nullptr;
        };
        // Runs while the screen is open. For a screen that reads no codes of its own, a mark is
        // sent through the handler in force, and the empty filter checked later shows that it did
        // not reach the lists behind.
        kit::whenTrue([find] { return find() != nullptr; }, [&, find] {
            seen = true;
            if (!r.readsItsOwn) {
                ASSERT_TRUE(ScanerThread && ScanerThread->OnReceiveData());
                ScanerThread->OnReceiveData()(mark);
            }
            // The scanner goes elsewhere while the screen is open.
            ScanerThread->SetOnReceiveData([&elsewhere](const QString &code) { elsewhere = code; });
            // Closed with the foreign handler still in place, so the window has to put its own
            // back rather than find it there.
            find()->close();
        });
        r.tap();
        ASSERT_TRUE(kit::waitUntil([&] { return seen; }));
        EXPECT_TRUE(f.RestsFilterEdit->text().isEmpty());
        ASSERT_NE(ScanerThread, nullptr);
        // The same mark now has to reach the window's filter and not elsewhere.
        ScanerThread->OnReceiveData()(mark);
        EXPECT_TRUE(elsewhere.isEmpty());
        EXPECT_EQ(f.RestsFilterEdit->text(), alcCode);
    }
}

TEST_P(WorkplaceTest, EntryWritesTheProgramsVersionText)
{
    SI ui;
    // An old value is written first, so the right text afterwards can come from the opening alone.
    Options->WriteString("OPTIONS", "LastVersion", "0.0");
    open();
    EXPECT_EQ(Options->ReadString("OPTIONS", "LastVersion", QString()), QString::fromLatin1(version));
}

TEST_P(WorkplaceTest, ServiceDocumentsAreSavedAsListedAndAFileLoadsTypedByItsName)
{
    TEGAISDOC ticket;
    ticket.Adres = "opt/out/Ticket/77";
    ticket.DocDate = QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12));
    ticket.XML = ticketXML("R1", "WayBill", true);
    egais->SaveDoc(Id, ticket, true);
    SI ui({SI::message("Сохранено документов: 1 из 1 в папку " + QDir::toNativeSeparators(folder() + "/out"))});
    TEGAISMainForm &f = open();
    f.DocTypesTabControl->setCurrentWidget(f.AllDocsTabItem);
    ASSERT_EQ(f.AllDocsListView->Items().Count(), 1);
    EXPECT_FALSE(f.SaveDocsButton->isHidden());
    EXPECT_FALSE(f.LoadXMLButton->isHidden());
    EXPECT_GE(f.SaveDocsButton->minimumHeight(), 48);
    // With a drawer open beside the lists the window still fits 1024 points.
    f.TTNMultiView->show();
    EXPECT_LE(f.minimumSizeHint().width(), 1024);
    f.TTNMultiView->hide();

    const QString out = folder() + "/out";
    QDir().mkpath(out);
    f.SaveDocsToFolder(out);
    const QStringList saved = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().endsWith(".xml")) << saved.first().toStdString();
    QFile written(out + "/" + saved.first());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<tc:RegID>R1</tc:RegID>"));

    // A loaded file is a document of the type its name says; the list stays.
    const QString file = folder() + "/ReplyRests_v2-5.xml";
    QFile rests(file);
    ASSERT_TRUE(rests.open(QIODevice::WriteOnly));
    // The content is a rests reply with one product; the type is nevertheless expected from the
    // name.
    rests.write(restsXML("2024-03-05T10:00:00", {{"0001", 2}}).toUtf8());
    rests.close();
    f.LoadXMLFile(file);
    EXPECT_EQ(count("select count(*) from Docs where Adres = 'ReplyRests_v2-5.xml' and DocType = " +
                    QString::number(GetEGAISDocType("ReplyRests_v2-5.xml"))), 1);
    // Type 10 is what a name without a known type gets, as plain.xml below shows; without this
    // check the count above could pass on that fallback.
    EXPECT_NE(GetEGAISDocType("ReplyRests_v2-5.xml"), 10);
    EXPECT_EQ(f.AllDocsListView->Items().Count(), 1);

    // A name without any UTM path is a type-10 document.
    const QString plain = folder() + "/plain.xml";
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("<a/>");
    p.close();
    f.LoadXMLFile(plain);
    EXPECT_EQ(count("select count(*) from Docs where Adres = 'plain.xml' and DocType = 10"), 1);
}

TEST_P(WorkplaceTest, ServiceDocumentsSaveARestsReplyFromItsFileAndSayWhatWasWritten)
{
    // The UTM's rests reply, fetched and stored by a cycle: its record holds
    // no XML, its text is the file in the data folder's "XML".
    stand.addDocument("ReplyRests_v2", restsXML("2026-12-20T09:00:00", {{"VODKA", 2}}).toUtf8());
    TEGAISDOC ticket;
    ticket.Adres = "opt/out/Ticket/77";
    ticket.DocDate = QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12));
    ticket.XML = ticketXML("R1", "WayBill", true);
    egais->SaveDoc(Id, ticket, true);
    SI ui;
    TEGAISMainForm &f = open();
    f.RequestFromUTM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.CycleRunning(); }, 20000));
    // Exactly one reply was stored, and without text in its record. This and the file found below
    // are what give the later cases their meaning.
    ASSERT_EQ(count("select count(*) from Docs where DocType = 5 and coalesce(XML, '') = ''"), 1);
    const QDir dataXML(QDir(Options->WorkPath()).filePath("XML"));
    const QStringList stored = dataXML.entryList({"*ReplyRests_v2*"}, QDir::Files);
    ASSERT_EQ(stored.size(), 1);
    f.DocTypesTabControl->setCurrentWidget(f.AllDocsTabItem);
    f.FillDocList();
    ASSERT_EQ(f.AllDocsListView->Items().Count(), 2);

    struct Case {
        bool fileKept;
        int written;
        QString told;
    };
    const QString restsFile = dataXML.filePath(stored.first());
    // First the reply's file is there and both documents are written; then it is deleted and the
    // ticket alone goes out, with the reply named in the message along with the path that was
    // tried.
    const Case cases[] = {
        {true, 2, ""},
        {false, 1, "\nНе сохранены:\n" + stored.first() + ": нет XML ни в базе, ни в файле " + restsFile},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        if (!c.fileKept)
            ASSERT_TRUE(QFile::remove(restsFile));
        // A fresh folder for each case, out1 and out2, so files of the first cannot be counted in
        // the second.
        const QString out = folder() + "/out" + QString::number(++run);
        QDir().mkpath(out);
        const QString said = "Сохранено документов: " + QString::number(c.written) + " из 2 в папку " +
                             QDir::toNativeSeparators(out) + c.told;
        ui.Expect(SI::message(said));
        f.SaveDocsToFolder(out);
        ASSERT_FALSE(ui.AskedSoFar().isEmpty());
        // Compared in full, as a scripted step is also met by a part of the text.
        EXPECT_EQ(ui.AskedSoFar().last().text, said);
        const QStringList saved = QDir(out).entryList(QDir::Files);
        EXPECT_EQ(saved.size(), c.written);
        QFile rests(out + "/" + stored.first());
        EXPECT_EQ(rests.exists(), c.fileKept);
        if (c.fileKept) {
            ASSERT_TRUE(rests.open(QIODevice::ReadOnly));
            const QByteArray text = rests.readAll();
            EXPECT_TRUE(text.contains("<ns:ReplyRests_v2>") && text.contains("<p:AlcCode>VODKA</p:AlcCode>")) << text.toStdString();
        }
    }
}

TEST_P(WorkplaceTest, AnEmptyOrMissingXMLFileStoresNothingAndSaysSo)
{
    SI ui({SI::message("Файл пуст или не найден")});
    TEGAISMainForm &f = open();
    f.LoadXMLFile(folder() + "/none.xml");
    EXPECT_EQ(count("select count(*) from Docs"), 0);
}

TEST_P(WorkplaceTest, UpdateUTMSaysWhatCameOfItOnBothScreens)
{
    const QString none = "Обновление УТМ еще не загружено на ваш компьютер. Попробуйте повторить позже";
    // The wording comes from the program, called with the argument false; its opening words are
    // then checked, so that an empty text cannot slip through.
    const QString notHere = TMainDataModule::UpdateUTMMasterResult(false);
    EXPECT_TRUE(notHere.startsWith("Обновление УТМ с этого компьютера недоступно")) << notHere.toStdString();
    struct Case {
        const char *name;
        bool options;      // the EGAIS settings' button, else the main window's
        bool downloaded;   // a checked installer in UPDATES
        QString said;
    };
    // Both screens are tried in both states and have to give the same answer.
    const Case cases[] = {
        {"main window, nothing downloaded", false, false, none},
        {"settings, nothing downloaded", true, false, none},
        {"main window, an update downloaded", false, true, notHere},
        {"settings, an update downloaded", true, true, notHere},
    };
    const QString updates = Options->WorkPath() + "UPDATES/";
    TEGAISMainForm &f = open();
    // The main window keeps its button hidden; the settings show theirs once an update is ready.
    EXPECT_TRUE(f.UpdateUTMButton->isHidden());
    EXPECT_EQ(f.UpdateUTMButton->text(), "Обновить УТМ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from no folder, whatever the case before has left.
        QDir(updates).removeRecursively();
        if (c.downloaded) {
            QDir().mkpath(updates);
            kit::writeFile(updates + "UTM.exe", "installer");
            // The hash is taken from the file just written, so that the installer and its record
            // agree.
            kit::writeFile(updates + "updates.ini",
                           ("[UTM]\nLastVersion=4.2.1\nHASH=" + FileMD5(updates + "UTM.exe") + "\n").toUtf8());
        }
        SI ui({SI::message(c.said)});
        if (!c.options) {
            f.UpdateUTMButton->click();
        } else {
            bool asked = false;
            // Takes the place of the check for an update and says yes, even in the case with
            // nothing downloaded. That shows the button; what it then answers still depends on the
            // folder.
            TEGAISOptionsForm::UTMUpdateReady() = [&asked](const QString &) {
                asked = true;
                return true;
            };
            auto *options = new TEGAISOptionsForm(*facade, &f);
            options->show();
            // A ready update shows the button, from the check's own thread.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !options->UpdateUTMButton->isHidden(); }, 10000));
            EXPECT_TRUE(asked);
            EXPECT_EQ(options->UpdateUTMButton->text(), "Обновить УТМ");
            options->UpdateUTMButton->click();
            options->close();
            // The hook is static and the lambda above refers to asked, which ends with this block.
            TEGAISOptionsForm::UTMUpdateReady() = [](const QString &v) { return TMainDataModule::ReadyToUpdateUTM(v, false); };
        }
        EXPECT_EQ(ui.AskedSoFar().size(), 1);
    }
    QDir(updates).removeRecursively();
}

TEST_P(WorkplaceTest, ByNumberSendsEachNumberAndWritesOneLineEach)
{
    SI ui;
    // The form works without the main window; the facade is all it is given.
    TEGAISAddDocForm by(*facade);
    by.AcceptRepealWBRadioButton->setChecked(true);
    by.TTNNumberMemo->setPlainText("123, 456\nttn-789");
    by.SendButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !by.Sending(); }, 20000));
    // A comma and a line break both part the numbers. 123 gets the TTN- prefix; ttn-789 has one
    // already and stays as typed.
    const QStringList lines = by.ResultMemo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("ТТН № TTN-123 Успешно отправлен")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("ТТН № ttn-789 ")) << lines[2].toStdString();
    EXPECT_EQ(by.MainTabControl->currentWidget(), by.ResultTabItem);
    EXPECT_EQ(stand.issued().size(), 3);
    // The second document belongs to the second number, so the order of the list is kept.
    const QString posted = QString::fromUtf8(stand.issued()[1].xml);
    EXPECT_TRUE(posted.contains("TTN-456"));
}

// "Запросы по номеру ТТН" of the waybills drawer opens the form over the
// window, modally; each of its controls is there with its caption and does its
// work. A number typed in its dialog keeps its leading zeros.
TEST_P(WorkplaceTest, TheByNumberFormsControlsAreThereAndDoTheirWork)
{
    SI ui;
    TEGAISMainForm &f = open();
    QListWidgetItem *byNumber = nullptr;
    for (int i = 0; i < f.TTNMenuListBox->count(); ++i)
        if (f.TTNMenuListBox->item(i)->data(Qt::UserRole).toString() == "AddTTNListBoxItem")
            byNumber = f.TTNMenuListBox->item(i);
    ASSERT_TRUE(byNumber);
    EXPECT_TRUE(byNumber->text().startsWith("Запросы по номеру ТТН"));
    // Stays false if the form does not appear, in which case the checks inside the callback have
    // not run at all.
    bool walked = false;
    // Registered before the menu item is tapped below, because the tap holds until the form
    // closes; the whole walk takes place inside it.
    kit::whenTrue([&] { return f.findChild<TEGAISAddDocForm *>() && f.findChild<TEGAISAddDocForm *>()->isVisible(); }, [&] {
        TEGAISAddDocForm &by = *f.findChild<TEGAISAddDocForm *>();
        walked = true;
        EXPECT_NE(by.windowModality(), Qt::NonModal);
        EXPECT_EQ(by.windowTitle(), "Создание документов ЕГАИС");
        EXPECT_EQ(by.HeaderLabel->text(), "Создание документа");
        EXPECT_FALSE(by.VKButton->isVisible());   // no system keyboard here
        struct Row {
            const char *name;
            QAbstractButton *control;
            QString caption;
            std::function<void()> reach;
        };
        // Run in order and on one form: Button1 fills in the number that SendButton then sends.
        // The request in force is the one chosen on opening, to send the waybill again.
        const QList<Row> rows{
            {"AcceptRadioButton", by.AcceptRadioButton, "Подтвердить прием товара по накладной", {}},
            {"DeAcceptRadioButton", by.DeAcceptRadioButton, "Отправить отказ от приема товара по накладной", {}},
            {"ResendRadioButton", by.ResendRadioButton, "Запросить повторную отправку накладной",
             [&] { EXPECT_TRUE(by.ResendRadioButton->isChecked()); }},
            {"RepealTTNRadioButton", by.RepealTTNRadioButton, "Запросить отмену акта подтверждения/отклонения ", {}},
            {"ConfirmTicketRadioButton", by.ConfirmTicketRadioButton, "Подтвердить акт расхождения от получателя накладной", {}},
            {"UnConfirmTicketButton", by.UnConfirmTicketButton, "Отклонить акт расхождения от получателя накладной", {}},
            {"AcceptRepealWBRadioButton", by.AcceptRepealWBRadioButton, "Подтвердить отмену акта подтверждения накладной", {}},
            {"Button1", by.Button1, "ВК",
             [&] {
                 const QString prompt = "Введите номер ТТН ( без префикса \"TTN-\" ):";
                 ui.Expect(SI::type(prompt, "0123456789"));
                 by.Button1->click();
                 EXPECT_EQ(by.TTNNumberMemo->toPlainText(), "TTN-0123456789");
                 // The last sign is a letter, so the number is refused and the memo keeps what it
                 // had.
                 ui.Expect(SI::type(prompt, "12а"));
                 by.Button1->click();
                 EXPECT_EQ(by.TTNNumberMemo->toPlainText(), "TTN-0123456789");
             }},
            {"SendButton", by.SendButton, "Отправить",
             [&] {
                 by.SendButton->click();
                 ASSERT_TRUE(kit::waitUntil([&] { return !by.Sending(); }));
                 EXPECT_EQ(by.MainTabControl->currentWidget(), by.ResultTabItem);
                 EXPECT_TRUE(by.ResultMemo->toPlainText().startsWith("ТТН № TTN-0123456789 Успешно отправлен"))
                     << by.ResultMemo->toPlainText().toStdString();
                 ASSERT_EQ(stand.issued().size(), 1);
                 EXPECT_TRUE(QString::fromUtf8(stand.issued()[0].xml).contains("TTN-0123456789"));
                 // Esc on the results goes back to the numbers, on the numbers closes.
                 QTest::keyClick(&by, Qt::Key_Escape);
                 EXPECT_EQ(by.MainTabControl->currentWidget(), by.StartTabItem);
             }},
        };
        for (const Row &r : rows) {
            SCOPED_TRACE(r.name);
            ASSERT_TRUE(r.control);
            EXPECT_EQ(r.control->text(), r.caption);
            EXPECT_TRUE(r.control->isVisible());
            if (r.reach)
                r.reach();
        }
        // The second Escape. The first, in the last row, went back to the page of numbers; this
        // one closes the form and so ends the modal tap.
        QTest::keyClick(&by, Qt::Key_Escape);
    });
    emit f.TTNMenuListBox->itemClicked(byNumber);
    // Returned only once the form has closed: it was modal.
    EXPECT_TRUE(walked);
    // The form may be freed on a later turn of the event loop than its closing, hence the wait.
    EXPECT_TRUE(kit::waitUntil([&] { return !f.findChild<TEGAISAddDocForm *>(); }));
    EXPECT_TRUE(kit::waitUntil([] { return TEGAISAddDocForm::RunningSends() == 0; }));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Adds 1 for a paint event and 0 for others. Returning false passes the event on, so the
        // widget still paints.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

TEST_P(WorkplaceTest, ByNumberSendsOnAWorkerAndASecondClickPostsNothing)
{
    // 1500 ms is longer than the checks made during the send need and shorter than the 3000 ms
    // allowed for a request.
    stand.setLateMs(1500);
    stand.failNext("POST", kit::UTMStandIn::Fault::Late);   // slow, but inside the post's time
    SI ui;
    TEGAISAddDocForm by(*facade);
    by.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&by));
    by.TTNNumberMemo->setPlainText("123");
    QTest::mouseClick(by.SendButton, Qt::LeftButton);
    ASSERT_TRUE(by.Sending());
    // The handler is also called directly below, past the disabled button, so the form's own guard
    // is tested too.
    EXPECT_FALSE(by.SendButton->isEnabled());
    by.SendButtonClick();
    // The form paints while the UTM thinks.
    PaintCounter counter;
    by.ResultMemo->viewport()->installEventFilter(&counter);
    by.ResultMemo->viewport()->update();
    // The paint is given 1000 ms, less than the answer takes, and the next line confirms that the
    // send was still going on. A send on the main thread would have held the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));
    EXPECT_TRUE(by.Sending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !by.Sending(); }, 20000));
    EXPECT_TRUE(by.ResultMemo->toPlainText().startsWith("ТТН № TTN-123 Успешно отправлен"));
    EXPECT_EQ(stand.issued().size(), 1);
    EXPECT_TRUE(by.SendButton->isEnabled());
    EXPECT_TRUE(ui.WaitCalls().size() >= 2);
}

TEST_P(WorkplaceTest, ByNumberTellsALostAnswerFromARefusal)
{
    const struct {
        kit::UTMStandIn::Fault fault;
        const char *line;
        // Documents the UTM took for the first number: one when the answer was lost on the way
        // back, none when it refused.
        int issued;
    } cases[] = {
        {kit::UTMStandIn::Fault::CutOff, "ТТН № TTN-1 Неизвестно, принят ли документ: ответ УТМ не получен", 1},
        {kit::UTMStandIn::Fault::Malformed, "ТТН № TTN-1 Неизвестно, принят ли документ: ответ УТМ не получен", 1},
        {kit::UTMStandIn::Fault::Refuse500, "ТТН № TTN-1 Ошибка отправки документа в ЕГАИС! Документ отклонён УТМ", 0},
    };
    SI ui;
    for (const auto &c : cases) {
        stand.http().clearRequests();
        const int before = stand.issued().size();
        // Fails the first post alone, so number 2 shows that the form goes on after a failure of
        // either kind.
        stand.failNext("POST", c.fault);
        TEGAISAddDocForm by(*facade);
        by.AcceptRepealWBRadioButton->setChecked(true);
        by.TTNNumberMemo->setPlainText("1\n2");
        by.SendButtonClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !by.Sending(); }, 20000));
        const QStringList lines = by.ResultMemo->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.line))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("ТТН № TTN-2 Успешно отправлен")) << lines[1].toStdString();
        // For CutOff 1 + 1 = 2 documents, for Refuse500 0 + 1 = 1.
        EXPECT_EQ(stand.issued().size() - before, c.issued + 1);
    }
}

// A seeded fault trial: whatever the UTM does, one number gives at most one
// document, a "sent" line exactly one, a refusal none.
TEST_P(WorkplaceTest, ByNumberSeededFaultTrialOneRequestOneDocument)
{
    stand.setLateMs(50);
    stand.setRandomFaults(0.35, 20260427);
    SI ui;
    TEGAISAddDocForm by(*facade);
    by.AcceptRepealWBRadioButton->setChecked(true);
    QStringList numbers;
    // The numbers 1001 to 1024, all of four digits, so none is the beginning of another.
    for (int i = 1; i <= 24; ++i)
        numbers << QString::number(1000 + i);
    by.TTNNumberMemo->setPlainText(numbers.join(", "));
    by.SendButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !by.Sending(); }, 60000));
    const QStringList lines = by.ResultMemo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), numbers.size());
    int sent = 0, refused = 0, unknown = 0;
    for (int i = 0; i < numbers.size(); ++i) {
        const QString number = "TTN-" + numbers[i];
        int docs = 0;
        // Counted in what the UTM took, between > and <, so the number has to be the whole text of
        // an element.
        for (const auto &issued : stand.issued())
            docs += QString::fromUtf8(issued.xml).contains(">" + number + "<");
        const QString &line = lines[i];
        ASSERT_TRUE(line.startsWith("ТТН № " + number + " ")) << line.toStdString();
        if (line.contains("Успешно отправлен")) {
            ++sent;
            EXPECT_EQ(docs, 1) << line.toStdString();
        } else if (line.contains("Неизвестно")) {
            ++unknown;
            // Either the post was lost before the UTM took it or the answer was lost afterwards,
            // so none and one are both right; two would mean a repeat.
            EXPECT_LE(docs, 1) << line.toStdString();
        } else {
            ++refused;
            EXPECT_EQ(docs, 0) << line.toStdString();
        }
    }
    // The seed gives every kind of outcome.
    EXPECT_GT(sent, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(unknown, 0);
}

TEST_P(WorkplaceTest, TheDrawersMarkQueriesRunOnAWorkerOneAtATime)
{
    SI ui({SI::message("Ошибка отправки документа в ЕГАИС!\r\nНет товаров на остатках склада. Запрос марок отменен")});
    TEGAISMainForm &f = open();
    // Starts a worker; with no rests on the warehouse it ends in a message and posts nothing.
    f.GetMarksListBoxItemClick();
    ASSERT_TRUE(f.RequestRunning());
    f.QueryFilterListBoxItemClick();   // nothing while the first runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.RequestRunning(); }, 20000));
    // One message for two taps: the second neither ran nor complained.
    ASSERT_EQ(ui.AskedSoFar().size(), 1);
    EXPECT_TRUE(ui.WaitCalls().join('|').contains("Заполнение запросов марок"));
    EXPECT_TRUE(stand.issued().isEmpty());
    // Demo: refused before any worker starts.
    facade->UTM().Demo = true;
    ui.Expect(SI::message("Не доступно в демо или офлайн режиме"));
    f.QueryFilterListBoxItemClick();
    // Read at once, without a wait, so a worker started by mistake would be seen.
    EXPECT_FALSE(f.RequestRunning());
}

TEST_P(WorkplaceTest, ASecondResendWithinTenMinutesWaitsInTheQueueAndReadsAsSent)
{
    SI ui;
    TEGAISAddDocForm by(*facade);
    // The form's default request, to which the ten-minute limit applies.
    ASSERT_TRUE(by.ResendRadioButton->isChecked());
    by.TTNNumberMemo->setPlainText("11, 12");
    by.SendButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !by.Sending(); }, 20000));
    const QStringList lines = by.ResultMemo->toPlainText().split('\n');
    // More than two lines are allowed for, as the note on the limit may take lines of its own.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("ТТН № TTN-11 Успешно отправлен")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("ТТН № TTN-12 Успешно отправлен")) << lines[1].toStdString();
    EXPECT_TRUE(by.ResultMemo->toPlainText().contains("Ограничение 1 раз в 10 мин"));
    // Of two numbers one was posted; the other lies in the queue under the facade's id, though its
    // line also says sent.
    EXPECT_EQ(stand.issued().size(), 1);
    EXPECT_EQ(egais->GetQueueCount(Id), 1);
}

TEST_P(WorkplaceTest, ByNumberRefusesDemoAndRejectionWithoutTheRight)
{
    facade->UTM().Demo = true;
    // Used in this order: the first send is stopped by demo mode, the second, with demo off, by
    // the missing right.
    SI ui({SI::message("Не доступно в демо или офлайн режиме"), SI::message("Вам запрещено отклонять накладые ЕГАИС")});
    TEGAISAddDocForm by(*facade);
    by.TTNNumberMemo->setPlainText("1");
    by.SendButtonClick();
    facade->UTM().Demo = false;
    login(&TUser::DeAcceptEGAISTTN);
    by.DeAcceptRadioButton->setChecked(true);
    by.SendButtonClick();
    // The result page is shown once a send starts, so staying on the start page shows that neither
    // did.
    EXPECT_EQ(by.MainTabControl->currentWidget(), by.StartTabItem);
    EXPECT_TRUE(stand.issued().isEmpty());
}

TEST_P(WorkplaceTest, AnExpiringCertificateWarnsAWindowThatLives)
{
    // Both certificates end on 5 January 2026; the pages are replaced before the window opens,
    // since its check reads them on the way in.
    const QString soon = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2026-01-05 10:00:00 +0300");
    const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", soon, soon);
    stand.setHomePages(home, home);
    SI ui({SI::message("PKI или GOST сертификат ЕГАИС просрочен")});
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.AskedSoFar().size() == 1; }, 10000));
    // Closed before the check ends: no warning.
    delete form.data();
    // A new window over the same pages, closed straight after Start, while its check is still
    // under way.
    form = new TEGAISMainForm(facade);
    form->Start(false);
    form->close();
    // Time for a late warning to show; the count of one below is the warning of the first window.
    QTest::qWait(500);
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
}

TEST_P(WorkplaceTest, OptionsAreWrittenOnCloseAndTheQueueIsCounted)
{
    SI ui;
    TEGAISMainForm &f = open();
    // The tab of service documents depends on expert mode, which is off at this point.
    EXPECT_FALSE(f.DocTypesTabControl->isTabVisible(f.DocTypesTabControl->indexOf(f.AllDocsTabItem)));
    auto *o = new TEGAISOptionsForm(*facade, &f);
    // The form tells the window through this callback that it has closed, and SetButtons then
    // applies the new options.
    o->onClosed = [&f] { f.SetButtons(); };
    EXPECT_EQ(o->QueueListBoxItem->text(), "Документов в очереди: 0");
    o->ExpertSwitch->setChecked(true);
    o->CheckUTMOnStartSwitch->setChecked(true);
    o->close();
    EXPECT_TRUE(Options->ExpertMode());
    EXPECT_TRUE(Options->CheckUTMOnStart());
    EXPECT_TRUE(f.DocTypesTabControl->isTabVisible(f.DocTypesTabControl->indexOf(f.AllDocsTabItem)));
}

// The options form as the side menu opens it: every tab, switch and action
// with its caption on its tab, and what it does; the switches are stored on Esc.
TEST_P(WorkplaceTest, EveryOptionsControlIsOnItsTabAndReachesItsHandler)
{
    // Gives the queue its one document, for the counter and for the button that clears it.
    edb().exec("insert into DocsQueue(FSRARID, DocType) values(:F, 1)", {{"F", Id}});
    // Static, so it is kept here and put back on the last line; a test that follows would
    // otherwise see an update as ready.
    auto ready = TEGAISOptionsForm::UTMUpdateReady();
    TEGAISOptionsForm::UTMUpdateReady() = [](const QString &) { return true; };
    SI ui;
    TEGAISMainForm &f = open();
    f.OptionsListBoxItemClick();
    QPointer<TEGAISOptionsForm> o = f.findChild<TEGAISOptionsForm *>();
    ASSERT_TRUE(o);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o));
    EXPECT_EQ(o->HeaderLabel->text(), "Настройки и сервис");
    QStringList tabs;
    for (int i = 0; i < o->MainTabControl->count(); ++i)
        if (o->MainTabControl->isTabVisible(i))
            tabs << o->MainTabControl->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Настройки", "ЕГАИС"}));   // the scanner's tab is not offered
    EXPECT_EQ(o->MainTabControl->currentWidget(), o->OptionsTabItem);
    // stored reads the option behind the box, so one loop can compare the box with it before the
    // click and another after the form has closed.
    struct Switch {
        const char *caption;
        QCheckBox *box;
        bool onOptionsTab;
        std::function<bool()> stored;
    };
    const Switch switches[] = {
        {"Разворачивать на весь экран", o->TouchSwitch, true, [] { return Options->FullScreen(); }},
        {"Экспертный режим\nОтображать служебные документы в УТМ", o->ExpertSwitch, true, [] { return Options->ExpertMode(); }},
        {"Очищать УТМ\nУдалять документы из УТМ после загрузки", o->ClearUTMSwitch, false,
         [] { return Options->ClearDataFromUTM(); }},
        {"Загружать данные из УТМ при входе", o->CheckUTMOnStartSwitch, false, [] { return Options->CheckUTMOnStart(); }},
        {"Автоматически загружать новые версии УТМ", o->AutoDownloadUTMUpdatesSwitch, false,
         [] { return Options->AutoDownloadEGAISUTMUpdates(); }},
        {"Автоматически перемещать товар в магазин\nДелать перемещение всех остатков склада в магазин",
         o->AutoTransferToShopSwitch, false, [] { return Options->AutoTransferToShop(); }},
        {"Необходима проверка новых марок перед подтверждением", o->NeedCheckTTNNewMarksSwitch, false,
         [] { return Options->NeedCheckTTNNewMarks(); }},
        {"Необходима проверка всего товара перед подтверждением", o->NeedCheckTTNSwitch, false,
         [] { return Options->NeedCheckTTN(); }},
    };
    QList<bool> wanted;
    for (const Switch &c : switches) {
        SCOPED_TRACE(c.caption);
        // The box has to be on the current tab to be visible and to take a real mouse click.
        o->MainTabControl->setCurrentIndex(c.onOptionsTab ? 0 : 1);
        // The first line is the switch's caption, the rest a line that explains it under it.
        const QStringList lines = QString(c.caption).split('\n');
        EXPECT_EQ(c.box->text(), lines.first());
        if (lines.size() > 1) {
            bool explained = false;
            // The explaining line is a separate label beside the box, so it is looked for among
            // the children of their common parent.
            for (QLabel *l : c.box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                explained = explained || (l->text() == lines[1] && l->isVisible());
            EXPECT_TRUE(explained);
        }
        EXPECT_TRUE(c.box->isVisible());
        EXPECT_EQ(c.box->isChecked(), c.stored());
        const bool was = c.box->isChecked();
        // The warning is expected when the switch goes on; when it goes off a scripted step would
        // be left over.
        if (c.box == o->ClearUTMSwitch && !was)
            ui.Expect(SI::message("Внимание документы не будут доступны из других программ!"));
        // Clicked near the left edge, at half height, where the box itself is; the middle of a
        // wide check box may lie beyond its text.
        QTest::mouseClick(c.box, Qt::LeftButton, {}, QPoint(10, c.box->height() / 2));
        EXPECT_NE(c.box->isChecked(), was);
        // Kept in the order of switches and compared with Options once the form is closed.
        wanted << !was;
    }
    o->MainTabControl->setCurrentIndex(1);
    EXPECT_TRUE(o->OldTTNDateEdit->isVisible());
    QLabel *dateCaption = nullptr;
    // The caption is not a member of the form; the layout that holds the date knows which label
    // belongs to it.
    for (QFormLayout *rows : o->OldTTNDateEdit->parentWidget()->findChildren<QFormLayout *>())
        if (rows->labelForField(o->OldTTNDateEdit))
            dateCaption = qobject_cast<QLabel *>(rows->labelForField(o->OldTTNDateEdit));
    ASSERT_NE(dateCaption, nullptr);
    EXPECT_EQ(dateCaption->text(), "Не  загружать старые накладные ранее даты");
    o->OldTTNDateEdit->setDate(QDate(2025, 1, 15));
    EXPECT_EQ(o->QueueListBoxItem->text(), "Документов в очереди: 1");

    struct Action {
        const char *caption;
        QPushButton *button;
        QList<SI::Step> asked;
        std::function<void()> check;
    };
    const Action actions[] = {
        {"Очистить очередь отправки документов в ЕГАИС", o->ListBoxItem6, {SI::answer("Очистить очередь документов?", "OK")},
         [&] { EXPECT_EQ(count("select count(*) from DocsQueue"), 0); }},
        {"Перевыгрузить документы в офис", o->SendDocsListBoxItem, {SI::message("Выполнено")},
         [&] {
             // The click on this button leaves a period dialog open and returns; "Выполнено" comes
             // after its OK is pressed.
             auto *period = o->findChild<TMyPeriodQuery *>();
             ASSERT_TRUE(period);
             EXPECT_TRUE(period->isVisible());
             QTest::mouseClick(period->bOk, Qt::LeftButton);
         }},
        {"Обновить УТМ", o->UpdateUTMButton,
         {SI::message("Обновление УТМ еще не загружено на ваш компьютер. Попробуйте повторить позже")}, {}},
    };
    // An update is ready: the button shows, and is laid out before it is pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return o->UpdateUTMButton->isVisible() && !o->UpdateUTMButton->rect().isEmpty(); }, 5000));
    QTest::qWait(50);
    for (const Action &c : actions) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_TRUE(c.button->isVisible());
        for (const SI::Step &step : c.asked)
            ui.Expect(step);
        QTest::mouseClick(c.button, Qt::LeftButton);
        if (c.check)
            c.check();
    }
    // One dialog from each of the three actions, and one more if ClearUTMSwitch, at index 2, was
    // switched on.
    EXPECT_EQ(ui.AskedSoFar().size(), 3 + (wanted[2] ? 1 : 0));

    QTest::keyClick(o, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return o.isNull() || !o->isVisible(); }, 3000));
    for (int i = 0; i < int(std::size(switches)); ++i) {
        SCOPED_TRACE(switches[i].caption);
        EXPECT_EQ(switches[i].stored(), wanted[i]);
    }
    EXPECT_EQ(Options->EGAISOldTTNLoadDate().date(), QDate(2025, 1, 15));
    TEGAISOptionsForm::UTMUpdateReady() = ready;
}

TEST_P(WorkplaceTest, TheOptionsActionsSayWhyTheDatabaseRefusedThem)
{
    const QDateTime day(QDate(2026, 3, 2), QTime(10, 0));
    // Stored before writes to the two tables are refused, so that each action has a row to fail
    // on.
    edb().exec("insert into DocsQueue(FSRARID, DocType) values(:F, 1)", {{"F", Id}});
    edb().exec("insert into Docs(FSRARID, DocDate) values(:F, :D)", {{"F", Id}, {"D", day}});
    for (const char *table : {"DocsQueue", "Docs"})
        kit::RefuseWrites(edb(), table);
    TEGAISOptionsForm options(*facade);
    {
        SI told({SI::answer("Очистить очередь документов?", "OK"), SI::message("Ошибка очистки очереди документов: ")});
        options.ListBoxItem6->click();
        // The question and then the error; the error's text must hold the database's own reason.
        ASSERT_EQ(told.AskedSoFar().size(), 2);
        EXPECT_TRUE(told.AskedSoFar()[1].text.contains(kit::RefusedWriteText));
    }
    {
        // Not "Выполнено": the documents are not marked for the office again.
        SI told({SI::message("Ошибка повторной выгрузки документов в офис: ")});
        // One day as both ends of the period, the day of the stored document.
        options.Reexport(day.date(), day.date());
        ASSERT_EQ(told.AskedSoFar().size(), 1);
        EXPECT_TRUE(told.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    }
    // The refused clearing has left the row in place.
    EXPECT_EQ(count("select count(*) from DocsQueue"), 1);
}

TEST_P(WorkplaceTest, OptionsThatCannotBeStoredSayWhyAndTheFormStaysOpen)
{
    TEGAISOptionsForm options(*facade);
    bool closed = false;
    options.onClosed = [&closed] { closed = true; };
    options.show();
    // Turned to the opposite of the stored value, so there is a change to write.
    options.ExpertSwitch->setChecked(!Options->ExpertMode());
    {
        SI told({SI::message("Настройки не сохранены: ")});
        // The rename is the step that puts the new file in place of the old; EACCES there makes
        // the write fail while the settings on disk remain as they were.
        AtomicFile::setFaultHook([](AtomicFile::Step step, const QString &) { return step == AtomicFile::Step::Rename ? EACCES : 0; });
        options.close();
        // Cleared before the form is closed again; the hook is shared by all files written this
        // way.
        AtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(told.AskedSoFar().size(), 1);
    }
    EXPECT_TRUE(options.isVisible());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(logged("EGAISOptionsForm", ""));
    options.close();   // the disk is back
    // onClosed comes with the close that succeeded, not with the refused one.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(options.isVisible());
}

TEST_P(WorkplaceTest, ACycleRunsAgainstTheUTMAndAClosedWindowHearsNothing)
{
    Options->SetCheckUTMOnStart(true);
    // Two home page requests are held for 600 ms each, which keeps the cycle running long enough
    // to be seen and to be asked for a second time.
    stand.setLateMs(600);
    stand.failNext("HOME", kit::UTMStandIn::Fault::Late, 2);
    SI ui;
    TEGAISMainForm &f = open();
    ASSERT_TRUE(f.CycleRunning());
    // A second request while the first runs starts nothing.
    f.RequestFromUTM();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.CycleRunning(); }, 20000));
    EXPECT_TRUE(f.UTMVersionLabel->text().startsWith("УТМ: "));
    // Closed mid-cycle: no notice, no crash.
    f.RequestFromUTM();
    ASSERT_TRUE(f.CycleRunning());
    // From here f must not be used: the window deletes itself, and the last line checks that
    // through the QPointer.
    f.close();
    // The cycle's thread may outlast the window, so its end is awaited.
    ASSERT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0; }, 20000));
    EXPECT_FALSE(form);
}

MIRVALT_DB_TEST_SUITE(WorkplaceTest);

} // namespace
