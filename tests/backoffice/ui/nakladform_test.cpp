/*
 * Drives the stock document form against a test database, from the document list through the
 * header page and the rows page to the single row's editor. The fixture replaces the form's static
 * hooks for picking a product, picking a partner and previewing a report, and its members pick,
 * partnerPick, asked and printed steer or record those calls. Messages and keypads are answered
 * from a script, so an expected one is queued before the step that raises it. Results are read in
 * three places: the widgets, the form's RestDoc in memory and the tables behind it. Documents
 * meant for the list are saved before the form is opened.
 */
#include "backoffice/backofficetestkit.h"
#include "backoffice/stockscan.h"
#include "backoffice/ui/backstartform.h"
#include "backoffice/ui/nakladform.h"
#include "core/barcodeutils.h"
#include "core/ui/uiutils.h"
#include "egais/egaisdocs.h"
#include "kit/scriptedinteraction.h"
#include "kit/uiprogramend.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace backofficetest;
using SI = kit::ScriptedInteraction;

namespace {

// Completes twelve digits to an EAN-13 code. For 460000000001 the weighted sum is 4 + 6*3 + 1*3 =
// 25, so the check digit is 5 and the code is 4600000000015.
QString ean(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}

class NakladFormTest : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        // Fixes the clock, so the dates in the list texts are known. An order saved with day = 2
        // is listed as 03-03-24, which makes the fixed day 5 March 2024.
        DateTimeUtils::SetTestNow(at(14, 7));
        Options->SetUseRests(true);
        Options->SetRestsControlType(1);
        Options->SetRestDocPriceRoundTo(Currency::fromRaw(100));
        // The real hooks are kept before the lines below overwrite them; the tear-down reads them
        // back by position in the tuple.
        saved = {TNakladForm::GetProduct, TNakladForm::PickContragent, TNakladForm::PreviewReport};
        // Records the caption and the search text. With pick at 0 it answers as a cancelled
        // choice; a test that wants a product sets pick to its Cod, and the card is then loaded
        // from the database.
        TNakladForm::GetProduct = [this](const QString &caption, TProduct &product, const QString &search) {
            asked << caption + u'|' + search;
            return pick > 0 && kassa->LoadProduct(pick, product);
        };
        TNakladForm::PickContragent = [this](QWidget *) { return partnerPick; };
        TNakladForm::PreviewReport = [this](const QString &name, const QVariantMap &vars, QWidget *) {
            printed << name + u'|' + vars.value("DocNumber").toString();
        };
        // Two goods with known barcodes that the tests scan as ean("460000000001") and
        // ean("460000000002"). Their Cods are kept for comparing rows.
        milk = goods("Молоко", {ean("460000000001")});
        bread = goods("Хлеб", {ean("460000000002")});
    }
    void TearDown() override
    {
        // The pointer is null when no form was opened, and deleting null does nothing. The form is
        // destroyed while the hooks and the data module are still set.
        delete form.data();
        TNakladForm::GetProduct = std::get<0>(saved);
        TNakladForm::PickContragent = std::get<1>(saved);
        TNakladForm::PreviewReport = std::get<2>(saved);
        DBKassaDataModule = nullptr;
        BackDBTest::TearDown();
    }
    TNakladForm &open()
    {
        form = new TNakladForm;
        form->resize(1024, 768);
        form->show();
        // Without a paint the list may not have built its items yet, and tests read them right
        // after this call.
        paint(form->DocsListView);
        return *form;
    }
    // Takes the user's way to an empty rows page: new document, its header page, then the rows.
    // The checks are EXPECT and not ASSERT because ASSERT needs a function returning void.
    TNakladForm &rowsPage()
    {
        TNakladForm &f = open();
        f.NewDocButtonClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocInfoTabItem);
        f.GotoRowsListBoxItemClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
        return f;
    }
    static void paint(TListView *list)
    {
        QApplication::processEvents();
        // grab() draws the viewport at once, so whatever the list does while painting is finished
        // when this returns.
        list->viewport()->grab();
    }
    // Stores a document with one milk row, 2 x 10.50 with retail 15, and returns its Cod. The day
    // argument moves the document date back, while the waybill date stays 1 March 2024 whatever
    // the day.
    int saveDoc(TRestsDocType type, const QString &number, const QString &shipper, int day = 0)
    {
        TRestDoc d;
        d.DocType = type;
        d.DocDate = at(14, 7).addDays(-day);
        d.TTNDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        d.TTNNumber = number;
        d.supplier.ShortName = shipper;
        auto r = std::make_unique<TRestDocRow>();
        r->Product.Cod = milk;
        r->Quantity = 2;
        r->PriceZak = Currency::fromString("10.5");
        r->PriceRoz = Currency::fromString("15");
        d.Rows.push_back(std::move(r));
        back->SaveRestDoc(d, true);
        // The Cod is read after saving, because the save is what fills it in.
        return d.Cod;
    }
    // Returns the texts of the items built so far, which for a long list can be fewer than the
    // documents stored.
    QStringList listTexts()
    {
        paint(form->DocsListView);
        QStringList out;
        for (int i = 0; i < form->DocsListView->ItemCount(); ++i)
            out << form->DocsListView->Items().Item(i)->Data("Text").toString();
        return out;
    }
    // Enters the text key by key, so the edit's handlers run after each character, on the
    // half-typed values too.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The whole text at once, as the keypad or a paste gives it.
    void put(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        // setText() alone does not emit textEdited, which Qt keeps for changes made by the user,
        // so it is emitted by hand.
        emit edit->textEdited(text);
    }
    // Counts the rows of all documents together, so a test comparing it with 1 needs a database
    // with no other stored rows.
    int rowsStored() { return countOf("select count(*) from RestDocRows"); }

    SI ui;
    std::tuple<TNakladForm::ProductPicker, std::function<int(QWidget *)>,
               std::function<void(const QString &, const QVariantMap &, QWidget *)>>
        saved;
    // Becomes null by itself if the form is destroyed before the tear-down.
    QPointer<TNakladForm> form;
    QStringList asked, printed;
    int pick = 0, partnerPick = 0;
    int milk = 0, bread = 0;
};

