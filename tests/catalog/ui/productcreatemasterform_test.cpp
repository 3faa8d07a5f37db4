/*
 * Checks the two-step wizard that makes or edits a product card: step 1 takes a barcode or an
 * excise mark, step 2 the card's fields. A code comes in through BarcodeEdit, onReceiveData,
 * simulated keys or the argument of GetProduct, and may lead to a stored card, an EGAIS product or
 * a cloud lookup. GetProduct does not return until the wizard is finished, so tests that use it
 * queue their steps with a zero timer first. Dialogs opened by a key or button are answered by a
 * script prepared beforehand.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/ui/productcreatemasterform.h"
#include "catalog/ui/catalogegaisreference.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/productnames.h"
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
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <vector>

namespace {

// Takes the first 12 digits and adds the EAN-13 check digit. For 460000000006 the weighted sum is
// 4 + 18 + 18 = 40, already a multiple of ten, so the digit is 0 and the code 4600000000060.
QString ean(const char *digits)
{
    return QString::fromLatin1(digits) + EANCheckDigit(QString::fromLatin1(digits));
}

// A 68-character mark carrying the alcohol code at its characters 9..19 (base 36).
QString markOf(const QString &alcBase36)
{
    // The parts add up to 8 + 11 + 4 + 4 + 10 + 31 = 68. rightJustified pads on the left, so
    // "1A2B3C" becomes "000001A2B3C"; it does not cut a longer text, so more than 11 characters
    // would make the mark too long.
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
        // Users and the cloud lookup start switched off. Settings, data module and EGAIS tables
        // are all in place before the wizard is created.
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
        // The wizard is closed and its deferred deletion carried out while the data module is
        // still set. The cloud lookup is dropped next, because a test may have installed one that
        // refers to its own local variables.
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
    // Clearing keeps the next code from joining the rejected one. It also leaves step 1 empty,
    // which is the state the Enter below starts from.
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
    // Runs inside GetProduct and is queued before that call, or nothing would press Save. The
    // price is entered with a comma and must be read as 54.5.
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
            // The remaining steps need step 2; closing the wizard lets GetProduct return, so the
            // test fails instead of hanging.
            f.close();
            return;
        }
        EXPECT_EQ(f.BarcodeEdit->text(), "");
        EXPECT_EQ(f.FullNameEdit->text(), "Молоко");
        // Typing without Enter first turns the name into "Молоко 1L". The scan that follows must
        // leave exactly that, keeping the typed part and adding no digits.
        kit::typedByHand(f.FullNameEdit, " 1L", false);
        kit::scanTyped(f.FullNameEdit, other);
        EXPECT_EQ(f.FullNameEdit->text(), "Молоко 1L");
        kit::scanTyped(f.PriceEdit, other);
        EXPECT_EQ(f.PriceEdit->text(), "");
        EXPECT_EQ(saved, 0);
        EXPECT_TRUE(f.isVisible());
        // This Enter, typed by hand, saves and ends GetProduct. The barcode list afterwards is
        // milk alone: the code scanned twice on step 2 did not become a second barcode of the
        // card.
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
    // 1A2B3C in base 36 is 77370024, but the code is expected at a fixed width of 19 characters.
    // The row inserted below carries the same text, so that the mark can find it.
    const QString alcCode = TEGAIS().GetAPCodFromAM(mark);
    ASSERT_EQ(mark.size(), 68);
    ASSERT_EQ(alcCode.size(), 19);
    // Outside PostgreSQL the table is addressed with the EGAIS prefix.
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
    // Atomic because the lookup belongs to TGetProductInfoThread and may run outside the test's
    // thread.
    std::atomic<int> asked{0};
    TGetProductInfoThread::SetCloudLookup([&](const QString &, TCloudProductInfo &info) {
        ++asked;
        info.name = "Квас";
        return true;
    });
    form->onReceiveData(ean("460000000007"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->FullNameEdit->text() == "Квас"; }, kit::WaitTimeoutMs));
    EXPECT_EQ(asked, 1);
    // The second code goes to a different wizard, so the pause between lookups is not kept per
    // form. TearDown closes just the fixture's form, so this one is closed at the end of the test.
    auto *second = new TProductCreateMasterForm;
    second->onReceiveData(ean("460000000008"));
    // Gives a lookup, had one started, time to be counted. Without it the code must still open
    // step 2 and appear on the card.
    QTest::qWait(300);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(second->OnStep2());
    EXPECT_TRUE(second->BarcodesLabel->text().contains(ean("460000000008")));
    second->close();
}

TEST_P(ProductCreateMasterTest, CreatedBarcodeStoresTheCardAndSkipsTakenCodes)
{
    // An empty code goes on to step 2 with an empty card.
    form->onReceiveData(QString());
    form->FullNameEdit->setText("Пирог");
    form->CreateBarcodeButtonClick();
    // Creating a barcode stores the card first, since the number is built from the card's code.
    // The card just stored has the largest Cod, which gives the test the same number without
    // asking the form.
    const QString first = MakeEAN13(Options->ProductBarcodePrefix(), count("select max(Cod) from Products"));
    EXPECT_TRUE(form->BarcodesLabel->text().contains(first)) << form->BarcodesLabel->text().toStdString();
}

// The EGAIS picker of the test: one product of the reference tables.
struct PickingReference : TCatalogEGAISReference {
    // An empty pick plays the operator leaving the picker without a choice: false comes back and p
    // is not touched. Otherwise the inherited LoadProduct fills p from the reference tables.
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
        // The steps stand in the order of the keys sent below: F2 code, F9 price, F6 tax rate, F8
        // marking type. Each dialog has to be answered before sendEvent returns, so the script
        // must exist before the loop.
        ScriptedInteraction script({ScriptedInteraction::type("Введите код товара:", "К-17"),
                                    ScriptedInteraction::type("Введите цену товара:", "77.50"),
                                    ScriptedInteraction::choose("Выберите ставку налога", vat[2]),
                                    ScriptedInteraction::choose("Выберите тип маркировки", marked)});
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_F9, Qt::Key_F6, Qt::Key_F8}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            // The keys go to the name field, so the wizard has to act on them even while a text
            // field has the input.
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
    // Withdrawn before reference goes out of scope, because the global would otherwise keep
    // pointing at it.
    SetCatalogEGAISReference(nullptr);
    EXPECT_EQ(form->FullNameEdit->text(), "Водка Озерная 0.5000");
    EXPECT_EQ(form->PriceEdit->text(), "77.50");
    // The kind was set to ptNotAlcohol above; choosing an EGAIS product switches it on this card,
    // which has not been stored yet.
    EXPECT_TRUE(form->AlcButton->isChecked());
}

// The second step's controls, each under its caption on the step as the
// register opens the wizard: its function key and its button reach the same
// handler, and the save hands the card back with all of it.
TEST_P(ProductCreateMasterTest, EachStep2ControlAnswersItsKeyAndItsButton)
{
    using kit::ScriptedInteraction;
    QStringList vat;
    Options->FillNDSList(vat);
    ASSERT_GE(vat.size(), 3);
    QStringList marked;
    FillMarkedTypeList(marked);
    ASSERT_GE(marked.size(), 4);
    const QString table = isPostgres() ? "EGAISProducts" : "EGAIS.EGAISProducts";
    kassa->KassaDatabase.exec("insert into " + table + " (AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                              "values ('0000000000000000078', 'Вино «Южное»', 'Вино Южное', '0.7500', '12.000', '400')");
    PickingReference reference;
    reference.pick = "0000000000000000078";
    SetCatalogEGAISReference(&reference);

    struct Row {
        QString caption;          // the label of the row on step 2
        QPushButton *button;      // its button, or none
        QString buttonCaption;
        Qt::Key key;
        // Each pass that enters a value uses its own, such as price 45.60 by key and 12.30 by
        // button, so the button's check cannot pass on what the key left behind. An empty list
        // means no scripted dialog is expected.
        std::function<QList<ScriptedInteraction::Step>(int pass)> script;   // pass 0: the key, 1: the button
        std::function<void(int pass)> check;
    };
    TProductCreateMasterForm &f = *form;
    const std::vector<Row> table2 = {
        {"Избранный товар (F1)", nullptr, {}, Qt::Key_F1, [](int) { return QList<ScriptedInteraction::Step>{}; },
         [&f](int) { EXPECT_TRUE(f.HotSwitch->isChecked()); }},
        {"Код товара (F2)", f.EnterExtCodeButton, "ВК", Qt::Key_F2,
         [](int pass) { return QList{ScriptedInteraction::type("Введите код товара:", pass ? "К-2" : "К-1")}; },
         [&f](int pass) { EXPECT_EQ(f.ExtCodEdit->text(), pass ? "К-2" : "К-1"); }},
        {"Весовой / Разливной (F3)", nullptr, {}, Qt::Key_F3, [](int) { return QList<ScriptedInteraction::Step>{}; },
         [&f](int) { EXPECT_TRUE(f.WeightSwitch->isChecked()); }},
        {"Свободная цена (F7)", nullptr, {}, Qt::Key_F7, [](int) { return QList<ScriptedInteraction::Step>{}; },
         [&f](int) { EXPECT_TRUE(f.FreePriceSwitch->isChecked()); }},
        {"Цена товара (F9)", f.PriceButton, "ВК", Qt::Key_F9,
         [](int pass) { return QList{ScriptedInteraction::type("Введите цену товара:", pass ? "12.30" : "45.60")}; },
         [&f](int pass) { EXPECT_EQ(f.PriceEdit->text(), pass ? "12.30" : "45.60"); }},
        {"Ставка НДС", f.ChoiseNDSButton, "Выбрать ставку (F6)", Qt::Key_F6,
         [vat](int pass) { return QList{ScriptedInteraction::choose("Выберите ставку налога", vat[pass ? 1 : 2])}; },
         [&f](int pass) { EXPECT_EQ(f.NalogComboBox->currentIndex(), pass ? 1 : 2); }},
        {"Тип маркировки", f.MarkedTypeButton, "Выбрать маркировку (F8)", Qt::Key_F8,
         [marked](int pass) { return QList{ScriptedInteraction::choose("Выберите тип маркировки", marked[pass ? 2 : 3])}; },
         [&f](int pass) { EXPECT_EQ(f.MarkedTypeComboBox->currentIndex(), pass ? 2 : 3); }},
        {"Штихкоды", f.CreateBarcodeButton, "Создать штрихкод (F5)", Qt::Key_F5,
         [](int) { return QList<ScriptedInteraction::Step>{}; },
         [&f](int pass) { EXPECT_EQ(f.BarcodesLabel->text().split(", ").size(), pass + 1) << f.BarcodesLabel->text().toStdString(); }},
        {"Группа номенклатуры (F4)", f.GroupChoiseButton, "Выбрать", Qt::Key_F4,
         [](int) { return QList<ScriptedInteraction::Step>{}; }, [](int) {}},
    };

    TProduct product;
    bool saved = false;
    QTimer::singleShot(0, form, [&] {
        f.onReceiveData(QString());
        if (!f.OnStep2()) {
            ADD_FAILURE() << "no step 2";
            f.close();
            return;
        }
        f.FullNameEdit->setText("Сок");
        f.KindButtonClick(ptNotAlcohol);   // the marking row shows for goods other than alcohol only
        for (const Row &r : table2) {
            SCOPED_TRACE(r.caption.toStdString());
            QLabel *label = nullptr;
            // The caption is matched by its whole text. Without a match label stays null, and the
            // row fails before any key is sent.
            for (QLabel *l : f.Step2TabItem->findChildren<QLabel *>())
                if (l->text() == r.caption)
                    label = l;
            ASSERT_TRUE(label && label->isVisible());
            if (r.button) {
                EXPECT_TRUE(r.button->isVisible());
                EXPECT_EQ(r.button->text(), r.buttonCaption);
            }
            // One pass for a row without a button, two for the rest. The button comes last, so the
            // saved card is checked for its values: "К-2" and 12.30.
            for (int pass = 0; pass < (r.button ? 2 : 1); ++pass) {
                SCOPED_TRACE(pass ? "button" : "key");
                // The group picker opens the catalogue's group choice; closed, it changes nothing.
                bool pickerOpened = false;
                // Queued before the key or click, because the group choice blocks until it is
                // closed; the timer fires while it is open.
                if (r.key == Qt::Key_F4)
                    QTimer::singleShot(0, form, [&pickerOpened] {
                        for (QWidget *w : QApplication::topLevelWidgets())
                            if (auto *sprav = qobject_cast<TKassaSpravForm *>(w); sprav && sprav->isVisible()) {
                                pickerOpened = true;
                                sprav->close();
                            }
                    });
                {
                    ScriptedInteraction script(r.script(pass));
                    if (pass) {
                        r.button->click();
                    } else {
                        QKeyEvent e(QEvent::KeyPress, r.key, Qt::NoModifier);
                        QApplication::sendEvent(f.FullNameEdit, &e);
                    }
                }
                if (r.key == Qt::Key_F4)
                    EXPECT_TRUE(pickerOpened);
                r.check(pass);
            }
        }
        // The kinds: the buttons, Left and Right.
        EXPECT_EQ(f.NoAMButton->text(), "Нет марки (пиво)");
        EXPECT_EQ(f.NotAlcButton->text(), "Не алкоголь");
        EXPECT_EQ(f.AlcButton->text(), "Алкоголь с маркой");
        f.NoAMButton->click();
        EXPECT_TRUE(f.NoAMButton->isChecked());
        EXPECT_FALSE(f.MarkedTypeButton->isVisible());
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        // From NoAMButton, Left reaches AlcButton and Right goes back. Both keys are sent to a
        // text field, and the kind must change all the same.
        QApplication::sendEvent(f.FullNameEdit, &left);
        EXPECT_TRUE(f.AlcButton->isChecked());
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(f.FullNameEdit, &right);
        EXPECT_TRUE(f.NoAMButton->isChecked());
        f.NotAlcButton->click();
        EXPECT_TRUE(f.NotAlcButton->isChecked());
        EXPECT_TRUE(f.MarkedTypeButton->isVisible());
        // F12 and its button fill the card from the EGAIS reference (the card,
        // stored by F5 already, keeps its kind).
        EXPECT_EQ(f.ChoiseEGAISButton->text(), "Из справочника ЕГАИС (F12)");
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(f.FullNameEdit, &f12);
        EXPECT_EQ(f.FullNameEdit->text(), "Вино Южное 0.7500");
        // Overwritten so that the button's filling can be seen; the text left by F12 would
        // otherwise satisfy the check.
        f.FullNameEdit->setText("Вино");
        f.ChoiseEGAISButton->click();
        EXPECT_EQ(f.FullNameEdit->text(), "Вино Южное 0.7500");
        // "Сохранить (ENTER)" hands the card back.
        ASSERT_TRUE(f.SaveButton->isVisible());
        EXPECT_EQ(f.SaveButton->text(), "Сохранить (ENTER)");
        f.SaveButton->click();
    });
    form->GetProduct({}, product, [&] { saved = true; }, nullptr);
    SetCatalogEGAISReference(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(product.ShortName, "Вино Южное 0.7500");
    EXPECT_TRUE(product.Hot);
    EXPECT_TRUE(product.Weight);
    EXPECT_TRUE(product.FreePrice);
    EXPECT_EQ(product.ExtCod, "К-2");
    EXPECT_EQ(product.Price, catalogtest::money("12.30"));
    // One barcode comes from F5 and one from the button.
    EXPECT_EQ(product.Barcodes.size(), 2);
}

MIRVALT_DB_TEST_SUITE(ProductCreateMasterTest);

} // namespace

// The chosen goods type stands out from the others in both styles, and its
// caption stays readable on it.
TEST_P(ProductCreateMasterTest, ChosenGoodsTypeShowsAsChosen)
{
    // Both styles run on the same wizard. The empty scan and the click on AlcButton bring it to
    // the same state in each round, whatever kind the round before left chosen.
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
        // Both colours are taken while AlcButton is chosen; other then serves as the look of an
        // unchosen button in the last check.
        const QColor chosen = fill(form->AlcButton), other = fill(form->NotAlcButton);
        // Adds up the differences in red, green and blue: a shift of 20 in each channel just
        // reaches 60, and one channel may also carry it alone.
        EXPECT_GE(std::abs(chosen.red() - other.red()) + std::abs(chosen.green() - other.green())
                      + std::abs(chosen.blue() - other.blue()),
                  60)
            << chosen.name().toStdString() << " / " << other.name().toStdString();
        // The contrast is measured against the fill as drawn, which a style sheet can make differ
        // from the palette's button colour.
        EXPECT_GE(ContrastRatio(form->AlcButton->palette().color(QPalette::ButtonText), chosen), 4.5)
            << chosen.name().toStdString();
        QTest::mouseClick(form->NotAlcButton, Qt::LeftButton);
        EXPECT_FALSE(form->AlcButton->isChecked());
        EXPECT_EQ(fill(form->AlcButton), other) << "the other kind, chosen now, leaves it plain";
    }
}
