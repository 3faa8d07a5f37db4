/*
 * Drives the inventory form through its pages: the list, one inventory's information, its rows, a
 * single row, the bottling date, and the movements with their acts. A test opens the form with
 * open(), creates an inventory with the new button and fills it by scanning or by addRow. It then
 * compares the widgets, the inventory in memory and the database tables, since a change has to
 * reach all of them. File dialogs, the product picker, the report preview and the pauses between
 * sendings are replaced through the form's function members. The current form is kept in one
 * guarded pointer, so a test that opens another deletes the first.
 */
#include "egais/workplace/ui/egaisinventform.h"
#include "workplacescreenfixture.h"

#include "core/ui/baseform.h"
#include "kit/typedkeys.h"
#include "kit/shownwindow.h"
#include "kit/uiprogramend.h"

#include "report/reportdatamodule.h"
#include "report/reportexport.h"
#include "egais/egaisalccode.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisdocinfoform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>

using namespace workplacetest;

namespace {

class InventFormTest : public ScreenTest {
protected:
    // The form is built on the fixture's facade, so it has to go before the base class tears down.
    // The guarded pointer is null if the test has already deleted the form, which avoids a second
    // delete.
    void TearDown() override
    {
        if (form)
            delete form.data();
        ScreenTest::TearDown();
    }
    TEGAISInventForm &open()
    {
        // The form gets no parent, so the fixture owns it. Another call just overwrites the
        // pointer, and a test that reopens the form therefore deletes the earlier one first.
        form = new TEGAISInventForm(facade, nullptr);
        form->resize(1024, 768);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return *form;
    }
    QStringList listTexts(const QString &drawable = "Text")
    {
        // The list is not filled at once, so this waits up to two seconds for a first item. On a
        // list that stays empty it records a failure, so call it where items are expected.
        EXPECT_TRUE(QTest::qWaitFor([this] { return form->ItemsListView->ItemCount() > 0; }, 2000));
        QStringList out;
        for (int i = 0; i < form->ItemsListView->Items().Count(); ++i) {
            TListViewItem *item = form->ItemsListView->Items()[i];
            out << (drawable == "Text" ? item->Text() : item->Data(drawable).toString());
        }
        return out;
    }
    // Stores a product and returns its key. The capacity is part of the name shown in the rows, so
    // "ALCA" appears as "Товар ALCA 0.5".
    int product(const QString &alc, const QString &vcode = "200")
    {
        TEGAISProduct p;
        p.AlcCod = alc;
        p.FullName = "Товар " + alc;
        p.ProductVCode = vcode;
        p.Capacity = "0.5";
        p.UnitType = "Packed";
        return egais->SaveProduct(p, true);
    }
    void addRow(int productCod, int registr, double rest, double counted)
    {
        // Puts a row both into the database and into the open inventory, as the pages work on the
        // inventory in memory while the tests also count table rows. An inventory has to be open.
        // Register 1 is shown as the warehouse and 2 as the shop, rest is the stock on record and
        // counted is the quantity found.
        auto r = std::make_unique<TEGAISRow>();
        facade.DBDataModule().LoadProduct(productCod, r->Product);
        r->Registr = registr;
        r->Quantity = rest;
        r->RealQuantity = counted;
        facade.DBDataModule().InventSaveRow(form->Invent()->Cod, *r);
        // The move comes last, because r is empty after it and InventSaveRow still needs the row.
        form->Invent()->Rows.push_back(std::move(r));
    }
    QString panelText() const
    {
        // The panel may not have been created yet, so its pointer is tested first. A missing or
        // hidden panel gives an empty text, which tests use to say that nothing was told.
        return form->CheckMarkFrame && form->CheckMarkFrame->isVisible() ? form->CheckMarkFrame->ProductInfoLabel->text() : QString();
    }

    // The digits are a base 36 number: 1234 is 46656 + 2592 + 108 + 4 = 49360. That is why tests
    // store the product 0000000000000049360 before scanning this mark.
    const QString mark = exciseMark("00000001234", u'A');
    QPointer<TEGAISInventForm> form;
};

TEST_P(InventFormTest, TwoNewInventoriesAreListedWithConsecutiveNumbersAndTheirActs)
{
    const int before = Options->LastInventNumber();
    SI ui;
    TEGAISInventForm &f = open();
    EXPECT_EQ(f.ItemsListView->ItemCount(), 0);
    f.NewButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InventTabItem);
    EXPECT_FALSE(f.NewButton->isVisible());
    // Escape leaves the information page but keeps the new inventory, so it has used up a number.
    // The second one gets before + 2.
    key(&f, Qt::Key_Escape);
    f.NewButton->click();
    // The flag and the note are set without saving. Leaving by the back button has to store both,
    // because the list texts below are compared with them.
    f.Invent()->ActWriteOffReg1Sended = true;
    f.NotesEdit->setText("вечер");
    f.BackButton->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    EXPECT_EQ(Options->LastInventNumber(), before + 2);
    const QString date = now.toString("dd-MM-yyyy HH:mm");
    // The newest inventory comes first, so the flagged one with the note is item 0.
    EXPECT_EQ(listTexts(), (QStringList{"№ " + QString::number(before + 2) + " от " + date, "№ " + QString::number(before + 1) + " от " + date}));
    EXPECT_EQ(listTexts("Detail1Text").first(), "Акт оприходования: НЕТ Акт списания: ОТПРАВЛЕН");
    EXPECT_EQ(listTexts("Detail2Text").first(), "вечер");
}

// The header typed on an inventory's page is stored however the screen
// closes: its back key, the screen that opened it closing, the program's
// end. Before, only the back key stored it.
TEST_P(InventFormTest, TheTypedHeaderIsKeptWhenTheOwnerClosesOrTheProgramEnds)
{
    // Each way is a name and a function that closes the screen. The second ignores its argument,
    // because ending the program is not done through the owner.
    const std::pair<const char *, std::function<void(TBaseForm &)>> ways[] = {
        {"the owner closing", [](TBaseForm &owner) { owner.close(); }},
        {"the program's end", [](TBaseForm &) { EXPECT_TRUE(kit::endProgramBySignal()); }},
    };
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        SI ui;
        // The inventory form is a child of this window, so deleting the owner takes the form with
        // it. Through the guarded pointer the delete does nothing if the window has already gone.
        QPointer<TBaseForm> owner = new TBaseForm;
        owner->show();
        QPointer<TEGAISInventForm> f = new TEGAISInventForm(facade, owner);
        f->show();
        f->NewButton->click();
        ASSERT_EQ(f->MainTabControl->currentWidget(), f->InventTabItem);
        // The name of the way serves as the typed note, so the second round cannot pass on the
        // note stored by the first.
        f->NotesEdit->setText(QString::fromUtf8(way));
        close(*owner);
        delete owner.data();
        // A new form has to read the note from the database, which shows that it was stored and
        // not merely kept in the closed form.
        open();
        EXPECT_EQ(listTexts("Detail2Text").first(), QString::fromUtf8(way));
        delete form.data();
    }
}