// Three documents on three days, so their order in the list is known. The waybills are named by
// their number, waybill date and shipper; the order has no number and is named by its own Cod and
// document date.
TEST_P(NakladFormTest, ListTextsFilterAndComingBackListsAll)
{
    const int in = saveDoc(rdtTTNPlus, "A-17", "ООО Ромашка", 0);
    saveDoc(rdtTTNMinus, "B-2", "ИП Петров", 1);
    const int order = saveDoc(rdtSkladPlus, "", "", 2);
    TNakladForm &f = open();
    EXPECT_EQ(listTexts(), (QStringList{"Накладная № A-17 от 01-03-24 ООО Ромашка",
                                        "Накладная исходящая № B-2 от 01-03-24 ИП Петров",
                                        QString("Приходный ордер № %1 от 03-03-24").arg(order)}));
    TListViewItem *first = f.DocsListView->Items().Item(0);
    // The sums come from the single row of saveDoc: 2 x 15 = 30.00 retail and 2 x 10.50 = 21.00
    // purchase.
    EXPECT_EQ(first->Data("SummaRozText").toString(), "Сумма розн: 30.00");
    EXPECT_EQ(first->Data("SummaText").toString(), "21.00");
    EXPECT_EQ(first->Data("Detail1Text").toString(), "Остатки зафиксированы: НЕТ");

    f.DocTypeFilterComboBox->setCurrentIndex(1);
    // Changing the index from code does not emit activated, which Qt sends for a user's choice, so
    // the test sends it.
    emit f.DocTypeFilterComboBox->activated(1);
    EXPECT_EQ(listTexts(), QStringList{"Накладная № A-17 от 01-03-24 ООО Ромашка"});
    f.OpenDoc(in);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocInfoTabItem);
    EXPECT_EQ(f.DocNumLabel->text(), QString("Документ № %1").arg(in));
    f.BackButtonClick();
    // Coming back from a document lists all three again, although the combo box still shows the
    // incoming waybills.
    EXPECT_EQ(listTexts().size(), 3);
    EXPECT_EQ(f.DocTypeFilterComboBox->currentText(), "Входящие накладные");
}

// Forty documents are more than the window has room for. The item count after the first paint must
// lie between, which shows that items are built as the list needs them and not for the whole
// table.
TEST_P(NakladFormTest, ListItemsAreBuiltOnlyAsFarAsTheListShows)
{
    for (int i = 0; i < 40; ++i)
        saveDoc(rdtSkladPlus, "", "", i);
    TNakladForm &f = open();
    const int shown = f.DocsListView->ItemCount();
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 40);
    TListViewItem *fixedCheck = f.DocsListView->Items().Item(0);
    EXPECT_EQ(fixedCheck->Data("StatusImage").toInt(), 1);
}

// A code typed as a keyboard scanner types it (its characters, then Enter)
// is the code scanned: its own product's row, or a message naming it.
TEST_P(NakladFormTest, ACodeTypedAsAScannerTypesItIsTheCodeScanned)
{
    TNakladForm &f = rowsPage();
    const QString unknown = ean("469000009900");
    ui.Expect(SI::message("Не найден товар по штрихкоду " + unknown + " в справочнике кассы"));
    // The unknown code comes first, so the second one also shows that a failed scan leaves no
    // characters behind to spoil the next.
    for (const QString &code : {unknown, ean("460000000002")}) {
        QTest::keyClicks(f.RowsListView, code);
        QTest::keyClick(f.RowsListView, Qt::Key_Return);
    }
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_EQ(f.RestDoc->Rows[0]->Product.Cod, bread);
    EXPECT_EQ(rowsStored(), 1);
    // One message for two codes: the known product was added silently.
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
}

