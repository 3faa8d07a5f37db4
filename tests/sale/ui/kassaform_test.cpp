/*
 * Drives the sale screen as a cashier would, over a SQLite register database, and checks the
 * receipt, the labels and the frame that result. A test stores goods and settings, opens the
 * screen, sends scans through onReceiveData or key events, lets queued events run with settle(),
 * then reads the active frame and the receipt list. ScriptedInteraction stands in for prompts.
 * Settings, the database and several global pointers are shared by the screens opened within a
 * test, so they are set before opening and put back afterwards.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/checkrow.h"
#include "core/barcodeutils.h"
#include "kit/waitfor.h"
#include "kit/freeport.h"
#include "kit/httpstandin.h"
#include "kit/scriptedinteraction.h"
#include "sale/checkviewtext.h"
#include "fiscal/kassacheckstore.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformdiscountframe.h"
#include "sale/ui/kassaformalcomarkframe.h"
#include "sale/ui/kassaformfaceframe.h"
#include "sale/ui/kassaformmarkframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "sale/ui/markpicture.h"
#include "sale/ui/querymarksform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "fiscal/scanerthread.h"
#include "fiscal/ui/foodscanerframe.h"
#include "fiscal/ui/scalesform.h"
#include "core/ui/myinputquery.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/producteditframe.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/utm.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/workplacelist.h"
#include "services/getproductinfothread.h"
#include "sale/saleports.h"
#include "core/db/query.h"
#include "ui/listview/listitemappearance.h"
#include <QScreen>
#include "fiscal/nonfr.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemdrawable.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "core/ui/texttone.h"
#include "core/ui/buttonsframe.h"
#include "core/log.h"
#include "core/ui/valuelabel.h"
#include "core/ui/wraprowlayout.h"
#include "core/datetimeutils.h"
#include "catalog/dbusersdatamodule.h"
#include "kit/recordingfr.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaformtablesframe.h"
#include "sale/ui/kassaserviceframe.h"
#include "core/ui/myinputquery.h"
#include "core/ui/widgetuserinteraction.h"
#include <functional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QClipboard>
#include <QDate>
#include <QTime>
#include <atomic>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

// Runs what the last action left in the event queue. processEvents() alone does not carry out
// deleteLater() requests made at this loop level, so the DeferredDelete events are sent explicitly
// first. Three passes let work that was queued by one pass, such as a frame replaced during a
// resize, be finished by the next. It does not wait for time or for other threads; for those the
// tests use kit::waitUntil.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

TEST(CheckViewTextTest, SumsAndCalculationLines)
{
    kit::SettingsScope settings;
    QString r, k;
    // SplitSumma fills two strings for two labels of different size. The first holds the whole
    // part with its thousands grouped by spaces, the second the kopecks with the point in front,
    // so joining them gives the full sum: "1 234 567" and ".80". A round sum still has its second
    // part, ".00".
    CheckViewText::SplitSumma(money("1234567.80"), r, k);
    EXPECT_EQ(r + "|" + k, "1 234 567|.80");
    CheckViewText::SplitSumma(money("5"), r, k);
    EXPECT_EQ(r + "|" + k, "5|.00");

    TCheckRow row;
    row.SetPrice(money("10.00"));
    row.SetQuantity(2);
    EXPECT_EQ(CheckViewText::CalcLine(row, false), "2 * 10.00 =");
    row.SetDiscountProc(5);
    row.SetDiscountSumma(money("1.00"));
    EXPECT_EQ(CheckViewText::CalcLine(row, false), "2 * 10.00 - 1.00(5%) =");
    // A negative discount is a surcharge. Percent and amount both carry the minus, and the line
    // turns it into a plus sign with unsigned figures: -1.00 and -5 become "+ 1.00(5%)". The sign
    // must not be printed twice.
    row.SetDiscountProc(-5);
    row.SetDiscountSumma(money("-1.00"));
    EXPECT_EQ(CheckViewText::CalcLine(row, false), "2 * 10.00 + 1.00(5%) =");
    // With the second argument true the percent in brackets is left out and the amount stays, so
    // the same row reads "2 * 10.00 + 1.00 =".
    EXPECT_EQ(CheckViewText::CalcLine(row, true), "2 * 10.00 + 1.00 =");
}

// The sale screen over a real register database, started on device-less
// registers and driven by keys and scans.
class KassaFormTest : public catalogtest::KassaDBTest {
protected:
    // Prepares what the form reaches through globals before a test creates it. DBKassaDataModule
    // and the store both get a bare pointer to the fixture's database, so they must be taken down
    // before the database is. Users and EGAIS are switched off as the starting point, and tests
    // that need them turn them on before opening the screen.
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or a fatal assertion in the base SetUp leaves that function alone and returns
        // here as if nothing had happened. Without this check the lines below would go on to use a
        // database that may not have been made.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    // Takes things down in the reverse order of their use: the form holds a reference to the
    // database, so it goes first, and settle() finishes deletions it has queued. Then the store
    // and the global pointer go, and the base class comes last. Deleting is a no-op if the test
    // opened no screen or the screen has already gone, because the QPointer is null then.
    void TearDown() override
    {
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
public:
    // Creates the screen and lets it start. The tick of the status thread and the register factory
    // are set between construction and show(), because the registers are connected while the
    // start-up events run in settle(). The assertions return from this method and not from the
    // calling test, so a caller that must stop on failure asks HasFatalFailure(). A former screen
    // is not deleted here: the pointer is just overwritten, so delete it first.
    void open(QSize size = QSize(1024, 768))
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(size);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        ASSERT_TRUE(face());
    }
    // Looks the receipt view up afresh at each call, because turning the window replaces that
    // frame while the form lives on. Prefer calling it again after a resize to keeping the
    // pointer. The result is null if the current view is of another type.
    TKassaFormFaceFrame *face() const { return qobject_cast<TKassaFormFaceFrame *>(form->KassaFormFaceFrame); }
    // Sends one press per character straight to the form, whatever widget has the focus. The key
    // code is Key_unknown, so the receiver has to work from the text of the event, and shortcuts
    // bound to key codes do not fire. Use QTest::keyClick for Enter, Escape and the function keys.
    void typeText(const QString &text)
    {
        // Key events as a keyboard-mode scanner sends them, any layout.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form, &press);
        }
    }
    // Stores non-alcoholic goods and returns their code in the catalogue, which a test can put
    // into a receipt row by hand. An empty barcode stores goods without one. A price of "0" is
    // used on purpose by many tests: a scan of such goods opens the row editor where priced goods
    // go straight into the receipt.
    int goods(const QString &name, const QString &barcode, const char *price)
    {
        TProduct p;
        p.ShortName = p.FullName = name;
        p.Price = money(price);
        p.SetProductType(ptNotAlcohol);
        if (!barcode.isEmpty())
            p.AddBarcode(barcode);
        return kassa->SaveProduct(p, false);
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    // Guarded, since closing the screen may destroy it during event processing. Tests can then ask
    // isNull() after a close, and TearDown does not delete it twice.
    QPointer<TKassaForm> form;
};

TEST_P(KassaFormTest, ScannedRowShowsInTheCheckView)
{
    ScriptedInteraction script;
    goods("Сервиз", "4600000000011", "1234567.80");
    open();
    form->onReceiveData("4600000000011");
    settle();
    ASSERT_EQ(face()->RowsListView->Items().Count(), 1);
    TListViewItem *item = face()->RowsListView->Items().Item(0);
    EXPECT_EQ(item->Data("NameText").toString(), "Сервиз");
    EXPECT_EQ(item->Data("SummText").toString(), "1 234 567");
    EXPECT_EQ(item->Data("KopText").toString(), ".80");
    // The calculation line keeps the price ungrouped, "1234567.80", while the row's sum and the
    // receipt total are grouped and split into two labels.
    EXPECT_EQ(item->Data("QuantityText").toString(), "1 * 1234567.80 =");
    EXPECT_EQ(face()->CheckSummaLabel->text(), "1 234 567");
    EXPECT_EQ(face()->CheckSummaKopLabel->text(), ".80");
    EXPECT_EQ(face()->EnterButton->text(), "Закрыть чек");
}

// A receipt left open comes back with its notice, which stays on the screen
// until the cashier acts; a scan then gives the usual prompt.
TEST_P(KassaFormTest, TheRestoredReceiptNoticeStaysUntilTheCashierActs)
{
    ScriptedInteraction script;
    const int kefir = goods("Кефир", "4600000000011", "70.00");
    // The open receipt is written straight to the database before a screen exists, as if an
    // earlier run had left it. Status csNew with a current date is what the start-up of the screen
    // picks up and restores.
    TCheck left;
    left.Status = csNew;
    left.DocDate = QDateTime::currentDateTime();
    auto row = std::make_unique<TCheckRow>();
    row->Product.Cod = kefir;
    row->Product.ShortName = "Кефир";
    row->SetPrice(money("70.00"));
    row->SetQuantity(2);
    // release() hands the row over to the receipt, which keeps its rows in smart pointers of its
    // own. Passing row.get() instead would have the row freed twice.
    left.AddRow(row.release());
    ASSERT_TRUE(kassa->SaveCheck(left, false));
    open();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    // The status thread's first round reaches the screen: what it shows leaves
    // the notice alone.
    ASSERT_TRUE(kit::waitUntil([&] { return form->TimerLabel->text() != "---"; }));
    settle();
    EXPECT_EQ(face()->MessageLabel->text(), "Восстановлен не закрытый чек");
    // The scanned goods are the ones already in the restored receipt, so the row count stays at 1.
    // The point of the scan is the message line: the ordinary prompt has to replace the notice.
    form->onReceiveData("4600000000011");
    settle();
    EXPECT_NE(face()->MessageLabel->text(), "Восстановлен не закрытый чек");
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 1);   // the same goods: one more of them
    // A key the cashier presses also lets it go.
    delete form.data();
    settle();
    // Deleting the form did not close the receipt, so it is still open in the database and a
    // second screen restores it with the same notice.
    open();
    EXPECT_EQ(face()->MessageLabel->text(), "Восстановлен не закрытый чек");
    // Pressing a key releases the notice but does not wipe its text. After "5" and Escape the same
    // words are still there, and they change when the next prompt is due. NewRow() brings that
    // prompt about without another scan.
    QTest::keyClicks(form, "5");
    QTest::keyClick(form, Qt::Key_Escape);   // the typed digit is cleared
    EXPECT_EQ(face()->MessageLabel->text(), "Восстановлен не закрытый чек");
    form->Sale().NewRow();                   // the next prompt now shows
    EXPECT_NE(face()->MessageLabel->text(), "Восстановлен не закрытый чек");
    // A window turned after the start (a window manager's late resize) keeps
    // the notice in the frame built for the new side.
    delete form.data();
    settle();
    open();
    form->resize(768, 1024);
    settle();
    // The portrait view is a new object, so the notice has to be carried over from the landscape
    // one. The cast proves that the turn took place; without it the text could be read from the
    // old view.
    auto *vertical = qobject_cast<TKassaFormFaceVertFrame *>(form->KassaFormFaceFrame);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->MessageLabel->text(), "Восстановлен не закрытый чек");
}

// Opened from a fresh installation's small menu, the screen has no receipt
// yet when it shows: once the receipt is built it grows to four whole rows
// (or to the whole free area), with the clock and the UTM in the top bar.
TEST_P(KassaFormTest, TheScreenOpensWithFourReceiptRowsOnceItsReceiptIsBuilt)
{
    // Both EGAIS settings are on so that the UTM block has its place in the top bar. That bar
    // takes height from the receipt list, which makes this the tighter case for fitting four rows.
    Options->SetUseEGAIS(true);
    Options->SetSendEGAIS(true);
    open(QSize(676, 500));
    const QRect area = form->screen()->availableGeometry();
    TListViewBase *rows = face()->RowsListView;
    const int row = rows->ItemAppearance().ItemHeight() + rows->ItemBottomOffset();
    // Counts the rows that fit in full. The integer division drops a partly shown one: with a
    // viewport of 430, offsets of 5 and 5 and a row of 100, it gives (430 - 10) / 100 = 4. The row
    // height includes the gap below the item.
    auto whole = [&] { return (rows->viewport()->height() - rows->OffsetTop() - rows->OffsetBottom()) / row; };
    // On a low screen four rows may not fit, so a window that has grown to within 40 pixels of the
    // free height is accepted too. The figures are printed on failure because the outcome depends
    // on the display the test runs on.
    EXPECT_TRUE(whole() >= 4 || form->height() >= area.height() - 40) << whole() << " rows in " << form->height();
    const int height = form->height();
    // What the status round shows later takes no row: its place was kept.
    ASSERT_TRUE(kit::waitUntil([&] { return form->TimerLabel->text() != "---"; }));
    // The UTM report is made here by hand, after the first status round is known to have arrived.
    // If the block's room were not reserved from the start, showing it now would change the window
    // height or push a row out.
    form->ShowUTMDown(true);
    settle();
    EXPECT_EQ(form->height(), height);
    EXPECT_TRUE(whole() >= 4 || form->height() >= area.height() - 40) << whole() << " rows in " << form->height();
}

TEST_P(KassaFormTest, TypedAmountAndEnterMakeAFreeSumRow)
{
    ScriptedInteraction script;
    // The row made from a typed amount has no goods behind it, so its name comes from this
    // setting. Setting it here makes the expected name independent of the default.
    Options->SetSummaTowarName("Товар на сумму");
    open();
    typeText("150,5");
    // The comma stays in the input field as typed and is read as a decimal point when Enter is
    // pressed: "150,5" becomes 150.50. The field is then emptied for the next entry.
    EXPECT_EQ(face()->InputEdit->text(), "150,5");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    ASSERT_EQ(face()->RowsListView->Items().Count(), 1);
    EXPECT_EQ(face()->RowsListView->Items().Item(0)->Data("NameText").toString(), "Товар на сумму");
    EXPECT_EQ(face()->CheckSummaLabel->text() + face()->CheckSummaKopLabel->text(), "150.50");
    EXPECT_TRUE(face()->InputEdit->text().isEmpty());
}

TEST_P(KassaFormTest, PortraitWindowGetsTheVerticalViewAndTurningSwapsItOnce)
{
    ScriptedInteraction script;
    open(QSize(768, 1024));
    EXPECT_TRUE(qobject_cast<TKassaFormFaceVertFrame *>(form->KassaFormFaceFrame));
    form->resize(1024, 768);
    settle();
    // The frame's address is kept so that the second resize can be told from the first. 1100x800
    // is still wider than high, and the very same object must be there afterwards. A frame rebuilt
    // for each resize would show correct contents and still fail this comparison.
    TKassaFormFaceBaseFrame *landscape = form->KassaFormFaceFrame;
    EXPECT_FALSE(qobject_cast<TKassaFormFaceVertFrame *>(landscape));
    form->resize(1100, 800);
    settle();
    EXPECT_EQ(form->KassaFormFaceFrame, landscape);   // same orientation: reused
}

// The new-product form of an unknown barcode, with all of its buttons, fits
// a 1024 px screen, and the window is 1024 wide again once it is saved.
TEST_P(KassaFormTest, NewProductFormKeepsTheWindowWithin1024)
{
    ScriptedInteraction script;
    open();
    // No goods with this barcode are stored, which is why the scan opens the row editor as a
    // new-goods form. Choosing the alcohol kind afterwards brings up the EGAIS button, so the
    // widest set of buttons is measured.
    form->onReceiveData(MakeEAN13(460, 777));
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    editor->AlcButton->click();
    settle();
    for (QWidget *b : std::initializer_list<QWidget *>{editor->ChangeNameButton, editor->EditProductButton,
                                                        editor->ChoiseEGAISButton, editor->AlcButton,
                                                        editor->NoAMButton, editor->NotAlcButton})
        EXPECT_TRUE(b->isVisible());
    // Both limits matter. The size hint is what the layout would demand of the window, and
    // minimumSize is a limit set on the form itself. If either one went over 1024, the window
    // could not be brought back to the screen's width.
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
    EXPECT_LE(form->minimumSize().width(), 1024);
    EXPECT_EQ(form->width(), 1024);
    for (QPushButton *b : editor->findChildren<QPushButton *>()) {
        if (b->isVisible()) {
            // The point is the button's right edge, translated from its own coordinates to those
            // of the form. A button pushed partly out of the window fails here though isVisible()
            // is still true for it.
            EXPECT_LE(b->mapTo(form, QPoint(b->width(), 0)).x(), form->width()) << b->text().toStdString();
        }
    }

    // Back to the non-alcoholic kind, for which a name and a price are enough: Enter then stores
    // the goods and closes the editor, and the window's width can be checked after the frame has
    // gone.
    editor->NotAlcButton->click();
    editor->ProductNameMemo->setText("Печенье овсяное");
    typeText("59");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    EXPECT_EQ(form->width(), 1024);
}

// The new-product form with the alcohol type chosen, in a window of the height a
// 1024x768 screen leaves it (title bar and panel taken), with the clock shown
// (the top bar then takes two rows): no two visible fields of the form
// overlap, and every control lies inside the window. A field in a scrolled
// panel counts with the part its viewport shows.
TEST_P(KassaFormTest, NewProductFormFitsA1024x768WindowWithoutOverlaps)
{
    ScriptedInteraction script;
    for (const QSize size : {QSize(1024, 768), QSize(1024, 697)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        open(size);
        // No larger than the screen it stands for, whatever its rows ask.
        form->setMaximumSize(size);
        settle();
        form->onReceiveData(MakeEAN13(460, 778));
        settle();
        form->ShowClock(QStringLiteral("28.12.26 04:52"));
        auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
        ASSERT_TRUE(editor);
        editor->AlcButton->click();
        // The name look-up's answer changes the callout and so the layout:
        // measure once it came and the layout followed.
        ASSERT_TRUE(kit::waitUntil([&] { return !editor->GetProductInfoAniIndicator->isVisible(); }));
        settle();
        EXPECT_LE(form->height(), size.height());
        // Gives the part of a widget that can really be seen, in form coordinates. Starting from
        // the widget's rectangle, it climbs the parents and, at each one that is the viewport of a
        // scroll area, cuts the rectangle down to that viewport. A field 48 high of which 20 lie
        // above the viewport's lower edge is returned with height 20, and one scrolled out
        // entirely is returned empty.
        auto shown = [this](QWidget *w) {
            QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
            for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
                if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
                    r &= QRect(p->mapTo(form, QPoint(0, 0)), p->size());
            return r;
        };
        auto name = [](QWidget *w) {
            auto *b = qobject_cast<QAbstractButton *>(w);
            return (w->objectName() + " " + (b ? b->text() : QString(w->metaObject()->className()))).toStdString();
        };
        // Collects the visible line edits and buttons. Those with an empty shown part are left
        // out, since a field scrolled out of view is neither outside the window nor in another
        // one's way. The height test uses the widget's full height, so a field that is partly
        // scrolled away is not taken for a small one.
        QList<QWidget *> fields;
        for (QWidget *w : editor->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w))
                || shown(w).isEmpty())
                continue;
            fields << w;
            const QRect r = shown(w);
            EXPECT_TRUE(form->rect().contains(r)) << name(w) << " " << r.y() << "+" << r.height();
            EXPECT_GE(w->height(), 48) << name(w);
        }
        // Compares each pair once by starting the inner index after the outer one. The shown parts
        // are compared and not the full rectangles, otherwise a field scrolled under a
        // neighbouring panel would be reported as an overlap.
        for (int i = 0; i < fields.size(); ++i)
            for (int j = i + 1; j < fields.size(); ++j)
                EXPECT_FALSE(shown(fields[i]).intersects(shown(fields[j]))) << name(fields[i]) << " / " << name(fields[j]);
        // The name, the one field typed in, is on the screen.
        EXPECT_GE(shown(editor->ProductNameMemo).height(), 48);
        // The screen is closed without saving, so the barcode is still unknown when the next size
        // opens and the same new-goods form appears.
        delete form.data();
        settle();
    }
}

TEST_P(KassaFormTest, RowEditorPriceTypingAndScannedBarcodeAsPrice)
{
    // One message is expected in the whole test: the one given when a barcode is entered as the
    // price. The other refusals here, such as the second decimal point, must pass without a
    // prompt.
    ScriptedInteraction script({ScriptedInteraction::message("Вы считали штрихкод товара! Введите цену!")});
    goods("Конфеты", "4600000000011", "0");
    open();
    form->onReceiveData("4600000000011");   // no price: the row editor opens
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(form->FramesTabShown());
    editor->PriceEnterLabel->setText("99.00");
    // This flag marks the shown price as a value to be replaced. The first typed character wipes
    // "99.00" where it would otherwise be appended, and so "12,5" gives "12.5", with the comma
    // turned into a point.
    editor->valueFirstEdit = true;
    typeText("12,5");
    EXPECT_EQ(editor->PriceEnterLabel->text(), "12.5");
    typeText(".");
    EXPECT_EQ(editor->PriceEnterLabel->text(), "12.5");   // a second point is refused

    // A scanner in keyboard mode can drop a whole barcode into the price field. The check digit
    // makes such a number recognisable, so Enter refuses it, empties the field and leaves the
    // editor open for the real price. The assertion before Enter makes sure that the test value
    // does pass as an EAN.
    editor->PriceEnterLabel->setText(MakeEAN13(460, 77));
    ASSERT_TRUE(IsValidEAN(editor->PriceEnterLabel->text()));
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_TRUE(editor->PriceEnterLabel->text().isEmpty());
    EXPECT_TRUE(form->FramesTabShown());

    typeText("25");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    ASSERT_EQ(face()->RowsListView->Items().Count(), 1);
    EXPECT_EQ(face()->RowsListView->Items().Item(0)->Data("SummText").toString(), "25");
}

TEST_P(KassaFormTest, MarkPromptsCheckTheFormOfTheCode)
{
    ScriptedInteraction script;
    Options->SetUseEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    open();
    TProduct p;
    p.ShortName = "Вино";
    p.Price = money("500.00");
    p.SetProductType(ptAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    form->onReceiveData("4600000000011");
    settle();
    auto *alco = qobject_cast<TKassaFormAlcoMarkFrame *>(form->ActiveFrame);
    ASSERT_TRUE(alco);
    EXPECT_EQ(alco->MarkProductNameLabel->text(), "Вино");
    // Typed in the Russian layout: converted before it is processed.
    const QString latin = "22N" + QString(20, '0') + "1123" + "0123456789" + QString(31, 'B');
    QApplication::clipboard()->setText(RussianLayoutToLatin(latin) == latin ? latin.toLower() : latin);
    QString russian;
    // The two strings list the same keys in the same order, one per layout, so an index in the
    // first gives the Russian letter in the second: N becomes Т and B becomes И. Digits are not in
    // the list and pass unchanged. The mark therefore starts as "22Т" when typed.
    const QString from = "QWERTYUIOPASDFGHJKLZXCVBNM", to = "ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
    for (QChar c : latin)
        russian += from.contains(c) ? to[from.indexOf(c)] : c;
    // Checks the helper strings before the form is involved. If this conversion failed, the
    // refusal on the prompt would look like an error of the screen.
    ASSERT_EQ(RussianLayoutToLatin(russian).toUpper(), latin);
    typeText(russian);
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    // The receipt keeps the converted, upper-case code and not the letters that were typed. The
    // code has 3 + 20 + 4 + 10 + 31 = 68 characters, a form which this prompt accepts.
    EXPECT_EQ((*form->Sale().FRList)[0]->Check->GetRow(0)->AM, latin);

    // The marking code prompt refuses an EAN.
    TProduct shoes;
    shoes.ShortName = "Кеды";
    shoes.Price = money("2000.00");
    shoes.SetProductType(ptNotAlcohol);
    shoes.SetMarkedType(mtFootWear);
    shoes.AddBarcode("4600000000028");
    kassa->SaveProduct(shoes, false);
    form->onReceiveData("4600000000028");
    settle();
    auto *mark = qobject_cast<TKassaFormMarkFrame *>(form->ActiveFrame);
    ASSERT_TRUE(mark);
    // Skipping the mark has not been allowed in this test, so the button for selling without one
    // is hidden and Escape is the way out. Escape drops the pending goods: the prompt closes
    // without a code being accepted.
    EXPECT_FALSE(mark->NotMarkedButton->isVisible());
    const QString ean = MakeEAN13(460, 35);
    typeText(ean);
    QTest::keyClick(form, Qt::Key_Return);
    EXPECT_EQ(mark->AMMessageLabel->text(), "Считан некорректный код: " + ean);
    EXPECT_TRUE(form->FramesTabShown());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->FramesTabShown());
}

// An excise mark of 150 characters typed in by a keyboard-mode scanner, after
// a refused code of 150: the bottle's 250-character name, the refusal and the
// mark show on the prompt, the window stays within a 1024 px screen, and once
// the prompt closes the window has the size it had before it.
TEST_P(KassaFormTest, ALongMarkKeepsTheWindowWithinTheScreenAndItsSizeComesBack)
{
    ScriptedInteraction script;
    Options->SetUseEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    TProduct p;
    // The phrase is 66 characters long; four of them make 264, cut to 250. A long name with spaces
    // can wrap, whereas the codes below have no place to break, so the prompt has to cope with
    // both.
    p.ShortName = QStringLiteral("Вино игристое розовое брют «Шато Гран Резерв», выдержка в бочках, ").repeated(4).left(250);
    p.Price = money("500.00");
    p.SetProductType(ptAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    // 3 + 147 = 150 characters, as long as the accepted mark but of the wrong form. The refusal
    // repeats the code in its message, which puts a second unbroken 150-character text on the
    // prompt.
    const QString refused = "22N" + QString(147, 'A');
    // 21 characters are followed by 129 from a repeated pattern of 20 (7 * 20 = 140, cut to 129),
    // which makes 150. The assertion below guards this sum if the pattern is edited.
    const QString mark = "236303714937391018001" + QString("7HKQ4ZJ2Y0W9L3XB5C8D").repeated(7).left(129);
    ASSERT_EQ(mark.size(), 150);
    // A window of a 1024x768 screen, and one opened small that the prompt grows.
    for (const QSize size : {QSize(1024, 768), QSize(700, 420)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        open(size);
        // Read from the form and not taken from the requested size, because the screen may have
        // grown to fit its receipt rows when it opened. This is the size that has to come back
        // after Escape.
        const QSize before = form->size();
        form->onReceiveData("4600000000011");
        settle();
        auto *alco = qobject_cast<TKassaFormAlcoMarkFrame *>(form->ActiveFrame);
        ASSERT_TRUE(alco);
        typeText(refused);
        QTest::keyClick(form, Qt::Key_Return);
        typeText(mark);
        // The mark is typed without Enter, so it is still on the prompt when the layout is
        // measured, next to the message about the refused code. With Enter a good mark would close
        // the prompt.
        settle();
        EXPECT_EQ(alco->AMTextLabel->text(), mark);
        EXPECT_EQ(alco->AMMessageLabel->text(), "Считана некорректная марка: " + refused);
        EXPECT_LE(form->minimumSizeHint().width(), 1024);
        EXPECT_LE(form->width(), std::max(1024, before.width()));
        for (QWidget *w : std::initializer_list<QWidget *>{alco->MarkProductNameLabel, alco->AMTextLabel,
                                                            alco->AMMessageLabel, alco->ChangeProductFromMarkButton,
                                                            alco->QueryBarcodeButton, form->CancelButton}) {
            const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(form->rect().contains(r)) << w->objectName().toStdString() << " " << r.x() << "+" << r.width();
        }
        QTest::keyClick(form, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(form->FramesTabShown());
        EXPECT_EQ(form->size(), before);
        // The size hint has to shrink back as well. If a hidden prompt kept its long texts in the
        // layout, the window would have its old size now but would jump at the next layout.
        EXPECT_LE(form->minimumSizeHint().width(), before.width());
        delete form.data();
        settle();
    }
}

TEST_P(KassaFormTest, StatusThreadShowsTheLocalUTMDownWithItsRestartButton)
{
    ScriptedInteraction script;
    Options->SetUseEGAIS(true);
    Options->SetUtmHost("127.0.0.1");
    // A free port has no one listening, so the connection is refused at once and the thread
    // reports the UTM as down without waiting for a timeout. The host must be the local machine
    // for the restart button to show: a remote UTM cannot be restarted from here.
    Options->SetUtmPort(QString::number(kit::freePort()));
    open();
    ASSERT_TRUE(kit::waitUntil([&] { return form->RestartUTMButton->isVisible(); }));
    EXPECT_TRUE(form->UTMLayout->isVisible());
    EXPECT_EQ(TextToneOf(form->UTMCircle), TTextTone::Refusal);
    EXPECT_EQ(TextToneOf(form->InternetCircle), TTextTone::Refusal);
    EXPECT_NE(form->TimerLabel->text(), "---");
}

// What the status thread shows in the screen's bar, each report as the thread
// hands it over: the UTM block with its circle, the days of the oldest unsent
// cheque, the restart button of a local UTM, the internet circle and the clock.
TEST_P(KassaFormTest, TheStatusBarShowsWhatTheStatusThreadReports)
{
    ScriptedInteraction script;
    open();
    // The request to stop is followed by wait(), so the thread has ended before the first report
    // is made by hand. Otherwise a late report of its own could overwrite the one being checked.
    form->KassaThread->requestInterruption();   // the reports below come from the test alone
    form->KassaThread->wait();
    IKassaStatusView &view = *form;
    struct Case {
        const char *name;
        std::function<void()> report;
        bool utmShown;
        TTextTone utm;
        QString days;        // empty: the days label hidden
        bool restartShown;
    };
    // The cases run one after another on the same screen, so each also proves that the previous
    // state was undone. "old rests" must hide the "3" of the case before it, and "remote UTM down"
    // must hide the restart button that "local UTM down" has shown.
    const QList<Case> cases = {
        {"unsent for 3 days", [&] { view.ShowUTMUp(3, false); }, true, TTextTone::Attention, "3", false},
        {"old rests", [&] { view.ShowUTMUp(0, true); }, true, TTextTone::Attention, {}, false},
        {"all sent", [&] { view.ShowUTMUp(0, false); }, true, TTextTone::Success, {}, false},
        {"local UTM down", [&] { view.ShowUTMDown(true); }, true, TTextTone::Refusal, {}, true},
        {"remote UTM down", [&] { view.ShowUTMDown(false); }, true, TTextTone::Refusal, {}, false},
        {"up again", [&] { view.ShowUTMUp(0, false); }, true, TTextTone::Success, {}, false},
        {"EGAIS off", [&] { view.HideUTM(); }, false, TTextTone::Success, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        EXPECT_EQ(form->UTMLayout->isVisible(), c.utmShown);
        // The circle's tone is compared when the block is shown. With the block hidden its tone
        // means nothing to the cashier, and the value in that row of the table is a filler.
        if (c.utmShown)
            EXPECT_EQ(TextToneOf(form->UTMCircle), c.utm);
        EXPECT_EQ(form->NotSendedDaysLabel->isVisible(), !c.days.isEmpty());
        if (!c.days.isEmpty())
            EXPECT_EQ(form->NotSendedDaysLabel->text(), c.days);
        EXPECT_EQ(form->RestartUTMButton->isVisible(), c.restartShown);
    }
    view.ShowInternet(true);
    EXPECT_EQ(TextToneOf(form->InternetCircle), TTextTone::Success);
    view.ShowInternet(false);
    EXPECT_EQ(TextToneOf(form->InternetCircle), TTextTone::Refusal);
    view.ShowClock("29.12.26 05:30");
    EXPECT_EQ(form->TimerLabel->text(), "29.12.26 05:30");
    EXPECT_TRUE(view.StatusViewShowed());
}

// The stored marks found by a number for the unreadable-mark request.
class FoundMark : public ISaleMarkQueries {
public:
    explicit FoundMark(QString mark) : m_mark(std::move(mark)) {}
    bool UTMOffline() override { return false; }
    QString FSRARID() override { return "030000123456"; }
    bool queryBarcode(const QString &, const QString &, const QString &) override { return false; }
    QString LastErrorMessage() override { return {}; }
    void LoadQueryBarcode(TEGAISQueryBarcode &, int) override {}
    // Finds the mark by any part of it, as the request form offers a full or a partial number:
    // "0123456789" lies inside the mark and returns it whole. An empty string is the answer for
    // "not found".
    QString GetNewMarkOnNumber(const QString &number) override { return m_mark.contains(number) ? m_mark : QString(); }
    // The tests take the way through the mark number and do not open the list of earlier requests.
    // Throwing makes a change of that way fail loudly, where an empty query would go unnoticed.
    db::Query GetQueryBarcodesQuery() override { throw std::runtime_error("no archive here"); }

private:
    QString m_mark;
};

// The unreadable-mark request finds a mark by its printed number; F3 and the
// "МАРКА НЕ ЧИТАЕТСЯ" button of the excise mark prompt open it, and the mark
// it hands back is sold as a scanned one.
TEST_P(KassaFormTest, AnUnreadableMarkIsFoundByItsNumberFromTheMarkPrompt)
{
    Options->SetUseEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    TProduct p;
    p.ShortName = "Вино";
    p.Price = money("500.00");
    p.SetProductType(ptAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    for (const char *how : {"F3", "button"}) {
        SCOPED_TRACE(how);
        // Another bottle each time: the receipt left open comes back with the first.
        const QString latin = "22N" + QString(20, '0') + "1123" + "0123456789" + QString(31, how[0] == 'F' ? 'B' : 'C');
        ScriptedInteraction script(
            {ScriptedInteraction::type("Введите полный или частичный номер марки:", "0123456789")});
        open();
        // The form gets a bare pointer to this local object. It is set back to null at the end of
        // the round, before the object goes out of scope.
        FoundMark found(latin);
        form->MarkQueries = &found;
        form->onReceiveData("4600000000011");
        settle();
        auto *alco = qobject_cast<TKassaFormAlcoMarkFrame *>(form->ActiveFrame);
        ASSERT_TRUE(alco);
        EXPECT_EQ(alco->QueryBarcodeButton->text(), "МАРКА НЕ ЧИТАЕТСЯ (F3)");
        bool opened = false;
        // The request form runs its own event loop and keeps the key press or the click from
        // returning until it is closed. The timer is therefore queued beforehand and fires inside
        // that loop. Assertions in the lambda leave just the lambda, so the flag tells the test
        // whether the request was really opened.
        QTimer::singleShot(0, form, [this, &opened] {
            auto *query = form->findChild<TQueryMarksForm *>();
            ASSERT_TRUE(query);
            opened = true;
            // Asks for the number, which the script answers with "0123456789", and lands on the
            // result page with the mark found. The next click hands the mark back to the prompt,
            // which treats it as a scanned one.
            query->NewMarkListBoxItem->click();
            ASSERT_EQ(query->MainTabControl->currentWidget(), query->ResultTabItem);
            query->InCheckButton->click();
        });
        if (QByteArray(how) == "F3")
            QTest::keyClick(form, Qt::Key_F3);
        else
            alco->QueryBarcodeButton->click();
        settle();
        EXPECT_TRUE(opened);
        TCheck &check = *(*form->Sale().FRList)[0]->Check;
        // In the second round the restored row comes first, so the row just sold is the last one
        // and the count may be greater than 1.
        ASSERT_GE(check.RowsCount(), 1);
        EXPECT_EQ(check.GetRow(check.RowsCount() - 1)->AM, latin);
        form->MarkQueries = nullptr;
        delete form.data();
        settle();
    }
}

// ---- row editor: cloud name look-up, goods card, EGAIS reference, marking type

// A nameless product is named by the cloud look-up, once in 5 seconds; a
// failed look-up only changes the callout.
// F8 on the check view opens the discount frame for the selected row, or for
// the whole receipt when none is selected.
TEST_P(KassaFormTest, F8OpensTheDiscountFrameForTheSelectedRow)
{
    ScriptedInteraction script;
    goods("Хлеб", "4600000000011", "50.00");
    open();
    form->onReceiveData("4600000000011");
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    QTest::keyClick(form, Qt::Key_F8);
    settle();
    auto *frame = qobject_cast<TKassaFormDiscountFrame *>(form->ActiveFrame);
    ASSERT_TRUE(frame);
    // A null row stands for the whole receipt. The frame is opened first with nothing selected in
    // the list, then again with the first row selected, and the second time it must point at the
    // receipt's own row object, not at a copy.
    EXPECT_EQ(frame->Row, nullptr);
    QTest::keyClick(form, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(form->FramesTabShown());
    auto *face = form->findChild<TKassaFormFaceFrame *>();
    ASSERT_TRUE(face);
    face->RowsListView->SetItemIndex(0);
    QTest::keyClick(form, Qt::Key_F8);
    settle();
    frame = qobject_cast<TKassaFormDiscountFrame *>(form->ActiveFrame);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Row, (*form->Sale().FRList)[0]->Check->Rows.front().get());
}

TEST_P(KassaFormTest, RowEditorNamesUnknownGoodsOncePerInterval)
{
    ScriptedInteraction script;
    // Atomic because the look-up runs on a thread of its own while the test reads the counter and
    // changes the answer.
    std::atomic<int> asked{0};
    std::atomic<bool> answer{true};
    // Replaces the cloud request for the whole process. The lambda refers to local variables, so
    // it is taken out again at the end of the test. It fills in the name even when it returns
    // false: the last part of the test thereby proves that the editor goes by the result and
    // ignores data from a failed request.
    TGetProductInfoThread::SetCloudLookup([&](const QString &barcode, TCloudProductInfo &info) {
        ++asked;
        info.name = "Пиво «Жигулёвское» " + barcode.right(2);
        info.productType = 2;
        info.AlcCodes = QStringList{"0300000000000000901"};
        return answer.load();
    });
    goods("", MakeEAN13(460, 501), "0");
    goods("", MakeEAN13(460, 502), "0");
    open();
    form->onReceiveData(MakeEAN13(460, 501));
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->GetProductInfoCalloutPanel->isVisible());
    ASSERT_TRUE(kit::waitUntil([&] { return editor->GetProductInfoLabel->text() == QString("Наименование получено"); })) << editor->GetProductInfoLabel->text().toStdString();
    EXPECT_TRUE(editor->ProductNameMemo->text().startsWith("Пиво «Жигулёвское»"));
    // Product type 2 in the answer selects the kind without a mark, the same as a press on that
    // button, and the alcohol code goes into the row being edited.
    EXPECT_TRUE(editor->NoAMButton->isChecked());
    EXPECT_EQ(editor->fRow.Product.AlcCodes, QStringList{"0300000000000000901"});

    QTest::keyClick(form, Qt::Key_Escape);
    form->onReceiveData(MakeEAN13(460, 502));
    settle();
    editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    // The second scan comes within the interval of 5 seconds, so the callout says so and the
    // counter stays at 1: the request is not sent at all, as opposed to being sent and ignored.
    EXPECT_EQ(editor->GetProductInfoLabel->text(), "Разрешен 1 запрос в 5 сек!");
    EXPECT_EQ(asked.load(), 1);

    QTest::keyClick(form, Qt::Key_Escape);
    // Moves the time of the last request 7 seconds back, past the 5-second limit, which saves the
    // test from sleeping. The time is kept in the settings, so the limit also holds across
    // editors.
    Options->WriteDateTime("CLOUD", "LastCloudProductRequest", QDateTime::currentDateTime().addSecs(-7));
    answer = false;
    form->onReceiveData(MakeEAN13(460, 502));
    settle();
    editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(kit::waitUntil([&] { return editor->GetProductInfoLabel->text() == QString("Нет данных или связи с сервером"); })) << editor->GetProductInfoLabel->text().toStdString();
    EXPECT_TRUE(editor->ProductNameMemo->text().isEmpty());
    TGetProductInfoThread::SetCloudLookup(nullptr);
}

// The goods card (F2) gives the row its catalogue price; the marking type is
// chosen from the names list, its line shown with marking on.
TEST_P(KassaFormTest, RowEditorGoodsCardAndMarkingType)
{
    ScriptedInteraction script({ScriptedInteraction::choose("Выберите тип маркировки товара", "Обувь")});
    Options->SetUseMarkir(true);
    goods("Кеды", "4600000000011", "0");
    open();
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->ProductEditPanel->isVisible());
    EXPECT_FALSE(editor->ChoiseEGAISButton->isVisible());
    EXPECT_TRUE(editor->MarkedTypeLayout->isVisible());
    // Calls the handler directly. The script picks "Обувь" from the list of names, and both the
    // label and the product being edited must follow.
    editor->MarkedTypeButtonClick();
    EXPECT_EQ(editor->MarkedTypeLabel->text(), "Обувь");
    EXPECT_EQ(editor->fRow.Product.MarkedType(), mtFootWear);

    // The card is modal, so its answer is queued before F2 is pressed. Saving the card stores the
    // price in the catalogue and brings it back to the editor as a value that the next typed digit
    // replaces.
    QTimer::singleShot(0, form, [this] {
        auto *card = form->findChild<TKassaSpravForm *>();
        ASSERT_TRUE(card);
        card->ProductEditFrame->PriceEdit->setText("77.00");
        card->SaveButton->click();
    });
    QTest::keyClick(form, Qt::Key_F2);
    settle();
    EXPECT_EQ(editor->PriceEnterLabel->text(), "77.00");
    EXPECT_TRUE(editor->valueFirstEdit);
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode("4600000000011", stored));
    EXPECT_EQ(stored.Price, money("77.00"));

    // Alcohol hides the marking type and offers the EGAIS reference.
    QTest::keyClick(form, Qt::Key_Left);
    EXPECT_TRUE(editor->NoAMButton->isChecked());
    EXPECT_TRUE(editor->ChoiseEGAISButton->isVisible());
    EXPECT_FALSE(editor->MarkedTypeLayout->isVisible());
}

// Name (F4), quantity (F7) and row discount (F8) dialogs; values that do not
// read are ignored, and goods that restrict discounts offer none.
TEST_P(KassaFormTest, RowEditorNameQuantityAndDiscountDialogs)
{
    // The answers are used in this order. "2,5" does not read as a quantity for these piece goods
    // and leaves 1 in place, "3" is taken on the second opening. By the end the script is used up,
    // so a prompt for the goods with restricted discounts would have no answer.
    ScriptedInteraction script({ScriptedInteraction::type("Введите количество:", "2,5"),
                                ScriptedInteraction::type("Введите количество:", "3"),
                                ScriptedInteraction::type("Введите % скидки на строку чека", "10"),
                                ScriptedInteraction::type("Введите наименование товара", "Конфеты шоколадные")});
    goods("Конфеты", "4600000000011", "0");
    open();
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    // The price is typed first, so that the three dialogs that follow can be seen not to disturb
    // it: it is still "40" before Enter.
    typeText("40");
    QTest::keyClick(form, Qt::Key_F7);
    EXPECT_EQ(editor->QuantityEdit->text(), "1");
    editor->SetQuantityButton->click();
    EXPECT_EQ(editor->QuantityEdit->text(), "3");
    QTest::keyClick(form, Qt::Key_F8);
    EXPECT_EQ(editor->SetRowDiscountButton->text(), "Скидка 10% (F8)");
    QTest::keyClick(form, Qt::Key_F4);
    EXPECT_EQ(editor->ProductNameMemo->text(), "Конфеты шоколадные");
    EXPECT_EQ(editor->PriceEnterLabel->text(), "40");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    const TCheckRow *row = (*form->Sale().FRList)[0]->Check->GetRow(0);
    EXPECT_DOUBLE_EQ(row->Quantity(), 3);
    EXPECT_DOUBLE_EQ(row->DiscountProc(), 10);
    EXPECT_EQ(row->Price(), money("40"));

    TProduct fixed;
    fixed.ShortName = fixed.FullName = "Табак";
    fixed.RestrictDiscount = true;
    fixed.SetProductType(ptNotAlcohol);
    fixed.AddBarcode("4600000000028");
    kassa->SaveProduct(fixed, false);
    form->onReceiveData("4600000000028");
    settle();
    editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->SetRowDiscountButton->isVisible());
    QTest::keyClick(form, Qt::Key_F8);   // asks nothing
}

// Goods from the accounting program keep their name and card; only new goods
// choose their kind; Enter in the name ends the name edit, not the row.
TEST_P(KassaFormTest, RowEditorLocksImportedGoodsAndOffersKindsForNewOnes)
{
    ScriptedInteraction script;
    Options->SetExchangeCanEditImportedProduct(false);
    Options->SetShowOldPrice(false);
    Options->SetAlwaisEnterPrice(true);
    TProduct imported;
    imported.ShortName = imported.FullName = "Сыр";
    imported.Price = money("300.00");
    // An exchange code marks the goods as coming from the accounting program. Together with the
    // setting that forbids editing them, it locks the name and hides the card and the kinds.
    imported.ExchangeCod = "1C-0042";
    imported.FreePrice = true;
    imported.SetProductType(ptNotAlcohol);
    imported.AddBarcode("4600000000011");
    kassa->SaveProduct(imported, false);
    open();
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->ProductNameMemo->isReadOnly());
    EXPECT_FALSE(editor->ProductEditPanel->isVisible());
    EXPECT_FALSE(editor->ProductTypePanel->isVisible());
    // The goods cost 300.00, yet the editor opens and starts from zero: a free price has to be
    // entered each time, and with ShowOldPrice off the former price is not offered.
    EXPECT_EQ(editor->PriceEnterLabel->text(), "0.00");
    QTest::keyClick(form, Qt::Key_Escape);

    form->onReceiveData(MakeEAN13(460, 909));   // unknown goods
    settle();
    editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    // A code of 0 tells goods that are not in the catalogue yet. It is for these that the panel
    // with the kinds is shown and the name can be edited.
    EXPECT_EQ(editor->fRow.Product.Cod, 0);
    EXPECT_TRUE(editor->ProductTypePanel->isVisible());
    EXPECT_FALSE(editor->ProductNameMemo->isReadOnly());
    editor->ProductNameMemo->setFocus();
    editor->ProductNameMemo->setText("Печенье");
    // Sent to the name field itself, where a cashier's Enter arrives while the field has the
    // focus. It takes the focus away and must not go on to the form, which would try to add the
    // row: the receipt stays empty.
    QTest::keyClick(editor->ProductNameMemo, Qt::Key_Return);
    EXPECT_FALSE(editor->ProductNameMemo->hasFocus());
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 0);
}

// The EGAIS products with rests, for the reference picker.
class EGAISReference : public ISaleEGAISData {
public:
    int GetMarksByBoxCount(const QString &) override { return 0; }
    QStringList LoadMarksByBox(const QString &) override { return {}; }
    bool isMarkChecked(const QString &) override { return false; }
    bool isMarkInMarkedParty(const QString &, const QString &, const QDateTime &) override { return false; }
    bool isMarkInNewTTN(const QString &, const QString &) override { return false; }
    double GetProductRestInLitres(const QString &, const QString &, int) override { return 100; }
    void SetMarkStatus(const QString &, int) override {}
    // Knows the dark beer alone and returns false for other codes, so the test passes if the
    // editor asks for the code that was picked in the book. ShortName and Capacity become the
    // stored name later.
    bool LoadProduct(const QString &AlcCode, TEGAISProduct &Product) override
    {
        if (AlcCode != "0300000000000000902")
            return false;
        Product.Cod = 902;
        Product.AlcCod = AlcCode;
        Product.Capacity = "0.5";
        Product.FullName = "Пиво тёмное «Бархатное» 0,5 л";
        Product.ShortName = "Пиво тёмное";
        return true;
    }
    QList<QPair<QString, QString>> ProductsOnRests(const QString &) override
    {
        return {{"0300000000000000901", "Пиво светлое «Северное»"}, {"0300000000000000902", "Пиво тёмное «Бархатное» 0,5 л"}};
    }
};

// Beer without an EGAIS code: Enter offers the reference, and the chosen
// product's code and names go into the row.
TEST_P(KassaFormTest, RowEditorTakesBeerFromTheEGAISReference)
{
    // One question is expected, about the missing code, and "Да" leads on to the reference book.
    // The book is a real window and not part of the script, so it is driven separately below.
    ScriptedInteraction script({ScriptedInteraction::answer("Для товара не указан код в ЕГАИС", "Да")});
    // The register's EGAIS object over two products on the shop's rests.
    const QString id = QStringLiteral("030000000001");
    const QDateTime day = QDate::currentDate().startOfDay();
    Options->SetRestsDate(id, 1, day);
    Options->SetRestsDate(id, 2, day);
    TDBEGAISDataModule().ConnectDB(true);
    auto egais = std::make_unique<TEGAIS>();
    egais->UTM().fFSRARID = id;
    for (const auto &[alc, name] : {std::pair{"0300000000000000901", "Пиво светлое «Северное»"},
                                    std::pair{"0300000000000000902", "Пиво тёмное «Бархатное» 0,5 л"}}) {
        egais->DBDataModule().Database.exec(
            "insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, UnitType) "
            "values(:A, :N, '', '0.5', '4', '261', 'Packed')",
            {{"A", QString::fromLatin1(alc)}, {"N", QString::fromUtf8(name)}});
        // A rest points to its product by the table's own key, which the subquery finds by alcohol
        // code, so the product row must be inserted first. The date equals the one put into the
        // settings above; the book is expected to list both products from these rests.
        egais->DBDataModule().Database.exec(
            "insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity, FormARegID, FormBRegID) "
            "values(:F, (select Cod from EGAISProducts where AlcCod = :A), :D, 2, 5, '', '')",
            {{"F", id}, {"A", QString::fromLatin1(alc)}, {"D", day}});
    }
    // The global gets a bare pointer to the local object and is set back to null at the end of the
    // test.
    KASSAEGAIS = egais.get();
    // The reference book shows its products with rests; the dark beer is chosen.
    QStringList listed;
    // Searches the top-level windows for a visible book. The cast on the last return is needed
    // because a lambda deduces one return type, and a plain nullptr would not match the pointer
    // type of the first return.
    const auto book = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TEGAISSpravForm *>(w); f && f->isVisible())
                return f;
        return static_cast<TEGAISSpravForm *>(nullptr);
    };
    // Set up before Enter is pressed, because the book blocks that key press until it closes. The
    // callback collects the names it sees, selects the dark beer and accepts; the collected names
    // are checked after the sale, where a failure is easier to read.
    kit::whenTrue([book] { return book() != nullptr; }, [book, &listed] {
        TEGAISSpravForm *f = book();
        EXPECT_TRUE(f->OnRestsProductsRadioButton->isChecked());
        for (int i = 0; i < f->ProductListView->count(); ++i) {
            QListWidgetItem *item = f->ProductListView->item(i);
            listed << workplacelist::Text(item, "Text");
            if (workplacelist::Text(item, "Text").contains("Бархатное"))
                f->ProductListView->setCurrentItem(item);
        }
        f->OkButton->click();
    });
    Options->SetUseEGAIS(true);
    Options->SetSendBeerInEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    TProduct beer;
    beer.ShortName = beer.FullName = "Пиво разливное";
    beer.SetProductType(ptBeer);
    beer.AddBarcode("4600000000011");
    kassa->SaveProduct(beer, false);
    open();
    EGAISReference reference;
    // The form keeps a bare pointer to this local object and outlives the test body, as TearDown
    // deletes it. Hence the reset to null at the end.
    form->Sale().SetEGAISData(&reference);
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    typeText("95");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    const TCheckRow *row = (*form->Sale().FRList)[0]->Check->GetRow(0);
    EXPECT_EQ(row->Price(), money("95"));
    // The chosen code is stored with the goods, though the name stayed.
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode("4600000000011", stored));
    ASSERT_TRUE(kassa->LoadProductAlcCodes(stored, true));
    EXPECT_EQ(stored.AlcCodes, QStringList{"0300000000000000902"});
    // The stored name is made of the reference's ShortName and Capacity: "Пиво тёмное" and "0.5".
    // The alcohol codes are kept apart from the goods and need a load of their own before they can
    // be compared.
    EXPECT_EQ(stored.ShortName, "Пиво тёмное 0.5");
    EXPECT_EQ(listed.size(), 2) << listed.join(" | ").toStdString();
    form->Sale().SetEGAISData(nullptr);
    KASSAEGAIS = nullptr;
}

// ---- customer display and new goods

// Records what the customer sees, shared with the test past the display's end.
class RecordingTablo : public TTablo {
public:
    explicit RecordingTablo(std::shared_ptr<QStringList> shown) : m_shown(std::move(shown)) {}
    // Writes its entry into a list that the test owns jointly with the display. The order of
    // "freed" after the closing words can then be checked when the display itself no longer
    // exists.
    ~RecordingTablo() override { *m_shown << "freed"; }
    void DisplayText(const QString &text) override { *m_shown << text; }
    void ClearText() override { *m_shown << "cleared"; }

private:
    std::shared_ptr<QStringList> m_shown;
};

// The display of the settings is made when the registers connect, shows the
// goods of each scan and the closing words, and is freed with the screen; a
// display that cannot be made is reported and the sale goes on without it.
TEST_P(KassaFormTest, TheCustomerDisplayFollowsTheSale)
{
    auto shown = std::make_shared<QStringList>();
    Options->SetUseTablo(true);
    // The factory is static and serves each screen opened afterwards, so it is set before open()
    // and cleared at the end. The lambda holds a share of the list, which keeps the list alive for
    // as long as the factory is in place.
    TKassaForm::TabloFactory = [shown](std::unique_ptr<TTablo> &t) { t = std::make_unique<RecordingTablo>(shown); };
    {
        // Lives in an inner block so that it is gone before the second script is made for the
        // failing display. The first screen expects no prompt at all.
        ScriptedInteraction script;
        goods("Хлеб", "4600000000011", "45.00");
        open();
        ASSERT_TRUE(form->Tablo);
        form->onReceiveData("4600000000011");
        EXPECT_TRUE(shown->last().startsWith("Хлеб\r\n")) << shown->join('|').toStdString();
        EXPECT_TRUE(shown->last().endsWith(" = 45.00")) << shown->join('|').toStdString();
        EXPECT_EQ(shown->first(), "cleared");
        form->close();
        settle();
        ASSERT_GE(shown->size(), 2);
        // The last two entries fix the order at closing: the closing words are shown first and the
        // display is freed after them.
        EXPECT_EQ(shown->mid(shown->size() - 2), (QStringList{"Работа кассы завершена", "freed"}));
    }
    // Stands for a display whose port cannot be opened. The exception's text must appear in the
    // message, the display pointer stays empty, and the scan after it still gives a row.
    TKassaForm::TabloFactory = [](std::unique_ptr<TTablo> &) { throw std::runtime_error("порт COM3 занят"); };
    ScriptedInteraction script({ScriptedInteraction::message("Ошибка подключения табло покупателя: порт COM3 занят")});
    open();
    EXPECT_FALSE(form->Tablo);
    form->onReceiveData("4600000000011");
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 1);
    TKassaForm::TabloFactory = nullptr;
}

// Goods laid on the scales with no card: "Кол-во / вес (F7)" opens the
// weighing dialog with the goods the camera service recognises; the goods
// picked are sold in the weight taken. Without the setting, or with goods the
// catalogue does not know, the weight is only kept for the next goods.
TEST_P(KassaFormTest, TheWeighingDialogOffersTheRecognisedGoodsAndSellsThePickedOnes)
{
    TProduct apples;
    apples.ShortName = apples.FullName = QStringLiteral("Яблоки");
    apples.Price = money("120.00");
    apples.Weight = true;
    // The link between the camera service and the catalogue: the service names goods by this outer
    // code, not by barcode or by the code SaveProduct returns. The case with "999" has no such
    // goods.
    apples.ExtCod = QStringLiteral("77");
    apples.SetProductType(ptNotAlcohol);
    const int applesCod = kassa->SaveProduct(apples, false);
    ASSERT_GT(applesCod, 0);
    kit::HttpStandIn camera;
    camera.on("GET", "/get_image", kit::HttpReply(200, "\xff\xd8jpeg", "image/jpeg"));
    struct Case {
        const char *name;
        bool recognition;
        const char *code;    // what the service names
        int listed;          // items the dialog lists; -1: no list at all
        int rows;            // receipt rows after the weighing
    };
    const QList<Case> cases = {
        {"no recognition", false, "77", -1, 0},
        {"goods unknown here", true, "999", 1, 0},
        {"recognised goods", true, "77", 1, 1},   // last: its receipt stays open
    };
    // The cases share one database and one camera. The answer to /predict is replaced in each
    // round, since it carries the code under test, while the picture stays the same.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInteraction script;
        Options->SetUseScales(true);
        Options->SetUseFoodScaner(c.recognition);
        Options->SetFoodScanerAdres(camera.baseUrl());
        camera.on("POST", "/predict",
                  kit::HttpReply(200, QStringLiteral(R"({"items":[{"code":"%1","score":0.93}]})").arg(QLatin1String(c.code)).toUtf8(),
                                 "application/json"));
        open();
        // Starts at -2, which stands for "the dialog was not reached". It differs from -1, a
        // dialog without a list, and from a real count, so a callback that did not run cannot pass
        // for a result.
        int listed = -2;
        QString prompt;
        // Waits until the dialog is ready: either it has no recognition frame, or the frame has
        // finished its request and lists something. Looking earlier would read an empty list while
        // the service is still answering. Unknown goods also give an item, so the wait ends in
        // that case too.
        kit::whenTrue([&] {
            auto *d = form->findChild<TScalesForm *>();
            return d && d->isVisible() && (!d->FoodScanerFrame || (!d->FoodScanerFrame->Busy() && d->FoodScanerFrame->ProductsListView->count() > 0));
        }, [&] {
            auto *d = form->findChild<TScalesForm *>();
            if (!d)
                return;
            prompt = d->PromptLabel->text();
            listed = d->FoodScanerFrame ? d->FoodScanerFrame->ProductsListView->count() : -1;
            // This click returns with the weight entry open, so the entry can be filled in by the
            // lines below. It may belong to the dialog or to the form, and both are searched. If
            // neither has it, Escape closes the dialog so that the test does not hang in its loop.
            QTest::mouseClick(d->SetQuantityButton, Qt::LeftButton);
            auto *input = d->findChild<TMyInputQuery *>();
            if (!input)
                input = form->findChild<TMyInputQuery *>();
            if (!input) {
                ADD_FAILURE() << "no weight entry";
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            input->SetValue(0, QStringLiteral("0,5"));
            QTest::mouseClick(input->bOk, Qt::LeftButton);
        });
        QTest::keyClick(form, Qt::Key_F7);
        settle();
        EXPECT_EQ(prompt, "Получение веса:");
        EXPECT_EQ(listed, c.listed);
        ASSERT_EQ(form->Sale().FRList->RowsCount(), c.rows);
        if (c.rows) {
            const TCheckRow &row = *(*form->Sale().FRList)[0]->Check->Rows.front();
            EXPECT_EQ(row.Product.Cod, applesCod);
            EXPECT_DOUBLE_EQ(row.Quantity(), 0.5);
        } else {
            // With no goods recognised the receipt stays empty and the weight waits in the row
            // being prepared, where the next scanned goods will take it: "0,5" is read as 0.5.
            EXPECT_DOUBLE_EQ(form->Sale().Row->Quantity(), 0.5);
        }
        delete form.data();
        settle();
    }
}

// F1 on the check view opens the new-goods wizard; its card is stored.
TEST_P(KassaFormTest, NewProductKeyOpensTheWizardAndStoresItsCard)
{
    ScriptedInteraction script;
    open();
    QTimer::singleShot(0, form, [this] {
        auto *wizard = form->findChild<TProductCreateMasterForm *>();
        ASSERT_TRUE(wizard);
        // The barcode is given to the wizard itself, not to the sale screen behind it. The wizard
        // blocks the F1 press, so this whole lambda is queued beforehand and ends with the save
        // that closes it.
        wizard->onReceiveData("4601234567893");
        wizard->FullNameEdit->setText("Сок яблочный");
        wizard->PriceEdit->setText("99.00");
        wizard->SaveButton->click();
    });
    QTest::keyClick(form, Qt::Key_F1);
    settle();
    EXPECT_FALSE(form->findChild<TProductCreateMasterForm *>());
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode("4601234567893", stored));
    EXPECT_EQ(stored.Name(), "Сок яблочный");
    EXPECT_EQ(stored.Price, money("99.00"));
}

// A UTM that takes the connection and never answers: the sale goes on while
// the thread waits, and the indicator turns red once the wait is given up.
TEST_P(KassaFormTest, ASilentUTMLeavesTheScreenWorkingAndShowsRed)
{
    ScriptedInteraction script;
    kit::HttpStandIn utm;
    kit::HttpReply silent(200, "<a></a>");
    // The answer is held back for 4000 ms while the thread gives up after 1500 ms, so the wait
    // ends by the limit and not by an answer. Bringing the two figures together would make the
    // result depend on timing.
    silent.delayMs = 4000;
    utm.on("GET", "/xml", silent);
    Options->SetUseEGAIS(true);
    Options->SetUtmHost(utm.host());
    Options->SetUtmPort(QString::number(utm.port()));
    goods("Хлеб", "4601234567893", "45.00");
    // Built by hand and not through open(), because the limit for the UTM must be set before
    // show(), when the first status round may already start.
    form = new TKassaForm(*kassa);
    form->KassaThread->TickMs = 10;
    form->KassaThread->UTMTimeoutMs = 1500;
    form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
    form->show();
    settle();
    // Makes sure that the thread is waiting for its answer when the goods are scanned. Without it
    // the scan could run before the request and prove nothing about the screen staying responsive.
    ASSERT_TRUE(kit::waitUntil([&] { return utm.requests().size() > 0; }));
    QElapsedTimer t;
    t.start();
    form->onReceiveData("4601234567893");
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_EQ(face()->RowsListView->Items().Count(), 1);
    // Red must not be there yet: the request is still within its 1500 ms. The wait that follows
    // then sees the change to red happen once that time has run out.
    EXPECT_NE(TextToneOf(form->UTMCircle), TTextTone::Refusal);
    ASSERT_TRUE(kit::waitUntil([&] { return TextToneOf(form->UTMCircle) == TTextTone::Refusal; }));
    EXPECT_TRUE(form->RestartUTMButton->isVisible());
}

// Both mark prompts walked control by control: the row's name, the line that
// says what to scan, the picture of the mark, the typed code and its refusal,
// Shift+Insert, and the two buttons of each with F3: on the excise mark prompt
// the unreadable-mark request and the goods card, on the marking code prompt
// "НЕТ МАРКИ (F3)" by MARK/CanSkipMarkOnSale and the row editor.
TEST_P(KassaFormTest, TheMarkPromptsControlsAreThereAndReachTheirWork)
{
    ScriptedInteraction script;
    Options->SetUseEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    TProduct wine;
    wine.ShortName = wine.FullName = "Вино";
    wine.Price = money("500.00");
    wine.SetProductType(ptAlcohol);
    wine.AddBarcode("4600000000011");
    kassa->SaveProduct(wine, false);
    TProduct shoes;
    shoes.ShortName = shoes.FullName = "Кеды";
    shoes.Price = money("2000.00");
    shoes.SetProductType(ptNotAlcohol);
    shoes.SetMarkedType(mtFootWear);
    shoes.AddBarcode("4600000000028");
    kassa->SaveProduct(shoes, false);
    open();
    FoundMark found("22N" + QString(20, '0') + "1123" + "0123456789" + QString(31, 'D'));
    form->MarkQueries = &found;
    // These look at the active frame when called, so a row of the table sees the prompt as it is
    // after its action. The result is null when another frame is active, which lets the checks use
    // alco() and mark() to tell the prompts apart.
    auto alco = [this] { return qobject_cast<TKassaFormAlcoMarkFrame *>(form->ActiveFrame); };
    auto mark = [this] { return qobject_cast<TKassaFormMarkFrame *>(form->ActiveFrame); };
    auto rows = [this] { return form->Sale().FRList->RowsCount(); };
    // The window of the class opened by the action, closed at once.
    auto opens = [this](const char *className, const std::function<void()> &action) {
        QString seen;
        kit::whenTrue([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(className))
                    return true;
            return false;
        }, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits(className)) {
                    seen = QString::fromLatin1(w->metaObject()->className());
                    if (auto *card = qobject_cast<TKassaSpravForm *>(w)) {
                        if (!card->inEditProduct)
                            seen += " (list)";
                        card->SaveButton->click();   // the card stores the goods and closes
                    } else {
                        w->close();
                    }
                    break;
                }
        });
        action();
        settle();
        return seen;
    };
    const QString bad = "22N" + QString(10, 'A');
    // The rows are one continuous walk, not separate cases: each starts where the previous one
    // left the screen. A null scan means that the prompt is already open. Inserting or moving a
    // row changes the state its successors begin with.
    const struct Row {
        const char *what;
        const char *scan;                // goods scanned first, when not on the prompt
        std::function<void()> act;
        std::function<bool()> reached;
    } table[] = {
        {"the excise mark prompt", "4600000000011", [] {},
         [&] {
             return alco() && !mark() && alco()->MarkProductNameLabel->text() == "Вино" &&
                    alco()->Label8->text() == "Считайте специальную марку с алкогольной продукции" &&
                    alco()->AMImage->isVisible() && alco()->AMImage->Type() == "PDF417" &&
                    alco()->ChangeProductFromMarkButton->text() == "Изменить товар" &&
                    alco()->QueryBarcodeButton->text() == "МАРКА НЕ ЧИТАЕТСЯ (F3)" &&
                    alco()->QueryBarcodeButton->isVisible() && alco()->AMTextLabel->text().isEmpty();
         }},
        {"a typed code of the wrong form", nullptr,
         [&] { typeText(bad); QTest::keyClick(form, Qt::Key_Return); },
         [&] { return alco() && alco()->AMMessageLabel->text() == "Считана некорректная марка: " + bad &&
                      alco()->AMTextLabel->text().isEmpty() && rows() == 0; }},
        {"Shift+Insert of the wrong form", nullptr,
         [&] { QApplication::clipboard()->setText("4600000000011"); QTest::keyClick(form, Qt::Key_Insert, Qt::ShiftModifier); },
         [&] { return alco() && alco()->AMMessageLabel->text() == "Считана некорректная марка: 4600000000011"; }},
        {"F3 opens the unreadable-mark request", nullptr,
         [&] { EXPECT_EQ(opens("TQueryMarksForm", [&] { QTest::keyClick(form, Qt::Key_F3); }), "TQueryMarksForm"); },
         [&] { return alco() && rows() == 0; }},
        {"so does a tap", nullptr,
         [&] { EXPECT_EQ(opens("TQueryMarksForm", [&] { QTest::mouseClick(alco()->QueryBarcodeButton, Qt::LeftButton); }),
                         "TQueryMarksForm"); },
         [&] { return alco() && rows() == 0; }},
        {"\"Изменить товар\" opens the goods card and leaves the prompt", nullptr,
         [&] { EXPECT_EQ(opens("TKassaSpravForm", [&] { QTest::mouseClick(alco()->ChangeProductFromMarkButton, Qt::LeftButton); }),
                         "TKassaSpravForm"); },
         [&] { return !form->FramesTabShown() && rows() == 0; }},
        {"the marking code prompt", "4600000000028", [] { Options->SetCanSkipMarkOnSale(false); },
         [&] {
             return mark() && mark()->MarkProductNameLabel->text() == "Кеды" &&
                    mark()->Label8->text() == "Считайте код маркировки с продукции" &&
                    mark()->AMImage->isVisible() && mark()->AMImage->Type() == "DATAMATRIX" &&
                    mark()->ChangeProductFromMarkButton->text() == "Изменить товар" &&
                    mark()->NotMarkedButton->text() == "НЕТ МАРКИ (F3)" && !mark()->NotMarkedButton->isVisible();
         }},
        {"F3 with skipping off does nothing", nullptr, [&] { QTest::keyClick(form, Qt::Key_F3); },
         [&] { return mark() && rows() == 0; }},
        {"an EAN typed is refused", nullptr,
         [&] { typeText("4600000000011"); QTest::keyClick(form, Qt::Key_Return); },
         [&] { return mark() && mark()->AMMessageLabel->text() == "Считан некорректный код: 4600000000011"; }},
        {"\"Изменить товар\" opens the row editor", nullptr,
         [&] { QTest::mouseClick(mark()->ChangeProductFromMarkButton, Qt::LeftButton); },
         [&] { return qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame) != nullptr; }},
        {"with skipping on, \"НЕТ МАРКИ (F3)\" is shown", nullptr,
         [&] { QTest::keyClick(form, Qt::Key_Escape); settle(); Options->SetCanSkipMarkOnSale(true); form->onReceiveData("4600000000028"); },
         [&] { return mark() && mark()->NotMarkedButton->isVisible(); }},
        {"and F3 sells the row without a mark", nullptr, [&] { QTest::keyClick(form, Qt::Key_F3); },
         [&] { return !form->FramesTabShown() && rows() == 1 &&
                      (*form->Sale().FRList)[0]->Check->GetRow(0)->WithoutAM; }},
    };
    // The action comes before the scan, so a row can change a setting that the prompt reads when
    // it opens. The row that turns skipping on does its own scan inside the action, because it
    // must first leave the row editor with Escape.
    for (const Row &r : table) {
        SCOPED_TRACE(r.what);
        r.act();
        if (r.scan)
            form->onReceiveData(QString::fromLatin1(r.scan));
        settle();
        EXPECT_TRUE(r.reached());
    }
    form->MarkQueries = nullptr;
}

// One control of the row editor: the goods it is opened on (a known card
// or an unknown code), its button with its caption, its key, what it reached.
struct EditorControl {
    const char *name;
    QString caption;
    int key;   // Qt key, 0 for none
    bool unknownGoods;
    // Empty for a control that has a key but no button, just as a key of 0 means a button without
    // a key. The loop skips the missing way: the name dialog is run by key, the marking type by
    // tap, and most others both ways.
    std::function<QAbstractButton *(TKassaFormProductFrame &)> button;
    // Puts the editor into a state in which the control has something to change, such as a
    // quantity of 3 before "-" or another kind chosen before a kind is picked.
    std::function<void(TKassaFormProductFrame &)> before;
    std::function<void(TKassaFormProductFrame &, KassaFormTest &)> reached;
    QList<ScriptedInteraction::Step> script = {};
    // The dialog the control opens, answered by the program's own dialogs.
    std::function<void(KassaFormTest &)> onDialog = nullptr;
};

// Every button and key of the row editor, each shown with its caption under
// its rule and reaching what it stands for.
TEST_P(KassaFormTest, EachButtonAndKeyOfTheRowEditorReachesItsHandler)
{
    const QString unknown = MakeEAN13(469, 77);
    int round = 0;
    Options->SetUseManualDiscount(true);
    Options->SetUseMarkir(true);
    Options->SetCanAddNewProduct(true);
    auto nothing = [](TKassaFormProductFrame &) {};
    // The quantity dialog offers the quick quantities, not the digits keypad.
    auto quickHalf = [](KassaFormTest &t) {
        QTimer::singleShot(0, t.form, [&t] {
            TMyInputQuery *dialog = nullptr;
            for (auto *d : QApplication::allWidgets())
                if (auto *q = qobject_cast<TMyInputQuery *>(d); q && q->isVisible())
                    dialog = q;
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->Button500->isVisibleTo(dialog));
            EXPECT_FALSE(dialog->ButtonsFrame->isVisibleTo(dialog));
            dialog->Button500->click();
        });
    };
    const QList<EditorControl> controls = {
        {"name", "Изменить наименование (F1)", Qt::Key_F1, false, [](auto &e) { return e.ChangeNameButton; }, nothing,
         [](auto &e, auto &) { EXPECT_TRUE(e.ProductNameMemo->hasFocus()); }},
        {"goods card", "Карточка товара (F2)", Qt::Key_F2, false, [](auto &e) { return e.EditProductButton; }, nothing,
         [](auto &e, auto &) { EXPECT_EQ(e.PriceEnterLabel->text(), "77.00"); }, {},
         [](KassaFormTest &t) {
             QTimer::singleShot(0, t.form, [&t] {
                 auto *card = t.form->findChild<TKassaSpravForm *>();
                 ASSERT_TRUE(card);
                 card->ProductEditFrame->PriceEdit->setText("77.00");
                 card->SaveButton->click();
             });
         }},
        {"quantity dialog", "...", Qt::Key_F7, false, [](auto &e) { return e.SetQuantityButton; }, nothing,
         [](auto &e, auto &) { EXPECT_EQ(e.QuantityEdit->text(), "0.5"); }, {}, quickHalf},
        {"quantity up", "+", Qt::Key_Up, false, [](auto &e) { return e.QuantityUpButton; }, nothing,
         [](auto &e, auto &) { EXPECT_EQ(e.QuantityEdit->text(), "2"); }},
        {"quantity down", "-", Qt::Key_Down, false, [](auto &e) { return e.QuantityDownButton; },
         [](auto &e) { e.QuantityEdit->setText("3"); },
         [](auto &e, auto &) { EXPECT_EQ(e.QuantityEdit->text(), "2"); }},
        {"row discount", "Скидка 0% (F8)", Qt::Key_F8, false, [](auto &e) { return e.SetRowDiscountButton; }, nothing,
         [](auto &e, auto &) {
             EXPECT_EQ(e.SetRowDiscountButton->text(), "Скидка 10% (F8)");
             EXPECT_DOUBLE_EQ(e.fRow.DiscountProc(), 10);
         },
         {ScriptedInteraction::type("Введите % скидки на строку чека", "10")}},
        {"name dialog", QString(), Qt::Key_F4, false, nullptr, nothing,
         [](auto &e, auto &) { EXPECT_EQ(e.ProductNameMemo->text(), "Конфеты шоколадные"); },
         {ScriptedInteraction::type("Введите наименование товара", "Конфеты шоколадные")}},
        {"marking type", "Сменить", 0, false, [](auto &e) { return e.MarkedTypeButton; }, nothing,
         [](auto &e, auto &) {
             EXPECT_EQ(e.MarkedTypeLabel->text(), "Обувь");
             EXPECT_EQ(e.fRow.Product.MarkedType(), mtFootWear);
         },
         {ScriptedInteraction::choose("Выберите тип маркировки товара", "Обувь")}},
        {"beer", "Нет марки (пиво)", Qt::Key_Right, true, [](auto &e) { return e.NoAMButton; },
         [](auto &e) { e.AlcButton->click(); },
         [](auto &e, auto &) {
             EXPECT_EQ(e.fRow.Product.ProductType(), ptBeer);
             EXPECT_TRUE(e.ChoiseEGAISButton->isVisibleTo(&e));
         }},
        {"not alcohol", "Не алкоголь", Qt::Key_Left, true, [](auto &e) { return e.NotAlcButton; },
         [](auto &e) { e.AlcButton->click(); },
         [](auto &e, auto &) {
             EXPECT_EQ(e.fRow.Product.ProductType(), ptNotAlcohol);
             EXPECT_FALSE(e.ChoiseEGAISButton->isVisibleTo(&e));
             EXPECT_TRUE(e.MarkedTypeLayout->isVisibleTo(&e));
         }},
        {"alcohol", "Алкоголь с маркой", 0, true, [](auto &e) { return e.AlcButton; },
         [](auto &e) { e.NotAlcButton->click(); },
         [](auto &e, auto &) { EXPECT_EQ(e.fRow.Product.ProductType(), ptAlcohol); }},
        {"enter", QString(), Qt::Key_Return, false, nullptr, [](auto &e) { e.PriceEnterLabel->setText("40"); },
         [](auto &, KassaFormTest &t) {
             // This control is last in the table for a reason: its receipt stays open in the
             // database and would be restored, with its row, by a screen opened after it.
             EXPECT_FALSE(t.form->FramesTabShown());
             ASSERT_EQ(t.form->Sale().FRList->RowsCount(), 1);
             EXPECT_EQ((*t.form->Sale().FRList)[0]->Check->GetRow(0)->Price(), money("40"));
         }},
    };
    for (const EditorControl &c : controls) {
        for (const bool tap : {true, false}) {
            if ((tap && !c.button) || (!tap && !c.key))
                continue;
            SCOPED_TRACE(std::string(c.name) + (tap ? " tapped" : " by key"));
            std::unique_ptr<ScriptedInteraction> script;
            // Controls whose dialog is to be seen for real get the program's own dialogs, and the
            // former interaction is put back at the end of the round. The others are answered by
            // the script, whose count of questions at the end shows that no step was left over.
            TWidgetUserInteraction dialogs;
            IUserInteraction *previous = nullptr;
            if (c.onDialog)
                previous = SetUserInteraction(&dialogs);
            else
                script = std::make_unique<ScriptedInteraction>(c.script);
            delete form.data();
            settle();
            open();
            // A failed assertion inside open() returns from open() alone, so the test has to stop
            // itself before it touches a screen that did not start.
            if (HasFatalFailure())
                return;
            // A widget has the focus just in an active window, and the check of the name control
            // asks for hasFocus().
            form->activateWindow();
            // Goods of their own each round: the card's price saved in one stays there.
            const QString known = MakeEAN13(460, 100 + ++round);
            goods("Конфеты", known, "0");
            form->onReceiveData(c.unknownGoods ? unknown : known);
            settle();
            auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
            ASSERT_TRUE(editor);
            c.before(*editor);
            if (c.onDialog)
                c.onDialog(*this);
            if (tap) {
                QAbstractButton *b = c.button(*editor);
                ASSERT_TRUE(b);
                EXPECT_TRUE(b->isVisibleTo(form));
                EXPECT_TRUE(b->isEnabled());
                EXPECT_EQ(b->text(), c.caption);
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                QTest::keyClick(form, Qt::Key(c.key));
            }
            settle();
            c.reached(*editor, *this);
            if (c.onDialog)
                SetUserInteraction(previous);
            else
                EXPECT_EQ(script->AskedSoFar().size(), c.script.size());
        }
    }
}

// A parameterised suite runs nothing until it is instantiated. The dialect is the parameter that
// the database fixture reads, and its name becomes part of the test's name. The suites derived
// from this one need a line of their own.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace

namespace {

// A fiscal register with its serials, for a shop of two registers.
class SerialFR : public kit::RecordingFR {
public:
    explicit SerialFR(int n) : kit::RecordingFR(n) {}
    // The base class fills the status first and the serials are written over it; in the other
    // order they could be lost. The numbers follow the register, so register 2 reports SN2 and
    // FN2, which is how the status line of the second register is recognised.
    void UpdateFRStatus(bool fast) override
    {
        kit::RecordingFR::UpdateFRStatus(fast);
        Status.FRSerial.FRSerialNumber = "SN" + QString::number(FRParams.FRNumber);
        Status.FRSerial.FNSerialNumber = "FN" + QString::number(FRParams.FRNumber);
        Status.KKMDateTime = DateTimeUtils::Now();
    }
};

// The sale screen's own controls, its scanned input and its receipt kinds,
// each row of a table as the cashier meets it.
class KassaFormPartsTest : public KassaFormTest {
protected:
    // Undoes the globals this fixture may have changed, also when a test stopped before reaching
    // closeScreen(). ShowWhole is static, so a hook left in place would be called with references
    // to a fixture that is gone. The users themselves are freed with the fixture, after the form.
    void TearDown() override
    {
        DBUsersDataModule = nullptr;
        TValueLabel::ShowWhole = savedShowWhole;
        KassaFormTest::TearDown();
    }
    // Finds a control by its object name, which is how the tables below refer to controls before a
    // screen exists. Null means that the control is not there or the screen has closed.
    QWidget *control(const char *name) const { return form ? form->findChild<QWidget *>(QLatin1String(name)) : nullptr; }
    static QString captionOf(QWidget *w)
    {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // The drawer's buttons wrap their caption in a label of their own.
            if (auto *l = b->findChild<QLabel *>(b->objectName() + "Text"))
                return l->text();
            return b->text();
        }
        return {};
    }
    // The cashier's name takes no line of the top bar of its own: the bar is as
    // high with it as without it, so the receipt keeps its rows.
    bool barAsWithoutName() const
    {
        QWidget *bar = control("TopToolBar");
        auto *wrap = dynamic_cast<TWrapRowLayout *>(bar->layout());
        if (!wrap)
            return false;
        const QString name = form->KassirNameLabel->text();
        const int with = wrap->heightForWidth(bar->width());
        // Measures the same bar a second time with the name removed, then puts the name back.
        // invalidate() is needed after each change of the text, otherwise the layout may answer
        // from the heights it has remembered. A bar with another kind of layout gives false, so
        // the check cannot pass unnoticed.
        form->KassirNameLabel->setText(QString());
        wrap->invalidate();
        const int without = wrap->heightForWidth(bar->width());
        form->KassirNameLabel->setText(name);
        wrap->invalidate();
        return with == without;
    }
    // Creates the users' database with one cashier and makes him the current user, as if he had
    // logged in. To be called before the screen opens, since the cashier's name is read from the
    // global at that time. The user is stored as well, so a later change of cashier by card works
    // on a real table.
    void logIn(const QString &name)
    {
        users = std::make_unique<TDBUsersDataModule>();
        users->ConnnectDB(false);
        TUser user;
        user.name = name;
        user.CardNumber = "777001";
        user.SetAllRights(true);
        users->SaveUser(user);
        users->User = user;
        DBUsersDataModule = users.get();
    }
    // Settings and flag belong together: the settings make the sale ask for two registers, and the
    // flag makes openScreen() supply SerialFR, whose serials the status lines show. Call it before
    // openScreen(); closeScreen() takes both back.
    void twoRegisters()
    {
        Options->SetUseFR(true);
        Options->SetUseFR2(true);
        fiscal = true;
    }
    // Differs from open() in choosing the register type by the flag and in asserting nothing, so a
    // table can start it and test the outcome itself.
    void openScreen()
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        if (fiscal)
            form->Sale().FRFactory = [](int n) { return std::make_unique<SerialFR>(n); };
        else
            form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        settle();
    }
    // Lets a table open the next screen from a known state. The form goes first because it shows
    // the current user, then the global pointer, then the users it pointed to. Settings changed by
    // a single case, such as UseUsers, are the caller's to restore.
    void closeScreen()
    {
        delete form.data();
        settle();
        DBUsersDataModule = nullptr;
        users.reset();
        fiscal = false;
        Options->SetUseFR(false);
        Options->SetUseFR2(false);
    }

    std::unique_ptr<TDBUsersDataModule> users;
    bool fiscal = false;
    QString shownWhole;
    // Taken when the fixture is constructed, before a test can replace the hook, so TearDown
    // restores the original.
    std::function<void(QWidget *, const QString &)> savedShowWhole = TValueLabel::ShowWhole;
};

const QString LongCashier = "Иванова-Петрова Александра Константиновна, старший кассир вечерней смены магазина";

// The top bar, the frames tab's bar and the keys of the form: each control
// with its caption where its rule shows it, and what a tap or key reaches.
TEST_P(KassaFormPartsTest, TheFormsControlsShowWhereTheirRuleSaysAndReachTheirHandlers)
{
    // Each row opens a screen of its own. The caption and the visibility are checked on the fresh
    // screen, before the action: "Отмена" is expected hidden although the action then opens a
    // frame and presses it.
    struct Case {
        const char *what;
        std::function<void()> before;   // settings, before the screen opens
        const char *control;
        QString caption;
        int visible;   // 1 shown, 0 hidden, -1 by the rule the check tells
        std::function<void()> act;
        std::function<bool()> reached;
    } cases[] = {
        {"menu closes", {}, "MenuButton", "Меню", true, [&] { QTest::mouseClick(qobject_cast<QPushButton *>(control("MenuButton")), Qt::LeftButton); },
         [&] { settle(); return form.isNull() || !form->isVisible(); }},
        {"the logo", {}, "LogoLabel", "МИРВАЛТ:КАССА", 1, {}, {}},
        {"the cashier with users on", [&] { Options->SetUseUsers(true); logIn("Администратор"); }, "KassirNameLabel",
         "Администратор", true, {}, [&] { return barAsWithoutName(); }},
        {"no cashier with users off", [&] { Options->SetUseUsers(false); logIn("Администратор"); }, "KassirNameLabel", "",
         true, {}, [&] { return barAsWithoutName(); }},
        {"a long name elides, a tap shows it whole", [&] { Options->SetUseUsers(true); logIn(LongCashier); },
         "KassirNameLabel", LongCashier, true,
         [&] {
             shownWhole.clear();
             // Replaces the routine that would show the full text, so the tap leaves a string to
             // compare and no popup. TearDown puts the original back.
             TValueLabel::ShowWhole = [&](QWidget *, const QString &v) { shownWhole = v; };
             QWidget *label = control("KassirNameLabel");
             // The name has its room once the bar is laid out.
             ASSERT_TRUE(kit::waitUntil([&] { return label->width() > 0; }));
             // A tap is a press and a release at the same spot in the middle of the label. They
             // are sent to the label directly, with the button held during the press and no button
             // held at the release, as a real mouse reports them.
             const QPointF at(label->width() / 2.0, label->height() / 2.0);
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QMouseEvent tap(type, at, label->mapToGlobal(at), Qt::LeftButton,
                                 type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(label, &tap);
             }
         },
         [&] {
             auto *l = qobject_cast<TValueLabel *>(control("KassirNameLabel"));
             EXPECT_TRUE(barAsWithoutName());
             EXPECT_TRUE(l && l->Elided()) << (l ? l->width() : -1);
             EXPECT_EQ(shownWhole, LongCashier);
             return barAsWithoutName() && l && l->Elided() && shownWhole == LongCashier;
         }},
        {"register 1's numbers", {}, "FR1CheckLabel", "Смена-Чек", true, {}, {}},
        {"one register: no second numbers", {}, "FR2CheckLabel", "Смена-Чек", false, {},
         [&] { return control("FR2CheckNumberLabel")->isHidden() && control("FR2StatusLabel")->isHidden(); }},
        {"two registers: the second's numbers and status", [&] { twoRegisters(); }, "FR2CheckLabel", "Смена-Чек", true, {},
         [&] {
             // A dash is what the number label shows while there is no number, so anything else
             // proves that the second register has been asked.
             return control("FR2CheckNumberLabel")->isVisible() && captionOf(control("FR2CheckNumberLabel")) != "-"
                    && control("FR2StatusLabel")->isVisible()
                    && captionOf(control("FR2StatusLabel")).startsWith("ККМ № 2: SN2 / FN2");
         }},
        {"the clock", {}, "TimerLabel", {}, true, {}, {}},
        {"service opens the drawer", {}, "ServiceButton", "Сервис (F12)", true,
         [&] { QTest::mouseClick(qobject_cast<QPushButton *>(control("ServiceButton")), Qt::LeftButton); },
         [&] { return form->ServiceMenuShown(); }},
        {"F12 opens the drawer", {}, "ServiceButton", "Сервис (F12)", true, [&] { QTest::keyClick(form, Qt::Key_F12); },
         [&] { return form->ServiceMenuShown(); }},
        {"the UTM's restart waits for a UTM that is down", {}, "RestartUTMButton", "Перезапуск УТМ", false, {}, {}},
        {"cancel leaves the frame", {}, "CancelButton", "Отмена (esc)", false,
         [&] {
             form->ShowRowInfo(false);
             settle();
             QTest::mouseClick(qobject_cast<QPushButton *>(control("CancelButton")), Qt::LeftButton);
         },
         [&] { return !form->FramesTabShown(); }},
        {"the frames' OK", {}, "OkButton", "Сохранить (ввод)", false, {}, {}},
        {"Escape on the receipt closes the screen", {}, "RowsTabControl", {}, true, [&] { QTest::keyClick(form, Qt::Key_Escape); },
         [&] { settle(); return form.isNull() || !form->isVisible(); }},
        {"the frames' OK is the frame's Enter", [&] { goods("Чай", "4600000000011", "10.00"); }, "OkButton",
         "Сохранить (ввод)", false,
         [&] {
             form->onReceiveData("4600000000011");
             settle();
             // The goods have a price, so the scan put them straight into the receipt. F10 opens
             // the editor on that row, and OK must then close it with the row changed in place:
             // still one row, not two.
             QTest::keyClick(form, Qt::Key_F10);   // the row editor on the row
             settle();
             ASSERT_TRUE(form->FramesTabShown());
             QTest::mouseClick(qobject_cast<QPushButton *>(control("OkButton")), Qt::LeftButton);
         },
         [&] { return !form->FramesTabShown() && form->Sale().FRList->RowsCount() == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInteraction script;
        if (c.before)
            c.before();
        openScreen();
        ASSERT_TRUE(form && form->Sale().FRList);
        QWidget *w = control(c.control);
        if (!w) {
            ADD_FAILURE() << "no " << c.control;
            closeScreen();
            continue;
        }
        // A null caption means "do not check", as for the clock, whose text changes. An empty
        // string literal is not null, so the case with users off does demand an empty name.
        if (!c.caption.isNull())
            EXPECT_EQ(captionOf(w), c.caption);
        if (c.visible >= 0)
            EXPECT_EQ(w->isVisible(), c.visible == 1);
        if (c.act) {
            c.act();
            settle();
        }
        if (c.reached)
            EXPECT_TRUE(c.reached());
        closeScreen();
        Options->SetUseUsers(false);
    }
}

// What a scan or a typed code makes of the sale: goods, a free sum, a
// refusal, a user card that logs its cashier in.
TEST_P(KassaFormPartsTest, ScannedInputReachesItsRoutine)
{
    goods("Чай", "4600000000011", "10.00");
    QStringList told;   // the information line's messages, as logged
    // Listens to the log to catch what the information line was told, because a later prompt may
    // already have replaced the text on the screen. The observer is global and refers to a local
    // list, so it is removed at the end.
    SetLogObserver([&told](TLogType, const QString &message, const QString &tag) {
        if (tag == "ShowInfoMessage")
            told << message;
    });
    struct Case {
        const char *what;
        std::function<void()> before;
        bool typed;        // typed into the check view and Enter, else scanned
        QString input;
        QString message;   // told on the information line, or in a dialog
        bool dialog;
        int rows;
        std::function<bool()> check;
    } cases[] = {
        {"goods by barcode", {}, false, "4600000000011", "Чай // Цена: 10", false, 1, {}},
        {"a sum with a comma where sums are sold", [] { Options->SetCanAddSumma(true); }, true, "12,50",
         "Считан код: 12,50", false, 1,
         [&] { return (*form->Sale().FRList)[0]->Check->GetRow(0)->Name() == Options->SummaTowarName()
                      && form->Sale().FRList->Summa() == money("12.50"); }},
        {"a number where sums are not sold is a code", [] { Options->SetCanAddSumma(false); }, true, "12,50",
         "Не найден товар по коду или штрихкоду!", true, 0, {}},
        {"a user card with a long name", [&] { Options->SetUseUsers(true); logIn("Администратор"); }, false, "777002",
         "Пользователь сменен: " + LongCashier, false, 0,
         [&] { return form->KassirNameLabel->text() == LongCashier && barAsWithoutName()
                      && users->User.name == LongCashier; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInteraction script;
        if (c.dialog)
            script.Expect(ScriptedInteraction::message(c.message));
        if (c.before)
            c.before();
        // Holds just for the case that logged a cashier in. The second user has to be stored
        // before the card 777002 is scanned, and the scan then makes her the current one.
        if (users) {
            TUser other;
            other.name = LongCashier;
            other.CardNumber = "777002";
            other.SetAllRights(true);
            users->SaveUser(other);
        }
        openScreen();
        ASSERT_TRUE(form && face());
        // Opening the screen gives messages of its own; clearing here leaves those caused by the
        // input.
        told.clear();
        if (c.typed) {
            typeText(c.input);
            QTest::keyClick(form, Qt::Key_Return);
        } else {
            form->onReceiveData(c.input);
        }
        settle();
        EXPECT_EQ(form->Sale().FRList->RowsCount(), c.rows);
        EXPECT_TRUE(told.contains(c.message)) << told.join(" | ").toStdString();
        if (c.check)
            EXPECT_TRUE(c.check());
        // Cancels the sale so that its receipt is not restored in the next case, where the row
        // count would be one too high.
        form->Sale().CancelCheck();
        closeScreen();
        Options->SetUseUsers(false);
        Options->SetCanAddSumma(false);
    }
    SetLogObserver(nullptr);
}

// The receipt kinds of the service drawer (its type, putting a sale aside,
// taking one back, closing the deferred ones) and the restaurant's tables.
TEST_P(KassaFormPartsTest, ReceiptKindsAndTablesAreReachedFromTheirButtons)
{
    goods("Чай", "4600000000011", "10.00");
    // Searches inside the drawer and not in the whole form, and returns null as long as the drawer
    // has not been built.
    auto drawerButton = [&](const char *name) {
        return form->ServiceMultiView ? form->ServiceMultiView->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    };
    // Counts deferred receipts in the database, which proves that the sale was really put aside
    // and not just removed from the screen.
    auto deferred = [&] {
        return count(QString("select count(*) from CheckData where StatusCod = %1").arg(int(csLayOff)));
    };
    bool archiveOpened = false;
    struct Case {
        const char *what;
        std::function<void()> before;
        bool withRow;
        const char *page;      // the drawer's page button first, if any
        const char *control;
        QString caption;
        QList<ScriptedInteraction::Step> asked;
        std::function<bool()> reached;
    } cases[] = {
        {"the receipt type", {}, false, nullptr, "CheckTypeButton", "Тип чека (F10)",
         {ScriptedInteraction::choose("Выберите новый тип чека", "Возврат продажи")},
         [&] { return form->Sale().FRList->CheckType() == ctReturn && !form->ServiceMenuShown(); }},
        {"putting the sale aside", {}, true, nullptr, "SmenaChangeButton", "Отложить чек (F6)",
         {ScriptedInteraction::answer("Отложить чек?", "Да")},
         [&] { return deferred() == 1 && form->Sale().FRList->RowsCount() == 0 && !form->ServiceMenuShown(); }},
        {"taking a deferred one back opens the archive", {}, false, nullptr, "CheckNumChangeButton", "Из отложенных (F7)",
         {}, [&] { return archiveOpened && !form->ServiceMenuShown(); }},
        {"closing the deferred ones asks for an empty sale", {}, true, "FRReportsButton", "PrintLayofCheckCornerButton",
         "Закрыть отложенные чеки (F10)",
         {ScriptedInteraction::message("Для выполнения операции закройте или отмените текущий чек")},
         [&] { return form->Sale().FRList->RowsCount() == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedInteraction script(c.asked);
        if (c.before)
            c.before();
        openScreen();
        ASSERT_TRUE(form && face());
        if (c.withRow) {
            form->onReceiveData("4600000000011");
            settle();
            ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
        }
        QTest::keyClick(form, Qt::Key_F12);
        settle();
        // Some buttons are on an inner page of the drawer. The page has to be opened first, or the
        // button would be found but not visible.
        if (c.page) {
            QTest::mouseClick(drawerButton(c.page), Qt::LeftButton);
            settle();
        }
        QPushButton *b = drawerButton(c.control);
        ASSERT_TRUE(b) << c.control;
        EXPECT_EQ(captionOf(b), c.caption);
        EXPECT_TRUE(b->isVisible());
        archiveOpened = false;
        // The archive blocks the click until it is closed, so the look for it is queued before the
        // click. It may be a window of its own or a child of the form, and both places are
        // searched. For the cases that open no archive the timer finds nothing and the flag stays
        // false.
        QTimer::singleShot(0, form, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *arhiv = dynamic_cast<TKassaArhivForm *>(w); arhiv && arhiv->isVisible()) {
                    archiveOpened = true;
                    arhiv->close();
                }
            for (TBaseForm *f : form->findChildren<TBaseForm *>())
                if (auto *arhiv = dynamic_cast<TKassaArhivForm *>(f); arhiv && arhiv->isVisible()) {
                    archiveOpened = true;
                    arhiv->close();
                }
        });
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        EXPECT_TRUE(c.reached());
        if (form->Sale().FRList)
            form->Sale().CancelCheck();
        closeScreen();
    }

    // Restaurant tables: chosen by a tap, with no OK/Cancel bar and no keypad.
    Options->SetKassaMode(kmHoReCa);
    Options->SetTablesCount(5);
    // The keypad is switched on by the setting, so its absence on the tables frame is the frame's
    // doing. The second half proves this: after a table is chosen, the same setting shows the
    // keypad.
    Options->SetKassaButtonsPanelVisible(true);
    ScriptedInteraction script;
    openScreen();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_TRUE(qobject_cast<TKassaFormTablesFrame *>(form->ActiveFrame));
    EXPECT_FALSE(form->OkCancelButtonsLayout->isVisible());
    // The keypad may not have been created yet at this point, which is as good as hidden. Later
    // its existence is asserted first.
    EXPECT_TRUE(!form->ButtonsFrame || !form->ButtonsFrame->isVisible());
    // A table chosen, the receipt's editing frames have their keypad again.
    form->Sale().SetTable(2);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    form->ShowRowInfo(false);
    settle();
    ASSERT_TRUE(form->ButtonsFrame);
    EXPECT_TRUE(form->ButtonsFrame->isVisible());
    EXPECT_TRUE(form->OkCancelButtonsLayout->isVisible());
    closeScreen();
    Options->SetKassaMode(kmSales);
}

INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormPartsTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace

namespace {

// The empty subclass gives its tests a suite of their own. The tests of the parent are not
// repeated in it, since gtest ties a test to the class named in its macro.
class KassaFormKeysTest : public KassaFormTest {};

TEST_P(KassaFormKeysTest, CheckViewKeys)
{
    ScriptedInteraction script;
    goods("Чай", "4600000000011", "10.00");
    goods("Сахар", MakeEAN13(460, 2), "60.00");
    goods("Соль", MakeEAN13(460, 3), "20.00");
    open();
    form->onReceiveData("4600000000011");
    settle();
    // Up with one item and nothing selected does nothing.
    QTest::keyClick(form, Qt::Key_Up);
    EXPECT_EQ(face()->RowsListView->ItemIndex(), -1);
    // "*" after a short number sets the quantity of the selected row.
    QTest::keyClick(form, Qt::Key_Down);
    // The "*" ends a short number and makes it a quantity: "3*" turns the selected row's 1 into 3.
    // A row must be selected, which is why Down comes first. A long number may be the start of a
    // code, where "*" can be an ordinary character.
    typeText("3*");
    settle();
    EXPECT_DOUBLE_EQ((*form->Sale().FRList)[0]->Check->GetRow(0)->Quantity(), 3.0);
    // After an 11-digit number "*" is typed like any character.
    typeText("12345678901*");
    EXPECT_EQ(face()->InputEdit->text(), "12345678901*");
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(face()->InputEdit->text().isEmpty());
    // Backspace with nothing typed must leave the receipt and the input as they are; the two scans
    // that follow would show the damage.
    QTest::keyClick(form, Qt::Key_Backspace);
    form->onReceiveData(MakeEAN13(460, 2));
    form->onReceiveData(MakeEAN13(460, 3));
    settle();
    // Scanning may have moved the selection, so it is cleared to test Up from "nothing selected".
    // Indexes start at 0, so the last of three rows is 2.
    face()->RowsListView->SetItemIndex(-1);
    QTest::keyClick(form, Qt::Key_Up);
    EXPECT_EQ(face()->RowsListView->ItemIndex(), 2);   // three items: the last
    QTest::keyClick(form, Qt::Key_Home);
    EXPECT_EQ(face()->RowsListView->ItemIndex(), 0);
}

TEST_P(KassaFormKeysTest, RowEditorRefusals)
{
    // One message for two refusals: a price of 0 is cleared without a word, and 100000.01 is the
    // one that gives this text.
    ScriptedInteraction script({ScriptedInteraction::message("Цена товара превышает максимальную сумму по чеку")});
    goods("Весовые конфеты", "4600000000011", "0");
    open();
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    struct Case {
        const char *price;
        bool taken;
    };
    // 0 without a zero price: cleared, no message; above the maximum: refused.
    for (const Case &c : {Case{"0", false}, Case{"100000.01", false}}) {
        SCOPED_TRACE(c.price);
        editor->PriceEnterLabel->setText(c.price);
        QTest::keyClick(form, Qt::Key_Return);
        EXPECT_TRUE(editor->PriceEnterLabel->text().isEmpty());
        EXPECT_TRUE(form->FramesTabShown());
    }
    // Quantity: Down on 1 stays 1, Up adds one.
    QTest::keyClick(form, Qt::Key_Down);
    EXPECT_EQ(editor->QuantityEdit->text(), "1");
    QTest::keyClick(form, Qt::Key_Up);
    EXPECT_EQ(editor->QuantityEdit->text(), "2");
    // Exactly the maximum is still accepted, one kopeck more was refused above. The quantity is 2
    // here, so the row comes to 200000.00: the limit is held against the price, not against the
    // row's sum.
    editor->PriceEnterLabel->setText("100000.00");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    EXPECT_DOUBLE_EQ((*form->Sale().FRList)[0]->Check->GetRow(0)->Quantity(), 2.0);
}

TEST_P(KassaFormKeysTest, MarkingCodeWithGroupSeparatorsAndSaleWithoutCode)
{
    ScriptedInteraction script;
    Options->SetCanSkipMarkOnSale(true);
    TProduct shoes;
    shoes.ShortName = "Кеды";
    shoes.Price = money("2000.00");
    shoes.SetProductType(ptNotAlcohol);
    shoes.SetMarkedType(mtFootWear);
    shoes.AddBarcode("4601234567893");
    kassa->SaveProduct(shoes, false);
    open();
    form->onReceiveData("4601234567893");
    settle();
    auto *mark = qobject_cast<TKassaFormMarkFrame *>(form->ActiveFrame);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->NotMarkedButton->isVisible());
    // Pasted with the separators a scanner sends: accepted without them.
    QApplication::clipboard()->setText("0104601234567893" "21ABCDEFGHIJKLM" + QString(QChar(29)) + "91EE11");
    // The pasted code carries the goods' own barcode, filled up with a zero to 14 digits, after
    // its leading "01", so it belongs to the shoes on the prompt. Character 29 is the group
    // separator between the fields of such a code; it must not reach the stored mark.
    QTest::keyClick(form, Qt::Key_Insert, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    EXPECT_FALSE((*form->Sale().FRList)[0]->Check->GetRow(0)->AM.contains(QChar(29)));

    // F3 sells the next pair without a code.
    form->onReceiveData("4601234567893");
    settle();
    mark = qobject_cast<TKassaFormMarkFrame *>(form->ActiveFrame);
    ASSERT_TRUE(mark);
    QTest::keyClick(form, Qt::Key_F3);
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 2);
    // The second pair has a row of its own, index 1, although the goods are the same: the row with
    // a code and the one without cannot be merged into a quantity of 2.
    EXPECT_TRUE((*form->Sale().FRList)[0]->Check->GetRow(1)->WithoutAM);
}

INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormKeysTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace

namespace {

// What the check view shows beside the rows: the age warning before an
// alcohol sale closes, the change of a closed receipt, the mode banner, the
// registers of a split receipt, and the narrow list.
class KassaFormViewTest : public KassaFormTest {};

TEST_P(KassaFormViewTest, AgeWarningBeforeAnAlcoholSaleClosesAndTheChangeOfTheClosedReceipt)
{
    Options->SetUseEGAIS(true);
    Options->SetCheckAgeOnSale(true);
    // With beer kept out of EGAIS, goods without an alcohol code can be sold and the editor does
    // not ask for one. The sale hours cover the whole day, so the test does not depend on when it
    // is run.
    Options->SetSendBeerInEGAIS(false);
    Options->SetAlcSaleFrom(QTime(0, 0));
    Options->SetAlcSaleTo(QTime(23, 59, 59));
    Options->SetUseChange(true);
    TProduct beer;
    beer.ShortName = beer.FullName = "Пиво";
    beer.Price = money("850.50");
    beer.SetProductType(ptBeer);
    beer.AddBarcode("4600000000011");
    kassa->SaveProduct(beer, false);
    // The date in the warning is today less 216 months, that is 18 years, so it is computed here
    // the same way. The script compares the text, and the warning comes twice: "Нет" must bring
    // the cashier back to the open receipt, "Да" leads on to payment.
    const QString warning = "ВНИМАНИЕ!\r\nПродажа алкоголя лицам до 18 лет запрещена!\r\nУбедитесь, что дата рождения "
                            "покупателя ранее "
                            + QDate::currentDate().addMonths(-216).toString("dd/MM/yyyy");
    ScriptedInteraction script({ScriptedInteraction::answer(warning, "Нет"), ScriptedInteraction::answer(warning, "Да")});
    open();
    form->onReceiveData("4600000000011");
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    QTest::keyClick(form, Qt::Key_Return);   // refused: the receipt stays open, no payment
    settle();
    EXPECT_FALSE(form->Sale().FRList->Closed);
    EXPECT_FALSE(form->FramesTabShown());
    QTest::keyClick(form, Qt::Key_Return);   // confirmed: the payment methods
    QTest::keyClicks(form, "0");             // cash
    settle();
    QTest::keyClicks(form, "1000");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    ASSERT_TRUE(form->Sale().FRList->Closed) << script.AskedSoFar().size();
    EXPECT_EQ(face()->CheckTypeLabel->text(), "ЧЕК ЗАКРЫТ");
    EXPECT_TRUE(face()->PayTypeLabel->isVisibleTo(face()));
    EXPECT_FALSE(face()->PayTypeLabel->text().isEmpty());
    // 1000 received less 850.50 gives 149.50. The line appears because the setting for change was
    // turned on before the screen opened.
    EXPECT_EQ(face()->ChangeLabel->text(), "Сдача: 149.50");
}

TEST_P(KassaFormViewTest, NonFiscalBannerShowsAndGoesAfterItsTime)
{
    ScriptedInteraction script;
    Options->SetUseFR(true);
    Options->SetNonFiscalMode(true);
    open();
    EXPECT_EQ(face()->CrashModeLabel->text(), "НЕФИСКАЛЬНЫЙ РЕЖИМ РАБОТЫ");
    EXPECT_TRUE(face()->CrashModeLabel->isVisibleTo(face()));
    ASSERT_TRUE(face()->CloseCrashModeTimer->isActive());
    // The real interval is checked as a number, and then the timer is restarted with 10 ms, so the
    // test sees the banner go without waiting 5 seconds.
    EXPECT_EQ(face()->CloseCrashModeTimer->interval(), 5000);
    face()->CloseCrashModeTimer->start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face()->CrashModeLabel->isVisibleTo(face()); }));
}

TEST_P(KassaFormViewTest, TwoRegistersSplitTheViewAndANarrowListHidesBarcodes)
{
    ScriptedInteraction script;
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    Options->SetFRSplitType(0);   // by department
    Options->SetFR2Department(2);
    Options->SetSplitChecksInKassaForm(true);
    goods("Хлеб", "4600000000011", "50.00");
    TProduct cheese;
    cheese.ShortName = cheese.FullName = "Сыр";
    cheese.Price = money("60.00");
    cheese.SetProductType(ptNotAlcohol);
    // The department decides the register: goods of department 2 go to register 2, as set above,
    // and the bread with its default department stays on register 1.
    cheese.Department = 2;
    cheese.AddBarcode("4600000000028");
    kassa->SaveProduct(cheese, false);
    open();
    ASSERT_EQ(form->Sale().FRList->Count(), 2);
    form->onReceiveData("4600000000011");
    form->onReceiveData("4600000000028");
    settle();
    face()->ReloadCheckRows(nullptr);
    QStringList shown;
    for (int i = 0; i < face()->RowsListView->Items().Count(); ++i)
        shown << face()->RowsListView->Items().Item(i)->Text();
    // The list holds more than the sold rows: a heading and a total for each register, which makes
    // six items for two goods. Index 1 is therefore the bread, and code that maps a list index to
    // a receipt row has to allow for the headings.
    EXPECT_EQ(shown, QStringList({"ККМ № 1", "Хлеб", "Итого по ККМ :    50.00", "ККМ № 2", "Сыр",
                                  "Итого по ККМ :    60.00"}));

    TListViewItem *row = face()->RowsListView->Items().Item(1);
    // Waits, because the visibility of the barcode is settled during layout and painting. The
    // lookup may return null before that, so it is tested first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->FindDrawable("BarcodeText") && row->FindDrawable("BarcodeText")->Visible; }));
    // The buttons keep the window wider than that: the list alone is narrowed.
    face()->RowsListView->setFixedWidth(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return face()->RowsListView->width() <= 520; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !face()->RowsListView->Items().Item(1)->FindDrawable("BarcodeText")->Visible; }));
}

// F8 with letters typed is no discount request.
TEST_P(KassaFormViewTest, F8WithLettersTypedDoesNothing)
{
    ScriptedInteraction script;
    Options->SetUseManualDiscount(true);
    goods("Хлеб", "4600000000011", "50.00");
    open();
    form->onReceiveData("4600000000011");
    settle();
    // Proves that discounts are available on this screen, so that F8 doing nothing can be put down
    // to the letters in the input field and not to a missing permission.
    ASSERT_TRUE(face()->DiscountButton->isVisibleTo(face()));
    typeText("abc");
    QTest::keyClick(form, Qt::Key_F8);
    settle();
    EXPECT_FALSE(form->FramesTabShown());
    EXPECT_EQ(face()->InputEdit->text(), "abc");
}

// The row editor saves the renamed goods; a save the database refuses
// says why and keeps the editor open, and the next Enter saves again.
TEST_P(KassaFormViewTest, RowEditorRefusedSaveSaysWhyAndStaysOpen)
{
    goods("Конфеты", "4600000000011", "0");
    // The script holds the start of the message; the reason given by the database follows it and
    // is checked separately below.
    ScriptedInteraction script({ScriptedInteraction::message("Ошибка сохранения товара: ")});
    open();
    form->onReceiveData("4600000000011");
    settle();
    auto *editor = qobject_cast<TKassaFormProductFrame *>(form->ActiveFrame);
    ASSERT_TRUE(editor);
    editor->PriceEnterLabel->setText("10.00");
    editor->ProductNameMemo->setText("Конфеты мятные");
    // Writes to the goods table are refused from here on. Placed after the goods were stored and
    // the editor was opened, so the failure hits the save made by Enter and nothing before it.
    kit::RefuseWrites(conn(), "Products");
    QTest::keyClick(form, Qt::Key_Return);
    settle();
    ASSERT_EQ(script.AskedSoFar().size(), 1);
    EXPECT_TRUE(script.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_EQ(form->ActiveFrame, editor);
    // The goods are saved before the row is added, so a refused save leaves the receipt empty and
    // the same editor active, with the cashier's input to be tried again.
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 0);
    // Adds the answer for a second attempt. Two questions at the end show that Enter really saved
    // again and did not just close the editor or stay silent after the first failure.
    script.Expect(ScriptedInteraction::message("Ошибка сохранения товара: "));
    QTest::keyClick(form, Qt::Key_Return);   // still refused: tried again, told again
    settle();
    EXPECT_EQ(script.AskedSoFar().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormViewTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
