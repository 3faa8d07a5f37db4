/*
 * Tests the inventory screen against a real database: codes arrive from scanners, keys or the
 * clipboard, become counted rows, and the finished inventory is fixed, copied, saved as CSV or
 * sent. The shared fixture replaces the form's static hooks for picking products and naming files,
 * and feeds dialogs from a script whose expected answers must be queued before the call that asks.
 * Derived fixtures add a serial scanner with the real new-product wizard, or an FTP server.
 * Results are checked on the form and, where storing matters, in the database. The last test
 * closes the screen from outside and checks what survives.
 */
#include "backoffice/backofficetestkit.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/backstartform.h"
#include "backoffice/ui/inventform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "core/barcodeutils.h"
#include "core/ui/uiutils.h"
#include "fiscal/scanerthread.h"
#include "kit/ftpserver.h"
#include "kit/scriptedinteraction.h"
#include "kit/uiprogramend.h"
#include "kit/waitfor.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace backofficetest;
using SI = kit::ScriptedInteraction;

namespace {

// Completes twelve digits with their EAN-13 check digit, so the tests can use readable numbers
// that still pass as valid barcodes.
QString ean(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}

// A mark of 68 characters: 2 + 21 + 4 + 10 + 31. The fixture's AlcCodeOfMark hook recognises
// exactly this string.
const QString Am68 = "12" + QString(21, 'A') + "1123" + "0123456789" + QString(31, 'B');

// Opens the form over the test database with two products, milk and bread, ready for scanning. The
// hooks it replaces are static members of the form and of TStockScan, so they would outlive the
// test if TearDown did not put them back.
class InventFormTest : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        // When the base set-up skipped or failed, the database objects may not be there, so
        // nothing below may touch them.
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        savedPicker = TInventForm::GetProduct;
        savedDialog = TInventForm::SaveFileDialog;
        DateTimeUtils::SetTestNow(at(14, 7));
        savedAlc = TStockScan::AlcCodeOfMark;
        // Stands in for reading the alcohol code out of a mark. Any mark but Am68 gives an empty
        // code, which is how a test gets an unknown mark.
        TStockScan::AlcCodeOfMark = [](const QString &mark) { return mark == Am68 ? QStringLiteral("0150320000001") : QString(); };
        // Replaces the product picker. It records the caption and the search text, then answers
        // from pick: zero or less is a cancel, anything else is loaded as the chosen product's
        // code.
        TInventForm::GetProduct = [this](const QString &caption, TProduct &product, const QString &search) {
            asked << caption + u'|' + search;
            if (pick <= 0)
                return false;
            return kassa->LoadProduct(pick, product);
        };
        milk = goods("Молоко", {ean("460000000001")});
        bread = goods("Хлеб", {ean("460000000002")});
    }
    void TearDown() override
    {
        // The form goes first, while the hooks and the global data module it may use are still in
        // place.
        form.reset();
        TInventForm::GetProduct = savedPicker;
        TInventForm::SaveFileDialog = savedDialog;
        TStockScan::AlcCodeOfMark = savedAlc;
        DBKassaDataModule = nullptr;
        BackDBTest::TearDown();
    }
    // Shows the form at a fixed size, because the number of items that the list loads depends on
    // how many fit.
    TInventForm &open()
    {
        form = std::make_unique<TInventForm>();
        form->resize(1024, 768);
        form->show();
        paint(form->InventsListView);
        return *form;
    }
    // A new inventory on its rows page.
    TInventForm &rowsPage()
    {
        TInventForm &f = open();
        f.NewInventButtonClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
        return f;
    }
    // Lists make their items while painting, so a test has to force a paint before it looks at
    // them. Pending events are handled first, then grab() draws the viewport at once without
    // waiting for the screen.
    static void paint(TListView *list)
    {
        QApplication::processEvents();
        list->viewport()->grab();
    }
    // The texts of row items after a paint, item 0 being the header.
    QStringList rowTexts(const char *name)
    {
        paint(form->InventRowsListView);
        QStringList out;
        for (int i = 1; i < form->InventRowsListView->ItemCount(); ++i)
            out << form->InventRowsListView->Items().Item(i)->Data(QString::fromLatin1(name)).toString();
        return out;
    }
    // Counts the rows of all inventories in the database, which is enough where a test works with
    // a single one.
    int rowsStored() { return countOf("select count(*) from KassaInventRows"); }

    SI ui;
    TInventForm::ProductPicker savedPicker;
    std::function<bool(QString &)> savedDialog;
    std::function<QString(const QString &)> savedAlc;
    std::unique_ptr<TInventForm> form;
    QStringList asked;
    // The code of the product that the replaced picker returns. The initial 0 means that the user
    // cancels.
    int pick = 0;
    int milk = 0, bread = 0;
};

