/*
 * Drives the sale screen in restaurant mode through its choice of tables. Orders are saved
 * straight into the database, the form is opened over it, and a table is then picked by digit or
 * tap; the tests check what the sale's FRList holds and whether the choice returns after payment
 * or ChangeTable(). Stored orders have to be in place before open(), which shows the form at once.
 * The last test leaves restaurant mode to check which cheque types a cashier's rights allow.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/dbusersdatamodule.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformtablesframe.h"
#include "core/ui/texttone.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

// Deletes put off with deleteLater() are delivered explicitly, and the rounds are repeated for
// events that handlers post in turn.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The sale screen in restaurant mode over a real register database.
class TablesFrameTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        Options->SetKassaMode(kmHoReCa);
        Options->SetTablesCount(5);
    }
    void TearDown() override
    {
        // Does nothing when the form has already deleted itself, as after Escape, because the
        // QPointer is null by then.
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        DBUsersDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open()
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
    }
    // Stores an open order of one row; OrderNumber carries the table. Two calls for the same table
    // make two cheques, whose sums the table's button adds up.
    void order(int table, const char *sum)
    {
        TCheck c;
        c.Status = csInOrder;
        c.OrderNumber = table;
        c.KassaNumber = Options->KassaNumber();
        auto *r = new TCheckRow;
        r->ProductName = r->Product.ShortName = "Борщ";
        r->Product.SetProductType(ptNotAlcohol);
        r->SetPrice(money(sum));
        r->SetQuantity(1);
        c.AddRow(r);
        ASSERT_TRUE(kassa->SaveCheck(c, false));
    }
    TKassaFormTablesFrame *tables() const { return qobject_cast<TKassaFormTablesFrame *>(form->ActiveFrame); }
    void key(Qt::Key k)
    {
        QTest::keyClick(form, k, Qt::NoModifier);
        settle();
    }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

TEST_P(TablesFrameTest, EachTableShowsItsOpenOrdersAndADigitOpensIt)
{
    ScriptedInteraction script;
    order(2, "1000.00");
    order(2, "500.00");
    open();
    ASSERT_TRUE(tables());
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_FALSE(form->OkCancelButtonsLayout->isVisible());
    EXPECT_EQ(tables()->TablesLabel->text(), "Выбор стола для обслуживания");
    const QList<QPushButton *> buttons = tables()->TableButtons();
    ASSERT_EQ(buttons.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Index 1 is table 2, whose orders of 1000.00 and 500.00 give 1500.00; the other four have
        // no orders and show 0.00.
        const bool busy = i == 1;
        EXPECT_EQ(buttons[i]->text(),
                  QString("Стол № %1\n\nСумма: %2").arg(i + 1).arg(busy ? "1500.00" : "0.00"));
        EXPECT_EQ(TextToneOf(buttons[i]) == TTextTone::Refusal, busy) << i;   // busy tables are red
        EXPECT_GE(buttons[i]->height(), 48);
        EXPECT_TRUE(buttons[i]->isVisible());
    }

    // Beyond the tables, zero and letters choose nothing.
    key(Qt::Key_7);
    key(Qt::Key_0);
    key(Qt::Key_A);
    EXPECT_TRUE(form->FramesTabShown());
    EXPECT_EQ(form->Sale().FRList->TableNumber(), 0);

    key(Qt::Key_3);
    EXPECT_FALSE(form->FramesTabShown());
    EXPECT_EQ(form->Sale().FRList->TableNumber(), 3);
    // Table 3 has no stored order, so this status comes from the choice itself.
    EXPECT_EQ(form->Sale().FRList->Status(), csInOrder);
}

TEST_P(TablesFrameTest, ATapOpensTheTablesOrderAndEscClosesTheSaleScreen)
{
    ScriptedInteraction script;
    order(2, "1500.00");
    open();
    ASSERT_TRUE(tables());
    QTest::mouseClick(tables()->TableButtons()[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(form->Sale().FRList->TableNumber(), 2);
    EXPECT_EQ(form->Sale().FRList->Summa(), money("1500.00"));

    // Back to the choice of tables, since Escape is to be tried there and not in an open order.
    form->Sale().ChangeTable();
    settle();
    ASSERT_TRUE(tables());
    key(Qt::Key_Escape);
    // A null QPointer means the form was destroyed; a form merely hidden would fail this.
    EXPECT_TRUE(form.isNull());
}

TEST_P(TablesFrameTest, EnterClosesTheTablesOrderAndTheChoiceComesBack)
{
    ScriptedInteraction script;
    Options->SetUseChange(false);
    TProduct p;
    p.ShortName = p.FullName = "Чай";
    p.Price = money("120.00");
    p.SetProductType(ptNotAlcohol);
    p.AddBarcode("4600000000011");
    kassa->SaveProduct(p, false);
    open();
    key(Qt::Key_4);
    form->onReceiveData("4600000000011");
    settle();
    ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
    key(Qt::Key_Return);   // the payment choice
    key(Qt::Key_Return);   // all in cash
    settle();
    // Looks in the database rather than on the screen: one cheque of table 4 with StatusCod 2, the
    // code of a closed cheque.
    EXPECT_EQ(count("select count(*) from CheckData where StatusCod = 2 and OrderNumber = 4"), 1);
    ASSERT_TRUE(tables());
    EXPECT_TRUE(form->FramesTabShown());
}

TEST_P(TablesFrameTest, ACashierWithoutReturnAndCorrectionRightsIsOfferedOnlyASale)
{
    // Replaces the restaurant mode of SetUp(), so the cheque type is asked for in an ordinary
    // sale.
    Options->SetKassaMode(kmSales);
    TDBUsersDataModule users;
    users.User.ReturnCheck = false;
    users.User.CorrectionCheck = false;
    ScriptedInteraction script({ScriptedInteraction::choose("Выберите новый тип чека", "Продажа")});
    open();
    // The users come in after open(), so the form is made without them and the rights count from
    // the button on.
    DBUsersDataModule = &users;
    Options->SetUseUsers(true);
    form->Sale().CheckTypeButtonClick();
    const auto asked = script.AskedSoFar();
    ASSERT_EQ(asked.size(), 1);
    // The whole list is compared, so an extra offer fails even though the script could still
    // choose "Продажа".
    EXPECT_EQ(asked[0].offered, QStringList{"Продажа"});
    EXPECT_EQ(form->Sale().FRList->CheckType(), ctSale);
}

INSTANTIATE_TEST_SUITE_P(SQLite, TablesFrameTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
