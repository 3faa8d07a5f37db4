// Every button, hot key and tap of the check view, table by table: each is
// shown with its caption under its rule and reaches what it stands for (a
// window, a frame, a message, a stored change).

#include "catalog/catalogtestsupport.h"
#include "catalog/checkrow.h"
#include "catalog/productplulist.h"
#include "core/log.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformalcomarkframe.h"
#include "sale/ui/kassaformfaceframe.h"
#include "sale/ui/kassaformproductframe.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/texttone.h"
#include "sale/ui/kassaformtablesframe.h"
#include "sale/ui/kassaserviceframe.h"
#include "sale/ui/querymarksform.h"
#include "ui/listview/listview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

// Runs what the last step left pending. The deferred deletes are sent explicitly because
// processEvents() called outside a running event loop leaves deleteLater() objects alive. Three
// rounds let events posted by handled events be handled too. It does not wait: a timer that is not
// yet due stays unfired.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// SetUp puts the goods with the first barcode into the catalogue for the whole suite. The second
// barcode is unknown to the catalogue until the mark prompt test stores goods with it.
const QString Soup = QStringLiteral("4600000000011");
const QString Wine = QStringLiteral("4600000000028");

// Holds one register database, the check store over it and at most one open window. The order
// matters both ways: global pointers and options are set before a window is created, and the
// window dies before the store and the module it was built on.
class KassaFormButtonsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // The base SetUp may skip or fail fatally, and then the database need not be there; the
        // lines below would use kassa regardless.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        // The global pointer borrows the module that kassa owns, so TearDown has to reset it
        // before the base class finishes.
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        TProduct soup;
        soup.ShortName = soup.FullName = QStringLiteral("Суп");
        soup.Price = money("100.00");
        // The second price level differs from the plain price so that a card with PriceNum 2 shows
        // in the sum: 100.00 becomes 80.00.
        soup.ProductPrices.Price2 = money("80.00");
        soup.SetProductType(ptNotAlcohol);
        soup.AddBarcode(Soup);
        // The code returned by SaveProduct goes back into the object before the same object is
        // handed to SaveProductPrices.
        soup.Cod = kassa->SaveProduct(soup, false);
        kassa->SaveProductPrices(soup);
        // The observer captures this fixture, so it must be taken off before the fixture goes. Tag
        // and message are joined with a bar, the format linesTagged() splits again.
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            logLines << tag + u'|' + message;
        });
    }
    void TearDown() override
    {
        // Taken off first: closing the window below may still log, and the lambda writes into a
        // member of this object.
        SetLogObserver(nullptr);
        // The pointer is null when a test opened no window or the window has already gone, and
        // deleting null does nothing. The settle() that follows runs deferred deletes while the
        // store and the module still exist.
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
public:
    // The rows of the table below use these.
    void open(QSize size = QSize(1024, 768))
    {
        // Opening again replaces the window, while the database stays. That is how a test applies
        // changed options, and also why a receipt with rows can come back in the new window.
        delete form.data();
        settle();
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        // The factory is set before show(), and the list of registers is checked after it, so the
        // window works with TNonFR and needs no device.
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(size);
        form->show();
        settle();
        // A failed ASSERT leaves this helper and not the calling test, which is why the table's
        // loop asks HasFatalFailure() after the call.
        ASSERT_TRUE(form->Sale().FRList);
        ASSERT_TRUE(face());
    }
    // Looks the frame up at each call instead of keeping it: a resize from landscape to portrait
    // puts another frame in its place. The cast also succeeds for the portrait frame, so the rows
    // of both views share this accessor.
    TKassaFormFaceFrame *face() const { return qobject_cast<TKassaFormFaceFrame *>(form->KassaFormFaceFrame); }
    // Null unless the active frame is the table choice, so it serves as a check as well as an
    // accessor.
    TKassaFormTablesFrame *tables() const { return qobject_cast<TKassaFormTablesFrame *>(form->ActiveFrame); }
    // Asks whether the widget would be visible inside the form, which takes hidden parents between
    // the two into account. A null widget counts as not shown, so a row may pass a failed lookup.
    bool shown(QWidget *w) const { return w && w->isVisibleTo(form); }
    void key(int k)
    {
        // The key goes to the form itself and not to the input line, so the form's own key
        // handling is what gets tested.
        QTest::keyClick(form, Qt::Key(k));
        settle();
    }
    void type(const QString &text)
    {
        QTest::keyClicks(form, text);
        settle();
    }
    void scan(const QString &code)
    {
        // Calls the form's receiving method directly, so a scanned code does not pass through the
        // keyboard or the input line.
        form->onReceiveData(code);
        settle();
    }
    // What opens modally on the tap or key: noted and closed at once.
    void watchOpened()
    {
        // Must be called right before the tap or key. A modal window keeps the click from
        // returning, so the look at it is queued beforehand and runs in that window's own event
        // loop. With a settle() in between the timer would be spent early and opened would stay
        // empty.
        opened.clear();
        QTimer::singleShot(0, form, [this] {
            for (auto *sprav : form->findChildren<TKassaSpravForm *>())
                if (sprav->isVisible()) {
                    // A list code wins over the favourites flag: the window is named as the plain
                    // catalogue when it has neither.
                    opened << (sprav->PluListCod > 0 ? QStringLiteral("plu %1").arg(sprav->PluListCod)
                               : sprav->onlyFavorites ? QStringLiteral("favourites")
                                                      : QStringLiteral("catalogue"));
                    // Closing ends the modal loop; without it the tap that opened the window would
                    // not return and the test would hang.
                    sprav->close();
                }
            if (auto *wizard = form->findChild<TProductCreateMasterForm *>()) {
                opened << QStringLiteral("wizard");
                wizard->close();
            }
        });
    }
    QString message() const { return face()->MessageLabel->text(); }
    QStringList linesTagged(const QString &tag) const
    {
        // Matches the tag together with its bar, so a tag that merely begins with the same letters
        // is left out. For "RestartUTM", ten characters, the message starts at position 11.
        QStringList out;
        for (const QString &l : logLines)
            if (l.startsWith(tag + u'|'))
                out << l.mid(tag.size() + 1);
        return out;
    }
    QStringList logLines;   // "tag|message"

    std::unique_ptr<TInstalledKassaCheckStore> store;
    // Turns null by itself when the window is destroyed, which lets rows check that Escape left
    // the window alive and keeps TearDown from deleting it twice.
    QPointer<TKassaForm> form;
    QStringList opened;
};

