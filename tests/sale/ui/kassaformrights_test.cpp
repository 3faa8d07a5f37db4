// The check view's picks and refusals by the cashier's rights, and the rows
// of an archived receipt taken into a return with "Из чека (F4)".

#include "catalog/catalogtestsupport.h"
#include "catalog/checkrow.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/productcreatemasterform.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaformfaceframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using catalogtest::money;
using kit::ScriptedInteraction;

namespace {

// Deferred deletes are sent explicitly because processEvents by itself can leave objects passed to
// deleteLater alive. Handlers may post further events or deletes, so the round runs three times:
// what the first round posts is delivered in the second.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

const QString Tea = QStringLiteral("4600000000011");

// Fixture that runs the real sale form over the test register database. The form and its helpers
// reach the database through global pointers, so SetUp fills these before any form exists and
// TearDown clears them after the form has gone. Tests call open() themselves, since rights and
// archived receipts have to be in place first.
class KassaFormRightsTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked again here before kassa is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        // The program's users module over the register database: the sale
        // screen reads scanned user cards from it.
        users.ConnnectDB(false);
        DBUsersDataModule = &users;
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(true);
        Options->SetUseEGAIS(false);
        // Full rights are the starting point; a test that needs fewer switches off single ones
        // before it calls open().
        users.User.SetAllRights(true);
        TProduct tea;
        tea.ShortName = tea.FullName = QStringLiteral("Чай");
        tea.Price = money("120.00");
        tea.SetProductType(ptNotAlcohol);
        tea.AddBarcode(Tea);
        kassa->SaveProduct(tea, false);
    }
    void TearDown() override
    {
        // The form holds a reference to the register database, so it goes first, then its pending
        // events, and only then the store and the global pointers. If the test has already deleted
        // the form, the QPointer is null and the delete does nothing.
        delete form.data();
        settle();
        store.reset();
        DBUsersDataModule = nullptr;
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open()
    {
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        // Set before settle() lets events run, so that the list of registers checked below is
        // built from TNonFR objects and not from real devices.
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        settle();
        // An ASSERT in this helper leaves only open(); the calling test is marked failed but
        // carries on with its next line.
        ASSERT_TRUE(form->Sale().FRList);
        ASSERT_TRUE(face());
    }
    TKassaFormFaceFrame *face() const { return qobject_cast<TKassaFormFaceFrame *>(form->KassaFormFaceFrame); }
    // isVisibleTo ignores whether the form itself is on screen, so the answer depends only on what
    // was hidden between the widget and the form.
    bool shown(QWidget *w) const { return w->isVisibleTo(form); }

    // A receipt of the archive: two rows, paid in cash, of that status.
    int archived(TCheckStatus status)
    {
        TCheck c;
        c.Smena = 4;
        c.DocNumber = 17;
        c.CheckType = ctSale;
        c.Status = status;
        c.DocDate = QDateTime(QDate(2026, 3, 2), QTime(11, 30));
        c.FRSerialNumber = QStringLiteral("Виртуальная касса № 1");
        c.FNSerialNumber = QStringLiteral("-");
        c.Kassir = QStringLiteral("Иванова");
        c.FRPrinted = status == csDone;
        struct R {
            const char *name, *price;
            double quantity;
        };
        for (const R &r : {R{"Кофе молотый", "450.00", 2}, R{"Сахар", "60.00", 1}}) {
            auto *row = new TCheckRow;
            row->Product.ShortName = QString::fromUtf8(r.name);
            row->ProductName = row->Product.ShortName;
            row->SetPrice(money(r.price));
            row->SetQuantity(r.quantity);
            c.AddRow(row);
        }
        // One payment covers the whole receipt, 2 x 450.00 + 1 x 60.00 = 960.00, so it has to be
        // added after the rows.
        c.PayList.AddPay(0, c.Summa(), -1);
        kassa->SaveCheck(c, false);
        // The code is read only after SaveCheck; callers use it to find the receipt in the archive
        // list and in the tables.
        return c.Cod;
    }

    // What opens modally on the key or tap: closed at once, its kind noted.
    // Pick: the archive's receipt of that code is chosen instead.
    void watchOpened(int pick = 0)
    {
        opened.clear();
        QTimer::singleShot(0, form, [this, pick] {
            if (auto *wizard = form->findChild<TProductCreateMasterForm *>()) {
                opened << "wizard";
                wizard->close();
            }
            if (auto *arhiv = archive()) {
                opened << "archive";
                // If the receipt can't be found the archive is closed all the same, otherwise its
                // modal loop would never return and the test would hang.
                if (pick && choose(*arhiv, pick))
                    arhiv->SelectButton->click();
                else
                    arhiv->close();
            }
        });
    }
    // The archive has no meta-object of its own: found among the forms.
    TKassaArhivForm *archive() const
    {
        // The visibility check passes over an archive that was closed but is still a child of the
        // form.
        for (TBaseForm *f : form->findChildren<TBaseForm *>())
            if (auto *arhiv = dynamic_cast<TKassaArhivForm *>(f); arhiv && arhiv->isVisible())
                return arhiv;
        return nullptr;
    }
    static bool choose(TKassaArhivForm &arhiv, int cod)
    {
        TAppearanceListViewItems &items = arhiv.ArhivListView->Items();
        // The archive list is filled in portions, so a receipt not found yet may come with the
        // next AddNextCheck. The limit of 50 passes ends the search for a code that never appears.
        for (int read = 0; read < 50; ++read) {
            // Only items with Purpose None are receipts to pick; a header or other service item
            // could carry the same Tag by chance.
            for (int i = 0; i < items.Count(); ++i)
                if (items.Item(i)->Purpose() == TListItemPurpose::None && items.Item(i)->Tag == cod) {
                    arhiv.ArhivListView->SetItemIndex(i);
                    return true;
                }
            arhiv.AddNextCheck();
        }
        return false;
    }

    TDBUsersDataModule users;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
    QStringList opened;
};

