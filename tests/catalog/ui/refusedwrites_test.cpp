/*
 * Makes the database refuse writes to five tables, then saves or deletes through each screen in a
 * table of cases and checks the message that follows. The records to edit and delete are stored
 * before the refusal begins, since they could not be stored after it. Each case opens its own
 * form, and a scripted interaction takes the place of the user at the one dialog expected. The
 * forms stay alive until the cases are done and are deleted before the data module goes.
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/discountform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "catalog/ui/restrictdateslistform.h"
#include "catalog/catalogtestsupport.h"
#include "catalog/cloudrecords.h"
#include "catalogui.h"
#include "kit/scriptedinteraction.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>

using namespace catalogui;

namespace {

// Every save and delete of the goods and reference screens, with the
// database refusing the write: the user is told why, nothing passes as done.
class RefusedWritesTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both options are set here, so the screens do not depend on whatever values they held
        // before.
        Options->SetUseUsers(false);
        Options->SetUseCloudSprav(false);
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
        catalogtest::createEgaisTables(kassa->KassaDatabase);
    }
    void TearDown() override
    {
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    template <class TForm>
    TForm *shown(TForm *form)
    {
        // Created without a parent, the forms are kept in the list so that the end of the test can
        // delete them. The template returns the form's own type, giving cases access to its
        // widgets.
        forms << form;
        form->resize(1024, 768);
        form->show();
        settle();
        return form;
    }
    // A tap on the list item of the code, as the user opens it.
    static void tap(TBaseListForm *form, int cod)
    {
        form->repaint();
        settle();
        // Rows are matched by Tag, which holds the record's code. If none matches nothing is
        // tapped, and the assertion below fails because the item page did not open.
        for (int i = 0; i < form->ItemsListView->ItemCount(); ++i)
            if (form->ItemsListView->Items().Item(i)->Tag == cod) {
                form->ItemsListView->SetItemIndex(i);
                form->ItemsListView->OnItemClick(form->ItemsListView, form->ItemsListView->Items().Item(i));
            }
        settle();
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->ItemTabItem);
    }
    std::unique_ptr<TDBKassaDataModule> kassa;
    // A QPointer turns null when its widget is destroyed, so a form that is already gone is not
    // deleted a second time.
    QList<QPointer<QWidget>> forms;
};

TEST_P(RefusedWritesTest, EverySaveAndDeleteSaysWhyItFailed)
{
    TContragent partner;
    partner.ShortName = "Альфа";
    kassa->SaveContragent(partner);
    TCloudSaleRestrictDate period;
    period.fFromDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    period.fToDate = QDateTime(QDate(2026, 1, 2), QTime(0, 0));
    period.fProductTypes = "100";
    kassa->SaveSaleRestrictDate(period);
    // From here on inserts, edits and deletes in these tables fail. The codes of partner and
    // period were filled in by the saves above and are used by the cases.
    for (const char *table : {"Contragents", "SaleRestrictDates", "Cards", "CardTypes", "Products"})
        kit::RefuseWrites(conn(), table);

    struct Case {
        const char *name;
        // The start of the message the user must see; the database's own reason is checked
        // separately in the loop.
        const char *told;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"partner saved", "Ошибка сохранения: ",
         [&] {
             auto *f = shown(new TContragentsListForm);
             f->NewButton->click();
             f->ShortNameEdit->setText("Гамма");
             f->SaveItemButton->click();
             EXPECT_EQ(f->MainTabControl->currentWidget(), f->ItemTabItem);   // the typed card stays
         }},
        {"partner deleted", "Ошибка удаления: ",
         [&] {
             auto *f = shown(new TContragentsListForm);
             f->EditItem(partner.Cod);
             f->DeleteButton->click();
         }},
        {"sale restriction saved", "Ошибка сохранения: ",
         [&] {
             auto *f = shown(new TRestrictDatesListForm);
             tap(f, period.Cod);
             f->SaveItemButton->click();
         }},
        {"sale restriction deleted", "Ошибка удаления: ",
         [&] {
             auto *f = shown(new TRestrictDatesListForm);
             tap(f, period.Cod);
             f->DeleteButton->click();
         }},
        {"card saved from the cards list", "Ошибка сохранения: ",
         [&] {
             auto *f = shown(new TDiscountCardsListForm);
             f->NewButton->click();
             f->SaveItemButton->click();
         }},
        {"card type saved", "Ошибка сохранения: ",
         [&] {
             auto *f = shown(new TDiscountForm);
             f->CardTypesButton->click();
             f->AddCardTypeButton->click();
             f->CardTypeNameEdit->setText("Простая");
             f->CardTypeProcEdit->setText("5");
             f->SaveCardButton->click();
             // The failed save leaves the card type's page open, so what was typed is still there.
             EXPECT_EQ(f->MainTabControl->currentWidget(), f->CardTypeInfoTabItem);
         }},
        {"new product's barcode made", "Ошибка сохранения товара: ",
         [&] {
             auto *f = shown(new TProductCreateMasterForm);
             f->onReceiveData(QString());
             f->FullNameEdit->setText("Пирог");
             // Making a barcode for a new product first has to save it, so the message is the one
             // for a failed product save.
             f->CreateBarcodeButtonClick();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the action so that it is in place when the dialog appears, and anew for
        // each case so that the count starts from zero.
        kit::ScriptedInteraction script({kit::ScriptedInteraction::message(QString::fromUtf8(c.told))});
        c.act();
        // Exactly one dialog is allowed: none would mean a silent failure, and a second one fails
        // the case too. The assertion also guards the index used next.
        ASSERT_EQ(script.AskedSoFar().size(), 1);
        EXPECT_TRUE(script.AskedSoFar()[0].text.contains(kit::RefusedWriteText)) << script.AskedSoFar()[0].text.toStdString();
    }
    for (const QPointer<QWidget> &f : forms)
        delete f.data();
}

MIRVALT_DB_TEST_SUITE(RefusedWritesTest);

} // namespace