// One control of the check view: its settings, the state it is used in, the
// button (none for a key alone) with its caption, its key, and what it reached.
struct Control {
    const char *name;
    // Compared exactly with the text of the button or of the shown widget; left empty in rows that
    // have neither, where nothing reads it.
    QString caption;
    int key;   // Qt key, 0 for none
    // Runs before the window is created, after the loop has put the common options back.
    std::function<void()> settings;
    // Runs in the open window, on a receipt without rows; its fatal failure ends the test.
    std::function<void(KassaFormButtonsTest &)> before;
    std::function<QPushButton *(TKassaFormFaceFrame &)> button;
    // Runs after the tap or key has settled, and in rows that merely show something, right after
    // the caption check.
    std::function<void(KassaFormButtonsTest &)> reached;
    // The fields from here on have defaults, so a row may stop early. The rows are filled by
    // position: a new field belongs at the end, since one put in the middle would shift the values
    // of the rows that go further.
    QList<ScriptedInteraction::Step> script = {};
    // A mark or label that is only shown (no tap, no key): its text under its rule.
    std::function<QWidget *(TKassaFormFaceFrame &)> shows = nullptr;
    // A key pressed otherwise than alone (Shift+Insert), in place of key.
    std::function<void(KassaFormButtonsTest &)> press = nullptr;
    // The window: landscape, or portrait for the portrait view's rows.
    QSize size = QSize(1024, 768);
};

const QSize Portrait(768, 1024);

// Reads a caption from whatever kind of widget a row shows. A check box counts as a button; a
// container gives the text of the first label found inside it, and a null widget or one without a
// label gives an empty string.
QString textOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return w ? w->findChild<QLabel *>() ? w->findChild<QLabel *>()->text() : QString() : QString();
}