TEST_P(InventFormTest, FinishingLocksTheInventoryAndSendsTheOfficeFile)
{
    // With the exchange on, finishing an inventory also writes and sends the office file, which
    // brings the second message.
    Options->SetUseExchange(true);
    SI ui({SI::answer("Инвентаризация пометится как завершенная. Изменения будут запрещены.\rПродолжить?", "OK"),
           SI::message("Данные успешно отправлены")});
    TEGAISInventForm &f = open();
    f.NewButton->click();
    // The key is read now, because finishing leaves for the list page and the inventory is opened
    // again by it afterwards.
    const int cod = f.Invent()->Cod;
    EXPECT_TRUE(f.WriteOffButton->isVisible());
    f.AcceptButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    EXPECT_TRUE(logged("EGAISInventForm", "Фиксация инвентаризации"));
    // This file name ends with the inventory's key, whereas the name proposed by the CSV button
    // ends with its document number.
    EXPECT_TRUE(QFile::exists(Options->WorkPath() + "TEMP/" + Options->FSRARID() + "_INVENT_" + now.toString("yyyy-MM-dd") + "_" +
                              QString::number(cod) + ".csv"));
    f.OpenInvent(cod);
    EXPECT_EQ(f.AcceptButton->text(), "Возобновить инвентаризацию");
    for (QPushButton *b : {f.WriteOffButton, f.WriteOffReg1Button, f.ChargeOnButton, f.DeleteButton})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(f.ApCodeCombo->isEnabled());
    // Scanning does nothing now.
    f.GoToRowsButton->click();
    EXPECT_FALSE(f.RowsToolBar->isVisible());
    // The product of the mark is stored on purpose: with it known, the empty rows and the silent
    // panel can only come from the inventory being finished.
    product("0000000000000049360");
    scan(f.RowsListView, mark);
    EXPECT_TRUE(f.Invent()->Rows.empty());
    EXPECT_TRUE(panelText().isEmpty());
}

TEST_P(InventFormTest, RowsShowRestCountAndDifferenceAndTheShortageFilter)
{
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    const int a = product("ALCA"), b = product("ALCB"), c = product("ALCC");
    // The three rows cover the three outcomes of counted minus rest: 1 - 3 = -2 is a shortage, 2.5
    // - 1 = +1.5 a surplus, and 2 - 2 shows a blank.
    addRow(a, 1, 3, 1);
    addRow(b, 2, 1, 2.5);
    addRow(c, 2, 2, 2);
    f.GoToRowsButton->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    // The first item of the list is this hint and not a row. The comparisons below therefore skip
    // one item with mid(1), and the first real row is item 1.
    EXPECT_EQ(texts(f.RowsListView).first(), "Считывайте акцизные марки товара или заполните по остаткам ЕГАИС");
    EXPECT_EQ(texts(f.RowsListView, "QuantityText").mid(1), (QStringList{"склад: 3", "магазин: 1", "магазин: 2"}));
    EXPECT_EQ(texts(f.RowsListView, "RealQuantityText").mid(1), (QStringList{"факт: 1", "факт: 2.5", "факт: 2"}));
    EXPECT_EQ(texts(f.RowsListView, "DiffText").mid(1), (QStringList{"-2", "+1.5", " "}));
    EXPECT_EQ(workplacelist::Color(f.RowsListView->item(1), "DiffText"), 0xFFFF0000u);
    EXPECT_EQ(workplacelist::Color(f.RowsListView->item(2), "DiffText"), 0xFFA52A2Au);
    // The write-off filter leaves the row counted below its rest, and the charge-on filter after
    // it leaves the row counted above it.
    f.WriteOffRowsRadio->click();
    EXPECT_EQ(texts(f.RowsListView).mid(1), QStringList{"Товар ALCA 0.5"});
    f.ChargeOnRowsRadio->click();
    EXPECT_EQ(texts(f.RowsListView).mid(1), QStringList{"Товар ALCB 0.5"});
    // The register choice puts the radio filter back to all goods.
    f.RegisterCombo->setCurrentIndex(2);
    EXPECT_TRUE(f.AllRowsRadio->isChecked());
    // Three items are the hint and the two shop rows, ALCB and ALCC. If the surplus filter were
    // still on, there would be two.
    EXPECT_EQ(texts(f.RowsListView).size(), 3);
    // A warehouse row is counted by marks, not typed.
    f.RegisterCombo->setCurrentIndex(0);
    tap(f.RowsListView, f.RowsListView->item(1));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    EXPECT_TRUE(f.CountEdit->isReadOnly());
    EXPECT_EQ(f.RestLabel->text(), "В ЕГАИС: 3 шт");
    key(&f, Qt::Key_Escape);
    tap(f.RowsListView, f.RowsListView->item(2));
    // Sets the count equal to the rest, so the 2.5 counted for ALCB becomes 1, and that is what
    // the table must hold after saving.
    f.EqualButton->click();
    f.SaveRowButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    EXPECT_EQ(count("select RealCount from InventRows where ProductCod = " + QString::number(b)), 1);
}