// A return on a sale takes that sale's rows with "Из чека (F4)", by its key
// and by its button; the archive offers every receipt, and a deferred one is
// refused there (it comes back only through the deferred list).
TEST_P(KassaFormRightsTest, AReturnTakesTheRowsOfAnArchivedSaleFromCheck)
{
    const QString deferredRefusal = "Нельзя загрузить этот отложенный чек! Используйте для работы с отложенными "
                                    "чеками кнопку Сервис - Из отложенных";
    const int sale = archived(csDone);
    const int deferred = archived(csLayOff);
    struct Case {
        const char *how;
        // The code to pick in the archive, and the rows the return should then hold; 0 rows marks
        // the case that is refused with a message.
        int pick;
        int rows;
    } cases[] = {{"F4", sale, 2}, {"button", sale, 2}, {"F4", deferred, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.pick == sale ? " sale" : " deferred"));
        // The script must exist before the type button is clicked, because that click asks for the
        // new receipt type and the answer comes from here.
        ScriptedInteraction script({ScriptedInteraction::choose("Выберите новый тип чека", "Возврат продажи")});
        if (!c.rows)
            script.Expect(ScriptedInteraction::message(deferredRefusal));
        open();
        form->Sale().CheckTypeButtonClick();
        ASSERT_EQ(form->Sale().FRList->CheckType(), ctReturn);
        ASSERT_TRUE(shown(face()->AddFromCheckButton));
        EXPECT_EQ(face()->AddFromCheckButton->text(), "Из чека (F4)");
        EXPECT_GE(face()->AddFromCheckButton->height(), 48);
        watchOpened(c.pick);
        if (QByteArray(c.how) == "F4")
            QTest::keyClick(form, Qt::Key_F4);
        else
            face()->AddFromCheckButton->click();
        settle();
        // Holds for the deferred receipt too: the archive does open, and the refusal comes only
        // after the pick.
        EXPECT_EQ(opened, QStringList{"archive"});
        TFRList &list = *form->Sale().FRList;
        EXPECT_EQ(list.CheckType(), ctReturn);
        ASSERT_EQ(list.RowsCount(), c.rows);
        EXPECT_EQ(face()->RowsListView->Items().Count(), c.rows);
        if (c.rows) {
            const TCheck &check = *list[0]->Check;
            EXPECT_EQ(check.ParentCheckCod, sale);
            EXPECT_EQ(check.ParentCheckSumma, money("960.00"));
            EXPECT_EQ(check.GetRow(0)->Name(), "Кофе молотый");
            EXPECT_DOUBLE_EQ(check.GetRow(0)->Quantity(), 2.0);
            EXPECT_EQ(check.GetRow(0)->Price(), money("450.00"));
            EXPECT_EQ(check.GetRow(1)->Name(), "Сахар");
            EXPECT_EQ(list.Summa(), money("960.00"));
            // Stored with the open return, the source left as it was.
            EXPECT_EQ(count(QString("select count(*) from CheckRows r join CheckData c on c.Cod = r.CheckCod "
                                    "where c.StatusCod = 0 and c.ChecktypeCod = %1").arg(int(ctReturn))),
                      2);
            EXPECT_EQ(count(QString("select count(*) from CheckRows where CheckCod = %1").arg(sale)), 2);
        }
        EXPECT_EQ(count(QString("select count(*) from CheckData where Cod = %1").arg(deferred)), 1);
        form->Sale().CancelCheck();
        delete form.data();
        settle();
    }
}