// Stores thirty inventories and checks that the list makes items for the visible part alone,
// newest first. This list has no header, so item 0 is already an inventory, unlike in the rows
// list.
TEST_P(InventFormTest, ListShowsNumberDateAndFixStateAndFillsWhilePainting)
{
    TDBBackDataModule &db = *back;
    for (int i = 0; i < 30; ++i) {
        TInvent inv;
        inv.DocDate = at(14, 7).addDays(-i);
        // The second inventory is dated one day earlier and is the only fixed one, so it must be
        // item 1 and show its own fixing time instead of "НЕТ".
        if (i == 1) {
            inv.Accepted = true;
            inv.AcceptDate = QDateTime(QDate(2024, 3, 4), QTime(9, 5));
        }
        db.SaveInvent(inv, false);
    }
    TInventForm &f = open();
    TListView *list = f.InventsListView;
    const int shown = list->ItemCount();
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 30);   // only what fits the list and 10 px more
    TListViewItem *first = list->Items().Item(0);
    EXPECT_EQ(first->Data("Text").toString(), QString("№ %1 от 05-03-2024 14:07").arg(first->Tag));
    EXPECT_EQ(first->Data("Detail1Text").toString(), "Остатки зафиксированы: НЕТ");
    EXPECT_EQ(first->Data("StatusImage").toInt(), 1);   // "false"
    TListViewItem *fixed = list->Items().Item(1);
    EXPECT_EQ(fixed->Data("Detail1Text").toString(), "Остатки зафиксированы: 04/03/2024 09:05");
    EXPECT_EQ(fixed->Data("StatusImage").toInt(), 0);   // "ok"
}

// Sends one barcode in three ways: from the scanner, as typed keys ended by Enter, and pasted with
// Shift+Insert. They must all reach the same row and raise its count to 3, while the database
// keeps a single row.
TEST_P(InventFormTest, ScansMergeIntoOneRowAndWedgeAndClipboardAreScans)
{
    TInventForm &f = rowsPage();
    const QString code = ean("460000000001");
    // Scanners end a code with line characters, which must be cut off before the lookup.
    f.onReceiveData(code + "\r\n");

    for (QChar c : code)
        QTest::keyClick(f.InventRowsListView, c.toLatin1());
    QTest::keyClick(f.InventRowsListView, Qt::Key_Return);
    SetClipboardText(code);
    QTest::keyClick(f.InventRowsListView, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(rowTexts("RealQuantityText"), QStringList{"   факт: 3"});
    EXPECT_EQ(rowTexts("QuantityText"), QStringList{"Остаток: 0"});
    EXPECT_EQ(f.MessageLabel->text(), "Добавлен товар Молоко");
    EXPECT_EQ(rowsStored(), 1);
    // A plain barcode is not a mark, so it must not be remembered as the last one.
    EXPECT_TRUE(f.LastMark.isEmpty());
}

// A code typed as a keyboard scanner types it (its characters, then Enter)
// is the code scanned: its own product's row, or a message naming it.
TEST_P(InventFormTest, ACodeTypedAsAScannerTypesItIsTheCodeScanned)
{
    TInventForm &f = rowsPage();
    const QString unknown = ean("469000009900");
    ui.Expect(SI::message("Не найден товар по штрихкоду " + unknown + " в справочнике кассы"));
    // The unknown code goes first on purpose. If its characters stayed in the typing buffer after
    // the message, the second code would be glued to them and bread would not be found.
    for (const QString &code : {unknown, ean("460000000002")}) {
        QTest::keyClicks(f.InventRowsListView, code);
        QTest::keyClick(f.InventRowsListView, Qt::Key_Return);
    }
    EXPECT_EQ(f.MessageLabel->text(), "Добавлен товар Хлеб");
    EXPECT_EQ(countOf(QString("select count(*) from KassaInventRows where ProductCod = %1").arg(bread)), 1);
    EXPECT_EQ(rowsStored(), 1);
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
}

// Covers three kinds of code on one page: a weight label, a mark that is known and then repeated,
// and a mark that leads to no product.
TEST_P(InventFormTest, WeightLabelsMarksAndUnknownCodes)
{
    const int cheese = goods("Сыр", {}, "00042");
    Options->SetProductWeightBarcodePrefix("22");
    TProduct vodka;
    vodka.ShortName = "Водка";
    vodka.FullName = "Водка";
    vodka.SetProductType(ptAlcohol);
    // The same alcohol code that the AlcCodeOfMark hook returns for Am68; this match is what leads
    // from the mark to the product.
    vodka.AddAlcCode("0150320000001");
    const int vodkaCod = kassa->SaveProduct(vodka, false);
    kassa->SaveProductAlcCodes(vodka);
    TInventForm &f = rowsPage();

    // The label reads as prefix 22, product 00042, weight 01250 and a check digit. The weight is
    // in thousandths, so the cheese row gets 1.25.
    f.onReceiveData(ean("220004201250"));
    f.onReceiveData(Am68);
    // A mark names one single item, so reading it again must give a message and leave the count at
    // 1, where a repeated barcode would add one more.
    ui.Expect(SI::message("Эта марка уже считана:\n" + Am68));
    f.onReceiveData(Am68);
    // Built to the same 68-character layout as Am68, so it is taken for a mark, but no alcohol
    // code comes out of it.
    const QString unknown = "12" + QString(21, 'C') + "1123" + "0123456789" + QString(31, 'D');
    ui.Expect(SI::message("Не найден товар по марке " + unknown + " в справочнике кассы"));
    f.onReceiveData(unknown);
    ASSERT_EQ(f.Invent->Rows.size(), 2u);
    EXPECT_EQ(f.Invent->Rows[0]->Product.Cod, cheese);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[0]->RealQuantity, 1.25);
    EXPECT_EQ(f.Invent->Rows[1]->Product.Cod, vodkaCod);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[1]->RealQuantity, 1);
}

