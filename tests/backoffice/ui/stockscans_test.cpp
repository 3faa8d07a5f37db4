// A keyboard scanner's code typed into a field of a stock screen's row or
// rows page is the page's scan, never the field's text; a hand's typing
// stays; a count or price no field can mean is refused.
#include "backoffice/backofficetestkit.h"
#include "backoffice/restdoc.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/nakladform.h"
#include "core/barcodeutils.h"
#include "core/valuelimits.h"
#include "kit/scriptedinteraction.h"
#include "kit/typedkeys.h"
#include "ui/listview/listview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace backofficetest;
using SI = kit::ScriptedInteraction;

namespace {

QString ean(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}
const QString Milk = ean("460000000001");
const QString Bread = ean("460000000002");

class StockScanTest : public BackDBTest {
protected:
    void SetUp() override
    {
        BackDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
        DateTimeUtils::SetTestNow(at(14, 7));
        savedInvent = TInventForm::GetProduct;
        savedNaklad = TNakladForm::GetProduct;
        TInventForm::GetProduct = TNakladForm::GetProduct = [](const QString &, TProduct &, const QString &) {
            return false;
        };
        milk = goods("Молоко", {Milk});
        bread = goods("Хлеб", {Bread});
    }
    void TearDown() override
    {
        delete invent.data();
        delete naklad.data();
        QApplication::processEvents();
        TInventForm::GetProduct = savedInvent;
        TNakladForm::GetProduct = savedNaklad;
        DBKassaDataModule = nullptr;
        BackDBTest::TearDown();
    }
    template <class Form>
    Form *shown(QPointer<Form> &form)
    {
        form = new Form;
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
        return form.data();
    }

    SI ui;
    TStockForm::ProductPicker savedInvent, savedNaklad;
    QPointer<TInventForm> invent;
    QPointer<TNakladForm> naklad;
    int milk = 0, bread = 0;
};

// The inventory's row page: the counted quantity holds the keyboard. A
// scan there makes a new row's product, is refused for a listed row, and
// never becomes the count; a count typed by hand and Enter is stored; a
// count beyond 99,999.999 is refused.
TEST_P(StockScanTest, TheInventorysRowPageTakesAScanTypedIntoItsCount)
{
    TInventForm &f = *shown(invent);
    f.NewInventButtonClick();
    f.onReceiveData(Milk);   // a listed row of milk, counted 1
    ASSERT_EQ(f.Invent->Rows.size(), 1u);

    f.AddProductButtonClick();   // a new row, no product chosen
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    kit::scanTyped(f.RealQuantityEdit, Bread);
    EXPECT_EQ(f.Row->Product.Cod, bread);
    EXPECT_EQ(f.RealQuantityEdit->text(), "0.000");
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    f.RealQuantityEdit->selectAll();
    kit::typedByHand(f.RealQuantityEdit, "2", true);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.Invent->Rows.size(), 2u);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[1]->RealQuantity, 2);

    f.Row = f.Invent->Rows[0].get();
    f.MainTabControl->setCurrentWidget(f.RowTabItem);
    ui.Expect(SI::message("Нельзя менять товар в строке!"));
    kit::scanTyped(f.RealQuantityEdit, Bread);
    EXPECT_EQ(f.Row->Product.Cod, milk);
    EXPECT_EQ(f.RealQuantityEdit->text(), "1.000");

    f.RealQuantityEdit->setText(Bread);
    ui.Expect(SI::message(ValueLimits::QuantityTooLarge()));
    f.SaveRowListBoxItemClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem);
    EXPECT_DOUBLE_EQ(f.Invent->Rows[0]->RealQuantity, 1);
    EXPECT_EQ(ui.AskedSoFar().size(), 2);
}

// A stock document: a scan typed into the rows page's search box adds its
// row; one typed into the row page's quantity makes the scanned card the
// row's product and leaves quantity and prices; a quantity typed by hand
// stays; a count or price beyond the fields' meaning is refused; the sum's
// keypad button fills the purchase price.
TEST_P(StockScanTest, AStockDocumentsPagesTakeAScanTypedIntoTheirFields)
{
    TNakladForm &f = *shown(naklad);
    f.NewDocButtonClick();
    f.GotoRowsListBoxItemClick();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    auto *search = f.RowsListView->findChild<QLineEdit *>();
    ASSERT_TRUE(search);
    kit::scanTyped(search, Milk);
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_EQ(f.RestDoc->Rows[0]->Product.Cod, milk);
    EXPECT_EQ(search->text(), "");

    f.Row = f.RestDoc->Rows[0].get();
    f.MainTabControl->setCurrentWidget(f.RowTabItem);
    kit::scanTyped(f.QuantityEdit, Bread);
    EXPECT_EQ(f.Row->Product.Cod, bread);
    EXPECT_EQ(f.QuantityEdit->text(), "1");
    EXPECT_DOUBLE_EQ(f.Row->Quantity, 1);
    f.QuantityEdit->selectAll();
    kit::typedByHand(f.QuantityEdit, "3", false);
    EXPECT_EQ(f.QuantityEdit->text(), "3");

    auto *sum = f.findChild<QPushButton *>("SummaButton");
    ASSERT_TRUE(sum);
    ui.Expect(SI::type("Введите цену:", "12.5"));
    sum->click();
    EXPECT_EQ(f.PriceZakEdit->text(), "12.5");

    struct Case {
        QLineEdit *edit;
        QString text, message;
    } cases[] = {{f.QuantityEdit, "100000", ValueLimits::QuantityTooLarge()},
                 {f.PriceZakEdit, "14601234500029", ValueLimits::PriceTooLarge()}};
    for (const Case &c : cases) {
        const QString before = c.edit->text();
        c.edit->setText(c.text);
        emit c.edit->textEdited(c.text);
        ui.Expect(SI::message(c.message));
        f.SaveRowButtonClick();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowTabItem) << c.text.toStdString();
        c.edit->setText(before);
        emit c.edit->textEdited(before);
    }
    f.SaveRowButtonClick();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.RestDoc->Rows.size(), 1u);
    EXPECT_EQ(f.RestDoc->Rows[0]->Product.Cod, bread);
    EXPECT_DOUBLE_EQ(f.RestDoc->Rows[0]->Quantity, 3);
    EXPECT_EQ(f.RestDoc->Rows[0]->PriceZak, Currency::fromString("12.5"));
}

MIRVALT_DB_TEST_SUITE(StockScanTest);

} // namespace
