// The inventory's hand-over of act documents to the act editor: the real
// editor sends them to the stand-in UTM, or is closed unsent.
#include "egais/workplace/ui/egaisinventform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "workplacescreenfixture.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

using namespace workplacetest;

namespace {

// Opens an inventory with one product: 5 recorded in register 2 and 1 counted, a shortage of 4.
// The tests change that row through row, press the form's hand-over buttons and compare what the
// editor received with what the UTM took and the database kept.
class InventHandOverTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip or fatal failure in the base set-up ends only that function, so it is asked about
        // here; form then stays null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        form = new TEGAISInventForm(facade, nullptr);
        form->resize(1024, 768);
        form->show();
        form->NewButton->click();
        TEGAISProduct p;
        p.AlcCod = "ALCA";
        p.FullName = "Водка";
        p.ProductVCode = "200";
        const int cod = egais->SaveProduct(p, true);
        auto r = std::make_unique<TEGAISRow>();
        facade.DBDataModule().LoadProduct(cod, r->Product);
        r->Registr = 2;
        r->Quantity = 5;
        r->RealQuantity = 1;
        // The row goes into the database under the inventory's Cod and then into the form's own
        // list, so storedInvent() and the screen start from the same numbers.
        facade.DBDataModule().InventSaveRow(form->Invent()->Cod, *r);
        // Taken before the move: the vector takes over the pointer, not the object, so this
        // address stays good while the row is in the list.
        row = r.get();
        form->Invent()->Rows.push_back(std::move(r));
    }
    void TearDown() override
    {
        if (form)
            delete form.data();
        ScreenTest::TearDown();
    }
    std::unique_ptr<TEGAISInvent> storedInvent()
    {
        auto i = std::make_unique<TEGAISInvent>();
        // Read afresh from the database, so the checks are on what was stored and not on what the
        // form holds in memory.
        egais->LoadInvent(form->Invent()->Cod, *i, false);
        return i;
    }
    // The editor once it shows: a copy of the document it got and its page,
    // then, on the kind page the kind chosen, the act sent or the editor closed.
    std::unique_ptr<QTimer> editor(bool send, int kind = 0)
    {
        seen.reset();
        // Keep the returned timer until the click that opens the editor has come back; destroying
        // it ends the wait. Clearing seen first lets a null seen afterwards mean that no editor
        // opened.
        return onceShown<TEGAISRestsAddForm>([this, send, kind](TEGAISRestsAddForm *e) {
            seen = std::make_unique<TEGAISRests>();
            // Copied before anything is chosen on the form, so seen holds the document as handed
            // over, not as sent.
            seen->Assign(e->Rests());
            kindPage = e->MainTabControl->currentWidget() == e->DocTypeTabItem;
            if (!send) {
                e->close();
                return;
            }
            for (int i = 0; kindPage && i < e->DocTypeListBox->count(); ++i)
                if (e->DocTypeListBox->item(i)->data(workplacelist::TagRole).toInt() == kind &&
                    !e->DocTypeListBox->item(i)->data(workplacelist::HeaderRole).toBool()) {
                    tap(e->DocTypeListBox, e->DocTypeListBox->item(i));
                    break;
                }
            e->SendEgaisButton->click();
            e->SendActListBoxItem->click();
        });
    }
    int lastDocCod() { return count("select max(Cod) from Docs"); }
    QPointer<TEGAISInventForm> form;
    TEGAISRow *row = nullptr;
    std::unique_ptr<TEGAISRests> seen;
    bool kindPage = false;
};

TEST_P(InventHandOverTest, ASentShopWriteOffRecordsItsKeyAndAskedAgainNextTime)
{
    // The editor tells of the send; the inventory does not tell it again.
    SI ui({SI::message("Акт отправлен.\rНе забудьте обновить остатки")});
    {
        auto timer = editor(true);
        form->WriteOffButton->click();
    }
    ASSERT_TRUE(seen);
    EXPECT_FALSE(kindPage);
    EXPECT_EQ(seen->DocType, 19);
    ASSERT_EQ(seen->Rows.size(), 1u);
    // 5 recorded less 1 counted.
    EXPECT_DOUBLE_EQ(seen->Rows[0]->Quantity, 4);
    ASSERT_FALSE(stand.issued().isEmpty());
    EXPECT_EQ(stand.issued().last().path, "/opt/in/ActWriteOffShop_v2");
    const int act = lastDocCod();
    EXPECT_EQ(edb().query("select DocType from Docs where Cod = " + QString::number(act)).scalar().toInt(), 19);
    EXPECT_TRUE(storedInvent()->ActWriteOffSended);
    EXPECT_EQ(storedInvent()->ActWriteOffCod, act);
    EXPECT_TRUE(form->WriteOffCheck->isChecked());
    EXPECT_TRUE(form->WriteOffInfoButton->isVisible());
    // The second time it asks first; Cancel ends it before any editor.
    ui.Expect(SI::answer("Акт списания уже отправлялся по этой инвентаризации! Продолжить?", "Отмена"));
    // Armed although no editor should come: if one did, it would fill seen and be closed rather
    // than hold up the test.
    auto timer = editor(false);
    form->WriteOffButton->click();
    EXPECT_FALSE(seen);
}

TEST_P(InventHandOverTest, ACancelledEditorSetsNoFlagAndNothingToWriteOffOpensNone)
{
    SI ui({SI::message("Ошибка отправки акта.\rПользователь отменил создание документа")});
    {
        auto timer = editor(false);
        form->WriteOffButton->click();
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(stand.issued().isEmpty());
    EXPECT_FALSE(storedInvent()->ActWriteOffSended);
    EXPECT_EQ(storedInvent()->ActWriteOffCod, 0);
    // A shortage that rounds to nothing makes no act.
    row->RealQuantity = 4.99996;
    // 5 - 4.99996 leaves 0.00004. The row is changed in memory alone, through the pointer kept by
    // SetUp.
    ui.Expect(SI::message("В инвентаризации нет товаров подлежащих списанию!"));
    auto timer = editor(false);
    form->WriteOffButton->click();
    EXPECT_FALSE(seen);
}

TEST_P(InventHandOverTest, TheCountedGoodsGoToTheEditorsKindPage)
{
    SI ui({SI::message("В инвентаризации нет посчитанных товаров с указанным регистром!"),
           SI::message("Акт отправлен.\rНе забудьте обновить остатки"),
           SI::message("Документ отправлен.\rНе забудьте обновить остатки")});
    {
        // The row is in register 2 and that register is not chosen yet, so the form finds nothing
        // counted.
        auto timer = editor(false);
        form->CreateDocButton->click();
        EXPECT_FALSE(seen);
    }
    // Unmarked goods: a shop write-off of them needs no marks.
    edb().exec("update EGAISProducts set ProductVCode = '261' where AlcCod = 'ALCA'");
    // The product code is changed in the row as well, since the update above reaches the table
    // alone and the form holds rows already loaded.
    row->Product.ProductVCode = "261";
    form->Reg2Radio->click();
    {
        auto timer = editor(true, 19);
        form->CreateDocButton->click();
    }
    ASSERT_TRUE(seen);
    EXPECT_TRUE(kindPage);
    // Still without a kind, since the copy was made before kind 19 was tapped.
    EXPECT_EQ(seen->DocType, -1);
    ASSERT_FALSE(stand.issued().isEmpty());
    EXPECT_EQ(stand.issued().last().path, "/opt/in/ActWriteOffShop_v2");
    EXPECT_EQ(storedInvent()->ActWriteOffReg1Cod, lastDocCod());
}

MIRVALT_DB_TEST_SUITE(InventHandOverTest);

} // namespace