TEST_P(NakladFormTest, ScansMergeTotalsAndFixedDocumentTakesNoScan)
{
    TNakladForm &f = rowsPage();
    const QString code = ean("460000000001");
    // The same code arrives three ways: handed over directly, typed with Enter, and pasted with
    // Shift+Insert. Each adds 1 to the same row, giving a quantity of 3 in one stored row.
    f.onReceiveData(code);
    for (QChar c : code)
        QTest::keyClick(f.RowsListView, c.toLatin1());
    QTest::keyClick(f.RowsListView, Qt::Key_Return);
    SetClipboardText(code);
    QTest::keyClick(f.RowsListView, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(f.RestDoc->Rows[0]->Quantity, 3);
    EXPECT_EQ(rowsStored(), 1);

    // Totals of 2 x 10.50 (retail 15) and 0.75 x 120 (retail 180).
    f.RestDoc->Rows[0]->Quantity = 2;
    f.RestDoc->Rows[0]->PriceZak = Currency::fromString("10.5");
    f.RestDoc->Rows[0]->PriceRoz = Currency::fromString("15");
    // Added in memory alone and not stored, since the totals are expected from the document the
    // form holds.
    auto r = std::make_unique<TRestDocRow>();
    r->Product.Cod = bread;
    r->Quantity = 0.75;
    r->PriceZak = Currency::fromString("120");
    r->PriceRoz = Currency::fromString("180");
    f.RestDoc->Rows.push_back(std::move(r));
    f.ShowDocRows(-1);
    // Retail is 2 x 15 + 0.75 x 180 = 30 + 135 = 165.00, purchase is 2 x 10.50 + 0.75 x 120 = 21 +
    // 90 = 111.00, and the quantity is 2 + 0.75 = 2.75.
    EXPECT_EQ(f.RowsSummaLabel->text(), "ИТОГО: строк = 2. кол-во = 2.75. сумма розн = 165.00. сумма зак = 111.00");

    f.RestDoc->Accepted = true;
    f.onReceiveData(ean("460000000002"));
    EXPECT_EQ(f.RestDoc->Rows.size(), 2u);
}

TEST_P(NakladFormTest, RowEditorPricesStepsSumAndQuantityChecks)
{
    TNakladForm &f = rowsPage();
    pick = milk;
    f.AddProductButtonClick();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    EXPECT_EQ(f.ProductInfoLabel->text(), "Молоко");
    type(f.PriceZakEdit, "33.33");
    type(f.MarginEdit, "25");
    // 33.33 with a margin of 25% is 41.6625. The edit shows 41.66 while the row keeps the exact
    // value, and the typed margin stays 25 instead of being worked out again from the shown price.
    EXPECT_EQ(f.PriceRozEdit->text(), "41.66");
    EXPECT_EQ(f.MarginEdit->text(), "25");
    EXPECT_EQ(f.Row->PriceRoz, Currency::fromString("41.6625"));
    struct Case {
        int button;
        const char *roz, *margin;
    };
    // Button 2 rounds to whole units and button 3 to tens: 41.66 becomes 42, then 42 becomes 40.
    // The margin follows the new price: 42 / 33.33 gives 26.01 and 40 / 33.33 gives 20.01.
    for (const Case &c : {Case{2, "42", "26.01"}, Case{3, "40", "20.01"}}) {
        QTest::mouseClick(f.StepButtons[c.button], Qt::LeftButton);
        EXPECT_EQ(f.PriceRozEdit->text(), c.roz);
        EXPECT_EQ(f.MarginEdit->text(), c.margin);
        EXPECT_TRUE(f.StepButtons[c.button]->isChecked());
    }

    type(f.QuantityEdit, "3");
    // 100 / 3 is 33.3333, which would also show as 33.33, so the edit's text cannot tell whether
    // the price was recalculated. The row's own price is therefore compared as well.
    type(f.SummaEdit, "100");
    EXPECT_EQ(f.PriceZakEdit->text(), "33.33");
    const Currency before = f.Row->PriceZak;
    EXPECT_EQ(before, Currency::fromString("33.33"));   // typed before, unchanged by the sum

    // A negative number and a text that is no number are both refused with the same message, and
    // the row page stays open.
    for (const char *bad : {"-1", "abc"}) {
        put(f.QuantityEdit, bad);
        ui.Expect(SI::message("Укажите количество"));
        f.SaveRowButtonClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    }
    // The comma is taken as the decimal separator, and the quantity is rounded to three places:
    // 1.2346 becomes 1.235.
    put(f.QuantityEdit, "1,2346");
    f.SaveRowButtonClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(f.RestDoc->Rows[0]->Quantity, 1.235);
    EXPECT_EQ(rowsStored(), 1);
}

TEST_P(NakladFormTest, NewProductIsStoredAndBecomesTheRowsCard)
{
    const auto savedCreate = TNakladForm::CreateProduct;
    // Stands in for the card editor: fills in the names and confirms at once through the first
    // callback. The second callback is left uncalled.
    TNakladForm::CreateProduct = [](TProduct &product, std::function<void()> ok, std::function<void()>, QWidget *) {
        product.ShortName = "Сметана 20%";
        product.FullName = product.ShortName;
        ok();
    };
    TNakladForm &f = rowsPage();
    f.NewProductButtonClick();
    // Put back before the first ASSERT, which could leave the test early with the replacement
    // still set.
    TNakladForm::CreateProduct = savedCreate;
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    // The replacement sets no Cod, so a positive one means the form had the new card stored.
    EXPECT_GT(f.Row->Product.Cod, 0);
    EXPECT_EQ(f.ProductInfoLabel->text(), "Сметана 20%");
    put(f.QuantityEdit, "4");
    f.SaveRowButtonClick();
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_EQ(rowsStored(), 1);
}

TEST_P(NakladFormTest, AScanOnTheRowPageUpdatesTheStoredRowUnderItsOwnCod)
{
    TNakladForm &f = rowsPage();
    f.onReceiveData(ean("460000000001"));
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    const int cod = f.RestDoc->Rows[0]->Cod;
    // Points into the document's own rows without owning them, so it holds only as long as that
    // row stays in the document. Together with the page switch below it puts the form in the state
    // of editing a stored row.
    f.Row = f.RestDoc->Rows[0].get();
    f.MainTabControl->setCurrentWidget(f.RowTabItem);
    f.onReceiveData(ean("460000000002"));
    EXPECT_EQ(f.ProductInfoLabel->text(), "Хлеб");
    f.SaveRowButtonClick();
    EXPECT_EQ(rowsStored(), 1);
    // The same record now names the bread. With the count still 1, this shows that the row was
    // updated in place, not deleted and inserted anew under another Cod.
    EXPECT_EQ(countOf(QString("select ProductCod from RestDocRows where Cod = %1").arg(cod)), bread);
}

// Follows a document through refusal while empty, fixing, reopening and unfixing, and checks the
// stock and the cards on the way.
TEST_P(NakladFormTest, FixingWritesMovementsAndPricesAndMakesTheHeaderReadOnly)
{
    TNakladForm &f = open();
    f.NewDocButtonClick();
    ui.Expect(SI::message("В документе нет строк для фиксации"));
    f.SaveRestsButtonClick();
    EXPECT_FALSE(f.RestDoc->Accepted);

    TProduct card;
    kassa->LoadProduct(bread, card);
    // The card's price equals the retail price of the bread row below, so that row brings no new
    // retail price; its purchase price is 0.
    card.Price = Currency::fromString("50");
    kassa->SaveProduct(card, false);
    const int doc = saveDoc(rdtTTNPlus, "7", "");   // milk 2 x 10.50, retail 15
    f.OpenDoc(doc);
    auto r = std::make_unique<TRestDocRow>();
    r->Product.Cod = bread;
    r->Quantity = 1;
    r->PriceZak = Currency::fromString("0");
    r->PriceRoz = Currency::fromString("50");
    back->RestDocAddRow(doc, *r);
    // The second row went straight to the database, so the document is opened again to bring it
    // into the form.
    f.OpenDoc(doc);
    f.SaveRestsButtonClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.StartTabItem);
    EXPECT_DOUBLE_EQ(rest(milk), 2);
    TProduct m;
    kassa->LoadProduct(milk, m);
    // The price list is loaded by a call of its own after the card, before Price0 can be compared.
    kassa->LoadProductPrices(m);
    // Fixing carries the row's prices over to the card: the purchase price 10.50 into Price0 and
    // the retail price 15 into Price.
    EXPECT_EQ(m.ProductPrices.Price0, Currency::fromString("10.5"));
    EXPECT_EQ(m.Price, Currency::fromString("15"));

    f.OpenDoc(doc);
    EXPECT_TRUE(f.AcceptedCheckBox->isChecked());
    EXPECT_FALSE(f.DocTypeComboBox->isEnabled());
    EXPECT_FALSE(f.NotesEdit->isEnabled());
    EXPECT_FALSE(f.DeleteButton->isVisible());
    EXPECT_EQ(f.SaveRestsButton->text(), "Снять фиксацию");
    // Printing a fixed document does not store its header again.
    f.DocTypeComboBox->setCurrentIndex(1);
    f.PrintTTNListBoxItemClick();
    EXPECT_EQ(printed, QStringList{QString("PREDEF/Torg-12.fr3|%1").arg(doc)});
    f.SaveRestsButtonClick();   // unfix
    EXPECT_FALSE(f.RestDoc->Accepted);
    // Unfixing takes the movement back, from 2 to 0, but the retail price written by the fixing
    // stays on the card.
    EXPECT_DOUBLE_EQ(rest(milk), 0);
    kassa->LoadProduct(milk, m);
    EXPECT_EQ(m.Price, Currency::fromString("15"));
    EXPECT_TRUE(f.DocTypeComboBox->isEnabled());
}