TEST_P(KassaFormButtonsTest, EachButtonAndKeyOfTheCheckViewReachesItsHandler)
{
    // The restaurant mode starts at the table choice, hence the count of tables. The service
    // printer is what brings the kitchen button: the rules test below leaves it out and expects no
    // button.
    auto restaurant = [] {
        Options->SetKassaMode(kmHoReCa);
        Options->SetTablesCount(5);
        Options->SetServiceDocPrinter(1);
    };
    // Key 1 takes table 1 and must put the table frame away before the scan; the soup then has a
    // receipt to go to. Rows using this begin with exactly one row on the receipt.
    auto tableWithSoup = [](KassaFormButtonsTest &t) {
        ASSERT_TRUE(t.tables());
        t.key(Qt::Key_1);
        ASSERT_FALSE(t.form->FramesTabShown());
        t.scan(Soup);
        ASSERT_EQ(t.form->Sale().FRList->RowsCount(), 1);
    };
    // Rows with nothing to prepare still need something callable: the loop calls settings and
    // before without a check, and an empty std::function would throw.
    auto nothing = [](KassaFormButtonsTest &) {};
    auto noSettings = [] {};
    const QString openQuestion = "Касса переключится в режим оформления ВСКРЫТИЯ АЛКОГОЛЯ";
    QList<Control> controls = {
        {"receipt parameters", "Параметры чека (F9)", Qt::Key_F9, noSettings, nothing,
         [](TKassaFormFaceFrame &f) { return f.CheckParamsButton; },
         [](KassaFormButtonsTest &t) {
             ASSERT_TRUE(t.form->ServiceMenuShown());
             EXPECT_EQ(t.form->ServiceMultiView->CurrentPage(), TKassaServiceFrame::CheckParamsPage);
         }},
        {"change table", "Сменить стол (F2)", Qt::Key_F2, restaurant, tableWithSoup,
         [](TKassaFormFaceFrame &f) { return f.ChangeTableButton; },
         [](KassaFormButtonsTest &t) {
             // Both are checked because the first tells which frame is active and the second that
             // the frames are what the operator sees.
             EXPECT_TRUE(t.tables());
             EXPECT_TRUE(t.form->FramesTabShown());
         }},
        {"escape to the tables", QString(), Qt::Key_Escape, restaurant, tableWithSoup, nullptr,
         [](KassaFormButtonsTest &t) {
             // The pointer would be null had Escape closed the window, since settle() has already
             // run the deferred deletes.
             ASSERT_TRUE(t.form);
             EXPECT_TRUE(t.tables());
         }},
        {"pre-bill", "Пречек (F5)", Qt::Key_F5, restaurant, tableWithSoup,
         [](TKassaFormFaceFrame &f) { return f.PreCheckCornerButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.message(), "Пречек напечатан");
             // The log is emptied at the start of the pass, so one line means one printout by this
             // tap or key.
             EXPECT_EQ(t.linesTagged("PrintNonFiscalCheck").size(), 1);
         }},
        {"kitchen", "НА КУХНЮ", 0, restaurant, tableWithSoup,
         [](TKassaFormFaceFrame &f) { return f.ServicePrintButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.message(), "Заказ на кухню напечатан");
             EXPECT_EQ(t.linesTagged("PrintNonFiscalCheck").size(), 1);
         }},
        {"opening", "Вскрытие (F6)", Qt::Key_F6,
         [] {
             // The loop has just switched both options off, and without them the button is hidden
             // and F6 does nothing.
             Options->SetUseEGAIS(true);
             Options->SetUseOpenBottle(true);
         },
         nothing, [](TKassaFormFaceFrame &f) { return f.OpenBottleButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.form->Sale().FRList->CheckType(), ctOpenBottle);
             EXPECT_EQ(t.face()->CheckTypeLabel->text(), "ВСКРЫТИЕ");
         },
         {ScriptedInteraction::answer(openQuestion, "Да")}},
        {"favourites", "Избранное (Insert)", Qt::Key_Insert, noSettings,
         [](KassaFormButtonsTest &t) { t.watchOpened(); },
         [](TKassaFormFaceFrame &f) { return f.AddFromHotButton; },
         [](KassaFormButtonsTest &t) { EXPECT_EQ(t.opened, QStringList{"favourites"}); }},
        // At 1024 px the picks leave the lists' buttons no room: "…" offers them.
        {"PLU list", "…", 0,
         [] {
             // Two lists that differ in the register mark, so that the single button found below
             // can be told to come from the mark and not from the mere presence of a list.
             for (const auto &[name, show] : {std::pair{"Напитки", true}, std::pair{"Склад", false}}) {
                 TProductPLUList list;
                 list.Name = QString::fromUtf8(name);
                 list.ShowInKassa = show;
                 DBKassaDataModule->SaveProductPLUList(list);
             }
         },
         [](KassaFormButtonsTest &t) {
             ASSERT_EQ(t.face()->PLUButtons.size(), 1);   // the list not marked for the register has none
             EXPECT_EQ(t.face()->PLUButtons.value(0)->text(), "Напитки");
             t.watchOpened();
         },
         [](TKassaFormFaceFrame &f) { return f.findChild<QPushButton *>("PLUMoreButton"); },
         [](KassaFormButtonsTest &t) {
             // The expected code is read from the list's own button, hidden or not, so the window
             // must have opened on the list chosen by name in the script.
             const int cod = t.face()->PLUButtons.value(0)->property("Cod").toInt();
             EXPECT_GT(cod, 0);
             EXPECT_EQ(t.opened, QStringList{QStringLiteral("plu %1").arg(cod)});
         },
         {ScriptedInteraction::choose("Выберите список товаров", "Напитки")}},
        {"card's clear", "Сбросить скидку", 0, [] { Options->SetUseCards(true); },
         [](KassaFormButtonsTest &t) {
             // The goods come first so that the card has a sum to change.
             t.scan(Soup);
             TCard card;
             card.Owner = QStringLiteral("Петров");
             card.CardType.DiscountType = 1;
             // Price level 2 selects the soup's second price. The 80.00 checked below proves the
             // card took effect, without which the return to 100.00 after the clear would prove
             // nothing.
             card.CardType.PriceNum = 2;
             t.form->Sale().SetCard(QStringLiteral("777"), card);
             settle();
             ASSERT_EQ(t.form->Sale().FRList->Summa(), money("80.00"));
             ASSERT_TRUE(t.shown(t.face()->DiscountRectangle));
         },
         [](TKassaFormFaceFrame &f) { return f.ClearDiscountButton; },
         [](KassaFormButtonsTest &t) {
             TFRList &list = *t.form->Sale().FRList;
             EXPECT_TRUE(list.CardNumber().isEmpty());
             EXPECT_EQ(list.Summa(), money("100.00"));   // the card's price level went with it
             EXPECT_FALSE(t.shown(t.face()->DiscountRectangle));
             EXPECT_EQ(t.message(), "Отменена карта клиента");
             // Stored so: the receipt restored after a restart has no card.
             TCheck stored;
             const int cod = list[0]->Check->Cod;
             // A code above zero shows the receipt has been stored, so the load below reads a real
             // record.
             ASSERT_GT(cod, 0);
             ASSERT_TRUE(DBKassaDataModule->LoadCheck(cod, stored, QString(), false));
             EXPECT_TRUE(stored.CardNumber.isEmpty());
         }},
        {"quantity preset's clear", "Очистить", 0, noSettings,
         [](KassaFormButtonsTest &t) {
             // Sets up two things for one tap to clear: the preset 3 from "3*" and the digits 12
             // left in the input line. The quantity must fall back to 1, not to 0.
             QTest::keyClicks(t.form, "3*");
             settle();
             ASSERT_EQ(t.form->Sale().Row->Quantity(), 3);
             ASSERT_TRUE(t.shown(t.face()->QuantityLabel));
             QTest::keyClicks(t.form, "12");
         },
         [](TKassaFormFaceFrame &f) { return f.ClearInputTextButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_TRUE(t.face()->InputEdit->text().isEmpty());
             EXPECT_EQ(t.form->Sale().Row->Quantity(), 1);
             EXPECT_FALSE(t.shown(t.face()->QuantityLabel));
         }},
        {"rows' search", "Поиск", 0, noSettings, nothing, [](TKassaFormFaceFrame &f) { return f.FindRowButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_TRUE(t.face()->RowsListView->SearchVisible());
             // Enter typed in the box leaves the receipt open; Escape puts the box away.
             QTest::keyClick(t.face()->RowsListView->SearchBox(), Qt::Key_Return);
             settle();
             EXPECT_FALSE(t.form->Sale().FRList->Closed);
             QTest::keyClick(t.face()->RowsListView->SearchBox(), Qt::Key_Escape);
             settle();
             EXPECT_FALSE(t.face()->RowsListView->SearchVisible());
             ASSERT_TRUE(t.form);
         }},
        {"banner's close", "✕", 0, [] { Options->SetUseFR(false); },
         [](KassaFormButtonsTest &t) {
             // The banner has to be seen first, otherwise its absence after the tap would pass for
             // a banner that was not there at all.
             ASSERT_TRUE(t.shown(t.face()->CrashModeLabel));
             EXPECT_EQ(t.face()->CrashModeLabel->text(), "РЕЖИМ РАБОТЫ БЕЗ ФИСКАЛЬНОГО РЕГИСТРАТОРА");
         },
         [](TKassaFormFaceFrame &f) { return f.CloseCrashModeButton; },
         [](KassaFormButtonsTest &t) { EXPECT_FALSE(t.shown(t.face()->CrashModeLabel)); }},
        // A receipt with no rows but a card may be cancelled: the card goes with it.
        {"cancel with a card alone", "Отмена чека (F3)", Qt::Key_F3, [] { Options->SetUseCards(true); },
         [](KassaFormButtonsTest &t) {
             TCard card;
             card.Cod = 5;
             card.Owner = QStringLiteral("Петров");
             t.form->Sale().SetCard(QStringLiteral("777"), card);
             settle();
             // Makes sure the card is the sole reason the cancel button can be used here.
             ASSERT_EQ(t.form->Sale().FRList->RowsCount(), 0);
         },
         [](TKassaFormFaceFrame &f) { return f.CancelCheckButton; },
         [](KassaFormButtonsTest &t) {
             const TFRList &list = *t.form->Sale().FRList;
             // Either outcome will do: the receipt was closed by the cancellation, or the current
             // one carries no card.
             EXPECT_TRUE(list.Closed || list.CardNumber().isEmpty());
         },
         {ScriptedInteraction::answer("Отменить чек?", "Да")}},
        {"discount", "Скидка % (F8)", Qt::Key_F8, [] { Options->SetUseCards(true); },
         [](KassaFormButtonsTest &t) { t.scan(Soup); }, [](TKassaFormFaceFrame &f) { return f.DiscountButton; },
         [](KassaFormButtonsTest &t) { EXPECT_TRUE(t.form->FramesTabShown()); }},
        {"catalogue", "Справочник (+)", Qt::Key_Plus, noSettings, [](KassaFormButtonsTest &t) { t.watchOpened(); },
         [](TKassaFormFaceFrame &f) { return f.AddFromSpravButton; },
         [](KassaFormButtonsTest &t) { EXPECT_EQ(t.opened, QStringList{"catalogue"}); }},
        {"new product", "Новый товар (F1)", Qt::Key_F1, noSettings, [](KassaFormButtonsTest &t) { t.watchOpened(); },
         [](TKassaFormFaceFrame &f) { return f.NewProductButton; },
         [](KassaFormButtonsTest &t) { EXPECT_EQ(t.opened, QStringList{"wizard"}); }},
        {"enter", "ВВОД", Qt::Key_Return, noSettings,
         [](KassaFormButtonsTest &t) {
             // The soup costs 100.00 or 80.00, so 150 is no price of it. Enter still makes a row
             // from the amount, whereas F11 further down looks up 55 as a price and adds nothing.
             QTest::keyClicks(t.form, "150");
             settle();
         },
         [](TKassaFormFaceFrame &f) { return f.EnterButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 1);
             EXPECT_TRUE(t.face()->InputEdit->text().isEmpty());
         }},
        {"quantity", "Кол-во / вес (F7)", Qt::Key_F7, noSettings,
         [](KassaFormButtonsTest &t) {
             // The digit waits in the input line; the button or F7 turns it into the preset, so
             // "3" reads "3 * " in the label.
             QTest::keyClicks(t.form, "3");
             settle();
         },
         [](TKassaFormFaceFrame &f) { return f.QuantityButton; },
         [](KassaFormButtonsTest &t) {
             ASSERT_TRUE(t.form->Sale().Row);
             EXPECT_EQ(t.form->Sale().Row->Quantity(), 3);
             EXPECT_EQ(t.face()->QuantityLabel->text(), "3 * ");
         }},
        {"change row", "Изменить (F10)", Qt::Key_F10, noSettings, [](KassaFormButtonsTest &t) { t.scan(Soup); },
         [](TKassaFormFaceFrame &f) { return f.ChangeRowButton; },
         [](KassaFormButtonsTest &t) {
             EXPECT_TRUE(t.form->FramesTabShown());
             EXPECT_TRUE(qobject_cast<TKassaFormProductFrame *>(t.form->ActiveFrame));
         }},
        // The pay gate's button is offered by its setting and starts nothing here.
        {"pay gate", "Mirvalt Pay", 0, [] { Options->SetUseMvPay(true); }, nothing,
         [](TKassaFormFaceFrame &f) { return f.AddFromPayGate; },
         [](KassaFormButtonsTest &t) {
             EXPECT_FALSE(t.form->FramesTabShown());
             EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 0);
         }},
        // The keypad beside the receipt types into the input line.
        {"keypad", "5", 0, noSettings, nothing,
         [](TKassaFormFaceFrame &f) { return f.ButtonsFrame ? f.ButtonsFrame->Button5 : nullptr; },
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.face()->InputEdit->text(), "5");
             // The loop's tap has typed the 5; this one takes it back, so the line ends empty and
             // both directions are covered.
             QTest::mouseClick(t.face()->ButtonsFrame->Button13, Qt::LeftButton);   // "<"
             EXPECT_TRUE(t.face()->InputEdit->text().isEmpty());
         }},
        {"sent to EGAIS", "Отправлен в ЕГАИС", 0, noSettings,
         [](KassaFormButtonsTest &t) {
             t.scan(Soup);
             EXPECT_FALSE(t.shown(t.face()->CheckStatusRectangle));
             (*t.form->Sale().FRList)[0]->Check->SendedEGAIS = true;
             (*t.form->Sale().FRList)[0]->Check->SendedCRPT = true;
             // The flags were set on the receipt object directly, past the controller, so the view
             // has to be told to redraw.
             t.face()->ShowCheckInfo();
         },
         nullptr,
         [](KassaFormButtonsTest &t) {
             // The loop checks the EGAIS box as the row's shown widget. Here the second flag must
             // show its own box, while the payment box, whose flag was not set, must stay hidden.
             EXPECT_TRUE(t.shown(t.face()->CRPTCheckBox));
             EXPECT_EQ(t.face()->CRPTCheckBox->text(), "Отправлен в ЦРПТ");
             EXPECT_FALSE(t.shown(t.face()->PinPadPayedCheckBox));
         },
         {}, [](TKassaFormFaceFrame &f) -> QWidget * { return f.EGAISCheckBox; }},
        {"table number", "СТОЛ № 1", 0, restaurant, tableWithSoup, nullptr,
         [](KassaFormButtonsTest &t) { EXPECT_TRUE(t.shown(t.face()->TableNumberRectangle)); }, {},
         [](TKassaFormFaceFrame &f) -> QWidget * { return f.TableNumberLabel; }},
        // A purchase reads in blue, a sale in green.
        {"purchase", CheckTypeDisplayName(ctBuy), 0, noSettings,
         [](KassaFormButtonsTest &t) {
             // The sale's tone is checked before the type changes, so the tone found afterwards
             // can come from the change alone.
             EXPECT_EQ(TextToneOf(t.face()->CheckTypeLabel), TTextTone::Success);
             t.form->Sale().FRList->SetCheckType(ctBuy);
             t.face()->ShowCheckInfo();
         },
         nullptr, [](KassaFormButtonsTest &t) { EXPECT_EQ(TextToneOf(t.face()->CheckTypeLabel), TTextTone::Information); },
         {}, [](TKassaFormFaceFrame &f) -> QWidget * { return f.CheckTypeLabel; }},
        // A code typed: F10 and the button take it as a code, F11 looks the
        // typed amount up as a price (the landscape view clears the input).
        {"code typed", "КОД (F10)\r\nЦЕНА (F11)", Qt::Key_F10, noSettings,
         [](KassaFormButtonsTest &t) { t.type(Soup); }, [](TKassaFormFaceFrame &f) { return f.ChangeRowButton; },
         [](KassaFormButtonsTest &t) {
             // The same button and key that change a row take the typed text as a code when there
             // is some: the soup's barcode gives one row.
             EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 1);
             EXPECT_TRUE(t.face()->InputEdit->text().isEmpty());
         }},
        {"price typed", QString(), Qt::Key_F11, noSettings, [](KassaFormButtonsTest &t) { t.type("55"); }, nullptr,
         [](KassaFormButtonsTest &t) {
             // No soup price equals 55, so the lookup fails with the scripted message and leaves
             // the receipt empty.
             EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 0);
             EXPECT_TRUE(t.face()->InputEdit->text().isEmpty());
         },
         {ScriptedInteraction::message("Не найден товар по коду, штрихкоду или цене!")}},
        {"paste", QString(), 0, noSettings, nothing, nullptr,
         [](KassaFormButtonsTest &t) { EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 1); }, {}, nullptr,
         [](KassaFormButtonsTest &t) {
             // The clipboard is filled just before the key. Shift matters: Insert without it opens
             // the favourites.
             QApplication::clipboard()->setText(Soup);
             QTest::keyClick(t.form, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        // The portrait view: its keys and the buttons it has, by the same rules.
        {"portrait code typed", "КОД (F10)", Qt::Key_F10, noSettings, [](KassaFormButtonsTest &t) { t.type(Soup); },
         [](TKassaFormFaceFrame &f) { return f.ChangeRowButton; },
         [](KassaFormButtonsTest &t) { EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 1); }, {}, nullptr, nullptr,
         Portrait},
        {"portrait price typed", QString(), Qt::Key_F11, noSettings, [](KassaFormButtonsTest &t) { t.type("55"); },
         nullptr,
         [](KassaFormButtonsTest &t) {
             EXPECT_EQ(t.form->Sale().FRList->RowsCount(), 0);
             EXPECT_EQ(t.face()->InputEdit->text(), "55");   // kept in portrait
         },
         {ScriptedInteraction::message("Не найден товар по коду, штрихкоду или цене!")}, nullptr, nullptr, Portrait},
        {"portrait receipt parameters", QString(), Qt::Key_F9, noSettings, nothing, nullptr,
         [](KassaFormButtonsTest &t) {
             ASSERT_TRUE(t.form->ServiceMenuShown());
             EXPECT_EQ(t.form->ServiceMultiView->CurrentPage(), TKassaServiceFrame::CheckParamsPage);
         },
         {}, nullptr, nullptr, Portrait},
        {"UTM restart", "Перезапуск УТМ", 0, noSettings, [](KassaFormButtonsTest &t) { t.form->ShowUTMDown(true); },
         [](TKassaFormFaceFrame &f) { return f.window()->findChild<QPushButton *>("RestartUTMButton"); },
         [](KassaFormButtonsTest &t) { EXPECT_TRUE(t.linesTagged("RestartUTM").contains("Перезапуск УТМ недоступен")); },
         {ScriptedInteraction::message("Перезапуск УТМ с этого компьютера недоступен")}},
    };
    // The portrait view has the same buttons by the same rules, save those of
    // the bottom bar it hides: their keys alone.
    const QStringList bothViews = {"card's clear", "quantity preset's clear", "banner's close", "cancel with a card alone",
                                   "discount", "enter", "quantity", "change row"};
    // Both lists match rows by name. A row renamed above without a change here silently loses its
    // portrait run.
    const QStringList keysInPortrait = {"favourites", "catalogue", "new product", "change table", "escape to the tables",
                                        "pre-bill", "opening"};
    // Walks a copy, because the body appends to controls and that would invalidate the iterators
    // of the list being walked.
    for (const Control &c : QList<Control>(controls)) {
        if (!bothViews.contains(c.name) && !keysInPortrait.contains(c.name))
            continue;
        // The copy keeps settings, preparation, script and check, so a portrait row must reach the
        // same result as its landscape one. With the button removed the loop skips the tap and
        // runs the key.
        Control portrait = c;
        portrait.size = Portrait;
        if (keysInPortrait.contains(c.name))
            portrait.button = nullptr;
        controls << portrait;
    }
    for (const Control &c : controls) {
        for (const bool tap : {true, false}) {
            // Leaves out the passes a row has no means for. A shown widget is checked once, in the
            // tap pass; "PLU list" has no key and is tapped; "paste" has no button and goes
            // through its own key press in the second pass.
            if (c.shows ? !tap : (tap && !c.button) || (!tap && !c.key && !c.press))
                continue;
            SCOPED_TRACE(std::string(c.name) + (c.size == Portrait ? " in portrait" : "") + (tap ? " tapped" : " by key"));
            logLines.clear();
            // The options outlive a row, so each pass starts by undoing what an earlier row
            // switched on, before its own settings are applied.
            Options->SetKassaMode(kmSales);
            Options->SetServiceDocPrinter(0);
            Options->SetUseEGAIS(false);
            Options->SetUseOpenBottle(false);
            Options->SetUseCards(false);
            Options->SetUseFR(false);
            Options->SetUseMvPay(false);
            // The lists saved by the PLU row stay in the database and would otherwise put their
            // buttons into later rows and double on its next pass.
            kassa->KassaDatabase.exec(QStringLiteral("delete from ProductPLUListTypes"));
            c.settings();
            // Stands ready before the window opens, so the answers cover the opening and the
            // preparation as well as the tap.
            ScriptedInteraction script(c.script);
            open(c.size);
            if (HasFatalFailure())
                return;
            // Checks both ways round: the portrait size must give the portrait frame, and the
            // landscape size must not.
            EXPECT_EQ(qobject_cast<TKassaFormFaceVertFrame *>(form->KassaFormFaceFrame) != nullptr, c.size == Portrait);
            // Each row starts on an empty receipt: the last row's one is restored otherwise.
            if (form->Sale().FRList->RowsCount() > 0) {
                // Both calls are needed: a cancelled receipt is closed but keeps its rows, and
                // NewCheck() then gives the empty one.
                form->Sale().CancelCheck();
                form->Sale().NewCheck(false, 0);
                settle();
            }
            c.before(*this);
            if (HasFatalFailure())
                return;
            if (c.shows) {
                QWidget *w = c.shows(*face());
                ASSERT_TRUE(w);
                EXPECT_TRUE(shown(w));
                EXPECT_EQ(textOf(w), c.caption);
            } else if (tap) {
                // Fetched after the preparation, which may have changed what the view shows.
                QPushButton *b = c.button(*face());
                ASSERT_TRUE(b);
                // A fatal check, because clicking a button that is not shown would say nothing
                // about the view the operator sees.
                ASSERT_TRUE(shown(b));
                EXPECT_EQ(b->text(), c.caption);
                // The least height, in pixels, that a button of this view may have to be hit with
                // a finger.
                EXPECT_GE(b->height(), 48);
                EXPECT_TRUE(b->isEnabled());
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
            } else if (c.press) {
                c.press(*this);
                settle();
            } else {
                key(c.key);
            }
            c.reached(*this);
            // Fails when a scripted question was not asked, even if the result looks right: a
            // cancellation without its confirmation does not pass.
            EXPECT_TRUE(script.AskedSoFar().size() >= c.script.size());
        }
    }
}