// The list marks a finished inventory with its image, the others with none,
// and a code scanned on the list finds nothing and says so.
TEST_P(InventFormTest, TheListMarksAFinishedInventoryAndAnswersAScannedCode)
{
    product("0000000000000049360");
    SI ui;
    {
        TEGAISInventForm &f = open();
        f.NewButton->click();
        f.BackButton->click();
        f.NewButton->click();
        // The second inventory is marked as finished and saved here directly, without the finish
        // button and its question.
        f.Invent()->Accepted = true;
        facade.DBDataModule().SaveInvent(facade.FSRARID(), *f.Invent(), false);
        f.BackButton->click();
        delete form.data();
    }
    TEGAISInventForm &f = open();
    ASSERT_EQ(listTexts().size(), 2);
    QList<int> images;
    for (int i = 0; i < f.ItemsListView->Items().Count(); ++i) {
        auto *image = f.ItemsListView->Items()[i]->Find<TListItemImage>("AcceptedImage");
        ASSERT_TRUE(image);
        images << image->ImageIndex;
    }
    // The newer inventory is first and finished, so it has image 0. The older one has index -1,
    // which stands for no image.
    EXPECT_EQ(images, (QList<int>{0, -1}));
    scan(f.ItemsListView, mark);
    EXPECT_EQ(panelText(), "Не найден товар по коду");
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
}

// A code typed into a field of the inventory as a keyboard scanner types it
// is the page's scan and the field keeps its text: the list's search answers
// that no goods are found there, the rows' search counts the mark; a word
// typed by hand stays in the field.
TEST_P(InventFormTest, ACodeTypedIntoASearchBoxIsThePagesScanAndTypingStays)
{
    product("0000000000000049360");
    SI ui;
    TEGAISInventForm &f = open();
    f.SearchEdit->setFocus();
    kit::typedByHand(f.SearchEdit, "12", true);
    EXPECT_EQ(f.SearchEdit->text(), "12");
    EXPECT_EQ(panelText(), "");
    // The scan must not land in the field. It still reads "12" afterwards, and the panel gives the
    // list page's answer instead.
    kit::scanTyped(f.SearchEdit, mark);
    EXPECT_EQ(f.SearchEdit->text(), "12");
    EXPECT_EQ(panelText(), "Не найден товар по коду");
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    ASSERT_TRUE(f.CheckMarkFrame);
    // Puts away the panel and the search text, so the second half starts without what the first
    // one left.
    f.CheckMarkFrame->hide();
    f.SearchEdit->clear();

    f.NewButton->click();
    f.GoToRowsButton->click();
    f.RowsSearchButton->click();
    ASSERT_TRUE(f.RowsSearchEdit->isVisible());
    f.RowsSearchEdit->setFocus();
    kit::typedByHand(f.RowsSearchEdit, "Тов", false);
    kit::scanTyped(f.RowsSearchEdit, mark);
    EXPECT_EQ(f.RowsSearchEdit->text(), "Тов");
    ASSERT_EQ(f.Invent()->Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(f.Invent()->Rows[0]->RealQuantity, 1);
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
}

TEST_P(InventFormTest, AScannedMarkIsCountedOnceAndEscClosesThePanelFirst)
{
    product("0000000000000049360");
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    f.GoToRowsButton->click();
    scan(f.RowsListView, mark);
    ASSERT_EQ(f.Invent()->Rows.size(), 1u);
    EXPECT_EQ(texts(f.RowsListView, "RealQuantityText").mid(1), QStringList{"факт: 1"});
    // The scanned row becomes the current one. It is item 1 because the hint takes item 0.
    EXPECT_EQ(f.RowsListView->currentRow(), 1);
    // The same mark comes back by another way, pasted with Shift+Insert. The check for a repeated
    // mark must catch it there too, and the count stays 1.
    QApplication::clipboard()->setText(mark);
    key(f.RowsListView, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(panelText(), "Эта марка уже считана");
    EXPECT_DOUBLE_EQ(f.Invent()->Rows[0]->RealQuantity, 1);
    // With the panel open, Escape closes the panel and leaves the page alone. The next Escape is
    // the one that goes back a page.
    key(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.CheckMarkFrame->isVisible());
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    // On the information page a code finds nothing.
    key(&f, Qt::Key_Escape);
    // This second mark belongs to a stored product and was not counted before, so the answer comes
    // from the page and not from the mark.
    scan(&f, exciseMark("00000001234", u'B'));
    EXPECT_EQ(panelText(), "Не найден товар по коду");
}

// A long inventory makes items only for the rows in view: a scan of a row
// further down brings that row in, counted and stored, among no more items
// than the first screen had; a row near the top keeps the list at its top.
TEST_P(InventFormTest, AScanFarDownShowsItsCountedRowAmongNoMoreItemsThanTheViewShows)
{
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    std::vector<QString> marks;
    std::vector<int> products;
    for (int i = 0; i < 60; ++i) {
        // Gives every row its own 11 digits. For i = 0, 1000 in base 36 is RS, as 27 * 36 + 28 =
        // 1000, and padding makes it 000000000RS.
        const QByteArray digits = QString::number(1000 + i, 36).toUpper().rightJustified(11, u'0').toLatin1();
        marks.push_back(exciseMark(digits.constData(), u'A'));
        // The product code is worked out from the mark itself, so scanning marks[i] leads to
        // products[i] and to row i.
        products.push_back(product(AlcCodeFromMark(marks.back(), nullptr)));
        addRow(products.back(), 2, 1, 0);
    }
    f.GoToRowsButton->click();
    // The count includes the hint. The limit below makes sure that the 61 possible items were not
    // all created, since otherwise the later checks on the number of items would prove nothing.
    const int firstScreen = f.RowsListView->count();
    ASSERT_LT(firstScreen, 20);
    // An item's tag is the index of its row in the inventory. The position in the list cannot
    // serve for that, as the list holds just a part of the rows. Without a current item the result
    // is -1.
    auto current = [&f] { return f.RowsListView->currentItem() ? f.RowsListView->currentItem()->data(workplacelist::TagRole).toInt() : -1; };
    auto counted = [&f] { return workplacelist::Text(f.RowsListView->currentItem(), "RealQuantityText"); };

    scan(f.RowsListView, marks[50]);
    EXPECT_EQ(current(), 50);
    EXPECT_EQ(counted(), "факт: 1");
    EXPECT_LE(f.RowsListView->count(), firstScreen);
    EXPECT_EQ(count("select RealCount from InventRows where ProductCod = " + QString::number(products[50])), 1);
    // The wheel turned up at the list's top brings the rows before it.
    const int firstShown = f.RowsListView->item(1)->data(workplacelist::TagRole).toInt();
    ASSERT_GT(firstShown, 0);
    {
        QWidget *viewport = f.RowsListView->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // An angle delta of 120 is one wheel notch, and a positive value turns upwards. The event
        // goes to the viewport because that is the widget that receives the wheel in a scroll
        // area.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
    }
    EXPECT_LT(f.RowsListView->item(1)->data(workplacelist::TagRole).toInt(), firstShown);
    // Scrolling makes other items, but the selection has to stay with row 50.
    EXPECT_EQ(current(), 50);
    // The same row again: its item changes in place.
    scan(f.RowsListView, exciseMark(marks[50].mid(8, 11).toLatin1().constData(), u'B'));
    // The code just scanned reuses the 11 digits of the earlier mark, found from position 8, with
    // the letter B. It is a new mark of the same product, so the row goes from 1 to 2 and two
    // marks are stored.
    EXPECT_EQ(current(), 50);
    EXPECT_EQ(counted(), "факт: 2");
    EXPECT_EQ(count("select RealCount from InventRows where ProductCod = " + QString::number(products[50])), 2);
    EXPECT_EQ(count("select count(*) from InventMarks where RowCod = " + QString::number(f.Invent()->Rows[50]->Cod)), 2);

    scan(f.RowsListView, marks[2]);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(counted(), "факт: 1");
    // Row 2 fits on the first screen, so the list starts with row 0 again instead of starting at
    // the scanned row.
    EXPECT_EQ(f.RowsListView->item(1)->data(workplacelist::TagRole).toInt(), 0);
    EXPECT_LE(f.RowsListView->count(), firstScreen);
}

TEST_P(InventFormTest, AnOldMarkWaitsOnTheBottlingPageUntilSaved)
{
    product("0000000000000049360");
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    // This switch is what makes a scanned mark wait for its bottling date. It has to be on before
    // the scan.
    f.QueryBotlingDateSwitch->setChecked(true);
    f.GoToRowsButton->click();
    scan(f.RowsListView, mark);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.BottlingDateTabItem);
    EXPECT_EQ(f.BotlingProductLabel->text(), "Товар 0000000000000049360");
    // Until the date is saved the mark exists in the form alone and nothing is written.
    EXPECT_EQ(count("select count(*) from InventMarks"), 0);
    f.BotlingDateEdit->setDate(QDate(2025, 4, 3));
    f.SaveBotlingButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    EXPECT_EQ(texts(f.RowsListView, "RealQuantityText").mid(1), QStringList{"факт: 1"});
    EXPECT_EQ(count("select count(*) from InventMarks"), 1);
    // Back from the bottling page drops the pending mark.
    scan(f.RowsListView, exciseMark("00000001234", u'B'));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.BottlingDateTabItem);
    key(&f, Qt::Key_Escape);   // the panel of the first mark first
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.BottlingDateTabItem);
    key(&f, Qt::Key_Escape);
    // The second mark was left without a date, so the table keeps the one saved before. Going back
    // from the bottling page ends on the inventory list and not on the rows.
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    EXPECT_EQ(count("select count(*) from InventMarks"), 1);
}