// A barcode found on two cards cannot be settled by the form, so it asks through the picker with
// the code as search text. The first scan is cancelled and must leave no row; the second takes the
// chosen card.
TEST_P(InventFormTest, ABarcodeOfTwoCardsAsksAndACancelAddsNothing)
{
    const QString shared = ean("460000000009");
    goods("Кефир", {shared});
    const int second = goods("Ряженка", {shared});
    TInventForm &f = rowsPage();
    f.onReceiveData(shared);
    EXPECT_EQ(asked, QStringList{"Выберите товар из списка|" + shared});
    EXPECT_TRUE(f.Invent->Rows.empty());
    pick = second;
    f.onReceiveData(shared);
    ASSERT_EQ(f.Invent->Rows.size(), 1u);
    EXPECT_EQ(f.Invent->Rows[0]->Product.Cod, second);
}

// Adds a product by hand through the row page. Bad quantities must keep the user on that page, a
// good one is stored, and a product that already has a row is refused.
TEST_P(InventFormTest, RowPageQuantityAndProductChecks)
{
    TInventForm &f = rowsPage();
    f.onReceiveData(ean("460000000002"));   // bread
    pick = milk;
    f.AddProductButtonClick();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    EXPECT_EQ(f.ProductInfoLabel->text(), "Молоко ");
    for (const char *bad : {"-1", "abc"}) {
        f.RealQuantityEdit->setText(bad);
        ui.Expect(SI::message("Укажите количество"));
        f.SaveRowListBoxItemClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem) << bad;
    }
    // A decimal comma is accepted, and the quantity is rounded to three places: 1,2346 becomes
    // 1.235. Enter in the field does the same as the save item.
    f.RealQuantityEdit->setText("1,2346");
    QTest::keyClick(f.RealQuantityEdit, Qt::Key_Return);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.Invent->Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[1]->RealQuantity, 1.235);
    // Loaded anew from the database, so the check covers the stored row and not just the one in
    // memory.
    TInvent stored;
    back->LoadInvent(f.Invent->Cod, stored, false);
    ASSERT_EQ(stored.Rows.size(), 2u);
    EXPECT_NEAR(stored.Rows[1]->RealQuantity, 1.235, 1e-9);

    // Bread already has a row from the scan above. After the message the product must be cleared
    // from the edited row, or it could still be saved as a second one.
    pick = bread;
    ui.Expect(SI::message("Этот товар уже добавлен в инвентаризацию в другой строке!"));
    f.AddProductButtonClick();
    EXPECT_EQ(f.Row->Product.Cod, 0);
}