// Where the settings do not call for them the operation buttons are not offered.
TEST_P(KassaFormButtonsTest, TheOperationButtonsShowOnlyUnderTheirRules)
{
    ScriptedInteraction script;
    open();
    EXPECT_TRUE(shown(face()->CheckParamsButton));
    EXPECT_TRUE(shown(face()->AddFromHotButton));
    // The list type is spelled out because the pointers are of different widget classes and need a
    // common base.
    for (QWidget *w : std::initializer_list<QWidget *>{face()->ChangeTableButton, face()->PreCheckCornerButton,
                                                        face()->ServicePrintButton, face()->OpenBottleButton,
                                                        face()->ProductListLayout, face()->AddFromPayGate,
                                                        face()->TableNumberRectangle, face()->CheckStatusRectangle})
        EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
    // An empty receipt has nothing to cancel or change; typed input is a code to change by.
    EXPECT_FALSE(face()->CancelCheckButton->isEnabled());
    EXPECT_FALSE(face()->ChangeRowButton->isEnabled());
    EXPECT_EQ(face()->EnterButton->text(), "ВВОД");
    type("12");
    EXPECT_TRUE(face()->ChangeRowButton->isEnabled());
    key(Qt::Key_Escape);
    scan(Soup);
    EXPECT_TRUE(face()->CancelCheckButton->isEnabled());
    EXPECT_TRUE(face()->ChangeRowButton->isEnabled());
    // The caption of Enter follows the receipt: input while it is empty, closing once it has a
    // row, and input again after the cancellation below.
    EXPECT_EQ(face()->EnterButton->text(), "Закрыть чек");
    // A cancelled receipt: closed, nothing to cancel or change in landscape;
    // the portrait view leaves both enabled while the receipt has rows.
    form->Sale().CancelCheck();
    settle();
    ASSERT_TRUE(form->Sale().FRList->Closed);
    EXPECT_FALSE(face()->CancelCheckButton->isEnabled());
    EXPECT_FALSE(face()->ChangeRowButton->isEnabled());
    EXPECT_EQ(face()->EnterButton->text(), "ВВОД");
    // The cancelled receipt still has its row, which is the state the portrait checks below depend
    // on.
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    // Resized and not reopened, so the same cancelled receipt is shown by the other frame. face()
    // has to be asked again after this.
    form->resize(Portrait);
    settle();
    ASSERT_TRUE(qobject_cast<TKassaFormFaceVertFrame *>(form->KassaFormFaceFrame));
    EXPECT_TRUE(face()->CancelCheckButton->isEnabled());
    EXPECT_TRUE(face()->ChangeRowButton->isEnabled());
    // Back to a landscape window in the plain sales mode for the keys below.
    open();
    // F2, F5 and F6 do nothing outside their modes.
    for (int k : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6})
        key(k);
    EXPECT_FALSE(form->FramesTabShown());
    EXPECT_EQ(form->Sale().FRList->CheckType(), ctSale);
    // Without the catalogue there are no favourites either.
    Options->SetCanAddFromSprav(false);
    // The changed option is checked in a new window, like the options of the table's rows.
    open();
    EXPECT_FALSE(shown(face()->AddFromHotButton));
    // The restaurant without a kitchen printer has no kitchen button.
    Options->SetCanAddFromSprav(true);
    Options->SetKassaMode(kmHoReCa);
    Options->SetTablesCount(5);
    open();
    ASSERT_TRUE(tables());
    // Takes table 2, since the receipt view with its buttons comes after the table choice.
    key(Qt::Key_2);
    EXPECT_TRUE(shown(face()->ChangeTableButton));
    EXPECT_TRUE(shown(face()->PreCheckCornerButton));
    EXPECT_FALSE(shown(face()->ServicePrintButton));
    // A window of 1024 px keeps every operation within it.
    EXPECT_LE(form->minimumSizeHint().width(), 1024);
}

