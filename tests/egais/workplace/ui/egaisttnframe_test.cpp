#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/kassaspravform.h"
#include "core/settings/options.h"
#include "core/ui/beep.h"
#include "core/ui/texttone.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/egaispartnerhooks.h"
#include "egais/utm.h"
#include "core/ui/uihooks.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaismainform.h"
#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "fiscal/scanerthread.h"
#include "kit/httpstandinutm.h"
#include "kit/scriptedinteraction.h"
#include "kit/typedkeys.h"
#include "kit/waitfor.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

using namespace egaisdbtest;
using SI = kit::ScriptedInteraction;

namespace {

// The shop's own id. The generated waybills are addressed to it, and the stand, the options and
// the facade use the same value.
const QString Id = QStringLiteral("030000123456");

// A 68-character mark whose digits 8 to 19 (base 36) give the alcohol code.
QString mark(const QString &key12, int serial)
{
    // The parts add up to 7 + 12 + 8 + 10 + 31 = 68 characters. The serial is padded to ten
    // digits, so 50 gives "0000000050"; marks with one key share an alcohol code and differ in the
    // serial.
    return QStringLiteral("12AAAAA") + key12 + QStringLiteral("AAAA1123") + QString::number(serial).rightJustified(10, '0') +
           QString(31, 'B');
}
const QString KeyA = QStringLiteral("000000000AAA");
const QString KeyB = QStringLiteral("000000000BBB");
QString alcOf(const QString &key)
{
    // The serial has no effect on the code, so 0 serves for any mark of that key.
    return AlcCodeFromMark(mark(key, 0), nullptr);
}

// One position of a generated waybill. Without boxes the document lists no marks for it; tests use
// the product code "261" for rows whose quantity is typed and not scanned.
struct Pos {
    QString key;
    int quantity;
    QStringList boxes;   // "box:mark,mark"
    QString vcode = "200";
};

// A received waybill of format 3 or 4 addressed to the shop.
QString waybill(const std::vector<Pos> &positions, int format = 4)
{
    QString content;
    int i = 0;
    for (const Pos &p : positions) {
        // Positions count from 1, and the number is reused for the name, Identity, Form A and Form
        // B. The second position is thus "Вино 2" with "FA-2" and "FB-2".
        ++i;
        QString marks;
        for (const QString &box : p.boxes) {
            // Each entry must contain a colon, as the part after it is read without a check.
            // Entries that repeat a box number become separate boxpos elements with that number.
            const QStringList parts = box.split(':');
            QString amcs;
            for (const QString &m : parts[1].split(','))
                amcs += "<z:amc>" + m + "</z:amc>";
            marks += "<z:boxpos><z:boxnumber>" + parts[0] + "</z:boxnumber><z:amclist>" + amcs + "</z:amclist></z:boxpos>";
        }
        const QString id = QString::number(i);
        content += "<w:Position><w:Product><p:UnitType>Packed</p:UnitType><p:FullName>Вино " + id + "</p:FullName><p:AlcCode>" +
                   alcOf(p.key) + "</p:AlcCode><p:Capacity>0.75</p:Capacity><p:ProductVCode>" + p.vcode +
                   "</p:ProductVCode><p:Producer><o:UL><o:ClientRegId>PR1</o:ClientRegId><o:INN>1</o:INN></o:UL></p:Producer>"
                   "</w:Product><w:Identity>" + id + "</w:Identity><w:Price>100</w:Price><w:Quantity>" +
                   QString::number(p.quantity) + "</w:Quantity><w:FARegId>FA-" + id + "</w:FARegId><w:InformF2><z:F2RegId>FB-" +
                   id + "</z:F2RegId><z:MarkInfo>" + marks + "</z:MarkInfo></w:InformF2></w:Position>";
    }
    // Any format other than 3 is written as version 4.
    const QString v = format == 3 ? "WayBill_v3" : "WayBill_v4";
    const QString single = format == 3 ? "TTNSingle_v3" : "TTNSingle_v4";
    // All eight values go into one arg() call, which replaces the markers in a single pass, so a
    // percent sign inside the content cannot be taken for another marker. %7 and %8 appear several
    // times.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:w=\"%2\" xmlns:z=\"%3\" "
                          "xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>%7</e:FSRAR_ID></e:Owner>"
                          "<e:Document><e:%8><w:Header><w:NUMBER>N-1</w:NUMBER><w:Date>2024-03-05T10:00:00</w:Date>"
                          "<w:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId><o:INN>7700000001</o:INN>"
                          "<o:ShortName>Поставщик</o:ShortName></o:UL></w:Shipper>"
                          "<w:Consignee><o:UL><o:ClientRegId>%7</o:ClientRegId></o:UL></w:Consignee>"
                          "</w:Header><w:Content>%6</w:Content></e:%8></e:Document></e:Documents>\n")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace(single.toLatin1().constData()), EgaisNamespace("CommonV3"),
             EgaisNamespace("ClientRef_v2"), EgaisNamespace("ProductRef_v2"), content, Id, v);
}

class TTNFrameTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base. Stopping here leaves
        // the pointers null, and teardown, which still runs, can delete them without harm.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Without users no rights are checked; login() turns them on for the tests that need them.
        Options->SetUseUsers(false);
        Options->SetFSRARID(Id);
        facade = new TEGAIS;
        facade->UTM().host = stand.host();
        facade->UTM().port = stand.port();
        facade->UTM().fFSRARID = Id;
        // Keeps a request that gets no answer from holding up the run. Tests about late answers
        // set a shorter limit for posts.
        facade->UTM().SetRequestTimeoutMs(3000);
        frame = new TEGAISTTNFrame(facade);
        frame->resize(1024, 700);
        frame->show();
        SetBeepObserver([this](int hz, int ms) { beeps.append({hz, ms}); });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it has to be removed before the fixture goes.
        SetBeepObserver(nullptr);
        if (window) {
            delete window.data();
            // The window's threads must end before the facade it was built on is deleted a few
            // lines below.
            EXPECT_TRUE(QTest::qWaitFor([] { return TEGAISMainForm::RunningThreads() == 0; }, 30000));
        }
        // The frame works on the facade and therefore goes first.
        delete frame;
        delete facade;
        delete DBUsersDataModule;
        DBUsersDataModule = nullptr;
        // The opener is a static shared by all frames. Putting the saved one back keeps a test's
        // replacement, which refers to its locals, from outliving that test.
        TEGAISTTNFrame::CheckMarkInfoOpener() = saved;
        EgaisDBTest::TearDown();
    }
    // Runs the generated XML through the same Parse as a document would take, saves it and returns
    // its key. The key is looked up by RegID, so a test storing several waybills must give each
    // its own.
    int store(const std::vector<Pos> &positions, int format = 4, const QString &regId = "W1")
    {
        TEGAISTTN ttn;
        ttn.DocType = 0;
        ttn.Adres = (format == 3 ? "opt/out/WayBill_v3/" : "opt/out/WayBill_v4/") + regId;
        ttn.replyId = "R-" + regId;
        ttn.RegID = regId;
        ttn.XML = waybill(positions, format);
        ttn.Parse();
        egais->SaveDoc(Id, ttn, true);
        return count("select Cod from TTN where RegID = '" + regId + "'");
    }
    void open(int cod)
    {
        // The callback counts how often the frame asks to be closed, which tests use to tell a
        // finished command from one that was refused.
        frame->ShowTTNInfo(cod, [this] { ++closed; });
    }
    // The waybill in the EGAIS window, as a tap on its row shows it.
    TEGAISTTNFrame *openInWindow(int cod)
    {
        // The probe, the check at start and the home page are all settled before the window
        // starts, so that its monitoring depends neither on a network nor on a real UTM.
        TEGAISMainForm::MonitorInternetProbe() = [] { return false; };
        Options->SetCheckUTMOnStart(false);
        const QString far = QStringLiteral("c 2026-01-01 10:00:00 +0300 по 2099-01-01 10:00:00 +0300");
        const QByteArray home = kit::UTMStandIn::homePage("4.2.0", "2500", far, far);
        stand.setHomePages(home, home);
        window = new TEGAISMainForm(facade);
        window->MonitorTickMs = 20;
        window->Start(false);
        window->ShowTTN(cod);
        EXPECT_EQ(window->MainTabControl->currentWidget(), window->TTNInfoTabItem);
        // This is the window's own frame and not the fixture's, so tests that use it have to drive
        // the returned pointer.
        return window->TTNInfoFrame;
    }
    // Steps back to the main page, then on to the page asked (a row's pages: that row's; the answer page afresh).
    static void go(TEGAISTTNFrame *f, QWidget *page, int row = 0)
    {
        // Escape is repeated because a page can be several steps deep and an open check panel
        // takes one press for itself.
        while (f->TTNTabControl->currentWidget() != f->MainTabItem)
            f->FrameKeyDown(27);
        // Deeper pages are reached through the ones above them: the marks page passes the rows and
        // the row first, hence the overlapping conditions.
        if (page == f->RowsTabItem || page == f->RowInfoTabItem || page == f->MarksTabItem)
            f->ContentListBoxItemClick();
        // Item 0 of the list is a header, so row 0 of the waybill is item 1.
        if (page == f->RowInfoTabItem || page == f->MarksTabItem)
            f->TTNRowsListViewItemClick(f->TTNRowsListView->item(row + 1));
        if (page == f->MarksTabItem)
            f->ShowMarksButtonClick();
        if (page == f->EGAISTabItem)
            f->SendEgaisButtonClick();
        ASSERT_EQ(f->TTNTabControl->currentWidget(), page);
    }
    // Closes the window of that class once it shows; seen says it did.
    static void closeWhenShown(const char *cls, bool &seen)
    {
        // Finds the window by class name, so the caller needs no header for it. It must be set up
        // before the click that opens the window, and the flag is held by reference, so the caller
        // has to wait for it before leaving its scope.
        kit::whenTrue([cls] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(cls))
                    return true;
            return false;
        }, [cls, &seen] {
            // The condition reports only that a window exists, so the list is searched again to
            // find the one to close.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(cls)) {
                    seen = true;
                    w->close();
                }
        });
    }
    // One control of a page: shown under its rule, with its caption, reaching its handler.
    struct ControlRow {
        const char *name;
        QWidget *control;
        QString caption;   // empty: not checked (a value or a picture)
        QWidget *page;
        bool shown;
        std::function<void()> reach;
        int row = 0;
    };
    static void walk(TEGAISTTNFrame *f, const QList<ControlRow> &rows)
    {
        for (const ControlRow &r : rows) {
            SCOPED_TRACE(r.name);
            // Each entry starts from a freshly opened page, but changes to the waybill itself
            // carry over, so the order of a table matters.
            go(f, r.page, r.row);
            if (r.control) {
                // Visibility is judged relative to the frame, so it does not depend on the window
                // being on screen.
                EXPECT_EQ(r.control->isVisibleTo(f), r.shown);
                if (auto *b = qobject_cast<QAbstractButton *>(r.control); b && !r.caption.isEmpty())
                    EXPECT_EQ(b->text(), r.caption);
                else if (auto *l = qobject_cast<QLabel *>(r.control); l && !r.caption.isEmpty())
                    EXPECT_EQ(l->text(), r.caption);
            }
            if (r.reach)
                r.reach();
        }
    }
    void openRow(int index)
    {
        frame->ContentListBoxItemClick();
        // Skips the header of the list: index 0 opens item 1.
        frame->TTNRowsListViewItemClick(frame->TTNRowsListView->item(index + 1));
        ASSERT_EQ(frame->TTNTabControl->currentWidget(), frame->RowInfoTabItem);
    }
    // Switches users on and logs in one who is no administrator. The four rights are granted
    // except the one passed in; login(&TUser::DeAcceptEGAISTTN) takes away rejecting alone, and
    // without an argument nothing is denied.
    void login(bool TUser::*denied = nullptr)
    {
        Options->SetUseUsers(true);
        DBUsersDataModule = new TDBUsersDataModule;
        DBUsersDataModule->User.admin = false;
        for (bool TUser::*r : {&TUser::AcceptEGAISTTN, &TUser::AcceptDifferencesEGAISTTN, &TUser::DeAcceptEGAISTTN,
                               &TUser::RestsChangeEGAIS})
            DBUsersDataModule->User.*r = r != denied;
        DBUsersDataModule->User.Cod = 1;
    }
    int checkedMarks()
    {
        // The flag is a real boolean on PostgreSQL and a number on the other database, so the
        // literal differs.
        return count("select count(*) from TTNMarks where Checked = " + QString(isPostgres() ? "true" : "1"));
    }
    // The panel is created on first use, so its absence reads as an empty text. panelRed() has no
    // such check and may be called only after a scan or an opened panel.
    QString panelText() const { return frame->CheckMarkFrame ? frame->CheckMarkFrame->ProductInfoLabel->text() : QString(); }
    bool panelRed() const { return TextToneOf(frame->CheckMarkFrame->ProductInfoLabel) == TTextTone::Refusal; }
    QStringList posted() const
    {
        QStringList out;
        for (const auto &i : stand.issued())
            out << QString::fromLatin1(i.path);
        return out;
    }
    // Opens the answer page and picks an answer but sends nothing; the caller scripts the expected
    // messages and then presses the send button.
    void answer(bool accept)
    {
        frame->SendEgaisButtonClick();
        ASSERT_EQ(frame->TTNTabControl->currentWidget(), frame->EGAISTabItem);
        (accept ? frame->OkRadioButton : frame->CancelRadioButton)->click();
        ASSERT_TRUE(frame->SendButton->isVisibleTo(frame));
    }

    kit::UTMStandIn stand{Id};
    TEGAIS *facade = nullptr;
    TEGAISTTNFrame *frame = nullptr;
    QPointer<TEGAISMainForm> window;
    int closed = 0;
    QList<QPair<int, int>> beeps;
    // Read when the fixture is constructed, before any test can replace the opener.
    std::function<void(QWidget *)> saved = TEGAISTTNFrame::CheckMarkInfoOpener();
};

TEST_P(TTNFrameTest, AMissingWaybillSaysSoAndTheMainPageTellsDifferences)
{
    {
        // The block ends this script before the next steps, so its one message belongs to the
        // failed load alone.
        SI ui({SI::message("Ошибка загрузки накладной № 999")});
        open(999);
        EXPECT_EQ(frame->TTN(), nullptr);
        // With no waybill loaded a scan is ignored and does not even create the check panel.
        frame->onReceiveData(mark(KeyA, 1));   // nothing to check against
        EXPECT_EQ(frame->CheckMarkFrame, nullptr);
    }
    const int cod = store({{KeyA, 6, {}}, {KeyB, 2, {"B1:" + mark(KeyB, 1) + "," + mark(KeyB, 2)}}});
    open(cod);
    EXPECT_EQ(frame->NumLabel->text(), "№ N-1");
    // Nothing has been entered yet, and with marks not deciding the supplier's quantity counts as
    // received, hence no differences.
    EXPECT_EQ(frame->HasChangesLabel->text(), "нет");
    EXPECT_EQ(frame->StatusLabel->text(), "Новый. Требует подтверждения");
    EXPECT_EQ(frame->ContragentDataEdit->text(), "ИНН/КПП: 7700000001 FSRARID: 010000000001");
    // Marks deciding: unchecked bottles are not received.
    Options->SetNeedCheckTTN(true);
    open(cod);
    // The same untouched waybill now differs: with marks deciding, the received quantity comes
    // from checked marks, and there are none.
    EXPECT_EQ(frame->HasChangesLabel->text(), "ЕСТЬ");
    EXPECT_EQ(TextToneOf(frame->HasChangesLabel), TTextTone::Refusal);
}