TEST_P(InventFormTest, ThePickerSelectsOnATapAndGivesTheKeyOnOK)
{
    SI ui;
    {
        TEGAISInventForm &f = open();
        f.NewButton->click();
        f.BackButton->click();
    }
    // The helper returns the single number a query yields, so here it reads the key of the one
    // inventory stored.
    const int cod = count("select Cod from Invent");
    // The first form goes away before the picker is made, so whenShown has just one form of this
    // type to find.
    delete form.data();
    auto *picker = new TEGAISInventForm(facade, nullptr);
    picker->resize(1024, 768);
    form = picker;
    int chosen = -1;
    whenShown<TEGAISInventForm>([](TEGAISInventForm *p) {
        ASSERT_TRUE(QTest::qWaitFor([p] { return p->ItemsListView->ItemCount() > 0; }, 3000));
        EXPECT_FALSE(p->NewButton->isVisible());
        // The tap is imitated by selecting the item and calling its click handler. In the picker
        // this must not open the inventory, so the list page stays current.
        p->ItemsListView->SetItemIndex(0);
        p->ItemsListView->OnItemClick(p->ItemsListView, p->ItemsListView->Items().Item(0));
        EXPECT_EQ(p->MainTabControl->currentWidget(), p->ListTabItem);
        p->OkButton->click();
    });
    // The key is read inside the callback. If the picker never reported a choice, chosen would
    // keep its -1 and the comparison would fail.
    picker->SelectItem("Выберите инвентаризацию", nullptr, [&](QObject *) { chosen = picker->GetSelectedItemCod(); });
    EXPECT_EQ(chosen, cod);
}

TEST_P(InventFormTest, CancelOnTheMarksQuestionKeepsRowAndMarksOKDeletesBoth)
{
    product("0000000000000049360");
    // Each press on delete asks twice, about the row and then about its marks. Declining the
    // second question cancels the whole deletion, although the first was accepted, so the row, the
    // mark and the page stay as they were.
    SI ui({SI::answer("Удалить строку из инвентаризации?", "OK"), SI::answer("Удалить все считанные марки этого товара?", "Отмена"),
           SI::answer("Удалить строку из инвентаризации?", "OK"), SI::answer("Удалить все считанные марки этого товара?", "OK")});
    TEGAISInventForm &f = open();
    f.NewButton->click();
    f.GoToRowsButton->click();
    scan(f.RowsListView, mark);
    if (f.CheckMarkFrame)
        f.CheckMarkFrame->hide();
    tap(f.RowsListView, f.RowsListView->item(1));
    f.DeleteButton->click();
    EXPECT_EQ(count("select count(*) from InventRows"), 1);
    EXPECT_EQ(count("select count(*) from InventMarks"), 1);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    f.DeleteButton->click();
    EXPECT_EQ(count("select count(*) from InventRows"), 0);
    EXPECT_EQ(count("select count(*) from InventMarks"), 0);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    // The mark may be counted again.
    scan(f.RowsListView, mark);
    // Deleting the row with its marks also has to free the mark. If it were still remembered as
    // counted, the scan would be refused and no row would appear.
    EXPECT_EQ(f.Invent()->Rows.size(), 1u);
}