// A window wide enough shows each list's own button beside the picks.
TEST_P(KassaFormButtonsTest, AWideWindowShowsTheListsOwnButtons)
{
    ScriptedInteraction script;
    TProductPLUList list;
    list.Name = QStringLiteral("Напитки");
    list.ShowInKassa = true;
    // Saved before the window opens, so that the view finds the list when it builds its buttons.
    kassa->SaveProductPLUList(list);
    open(QSize(1600, 900));
    ASSERT_EQ(face()->PLUButtons.size(), 1);
    QPushButton *b = face()->PLUButtons[0];
    ASSERT_TRUE(shown(b));
    // The opposite of the table's PLU row: with room for the list's own button the button that
    // gathers the lists is not needed.
    EXPECT_FALSE(shown(face()->findChild<QPushButton *>("PLUMoreButton")));
    watchOpened();
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
    EXPECT_EQ(opened, QStringList{QStringLiteral("plu %1").arg(b->property("Cod").toInt())});
}

// A tap on the receipt type opens the type choice.
TEST_P(KassaFormButtonsTest, ATapOnTheReceiptTypeOpensTheTypeChoice)
{
    // The choice is given by the full name of the type, while the label shows the short word
    // checked below.
    ScriptedInteraction script({ScriptedInteraction::choose("Выберите новый тип чека", "Возврат продажи")});
    open();
    QTest::mouseClick(face()->CheckTypeLabel, Qt::LeftButton);
    settle();
    EXPECT_EQ(form->Sale().FRList->CheckType(), ctReturn);
    EXPECT_EQ(face()->CheckTypeLabel->text(), "ВОЗВРАТ");
}

