/*
 * Drives the goods catalogue window against a real test database: goods and groups are saved
 * through the data module, the window is opened, and its list, drawer, card page and pickers are
 * checked by what they show and store. The fixture publishes its data module through a global
 * pointer that must be set before a window is made and cleared after the window is gone. List rows
 * are made while the list paints, so tests let events run and repaint before reading rows. Picker
 * calls block, so their taps are queued beforehand with a zero timer, and expected questions are
 * answered by a script object created before the action.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/ui/kassaspravform.h"
#include "core/ui/texttone.h"
#include "catalog/ui/producteditframe.h"
#include "core/ui/baseform.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "egais/egais.h"
#include "kit/waitfor.h"
#include "kit/scriptedinteraction.h"
#include "kit/uiprogramend.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <atomic>

namespace {

using kit::ScriptedInteraction;

// Appends the check digit computed over the same digits, so twelve digits give a full
// thirteen-digit code. The scan test needs this because a scanner delivers the check digit too.
QString ean(const char *digits)
{
    return QString::fromLatin1(digits) + EANCheckDigit(QString::fromLatin1(digits));
}

// Runs pending work to a standstill. processEvents() does not reliably carry out deleteLater()
// requests, so deferred deletes are sent explicitly first. Three rounds are made because handling
// one event may post another; a single round could leave a closed window alive.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The names listed by the picker once it is shown and painted.
QStringList shownNames(TKassaSpravForm *f)
{
    settle();
    // repaint() paints at once instead of queueing a request, and painting is what makes rows. The
    // settle() before it finishes showing the window, and the one after it runs whatever the
    // painting posted. The result holds just the rows made so far, so in a long list a name
    // further down would not be found.
    f->ProductsListView->viewport()->repaint();
    settle();
    QStringList result;
    for (int i = 0; i < f->ProductsListView->ItemCount(); ++i)
        result << f->ProductsListView->Items().Item(i)->Find<TListItemText>("NameText")->Text;
    return result;
}

// Taps the row of that name; a picker left open is closed so the test ends.
void tapRow(TKassaSpravForm *f, const QString &name)
{
    // indexOf gives -1 for a missing name and the first match when names repeat.
    const int row = int(shownNames(f).indexOf(name));
    EXPECT_GE(row, 0) << name.toStdString();
    // The expectation above records a failure but does not return, so this branch is still
    // reached. Closing the picker matters: callers run inside a blocking GetProduct or
    // GetGroupProduct call on the same thread, which would otherwise keep waiting for a choice.
    if (row < 0) {
        f->close();
        return;
    }
    // Calls the click handler directly, so the result does not depend on mouse positions or tap
    // timing; the real mouse path has its own test further down.
    f->ProductsListViewItemClickEx(row, f->ProductsListView->Items().Item(row), QString());
}

// Fixture shared by the tests here. It holds the window under test and offers helpers for filling
// the database and reading rows; the data module itself belongs to the base class.
class KassaSpravFormTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        // A skip or a fatal failure returns just from the base SetUp, not from this one, so it has
        // to be checked here before the data module is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With users switched off, no rights restrict the window. The test for a user without
        // rights turns this on again before opening.
        Options->SetUseUsers(false);
        // A borrowed pointer: kassa keeps ownership, and TearDown clears the global before the
        // base class tears down.
        DBKassaDataModule = kassa.get();
    }
    // The order matters. The window is closed and its deferred deletion run while the global data
    // module is still set, then the global is cleared, then the base class cleans up. The form
    // check covers tests that never opened a window or whose window has already been deleted.
    void TearDown() override
    {
        if (form)
            form->close();
        settle();
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }

    // Opens a window of a fixed size, because the number of rows made depends on the visible
    // height. It overwrites the form pointer, so a window opened earlier must be closed first.
    // Options and goods should be set up beforehand, since the first fill happens here.
    TKassaSpravForm *open()
    {
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        form->show();
        settle();
        paint();
        return form;
    }
    // Brings the rows up to date after a change of search, filter or scroll position; without it
    // names() and text() may read the state before the change.
    void paint()
    {
        form->ProductsListView->viewport()->repaint();
        settle();
    }
    // Gives one marker for both a text item that is absent and one that is invisible, so a test
    // can state that the user sees nothing. The row itself must exist, as it is dereferenced
    // unchecked.
    QString text(int row, const char *name)
    {
        auto *t = form->ProductsListView->Items().Item(row)->Find<TListItemText>(QString::fromLatin1(name));
        return t && t->Visible ? t->Text : QStringLiteral("<hidden>");
    }
    // Reads the rows as they stand, without painting, unlike shownNames(). Call paint() first when
    // the list has just changed.
    QStringList names()
    {
        QStringList result;
        for (int i = 0; i < form->ProductsListView->ItemCount(); ++i)
            result << text(i, "NameText");
        return result;
    }
    // Inserts a stock row directly, past the data module. It adds and does not update, so use it
    // once per product.
    void setRest(int cod, double quantity)
    {
        db::Query q(kassa->KassaDatabase, "insert into KassaRests (ProductCod, Quantity) values (:Cod, :Q)");
        q.bind("Cod", cod).bind("Q", quantity);
        q.exec();
    }
    // Saves a product and returns its code, which tests then use for stock rows, PLU entries or as
    // a parent group. By default the product is a non-alcoholic one at the top level, group 0.
    int addFull(const QString &name, Currency price, bool notAlc = true, bool noAm = false, int group = 0)
    {
        TProduct p;
        p.ShortName = name;
        p.Price = price;
        p.fNotAlc = notAlc;
        p.fNoAM = noAm;
        p.GroupCod = group;
        return kassa->SaveProduct(p, false);
    }

    // Becomes null by itself when the window is deleted, which lets TearDown and the Escape checks
    // ask whether the window still exists.
    QPointer<TKassaSpravForm> form;
};

TEST_P(KassaSpravFormTest, RowsShowNamesCodesPriceAndRests)
{
    // Stock texts are shown with this setting at 1; the test of the page's controls sets it to 0
    // and finds the stock button hidden.
    Options->SetRestsControlType(1);
    TProduct p;
    p.ShortName = QStringLiteral("Молоко 3,2%");
    p.ExtCod = QStringLiteral("101");
    p.Article = QStringLiteral("А-7");
    p.Price = catalogtest::money("89.9");
    p.fNotAlc = true;
    p.AddBarcode(QStringLiteral("4600000000011"));
    p.AddBarcode(QStringLiteral("4600000000028"));
    const int milk = kassa->SaveProduct(p, false);
    const int bread = addFull(QStringLiteral("Хлеб"), catalogtest::money("40"));
    TProduct w;
    w.ShortName = QStringLiteral("Вода");
    w.fNotAlc = true;
    // This product has the flag set and also gets no stock row; its stock text is expected to be
    // hidden, whereas bread with a stored zero shows "Остаток: 0".
    w.DontCheckRests = true;
    kassa->SaveProduct(w, false);
    setRest(milk, 2.5);
    setRest(bread, 0);

    open();
    EXPECT_EQ(form->HeaderLabel->text(), QStringLiteral("Товары на кассе"));
    ASSERT_EQ(form->ProductsListView->ItemCount(), 3);
    EXPECT_EQ(form->ProductsListView->ItemAppearance().ItemHeight(), 95);
    // The rows come in name order, not in the order of saving (milk, bread, water). So below row 0
    // is water, row 1 milk and row 2 bread.
    EXPECT_EQ(names(), QStringList({"Вода", "Молоко 3,2%", "Хлеб"}));
    EXPECT_EQ(text(1, "PriceText"), QStringLiteral("89.90"));
    // Four parts are joined by " / ", and empty ones keep their separators: 101 and А-7 are
    // followed by two empty parts, hence the double space and the trailing blank.
    EXPECT_EQ(text(1, "CodText"), QStringLiteral("101 / А-7 /  / "));
    EXPECT_EQ(text(1, "BarcodeText"), QStringLiteral("4600000000011, 4600000000028"));
    EXPECT_EQ(text(1, "RestsText"), QStringLiteral("Остаток: 2.5"));
    EXPECT_EQ(text(2, "RestsText"), QStringLiteral("Остаток: 0"));
    EXPECT_EQ(text(0, "RestsText"), QStringLiteral("<hidden>"));
    auto colour = [&](int row) {
        return form->ProductsListView->Items().Item(row)->Find<TListItemText>("RestsText")->TextColor;
    };
    // The colours are compared by tone, not by exact value, so a small change of shade passes.
    // Zero stock must be clearly red (red above 150 and more than 100 over green), while positive
    // stock must have more blue than red.
    EXPECT_GT(colour(2).red(), 150);
    EXPECT_GT(colour(2).red() - colour(2).green(), 100);
    EXPECT_LT(colour(1).red(), colour(1).blue());
}

TEST_P(KassaSpravFormTest, RestsHiddenForAUserWithoutTheRight)
{
    Options->SetRestsControlType(1);
    Options->SetUseUsers(true);   // nobody logged in: no rights
    // A positive quantity is stored and stock control is on, so the missing right is what remains
    // to hide the text and the button.
    setRest(addFull(QStringLiteral("Хлеб"), catalogtest::money("40")), 3);
    open();
    ASSERT_EQ(form->ProductsListView->ItemCount(), 1);
    EXPECT_EQ(text(0, "RestsText"), QStringLiteral("<hidden>"));
    EXPECT_FALSE(form->OnRestsButton->isVisible());
}

TEST_P(KassaSpravFormTest, FillsLazilyWhileScrolling)
{
    // One transaction spans all 300 saves. The numbers in the names are padded to three digits so
    // that name order equals number order; unpadded, "10" would sort before "2".
    kassa->StartTransaction();
    for (int i = 0; i < 300; ++i)
        addFull(QStringLiteral("Товар %1").arg(i, 3, 10, QChar('0')), catalogtest::money("1"));
    kassa->Commit();
    open();
    TListView *list = form->ProductsListView;
    const int first = list->ItemCount();
    // Rows are made until one ends below the visible height plus 10. For example, with gapless
    // rows 95 high and a limit of 610, six rows end at 570, which is not past it, and the seventh
    // ends at 665, so seven are made. The two checks below test the last row and the one before it
    // against this limit.
    const double limit = list->LocalRect().height() + 10;
    ASSERT_GT(first, 0);
    EXPECT_LT(first, 20);
    EXPECT_GT(list->GetItemRect(first - 1).bottom(), limit);
    EXPECT_LE(list->GetItemRect(first - 2).bottom(), limit);
    // Scrolling to the end must add some rows but not load the whole catalogue, hence both a lower
    // and an upper bound. Row 0 must stay the same, as new rows are appended.
    list->SetScrollViewPos(list->MaxScrollPos());
    paint();
    EXPECT_GT(list->ItemCount(), first);
    EXPECT_LT(list->ItemCount(), 40);
    EXPECT_EQ(text(0, "NameText"), QStringLiteral("Товар 000"));
    // To the end: every one once, in order, however the rows were fetched.
    for (int i = 0; i < 1000 && list->ItemCount() < 300; ++i) {
        // The end position moves as rows are added, so it is read again on each pass. The limit of
        // 1000 passes ends the loop if the list stops growing, and the assertion after it then
        // reports the count.
        list->SetScrollViewPos(list->MaxScrollPos());
        paint();
    }
    ASSERT_EQ(list->ItemCount(), 300);
    // Samples rows 0, 19, 38 and so on up to 285. Row 299 is not on that step, so the last row is
    // checked separately.
    for (int i = 0; i < 300; i += 19)
        EXPECT_EQ(text(i, "NameText"), QStringLiteral("Товар %1").arg(i, 3, 10, QChar('0')));
    EXPECT_EQ(text(299, "NameText"), QStringLiteral("Товар 299"));
}

TEST_P(KassaSpravFormTest, GroupedTopLevelSearchAndKindFilters)
{
    Options->SetProductListGrouped(true);
    const int drinks = addGroup(QStringLiteral("Напитки"));
    const int beer = addGroup(QStringLiteral("Пиво"), drinks);
    addFull(QStringLiteral("Квас"), catalogtest::money("50"), true, false, drinks);
    addFull(QStringLiteral("Пиво светлое"), catalogtest::money("90"), false, true, drinks);
    addFull(QStringLiteral("Пиво тёмное"), catalogtest::money("95"), false, true, beer);
    addFull(QStringLiteral("Батон"), catalogtest::money("45"));
    open();
    // At the top level the group comes before the loose product, although Батон is earlier in the
    // alphabet. Goods inside Напитки are not listed here.
    EXPECT_EQ(names(), QStringList({"Напитки", "Батон"}));

    form->ProductsListViewItemClickEx(0, form->ProductsListView->Items().Item(0), QString());
    paint();
    // The subgroup Пиво appears as one row among the goods, and Пиво тёмное, which lies inside it,
    // does not appear.
    EXPECT_EQ(names(), QStringList({"Квас", "Пиво", "Пиво светлое"}));
    EXPECT_TRUE(form->GroupUpButton->isVisible());
    EXPECT_EQ(form->GroupFilterNameLabel->text(), QStringLiteral("Напитки"));

    // A search covers the whole catalogue and keeps the open group.
    form->SearchEdit->setText(QStringLiteral("пиво"));
    paint();
    // The search in lower case matches capitalised names and reaches Пиво тёмное in the subgroup.
    // The group code is left alone, so clearing the text brings back the listing of Напитки.
    EXPECT_EQ(names(), QStringList({"Пиво", "Пиво светлое", "Пиво тёмное"}));
    EXPECT_EQ(form->fGroupCod, drinks);
    EXPECT_TRUE(form->GroupUpButton->isVisible());
    form->SearchEdit->clear();
    paint();
    EXPECT_EQ(names(), QStringList({"Квас", "Пиво", "Пиво светлое"}));

    // The beer filter stays inside groups until "all goods".
    form->ShowGroups();
    EXPECT_TRUE(form->GroupsMultiView->isVisible());
    // The same handler takes the fixed kind tags and real group codes. With Напитки still open,
    // the filter leaves just its unmarked beer: Квас is not alcohol, the subgroup row disappears,
    // and Пиво тёмное belongs to the subgroup.
    form->GroupsListViewItemClick(TKassaSpravForm::AlcWithoutMarkTag);
    paint();
    EXPECT_FALSE(form->GroupsMultiView->isVisible());
    EXPECT_EQ(names(), QStringList({"Пиво светлое"}));
    form->GroupsListViewItemClick(beer);
    paint();
    EXPECT_EQ(names(), QStringList({"Пиво тёмное"}));
    // Goes up one level, from Пиво to its parent Напитки, not straight to the top.
    form->GroupUpButtonClick();
    paint();
    EXPECT_EQ(form->fGroupCod, drinks);
    // This tag resets both the kind filter and the open group, so the grouped top level returns
    // and the button for going up is hidden.
    form->GroupsListViewItemClick(TKassaSpravForm::AllGoodsTag);
    paint();
    EXPECT_EQ(names(), QStringList({"Напитки", "Батон"}));
    EXPECT_FALSE(form->GroupUpButton->isVisible());
}

TEST_P(KassaSpravFormTest, DrawerListsKindsAndGroups)
{
    addGroup(QStringLiteral("Напитки"));
    open();
    form->ShowGroups();
    QStringList texts;
    for (int i = 0; i < form->GroupsListView->ItemCount(); ++i)
        texts << form->GroupsListView->Items().Item(i)->Text();
    // Five fixed kinds come first, then the heading "Группы", then the stored groups: with one
    // group, seven entries.
    EXPECT_EQ(texts, QStringList({"Все товары", "Алкоголь с маркой", "Алкоголь без марки (пиво)", "Не алкоголь",
                                  "Весовой/Разливной", "Группы", "Напитки"}));
}

TEST_P(KassaSpravFormTest, GoodsPickerFillsOnlyOnOk)
{
    const int bread = addFull(QStringLiteral("Хлеб"), catalogtest::money("40"));
    addFull(QStringLiteral("Батон"), catalogtest::money("45"));
    struct Case {
        bool pick;
        bool expected;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        TProduct product;
        // A marker value: if it is still there after Escape, the cancelled picker has not written
        // to the caller's product.
        product.ShortName = QStringLiteral("нетронут");
        auto *f = new TKassaSpravForm;
        f->resize(1024, 768);
        // GetProduct blocks until the user chooses or leaves, so the action is queued first and
        // runs in the event loop while the picker waits. Passing f as context drops the timer if
        // the window is destroyed earlier.
        QTimer::singleShot(0, f, [f, c] {
            if (c.pick) {
                tapRow(f, QStringLiteral("Хлеб"));
            } else {
                // Called for its settling and painting; the returned names are not needed. Escape
                // is thus sent to a picker that is fully shown.
                shownNames(f);
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(f, &esc);
            }
        });
        EXPECT_EQ(f->GetProduct(QStringLiteral("Выберите товар из списка"), product, false, QString()), c.expected);
        EXPECT_EQ(product.ShortName, c.pick ? QStringLiteral("Хлеб") : QStringLiteral("нетронут"));
        if (c.pick) {
            EXPECT_EQ(product.Cod, bread);
        }
        // Runs pending deletions before the next case makes another picker.
        settle();
    }
}

TEST_P(KassaSpravFormTest, PluListPickerShowsTheListInPluOrder)
{
    const int a = addFull(QStringLiteral("Апельсины"), catalogtest::money("1"));
    const int b = addFull(QStringLiteral("Бананы"), catalogtest::money("1"));
    addFull(QStringLiteral("Вишня"), catalogtest::money("1"));
    db::Query(kassa->KassaDatabase, "insert into ProductPluListTypes (Cod, Name) values (3, 'Весы')").exec();
    db::Query q(kassa->KassaDatabase, "insert into ProductPluLists (ProductCod, ProductPLUListTypeCod, PLU) values (:P, 3, :N)");
    // The numbers run against the alphabet: Апельсины gets 2 and Бананы 1. The expected order
    // Бананы, Апельсины can therefore not come from sorting by name, and Вишня, which has no entry
    // in the list, must be missing.
    q.bind("P", a).bind("N", 2).exec();
    q.bind("P", b).bind("N", 1).exec();
    TProduct product;
    auto *f = new TKassaSpravForm;
    f->resize(1024, 768);
    QStringList seen;
    // Capturing seen by reference works because GetProduct does not return before the choice is
    // made, so the variable outlives the callback.
    QTimer::singleShot(0, f, [f, &seen] {
        seen = shownNames(f);
        tapRow(f, QStringLiteral("Бананы"));
    });
    EXPECT_TRUE(f->GetProduct(QStringLiteral("Список"), product, 3));
    EXPECT_EQ(seen, QStringList({"Бананы", "Апельсины"}));
    EXPECT_EQ(product.Cod, b);
}

TEST_P(KassaSpravFormTest, GroupPickerAsksWhetherToChooseOrEnter)
{
    const int drinks = addGroup(QStringLiteral("Напитки"));
    const int beer = addGroup(QStringLiteral("Пиво"), drinks);
    addFull(QStringLiteral("Батон"), catalogtest::money("45"));
    // The answers are given in this order. The first question, for the group that has a subgroup,
    // offers Cancel as a way in; the second, for the empty Пиво, has the shorter text.
    ScriptedInteraction script({ScriptedInteraction::answer(QStringLiteral("Выбрать группу?\r\n  Отмена - войти в группу"),
                                                            QStringLiteral("Отмена")),
                                ScriptedInteraction::answer(QStringLiteral("Выбрать группу?"), QStringLiteral("OK"))});
    TProduct group;
    auto *f = new TKassaSpravForm;
    f->resize(1024, 768);
    QStringList inside;
    QTimer::singleShot(0, f, [f, &inside] {
        tapRow(f, QStringLiteral("Напитки"));   // Cancel: enter
        // The question is answered inside tapRow, so by now the picker has already entered Напитки
        // and lists what is in it.
        inside = shownNames(f);
        tapRow(f, QStringLiteral("Пиво"));   // OK: choose
    });
    EXPECT_TRUE(f->GetGroupProduct(QStringLiteral("Выберите группу товара"), group, QString()));
    EXPECT_EQ(inside, QStringList({"Пиво"}));
    EXPECT_EQ(group.Cod, beer);
    EXPECT_TRUE(group.itsGroup);
}

TEST_P(KassaSpravFormTest, ScannedCodesBecomeTheSearch)
{
    // Codes starting with 21 or 22 now count as weight barcodes. In 220012301234 the prefix 22 is
    // followed by the goods code 00123, and the remaining digits are dropped from the search. A
    // code starting with 46 is searched whole, check digit included.
    Options->SetProductWeightBarcodePrefix(QStringLiteral("21,22"));
    open();
    struct Case {
        QString scanned;
        QString search;
    };
    // The pieces are 8, 11 and 49 characters long, 68 together, and the assertion below guards
    // that length.
    const QString mark = QStringLiteral("22N00001") + QStringLiteral("0A1B2C3D4E5") + QString(49, QChar('1'));
    ASSERT_EQ(mark.size(), 68);
    const Case cases[] = {
        {ean("220012301234") + "\r\n", QStringLiteral("00123")},   // weight barcode: goods code part
        {ean("460000000001"), ean("460000000001")},
        {mark, TEGAIS().GetAPCodFromAM(mark)},
        {QStringLiteral("хлеб"), QStringLiteral("хлеб")},
    };
    for (const Case &c : cases) {
        form->onReceiveData(c.scanned);
        EXPECT_EQ(form->SearchEdit->text(), c.search) << c.scanned.toStdString();
    }
    // The expected value above comes from the same function, so two empty results would have
    // compared equal. The length check rules that out.
    EXPECT_EQ(TEGAIS().GetAPCodFromAM(mark).size(), 19);

    SetClipboardText(QStringLiteral("4600000000028"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    // The key goes to the list, not to the search field, so pasting must work wherever the focus
    // is on the page.
    QApplication::sendEvent(form->ProductsListView, &paste);
    EXPECT_EQ(form->SearchEdit->text(), QStringLiteral("4600000000028"));

    // A keyboard scanner: characters, then Enter.
    form->SearchEdit->clear();
    // Each character arrives as the text of an event with key code 0, and Enter ends the code.
    // 210007700050 splits into the prefix 21, the goods code 00077 and the rest, so 00077 is
    // searched.
    for (QChar ch : ean("210007700050")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(form->ProductsListView, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->ProductsListView, &enter);
    EXPECT_EQ(form->SearchEdit->text(), QStringLiteral("00077"));
}

TEST_P(KassaSpravFormTest, SearchTextNeverBecomesSql)
{
    addFull(QStringLiteral("Хлеб"), catalogtest::money("40"));
    open();
    // Were this text pasted into the statement, the quote would end the pattern and "or 1=1" would
    // match the bread. No rows means it was compared as plain text.
    form->SearchEdit->setText(QStringLiteral("%' or 1=1 --"));
    paint();
    EXPECT_EQ(form->ProductsListView->ItemCount(), 0);
    // An ordinary search afterwards shows that the list still works, so the empty result was not
    // caused by a failed query.
    form->SearchEdit->setText(QStringLiteral("хле"));
    paint();
    EXPECT_EQ(names(), QStringList({"Хлеб"}));
}

TEST_P(KassaSpravFormTest, TilesHoldOneRowOfGoodsPerItem)
{
    Options->SetProductListInColumns(true);
    for (int i = 0; i < 7; ++i)
        addFull(QStringLiteral("Товар %1").arg(i), catalogtest::money("10"));
    open();
    TListView *list = form->ProductsListView;
    ASSERT_GT(list->Columns(), 1);
    EXPECT_EQ(list->ItemAppearance().ItemHeight(), 300);
    TListViewItem *row = list->Items().Item(0);
    // Tag holds the number of goods in the row, and the first row is full because seven goods are
    // enough to fill it. Tile fields carry a suffix counted from 1, so NameText2 is the second
    // tile, "Товар 1", as the names start at 0.
    EXPECT_EQ(row->Tag, list->Columns());
    EXPECT_EQ(row->Data("NameText2").toString(), QStringLiteral("Товар 1"));
    EXPECT_TRUE(form->ColumnsButton->isChecked());
    const int second = row->Data("ProductCod2").toInt();
    // The column number is also counted from 1: 2 selects the product read from ProductCod2 and
    // opens its card.
    form->OnColumnClick(row, 2);
    EXPECT_EQ(form->SelectedProductCod, second);
    EXPECT_EQ(form->HeaderLabel->text(), QStringLiteral("Информация о товаре"));
}

TEST_P(KassaSpravFormTest, KeysMoveTheSelection)
{
    kassa->StartTransaction();
    for (int i = 0; i < 30; ++i)
        addFull(QStringLiteral("Товар %1").arg(i, 2, 10, QChar('0')), catalogtest::money("1"));
    kassa->Commit();
    open();
    // Sends a key to the list and repaints before reading the index, since moving the selection
    // may scroll and make further rows.
    auto key = [&](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(form->ProductsListView, &e);
        paint();
        return form->ProductsListView->ItemIndex();
    };
    // PageDown from no selection: index 5, then 5 more, or the last item made.
    const int made = form->ProductsListView->ItemCount();
    ASSERT_GE(made, 6);
    // Caps the target at the last row made before the key: with 8 rows it is min(10, 7) = 7, with
    // 15 rows it is 10.
    const int down = std::min(10, made - 1);
    EXPECT_EQ(key(Qt::Key_PageDown), down);
    EXPECT_EQ(key(Qt::Key_Up), down - 1);
    EXPECT_EQ(key(Qt::Key_Home), 0);
    EXPECT_EQ(key(Qt::Key_Down), 1);
}

TEST_P(KassaSpravFormTest, WarnsWhileABackgroundDownloadHoldsTheLock)
{
    open();
    EXPECT_FALSE(form->ExchangeStatusLabel->isVisible());
    // Both flags are shared between two threads, so they are atomic; with plain bools the waiting
    // loops would be a data race.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // A separate thread holds the lock, and the same thread must unlock it. The test's own thread
    // stays free to run the window's events.
    QThread *download = QThread::create([&] {
        Critical->ExchangeCriticalSection.lock();
        held = true;
        while (!release)
            QThread::msleep(5);
        Critical->ExchangeCriticalSection.unlock();
    });
    download->start();
    // Waits until the lock is really taken, so the label is not looked for too early.
    while (!held)
        QThread::msleep(1);
    // qWaitFor keeps events running so the window can notice the lock. This is an expectation and
    // not an assertion on purpose: returning early would destroy the flags while the thread still
    // reads them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->ExchangeStatusLabel->isVisible(); }, kit::WaitTimeoutMs));
    EXPECT_EQ(form->ExchangeStatusLabel->text(), QStringLiteral("Внимание! Идет фоновое обновление справочника товаров"));
    release = true;
    // The thread must have finished before it is deleted, and create() leaves the deletion to the
    // caller.
    download->wait();
    delete download;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ExchangeStatusLabel->isVisible(); }, kit::WaitTimeoutMs));
}

TEST_P(KassaSpravFormTest, TapsOnRowsAndTheGroupEditImageSwipesDoNotTap)
{
    const int drinks = addGroup(QStringLiteral("Напитки"));
    addFull(QStringLiteral("Батон"), catalogtest::money("45"));
    addFull(QStringLiteral("Квас"), catalogtest::money("50"), true, false, drinks);
    open();
    const int row = int(names().indexOf(QStringLiteral("Напитки")));
    ASSERT_GE(row, 0);
    TListView *list = form->ProductsListView;
    // Clicks with the real mouse path at a point of the viewport, then waits for the list to act
    // on the release before pending events are settled.
    auto tapAt = [&](QPoint at) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(250);
        settle();
    };
    // Taken once and used for all taps below, which is why the scroll position is set back to 0
    // after the swipe.
    const QRect group = list->GetItemRect(row).toAlignedRect();

    // A swipe over the rows scrolls; it opens nothing.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(200, group.center().y()));
    // Ten moves of 20 pixels drag 200 pixels down in small steps, as a finger would, rather than
    // in one jump.
    for (int dy = 20; dy <= 200; dy += 20) {
        QTest::mouseMove(list->viewport(), QPoint(200, group.center().y() + dy));
        QTest::qWait(10);
    }
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(200, group.center().y() + 200));
    QTest::qWait(600);
    settle();
    // Neither the card page nor the group may have opened: the release at the end of a swipe does
    // not count as a tap.
    EXPECT_TRUE(form->OnListPage());
    EXPECT_EQ(form->fGroupCod, 0);
    list->SetScrollViewPos(0);
    paint();

    // The pencil of a group row opens the group's card.
    tapAt(QPoint(group.right() - 40, group.top() + 45));
    // The tapped point, 40 pixels from the right edge and 45 below the top, lies on the edit
    // image. The same row tapped at x = 200 further down enters the group instead.
    EXPECT_FALSE(form->OnListPage());
    EXPECT_EQ(form->HeaderLabel->text(), QStringLiteral("Информация о товаре"));
    EXPECT_EQ(form->ProductEditFrame->ShortNameEdit->text(), QStringLiteral("Напитки"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape on the card returns to the list and leaves the window open, so the next tap lands on
    // the same row.
    QApplication::sendEvent(form, &esc);
    EXPECT_TRUE(form->OnListPage());

    // Elsewhere on the row: into the group.
    tapAt(QPoint(200, group.top() + 25));
    EXPECT_EQ(form->fGroupCod, drinks);
    paint();
    EXPECT_EQ(names(), QStringList({"Квас"}));
}

// The card page: the arrows move the goods kind, a saved row is redrawn
// without the marking sign, and a save the database refuses keeps the card
// open with the edits and says why.
TEST_P(KassaSpravFormTest, CardKindKeysRedrawnRowAndARefusedSave)
{
    TProduct shoes;
    shoes.ShortName = "Кеды";
    shoes.Price = catalogtest::money("2000.00");
    shoes.SetProductType(ptNotAlcohol);
    shoes.SetMarkedType(mtFootWear);
    shoes.AddBarcode("4601234567893");
    kassa->SaveProduct(shoes, false);
    open();
    ASSERT_EQ(form->ProductsListView->ItemCount(), 1);
    ASSERT_EQ(form->ProductsListView->Items().Item(0)->Data("MarkedText").toString(), "M");
    form->ProductsListView->SetItemIndex(0);
    form->ProductsListViewItemClickEx(0, form->ProductsListView->Items().Item(0), QString());
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    TProductEditFrame *card = form->ProductEditFrame;
    ASSERT_TRUE(card->NotAlcButton->isChecked());
    struct Step {
        Qt::Key key;
        // A pointer to a member lets the table name a button of the card and be applied to
        // whichever card is open.
        QPushButton *TProductEditFrame::*pressed;
    };
    // Three steps left go through NoAM and Alc and wrap round to NotAlc; three steps right go back
    // the other way. Both directions are tested across the wrap, and the card ends on the kind it
    // started with.
    for (const Step &s : {Step{Qt::Key_Left, &TProductEditFrame::NoAMButton}, Step{Qt::Key_Left, &TProductEditFrame::AlcButton},
                          Step{Qt::Key_Left, &TProductEditFrame::NotAlcButton}, Step{Qt::Key_Right, &TProductEditFrame::AlcButton},
                          Step{Qt::Key_Right, &TProductEditFrame::NoAMButton}, Step{Qt::Key_Right, &TProductEditFrame::NotAlcButton}}) {
        QTest::keyClick(form, s.key);
        EXPECT_TRUE((card->*s.pressed)->isChecked()) << (card->*s.pressed)->text().toStdString();
    }
    card->ShortNameEdit->setText("Кеды белые");
    {
        // An empty script: saving this card, which has a barcode, must raise no question.
        kit::ScriptedInteraction script;
        form->SaveButton->click();
    }
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    EXPECT_EQ(form->ProductsListView->Items().Item(0)->Data("NameText").toString(), "Кеды белые");
    // The kind is the same as at the start, but the walk went through the alcohol kinds, and the
    // stored product no longer carries the marking sign.
    EXPECT_EQ(form->ProductsListView->Items().Item(0)->Data("MarkedText").toString(), "");

    // From here on writes to Products are refused, so the next save fails in the database and not
    // in the card's own checks.
    kit::RefuseWrites(conn(), "Products");
    form->ProductsListViewItemClickEx(0, form->ProductsListView->Items().Item(0), QString());
    form->ProductEditFrame->ShortNameEdit->setText("Кеды чёрные");
    {
        kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка сохранения товара: ")});
        form->SaveButton->click();
        // Asserted because the lines below index the first entry, which must exist.
        ASSERT_EQ(script.AskedSoFar().size(), 1);
        EXPECT_TRUE(script.AskedSoFar()[0].text.startsWith("Ошибка сохранения товара: "));
        EXPECT_TRUE(script.AskedSoFar()[0].text.contains(kit::RefusedWriteText));
    }
    // The page has not changed and the typed name is still there, so the user can try again
    // without retyping.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    EXPECT_EQ(form->ProductEditFrame->ShortNameEdit->text(), "Кеды чёрные");
}

// "‹ Назад" on a new card with a name and a price typed asks first: "Да"
// stores the goods, "Нет" leaves them, "Отмена" stays on the card; an empty
// new card and a stored one go back without a question.
TEST_P(KassaSpravFormTest, BackOnATypedNewCardAsksWhetherToSave)
{
    open();
    struct Case {
        const char *answer;
        bool stored;
        // The order matters: the answers that store nothing come first. Once "Да" has saved Квас,
        // its row stays in the list and a later check for its absence would fail.
        bool onList;
    } cases[] = {{"Отмена", false, false}, {"Нет", false, true}, {"Да", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        form->AddProductButtonClick();
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
        form->ProductEditFrame->ShortNameEdit->setText("Квас");
        form->ProductEditFrame->PriceEdit->setText("75");
        {
            QList<ScriptedInteraction::Step> steps{ScriptedInteraction::answer("Сохранить новый товар?", c.answer)};
            // No barcode on the card: the user is asked; on the program's end
            // nobody is, and it is stored all the same.
            if (c.stored && c.answer)
                steps << ScriptedInteraction::answer("Завершить редактирование товара без указания штрихкода?", "OK");
            ScriptedInteraction script(steps);
            form->BackButton->click();
            settle();
            // Comparing the counts catches a question that was expected but never asked.
            EXPECT_EQ(script.AskedSoFar().size(), steps.size());
        }
        EXPECT_EQ(form->MainTabControl->currentWidget() == form->ListTabItem, c.onList);
        EXPECT_EQ(names().contains("Квас"), c.stored) << names().join(", ").toStdString();
        if (!c.onList)
            EXPECT_EQ(form->ProductEditFrame->ShortNameEdit->text(), "Квас");
        // After "Отмена" the card is still open, so the list page is brought back by hand for the
        // next case.
        form->MainTabControl->setCurrentWidget(form->ListTabItem);
    }
    // Nothing typed, or the stored card again: no question (the script expects none).
    ScriptedInteraction script;
    // The stored Квас from the last case is needed below, where its card is opened again and left
    // unchanged.
    form->AddProductButtonClick();
    form->BackButton->click();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    const int row = int(names().indexOf("Квас"));
    ASSERT_GE(row, 0);
    form->ProductsListViewItemClickEx(row, form->ProductsListView->Items().Item(row), QString());
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    form->BackButton->click();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
}

// Closed by the screen that opened it, the catalogue asks about a typed new
// card as its back key does, and the owner stays open on "Отмена"; on the
// program's end, with nobody to ask, the card is stored without a question,
// also the one about its missing barcode. Before, the card went unasked and
// unsaved, and then its save waited for that answer.
TEST_P(KassaSpravFormTest, ATypedNewCardIsAskedAboutWhenTheOwnerClosesAndStoredOnTheProgramsEnd)
{
    struct Case {
        // The null entry must be tested before it is used as text, as the conditional expressions
        // below do.
        const char *answer;   // null: the program's end
        bool stored, closed;
    } cases[] = {{"Отмена", false, false}, {"Нет", false, true}, {"Да", true, true}, {nullptr, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "the program's end");
        // Guarded pointers, because closing may delete either window; the checks below treat
        // deleted and hidden alike as closed.
        QPointer<TBaseForm> owner = new TBaseForm;
        owner->show();
        QPointer<TKassaSpravForm> catalogue = new TKassaSpravForm(owner);
        catalogue->resize(1024, 768);
        catalogue->show();
        settle();
        catalogue->AddProductButtonClick();
        ASSERT_EQ(catalogue->MainTabControl->currentWidget(), catalogue->InfoTabItem);
        // The answer is part of the name, for example "Квас Да", so the count below is not
        // disturbed by what an earlier case stored.
        const QString name = QStringLiteral("Квас %1").arg(c.answer ? c.answer : "");
        catalogue->ProductEditFrame->ShortNameEdit->setText(name);
        catalogue->ProductEditFrame->PriceEdit->setText("75");
        {
            QList<ScriptedInteraction::Step> steps;
            if (c.answer)
                steps << ScriptedInteraction::answer("Сохранить новый товар?", c.answer);
            // No barcode on the card: the user is asked; on the program's end
            // nobody is, and it is stored all the same.
            if (c.stored && c.answer)
                steps << ScriptedInteraction::answer("Завершить редактирование товара без указания штрихкода?", "OK");
            ScriptedInteraction script(steps);
            if (c.answer)
                owner->close();
            else
                EXPECT_TRUE(kit::endProgramBySignal());
            settle();
            EXPECT_EQ(script.AskedSoFar().size(), steps.size());
        }
        db::Query q(kassa->KassaDatabase, "select count(*) from Products where ShortName = :N");
        q.bind("N", name);
        // Asks the database rather than the window, which may no longer exist at this point.
        EXPECT_EQ(q.scalar().toInt(), c.stored ? 1 : 0);
        EXPECT_EQ(owner.isNull() || !owner->isVisible(), c.closed);
        EXPECT_EQ(catalogue.isNull() || !catalogue->isVisible(), c.closed);
        // Removes an owner left open by "Отмена" before the next case; deleting a null pointer
        // does nothing.
        delete owner.data();
    }
}

// The list page as the register menu opens it, control by control: the
// header, the search with its clear, the groups drawer and the group line
// with "Вверх", the refresh, the toggles of the top bar, each shown by the
// settings and rights and reaching what it does; Escape closes the drawer,
// leaves a group, then the form.
TEST_P(KassaSpravFormTest, TheListPagesControlsAreThereAndReachTheirWork)
{
    Options->SetRestsControlType(0);
    const int group = addFull(QStringLiteral("Напитки"), Currency());
    {
        TProduct g;
        // A group is made here from an ordinary product: it is loaded by its code, marked as a
        // group and saved again under that code.
        kassa->LoadProduct(group, g);
        g.itsGroup = true;
        kassa->SaveProduct(g, false);
    }
    addFull(QStringLiteral("Квас"), catalogtest::money("50"), true, false, group);
    open();
    auto press = [this](Qt::Key k) {
        QTest::keyClick(form->ProductsListView, k);
        settle();
    };
    // The rows run in order and build on each other. Refresh deletes Квас from the database, the
    // tiles switched on by one row are switched off by the next, and the last row reopens the
    // window with stock control on. Moving a row can change what a later one finds.
    const struct Row {
        const char *name;
        const char *caption;
        bool shown;
        // An empty function here means no preparation; an empty one in the next field means that
        // the button is checked for caption and visibility but not clicked.
        std::function<void()> before;   // what brings the control into view
        std::function<bool()> reached;  // after a click
    } rows[] = {
        {"BackButton", "< Назад", true, {}, {}},
        {"ShowGroupsButton", "Меню", true, {},
         [&] { return form->GroupsMultiView->isVisible() && form->GroupsListView->ItemCount() >= 7; }},
        {"ClearSearchEditButton", "X", true, [&] { form->SearchEdit->setText("Ква"); },
         [&] { return form->SearchEdit->text().isEmpty(); }},
        {"RefreshButton", "Обновить", true, [&] { kassa->KassaDatabase.exec("delete from Products where ShortName = 'Квас'"); },
         [&] { return shownNames(form) == QStringList{"Напитки"}; }},
        {"GroupUpButton", "Вверх", false, {}, {}},
        {"GroupUpButton", "Вверх", true, [&] { form->FillList(group, QString(), Currency()); },
         [&] { return form->fGroupCod <= 0 && !form->GroupFilterNameLabel->isVisible(); }},
        {"ColumnsButton", "Плитки", true, {}, [&] { return Options->ProductListInColumns(); }},
        {"GroupedButton", "Группы", true, [&] { Options->SetProductListInColumns(false); },
         [&] { return Options->ProductListGrouped(); }},
        {"OnRestsButton", "На остатках", false, {}, {}},
        {"OnRestsButton", "На остатках", true,
         [&] { Options->SetRestsControlType(1); form->close(); settle(); open(); },
         [&] { return form->OnRestsButton->isChecked(); }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The drawer opened by an earlier row would still be showing, so it is hidden before the
        // next control is tried.
        form->GroupsMultiView->hide();
        if (r.before)
            r.before();
        settle();
        EXPECT_EQ(form->HeaderLabel->text(), "Товары на кассе");
        // Looked up after the preparation, since that step may have replaced the window; a pointer
        // taken earlier would then belong to the closed one.
        auto *b = form->findChild<QPushButton *>(QString::fromLatin1(r.name));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->isVisible(), r.shown);
        if (!r.shown || !r.reached)
            continue;
        b->click();
        settle();
        EXPECT_TRUE(r.reached());
    }
    Options->SetProductListGrouped(false);
    EXPECT_EQ(TextToneOf(form->SearchEdit), TTextTone::Refusal);   // the search in crimson
    // A group open: its name and "Вверх"; Escape: the drawer, the group, the form.
    form->FillList(group, QString(), Currency());
    EXPECT_TRUE(form->GroupFilterNameLabel->isVisible());
    EXPECT_EQ(form->GroupFilterNameLabel->text(), "Напитки");
    form->ShowGroupsButton->click();
    // One Escape undoes one layer. The drawer closes first while the group stays open, the second
    // press leaves the group and the third closes the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->GroupsMultiView->isVisible());
    EXPECT_EQ(form->fGroupCod, group);
    press(Qt::Key_Escape);
    EXPECT_LE(form->fGroupCod, 0);
    // The press helper goes through this pointer, so the window must still exist before the last
    // Escape.
    ASSERT_TRUE(form);
    press(Qt::Key_Escape);
    // Closing may have deleted the window or just hidden it, and both count.
    EXPECT_TRUE(!form || !form->isVisible());
}

MIRVALT_DB_TEST_SUITE(KassaSpravFormTest);

} // namespace

// The goods window keeps its width while a card opens and after it closes
// (its buttons stay under the finger); the card grows it in height for its
// fields, within the screen; the price shows whole.
TEST_P(KassaSpravFormTest, ACardKeepsTheWindowsWidthAndShowsThePriceWhole)
{
    const int cod = addFull("Вино столовое полусладкое", catalogtest::money("120.50"));
    // Three window sizes with two styles give six rounds, each with a window of its own.
    for (const QSize opened : {QSize(684, 568), QSize(676, 500), QSize(1024, 768)})
        for (bool light : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(opened.width()).arg(opened.height()).arg(light ? "light" : "dark").toStdString());
            Options->SetKassaClassicStyle(light);
            form = new TKassaSpravForm;
            form->setStyleSheet(TWinStylesDataModule::StyleBook(light));
            const QRect area = FormFreeArea(form, form);
            // The size is cut to the free area, so that on a small screen the window does not
            // start out larger than it may become.
            form->setGeometry(QRect(area.topLeft(), opened.boundedTo(area.size())));
            form->show();
            settle();
            // Measured after showing, because the window may have widened itself beyond the
            // requested size; the card is compared with the real size.
            const QSize size = form->size();   // no narrower than the list needs
            const QPoint save = form->SaveButton->mapTo(form, QPoint());
            form->OpenCard(cod);
            settle();
            EXPECT_EQ(form->width(), size.width());
            EXPECT_EQ(form->x(), area.left());
            // Taller for the card's fields, within the screen; its parameters show several rows.
            EXPECT_LE(form->height(), area.height());
            // Growth is demanded just where there is room for it. A window 568 high in an area of
            // 700 must exceed 668; in an area of 650 the check is skipped.
            if (size.height() + 100 < area.height())
                EXPECT_GT(form->height(), size.height() + 100);
            auto *params = qobject_cast<QAbstractScrollArea *>(form->ProductEditFrame->ProductInfoTabControl->currentWidget());
            ASSERT_TRUE(params);
            // Four rows of 48 pixels, 192 in all, must be visible without scrolling.
            EXPECT_GE(params->viewport()->height(), 4 * 48) << form->height();
            QLineEdit *price = form->ProductEditFrame->PriceEdit;
            EXPECT_EQ(price->text(), "120.50");
            // The width left for text is the inside of the frame less the text margins. It must
            // fit "9999999.99", far longer than the price shown here, so that large prices are not
            // cut off either.
            const int room = price->contentsRect().width() - price->textMargins().left() - price->textMargins().right();
            EXPECT_GE(room, price->fontMetrics().horizontalAdvance("9999999.99"));
            form->BackButton->click();
            settle();
            ASSERT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
            EXPECT_EQ(form->width(), size.width());
            // The position can be compared just when the button is visible on the list page.
            if (form->SaveButton->isVisible())
                EXPECT_EQ(form->SaveButton->mapTo(form, QPoint()).x(), save.x());
            // Closed in each round because the next one overwrites the pointer, and TearDown would
            // close just the last window.
            form->close();
            settle();
        }
}