TEST_P(InventFormTest, SeveralProductsAreStoredAtOnce)
{
    const int a = product("ALCA"), b = product("ALCB");
    SI ui;
    TEGAISInventForm &f = open();
    // Stands in for the product dialog. Product a is returned twice on purpose: it must give one
    // row, so the list holds the hint and two rows.
    f.PickProducts = [&](bool several) {
        EXPECT_TRUE(several);
        return std::vector<int>{a, b, a};
    };
    f.NewButton->click();
    f.GoToRowsButton->click();
    f.AddSeveralButton->click();
    EXPECT_EQ(texts(f.RowsListView).size(), 3);
    EXPECT_EQ(count("select count(*) from InventRows"), 2);
}

TEST_P(InventFormTest, BulkChargeOnsRunOnAWorkerWhileTheWindowPaints)
{
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    const int m = product("ALCM");
    // A negative rest of 3 in the shop is what the movements have to cover.
    addRow(m, 2, -3, 0);
    // Each of these products is short by 5 - 4 = 1. Together they make up the missing 3, which
    // gives three movements, each writing off one of them in favour of ALCM.
    for (const char *alc : {"ALC1", "ALC2", "ALC3"})
        addRow(product(alc), 2, 5, 4);
    f.MovementsButton->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
    f.FillMovementsButton->click();
    ASSERT_EQ(f.MovementsListView->count(), 3);
    EXPECT_EQ(texts(f.MovementsListView, "MinusProductText").first(), "- Товар ALC1 0.5 (ALC1)");
    EXPECT_EQ(workplacelist::Color(f.MovementsListView->item(0), "PlusProductText"), 0xFF228B22u);
    ui.Expect(SI::message("Заполнение строк уже сделано"));
    f.FillMovementsButton->click();

    // Replaces the pause between two documents, announced below as two minutes, with one
    // millisecond per call, so the test does not really wait.
    f.SleepMs = [](int) { QThread::msleep(1); };
    f.WriteOffMovementsButton->click();
    EXPECT_EQ(posted(), QList<QByteArray>(3, "/opt/in/ActWriteOffShop_v2"));
    EXPECT_EQ(texts(f.MovementsListView, "WriteOffNumText"), QStringList(3, "отправлен"));
    // Two of the three write-offs are registered.
    edb().exec("update Docs set RegID = 'REG' where DocType = 19 and Cod in (select ActWriteOffCod from EGAISInventMovements where "
               "ProductToWriteOffCod <> :P)",
               {{"P", productCod("ALC2")}});
    // The timer ticks in this thread and can fire only while its event loop runs. If the sending
    // blocked the window, the counter would stay near zero.
    int paints = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++paints; });
    ticks.start(5);
    QElapsedTimer clock;
    clock.start();
    // The write-off of ALC2 was left without a registration number, so its charge-on has to wait.
    // It is the 1 in this message, and the other two are posted.
    ui.Expect(SI::message("Ждут регистрационного номера акта списания в ЕГАИС: 1"));
    f.ChargeOnMovementsButton->click();
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_GT(paints, 3);
    // The first three posts are the write-offs sent earlier, so the charge-ons start at index 3.
    EXPECT_EQ(posted().mid(3), (QList<QByteArray>(2, "/opt/in/ActChargeOnShop_v2")));
    const QStringList waits = ui.WaitCalls();
    EXPECT_TRUE(waits.contains("begin (cancelable): Отправка документов"));
    EXPECT_TRUE(waits.contains("update: Ждем 2 минуты перед отправкой следующего документа: 120 с 0"));
    // The middle movement is the one for ALC2, and its charge-on column stays empty.
    EXPECT_EQ(texts(f.MovementsListView, "ChargeOnNumText"), (QStringList{"отправлен", "", "отправлен"}));
    // "Очистить" lets the movements be filled again.
    ui.Expect(SI::answer("Очистить строки пересорта?", "OK"));
    f.ClearMovementsButton->click();
    EXPECT_EQ(count("select count(*) from EGAISInventMovements"), 0);
    // Demo mode has to stop the sending with a message instead of a post.
    facade.UTM().Demo = true;
    ui.Expect(SI::message("Не доступно в демо или офлайн режиме"));
    f.WriteOffMovementsButton->click();
}

TEST_P(InventFormTest, OneMovementIsEditedSentAndAskedBeforeASecondSend)
{
    // In the order of the clicks below: the number typed on the keypad, the refusal of a quantity
    // that is not a number, the question before a second sending, and the charge-on that cannot go
    // yet.
    SI ui({SI::type("Введите количество:", "2"), SI::message("Укажите верное количество"),
           SI::answer("ВНИМАНИЕ! Акт уже был отправлен ранее. Отправить акт повторно?", "Отмена"),
           SI::message("Акт постановки на баланс не отправлен: ждет регистрационного номера акта списания в ЕГАИС")});
    TEGAISInventForm &f = open();
    f.NewButton->click();
    addRow(product("ALCM"), 2, -3, 0);
    addRow(product("ALC1"), 2, 5, 1);
    f.MovementsButton->click();
    f.FillMovementsButton->click();
    tap(f.MovementsListView, f.MovementsListView->item(0));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MovementRowTabItem);
    EXPECT_EQ(f.WriteOffStateLabel->text(), "Акт не отправлен");
    EXPECT_FALSE(f.OpenWriteOffButton->isVisible());
    EXPECT_TRUE(f.DeleteButton->isVisible());
    f.MovementKeypadButton->click();
    EXPECT_EQ(f.MovementQuantityEdit->text(), "2");
    f.SaveMovementButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
    EXPECT_EQ(count("select Quantity from EGAISInventMovements"), 2);
    tap(f.MovementsListView, f.MovementsListView->item(0));
    // A word is not a quantity. The save is refused, the field is set to 0 and the page stays
    // open, so the sending below continues on the same movement.
    f.MovementQuantityEdit->setText("два");
    f.SaveMovementButton->click();
    EXPECT_EQ(f.MovementQuantityEdit->text(), "0");
    f.SendWriteOffButton->click();
    EXPECT_EQ(posted(), QList<QByteArray>{"/opt/in/ActWriteOffShop_v2"});
    EXPECT_EQ(f.WriteOffStateLabel->text(), "Акт отправлен");
    // Once the write-off has been sent, the movement can no longer be deleted. Before the sending
    // the button was visible.
    EXPECT_FALSE(f.DeleteButton->isVisible());
    f.SendWriteOffButton->click();
    EXPECT_EQ(posted().size(), 1);
    // The charge-on waits for the write-off's registration number and says so.
    f.SendChargeOnButton->click();
    EXPECT_EQ(posted().size(), 1);
}