TEST_P(NakladFormTest, APartnerBecomesTheShipperOfEveryCard)
{
    TContragent partner;
    partner.ShortName = "ООО Поставщик";
    kassa->SaveContragent(partner);
    const int partnerCod = partner.Cod;
    const int doc = saveDoc(rdtTTNPlus, "8", "");
    TNakladForm &f = open();
    f.OpenDoc(doc);
    // The replaced partner picker returns this Cod when the button below asks for one.
    partnerPick = partnerCod;
    f.ChoiceContragentButtonClick();
    EXPECT_EQ(f.ShipperEdit->text(), "ООО Поставщик");
    f.SaveRestsButtonClick();
    TProduct m;
    // The card is read from the database after fixing, so the shipper found on it is the stored
    // one.
    kassa->LoadProduct(milk, m);
    EXPECT_EQ(m.ShipperCod, partnerCod);
}

TEST_P(NakladFormTest, AFailedSaveIsShownAndTheDocumentStaysUnfixed)
{
    if (GetParam() != db::Dialect::SQLite)
        GTEST_SKIP() << "the refusing trigger is SQLite's";
    const int doc = saveDoc(rdtTTNPlus, "9", "");
    TNakladForm &f = open();
    f.OpenDoc(doc);
    // Makes the database refuse the stock movement, so the fixing fails inside its save and not on
    // a check made beforehand.
    refuseInsert("RestsChanges", 1);
    ui.Expect(SI::message("Ошибка фиксации: "));
    f.SaveRestsButtonClick();
    // The document in memory, the page shown and the stored record must agree that nothing was
    // fixed.
    EXPECT_FALSE(f.RestDoc->Accepted);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.DocInfoTabItem);
    EXPECT_EQ(countOf(QString("select count(*) from RestDocs where Cod = %1 and Accepted = 1").arg(doc)), 0);
}

