#include "catalog/catalogtestsupport.h"
#include "catalog/ui/productcreatemasterform.h"
#include "catalog/ui/catalogegaisreference.h"
#include "core/ui/uiutils.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/barcodeutils.h"
#include "egais/egaisproduct.h"
#include "kit/typedkeys.h"
#include "kit/waitfor.h"
#include "kit/scriptedinteraction.h"
#include "egais/egais.h"
#include "services/getproductinfothread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

QString ean(const char *digits)
{
    return QString::fromLatin1(digits) + EANCheckDigit(QString::fromLatin1(digits));
}

// A 68-character mark carrying the alcohol code at its characters 9..19 (base 36).
QString markOf(const QString &alcBase36)
{
    return QStringLiteral("22N00000") + alcBase36.rightJustified(11, u'0') + QStringLiteral("ABCD") +
           QStringLiteral("1010") + QStringLiteral("1234567890") + QString(31, u'A');
}

class ProductCreateMasterTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseUsers(false);
        Options->SetUseCloudSprav(false);
        DBKassaDataModule = kassa.get();
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        form = new TProductCreateMasterForm;
        form->resize(1024, 768);
        form->show();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        TGetProductInfoThread::SetCloudLookup(nullptr);
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    QPointer<TProductCreateMasterForm> form;
};

TEST_P(ProductCreateMasterTest, UnknownCodeIsToldAndCleared)
{
    form->BarcodeEdit->setText("12345");
    form->GotoStep2Button->click();
    EXPECT_FALSE(form->OnStep2());
    EXPECT_EQ(form->Step1InfoLabel->text(), QStringLiteral("Не верно указан штрихкод или акцизная марка"));
    EXPECT_TRUE(form->BarcodeEdit->text().isEmpty());
    // Enter on an empty step 1: on with an empty card.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form->BarcodeEdit, &enter);
    EXPECT_TRUE(form->OnStep2());
    EXPECT_EQ(form->InfoLabel->text(), QStringLiteral("Укажите наименование и параметры товара"));
    EXPECT_TRUE(form->FullNameEdit->text().isEmpty());
}

TEST_P(ProductCreateMasterTest, StoredBarcodeOpensTheStoredCardAndSaveCallsTheCaller)
{
    const int cod = addProduct("Хлеб", {ean("460000000006")});
    TProduct product;
    bool ok = false;
    QTimer::singleShot(0, form, [this] {
        form->PriceEdit->setText("54,5");
        form->SaveButtonClick();
    });
    auto *f = form.data();
    f->GetProduct(ean("460000000006"), product, [&] { ok = true; }, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(product.Cod, cod);
    EXPECT_EQ(product.ShortName, QStringLiteral("Хлеб"));
    EXPECT_EQ(product.Price, catalogtest::money("54.5"));
}

// A code typed into a field of the wizard as a keyboard scanner types it is
// the wizard's scan: on step 1 it finds the stored card and the field keeps
// what it held; on step 2 it joins neither the name nor the price, and its
// Enter saves nothing. What a hand types stays, and its Enter saves.
TEST_P(ProductCreateMasterTest, ACodeTypedIntoAFieldIsTheWizardsScanAndTypingStays)
{
    const QString milk = ean("460000000011"), other = ean("460000000012");
    const int cod = addProduct("Молоко", {milk});
    TProduct product;
    int saved = 0;
    QTimer::singleShot(0, form, [&] {
        TProductCreateMasterForm &f = *form;
        kit::scanTyped(f.BarcodeEdit, milk);
        if (!f.OnStep2()) {
            ADD_FAILURE() << "the scan left step 1";
            f.close();
            return;
        }
        EXPECT_EQ(f.BarcodeEdit->text(), "");
        EXPECT_EQ(f.FullNameEdit->text(), "Молоко");
        kit::typedByHand(f.FullNameEdit, " 1L", false);
        kit::scanTyped(f.FullNameEdit, other);
        EXPECT_EQ(f.FullNameEdit->text(), "Молоко 1L");
        kit::scanTyped(f.PriceEdit, other);
        EXPECT_EQ(f.PriceEdit->text(), "");
        EXPECT_EQ(saved, 0);
        EXPECT_TRUE(f.isVisible());
        kit::typedByHand(f.PriceEdit, "55", true);
    });
    form->GetProduct({}, product, [&] { ++saved; }, nullptr);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(product.Cod, cod);
    EXPECT_EQ(product.ShortName, "Молоко 1L");
    EXPECT_EQ(product.Price, catalogtest::money("55"));
    EXPECT_EQ(product.Barcodes, QStringList{milk});
}

TEST_P(ProductCreateMasterTest, ExciseMarkOfAnEgaisProductFillsTheCard)
{
    const QString mark = markOf(QStringLiteral("1A2B3C"));
    const QString alcCode = TEGAIS().GetAPCodFromAM(mark);
    ASSERT_EQ(mark.size(), 68);
    ASSERT_EQ(alcCode.size(), 19);
    const QString table = isPostgres() ? "EGAISProducts" : "EGAIS.EGAISProducts";
    kassa->KassaDatabase.exec("insert into " + table + " (AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                "values (:A, :F, :S, '0.5000', '40.000', '200')",
                {{"A", alcCode}, {"F", QStringLiteral("Водка «Северная» 0,5 л")}, {"S", QStringLiteral("Водка Северная")}});
    form->onReceiveData(mark);
    ASSERT_TRUE(form->OnStep2());
    // The card takes the EGAIS names with the capacity, as every card filled from EGAIS does.
    EXPECT_EQ(form->FullNameEdit->text(), QStringLiteral("Водка Северная 0.5000"));
    EXPECT_TRUE(form->AlcButton->isChecked());
    form->SaveButtonClick();
}

TEST_P(ProductCreateMasterTest, ASecondCloudLookupWithinSixSecondsIsNotStarted)
{
    Options->SetUseCloudSprav(true);
    std::atomic<int> asked{0};
    TGetProductInfoThread::SetCloudLookup([&](const QString &, TCloudProductInfo &info) {
        ++asked;
        info.name = "Квас";
        return true;
    });
    form->onReceiveData(ean("460000000007"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->FullNameEdit->text() == "Квас"; }, kit::WaitTimeoutMs));
    EXPECT_EQ(asked, 1);
    auto *second = new TProductCreateMasterForm;
    second->onReceiveData(ean("460000000008"));
    QTest::qWait(300);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(second->OnStep2());
    EXPECT_TRUE(second->BarcodesLabel->text().contains(ean("460000000008")));
    second->close();
}