TEST_P(TTNFrameTest, RealQuantitiesAreClampedAndSavedAsDifferences)
{
    const int cod = store({{KeyA, 6, {}, "261"}});   // beer: no marks
    open(cod);
    openRow(0);
    EXPECT_EQ(frame->RealQuantityEdit->text(), "6");
    // The supplier sent 6, so 7 is cut to 6, -2 is raised to 0, text that is no number becomes 0,
    // and 4 stays.
    struct Case {
        const char *typed, *shown;
    } cases[] = {{"7", "6"}, {"-2", "0"}, {"abc", "0"}, {"4", "4"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frame->RealQuantityEdit->clear();
        QTest::keyClicks(frame->RealQuantityEdit, c.typed);
        QTest::keyClick(frame->RealQuantityEdit, Qt::Key_Return);
        EXPECT_EQ(frame->RealQuantityEdit->text(), c.shown);
    }
    // Steps on from the last case of the table: 4 + 1 = 5.
    frame->Button2Click();
    EXPECT_EQ(frame->RealQuantityEdit->text(), "5");
    frame->SaveQuantityButtonClick();
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->RowsTabItem);
    EXPECT_EQ(count("select count(*) from TTNRows where RealCount = 5"), 1);
    openRow(0);
    frame->RealQuantityEdit->setText("6");
    frame->SaveQuantityButtonClick();
    // A quantity equal to the supplier's is stored as -1 with the row checked, not as 6. Only a
    // difference such as the 5 above is stored as a number.
    EXPECT_EQ(count("select count(*) from TTNRows where RealCount = -1 and Checked = " + QString(isPostgres() ? "true" : "1")), 1);
    // A header of the rows list opens nothing.
    frame->TTNRowsListViewItemClick(frame->TTNRowsListView->item(0));
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->RowsTabItem);
}

TEST_P(TTNFrameTest, WithMarksDecidingTheLabelReplacesTheEdit)
{
    // Set before the waybill is opened, so that the whole session runs with marks deciding.
    Options->SetNeedCheckTTN(true);
    const QString m1 = mark(KeyA, 1), m2 = mark(KeyA, 2);
    const int cod = store({{KeyA, 2, {"B1:" + m1 + "," + m2}}});
    open(cod);
    openRow(0);
    EXPECT_TRUE(frame->RealQuantityLabel->isVisibleTo(frame));
    EXPECT_FALSE(frame->RealQuantityEdit->isVisibleTo(frame));
    // No mark is checked yet, 0 of 2, so the label starts in the refusal tone and turns to success
    // at "2 шт".
    EXPECT_EQ(TextToneOf(frame->RealQuantityLabel), TTextTone::Refusal);
    frame->onReceiveData(m1);
    // The line end a scanner may append is cut off, otherwise this mark would not match the listed
    // one.
    frame->onReceiveData(m2 + "\r\n");
    EXPECT_EQ(frame->RealQuantityLabel->text(), "2 шт");
    EXPECT_EQ(TextToneOf(frame->RealQuantityLabel), TTextTone::Success);
    EXPECT_EQ(checkedMarks(), 2);
}

// Follows scans on an open row and on the rows page, watching the panel, the sound, the database
// and the counters after each group.
TEST_P(TTNFrameTest, ScannedMarksAreStoredAtOnceAndRefusalsShownInRed)
{
    const int cod = store({{KeyA, 3, {}}, {KeyB, 1, {"B9:" + mark(KeyB, 50)}}});
    open(cod);
    openRow(0);
    for (int i = 1; i <= 3; ++i)
        frame->onReceiveData(mark(KeyA, i));
    EXPECT_EQ(panelText(), "Вино 1 0.75");
    EXPECT_FALSE(panelRed());
    EXPECT_TRUE(beeps.isEmpty());
    // The first row lists no marks, so its three scans were added to it: 3 new and 1 listed in the
    // other row make 4, of which 3 are checked.
    EXPECT_EQ(count("select count(*) from TTNMarks"), 4);
    EXPECT_EQ(checkedMarks(), 3);
    // The counters are the whole waybill's.
    EXPECT_EQ(frame->CheckMarkFrame->CheckedLabel->text(), "3");
    EXPECT_EQ(frame->CheckMarkFrame->MarksCountLabel->text(), "4");
    // The row holds 3 bottles and has 3 marks, so a fourth is refused even though its alcohol code
    // fits.
    frame->onReceiveData(mark(KeyA, 4));
    EXPECT_EQ(panelText(), "Вы пытаетесь считать больше марок чем товара в строке");
    EXPECT_TRUE(panelRed());
    // The list holds a single beep of 300 Hz for 600 ms, which shows that the accepted scans
    // before it made no sound.
    EXPECT_EQ(beeps, (QList<QPair<int, int>>{{300, 600}}));
    // A mark already added above is refused on the row page, and on the rows page further down
    // with another text.
    frame->onReceiveData(mark(KeyA, 2));
    EXPECT_EQ(panelText(), "Марка не соответствует товару в выбранной строке накладной");
    // Esc hides the panel first, then steps back.
    EXPECT_TRUE(frame->CheckMarkFrame->isVisible());
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_FALSE(frame->CheckMarkFrame->isVisible());
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->RowInfoTabItem);
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->RowsTabItem);
    frame->onReceiveData(mark(KeyA, 2));
    EXPECT_EQ(panelText(), "В накладной не найден товар по считанной марке");
    // A listed mark on the rows page selects its row.
    frame->onReceiveData(mark(KeyB, 50));
    EXPECT_FALSE(panelRed());
    // The second waybill row is item 2 because of the header.
    EXPECT_EQ(frame->TTNRowsListView->currentRow(), 2);
    EXPECT_EQ(checkedMarks(), 4);
    // Reloaded from the database, the check holds.
    open(cod);
    // Counts in a waybill read afresh, so the 3 added marks and the listed one were all saved as
    // they were scanned.
    EXPECT_EQ(frame->TTN()->CheckedMarks(), 4);
}