// A stock order prints on Torg-13, where the waybill in the fixing test goes to Torg-12.
TEST_P(NakladFormTest, PrintsTorg13ForOrders)
{
    const int doc = saveDoc(rdtSkladMinus, "", "");
    TNakladForm &f = open();
    f.OpenDoc(doc);
    f.PrintTTNListBoxItemClick();
    EXPECT_EQ(printed, QStringList{QString("PREDEF/Torg-13.fr3|%1").arg(doc)});
}

TEST_P(NakladFormTest, ChoiceModeTapSelectsAndOkHandsTheKey)
{
    const int doc = saveDoc(rdtTTNPlus, "5", "");
    struct Case {
        bool select, ok;
        int expected;
        int calls;
    };
    // Selecting and pressing OK hands over the document's Cod. OK with nothing selected still
    // calls back, with 0. Escape does not call back, so calls stays 0 and got is not compared.
    for (const Case &c : {Case{true, true, doc, 1}, Case{false, true, 0, 1}, Case{true, false, 0, 0}}) {
        auto *f = new TNakladForm;
        QPointer<TNakladForm> guard(f);
        int got = -1, calls = 0;
        // Queued before SelectItem, so it runs when events are next handled, be it inside that
        // call or in processEvents() below. With f as its context the timer is dropped if the form
        // is gone.
        QTimer::singleShot(0, f, [&] {
            paint(f->DocsListView);
            if (c.select) {
                f->DocsListView->SetItemIndex(0);
                f->DocsListView->OnItemClick(f->DocsListView, f->DocsListView->Items().Item(0));
            }
            // In choice mode a tap marks the document and stays on the list instead of opening it.
            EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
            if (c.ok)
                QTest::mouseClick(f->OkButton, Qt::LeftButton);
            else
                QTest::keyClick(f->DocsListView, Qt::Key_Escape);
        });
        f->SelectItem("Выберите накладную", nullptr, [&] {
            ++calls;
            // The choice is read inside the callback, while the form still exists; afterwards the
            // guard is expected to be null.
            got = f->GetSelectedItemCod();
        });
        QApplication::processEvents();
        EXPECT_TRUE(guard.isNull());   // frees itself on closing
        EXPECT_EQ(calls, c.calls);
        if (c.calls)
            EXPECT_EQ(got, c.expected);
    }
}