TEST_P(InventFormTest, TheCSVNameIsProposedAndThePrintedResultNamesTheInventory)
{
    SI ui({SI::message("Данные успешно сохранены")});
    TEGAISInventForm &f = open();
    f.NewButton->click();
    addRow(product("ALCA"), 2, 1, 3);
    QString proposed;
    const QString file = folder() + "/mine.csv";
    // Stands in for the save dialog. It records the proposed name but returns another path, so the
    // test can tell that the file goes where the choice points.
    f.ChooseCSVFile = [&](const QString &name) {
        proposed = name;
        return file;
    };
    f.CSVButton->click();
    EXPECT_EQ(proposed, Id + "_INVENT_" + now.toString("yyyy-MM-dd") + "_" + f.Invent()->DocNum + ".csv");
    EXPECT_TRUE(QFile::exists(file));
    QString printed;
    QVariantMap variables;
    // Catches the template name and the variables in place of a preview window.
    f.onPreviewReport = [&](const QString &t, const QVariantMap &v) {
        printed = t;
        variables = v;
    };
    f.PrintButton->click();
    EXPECT_EQ(printed, "PREDEF/EGAISInventResult.fr3");
    // The variable named DocNumber carries the inventory's key. The printed heading checked below
    // shows its DocNum instead.
    EXPECT_EQ(variables.value("DocNumber").toInt(), f.Invent()->Cod);
    EXPECT_EQ(variables.value("FSRARID").toString(), Id);

    // The shipped template, rendered.
    Options->SetRealPath(QStringLiteral(MIRVALT_SOURCE_DIR "/resources/"));
    TReportDataModule report;
    ASSERT_TRUE(f.Work.PrepareInventReport(report));
    ASSERT_TRUE(report.Export(TReportExport::PDF, folder() + "/invent.pdf", false));
    QProcess p;
    // The PDF is turned back into text by the pdftotext program, which must be installed on the
    // machine running the test. The final "-" sends the text to standard output, and if the
    // program cannot start, the wait returns false and the test fails.
    p.start("pdftotext", {"-layout", folder() + "/invent.pdf", "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Runs of blanks and line breaks become single spaces, so the layout of the page does not
    // affect the search for phrases.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains("Инвентаризация ЕГАИС № " + f.Invent()->DocNum)) << text.toStdString();
    EXPECT_TRUE(text.contains("Товар ALCA")) << text.toStdString();
    EXPECT_TRUE(text.contains(Id)) << text.toStdString();
}

// The information page and its tool bar, for an open and for a finished
// inventory: each control with its caption, shown under its rule, and the
// page commands reaching their pages.
TEST_P(InventFormTest, EveryControlOfTheInformationPageIsThereUnderItsRule)
{
    product("0000000000000049360");
    SI ui;
    TEGAISInventForm &f = open();
    EXPECT_EQ(f.windowTitle(), "Инвентаризация");
    EXPECT_EQ(f.NewButton->text(), "Новая инвентаризация");
    EXPECT_TRUE(f.NewButton->isVisible());
    EXPECT_EQ(f.HelpButton->text(), "Справка");
    f.NewButton->click();
    struct Case {
        const char *name;
        QPushButton *button;
        QString caption;
        bool shownOpen, shownFinished;
    };
    // The two flags give the visibility for an open and for a finished inventory. Deleting and the
    // three buttons for acts go away with finishing, while the printing, export and page buttons
    // stay.
    const Case cases[] = {
        {"new, off the list", f.NewButton, "Новая инвентаризация", false, false},
        {"help", f.HelpButton, "Справка", true, true},
        {"delete", f.DeleteButton, f.DeleteButton->text(), true, false},
        {"shop write-off", f.WriteOffButton, "Списать недостачу со 2 регистра", true, false},
        {"warehouse write-off", f.WriteOffReg1Button, "Списать недостачу с 1 регистра", true, false},
        {"charge-on", f.ChargeOnButton, "Оприходовать излишки 1 регистра", true, false},
        {"shop write-off's act, none sent", f.WriteOffInfoButton, "i", false, false},
        {"document from the inventory", f.CreateDocButton, "Создать", true, true},
        {"movements", f.MovementsButton, "Сформировать пересортицу минусовых остатков", true, true},
        {"print", f.PrintButton, "Печать результатов инвентаризации", true, true},
        {"office", f.SendOfficeButton, "Отправить данные в офис", true, true},
        {"CSV", f.CSVButton, "Выгрузить данные инвeнтаризации в CSV", true, true},
        {"rows", f.GoToRowsButton, "Перейти к строкам инвентаризации", true, true},
    };
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "open");
        // The state is changed in memory alone, and ShowInventInfo has to be called after it to
        // bring the controls in line.
        f.Invent()->Accepted = finished;
        f.ShowInventInfo();
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.InventTabItem);
        EXPECT_EQ(f.AcceptButton->text(), finished ? "Возобновить инвентаризацию" : "Завершить инвентаризацию");
        EXPECT_EQ(f.ApCodeCombo->isEnabled(), !finished);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.button->text(), c.caption);
            EXPECT_EQ(c.button->isVisible(), finished ? c.shownFinished : c.shownOpen);
        }
    }
    f.Invent()->Accepted = false;
    // A sent shop write-off is what ticks the check box and makes the small "i" button appear. In
    // the table above it was hidden because no act had been sent.
    f.Invent()->ActWriteOffSended = true;
    f.ShowInventInfo();
    EXPECT_TRUE(f.WriteOffCheck->isChecked());
    EXPECT_TRUE(f.WriteOffInfoButton->isVisible());
    // The act's information button opens the stored act.
    TEGAISDOC act;
    act.Adres = "ActWriteOffShop_v2-1";
    act.DocType = 19;
    act.DocDate = QDateTime::currentDateTime();
    act.RegID = "ACT-SHOP-1";
    egais->SaveDoc(facade.FSRARID(), act, true);
    ASSERT_GT(act.Cod, 0);
    // Links the inventory to the stored act. The button opens the document with this key, which
    // the test recognises by its registration number.
    f.Invent()->ActWriteOffCod = act.Cod;
    QString opened;
    // Set up before the click, so that the document window is read and closed while the click is
    // still being handled.
    kit::whenTrue([] { return kit::shownWindow<TEGAISDocInfoForm>() != nullptr; }, [&opened] {
        if (auto *d = kit::shownWindow<TEGAISDocInfoForm>()) {
            opened = d->RegIdEdit->text();
            d->close();
        }
    });
    f.WriteOffInfoButton->click();
    EXPECT_EQ(opened, "ACT-SHOP-1");
    // The switches and the kind filter write the inventory at once.
    f.InvertFilterSwitch->click();
    EXPECT_TRUE(f.Invent()->InvertFilter);
    f.QueryBotlingDateSwitch->click();
    EXPECT_TRUE(f.Invent()->QueryBotlingDate);
    f.ApCodeCombo->setCurrentIndex(0);
    // The preset fills in a list of product kinds. The test product has kind 200, which is not
    // among them, so a filter left on could keep its marks from being counted.
    EXPECT_EQ(f.Invent()->ApCode, "Пивные напитки = 500,510,520,263,261,262");
    // The kind filter off again, for the marks below.
    f.InvertFilterSwitch->click();
    f.ApCodeCombo->setEditText(QString());
    EXPECT_FALSE(f.Invent()->InvertFilter || !f.Invent()->ApCode.isEmpty());
    // Delete on this page asks first; declined, the inventory stays.
    ui.Expect(SI::answer("Удалить всю инвентаризацию безвозвратно?", "Отмена"));
    // Cancelling must leave both the page and the inventory in place, because the rest of the test
    // goes on with them.
    f.DeleteButton->click();
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InventTabItem);
    ASSERT_TRUE(f.Invent());
    f.MovementsButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
    key(&f, Qt::Key_Escape);
    f.GoToRowsButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    // "Загрузить строки": the marks of a file, the first field of each line, are
    // counted; old marks too, with no bottle at hand to ask a bottling date of.
    QTemporaryDir dir;
    const QString file = dir.filePath("marks.csv");
    {
        // The block closes the file before it is loaded, so its content has been written out. It
        // holds a line with a second field, a blank line and a line with the mark alone: the blank
        // one has to be skipped and the field after the semicolon ignored.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((mark + ";1\n\n" + exciseMark("00000001234", u'B') + "\n").toUtf8());
    }
    f.ChooseCodesFile = [file] { return file; };
    ui.Expect(SI::choose("Выберите вариант", "Марки из файла"));
    ui.Expect(SI::message("Строки документа успешно считаны из файла\r" + file));
    EXPECT_EQ(f.LoadRowsButton->text(), "Загрузить строки");
    f.LoadRowsButton->click();
    // Three in all: the declined deletion, the choice of the source, and the message about the
    // file. The bottling date switch is still on from above, yet it added no question.
    EXPECT_EQ(ui.AskedSoFar().size(), 3);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.Invent()->Rows.size(), 1u);
    // Both marks in the file belong to the same product, so they make one row with a count of 2.
    EXPECT_DOUBLE_EQ(f.Invent()->Rows[0]->RealQuantity, 2);
    // The counted mark's panel goes first, then the pages.
    ASSERT_TRUE(f.CheckMarkFrame && f.CheckMarkFrame->isVisible());
    // The three presses close the panel, leave the rows page and leave the information page, in
    // that order.
    key(&f, Qt::Key_Escape);
    key(&f, Qt::Key_Escape);
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    EXPECT_EQ(ui.AskedSoFar().size(), 3);
}