// The waybill as the EGAIS window shows it: each control of its pages under
// its rule, reaching its handler.
TEST_P(TTNFrameTest, TheWaybillPagesControlsAreThereAndReachTheirHandlers)
{
    const int cod = store({{KeyA, 6, {}, "261"}});   // beer: its quantity typed, not scanned
    SI ui;
    TEGAISTTNFrame *f = openInWindow(cod);
    ASSERT_NE(f, nullptr);
    // The quantity entries build on one another: minus takes 6 to 5, plus brings it back to 6 and
    // stops there, the prompt sets 4, typing sets 3, and saving stores 2.
    const QList<ControlRow> rows{
        {"TTNIdLabel", f->TTNIdLabel, "id = W1    (opt/out/WayBill_v4/W1)", f->MainTabItem, true,
         [&] {
             ui.Expect(SI::message("Номер скопирован в буфер обмена"));
             f->TTNIdLabel->click();
             EXPECT_EQ(QApplication::clipboard()->text(), "W1");
         }},
        {"ContentListBoxItem", f->ContentListBoxItem, {}, f->MainTabItem, true,
         [&] {
             f->ContentListBoxItem->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->RowsTabItem);
             EXPECT_EQ(f->TTNRowsListView->count(), 2);
         }},
        {"ToRowsCornerButton", f->ToRowsCornerButton, "Перейти к строкам", f->MainTabItem, true,
         [&] {
             f->ToRowsCornerButton->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->RowsTabItem);
         }},
        {"TTNHistoryButton", f->TTNHistoryButton, "История актов подтверждения", f->MainTabItem, true,
         [&] {
             f->TTNHistoryButton->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->EGAISINfoTabItem);
             ASSERT_EQ(f->EGAISInfoListView->count(), 1);
             EXPECT_EQ(f->EGAISInfoListView->item(0)->text(), "Нет еще квитанций от ЕГАИС");
         }},
        {"DocInfoButton", f->DocInfoButton, "Инфо", f->MainTabItem, true,
         [&] {
             bool seen = false;
             closeWhenShown("TEGAISDocInfoForm", seen);
             f->DocInfoButton->click();
             EXPECT_TRUE(kit::waitUntil([&seen] { return seen; }));
         }},
        {"VKButton", f->VKButton, "ВК", f->MainTabItem, true,
         [&] {
             int asked = 0;
             const auto saved = UIHooks().ShowVK;
             // The hook is shared by the whole program, so the counter stands in only for one
             // click. The check comes after the restore.
             UIHooks().ShowVK = [&asked](QObject *) { ++asked; };
             f->VKButton->click();
             UIHooks().ShowVK = saved;
             EXPECT_EQ(asked, 1);
         }},
        {"TTNButtonsLayout", f->TTNButtonsLayout, {}, f->MainTabItem, true, {}},
        {"CheckMarksButton on the main page", f->CheckMarksButton, "Проверка марок", f->MainTabItem, false, {}},
        {"CheckMarksButton on the rows", f->CheckMarksButton, "Проверка марок", f->RowsTabItem, true, {}},
        {"a rows item", f->TTNRowsListView, {}, f->RowsTabItem, true,
         [&] {
             f->TTNRowsListViewItemClick(f->TTNRowsListView->item(1));
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->RowInfoTabItem);
             EXPECT_EQ(f->RowInfoListBoxGroupHeader->text(), "Строка № 1");
         }},
        {"TTNButtonsLayout on a row", f->TTNButtonsLayout, {}, f->RowInfoTabItem, false, {}},
        {"Button1", f->Button1, "−", f->RowInfoTabItem, true,
         [&] {
             f->Button1->click();
             EXPECT_EQ(f->RealQuantityEdit->text(), "5");
         }},
        {"Button2", f->Button2, "+", f->RowInfoTabItem, true,
         [&] {
             // From the 5 the minus left; never above the supplier's 6.
             f->Button2->click();
             EXPECT_EQ(f->RealQuantityEdit->text(), "6");
             f->Button2->click();
             EXPECT_EQ(f->RealQuantityEdit->text(), "6");
         }},
        {"SetRealQuantityButton", f->SetRealQuantityButton, "ВК", f->RowInfoTabItem, true,
         [&] {
             ui.Expect(SI::type("Введите фактически полученное количество этого товара:", "4"));
             f->SetRealQuantityButton->click();
             EXPECT_EQ(f->RealQuantityEdit->text(), "4");
         }},
        {"RealQuantityEdit", f->RealQuantityEdit, {}, f->RowInfoTabItem, true,
         [&] {
             f->RealQuantityEdit->clear();
             QTest::keyClicks(f->RealQuantityEdit, "3");
             QTest::keyClick(f->RealQuantityEdit, Qt::Key_Return);
             // Enter moves the typed text into the row itself, so the model is checked and not
             // just the field.
             EXPECT_EQ(f->Row()->RealQuantity, 3);
         }},
        {"SaveQuantityButton", f->SaveQuantityButton, "Сохранить и подтвердить количество", f->RowInfoTabItem, true,
         [&] {
             // No Enter is sent here: saving has to read the field on its own.
             f->RealQuantityEdit->setText("2");
             f->SaveQuantityButton->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->RowsTabItem);
             EXPECT_EQ(count("select count(*) from TTNRows where RealCount = 2"), 1);
         }},
        {"Esc on the rows", nullptr, {}, f->RowsTabItem, true,
         [&] {
             // The key goes to the list, which has the keyboard in real use, and must still step
             // the frame back while the window stays on the waybill.
             QTest::keyClick(f->TTNRowsListView, Qt::Key_Escape);
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->MainTabItem);
             EXPECT_EQ(window->MainTabControl->currentWidget(), window->TTNInfoTabItem);
         }},
    };
    walk(f, rows);
}

// The waybill's checking controls as the EGAIS window shows it: the panel,
// a scan and a box passed on by the window, the marks page and its taps,
// the repair of a row's marks.
TEST_P(TTNFrameTest, TheMarkCheckingControlsAreThereAndReachTheirHandlers)
{
    const QString m1 = mark(KeyB, 1), m2 = mark(KeyB, 2);
    const int cod = store({{KeyB, 2, {"B1:" + m1 + "," + m2}}});
    SI ui;
    TEGAISTTNFrame *f = openInWindow(cod);
    ASSERT_NE(f, nullptr);
    // Reads the window's frame; the fixture's function of the same name looks at the other one.
    const auto panelText = [f] { return f->CheckMarkFrame ? f->CheckMarkFrame->ProductInfoLabel->text() : QString(); };
    auto *showMarks = f->findChild<QPushButton *>("ShowMarksButton");
    ASSERT_NE(showMarks, nullptr);
    // Checked marks carry over between the entries: one after the first scan, two after the box,
    // one again after the delete tap. The label "2 из 2" is therefore right only at its place in
    // the table.
    const QList<ControlRow> rows{
        {"CheckMarksButton", f->CheckMarksButton, "Проверка марок", f->RowsTabItem, true,
         [&] {
             f->CheckMarksButton->click();
             ASSERT_NE(f->CheckMarkFrame, nullptr);
             EXPECT_TRUE(f->CheckMarkFrame->isVisible());
             EXPECT_EQ(panelText(),
                       "Для проверки корректности марок в накладной, считывайте сканером код марки или код упаковки");
             QTest::keyClick(f, Qt::Key_Escape);
             EXPECT_FALSE(f->CheckMarkFrame->isVisible());
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->RowsTabItem);
         }},
        {"a mark scanned on the rows", nullptr, {}, f->RowsTabItem, true,
         [&] {
             window->onReceiveData(m1 + "\r\n");
             EXPECT_EQ(panelText(), "Вино 1 0.75");
             EXPECT_EQ(checkedMarks(), 1);
         }},
        {"a box code, then one of its marks", nullptr, {}, f->RowsTabItem, true,
         [&] {
             // A box code checks nothing by itself. It is remembered until a mark from that box
             // confirms it, and then all marks of the box are checked; the count of 2 includes the
             // one scanned before.
             window->onReceiveData("B1");
             EXPECT_EQ(f->WaitMarkForBox(), "B1");
             window->onReceiveData(m2);
             EXPECT_EQ(panelText(), "Проверена упаковка: \"B1\".\r\nПроверено марок: 2");
             EXPECT_EQ(checkedMarks(), 2);
         }},
        {"MarksLabel", f->MarksLabel, "Марок проверено: 2 из 2", f->RowInfoTabItem, true,
         [&] {
             f->MarksLabel->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->MarksTabItem);
         }},
        {"ShowMarksButton", showMarks, "Марки", f->RowInfoTabItem, true,
         [&] {
             showMarks->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->MarksTabItem);
             // The box's header, then its two marks.
             EXPECT_EQ(f->MarkListView->count(), 3);
         }},
        {"MarksInfoLabel", f->MarksInfoLabel, "Считывайте марки с продукции с помощью сканера", f->MarksTabItem, true, {}},
        {"MarkSearchBox", f->MarkSearchBox, {}, f->MarksTabItem, true,
         [&] {
             // The text joins the constant part of a mark to its serial, so it fits only the mark
             // with serial 2 and hides the one with serial 1.
             f->MarkSearchBox->setText("1123" + QString("0000000002"));
             EXPECT_TRUE(f->MarkListView->item(1)->isHidden());
             EXPECT_FALSE(f->MarkListView->item(2)->isHidden());
             f->MarkSearchBox->clear();
             EXPECT_FALSE(f->MarkListView->item(1)->isHidden());
             // A scan while the search has the keyboard is the page's scan, not the search's text.
             f->MarkSearchBox->setFocus();
             // This mark was checked with its box, so the panel reports a repeat. That message
             // shows that the scan reached the check, and the empty search box shows that it did
             // not stay there as text.
             kit::scanTyped(f->MarkSearchBox, m2);
             EXPECT_EQ(panelText(), "Марка уже прошла проверку: Вино 1");
             EXPECT_TRUE(f->MarkSearchBox->text().isEmpty());
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->MarksTabItem);
         }},
        {"a tap on a mark", f->MarkListView, {}, f->MarksTabItem, true,
         [&] {
             // The second argument tells whether the tap hit the delete image. Without it the mark
             // is only put into the copy field.
             f->MarkListViewItemClick(f->MarkListView->item(1), false);
             EXPECT_EQ(f->MarkCopyEdit->text(), m1);
         }},
        {"a tap on a mark's delete image", f->MarkListView, {}, f->MarksTabItem, true,
         [&] {
             f->MarkListViewItemClick(f->MarkListView->item(1), true);
             // The waybill's own mark stays, unchecked.
             EXPECT_EQ(f->MarkListView->count(), 3);
             EXPECT_EQ(checkedMarks(), 1);
         }},
        {"RefreshMarksButton", f->RefreshMarksButton, {}, f->MainTabItem, true,
         [&] {
             EXPECT_EQ(f->RefreshMarksButton->toolTip(), "Восстановить марки из документа");
             // A mark the document does not hold goes.
             f->TTN()->Rows[0]->AddMark(mark(KeyB, 9), true, QDateTime(), QString());
             ASSERT_EQ(f->TTN()->Rows[0]->Marks().size(), 3u);
             f->RefreshMarksButton->click();
             EXPECT_EQ(f->TTN()->Rows[0]->Marks().size(), 2u);
             EXPECT_EQ(count("select count(*) from TTNMarks"), 2);
         }},
    };
    walk(f, rows);
}