// A new document replaces the header text with "Документ", and going back must bring the caller's
// prompt again. The header is copied before close(), since the form is gone by the time it is
// compared.
TEST_P(NakladFormTest, ChoiceModeKeepsItsPromptAfterANewDocumentIsLeft)
{
    auto *f = new TNakladForm;
    QPointer<TNakladForm> guard(f);
    QString header;
    QTimer::singleShot(0, f, [&] {
        f->NewDocButtonClick();
        EXPECT_EQ(f->HeaderLabel->text(), "Документ");
        f->BackButtonClick();
        EXPECT_EQ(f->MainTabControl->currentWidget(), f->StartTabItem);
        header = f->HeaderLabel->text();
        f->close();
    });
    f->SelectItem("Выберите накладную", nullptr, [] {});
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(header, "Выберите накладную");
}

TEST_P(NakladFormTest, EGAISWaybillTakenOver)
{
    TProduct beer;
    beer.ShortName = "Пиво разливное";
    beer.FullName = beer.ShortName;
    beer.SetProductType(ptBeer);
    // The code by which the first waybill row finds this card. The second row carries a code that
    // the test gives to no product.
    beer.AddAlcCode("0000000000000000001");
    const int beerCod = kassa->SaveProduct(beer, false);
    kassa->SaveProductAlcCodes(beer);

    TEGAISTTN ttn;
    ttn.fParsed = true;
    ttn.DocNum = "ТТН-1";
    ttn.DocDate = QDateTime(QDate(2024, 3, 2), QTime(0, 0));
    ttn.Shipper.ShortName = "Пивзавод";
    ttn.Shipper.FullName = "ООО Пивзавод";
    ttn.Shipper.INN = "7701000001";
    ttn.Shipper.KPP = "770101001";
    auto draught = std::make_unique<TEGAISRow>();
    draught->Product.AlcCod = "0000000000000000001";
    draught->Product.UnitType = "Unpacked";
    // For an unpacked product the form is expected to take ten times the quantity at a tenth of
    // the price: 1.5 at 1000 becomes 15 at 100, and the sum stays 1500.
    draught->Quantity = 1.5;
    draught->Price = Currency::fromString("1000");
    ttn.Rows.push_back(std::move(draught));
    auto declared = std::make_unique<TEGAISRow>();
    declared->Product.AlcCod = "0000000000000000099";
    declared->Product.UnitType = "Packed";
    declared->Quantity = 6;
    // With -1 here the row is expected to take the declared quantity, 6.
    declared->RealQuantity = -1;
    declared->Price = Currency::fromString("80");
    ttn.Rows.push_back(std::move(declared));

    TNakladForm &f = open();
    f.TakeOverEGAISTTN(ttn);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.DocInfoTabItem);
    const TRestDoc &d = *f.RestDoc;
    EXPECT_EQ(d.TTNNumber, "ТТН-1");
    EXPECT_EQ(d.supplier.INN, "7701000001");
    EXPECT_EQ(d.supplier.KPP, "770101001");
    // The sender has a short and a full name; the edit shows the short one.
    EXPECT_EQ(f.ShipperEdit->text(), "Пивзавод");
    ASSERT_EQ(d.Rows.size(), 2u);
    EXPECT_EQ(d.Rows[0]->Product.Cod, beerCod);
    EXPECT_DOUBLE_EQ(d.Rows[0]->Quantity, 15);
    EXPECT_EQ(d.Rows[0]->PriceZak, Currency::fromString("100"));
    EXPECT_DOUBLE_EQ(d.Rows[1]->Quantity, 6);
}