TEST_P(InventFormTest, FiltersAndLoadingTheRests)
{
    const int salt = goods("Соль");
    back->SaveProductRest(at(10, 0), milk, 5);
    back->SaveProductRest(at(10, 0), bread, 2);
    TInventForm &f = rowsPage();
    // Puts a row straight into both the database and the form's list, past the form's own adding.
    // The two must match, because the form later works on the rows it holds in memory.
    auto add = [&](int cod, double real) {
        f.Row = nullptr;
        auto row = std::make_unique<TInventRow>();
        kassa->LoadProduct(cod, row->Product);
        row->RealQuantity = real;
        back->InventAddRow(f.Invent->Cod, *row);
        f.Invent->Rows.push_back(std::move(row));
    };
    add(milk, 3);    // counted below its rest
    add(bread, 4);   // above
    add(salt, 0);    // equal: rest 0
    // Refreshing fills in the current rests of 5, 2 and 0. Against the counts 3, 4 and 0 that
    // gives differences of -2, +2 and a blank, which the minus and plus filters then pick out.
    ui.Expect(SI::choose("Выберите действие", "Обновить текущий остаток в строках"));
    f.AddRestsButtonClick();
    EXPECT_EQ(rowTexts("Text"), (QStringList{"Молоко ", "Хлеб ", "Соль "}));
    f.MinusRadioButton->click();
    EXPECT_EQ(rowTexts("Text"), QStringList{"Молоко "});
    f.PlusRadioButton->click();
    EXPECT_EQ(rowTexts("Text"), QStringList{"Хлеб "});
    f.AllRadioButton->click();
    EXPECT_EQ(rowTexts("DiffText"), (QStringList{"-2", "+2", " "}));

    // A later rest of zero for bread replaces the 2 from ten o'clock, so the load must write 0
    // into a row that already exists instead of leaving the old number there.
    back->SaveProductRest(at(14, 0), bread, 0);
    ui.Expect(SI::choose("Выберите действие", "Загрузить остатки в инвентаризацию"));
    ui.Expect(SI::answer("Установить для новых строк фактическое кол-во равным текущему остатку?", "OK"));
    f.AddRestsButtonClick();
    // All three products have rows already, so loading the rests updates them and adds none.
    ASSERT_EQ(f.Invent->Rows.size(), 3u);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[0]->Quantity, 5);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[1]->Quantity, 0);
    EXPECT_TRUE(ui.WaitCalls().contains("begin: Заполнение строк инвентаризации"));
}

// Fixing writes the counted quantities as the current rests and locks the inventory. The test then
// tries the ways to change it, by toolbar, scan and Enter, and finally copies it to get an open
// one.
TEST_P(InventFormTest, FixingMakesTheInventoryReadOnlyAndACopyIsOpen)
{
    TInventForm &f = rowsPage();
    f.onReceiveData(ean("460000000001"));
    f.onReceiveData(ean("460000000001"));
    f.BackButtonClick();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.InventTabItem);
    f.SaveRestsButtonClick();
    EXPECT_DOUBLE_EQ(rest(milk), 2);
    EXPECT_TRUE(f.Invent->Accepted);
    EXPECT_TRUE(f.AcceptedCheckBox->isChecked());
    EXPECT_FALSE(f.SaveRestsButton->isVisibleTo(&f));
    EXPECT_FALSE(f.DeleteButton->isVisibleTo(&f));
    f.GotoRowsListBoxItemClick();
    EXPECT_FALSE(f.RowsToolBar->isVisibleTo(&f));
    // A scan on a fixed inventory must be ignored: the count stays at the 2 that was written to
    // the rests.
    f.onReceiveData(ean("460000000001"));
    EXPECT_DOUBLE_EQ(f.Invent->Rows[0]->RealQuantity, 2);
    // Index 1 is the first product, as the header holds index 0. Enter would open the row for
    // editing in an open inventory; here the page must not change.
    f.InventRowsListView->SetItemIndex(1);
    QTest::keyClick(f.InventRowsListView, Qt::Key_Return);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    TInvent stored;
    back->LoadInvent(f.Invent->Cod, stored, false);
    EXPECT_TRUE(stored.Accepted);

    f.BackButtonClick();
    ui.Expect(SI::message("Сделана копия инвентаризации"));
    f.CopyInventListBoxItemClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.StartTabItem);
    EXPECT_EQ(countOf("select count(*) from KassaInvent"), 2);
    // Of the two inventories one is fixed, so the copy did not take over the fixed state of its
    // source.
    EXPECT_EQ(countOf("select count(*) from KassaInvent where Accepted = CAST(1 as BOOL)"), 1);
}

