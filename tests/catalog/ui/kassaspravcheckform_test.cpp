/*
 * Exercises the goods check form against a real test database and reads back what its list and
 * card show. The fixture seeds goods, EGAIS products and rests, then hands the database module and
 * a stub EGAIS reference to the form through globals. Each test sets its options first, opens the
 * form, acts on its controls or handlers, and repaints before it compares row texts, item data and
 * link counts in the database. Rows are addressed by position, so the seeded names and links fix
 * the row numbers used throughout.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/ui/catalogegaisreference.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/ui/basedialogform.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/texttone.h"
#include "egais/egaisproduct.h"
#include "kit/typedkeys.h"
#include "kit/waitfor.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// One pass is not enough, because handling an event can post another event or a deferred delete.
// DeferredDelete is sent explicitly since a plain processEvents call may leave such deletions
// pending. Three rounds cover short chains of follow-up work; anything slower needs a wait on a
// condition.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The organisation, its rests date and the EGAIS picker of the test.
struct TestReference : TCatalogEGAISReference {
    // This must equal the organisation code used in the rest() calls of SetUp, otherwise every
    // linked row would show a zero rest.
    QString FSRARID() override { return QStringLiteral("030000000001"); }
    // A fixed moment instead of the current time, so the rests stored for this date match on every
    // run.
    QDateTime RestsDate() override { return QDateTime(QDate(2026, 3, 1), QTime(9, 0)); }
    bool PickProduct(QWidget *, TEGAISProduct &p, bool onlyWithRests) override
    {
        // Recorded before the early return, so a test can check the flag even when nothing is
        // picked.
        pickedWithRests = onlyWithRests;
        // An empty pick plays the user who leaves the picker without choosing. Otherwise the
        // alcohol code in it is loaded into the caller's product.
        if (pick.isEmpty())
            return false;
        return LoadProduct(pick, p);
    }
    QString pick;
    bool pickedWithRests = false;
};

// Holds the seeded database and the open form. A test body can rely on four rows after open(): row
// 0 is kvass, row 1 is beer, and rows 2 and 3 are the two products linked to beer.
class KassaSpravCheckTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // User accounts are off by default, which lets the tests edit links without a login. The
        // test of missing rights switches them on before it opens the form.
        Options->SetUseUsers(false);
        DBKassaDataModule = kassa.get();
        SetCatalogEGAISReference(&reference);
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        // On PostgreSQL the EGAIS tables are addressed without a qualifier, elsewhere through the
        // EGAIS schema. It must be set before the helpers below, which build their SQL from it.
        prefix = isPostgres() ? "" : "EGAIS.";
        exec("insert into " + prefix + "EGAISContragents (Cod, ShortName) values (1, 'Пивзавод')");
        egaisProduct(1, "0300000000000000001", "Пиво Светлое", "Packed");
        egaisProduct(2, "0300000000000000002", "Пиво Разливное", "Unpacked");
        egaisProduct(3, "0300000000000000003", "Пиво Темное", "Packed");
        // Rests of the organisation on its last date; another date and another organisation do not count.
        rest(1, "030000000001", reference.RestsDate(), 12.5);
        // If dates were summed, product 1 would show 112.5; the expected text is 12.5.
        rest(1, "030000000001", reference.RestsDate().addDays(-1), 100);
        // Product 2 has a rest only at another organisation, so its row is expected to show 0, not
        // 7.
        rest(2, "030000000009", reference.RestsDate(), 7);
        rest(3, "030000000001", reference.RestsDate(), 4);

        // Beer has a barcode and two links, while kvass has neither. This contrast lets each
        // filter separate the two.
        beer = goods("Пиво Жигули", true, {"4600000000035"});
        link(beer, "0300000000000000001");
        link(beer, "0300000000000000002");
        kvass = goods("Пиво Бочковое", true, {});
        goods("Водка Тест", false, {"4600000000042"});   // sold with a mark: never listed
    }
    // Also runs after a skipped or failed SetUp, so the form may be null. The form is closed and
    // settled first, while the reference and the database module it was opened with are still in
    // place.
    void TearDown() override
    {
        if (form)
            form->close();
        settle();
        SetCatalogEGAISReference(nullptr);
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    // Runs one statement on the test database. Values go through named binds, and only the table
    // prefix is concatenated into the SQL.
    void exec(const QString &sql, const std::vector<std::pair<QString, db::Value>> &binds = {})
    {
        db::Query q(kassa->KassaDatabase, sql);
        for (const auto &[n, v] : binds)
            q.bind(n, v);
        q.exec();
    }
    // The producer is always contragent 1, whose short name becomes the " / Пивзавод" ending of a
    // linked row. The fixed capacity and strength come back in the code line as "0.5 / 4.5%".
    void egaisProduct(int cod, const QString &alc, const QString &name, const QString &unit)
    {
        exec("insert into " + prefix +
                 "EGAISProducts (Cod, AlcCod, FullName, ShortName, ProducerCod, Capacity, AlcVolume, ProductVCode, UnitType) "
                 "values (:C, :A, :N, :N, 1, '0.5', '4.5', '261', :U)",
             {{"C", cod}, {"A", alc}, {"N", name}, {"U", unit}});
    }
    void rest(int productCod, const QString &fsrarid, const QDateTime &date, double quantity)
    {
        exec("insert into " + prefix + "Rests (ProductCod, FSRARID, RestsDate, Quantity) values (:P, :F, :D, :Q)",
             {{"P", productCod}, {"F", fsrarid}, {"D", date}, {"Q", quantity}});
    }
    // Returns the result of SaveProduct, which the tests use as the goods code. The withoutMark
    // flag picks the product type, and that decides whether the goods appear in this list at all.
    int goods(const QString &name, bool withoutMark, const QStringList &barcodes)
    {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.SetProductType(withoutMark ? ptBeer : ptAlcohol);
        p.Price = catalogtest::money("120");
        for (const QString &b : barcodes)
            p.AddBarcode(b);
        return kassa->SaveProduct(p, false);
    }
    void link(int cod, const QString &alc) { kassa->AddProductAlcCode(cod, alc); }
    // Options must be set before this call if the first load is to see them. The form is painted
    // once, so rows can be read straight after.
    void open()
    {
        form = new TKassaSpravCheckForm;
        form->resize(1024, 768);
        form->show();
        settle();
        paint();
    }
    // repaint() draws at once instead of queuing a paint event, and settling afterwards runs
    // whatever the drawing has posted.
    void paint()
    {
        form->ProductsListView->viewport()->repaint();
        settle();
    }
    // A missing text item and an invisible one both read as "<hidden>", so a comparison fails with
    // a readable value. The row itself must exist, which is why the tests assert the list size
    // first.
    QString text(int row, const char *name)
    {
        auto *t = form->ProductsListView->Items().Item(row)->Find<TListItemText>(QString::fromLatin1(name));
        return t && t->Visible ? t->Text : QStringLiteral("<hidden>");
    }
    // Repaints before reading, so a changed search or filter is reflected. Linked products are
    // included and can be told apart by the five leading spaces.
    QStringList names()
    {
        paint();
        QStringList r;
        for (int i = 0; i < form->ProductsListView->ItemCount(); ++i)
            r << text(i, "NameText");
        return r;
    }
    // Calls the click handler directly with the image's name, so it works even on a row that shows
    // no such image. On a goods row the handler starts linking; on a linked row it asks to remove
    // the link.
    void tapImage(int row)
    {
        form->ProductsListViewItemClickEx(row, form->ProductsListView->Items().Item(row), "DeleteImage");
    }

    // SetUp passes its address to the catalogue and TearDown takes it back, so the pointer never
    // outlives the fixture.
    TestReference reference;
    QString prefix;
    int beer = 0, kvass = 0;
    // Turns null by itself when the form is deleted, so it can be tested after a close.
    QPointer<TKassaSpravCheckForm> form;
};

TEST_P(KassaSpravCheckTest, ListsGoodsWithoutMarkWithTheirLinkedProducts)
{
    Options->SetKassaClassicStyle(true);   // the light style's colours
    open();
    EXPECT_EQ(form->HeaderLabel->text(), "Проверка товаров кассы");
    ASSERT_EQ(names(), (QStringList{"Пиво Бочковое", "Пиво Жигули", "     Пиво Разливное / Пивзавод",
                                    "     Пиво Светлое / Пивзавод"}));
    EXPECT_EQ(text(1, "PriceText"), "120.00 р.");
    EXPECT_EQ(text(1, "BarcodeText"), "4600000000035");
    // A goods row carries its own code in Tag, while a linked row carries -1. Other tests use this
    // to find goods rows.
    EXPECT_EQ(form->ProductsListView->Items().Item(1)->Tag, beer);
    TListViewItem *draught = form->ProductsListView->Items().Item(2);
    EXPECT_EQ(draught->Tag, -1);
    EXPECT_EQ(draught->Height(), 80);
    EXPECT_EQ(text(2, "CodText"), "    0300000000000000002 / 0.5 / 4.5%");
    // No rest of this organisation on its date: 0 in red; draught in decalitres.
    EXPECT_EQ(text(2, "RestsText"), "0 дал");
    EXPECT_EQ(draught->Find<TListItemText>("RestsText")->TextColor, TextToneColour(TTextTone::Refusal, TToneSurface::Light));
    EXPECT_EQ(text(3, "RestsText"), "12.5 шт");
    EXPECT_EQ(form->ProductsListView->Items().Item(3)->Find<TListItemText>("RestsText")->TextColor,
              TextToneColour(TTextTone::Information, TToneSurface::Light));
    EXPECT_EQ(draught->Find<TListItemText>("NameText")->TextColor, TextToneColour(TTextTone::Success, TToneSurface::Light));

    // Goods sold with a mark are not found by search either.
    form->SearchEdit->setText("Водка");
    // Reading through names() also gives the changed search text time to reach the list.
    EXPECT_EQ(names(), QStringList{});
    form->SearchEdit->setText("Жигули");
    // The goods row matches and brings both of its linked rows along: 1 + 2 = 3.
    EXPECT_EQ(names().size(), 3);
}

TEST_P(KassaSpravCheckTest, FiltersDropTheSearchText)
{
    goods("Пиво Без Всего", true, {});
    open();
    form->SearchEdit->setText("Жигули");
    ASSERT_EQ(names().size(), 3);
    // Neither expected name contains "Жигули", so their appearance shows that the reload ignored
    // the search text.
    form->NotLinkedRadioButton->setChecked(true);
    // Reloaded without the search text, which the field still shows.
    EXPECT_EQ(form->SearchEdit->text(), "Жигули");
    EXPECT_EQ(names(), (QStringList{"Пиво Без Всего", "Пиво Бочковое"}));
    // Kvass gets a barcode straight in the database but stays unlinked. The next filter can
    // therefore drop it only because of the barcode, leaving the goods that have neither.
    kassa->KassaDatabase.exec("insert into Barcodes (ProductCod, Cod) values (:P, '4600000000053')", {{"P", kvass}});
    form->NoBarcodeCheckBox->setChecked(true);
    EXPECT_EQ(names(), QStringList{"Пиво Без Всего"});
    // Lifting the link filter must leave the barcode filter in force. Beer and kvass both have
    // barcodes by now, so the list stays at one row.
    form->AllRadioButton->setChecked(true);
    EXPECT_EQ(names(), QStringList{"Пиво Без Всего"});
}

TEST_P(KassaSpravCheckTest, RemovingALinkRemovesOnlyThatCodeRow)
{
    open();
    ASSERT_EQ(names().size(), 4);
    // Cancel comes first, then OK, on the same row 2. If Cancel removed the link, the second pass
    // would hit "Пиво Светлое" instead and the final list would lack it too.
    for (const bool ok : {false, true}) {
        bool answered = false;
        const auto question = [this] {
            const QList<TBaseDialogForm *> dialogs = TBaseDialogForm::DialogsOver(form);
            return dialogs.isEmpty() ? nullptr : qobject_cast<TMessageDialogForm *>(dialogs.last());
        };
        // Armed before the tap, so the answer is ready even if the tap does not return until the
        // dialog is closed.
        kit::whenTrue([question] { return question() != nullptr; }, [question, ok, &answered] {
            TMessageDialogForm *d = question();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Title->text(), "Удалить код алкогольной продукции у товара?");
            (ok ? d->bOk : d->bCancel)->click();
            answered = true;
        });
        tapImage(2);
        // Waits for both the answer and the dialog's disappearance, so the next pass cannot
        // mistake the old question for its own.
        QTest::qWaitFor([&] { return answered && TBaseDialogForm::DialogsOver(form).isEmpty(); }, kit::WaitTimeoutMs);
        settle();
    }
    EXPECT_EQ(names(), (QStringList{"Пиво Бочковое", "Пиво Жигули", "     Пиво Светлое / Пивзавод"}));
    EXPECT_EQ(kassa->GetAlcCodeCount("0300000000000000002"), 0);
    EXPECT_EQ(kassa->GetAlcCodeCount("0300000000000000001"), 1);
}

TEST_P(KassaSpravCheckTest, LinkingPutsTheProductBelowItsGoods)
{
    open();
    ASSERT_EQ(names().size(), 4);
    tapImage(0);   // nothing chosen: nothing added
    EXPECT_TRUE(reference.pickedWithRests);
    EXPECT_EQ(names().size(), 4);
    // Product 3 is seeded but linked to nothing, so its code count goes from 0 to 1 if the link is
    // stored.
    reference.pick = "0300000000000000003";
    tapImage(0);
    ASSERT_EQ(names().size(), 5);
    EXPECT_EQ(text(1, "NameText"), "     Пиво Темное / Пивзавод");
    EXPECT_EQ(text(1, "RestsText"), "4 шт");
    // The linked row names its goods in ProductCode, since its Tag does not identify them.
    EXPECT_EQ(form->ProductsListView->Items().Item(1)->Data("ProductCode").toInt(), kvass);
    EXPECT_EQ(kassa->GetAlcCodeCount("0300000000000000003"), 1);
}

TEST_P(KassaSpravCheckTest, NobodyLoggedInMayNotEditLinks)
{
    Options->SetUseUsers(true);
    open();
    ASSERT_EQ(names().size(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(form->ProductsListView->Items().Item(row)->Data("DeleteImage").isValid()) << row;
    // A product is ready to be picked, so an unchanged list means that the handler itself refused
    // and not that the picker was cancelled. Row 0 tries to add a link, row 2 to remove one.
    reference.pick = "0300000000000000003";
    tapImage(0);
    tapImage(2);
    settle();
    EXPECT_TRUE(TBaseDialogForm::DialogsOver(form).isEmpty());
    EXPECT_EQ(names().size(), 4);
    EXPECT_EQ(kassa->GetAlcCodeCount("0300000000000000003"), 0);
}

// The screen walked control by control as the catalogue opens it: the filter
// panel with its captions, the search and its clear, the page buttons shown
// on the card only, a tap opening the card, the card's save redrawing the
// goods row with its tax, department and kind, its delete asking first, and
// Enter and Escape on either page.
TEST_P(KassaSpravCheckTest, TheScreensControlsAreThereAndReachTheirWork)
{
    Options->SetUseEGAIS(true);
    open();
    auto page = [this] { return form->MainTabControl->currentWidget(); };
    // Looks a row up by goods code, because filters and saves may move it. Linked rows have Tag -1
    // and never match; -1 is returned when the goods are not listed.
    auto goodsRow = [this](int cod) {
        for (int i = 0; i < form->ProductsListView->ItemCount(); ++i)
            if (form->ProductsListView->Items().Item(i)->Tag == cod)
                return i;
        return -1;
    };
    // Sends the key straight to the list view, whatever has the focus. Letters travel as text with
    // Key_unknown, so the form has to take them from the event's text.
    auto key = [this](Qt::Key k, const QString &text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(form->ProductsListView, &e);
        settle();
    };
    QString asked;
    // Must be called before the action that raises the question. The text seen is kept in asked,
    // which lets the step check the wording after the dialog has gone.
    auto answerQuestion = [&](bool ok) {
        kit::whenTrue([this] { return !TBaseDialogForm::DialogsOver(form).isEmpty(); }, [this, &asked, ok] {
            auto *d = qobject_cast<TMessageDialogForm *>(TBaseDialogForm::DialogsOver(form).last());
            ASSERT_NE(d, nullptr);
            asked = d->Title->text();
            (ok ? d->bOk : d->bCancel)->click();
        });
    };
    // Steps run in order on one form, each starting from the state the previous one left.
    // Inserting or moving a step changes what the later ones see.
    const struct Row {
        const char *what;
        std::function<void()> act;
        std::function<bool()> reached;
    } rows[] = {
        {"the list page",
         [] {},
         [&] {
             return form->HeaderLabel->text() == "Проверка товаров кассы" && !form->SaveButton->isVisible() &&
                    !form->DeleteButton->isVisible() && form->AllRadioButton->text() == "Все" &&
                    form->AllRadioButton->isChecked() && form->NotLinkedRadioButton->text() == "Не сопоставленный" &&
                    form->NoBarcodeCheckBox->text() == "Товары без штрихкода" &&
                    form->RestsTypeFilterPanel->isVisible() && form->ClearSearchEditButton->isVisible();
         }},
        {"typed keys go into the search", [&] { key(Qt::Key_unknown, "Ж"); key(Qt::Key_unknown, "и"); },
         [&] { return form->SearchEdit->text() == "Жи" && names().size() == 3; }},
        {"Backspace takes the last character", [&] { key(Qt::Key_Backspace); },
         [&] { return form->SearchEdit->text() == "Ж"; }},
        {"\"X\" clears the search", [&] { form->ClearSearchEditButton->click(); },
         [&] { return form->SearchEdit->text().isEmpty() && names().size() == 4; }},
        {"\"Не сопоставленный\"", [&] { form->NotLinkedRadioButton->click(); },
         [&] { return names() == QStringList{"Пиво Бочковое"}; }},
        {"\"Товары без штрихкода\"", [&] { form->AllRadioButton->click(); form->NoBarcodeCheckBox->click(); },
         [&] { return names() == QStringList{"Пиво Бочковое"}; }},
        {"\"Все\"", [&] { form->NoBarcodeCheckBox->click(); }, [&] { return names().size() == 4; }},
        {"a tap on goods opens its card",
         [&] {
             // An empty image name stands for a tap on the row itself, which opens the card
             // instead of editing links.
             const int row = goodsRow(beer);
             form->ProductsListViewItemClickEx(row, form->ProductsListView->Items().Item(row), QString());
         },
         [&] {
             return page() == form->InfoTabItem && form->HeaderLabel->text() == "Информация о товаре" &&
                    form->SaveButton->isVisible() && form->SaveButton->text() == "Сохранить" &&
                    form->DeleteButton->isVisible() && form->ProductEditFrame->Product().Cod == beer;
         }},
        {"\"Удалить\" asks first", [&] { answerQuestion(false); form->DeleteButton->click(); QTest::qWaitFor([&] { return !asked.isEmpty(); }, kit::WaitTimeoutMs); settle(); },
         [&] { return asked == "Удалить этот товар из справочника?" && page() == form->InfoTabItem && kassa->GetAlcCodeCount("0300000000000000001") == 1; }},
        {"\"Сохранить\" redraws the row",
         [&] {
             // The card was opened by calling the handler directly, so the row is selected
             // explicitly before saving.
             form->ProductsListView->SetItemIndex(goodsRow(beer));
             form->SaveButton->click();
         },
         [&] {
             const int row = goodsRow(beer);
             // A negative row is rejected before Item() is called with it.
             if (page() != form->ListTabItem || row < 0)
                 return false;
             TListViewItem *item = form->ProductsListView->Items().Item(row);
             return item->Data("DopDataText").toString().contains(" / Отдел: ") && item->Data("AlcImage").toInt() == 1;
         }},
        {"Enter on a selected row opens its card",
         [&] {
             form->ProductsListView->SetItemIndex(goodsRow(kvass));
             key(Qt::Key_Return);
         },
         [&] { return page() == form->InfoTabItem && form->ProductEditFrame->Product().Cod == kvass; }},
        {"a hand's typing in the card's name stays there",
         [&] {
             // The text is set first and then extended by simulated typing, so the result has to
             // be "Пиво Бочковое" plus " 1л". The next step types the same way as a scanner and
             // must leave this text unchanged.
             form->ProductEditFrame->ShortNameEdit->setFocus();
             form->ProductEditFrame->ShortNameEdit->setText("Пиво Бочковое");
             kit::typedByHand(form->ProductEditFrame->ShortNameEdit, " 1л", false);
         },
         [&] { return form->ProductEditFrame->ShortNameEdit->text() == "Пиво Бочковое 1л"; }},
        {"a barcode scanned into the card's name is one of its barcodes",
         [&] { kit::scanTyped(form->ProductEditFrame->ShortNameEdit, "4600000000053"); },
         [&] {
             return form->ProductEditFrame->ShortNameEdit->text() == "Пиво Бочковое 1л" &&
                    form->ProductEditFrame->Product().Barcodes.contains("4600000000053") && page() == form->InfoTabItem;
         }},
        {"Escape on the card goes back to the list", [&] { key(Qt::Key_Escape); },
         [&] { return page() == form->ListTabItem && form->isVisible(); }},
        {"Escape on the list closes the screen", [&] { key(Qt::Key_Escape); }, [&] { return !form || !form->isVisible(); }},
    };
    // A missing form ends the walk, as no later step could run. A step that misses its goal is
    // only recorded, under its label, and the walk goes on.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(form);
        r.act();
        settle();
        // The last step closes the form, which may already have deleted it.
        if (form)
            paint();
        EXPECT_TRUE(r.reached());
    }
}

MIRVALT_DB_TEST_SUITE(KassaSpravCheckTest);

} // namespace

// The list's keys and the card page's are the catalogue's: Home, End,
// PageUp and PageDown move the selection as there, and on a card the arrows
// move the pressed goods kind.
TEST_P(KassaSpravCheckTest, TheKeysAreTheCataloguesOnTheListAndOnTheCard)
{
    // Two digits with a leading zero give "Пиво 00" to "Пиво 11". With the four seeded rows the
    // list can reach 16 rows, enough for page jumps.
    for (int i = 0; i < 12; ++i)
        goods(QStringLiteral("Пиво %1").arg(i, 2, 10, QChar('0')), true, {});
    open();
    const int count = form->ProductsListView->ItemCount();
    // With at least 6 rows the first PageDown lands on 5 or further, so the PageUp after it cannot
    // go below 0.
    ASSERT_GE(count, 6);
    auto key = [&](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(form->ProductsListView, &e);
        paint();
        return form->ProductsListView->ItemIndex();
    };
    // Counted anew on each use, since the list may add rows as the selection moves down.
    const auto last = [&] { return form->ProductsListView->ItemCount() - 1; };
    // PageDown from nothing: 5, then 5 more, or the last row made.
    const int down = std::min(10, count - 1);
    EXPECT_EQ(key(Qt::Key_PageDown), down);
    EXPECT_EQ(key(Qt::Key_PageUp), down - 5);
    EXPECT_EQ(key(Qt::Key_End), last());
    EXPECT_EQ(key(Qt::Key_PageDown), last());
    EXPECT_EQ(key(Qt::Key_Home), 0);
    EXPECT_EQ(key(Qt::Key_PageUp), 0);
    EXPECT_EQ(key(Qt::Key_Down), 1);
    // From row 1 a page up would reach -4, so the selection has to stop at 0.
    EXPECT_EQ(key(Qt::Key_PageUp), 0);

    // Finds the first goods row by its positive Tag, because a tap on a linked row has no goods
    // code to open a card for.
    int row = 0;
    while (row < count && form->ProductsListView->Items().Item(row)->Tag <= 0)
        ++row;
    ASSERT_LT(row, count);
    form->ProductsListViewItemClickEx(row, form->ProductsListView->Items().Item(row), QString());
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    TProductEditFrame *card = form->ProductEditFrame;
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->NoAMButton->isChecked());   // beer: alcohol sold without a mark
    // The arrows go to the form, not to the list view as above. Left moves the choice from
    // NoAMButton to AlcButton, and Right brings it back.
    QTest::keyClick(form, Qt::Key_Left);
    EXPECT_TRUE(card->AlcButton->isChecked());
    QTest::keyClick(form, Qt::Key_Right);
    EXPECT_TRUE(card->NoAMButton->isChecked());
}