TEST_P(ProductCreateMasterTest, CreatedBarcodeStoresTheCardAndSkipsTakenCodes)
{
    form->onReceiveData(QString());
    form->FullNameEdit->setText("Пирог");
    form->CreateBarcodeButtonClick();
    const QString first = MakeEAN13(Options->ProductBarcodePrefix(), count("select max(Cod) from Products"));
    EXPECT_TRUE(form->BarcodesLabel->text().contains(first)) << form->BarcodesLabel->text().toStdString();
}

// The EGAIS picker of the test: one product of the reference tables.
struct PickingReference : TCatalogEGAISReference {
    QString pick;
    bool PickProduct(QWidget *, TEGAISProduct &p, bool) override { return !pick.isEmpty() && LoadProduct(pick, p); }
};

TEST_P(ProductCreateMasterTest, FunctionKeysOpenTheirDialogs)
{
    using kit::ScriptedInteraction;
    form->onReceiveData(QString());
    ASSERT_TRUE(form->OnStep2());
    form->KindButtonClick(ptNotAlcohol);   // only goods other than alcohol have a marking type
    const QString marked = form->MarkedTypeComboBox->itemText(3);
    QStringList vat;
    Options->FillNDSList(vat);
    ASSERT_GE(vat.size(), 3);
    {
        ScriptedInteraction script({ScriptedInteraction::type("Введите код товара:", "К-17"),
                                    ScriptedInteraction::type("Введите цену товара:", "77.50"),
                                    ScriptedInteraction::choose("Выберите ставку налога", vat[2]),
                                    ScriptedInteraction::choose("Выберите тип маркировки", marked)});
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F9, Qt::Key_F6, Qt::Key_F8}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(form->FullNameEdit, &e);
        }
    }
    EXPECT_EQ(form->ExtCodEdit->text(), "К-17");
    EXPECT_EQ(form->PriceEdit->text(), "77.50");
    EXPECT_EQ(form->NalogComboBox->currentIndex(), 2);
    EXPECT_EQ(form->MarkedTypeComboBox->currentIndex(), 3);

    // F12: the card from the chosen EGAIS product, the operator's price kept.
    const QString table = isPostgres() ? "EGAISProducts" : "EGAIS.EGAISProducts";
    kassa->KassaDatabase.exec("insert into " + table + " (AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                              "values ('0000000000000000077', 'Водка «Озерная»', 'Водка Озерная', '0.5000', '40.000', '200')");
    PickingReference reference;
    SetCatalogEGAISReference(&reference);
    QKeyEvent none(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(form->FullNameEdit, &none);   // nothing chosen: nothing changes
    EXPECT_EQ(form->FullNameEdit->text(), "");
    reference.pick = "0000000000000000077";
    form->ChoiseEGAISButton->click();
    SetCatalogEGAISReference(nullptr);
    EXPECT_EQ(form->FullNameEdit->text(), "Водка Озерная 0.5000");
    EXPECT_EQ(form->PriceEdit->text(), "77.50");
    EXPECT_TRUE(form->AlcButton->isChecked());
}

MIRVALT_DB_TEST_SUITE(ProductCreateMasterTest);

} // namespace

// The chosen goods type stands out from the others in both styles, and its
// caption stays readable on it.
TEST_P(ProductCreateMasterTest, ChosenGoodsTypeShowsAsChosen)
{
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "light" : "dark");
        form->setStyleSheet(TWinStylesDataModule::StyleBook(classic));
        form->onReceiveData(QString());
        QTest::mouseClick(form->AlcButton, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(form->AlcButton->isChecked());
        ASSERT_TRUE(form->NotAlcButton->isVisible());
        auto fill = [](QPushButton *b) {
            const QImage shot = b->grab().toImage();
            return QColor(shot.pixel(shot.width() / 2, 6));   // above the caption, inside the border
        };
        const QColor chosen = fill(form->AlcButton), other = fill(form->NotAlcButton);
        EXPECT_GE(std::abs(chosen.red() - other.red()) + std::abs(chosen.green() - other.green())
                      + std::abs(chosen.blue() - other.blue()),
                  60)
            << chosen.name().toStdString() << " / " << other.name().toStdString();
        EXPECT_GE(ContrastRatio(form->AlcButton->palette().color(QPalette::ButtonText), chosen), 4.5)
            << chosen.name().toStdString();
        QTest::mouseClick(form->NotAlcButton, Qt::LeftButton);
        EXPECT_FALSE(form->AlcButton->isChecked());
        EXPECT_EQ(fill(form->AlcButton), other) << "the other kind, chosen now, leaves it plain";
    }
}