// The rests and the fixed flag have to succeed or fail together. A trigger refuses the insert into
// the rests, and afterwards neither the form nor the database may show the inventory as fixed.
TEST_P(InventFormTest, AFailedFixLeavesTheInventoryOpen)
{
    if (isPostgres())
        GTEST_SKIP() << "the refusing trigger is SQLite's";
    TInventForm &f = rowsPage();
    f.onReceiveData(ean("460000000001"));
    f.BackButtonClick();
    refuseInsert("KassaRests", 1);
    ui.Expect(SI::message("Ошибка фиксации остатков: "));
    f.SaveRestsButtonClick();
    EXPECT_FALSE(f.Invent->Accepted);
    EXPECT_TRUE(f.SaveRestsButton->isVisibleTo(&f));
    TInvent stored;
    back->LoadInvent(f.Invent->Cod, stored, false);
    EXPECT_FALSE(stored.Accepted);
}

// A serial scanner as its reading thread delivers codes.
class ScriptedScanner : public TScanerThread {
public:
    // Passes raw bytes in, line end included, with no port behind it. Tests wait for the outcome
    // with qWaitFor, since the code may reach the form through the event loop.
    void Read(const QByteArray &chars) { ReceiveChars(chars); }
};

TEST_P(InventFormTest, TheSerialScannerReachesTheFormAndComesBackAfterThePicker)
{
    ScriptedScanner scanner;
    TScanerThread *before = ScanerThread;
    ScanerThread = &scanner;
    TInventForm &f = rowsPage();
    const QString shared = ean("460000000009");
    goods("Кефир", {shared});
    pick = goods("Ряженка", {shared});
    // Keeps the fixture's picker, so that the new one can first drop the scanner's handler, as a
    // real picker would by taking it over, and then answer in the usual way.
    TInventForm::ProductPicker chooser = TInventForm::GetProduct;
    TInventForm::GetProduct = [&](const QString &caption, TProduct &product, const QString &search) {
        scanner.SetOnReceiveData(nullptr);   // the picker takes the scanner while open
        return chooser(caption, product, search);
    };
    scanner.Read(shared.toLatin1() + "\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Invent->Rows.size() == 1; }));
    // The handler was cleared inside the picker, so this code can make a second row only if the
    // form has set its own handler again.
    scanner.Read(ean("460000000001").toLatin1() + "\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Invent->Rows.size() == 2; }));
    // The scanner is a local object, while the form lives on until TearDown. Hiding the form and
    // restoring the global here keeps either from being left with a scanner that is gone.
    f.hide();
    ScanerThread = before;
}

// Rows are put in with known numbers, so the picture depends just on comparing the rest with the
// count: 2 and 2 is equal, 1 and 3 a surplus, 5 and 4 a shortage.
TEST_P(InventFormTest, RowImagesTellEqualSurplusAndShortage)
{
    TInventForm &f = rowsPage();
    const double counts[][2] = {{2, 2}, {1, 3}, {5, 4}};   // rest, counted
    for (const auto &c : counts) {
        auto row = std::make_unique<TInventRow>();
        kassa->LoadProduct(milk, row->Product);
        row->Quantity = c[0];
        row->RealQuantity = c[1];
        f.Invent->Rows.push_back(std::move(row));
    }
    f.ShowInventRows(0, -1);
    const QStringList images = rowTexts("Image");
    EXPECT_EQ(images, (QStringList{"0", "2", "3"}));   // "ok", "Plus", "Minus"
    // "ok", "false", "Plus", "Minus": four different pictures on both lists.
    for (TListView *list : {f.InventsListView, f.InventRowsListView}) {
        ASSERT_EQ(list->Images().size(), 4);
        // Compares the pictures by their pixels. Two icons that look the same would fall together
        // in the set and leave fewer than four.
        QSet<QByteArray> pictures;
        for (const QIcon &icon : list->Images()) {
            const QImage image = icon.pixmap(32, 32).toImage();
            pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        }
        EXPECT_EQ(pictures.size(), 4);
    }
}

// The real new-product wizard on the rows page with a serial scanner.
class InventNewProductTest : public InventFormTest {
protected:
    void SetUp() override
    {
        InventFormTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseCloudSprav(false);
        before = ScanerThread;
        ScanerThread = &scanner;
    }
    void TearDown() override
    {
        // Hidden while the scanner is still the global one, so the form lets go of it before the
        // previous thread is put back.
        if (form)
            form->hide();
        ScanerThread = before;
        InventFormTest::TearDown();
    }
    // Runs in the wizard's modal loop once it is open.
    void inWizard(std::function<void(TProductCreateMasterForm &)> steps)
    {
        // Has to be called before the click that opens the wizard, because that click does not
        // return until the wizard closes. The timer fires inside the wizard's loop, finds it as a
        // child of the form and runs the steps there.
        QTimer::singleShot(0, form.get(), [this, steps] {
            QPointer<TProductCreateMasterForm> wizard = form->findChild<TProductCreateMasterForm *>();
            ASSERT_TRUE(wizard);
            steps(*wizard);
        });
    }
    ScriptedScanner scanner;
    TScanerThread *before = nullptr;
};

// Follows a new product from its scanned barcode to a stored row. Meanwhile the scanner belongs to
// the wizard, and it must come back to the inventory afterwards.
TEST_P(InventNewProductTest, TheWizardGetsTheScannerAndItsCardIsCountedOnANewRow)
{
    TInventForm &f = rowsPage();
    EXPECT_TRUE(f.NewProductButton->isVisibleTo(&f));
    const QString code = ean("460000000077");
    inWizard([&](TProductCreateMasterForm &wizard) {
        scanner.Read(code.toLatin1() + "\r");
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.FullNameEdit->isVisible(); }));
        EXPECT_TRUE(f.Invent->Rows.empty());   // the code went to the wizard
        wizard.FullNameEdit->setText("Квас хлебный");
        wizard.SaveButton->click();
    });
    f.NewProductButtonClick();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    ASSERT_NE(f.Row, nullptr);
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode(code, stored));
    EXPECT_EQ(stored.ShortName, "Квас хлебный");
    EXPECT_EQ(f.Row->Product.Cod, stored.Cod);
    EXPECT_EQ(f.ProductInfoLabel->text(), "Квас хлебный ");
    // The card was made for this row a moment ago, so the product may not be swapped for another
    // one here.
    EXPECT_FALSE(f.ChoiseProductButton->isEnabled());
    EXPECT_DOUBLE_EQ(f.Row->Quantity, 0);
    f.RealQuantityEdit->setText("4");
    f.SaveRowListBoxItemClick();
    ASSERT_EQ(f.Invent->Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[0]->RealQuantity, 4);
    EXPECT_EQ(rowsStored(), 1);

    // The scanner is this screen's again.
    scanner.Read(ean("460000000001").toLatin1() + "\r");
    // Milk is scanned after the new row was saved and must give a second row, which shows that the
    // form listens again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Invent->Rows.size() == 2; }));
}

