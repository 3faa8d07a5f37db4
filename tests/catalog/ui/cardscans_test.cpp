#include "catalog/catalogtestsupport.h"
#include "catalog/ui/catalogegaisreference.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/producteditframe.h"
#include "core/barcodeutils.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "core/valuelimits.h"
#include "egais/egaisproduct.h"
#include "kit/scriptedinteraction.h"
#include "kit/typedkeys.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using kit::ScriptedInteraction;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

QString ean(const QString &twelve)
{
    return twelve + EANCheckDigit(twelve);
}

// The EGAIS picker of the test: one beer, counted each time it opens.
struct BeerReference : TCatalogEGAISReference {
    bool PickProduct(QWidget *, TEGAISProduct &p, bool) override
    {
        ++opened;
        p.Cod = 7;
        p.AlcCod = QStringLiteral("0150320000007");
        p.ShortName = p.FullName = QStringLiteral("Пиво светлое");
        p.ProductVCode = QStringLiteral("261");
        return true;
    }
    int opened = 0;
};

class CardScanTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseUsers(false);
        Options->SetCanAddNewProduct(true);
        DBKassaDataModule = kassa.get();
        form = new TKassaSpravForm;
        form->resize(1024, 768);
        form->show();
        settle();
        form->AddProductButtonClick();
        settle();
    }
    void TearDown() override
    {
        delete form.data();
        settle();
        SetCatalogEGAISReference(nullptr);
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    TProductEditFrame &card() { return *form->ProductEditFrame; }
    QStringList storedAlcCodes(int cod)
    {
        db::Query q(kassa->KassaDatabase, "select AlcCode from ProductsAlcCodes where ProductCod = :C");
        q.bind("C", cod);
        QStringList out;
        while (q.next())
            out << q[0].toString();
        return out;
    }

    QPointer<TKassaSpravForm> form;
};

// A barcode typed into a card's field as a keyboard scanner types it is one
// of the card's barcodes, the field keeps what it held; a word typed by hand
// stays in the field. Before, the code went into the name.
TEST_P(CardScanTest, AScanTypedIntoACardsFieldIsABarcodeAndTypingStays)
{
    ASSERT_EQ(form->MainTabControl->currentWidget(), form->InfoTabItem);
    const QString first = ean("460000000071"), second = ean("460000000072");
    kit::typedByHand(card().ShortNameEdit, QStringLiteral("Kvas"), false);
    kit::scanTyped(card().ShortNameEdit, first);
    EXPECT_EQ(card().ShortNameEdit->text(), "Kvas");
    card().PriceEdit->setFocus();
    card().PriceEdit->setText("75");
    kit::scanTyped(card().PriceEdit, second);
    EXPECT_EQ(card().PriceEdit->text(), "75.00");   // the card shown again after the scan
    EXPECT_EQ(card().Product().Barcodes, QStringList({first, second}));
    EXPECT_EQ(card().ShortNameEdit->text(), "Kvas");
    EXPECT_EQ(card().BarcodesListView->ItemCount(), 2);
}

// A price no card can have (a barcode in the price field) is refused with a
// message and nothing is stored.
TEST_P(CardScanTest, APriceBeyondWhatItCanMeanIsRefused)
{
    card().ShortNameEdit->setText("Kvas");
    card().Product().AddBarcode(ean("460000000075"));
    card().PriceEdit->setText(ean("460000000076"));
    {
        ScriptedInteraction script({ScriptedInteraction::message(ValueLimits::PriceTooLarge())});
        EXPECT_FALSE(card().SaveProduct());
    }
    EXPECT_EQ(card().Product().Cod, 0);
    card().PriceEdit->setText("9999999.99");
    ScriptedInteraction none;
    EXPECT_TRUE(card().SaveProduct());
    EXPECT_GT(card().Product().Cod, 0);
}

// "Редактировать штрихкод" replaces the selected barcode by the one typed;
// with none selected it asks nothing.
TEST_P(CardScanTest, EditBarcodeReplacesTheSelectedOne)
{
    const QString old = ean("460000000081"), typed = ean("460000000082");
    card().Product().AddBarcode(old);
    card().UpdateBarcodes();
    ASSERT_TRUE(card().EditBarcodeButton);
    EXPECT_EQ(card().EditBarcodeButton->text(), "Редактировать штрихкод");
    {
        ScriptedInteraction none;
        card().EditBarcodeButton->click();
    }
    card().BarcodesListView->SetItemIndex(0);
    ScriptedInteraction script({ScriptedInteraction::type("Изменить штрихкод:", typed)});
    card().EditBarcodeButton->click();
    EXPECT_EQ(card().Product().Barcodes, QStringList{typed});
    ASSERT_EQ(card().BarcodesListView->ItemCount(), 1);
    EXPECT_EQ(card().BarcodesListView->Items().Item(0)->Text(), typed);
}

// A beer card saved without an EGAIS code asks for it: OK opens the EGAIS
// picker and the card is stored linked; "Отмена" stores it unlinked. Before,
// the answer was ignored.
TEST_P(CardScanTest, ABeerCardWithoutAnEGAISCodeOpensThePickerOnOK)
{
    Options->SetUseEGAIS(true);
    Options->SetSendBeerInEGAIS(true);
    BeerReference reference;
    SetCatalogEGAISReference(&reference);
    struct Case {
        const char *answer;
        int opened;
        QStringList codes;
    } cases[] = {{"Отмена", 0, {}}, {"OK", 1, {"0150320000007"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        reference.opened = 0;
        form->MainTabControl->setCurrentWidget(form->ListTabItem);
        form->AddProductButtonClick();
        card().NoAMButton->click();
        const QString name = QStringLiteral("Пиво ") + c.answer;
        card().ShortNameEdit->setText(name);
        card().Product().AddBarcode(ean(c.opened ? "460000000091" : "460000000092"));
        ScriptedInteraction script({ScriptedInteraction::answer("Выбрать товар из справочника ЕГАИС сейчас?", c.answer)});
        ASSERT_TRUE(card().SaveProduct());
        EXPECT_EQ(reference.opened, c.opened);
        ASSERT_GT(card().Product().Cod, 0);
        EXPECT_EQ(storedAlcCodes(card().Product().Cod), c.codes);
    }
}

MIRVALT_DB_TEST_SUITE(CardScanTest);

} // namespace