// A code by the page it reaches and the way it comes: the list and the
// information page take none, the rows page counts a mark (typed with Enter
// or pasted), tells an unreadable code, and a finished inventory takes none.
TEST_P(InventFormTest, ACodeIsTakenOrToldByThePageItReaches)
{
    product("0000000000000049360");
    SI ui;
    TEGAISInventForm &f = open();
    struct Case {
        const char *name;
        std::function<void()> page;
        QString code;
        bool pasted;
        QString told;   // the mark panel's text; empty when nothing is shown
        size_t rows;    // the inventory's rows after
    };
    // The cases build on one another and must stay in this order. Each page function moves on from
    // where the case before ended, and rows is the running total, so the 1 after the third case is
    // the mark counted there.
    const QList<Case> cases = {
        {"the list", [&] {}, mark, false, "Не найден товар по коду", 0},
        {"the information page", [&] { f.NewButton->click(); }, mark, false, "Не найден товар по коду", 0},
        {"the rows page, a mark", [&] { f.GoToRowsButton->click(); }, mark, false, "Товар 0000000000000049360 0.5", 1},
        {"the rows page, the same mark pasted", [] {}, mark, true, "Эта марка уже считана", 1},
        {"the rows page, no code", [] {}, "QWERTYUIOP", false, "Считан некорректный штрихкод или марка", 1},
        {"a finished inventory", [&] { f.Invent()->Accepted = true; }, exciseMark("00000001234", u'C'), false, QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.page();
        // A panel left by the previous case would still show its text, so it is hidden first and
        // whatever is read below was told about this code.
        if (f.CheckMarkFrame)
            f.CheckMarkFrame->hide();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.code);
            key(&f, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            scan(&f, c.code);
        }
        EXPECT_EQ(panelText(), c.told);
        // On the list page there may be no open inventory, and the missing one counts as zero
        // rows.
        EXPECT_EQ(f.Invent() ? f.Invent()->Rows.size() : 0u, c.rows);
    }
}

