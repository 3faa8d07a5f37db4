// The inventory's hand-over of act documents to the act editor (through the
// editor's stand-in here; they belong with the real editor's tests).
#include "egais/workplace/ui/egaisinventform.h"
#include "egais/workplace/ui/workplacestandins.h"
#include "workplacescreenfixture.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace workplacetest;

namespace {

class InventHandOverTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TEGAISRestsAddForm::LastDocument().reset();
        TEGAISRestsAddForm::Result() = false;
        TEGAISRestsAddForm::StoredCod() = 0;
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
        facade.DBDataModule().InventSaveRow(form->Invent()->Cod, *r);
        row = r.get();
        form->Invent()->Rows.push_back(std::move(r));
    }
    void TearDown() override
    {
        TEGAISRestsAddForm::StoredCod() = 0;
        TEGAISRestsAddForm::Result() = false;
        if (form)
            delete form.data();
        ScreenTest::TearDown();
    }
    std::unique_ptr<TEGAISInvent> storedInvent()
    {
        auto i = std::make_unique<TEGAISInvent>();
        egais->LoadInvent(form->Invent()->Cod, *i, false);
        return i;
    }
    QPointer<TEGAISInventForm> form;
    TEGAISRow *row = nullptr;
};

TEST_P(InventHandOverTest, ASentShopWriteOffRecordsItsKeyAndAskedAgainNextTime)
{
    TEGAISRestsAddForm::Result() = true;
    TEGAISRestsAddForm::StoredCod() = 77;
    SI ui({SI::message("Акт отправлен.\rНе забудьте обновить остатки")});
    form->WriteOffButton->click();
    ASSERT_TRUE(TEGAISRestsAddForm::LastDocument());
    EXPECT_EQ(TEGAISRestsAddForm::LastDocument()->DocType, 19);
    ASSERT_EQ(TEGAISRestsAddForm::LastDocument()->Rows.size(), 1u);
    EXPECT_DOUBLE_EQ(TEGAISRestsAddForm::LastDocument()->Rows[0]->Quantity, 4);
    EXPECT_EQ(WorkplaceStandInCalls().last(), "TEGAISRestsAddForm.CreateDocument doc 0");
    EXPECT_TRUE(storedInvent()->ActWriteOffSended);
    EXPECT_EQ(storedInvent()->ActWriteOffCod, 77);
    EXPECT_TRUE(form->WriteOffCheck->isChecked());
    EXPECT_TRUE(form->WriteOffInfoButton->isVisible());
    // The second time it asks first; Cancel ends it.
    ui.Expect(SI::answer("Акт списания уже отправлялся по этой инвентаризации! Продолжить?", "Отмена"));
    TEGAISRestsAddForm::LastDocument().reset();
    form->WriteOffButton->click();
    EXPECT_FALSE(TEGAISRestsAddForm::LastDocument());
}

TEST_P(InventHandOverTest, ACancelledEditorOrNoStoredActSetsNoFlag)
{
    SI ui({SI::message("Ошибка отправки акта.\rПользователь отменил создание документа")});
    form->WriteOffButton->click();
    EXPECT_FALSE(storedInvent()->ActWriteOffSended);
    // A send that stored no document (key below 1) records nothing.
    TEGAISRestsAddForm::Result() = true;
    TEGAISRestsAddForm::StoredCod() = 0;
    form->WriteOffButton->click();
    EXPECT_FALSE(storedInvent()->ActWriteOffSended);
    EXPECT_EQ(storedInvent()->ActWriteOffCod, 0);
    // A shortage that rounds to nothing makes no act.
    row->RealQuantity = 4.99996;
    ui.Expect(SI::message("В инвентаризации нет товаров подлежащих списанию!"));
    TEGAISRestsAddForm::LastDocument().reset();
    form->WriteOffButton->click();
    EXPECT_FALSE(TEGAISRestsAddForm::LastDocument());
}

TEST_P(InventHandOverTest, TheCountedGoodsGoToTheEditorsKindPage)
{
    TEGAISRestsAddForm::Result() = true;
    TEGAISRestsAddForm::StoredCod() = 12;
    SI ui({SI::message("В инвентаризации нет посчитанных товаров с указанным регистром!"),
           SI::message("Документ отправлен.\rНе забудьте обновить остатки")});
    form->CreateDocButton->click();
    EXPECT_FALSE(TEGAISRestsAddForm::LastDocument());
    form->Reg2Radio->click();
    form->CreateDocButton->click();
    ASSERT_TRUE(TEGAISRestsAddForm::LastDocument());
    EXPECT_EQ(TEGAISRestsAddForm::LastDocument()->DocType, -1);
    EXPECT_EQ(WorkplaceStandInCalls().last(), "TEGAISRestsAddForm.CreateDocument doc 1");
    EXPECT_EQ(storedInvent()->ActWriteOffReg1Cod, 12);
}

MIRVALT_DB_TEST_SUITE(InventHandOverTest);

} // namespace