// In portrait F1 makes a new product, as in landscape.
TEST_P(KassaFormButtonsTest, F1InPortraitOpensTheNewProductWizard)
{
    ScriptedInteraction script;
    open(QSize(768, 1024));
    ASSERT_TRUE(qobject_cast<TKassaFormFaceVertFrame *>(form->KassaFormFaceFrame));
    watchOpened();
    key(Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{"wizard"});
}

// The excise mark prompt's "Изменить товар" opens the goods card of the row's
// goods; once the card is saved the prompt is left as with Escape.
TEST_P(KassaFormButtonsTest, ChangeProductOnTheMarkPromptOpensTheGoodsCard)
{
    ScriptedInteraction script;
    // With EGAIS on, alcohol scanned by its barcode does not go straight to the receipt: the
    // prompt for the mark comes up.
    Options->SetUseEGAIS(true);
    Options->SetCheckAlcoMRC(false);
    TProduct wine;
    wine.ShortName = wine.FullName = QStringLiteral("Вино");
    wine.Price = money("500.00");
    wine.SetProductType(ptAlcohol);
    wine.AddBarcode(Wine);
    kassa->SaveProduct(wine, false);
    open();
    scan(Wine);
    auto *alco = qobject_cast<TKassaFormAlcoMarkFrame *>(form->ActiveFrame);
    ASSERT_TRUE(alco);
    EXPECT_EQ(alco->ChangeProductFromMarkButton->text(), "Изменить товар");
    QString cardOf;
    // Queued before the tap for the same reason as in watchOpened(), but here the card is saved
    // instead of closed. cardOf is captured by reference, so the timer has to fire before the test
    // ends; the modal loop or the settle() below sees to that.
    QTimer::singleShot(0, form, [this, &cardOf] {
        for (auto *sprav : form->findChildren<TKassaSpravForm *>())
            if (sprav->isVisible()) {
                // One form class serves both the goods list and the card, and this flag tells
                // which of them has opened.
                cardOf = sprav->inEditProduct ? QStringLiteral("card") : QStringLiteral("list");
                sprav->SaveButton->click();   // the card stores the goods and closes
            }
    });
    QTest::mouseClick(alco->ChangeProductFromMarkButton, Qt::LeftButton);
    settle();
    EXPECT_EQ(cardOf, "card");
    EXPECT_FALSE(form->FramesTabShown());
    // Leaving the prompt adds nothing: the bottle was not given a mark, so the receipt stays
    // empty.
    EXPECT_EQ(form->Sale().FRList->RowsCount(), 0);
}

// One dialect, so each test of the suite runs once.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormButtonsTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