// A cashier is offered what the rights allow, and a key of what is not
// allowed does nothing, asks nothing and opens nothing.
TEST_P(KassaFormRightsTest, ACashiersRightsDecideTheChecksButtonsAndKeys)
{
    struct Case {
        const char *name;
        bool cancel, addProduct, fromCheck;
    } cases[] = {{"every right", true, true, true},
                 {"no CancelCheck", false, true, true},
                 {"no addProduct", true, false, true},
                 {"no addFromCheck", true, true, false},
                 {"none of them", false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset first, so that a right switched off in the previous case doesn't carry over into
        // this one.
        users.User.SetAllRights(true);
        users.User.CancelCheck = c.cancel;
        users.User.addProduct = c.addProduct;
        users.User.addFromCheck = c.fromCheck;
        ScriptedInteraction script;
        // The question is expected only when the right is there. "Нет" keeps the receipt open with
        // its row, which the F1 and F4 steps below still need.
        if (c.cancel)
            script.Expect(ScriptedInteraction::answer("Отменить чек?", "Нет"));
        open();
        form->onReceiveData(Tea);
        settle();
        ASSERT_EQ(form->Sale().FRList->RowsCount(), 1);
        EXPECT_EQ(shown(face()->CancelCheckButton), c.cancel);
        EXPECT_EQ(shown(face()->NewProductButton), c.addProduct);
        EXPECT_EQ(shown(face()->AddFromCheckButton), c.fromCheck);
        EXPECT_TRUE(shown(face()->AddFromSpravButton));
        EXPECT_TRUE(shown(face()->ProductChoiseRectangle));

        QTest::keyClick(form, Qt::Key_F3);
        settle();
        // Counts the questions asked: one with the right, none without it, so a key that asks and
        // then refuses would fail here.
        EXPECT_EQ(script.AskedSoFar().size(), c.cancel ? 1 : 0);
        EXPECT_FALSE(form->Sale().FRList->Closed);
        EXPECT_EQ(form->Sale().FRList->RowsCount(), 1);

        watchOpened();
        QTest::keyClick(form, Qt::Key_F1);
        settle();
        EXPECT_EQ(opened, c.addProduct ? QStringList{"wizard"} : QStringList{});

        watchOpened();
        QTest::keyClick(form, Qt::Key_F4);
        settle();
        EXPECT_EQ(opened, c.fromCheck ? QStringList{"archive"} : QStringList{});
        // The archive was closed without a pick, so the scanned tea is still the only row.
        EXPECT_EQ(form->Sale().FRList->RowsCount(), 1);
        delete form.data();
        settle();
    }
}

// A correction receipt takes no goods from another receipt or the catalogue.
TEST_P(KassaFormRightsTest, ACorrectionReceiptOffersNoPicks)
{
    ScriptedInteraction script;
    open();
    ASSERT_TRUE(shown(face()->AddFromCheckButton));
    // The type is set on the list directly and not through the button, so SetButtons is called by
    // hand before the buttons are looked at.
    form->Sale().FRList->SetCheckType(ctCorrectSale);
    face()->SetButtons();
    EXPECT_FALSE(shown(face()->AddFromCheckButton));
    EXPECT_FALSE(shown(face()->AddFromSpravButton));
    // Going back to a sale shows that the buttons return and are not hidden for good.
    form->Sale().FRList->SetCheckType(ctSale);
    face()->SetButtons();
    EXPECT_TRUE(shown(face()->AddFromCheckButton));
    EXPECT_TRUE(shown(face()->AddFromSpravButton));
}

// Value-parameterized tests run only when instantiated; here they run on SQLite alone, with the
// dialect's name in the test name.
INSTANTIATE_TEST_SUITE_P(SQLite, KassaFormRightsTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