// Cancelling with Escape must undo the whole start of the row: the page, the edited row and the
// list are as before, and the next scan is counted as usual.
TEST_P(InventNewProductTest, ACancelledWizardLeavesNoRowAndGivesTheScannerBack)
{
    TInventForm &f = rowsPage();
    inWizard([&](TProductCreateMasterForm &wizard) { QTest::keyClick(&wizard, Qt::Key_Escape); });
    f.NewProductButtonClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    EXPECT_EQ(f.Row, nullptr);
    EXPECT_TRUE(f.Invent->Rows.empty());
    scanner.Read(ean("460000000002").toLatin1() + "\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Invent->Rows.size() == 1; }));
    EXPECT_EQ(f.Invent->Rows[0]->Product.Cod, bread);
}

TEST_P(InventFormTest, ANewAlcoholCardIsStoredWithItsAlcoholCode)
{
    const auto saved = TInventForm::CreateProduct;
    // Replaces the wizard with a function that fills in the card and confirms at once, so what is
    // tested is the form's own saving of it, the alcohol code included.
    TInventForm::CreateProduct = [](TProduct &product, std::function<void()> ok, std::function<void()>, QWidget *) {
        product.ShortName = "Вино столовое";
        product.FullName = product.ShortName;
        product.SetProductType(ptAlcohol);
        product.AddAlcCode("0150320000002");
        ok();
    };
    TInventForm &f = rowsPage();
    f.NewProductButtonClick();
    // Put back before the first assertion, because a failed ASSERT leaves the test at once and
    // would otherwise pass the replacement on to the tests after it. The fixture does not restore
    // this hook.
    TInventForm::CreateProduct = saved;
    ASSERT_NE(f.Row, nullptr);
    TProduct found;
    ASSERT_TRUE(kassa->FindByAPCode("0150320000002", found));
    EXPECT_EQ(found.Cod, f.Row->Product.Cod);
}

TEST_P(InventFormTest, NewProductOnlyWhereTheSettingsAllowIt)
{
    // Set before the form is opened. Choosing an existing product must stay possible even when
    // creating new ones is not allowed.
    Options->SetCanAddNewProduct(false);
    TInventForm &f = rowsPage();
    EXPECT_FALSE(f.NewProductButton->isVisibleTo(&f));
    EXPECT_TRUE(f.AddProductButton->isVisibleTo(&f));
}

class InventFormSendTest : public InventFormTest {
protected:
    kit::FtpServer server;
};

// Checks the offered CSV name and the saved file, then sends the inventory through channel 1
// twice, once with the right password and once with a wrong one.
TEST_P(InventFormSendTest, CSVNameAndSendingToTheChannels)
{
    KIT_REQUIRE_FTP(server);
    Options->SetFRSerialNumber("00106701");
    TInvent inv;
    inv.DocDate = at(14, 7);
    for (int i = 0; i < 5; ++i) {
        // Clearing the code makes each save create a new inventory instead of updating the last
        // one. In a database that numbers from 1 the fifth gets code 5, and the full file name is
        // compared only then.
        inv.Cod = 0;
        back->SaveInvent(inv, false);
    }
    TInventForm &f = open();
    f.OpenInvent(inv.Cod);
    if (inv.Cod == 5)
        EXPECT_EQ(f.InventFileName(), "00106701_INVENT_2024-03-05_5.csv");
    QString offered;
    // Records the name the form offers and swaps in a path inside the test's folder, as a user
    // does who picks another place. TearDown puts the old hook back.
    TInventForm::SaveFileDialog = [&](QString &name) {
        offered = name;
        name = settings->filePath("out.csv");
        return true;
    };
    ui.Expect(SI::message("Данные успешно сохранены"));
    f.SaveCSVListBoxItemClick();
    EXPECT_EQ(offered, f.InventFileName());
    EXPECT_TRUE(QFile::exists(settings->filePath("out.csv")));

    const QString folder = server.makeTestFolder();
    const QString zDir = settings->filePath("z1");
    QDir().mkpath(zDir);
    TExchangeParams p;
    Options->LoadExchangeParams(1, p);
    // The file for sending is made beside the channel's shift file, so an empty folder of its own
    // shows clearly whether a copy was left.
    p.ZFile = zDir + "/z.txt";
    p.SendFTP = true;
    p.FTPHost = server.host();
    p.FTPPort = server.port();
    p.FTPPath = folder;
    p.FTPUser = server.user();
    p.FTPPass = server.password();
    Options->SaveExchangeParams(1, p);
    Options->SetUseExchange(true);
    ui.Expect(SI::message("Данные успешно отправлены"));
    f.SendInventToOffice();
    EXPECT_TRUE(QFile::exists(server.localPath(folder + "/" + f.InventFileName())));
    // After a successful upload the local copy must be gone; after the failed one below it must
    // still be there, so that the data is not lost.
    EXPECT_FALSE(QFile::exists(zDir + "/" + f.InventFileName()));

    // A wrong password: the channel is named, its copy stays.
    p.FTPPass = "wrong";
    Options->SaveExchangeParams(1, p);
    ui.Expect(SI::message("Данные не отправлены: канал обмена №1: "));
    f.SendInventToOffice();
    EXPECT_TRUE(QFile::exists(zDir + "/" + f.InventFileName()));
}

// Closed by the back office over it or by the program's end, the inventory
// keeps what its back key keeps: the notes typed on its page are stored, and
// the new-product wizard open over its rows is cancelled, its new row gone.
// Before, the notes were lost and the wizard closed (or stayed) with its row.
// Runs the step when the object it watches hides.
class OnHide : public QObject {
public:
    explicit OnHide(std::function<void()> step) : m_step(std::move(step)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Runs the step while the watched object still exists, then hands the event on, so that
        // watching changes nothing in how the window closes.
        if (event->type() == QEvent::Hide)
            m_step();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_step;
};

TEST_P(InventFormTest, ClosedByItsOwnerOrTheProgramsEndItKeepsWhatItsBackKeyKeeps)
{
    // Each way runs open() (which may sit in a modal loop) and closes once ready() holds.
    using Open = std::function<void()>;
    using Ready = std::function<bool()>;
    // Two ways to close the screen from outside, written to one signature so that the same checks
    // run for both.
    const std::pair<const char *, std::function<void(TBackStartForm &, Open, Ready)>> ways[] = {
        {"the back office closing over it",
         [](TBackStartForm &menu, Open open, Ready ready) {
             // The menu may be destroyed before the callback runs, so it is reached through a
             // guarded pointer. The flag is shared, because both the callback and the wait below
             // use it.
             QPointer<TBackStartForm> guard(&menu);
             auto closed = std::make_shared<bool>(false);
             kit::whenTrue(ready, [guard, closed] {
                 *closed = true;
                 if (guard)
                     guard->close();
                 // A modal window left behind would keep open() from returning and hang the test,
                 // so it is closed after the failure is noted.
                 if (QWidget *left = QApplication::activeModalWidget(); left && left->isVisible()) {
                     ADD_FAILURE() << "a window stayed open over its closed owner";
                     left->close();
                 }
             });
             open();
             EXPECT_TRUE(kit::waitUntil([closed] { return *closed; }));
         }},
        {"the program's end",
         [](TBackStartForm &, Open open, Ready ready) {
             // open is posted to the event loop and not called here, since the wizard it starts
             // would block before the ending of the program could be set up.
             QTimer::singleShot(0, qApp, open);
             EXPECT_TRUE(kit::endProgramBySignal(ready));
         }},
    };
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        {
            QPointer<TBackStartForm> menu = new TBackStartForm;
            menu->show();
            QPointer<TInventForm> f = new TInventForm(menu);
            f->show();
            f->NewInventButtonClick();
            f->BackButtonClick();
            ASSERT_EQ(f->MainTabControl->currentWidget(), f->InventTabItem);
            const int cod = f->Invent->Cod;
            // The text is put into the field and nothing on the form saves it, so only the closing
            // itself can bring it into the database.
            f->NotesEdit->setText("Пересчёт склада");
            // Nothing has to be opened in this case and the condition holds at once, so the
            // closing starts straight away.
            close(*menu, [] {}, [] { return true; });
            QApplication::processEvents();
            // The form may be destroyed by now, which is why its code was kept earlier and the
            // notes are read from the database.
            TInvent stored;
            back->LoadInvent(cod, stored, false);
            EXPECT_EQ(stored.Notes, "Пересчёт склада");
            // The guarded pointer is null if closing already destroyed the menu, and deleting null
            // does nothing. Otherwise the form goes with its parent.
            delete menu.data();
        }
        {
            QPointer<TBackStartForm> menu = new TBackStartForm;
            menu->show();
            QPointer<TInventForm> f = new TInventForm(menu);
            f->show();
            f->NewInventButtonClick();
            ASSERT_EQ(f->MainTabControl->currentWidget(), f->RowsTabItem);
            // What the inventory holds as it goes (after the program's end it is freed).
            std::optional<bool> rowGone;
            // Left empty until the form hides, so "did not close" can be told from "closed with
            // the row still there". Both the edited row and the list have to be empty at that
            // moment.
            OnHide onHide([&] { rowGone = f->Row == nullptr && f->Invent && f->Invent->Rows.empty(); });
            f->installEventFilter(&onHide);
            QPointer<TProductCreateMasterForm> wizard;
            close(
                *menu,
                [f] {
                    if (f)
                        f->NewProductButtonClick();
                },
                [&] { return (wizard = f ? f->findChild<TProductCreateMasterForm *>() : nullptr) && wizard->isVisible(); });
            if (wizard && wizard->isVisible()) {
                ADD_FAILURE() << "the wizard stayed open";
                wizard->close();
            }
            EXPECT_TRUE(!f || !f->isVisible());
            ASSERT_TRUE(rowGone.has_value()) << "the inventory did not close";
            EXPECT_TRUE(*rowGone) << "the cancelled card's row stayed";
            // Nothing of the cancelled card may have reached the table of rows either.
            EXPECT_EQ(rowsStored(), 0);
            // Deleting the menu destroys a form that is still there and may hide it once more;
            // without the filter the step does not run again during that.
            if (f)
                f->removeEventFilter(&onHide);
            delete menu.data();
        }
    }
}

// Parameterised tests run only for suites that are instantiated by name. The derived fixtures are
// suites of their own, so a new one needs its own line here.
MIRVALT_DB_TEST_SUITE(InventFormTest);
MIRVALT_DB_TEST_SUITE(InventFormSendTest);
MIRVALT_DB_TEST_SUITE(InventNewProductTest);

} // namespace