// The answers and commands of the waybill as the EGAIS window shows it:
// each under its rule, reaching its handler (its question, a page, a
// screen, a request to the UTM).
TEST_P(TTNFrameTest, TheWaybillsCommandsAreThereAndReachTheirHandlers)
{
    const int cod = store({{KeyA, 3, {}, "261"}});
    SI ui;
    TEGAISTTNFrame *f = openInWindow(cod);
    ASSERT_NE(f, nullptr);
    // A confirmation the command asks, declined: nothing is done.
    const auto declined = [&](QPushButton *b, const QString &question) {
        return [&ui, b, question, this] {
            ui.Expect(SI::answer(question, "Отмена"));
            const int asked = ui.AskedSoFar().size();
            b->click();
            EXPECT_EQ(ui.AskedSoFar().size(), asked + 1);
            EXPECT_TRUE(stand.issued().isEmpty());
            EXPECT_EQ(closed, 0);
        };
    };
    const QList<ControlRow> rows{
        {"SendEgaisButton", f->SendEgaisButton, "Подтвердить-отклонить в ЕГАИС", f->MainTabItem, true,
         [&] {
             f->SendEgaisButton->click();
             EXPECT_EQ(f->TTNTabControl->currentWidget(), f->EGAISTabItem);
             // A fresh answer page has no answer chosen, and sending is not offered until one is.
             EXPECT_FALSE(f->SendButton->isVisibleTo(f));
         }},
        {"OkRadioButton", f->OkRadioButton, "Я подтверждаю поступление", f->EGAISTabItem, true,
         [&] {
             f->OkRadioButton->click();
             EXPECT_EQ(f->MessageMemo->toPlainText(), "Принимаем продукцию");
             EXPECT_TRUE(f->SendButton->isVisibleTo(f));
         }},
        {"CancelRadioButton", f->CancelRadioButton, "Я отказываюсь от поступления в полном объеме", f->EGAISTabItem, true,
         [&] {
             f->CancelRadioButton->click();
             EXPECT_EQ(f->MessageMemo->toPlainText(), "Отказываемся от принятия продукции");
             EXPECT_TRUE(f->SendButton->isVisibleTo(f));
         }},
        {"SendButton", f->SendButton, "Отправить", f->EGAISTabItem, false,
         [&] {
             f->CancelRadioButton->click();
             // Called on the spot, because the rejection has to be chosen first; the other entries
             // hand the built step over as it is.
             declined(f->SendButton, "Вы уверены что хотите полностью отказаться от всей продукции по накладной?")();
         }},
        {"SendRepealButton", f->SendRepealButton, "Отмена акта подтверждения", f->MainTabItem, true,
         declined(f->SendRepealButton, "Отправить запрос на отмену акта подтверждения?")},
        {"FinishButton", f->FinishButton, "Накладная уже подтверждена", f->MainTabItem, true,
         declined(f->FinishButton, "Отметить документ как принятый в ЕГАИС?")},
        {"DeleteButton", f->DeleteButton, {}, f->MainTabItem, true,
         declined(f->DeleteButton, "Вы действительно хотите удалить документ?")},
        {"TransferToShopButton", f->TransferToShopButton, "Переместить в магазин", f->MainTabItem, true,
         declined(f->TransferToShopButton, "Переместить весь товар в накадной на остатки магазина?")},
        {"TransferToSkladButton", f->TransferToSkladButton, "Вернуть на склад", f->MainTabItem, true,
         declined(f->TransferToSkladButton, "Переместить весь товар в накадной на остатки склада?")},
        {"CreateDocButton", f->CreateDocButton, "Переслать накладную", f->MainTabItem, true,
         [&] {
             bool seen = false;
             closeWhenShown("TEGAISRestsAddForm", seen);
             f->CreateDocButton->click();
             EXPECT_TRUE(kit::waitUntil([&seen] { return seen; }));
         }},
        {"ActWriteOffButton", f->ActWriteOffButton, "Списать, вернуть, продать товар по строке", f->RowInfoTabItem, true,
         [&] {
             bool seen = false;
             closeWhenShown("TEGAISRestsForm", seen);
             f->ActWriteOffButton->click();
             EXPECT_TRUE(kit::waitUntil([&seen] { return seen; }));
         }},
        {"RequestFormAButton", f->RequestFormAButton, "Запросить справку 1", f->RowInfoTabItem, true,
         [&] {
             ui.Expect(SI::message("Запрос отправлен"));
             f->RequestFormAButton->click();
             // The first request to the UTM in this test, which also confirms that the declined
             // commands above sent nothing.
             EXPECT_EQ(stand.issued().size(), 1);
         }},
        // Only where new register goods may be made.
        {"AddKassaProductButton", f->AddKassaProductButton, "В справочник кассы", f->RowInfoTabItem,
         Options->CanAddNewProduct(), {}},
    };
    walk(f, rows);
}

// "Списать, вернуть, продать товар по строке" opens the rests on the row's
// own party: its product, Form A, Form B and quantity.
TEST_P(TTNFrameTest, TheRowsWriteOffOpensTheRestsOnTheRowsParty)
{
    const int cod = store({{KeyA, 3, {}}, {KeyB, 1, {}}});
    // The shop's Form B of the row, as its notice gave it.
    edb().exec("update TTNRows set FormBRegID = 'FB-SHOP-2' where Identity = '2'");
    // Opened after the update, because the frame reads the waybill from the database when it
    // loads.
    open(cod);
    openRow(1);
    ASSERT_TRUE(frame->ActWriteOffButton->isVisibleTo(frame));
    EXPECT_EQ(frame->ActWriteOffButton->text(), "Списать, вернуть, продать товар по строке");
    QString seen;
    // Prepared before the click, so that the rests window is read and closed even if the click
    // does not return until then.
    kit::whenTrue([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TEGAISRestsForm *>(w) && w->isVisible())
                return true;
        return false;
    }, [&seen] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TEGAISRestsForm *>(w); f && f->isVisible()) {
                // Each row is written as alcohol code, Form A, Form B and quantity, ended by a
                // semicolon, so a second row would show in the string.
                for (const auto &r : f->Rests().Rows)
                    seen += QStringLiteral("%1/%2/%3/%4;").arg(r->Product.AlcCod, r->ARegID, r->BRegID).arg(r->Quantity);
                f->close();
            }
    });
    frame->ActWriteOffButton->click();
    // The shop's Form B is expected in place of the document's "FB-2", while Form A remains
    // "FA-2". One entry means that no other party came along.
    EXPECT_EQ(seen, frame->TTN()->Rows[1]->Product.AlcCod + "/FA-2/FB-SHOP-2/1;");
}

// The marks page has its search box: a typed part of a mark keeps the marks
// that hold it, also after the list is refilled.
TEST_P(TTNFrameTest, TheMarksPageSearchKeepsTheMarksThatHoldTheText)
{
    // One box is given in three entries. The serials 51, 52 and 63 are chosen so that the text
    // typed below fits one mark.
    const int cod = store({{KeyB, 3, {"B9:" + mark(KeyB, 51), "B9:" + mark(KeyB, 52), "B9:" + mark(KeyB, 63)}}});
    open(cod);
    openRow(0);
    frame->ShowMarksButtonClick();
    ASSERT_EQ(frame->TTNTabControl->currentWidget(), frame->MarksTabItem);
    ASSERT_TRUE(frame->MarkSearchBox);
    EXPECT_TRUE(frame->MarkSearchBox->isVisibleTo(frame));
    EXPECT_GE(frame->MarkSearchBox->minimumHeight(), 48);
    // Includes the header rows, so it is larger than the number of marks.
    const int all = frame->MarkListView->count();
    QTest::keyClicks(frame->MarkSearchBox, QStringLiteral("0000000063"));
    int visible = 0;
    for (int i = 0; i < frame->MarkListView->count(); ++i)
        visible += frame->MarkListView->item(i)->isHidden() ? 0 : 1;
    // Only the matching mark is left: headers are hidden by the search as well.
    EXPECT_EQ(visible, 1);
    // Fills the list again while the text is still in the box. All items are made anew, and the
    // filter must be applied to them once more.
    frame->ShowMarksButtonClick();
    EXPECT_EQ(frame->MarkListView->count(), all);
    visible = 0;
    for (int i = 0; i < frame->MarkListView->count(); ++i)
        visible += frame->MarkListView->item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, 1);
    frame->MarkSearchBox->clear();
    visible = 0;
    for (int i = 0; i < frame->MarkListView->count(); ++i)
        visible += frame->MarkListView->item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, all);
}