// The movements page and the page of one movement: each control with its
// caption, shown under its rule, and reaching what it does.
TEST_P(InventFormTest, EveryControlOfTheMovementPagesIsThereAndReachesItsHandler)
{
    SI ui;
    TEGAISInventForm &f = open();
    f.NewButton->click();
    addRow(product("ALCM"), 2, -3, 0);
    addRow(product("ALC1"), 2, 5, 1);
    f.SleepMs = [](int) { QThread::msleep(1); };
    EXPECT_EQ(f.MovementsButton->text(), "Сформировать пересортицу минусовых остатков");
    f.MovementsButton->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
    // The headings are looked up by their text among the labels of a page, and one that exists but
    // is hidden does not count.
    const auto labelShown = [](QWidget *page, const QString &text) {
        for (QLabel *l : page->findChildren<QLabel *>())
            if (l->text() == text && l->isVisible())
                return true;
        return false;
    };
    EXPECT_TRUE(labelShown(f.MovementTabItem, "Перемещения"));
    struct Case {
        const char *name;
        QPushButton *button;
        QString caption;
        QList<SI::Step> asked;          // what the press asks or tells
        std::function<void()> check;    // what it changed
    };
    // The order matters, as the presses share their state: the movements are filled before they
    // are written off, and the charge-on finds a write-off that was sent but has no registration
    // number. From the third case on, one post is expected throughout.
    const QList<Case> pageCases = {
        {"fill", f.FillMovementsButton, "Заполнить", {},
         [&] {
             EXPECT_EQ(f.MovementsListView->count(), 1);
             EXPECT_EQ(count("select count(*) from EGAISInventMovements"), 1);
         }},
        {"fill again", f.FillMovementsButton, "Заполнить", {SI::message("Заполнение строк уже сделано")},
         [&] { EXPECT_EQ(f.MovementsListView->count(), 1); }},
        {"write-offs", f.WriteOffMovementsButton, "Списать по пересорту", {},
         [&] {
             EXPECT_EQ(posted(), QList<QByteArray>{"/opt/in/ActWriteOffShop_v2"});
             EXPECT_EQ(texts(f.MovementsListView, "WriteOffNumText"), QStringList{"отправлен"});
         }},
        {"charge-ons, the write-off unregistered", f.ChargeOnMovementsButton, "Оприходовать по пересорту",
         {SI::message("Ждут регистрационного номера акта списания в ЕГАИС: 1")},
         [&] { EXPECT_EQ(posted().size(), 1); }},
        {"clear, cancelled", f.ClearMovementsButton, "Очистить", {SI::answer("Очистить строки пересорта?", "Отмена")},
         [&] { EXPECT_EQ(count("select count(*) from EGAISInventMovements"), 1); }},
    };
    for (const Case &c : pageCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->text(), c.caption);
        ASSERT_TRUE(c.button->isVisible());
        // The expected questions are added just before the press they belong to, so a question
        // from another button does not fit.
        for (const SI::Step &step : c.asked)
            ui.Expect(step);
        QTest::mouseClick(c.button, Qt::LeftButton);
        c.check();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
    }

    // The movement's page, its write-off sent.
    tap(f.MovementsListView, f.MovementsListView->item(0));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MovementRowTabItem);
    EXPECT_TRUE(labelShown(f.MovementRowTabItem, "Строка пересорта"));
    QStringList groups;
    // The titles are collected in the order of the page's child widgets, and the comparison
    // depends on that order. Hidden groups are left out.
    for (QGroupBox *g : f.MovementRowTabItem->findChildren<QGroupBox *>())
        if (g->isVisible())
            groups << g->title();
    EXPECT_EQ(groups, (QStringList{"Товар для списания", "Товар для постановки на баланс", "Количество к пересорту"}));
    EXPECT_EQ(f.WriteOffStateLabel->text(), "Акт отправлен");
    EXPECT_EQ(f.ChargeOnStateLabel->text(), "Акт не отправлен");
    bool opened = false;
    struct RowCase {
        const char *name;
        QPushButton *button;
        QString caption;
        bool shown;
        QList<SI::Step> asked;
        std::function<void()> check;
    };
    // These cases run in order as well. Saving comes last because it returns to the movements
    // page, and it stores the 2 typed on the keypad in the case before.
    const QList<RowCase> rowCases = {
        {"open the sent write-off", f.OpenWriteOffButton, "Открыть документ", true, {}, [&] { EXPECT_TRUE(opened); }},
        {"open the unsent charge-on", f.OpenChargeOnButton, "Открыть документ", false, {}, {}},
        {"send the write-off again, cancelled", f.SendWriteOffButton, "Отправить документ", true,
         {SI::answer("ВНИМАНИЕ! Акт уже был отправлен ранее. Отправить акт повторно?", "Отмена")},
         [&] { EXPECT_EQ(posted().size(), 1); }},
        {"send the charge-on, the write-off unregistered", f.SendChargeOnButton, "Отправить документ", true,
         {SI::message("Акт постановки на баланс не отправлен: ждет регистрационного номера акта списания в ЕГАИС")},
         [&] { EXPECT_EQ(posted().size(), 1); }},
        {"keypad", f.MovementKeypadButton, "...", true, {SI::type("Введите количество:", "2")},
         [&] { EXPECT_EQ(f.MovementQuantityEdit->text(), "2"); }},
        {"save", f.SaveMovementButton, "Сохранить", true, {},
         [&] {
             EXPECT_EQ(f.MainTabControl->currentWidget(), f.MovementTabItem);
             EXPECT_EQ(count("select Quantity from EGAISInventMovements"), 2);
         }},
    };
    for (const RowCase &c : rowCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->text(), c.caption);
        EXPECT_EQ(c.button->isVisible(), c.shown);
        if (!c.shown)
            continue;
        for (const SI::Step &step : c.asked)
            ui.Expect(step);
        // Just this button opens another window, so the callback that notes and closes the window
        // is set for it alone, before the click.
        if (c.button == f.OpenWriteOffButton)
            whenShown<TEGAISDocInfoForm>([&](TEGAISDocInfoForm *w) {
                opened = true;
                w->close();
            });
        QTest::mouseClick(c.button, Qt::LeftButton);
        // Calling an empty std::function throws an exception, so a case without a check is passed
        // over.
        if (c.check)
            c.check();
    }
    // Clearing removes the movement even though its write-off has been sent. Earlier, with the
    // question cancelled, the same row had to stay.
    ui.Expect(SI::answer("Очистить строки пересорта?", "OK"));
    QTest::mouseClick(f.ClearMovementsButton, Qt::LeftButton);
    EXPECT_EQ(count("select count(*) from EGAISInventMovements"), 0);
    EXPECT_EQ(f.MovementsListView->count(), 0);
}

// Without this line the TEST_P bodies above would compile but not run.
MIRVALT_DB_TEST_SUITE(InventFormTest);

} // namespace
