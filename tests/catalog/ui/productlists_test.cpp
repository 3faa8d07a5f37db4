/*
 * Drives the product lists screen through its widgets against a test database, checking what the
 * screen shows and which rows reach ProductPLUListTypes and ProductPLULists. The fixture stores a
 * small set of goods, publishes its data module through the global DBKassaDataModule, and answers
 * the form's requests for a product from pickCod. Tests change the form's ProductList by clicks or
 * directly, compare its PLUs, and count the stored rows. An answer to a dialog is registered with
 * whenShown before the click that raises it, and checks that depend on a save or a dialog come
 * after settle().
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "catalog/ui/productlistsform.h"
#include "catalogui.h"
#include "report/reportdatamodule.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemdrawable.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <functional>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace catalogui;

namespace {

// The goods are four products and two groups: milk lies in the first group, cheese in a group
// nested inside it, apples and bread at the top with group code 0. Only apples and cheese are
// weighed goods. The expected PLUs and sizes below count on exactly this set, so a product added
// in SetUp changes them.
class ProductListsTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this override by itself, hence
        // the explicit return. GoogleTest still calls TearDown afterwards, where resetting the
        // null pointers does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        // The global gets a plain pointer while the fixture keeps ownership, so it has to be
        // cleared before kassa is destroyed. It is set before the form is built.
        DBKassaDataModule = kassa.get();
        group = addProduct("Молочное", 0, true);
        subGroup = addProduct("Сыры", group, true);
        apples = addProduct("Яблоки", 0, false, true, 5, "89.9");
        bread = addProduct("Хлеб", 0);
        milk = addProduct("Молоко", group);
        cheese = addProduct("Сыр", subGroup, false, true, 7);
        form = std::make_unique<TProductListsForm>();
        // Stands for the user's choice: a positive pickCod is loaded into p and accepted, while
        // zero or less returns false, as if nothing was chosen. The kind asked for is recorded
        // either way.
        form->onPickProduct = [this](TProductListsForm::TPick kind, TProduct &p) {
            picks.push_back(kind);
            if (pickCod <= 0)
                return false;
            kassa->LoadProduct(pickCod, p);
            p.Cod = pickCod;
            return true;
        };
        form->resize(1024, 768);
        form->show();
        settle();
    }
    void TearDown() override
    {
        // The form goes while the data module and the global are still there, then the global is
        // cleared, and only then is the module freed. Another order would let the form or late
        // events meet a module that is gone.
        form.reset();
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    // Returns the code SaveProduct gives, which later calls use as groupCod and tests use as the
    // pick. The price is passed as text and parsed by Currency, so "89.9" appears on the screen as
    // "89.90".
    int addProduct(const QString &name, int groupCod, bool isGroup = false, bool weight = false, int weightCod = 0,
                   const char *price = "10")
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.GroupCod = groupCod;
        p.itsGroup = isGroup;
        p.Weight = weight;
        p.WeightCod = weightCod;
        p.Price = Currency::fromString(QString::fromLatin1(price));
        return kassa->SaveProduct(p, false);
    }
    void add(int cod)
    {
        // Set before the click because the pick callback reads it. The value stays afterwards, so
        // a test where nothing is chosen has to set it back to 0.
        pickCod = cod;
        form->AddProductButton->click();
    }
    // PLUs in the order the list holds them, not sorted, so comparisons also check the order of
    // the entries.
    std::vector<int> plus() const
    {
        std::vector<int> r;
        for (const auto &e : form->ProductList.PLUList)
            r.push_back(e->PLU);
        return r;
    }
    // Product codes in the same order as plus(); the same code appears twice when the goods were
    // added twice.
    std::vector<int> codes() const
    {
        std::vector<int> r;
        for (const auto &e : form->ProductList.PLUList)
            r.push_back(e->Product.Cod);
        return r;
    }
    // Reads the first column of the first row as an integer, so it serves for single codes as well
    // as for counts.
    int count(const QString &sql) { return db::Query(kassa->KassaDatabase, sql).scalar().toInt(); }

    std::unique_ptr<TDBKassaDataModule> kassa;
    std::unique_ptr<TProductListsForm> form;
    std::vector<TProductListsForm::TPick> picks;
    int pickCod = 0;
    int group = 0, subGroup = 0, apples = 0, bread = 0, milk = 0, cheese = 0;
};

TEST_P(ProductListsTest, NewEntriesTakeTheLargestPLUPlusOne)
{
    EXPECT_EQ(form->HeaderLabel->text(), "Списки товаров");
    form->NewButton->click();
    EXPECT_EQ(form->HeaderLabel->text(), "Список товаров");
    add(apples);   // an empty list starts at 1
    EXPECT_EQ(plus(), (std::vector<int>{1}));
    ASSERT_EQ(form->ProductsListView->ItemCount(), 1);
    TListViewItem *row = form->ProductsListView->Items().Item(0);
    EXPECT_EQ(row->Data("NameText").toString(), "Яблоки");
    EXPECT_EQ(row->Data("CodeText").toString(), "Код товара: 5");
    EXPECT_EQ(row->Data("PriceText").toString(), "89.90");

    // The PLU typed for the selected entry; text that is no number is ignored.
    form->ProductsListView->SetItemIndex(0);
    EXPECT_FALSE(form->PluEnterLayout->isHidden());
    EXPECT_EQ(form->PluEnterEdit->text(), "1");
    form->PluEnterEdit->setText("57");
    // The bad text comes after a good one on purpose: the entry has to keep 57 rather than take 5
    // or 0, and the next two additions then get 58 and 59.
    form->PluEnterEdit->setText("5x");
    EXPECT_EQ(plus(), (std::vector<int>{57}));
    EXPECT_EQ(form->ProductsListView->Items().Item(0)->Data("PLUText").toString(), "57");
    add(bread);
    add(bread);   // the same goods may be added twice
    EXPECT_EQ(plus(), (std::vector<int>{57, 58, 59}));
    EXPECT_EQ(picks.front(), TProductListsForm::TPick::Product);

    // A load skips what the list holds and groups; twice adds nothing more.
    form->LoadProducts(false, false);
    // Apples and bread are already listed, so only milk and cheese are added, as 60 and 61. The
    // second load further down finds nothing left to add.
    EXPECT_EQ(plus(), (std::vector<int>{57, 58, 59, 60, 61}));
    const std::vector<int> loaded = codes();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), milk), 1);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), cheese), 1);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), group), 0);
    form->LoadProducts(false, false);
    EXPECT_EQ(codes(), loaded);

    // Removing entries, then renumbering closes the gaps.
    form->ProductsListView->SetItemIndex(-1);
    // Removes the first bread entry, PLU 58, straight from the form's data with no row selected.
    // That leaves 57, 59, 60, 61, which renumbering turns into 1 to 4.
    form->ProductList.PLUList.erase(form->ProductList.PLUList.begin() + 1);
    form->RenumberButton->click();
    EXPECT_EQ(plus(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(count("select count(*) from ProductPLUListTypes"), 0);   // nothing stored before saving
    form->ClearButton->click();
    EXPECT_TRUE(form->ProductList.PLUList.empty());
    EXPECT_EQ(form->ProductsListView->ItemCount(), 0);
}

TEST_P(ProductListsTest, GroupAndWeighedLoads)
{
    struct Case {
        const char *title;
        bool groupLoad;
        bool weighed;
        // A switch rather than a product code: a negative value makes the picker refuse, and 0
        // lets it return the fixture's group.
        int pick;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"group: direct members only", true, false, 0, {}},
        {"weighed goods", false, true, 0, {}},
        {"no group chosen", true, false, -1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        form->NewButton->click();
        pickCod = c.pick < 0 ? 0 : group;
        form->LoadProducts(c.groupLoad, c.weighed);
        std::vector<int> got = codes();
        // Both sides are sorted, so the test fixes which goods are loaded but not the order they
        // come in.
        std::sort(got.begin(), got.end());
        // A refused pick loads nothing. The group load gives milk alone, since cheese belongs to
        // the nested group, and the weighed load gives apples and cheese from wherever they lie.
        std::vector<int> want = c.pick < 0 ? std::vector<int>{}
                                : c.groupLoad ? std::vector<int>{milk}
                                              : std::vector<int>{apples, cheese};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        // Returns to the list page so that the next pass can start again from NewButton.
        form->BackButton->click();
    }
    // Through the load dialog.
    form->NewButton->click();
    whenShown<TMyChoiceFromListQuery>(form.get(), [](TMyChoiceFromListQuery *d) {
        d->ChoiceListView->SetItemIndex(1);   // "Загрузить весовой товар"
        d->bOk->click();
    });
    form->LoadButton->click();
    // The wait ends as soon as two entries are there and its result is not used. The size is
    // compared again after settle(), so both a timeout and a later extra entry fail the test.
    QTest::qWaitFor([&] { return form->ProductList.PLUList.size() == 2u; }, WaitTimeoutMs);
    settle();
    EXPECT_EQ(form->ProductList.PLUList.size(), 2u);
}

TEST_P(ProductListsTest, SavingNeedsUniquePLUsAndAName)
{
    form->NewButton->click();
    add(apples);
    add(bread);
    // Written straight into the data because an added entry takes the next free number: bread came
    // in as 2, and setting it to 1 makes it clash with apples.
    form->ProductList.PLUList[1]->PLU = 1;
    QString shown;
    whenShown<TMessageDialogForm>(form.get(), [&](TMessageDialogForm *d) {
        shown = d->Title->text();
        d->bOk->click();
    });
    form->SaveItemButton->click();
    settle();
    EXPECT_EQ(shown, "Ошибка сохранения. PLU-коды должны быть уникальны в списке");
    EXPECT_FALSE(form->OnListTab());
    EXPECT_EQ(form->ProductList.PLUList.size(), 2u);   // both stay on screen
    EXPECT_EQ(count("select count(*) from ProductPLUListTypes"), 0);

    form->ProductList.PLUList[1]->PLU = 2;
    form->ShowInKassaCheckBox->setChecked(true);
    form->SaveItemButton->click();
    settle();
    EXPECT_TRUE(form->OnListTab());
    // No name was typed in this test, so the row is found under the name a new list starts with.
    EXPECT_EQ(count("select count(*) from ProductPLUListTypes where Name = 'Список товаров'"), 1);
    EXPECT_EQ(count("select count(*) from ProductPLULists"), 2);
    // The query has no filter and relies on the check above having found a single list in the
    // table.
    const int cod = count("select Cod from ProductPLUListTypes");

    // Read back; saved again with fewer entries, the old rows go.
    form->repaint();
    settle();
    ASSERT_EQ(form->ItemsListView->ItemCount(), 1);
    EXPECT_EQ(form->ItemsListView->Items().Item(0)->Text(), "Список товаров");
    TProductPLUList stored;
    ASSERT_TRUE(kassa->LoadProductPLUList(cod, stored));
    EXPECT_TRUE(stored.ShowInKassa);
    ASSERT_EQ(stored.PLUList.size(), 2u);
    EXPECT_EQ(stored.PLUList[0]->Product.ShortName, "Яблоки");
    // Saving a loaded list replaces its entries: the two rows become one, while the single row in
    // ProductPLUListTypes stays single because the same list is written again.
    stored.PLUList.pop_back();
    kassa->SaveProductPLUList(stored);
    EXPECT_EQ(count("select count(*) from ProductPLULists"), 1);
    EXPECT_EQ(count("select count(*) from ProductPLUListTypes"), 1);

    // Print previews the template with the list code.
    form->NewButton->click();
    form->BackButton->click();
    QString printed;
    QVariantMap variables;
    // With this callback set, the print button hands over the template name and variables, and the
    // test checks those without producing a document.
    form->onPreviewReport = [&](const QString &t, const QVariantMap &v) {
        printed = t;
        variables = v;
    };
    form->ProductList.Cod = cod;
    form->PrintButton->click();
    EXPECT_EQ(printed, "PREDEF/ProductPLUCodes.fr3");
    EXPECT_EQ(variables.value("DocNumber").toInt(), cod);
}

TEST_P(ProductListsTest, DeletingAsksFirst)
{
    TProductPLUList list;
    list.Name = "Весы 1";
    list.Add()->PLU = 1;
    list.PLUList[0]->Product.Cod = apples;
    kassa->SaveProductPLUList(list);
    // The form was shown in SetUp, before this list was stored. Hiding, showing and repainting it
    // comes before the row is expected on the screen.
    form->hide();
    form->show();
    settle();
    form->repaint();
    settle();
    ASSERT_EQ(form->ItemsListView->ItemCount(), 1);
    // Cancel has to come first, because the confirmed pass deletes the only list. After cancel
    // both tables still hold one row and the list's page stays open; after OK both are empty and
    // the list page is back.
    for (const bool ok : {false, true}) {
        form->ItemsListView->SetItemIndex(0);   // a tap on the list opens it
        form->ItemsListView->OnItemClick(form->ItemsListView, form->ItemsListView->Items().Item(0));
        settle();
        EXPECT_EQ(form->NameEdit->text(), "Весы 1");
        whenShown<TMessageDialogForm>(form.get(), [ok](TMessageDialogForm *d) {
            EXPECT_EQ(d->Title->text(), "Удалить список?");
            (ok ? d->bOk : d->bCancel)->click();
        });
        form->DeleteButton->click();
        settle();
        EXPECT_EQ(count("select count(*) from ProductPLUListTypes"), ok ? 0 : 1);
        EXPECT_EQ(count("select count(*) from ProductPLULists"), ok ? 0 : 1);
        EXPECT_EQ(form->OnListTab(), ok);
    }
}

// The screens of the report engine, exporting what would be previewed.
struct PdfScreens : IReportScreens {
    // Where the PDF is written; it has to be set before printing, since ShowPreview exports to it
    // at once.
    QString file;
    // Lets the test tell a print that never reached the preview from one that did, before the file
    // is read.
    int shown = 0;
    void ShowPreview(TReportDataModule &module, QObject *, const TReport *) override
    {
        ++shown;
        EXPECT_TRUE(module.Export(TReportExport::PDF, file, false));
    }
    void ShowDesigner(TReportDataModule &, QObject *) override {}
};

TEST_P(ProductListsTest, PrintShowsEachEntryOfTheStoredList)
{
    TProductPLUList list;
    list.Name = "Весы 1";
    // The entries are stored with PLU 2 before PLU 1, so the order check on the printed text
    // cannot pass merely by following the order of adding.
    list.Add()->PLU = 2;
    list.PLUList[0]->Product.Cod = apples;
    list.Add()->PLU = 1;
    list.PLUList[1]->Product.Cod = cheese;
    kassa->SaveProductPLUList(list);
    TProductPLUList other;   // another list's entry is not printed
    other.Name = "Весы 2";
    other.Add()->PLU = 3;
    other.PLUList[0]->Product.Cod = bread;
    kassa->SaveProductPLUList(other);

    // Points the program at the resources in the source tree before the report is printed.
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    PdfScreens screens;
    screens.file = folder() + "/plu.pdf";
    SetReportScreens(&screens);
    // Without the callback the print goes on to the report screens set above, and so to a real
    // PDF.
    form->onPreviewReport = nullptr;
    form->ProductList.Cod = list.Cod;
    form->PrintButton->click();
    // The screens object is local, so it is unregistered before the assertion below, which may
    // leave the test early.
    SetReportScreens(nullptr);
    ASSERT_EQ(screens.shown, 1);

    QProcess p;
    // The -layout option keeps the cells of a printed row on one text line, and the final dash
    // sends the text to standard output. The tool must be on the path: if it cannot start,
    // waitForFinished returns false and the test stops.
    p.start("pdftotext", {"-layout", screens.file, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Весы 1")) << text.toStdString();
    const QStringList lines = text.split('\n');
    // Gives the first line holding the name, with runs of spaces reduced to one, so column widths
    // do not matter. An absent name gives an empty string, which fails the comparison.
    auto row = [&](const QString &name) {
        for (const QString &l : lines)
            if (l.contains(name))
                return l.simplified();
        return QString();
    };
    // The cells are PLU, name, weight code and price: cheese has PLU 1, weight code 7 and the
    // default price 10, printed as 10.00.
    EXPECT_EQ(row("Сыр"), "1 Сыр 7 10.00");
    EXPECT_EQ(row("Яблоки"), "2 Яблоки 5 89.90");
    EXPECT_LT(text.indexOf("Сыр"), text.indexOf("Яблоки"));   // in PLU order
    EXPECT_FALSE(text.contains("Хлеб"));
}

// Each control of the list screen and of a list's page, with its caption on
// the page it shows on, reaching what it does; the list is stored at the end.
TEST_P(ProductListsTest, EveryControlShowsOnItsPageAndReachesItsHandler)
{
    // The list page.
    ASSERT_TRUE(form->OnListTab());
    EXPECT_EQ(form->HeaderLabel->text(), "Списки товаров");
    EXPECT_TRUE(form->TopLabel->isVisible());
    EXPECT_EQ(form->TopLabel->text(), "Выберите или создайте список");
    EXPECT_TRUE(form->SearchEdit->isVisible());
    ASSERT_TRUE(form->NewButton->isVisible());
    EXPECT_EQ(form->NewButton->text(), "Новый");
    form->NewButton->click();
    settle();
    ASSERT_FALSE(form->OnListTab());
    EXPECT_EQ(form->HeaderLabel->text(), "Список товаров");

    // One step of a sequence, not an independent case: each starts from the entries the step
    // before left, so rows cannot be reordered or dropped without changing the PLUs expected after
    // them.
    struct Row {
        const char *name;
        QWidget *control;
        QString caption;
        std::function<void()> act;
        std::vector<int> plus;   // the entries' PLUs after it
    };
    // Calls the view's click handler with the row's delete image as the drawable that was hit. A
    // missing row or image stops only this lambda; the loop then also fails on the PLUs.
    auto tapDelete = [this](int index) {
        TListViewItem *item = form->ProductsListView->Items().Item(index);
        auto *image = item ? item->Find<TListItemDrawable>("DeleteImage") : nullptr;
        ASSERT_TRUE(image);
        form->ProductsListView->OnItemClickEx(form->ProductsListView, index, QPointF(), image);
    };
    const std::vector<Row> rows = {
        {"add", form->AddProductButton, "Добавить", [this] { add(apples); }, {1}},
        // The PLU field shows for a chosen entry only.
        {"PLU typed", form->ProductsListView, {},
         [this] {
             EXPECT_TRUE(form->PluEnterLayout->isHidden());
             form->ProductsListView->SetItemIndex(0);
             EXPECT_TRUE(form->PluEnterEdit->isVisible());
             form->PluEnterEdit->setText("40");
         },
         {40}},
        {"load", form->LoadButton, "Загрузить",
         [this] {
             QStringList kinds;
             whenShown<TMyChoiceFromListQuery>(form.get(), [&kinds](TMyChoiceFromListQuery *d) {
                 for (int i = 0; i < d->ChoiceListView->ItemCount(); ++i)
                     kinds << d->ChoiceListView->Items().Item(i)->Text();
                 d->ChoiceListView->SetItemIndex(0);   // "Загрузить весь справочник"
                 d->bOk->click();
             });
             form->LoadButton->click();
             // The list already holds apples, so loading everything adds the other three goods.
             // With 40 as the largest PLU they get 41, 42 and 43.
             QTest::qWaitFor([&] { return form->ProductList.PLUList.size() == 4u; }, WaitTimeoutMs);
             settle();
             EXPECT_EQ(kinds, QStringList({"Загрузить весь справочник", "Загрузить весовой товар",
                                           "Загрузить товар в группе"}));
         },
         {40, 41, 42, 43}},
        {"delete image", form->ProductsListView, {}, [&] { tapDelete(1); }, {40, 42, 43}},
        {"renumber", form->RenumberButton, "Пронумеровать", [this] { form->RenumberButton->click(); }, {1, 2, 3}},
        {"print", form->PrintButton, "Печать",
         [this] {
             QString printed;
             form->onPreviewReport = [&printed](const QString &t, const QVariantMap &) { printed = t; };
             form->PrintButton->click();
             EXPECT_FALSE(printed.isEmpty());
         },
         {1, 2, 3}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(r.control->isVisible());
        // Captions are compared for push buttons only, which is why the rows acting on the list
        // view leave theirs empty.
        if (auto *b = qobject_cast<QPushButton *>(r.control))
            EXPECT_EQ(b->text(), r.caption);
        r.act();
        settle();
        EXPECT_EQ(plus(), r.plus);
        EXPECT_EQ(form->ProductsListView->ItemCount(), int(r.plus.size()));
    }

    // The name, the register flag and "Сохранить" store the list.
    EXPECT_EQ(form->NameEdit->placeholderText(), "Наименование");
    EXPECT_EQ(form->ShowInKassaCheckBox->text(), "Отображать список в режиме касса");
    ASSERT_TRUE(form->ShowInKassaCheckBox->isVisible());
    form->NameEdit->setText("Весы 3");
    form->ShowInKassaCheckBox->setChecked(true);
    ASSERT_TRUE(form->SaveItemButton->isVisible());
    EXPECT_EQ(form->SaveItemButton->text(), "Сохранить");
    form->SaveItemButton->click();
    settle();
    EXPECT_TRUE(form->OnListTab());
    // PostgreSQL does not compare a boolean column with an integer, so the literal depends on the
    // database under test.
    EXPECT_EQ(count("select count(*) from ProductPLUListTypes where Name = 'Весы 3' and ShowInKassa = "
                    + QString(isPostgres() ? "true" : "1")),
              1);
    EXPECT_EQ(count("select count(*) from ProductPLULists"), 3);

    // "Очистить" empties the opened list's entries.
    form->ItemsListView->viewport()->repaint();
    settle();
    ASSERT_EQ(form->ItemsListView->ItemCount(), 1);
    form->ItemsListView->SetItemIndex(0);
    form->ItemsListView->OnItemClick(form->ItemsListView, form->ItemsListView->Items().Item(0));
    settle();
    // The stored list comes back with its renumbered PLUs, which also shows there was something to
    // clear.
    ASSERT_EQ(plus(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(form->ClearButton->isVisible());
    EXPECT_EQ(form->ClearButton->text(), "Очистить");
    form->ClearButton->click();
    EXPECT_TRUE(plus().empty());
    EXPECT_EQ(form->ProductsListView->ItemCount(), 0);
}

// TEST_P bodies need an instantiation to run, so a new fixture of this kind needs such a line too.
MIRVALT_DB_TEST_SUITE(ProductListsTest);

} // namespace