// On the rows page a scanner's code (fast keys, Enter) reaches the mark
// check wherever the keyboard is: in "Поиск", which keeps what it had, or on
// the list, whose type-ahead does not take it. A word typed by hand into
// "Поиск" still filters the rows.
TEST_P(TTNFrameTest, AScanOnTheRowsPageReachesTheCheckWhereverTheKeyboardIs)
{
    const QString m50 = mark(KeyB, 50), m51 = mark(KeyB, 51);
    const int cod = store({{KeyA, 3, {}}, {KeyB, 2, {"B9:" + m50 + "," + m51}}});
    open(cod);
    frame->ContentListBoxItemClick();
    ASSERT_EQ(frame->TTNTabControl->currentWidget(), frame->RowsTabItem);
    auto *search = frame->findChild<QLineEdit *>("RowsSearchEdit");
    ASSERT_NE(search, nullptr);
    QListWidget *list = frame->TTNRowsListView;
    const auto shownRows = [list] {
        int n = 0;
        // Starts at 1 to leave the header out of the count.
        for (int i = 1; i < list->count(); ++i)
            n += list->item(i)->isHidden() ? 0 : 1;
        return n;
    };
    // Puts the selection on the other row, so that its move to item 2 can only come from the scan.
    list->setCurrentRow(1);

    kit::scanTyped(search, m50);
    EXPECT_EQ(checkedMarks(), 1);
    EXPECT_EQ(panelText(), "Вино 2 0.75");
    // An empty box and both rows still shown mean that the characters of the scan were not taken
    // as a filter, not even in part.
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(list->currentRow(), 2);

    // Moves the selection away again, since the first scan already left it on the expected row.
    list->setCurrentRow(1);
    kit::scanTyped(list, m51);
    EXPECT_EQ(checkedMarks(), 2);
    EXPECT_EQ(list->currentRow(), 2);

    kit::typedByHand(search, "вино 1", true);
    EXPECT_EQ(search->text(), "вино 1");
    EXPECT_EQ(shownRows(), 1);
    // Typing by hand must not be taken for a scan, so the number of checked marks stays at 2.
    EXPECT_EQ(checkedMarks(), 2);
}

// Escape on the main page is the window's (back to the list); on the other
// pages it steps back to the main page.
TEST_P(TTNFrameTest, EscapeOnTheMainPageIsLeftToTheWindow)
{
    const int cod = store({{KeyA, 3, {}}});
    open(cod);
    // The result tells whether the frame used the key. False leaves it to the window, true means
    // the frame has stepped back itself.
    EXPECT_FALSE(frame->FrameKeyDown(27));
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->MainTabItem);
    frame->ContentListBoxItemClick();
    EXPECT_TRUE(frame->FrameKeyDown(27));
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->MainTabItem);
}

TEST_P(TTNFrameTest, ABoxCheckChecksEveryMarkOfTheBox)
{
    QStringList box1, box2;
    for (int i = 0; i < 12; ++i)
        box1 << mark(KeyA, i);
    // The serials start at 100 so that no mark of this box equals one of the first, which uses 0
    // to 11.
    for (int i = 0; i < 12; ++i)
        box2 << mark(KeyA, 100 + i);
    const int cod = store({{KeyA, 24, {"BOX1:" + box1.join(','), "BOX2:" + box2.join(',')}}});
    open(cod);
    openRow(0);
    // Five marks are checked one by one first, so that the box check meets a box that is partly
    // done.
    for (int i = 0; i < 5; ++i)
        frame->onReceiveData(box1[i]);
    // Two presses: the first hides the check panel, the second goes from the row to the rows page.
    frame->FrameKeyDown(27);
    frame->FrameKeyDown(27);
    frame->onReceiveData("BOX1");
    EXPECT_EQ(frame->WaitMarkForBox(), "BOX1");
    // A mark of the other box ends the waiting with an error, so the box code has to be scanned
    // again before the right mark counts.
    frame->onReceiveData(box2[0]);
    EXPECT_EQ(panelText(), "Ошибка! Эта марка не числится в упаковке. Повторите проверку");
    frame->onReceiveData("BOX1");
    frame->onReceiveData(box1[7]);
    // The message gives the 12 marks of the box and not only the 7 that were newly checked. The
    // counters tell the same against the 24 of the whole waybill.
    EXPECT_EQ(panelText(), "Проверена упаковка: \"BOX1\".\r\nПроверено марок: 12");
    EXPECT_EQ(checkedMarks(), 12);
    EXPECT_EQ(frame->CheckMarkFrame->CheckedLabel->text(), "12");
    EXPECT_EQ(frame->CheckMarkFrame->MarksCountLabel->text(), "24");
    // An ordinary barcode is neither a mark nor a box of this waybill.
    frame->onReceiveData("4600000000015");
    EXPECT_EQ(panelText(), "Код не распознан");
    // A waybill loaded while a box waits starts without it.
    frame->onReceiveData("BOX2");
    open(cod);
    EXPECT_TRUE(frame->WaitMarkForBox().isEmpty());
}

TEST_P(TTNFrameTest, TheAnswerPageChecksSupplierIdAndConnection)
{
    // One entry is enough to put the list into force: it names another supplier, so the one on the
    // waybill is no longer permitted.
    TCloudWhiteFSRARIDEntry other;
    other.fFSRARID = "010000000999";
    egais->SaveWhiteFSRARID(other);
    const int cod = store({{KeyA, 1, {}, "261"}});
    open(cod);
    {
        SI ui({SI::message("Данный поставщик не разрешен администратором для получения от него накладных. Отправка подтверждения "
                           "не возможна")});
        frame->SendEgaisButtonClick();
    }
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->MainTabItem);
    // Only waybills to the shop's own id are judged by the list.
    Options->SetFSRARID("030000000777");
    // The waybill is still addressed to the old id, so it does not count as one to the shop's own
    // id and the same supplier gets through.
    frame->SendEgaisButtonClick();
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->EGAISTabItem);
    // Cleared only in the loaded object, which is enough as the check looks there and not in the
    // database.
    frame->TTN()->RegID.clear();
    SI ui({SI::message("id накладной не определен. Отправка подтверждения не возможна")});
    frame->SendEgaisButtonClick();
}

// Tries each way an answer can be refused before anything is sent, first for lack of goods and
// then one missing right after another.
TEST_P(TTNFrameTest, AcceptanceIsRefusedWithoutReceivedGoodsOrTheRight)
{
    const int cod = store({{KeyA, 2, {}, "261"}});
    open(cod);
    openRow(0);
    // The only row is set to 0, so accepting would confirm a delivery of nothing.
    frame->RealQuantityEdit->setText("0");
    frame->SaveQuantityButtonClick();
    {
        SI ui({SI::message("В накладной не принята ни одна позиция. Укажите фактическое количество или отклоните накладную")});
        answer(true);
        frame->SendButtonClick();
    }
    openRow(0);
    // One of two bottles is a difference, which is what brings the right for differences into
    // play.
    frame->RealQuantityEdit->setText("1");
    frame->SaveQuantityButtonClick();
    login(&TUser::AcceptDifferencesEGAISTTN);
    {
        SI ui({SI::message("Вам запрещено принимать накладые ЕГАИС с расхождениями")});
        answer(true);
        frame->SendButtonClick();
    }
    {
        SI ui;
        frame->FrameKeyDown(27);
        // Each login denies one right: confirming covers both finishing and the repeal, rejecting
        // covers deletion, and changing the rests covers transfers.
        login(&TUser::AcceptEGAISTTN);
        ui.Expect(SI::message("Вам запрещено подтверждать накладые ЕГАИС"));
        frame->FinishButtonClick();
        ui.Expect(SI::message("Вам запрещено подтверждать накладые ЕГАИС"));
        frame->SendRepealButtonClick();
        login(&TUser::DeAcceptEGAISTTN);
        ui.Expect(SI::message("Вам запрещено отклонять накладые ЕГАИС"));
        frame->DeleteButtonClick();
        login(&TUser::RestsChangeEGAIS);
        ui.Expect(SI::message("Вам запрещено изменять остатки ЕГАИС"));
        frame->TransferToShopButtonClick();
    }
    // Checked once at the end for all the refusals above: no request went out and the status did
    // not move.
    EXPECT_TRUE(posted().isEmpty());
    EXPECT_EQ(count("select StatusCod from TTN"), 0);
}