// The header typed on a document's page (the waybill's number and a
// comment, on a new document or over a stored one) is kept however the
// document closes: its own back key, the back office closing over it, the
// program's end on SIGTERM. Before, only the back key stored it.
TEST_P(NakladFormTest, TheTypedHeaderIsKeptHoweverTheDocumentCloses)
{
    // Each way gets both the menu and the form and uses the one it needs. The document is left
    // open on its header page until then.
    const std::pair<const char *, std::function<void(TBackStartForm &, TNakladForm &)>> ways[] = {
        {"its back key", [](TBackStartForm &, TNakladForm &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"the back office closing over it", [](TBackStartForm &menu, TNakladForm &) { menu.close(); }},
        {"the program's end", [](TBackStartForm &, TNakladForm &) { EXPECT_TRUE(kit::endProgramBySignal()); }},
    };
    for (const bool stored : {false, true}) {
        for (const auto &[way, close] : ways) {
            SCOPED_TRACE(std::string(way) + (stored ? ", typed over a stored number" : ", a new document"));
            QPointer<TBackStartForm> menu = new TBackStartForm;
            menu->show();
            // Opens the form through the menu, so that it is the menu's child and is affected when
            // the menu closes.
            menu->Click(0, QChar('1'));
            QPointer<TNakladForm> f = menu->findChild<TNakladForm *>();
            ASSERT_TRUE(f && f->isVisible());
            if (stored)
                f->OpenDoc(saveDoc(rdtTTNPlus, "N1", "ООО Ромашка"));
            else
                f->NewDocButtonClick();
            ASSERT_EQ(f->MainTabControl->currentWidget(), f->DocInfoTabItem);
            // Taken before closing, as the form may not exist afterwards.
            const int cod = f->RestDoc->Cod;
            put(f->TTNNumberEdit, "N777");
            put(f->NotesEdit, "Привезли утром");
            close(*menu, *f);
            TRestDoc doc;
            // Loaded into a fresh document, so the values compared come from the database and not
            // from the form.
            ASSERT_TRUE(back->LoadRestDoc(cod, doc));
            EXPECT_EQ(doc.TTNNumber, "N777");
            EXPECT_EQ(doc.Notes, "Привезли утром");
            // Does nothing if the menu has already gone. Otherwise it is removed here, so the next
            // round starts with a new one.
            delete menu.data();
        }
    }
}

// The rows page and the row page of a stock document: their keys with the
// captions, the rows' pictures after the goods' kind, the keypad buttons
// filling their edits, the price groups after the document's type.
TEST_P(NakladFormTest, RowsAndRowPageControlsAreThereAndDoWhatTheySay)
{
    auto card = [&](const QString &name, TProductTypes kind, bool weight, const QString &barcode) {
        TProduct p;
        p.ShortName = name;
        p.FullName = name;
        p.SetProductType(kind);
        p.Weight = weight;
        p.AddBarcode(barcode);
        return kassa->SaveProduct(p, false);
    };
    card("Пиво", ptBeer, false, ean("460000000011"));
    card("Водка", ptAlcohol, false, ean("460000000012"));
    card("Сыр", ptNotAlcohol, true, ean("460000000013"));
    int printedCod = 0;
    const auto savedPrint = TNakladForm::PrintProductLabel;
    TNakladForm::PrintProductLabel = [&](int cod, QWidget *) { printedCod = cod; };
    // Restores the print hook when the test is left, also through a failed ASSERT. The replacement
    // refers to the local printedCod and must not outlive it.
    struct Restore {
        std::function<void(int, QWidget *)> print;
        ~Restore() { TNakladForm::PrintProductLabel = print; }
    } restore{savedPrint};

    TNakladForm &f = rowsPage();
    // The order of the scans fixes the row numbers used below: beer 0, vodka 1, cheese 2, milk 3.
    for (const char *code : {"460000000011", "460000000012", "460000000013", "460000000001"})
        f.onReceiveData(ean(code));
    ASSERT_EQ(f.RestDoc->Rows.size(), 4u);
    // List item 0 is the scan header, so document row 0 is item 1. An item without a picture gives
    // -1.
    auto image = [&](int row) {
        TListViewItem *item = f.RowsListView->Items().Item(row + 1);
        return item->HasData("Image") ? item->Data("Image").toInt() : -1;
    };
    QLineEdit *filled = nullptr;
    struct Case {
        const char *what;
        QPushButton *button;
        const char *caption;
        std::function<void()> act;
        std::function<bool()> check;
    };
    // Builds the action of a keypad button: queue the answer, click, remember which edit was
    // meant. The arguments are captured by value because the action runs in the loop below, long
    // after this call has returned.
    auto keypad = [&](QPushButton *b, const char *prompt, const char *typed, QLineEdit *edit) {
        return [&, b, prompt, typed, edit] {
            ui.Expect(SI::type(QString::fromUtf8(prompt), QString::fromUtf8(typed)));
            b->click();
            filled = edit;
        };
    };
    // The order matters, as values carry over. Quantity 4 at 12.5 gives the sum 50, and at 10
    // gives 40; retail 15.5 over 10 is a margin of 55; rounding to tens makes it 20. Saving then
    // leaves quantity 4 and price 10 in row 3.
    const Case cases[] = {
        {"Новая строка", f.AddProductButton, "Новая строка", nullptr, [&] { return f.AddProductButton->isVisible(); }},
        {"Новый товар", f.NewProductButton, "Новый товар", nullptr, [&] { return f.NewProductButton->isVisible(); }},
        {"the scan header", nullptr, nullptr, nullptr,
         [&] { return f.RowsListView->Items().Item(0)->Text() == "Считывайте штрихкод или марку товара"; }},
        {"beer's picture", nullptr, nullptr, nullptr, [&] { return image(0) == 1; }},
        {"marked alcohol's picture", nullptr, nullptr, nullptr, [&] { return image(1) == 0; }},
        {"weighed goods' picture", nullptr, nullptr, nullptr, [&] { return image(2) == 10; }},
        {"other goods have none", nullptr, nullptr, nullptr, [&] { return image(3) == -1; }},
        {"a tap opens the row", nullptr, nullptr,
         [&] { f.RowsListView->OnItemClick(f.RowsListView, f.RowsListView->Items().Item(4)); },
         [&] { return f.MainTabControl->currentWidget() == f.RowTabItem && f.ProductInfoLabel->text() == "Молоко"; }},
        {"Изменить товар", f.ChoiseProductButton, "Изменить товар", nullptr, [&] { return f.ChoiseProductButton->isVisible(); }},
        {"Печать этикеток и ценников", f.PrintLabelButton, "Печать этикеток и ценников", [&] { f.PrintLabelButton->click(); },
         [&] { return printedCod == milk; }},
        {"ChoiseQuantityButton", f.findChild<QPushButton *>("ChoiseQuantityButton"), "...",
         keypad(f.findChild<QPushButton *>("ChoiseQuantityButton"), "Введите количество:", "4", f.QuantityEdit),
         [&] { return filled == f.QuantityEdit && f.QuantityEdit->text() == "4" && f.Row->Quantity == 4; }},
        {"ChoisePriceButton", f.findChild<QPushButton *>("ChoisePriceButton"), "...",
         keypad(f.findChild<QPushButton *>("ChoisePriceButton"), "Введите цену:", "12.5", f.PriceZakEdit),
         [&] { return f.PriceZakEdit->text() == "12.5" && f.SummaEdit->text() == "50"; }},
        {"SummaButton fills the purchase price", f.findChild<QPushButton *>("SummaButton"), "...",
         keypad(f.findChild<QPushButton *>("SummaButton"), "Введите цену:", "10", f.PriceZakEdit),
         [&] { return f.PriceZakEdit->text() == "10" && f.SummaEdit->text() == "40"; }},
        {"PricePozButton", f.findChild<QPushButton *>("PricePozButton"), "...",
         keypad(f.findChild<QPushButton *>("PricePozButton"), "Введите цену розничную:", "15,5", f.PriceRozEdit),
         [&] { return f.Row->PriceRoz == Currency::fromString("15.5") && f.MarginEdit->text() == "55"; }},
        {"0.01", f.StepButtons[0], "0.01", nullptr, nullptr},
        {"0.1", f.StepButtons[1], "0.1", nullptr, nullptr},
        {"1", f.StepButtons[2], "1", nullptr, nullptr},
        {"10", f.StepButtons[3], "10", [&] { f.StepButtons[3]->click(); },
         [&] { return f.StepButtons[3]->isChecked() && f.PriceRozEdit->text() == "20"; }},
        {"Сохранить", f.SaveRowButton, "Сохранить", [&] { f.SaveRowButton->click(); },
         [&] {
             return f.MainTabControl->currentWidget() == f.RowsTabItem && f.RestDoc->Rows[3]->Quantity == 4 &&
                    f.RestDoc->Rows[3]->PriceZak == Currency::fromString("10");
         }},
        {"an order's row page has no prices", nullptr, nullptr,
         [&] {
             // The type is changed in memory alone; the tap that follows opens the beer row under
             // the new type, which hides both price edits but keeps the sum.
             f.RestDoc->DocType = rdtSkladPlus;
             f.RowsListView->OnItemClick(f.RowsListView, f.RowsListView->Items().Item(1));
         },
         [&] {
             return f.MainTabControl->currentWidget() == f.RowTabItem && !f.PriceZakEdit->isVisible() &&
                    !f.PriceRozEdit->isVisible() && f.SummaEdit->isVisible();
         }},
    };
    for (const Case &c : cases) {
        // Caption and visibility are checked before the action, so a button must be on the page
        // that the earlier cases opened.
        if (c.button) {
            EXPECT_EQ(c.button->text(), QString::fromUtf8(c.caption)) << c.what;
            EXPECT_TRUE(c.button->isVisible()) << c.what;
        }
        if (c.act)
            c.act();
        if (c.check)
            EXPECT_TRUE(c.check()) << c.what;
    }
}

// Runs the suite once per database parameter; the test of a failed save reads it to skip all but
// SQLite.
MIRVALT_DB_TEST_SUITE(NakladFormTest);

} // namespace