TEST_P(TTNFrameTest, AMarkedRowDisagreeingWithItsMarksOpensTheInstructions)
{
    QStringList marks;
    for (int i = 0; i < 6; ++i)
        marks << mark(KeyA, i);
    // Stored in format 3, unlike most other tests, which use format 4.
    const int cod = store({{KeyA, 6, {"B:" + marks.join(',')}}}, 3);
    open(cod);
    openRow(0);
    // Checks 4 of the 6 marks, while the quantity saved below is 5, so the row contradicts its own
    // marks.
    for (int i = 0; i < 4; ++i)
        frame->onReceiveData(marks[i]);
    // Only hides the check panel; the row stays open for the quantity.
    frame->FrameKeyDown(27);
    frame->RealQuantityEdit->setText("5");
    frame->SaveQuantityButtonClick();
    int opened = 0;
    // Replaces the instructions window with a counter, which also keeps the test from waiting on a
    // real window. Teardown puts the old opener back.
    TEGAISTTNFrame::CheckMarkInfoOpener() = [&](QWidget *) { ++opened; };
    answer(true);
    frame->SendButtonClick();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(posted().isEmpty());
}

// Runs the same waybill twice: first with strict options, where the unchecked bottle stops the
// act, then with looser ones, where it is reported as missing.
TEST_P(TTNFrameTest, ADifferencesActListsTheUncheckedMarksAndMovesTheStatus)
{
    const QString m1 = mark(KeyA, 1), m2 = mark(KeyA, 2), m3 = mark(KeyA, 3);
    const int cod = store({{KeyA, 3, {"B:" + m1 + "," + m2 + "," + m3}}, {KeyB, 2, {}, "261"}});
    Options->SetNeedCheckTTNNewMarks(true);
    open(cod);
    openRow(0);
    frame->onReceiveData(m1);
    frame->onReceiveData(m2);
    frame->FrameKeyDown(27);
    openRow(1);
    frame->SaveQuantityButtonClick();   // the beer row as delivered
    // The beer is confirmed but one of the three marks is not, and one open row keeps the whole
    // waybill unchecked.
    EXPECT_FALSE(frame->TTN()->Checked());
    // Unchecked bottles block the acceptance.
    int opened = 0;
    TEGAISTTNFrame::CheckMarkInfoOpener() = [&](QWidget *) { ++opened; };
    answer(true);
    frame->SendButtonClick();
    EXPECT_EQ(opened, 1);
    // The third bottle is missing: with marks deciding only checked ones count.
    Options->SetNeedCheckTTNNewMarks(false);
    Options->SetNeedCheckTTN(false);
    open(cod);
    // Set to 2 to agree with the two checked marks. Left at 3 the row would not count as a
    // difference, and any number other than 2 would contradict the marks.
    frame->TTN()->Rows[0]->RealQuantity = 2;
    {
        SI ui({SI::answer("Вы зафиксировали расхождения", "OK"), SI::message("Акт подтверждения с расхождениями отправлен.")});
        answer(true);
        // The answer page words itself by the state of the waybill: with a difference both the
        // choice and the message mention it.
        EXPECT_EQ(frame->OkRadioButton->text(), "Я подтверждаю поступление с расхождениями");
        EXPECT_EQ(frame->MessageMemo->toPlainText(), "Принимаем продукцию. Имеются расхождения");
        frame->SendButtonClick();
    }
    ASSERT_EQ(posted(), QStringList{"/opt/in/WayBillAct_v4"});
    const QString xml = QString::fromUtf8(stand.issued().last().xml);
    // The act names the mark that is missing and not the ones received.
    EXPECT_TRUE(xml.contains(m3));
    EXPECT_FALSE(xml.contains(m1));
    // Sending an acceptance with differences sets status 3. Elsewhere a plain acceptance gives 1,
    // a rejection 2 and a repeal request 5.
    EXPECT_EQ(count("select StatusCod from TTN"), 3);
    EXPECT_EQ(count("select EGAISStatusCod from TTN"), 0);
    EXPECT_TRUE(logged("AcceptTTN", "Подтверждение накладной ЕГАИС N-1"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(frame->TTNTabControl->currentWidget(), frame->MainTabItem);
}

TEST_P(TTNFrameTest, RejectionRepealAndAnErrorAnswer)
{
    const int cod = store({{KeyA, 1, {}, "261"}});
    open(cod);
    // A stated refusal changes nothing.
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    {
        // The confirmation is scripted before the message, in the order in which sending raises
        // them.
        SI ui({SI::answer("полностью отказаться", "OK"), SI::message("Ошибка отправки акта.\r\n")});
        answer(false);
        frame->SendButtonClick();
    }
    EXPECT_EQ(count("select StatusCod from TTN"), 0);
    EXPECT_EQ(closed, 0);
    {
        SI ui({SI::answer("полностью отказаться", "Отмена")});
        // The answer page and the chosen answer survive both a failed and a declined attempt, so
        // the button can be pressed again directly.
        frame->SendButtonClick();
    }
    {
        SI ui({SI::answer("полностью отказаться", "OK"), SI::message("Акт отказа отправлен")});
        frame->SendButtonClick();
    }
    EXPECT_EQ(count("select StatusCod from TTN"), 2);
    EXPECT_TRUE(QString::fromUtf8(stand.issued().last().xml).contains("Rejected"));
    // Demo: the repeal counts as sent without a word to the UTM.
    const int before = stand.issued().size();
    facade->UTM().Demo = true;
    {
        // The question comes in demo mode too; only the request itself is left out.
        SI ui({SI::answer("Отправить запрос на отмену", "OK"), SI::message("Запрос отмены акта успешно отправлен.")});
        frame->SendRepealButtonClick();
    }
    EXPECT_EQ(stand.issued().size(), before);
    EXPECT_EQ(count("select StatusCod from TTN"), 5);
    EXPECT_EQ(frame->StatusLabel->text(), "Отправлен запрос отмены акта подтверждения. Ждет ответа от ЕГАИС");
    // One for the rejection and one for the repeal. The refused and the declined attempt did not
    // close the waybill.
    EXPECT_EQ(closed, 2);
}

TEST_P(TTNFrameTest, TransfersCarryUnmarkedRowsAndStepTheActNumber)
{
    {
        // The only row lists a mark, and marked goods are not moved to the shop's rests, so
        // nothing is left to transfer.
        const int cod = store({{KeyA, 1, {"B:" + mark(KeyA, 1)}}}, 4, "M1");
        open(cod);
        SI ui({SI::answer("остатки магазина", "OK"),
               SI::message("В накладной нет товара подлежащего перемещению на остатки магазина")});
        frame->TransferToShopButtonClick();
    }
    const int cod = store({{KeyA, 1, {"B:" + mark(KeyA, 2)}}, {KeyB, 4, {}, "261"}}, 4, "W2");
    open(cod);
    // A known starting number makes the steps visible: 42 after the first transfer, 43 after the
    // one without an answer.
    Options->SetLastActNumber(41);
    {
        SI ui({SI::answer("остатки магазина", "OK"), SI::message("Перемещение отправлено. Проверяйте статус на закладке \"Документы\"")});
        frame->TransferToShopButtonClick();
    }
    ASSERT_FALSE(posted().isEmpty());
    EXPECT_EQ(posted().last(), "/opt/in/TransferToShop");
    const QString xml = QString::fromUtf8(stand.issued().last().xml);
    // The act holds the unmarked row and leaves the marked one out without stopping the transfer.
    EXPECT_TRUE(xml.contains(alcOf(KeyB)));
    EXPECT_FALSE(xml.contains(alcOf(KeyA)));
    EXPECT_EQ(Options->LastActNumber(), 42);
    EXPECT_TRUE(Options->ReadDateTime(Id, "LastTransferToShop", QDateTime()).isValid());
    // A lost answer is not a refusal: EGAIS may hold that transfer, so its number is spent.
    stand.setLateMs(400);
    // The wait of 200 ms is shorter than the delay of 400 ms, so the answer comes too late
    // although the request arrived.
    facade->UTM().SetPostTimeoutMs(200);
    stand.failNext("POST", kit::UTMStandIn::Fault::Late);
    {
        SI ui({SI::answer("остатки магазина", "OK"), SI::message("Ответ УТМ не получен: запрос мог дойти до ЕГАИС")});
        frame->TransferToShopButtonClick();
    }
    EXPECT_EQ(Options->LastActNumber(), 43);
    // Demo mode sends no transfer.
    facade->UTM().Demo = true;
    SI ui({SI::message("Не доступно в демо или офлайн режиме")});
    frame->TransferToSkladButtonClick();
}

// Opens the protected entry point of the scanner thread, so that a test can hand it characters
// without a device.
struct FedScanner : TScanerThread {
    void feed(const QByteArray &chars) { ReceiveChars(chars); }
};

TEST_P(TTNFrameTest, AGoodsLinkAddsTheAlcoholCodeWithTheScannerLentToTheCatalogue)
{
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    DBKassaDataModule = &kassa;
    // Both globals point at locals of this test, so they are cleared on each way out, including
    // the return of a failed ASSERT.
    const auto unset = qScopeGuard([] {
        DBKassaDataModule = nullptr;
        ScanerThread = nullptr;
    });
    // Two goods with different barcodes, so that the search has to leave one out.
    for (auto [name, barcode] : {std::pair{"Хлеб", "4600000000022"}, std::pair{"Вино столовое", "4600000000015"}}) {
        TProduct p;
        p.ShortName = p.FullName = name;
        p.AddBarcode(barcode);
        kassa.SaveProduct(p, false);
    }
    FedScanner scanner;
    ScanerThread = &scanner;
    QStringList toFrame;
    // Stands in for the waybill as the scanner's receiver: whatever is collected here did not go
    // to the catalogue.
    scanner.SetOnReceiveData([&](const QString &code) { toFrame << code; });

    open(store({{KeyA, 6, {}}}));
    openRow(0);
    {
        // Not linked yet: editing finds nothing.
        SI ui({SI::choose("Выберите действие", "Редактировать товар кассы"), SI::message("Не найден товар кассы по коду АП")});
        frame->AddKassaProductButtonClick();
    }
    QString searched;
    // The click below does not return while the catalogue is open, so these steps are queued first
    // and run from its event loop. They wait until the catalogue is visible, because the choice of
    // the action comes before it.
    QTimer::singleShot(0, [&] {
        TKassaSpravForm *sprav = nullptr;
        ASSERT_TRUE(kit::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TKassaSpravForm *>(w); f && f->isVisible())
                    sprav = f;
            return sprav != nullptr;
        }));
        // The scanned barcode reaches the open catalogue, not the waybill.
        scanner.feed("4600000000015\r");
        // The search follows the scan with some delay, so events are processed and the list
        // repainted until only the matching product is left.
        ASSERT_TRUE(kit::waitUntil([&] {
            QApplication::processEvents();
            sprav->ProductsListView->viewport()->repaint();
            return sprav->ProductsListView->ItemCount() == 1;
        }));
        searched = sprav->SearchEdit->text();
        sprav->ProductsListViewItemClickEx(0, sprav->ProductsListView->Items().Item(0), QString());
    });
    {
        SI ui({SI::choose("Выберите действие", "Присоединить товар ЕГАИС к товару в кассе")});
        frame->AddKassaProductButtonClick();
    }
    EXPECT_EQ(searched, "4600000000015");
    // While the catalogue was open the former receiver got nothing, so the code was handed to one
    // place only.
    EXPECT_TRUE(toFrame.isEmpty());
    TProduct linked;
    // Looked up in the database by the alcohol code of the row, which shows that the link was
    // saved with the product found by its barcode.
    ASSERT_TRUE(kassa.FindByAPCode(alcOf(KeyA), linked));
    EXPECT_EQ(linked.ShortName, "Вино столовое");
    // The waybill has its scanner back.
    scanner.feed("4600000000022\r");
    // After the catalogue closes the former receiver must be in place again. The carriage return
    // ends the code and is not part of it.
    ASSERT_TRUE(kit::waitUntil([&] { return !toFrame.isEmpty(); }));
    EXPECT_EQ(toFrame, QStringList{"4600000000022"});
}

// A seeded fault trial of the acceptance: whatever the UTM does, one waybill
// gives at most one act; "sent" means exactly one and the status moves; a
// refusal posts none; a lost answer is never read as a refusal.
// MIRVALT_UTM_SEED repeats another run.
TEST_P(TTNFrameTest, AcceptanceSeededFaultTrialOneWaybillAtMostOneAct)
{
    const QByteArray fixed = qgetenv("MIRVALT_UTM_SEED");
    const unsigned seed = fixed.isEmpty() ? 20261227u : fixed.toUInt();
    // Kept in the test results, so that a failing run can be repeated with its seed.
    RecordProperty("seed", std::to_string(seed));
    stand.setLateMs(400);
    // Shorter than the delay set above, so a late answer counts as no answer.
    facade->UTM().SetPostTimeoutMs(200);
    // About four requests in ten meet a fault, and the seed decides which ones and of what kind.
    stand.setRandomFaults(0.4, seed);
    int sent = 0, refused = 0, unknown = 0;
    for (int i = 1; i <= 16; ++i) {
        const QString regId = "F" + QString::number(i);
        const int cod = store({{KeyA, 2, {}}}, 4, regId);
        open(cod);
        answer(true);
        // The message is accepted whatever it says, since the outcome is not known beforehand. The
        // text is then read back to choose the branch.
        SI ui({SI::message()});
        frame->SendButtonClick();
        ASSERT_EQ(ui.AskedSoFar().size(), 1);
        const QString said = ui.AskedSoFar()[0].text;
        int acts = 0;
        // Goes over everything issued so far and picks out this waybill. The brackets keep "F1"
        // from also matching "F10" to "F16".
        for (const auto &issued : stand.issued())
            acts += issued.path == "/opt/in/WayBillAct_v4" && QString::fromUtf8(issued.xml).contains(">" + regId + "<");
        const int status = count("select StatusCod from TTN where Cod = " + QString::number(cod));
        if (said == "Акт подтверждения отправлен") {
            ++sent;
            EXPECT_EQ(acts, 1) << regId.toStdString();
            EXPECT_EQ(status, 1) << regId.toStdString();
        } else if (said.startsWith("Ответ УТМ не получен")) {
            ++unknown;
            // Without an answer the act may or may not have arrived, so 0 and 1 are both right,
            // but the status must not claim that it was sent.
            EXPECT_LE(acts, 1) << regId.toStdString();
            EXPECT_EQ(status, 0) << regId.toStdString();
        } else {
            ++refused;
            EXPECT_TRUE(said.startsWith("Ошибка отправки акта.")) << said.toStdString();
            // After a stated refusal the stand must hold no act for this waybill, otherwise
            // sending again would create a second one.
            EXPECT_EQ(acts, 0) << regId.toStdString() << " " << said.toStdString();
            EXPECT_EQ(status, 0) << regId.toStdString();
        }
    }
    // Applies only to the built-in seed; with a seed from the environment a run need not contain
    // all three outcomes.
    if (fixed.isEmpty()) {
        // The fixed seed gives every kind of outcome.
        EXPECT_GT(sent, 0);
        EXPECT_GT(refused, 0);
        EXPECT_GT(unknown, 0);
    }
}

MIRVALT_DB_TEST_SUITE(TTNFrameTest);

} // namespace
