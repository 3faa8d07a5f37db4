#include "catalog/catalogtestsupport.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/ui/catalogegaisreference.h"
#include "core/barcodeutils.h"
#include "catalog/ui/printlabelsform.h"
#include "backoffice/restdoc.h"
#include "egais/egaisproduct.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "kit/waitfor.h"
#include "kit/scriptedinteraction.h"
#include "services/getproductinfothread.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {

using kit::ScriptedInteraction;

// Appends the check digit to the first 12 digits of an EAN-13. For 460000000002 the weighted sum
// is 4 + 6*3 + 2*3 = 28, so the digit is 2 and the code is 4600000000022.
QString ean(const char *digits)
{
    return QString::fromLatin1(digits) + EANCheckDigit(QString::fromLatin1(digits));
}

// Owns the frame under test and wires it to the database of the base fixture. Options and the data
// module pointer are globals, so they are set before the frame is built and the pointer is
// withdrawn afterwards.
class ProductEditFrameTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        // A skipped or failed base set-up leaves no usable database, so no frame is built.
        // GoogleTest still runs TearDown in that case, where deleting the null frame pointer does
        // nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Users and the cloud directory are off by default, so a test that needs look-ups has to
        // turn SetUseCloudSprav on itself.
        Options->SetUseUsers(false);
        Options->SetUseCloudSprav(false);
        DBKassaDataModule = kassa.get();
        frame = new TProductEditFrame;
        frame->resize(1024, 700);
        frame->show();
    }
    void TearDown() override
    {
        // The frame goes first, while the data module and the look-up hook are still in place. The
        // global pointer is cleared before the base class tears down the database it refers to.
        delete frame;
        TGetProductInfoThread::SetCloudLookup(nullptr);
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    // Reads the card back into a fresh TProduct through the database layer, so expectations see
    // what was written and not what the frame still holds. Barcodes take a second call after the
    // card itself is loaded.
    TProduct stored(int cod)
    {
        TProduct p;
        kassa->LoadProduct(cod, p);
        kassa->LoadProductBarcodes(p);
        return p;
    }

    // QPointer turns null when the frame is destroyed. The cloud test deletes the frame halfway
    // through, and TearDown can then delete it again without effect.
    QPointer<TProductEditFrame> frame;
};

// A price under the minimum does not block saving. With a minimum of 50 and 30,5 typed as the
// price, a message names 50.00, SaveProduct returns true, and both stored values are 50.
TEST_P(ProductEditFrameTest, APriceBelowTheMinimumBecomesTheMinimum)
{
    const int cod = addProduct("Водка", {"4600000000011"});
    frame->FillProductInfo(cod);
    frame->MinPriceEdit->setText("50");
    frame->PriceEdit->setText("30,5");
    ScriptedInteraction script({ScriptedInteraction::message("Вы пытаетесь установить цену ниже минимальной: 50.00")});
    EXPECT_TRUE(frame->SaveProduct());
    EXPECT_EQ(stored(cod).Price, catalogtest::money("50"));
    EXPECT_EQ(stored(cod).MinPrice, catalogtest::money("50"));
}

// The same new card is saved three times, each attempt getting one step further: the empty name
// stops it, then cancelling the barcode question stops it, then accepting that question stores it.
// The row count shows that the cancelled attempt wrote nothing.
TEST_P(ProductEditFrameTest, SavingChecksNameThenBarcodeInOrder)
{
    frame->NewProduct(0);
    {
        ScriptedInteraction script({ScriptedInteraction::message("Введите наименование товара")});
        EXPECT_FALSE(frame->SaveProduct());
    }
    frame->ShortNameEdit->setText("Хлеб");
    {
        ScriptedInteraction script({ScriptedInteraction::answer("Для товара не указан ШТРИХКОД", "Отмена")});
        EXPECT_FALSE(frame->SaveProduct());
        EXPECT_EQ(count("select count(*) from Products"), 0);
    }
    {
        ScriptedInteraction script({ScriptedInteraction::answer("Завершить редактирование товара без указания штрихкода?", "OK")});
        EXPECT_TRUE(frame->SaveProduct());
        EXPECT_EQ(count("select count(*) from Products"), 1);
    }
    // A weighed card needs no barcode: no question.
    frame->NewProduct(0);
    frame->ShortNameEdit->setText("Сыр");
    frame->WeightSwitch->setChecked(true);
    // A script without steps: this save is expected to raise no dialog, although the card has no
    // barcode.
    ScriptedInteraction none;
    EXPECT_TRUE(frame->SaveProduct());
    EXPECT_EQ(count("select count(*) from Products"), 2);
}

// A card carrying an ExchangeCod, with editing of imported cards switched off, keeps its name,
// price and barcodes. The external code, the hot flag and the tare remain editable and are saved.
TEST_P(ProductEditFrameTest, AnImportedCardChangesOnlyItsOwnFields)
{
    Options->SetExchangeCanEditImportedProduct(false);
    TProduct p;
    p.ShortName = "Молоко";
    p.ExchangeCod = "УС-15";
    p.fNotAlc = true;
    p.Price = catalogtest::money("80");
    p.AddBarcode("4600000000042");
    const int cod = kassa->SaveProduct(p, false);
    frame->FillProductInfo(cod);
    EXPECT_FALSE(frame->AddBarcodeButton->isEnabled());
    EXPECT_FALSE(frame->DeleteBarcodesButton->isEnabled());
    EXPECT_FALSE(frame->CreateBarcodeButton->isEnabled());
    // setText writes into a line edit even when the user could not type there. The new name and
    // price therefore do reach the widgets, and the stored values show that saving ignores them.
    frame->ShortNameEdit->setText("Другое");
    frame->PriceEdit->setText("1");
    frame->ExtCodEdit->setText("77");
    frame->HotSwitch->setChecked(true);
    frame->TaraEdit->setCurrentText("1.5");
    EXPECT_TRUE(frame->SaveProduct());
    const TProduct after = stored(cod);
    EXPECT_EQ(after.ShortName, QStringLiteral("Молоко"));
    EXPECT_EQ(after.Price, catalogtest::money("80"));
    EXPECT_EQ(after.ExtCod, QStringLiteral("77"));
    EXPECT_TRUE(after.Hot);
    EXPECT_DOUBLE_EQ(after.Tara, 1.5);
}

// A generated barcode is built from a number that starts at the card's own Cod, so the card must
// be stored first to have one. Card 57 gives 200000000057 plus check digit 2. If that code is
// already in Barcodes, the next number, 58, gives 2000000000589.
TEST_P(ProductEditFrameTest, CreatedBarcodeStoresTheCardFirstAndSkipsTakenCodes)
{
    struct Case {
        bool taken;
        const char *expected;
    };
    for (const Case c : {Case{false, "2000000000572"}, Case{true, "2000000000589"}}) {
        conn().exec("delete from Barcodes");
        conn().exec("delete from Products");
        // A row with the explicit key 56 makes 57 the next key, which the expected barcodes depend
        // on.
        conn().exec("insert into Products (Cod, ShortName, Deleted) values (56, :Name, :Deleted)",
                    {{"Name", QStringLiteral("до")}, {"Deleted", false}});
        if (c.taken)
            conn().exec("insert into Barcodes (Cod, ProductCod) values (:Code, 56)", {{"Code", QStringLiteral("2000000000572")}});
        // PostgreSQL does not advance a sequence when a key is inserted explicitly. Setting it to
        // 56 makes the next key 57 in both rounds; without it the second round would carry on from
        // the first.
        if (isPostgres())
            conn().exec("select setval(pg_get_serial_sequence('Products', 'cod'), 56)");
        frame->NewProduct(0);
        frame->ShortNameEdit->setText("Новый");
        // Creating a barcode saves a card that has none yet, so the missing-barcode question comes
        // up and has to be accepted for the card to get its Cod.
        ScriptedInteraction script({ScriptedInteraction::answer("не указан ШТРИХКОД", "OK")});
        frame->CreateBarcodeButtonClick();
        EXPECT_EQ(frame->Product().Cod, 57);
        EXPECT_EQ(frame->Product().Barcodes, QStringList({QString::fromLatin1(c.expected)}));
    }
}

// Three look-ups run in turn: one that finds a name, one that finds nothing, and one whose frame
// is deleted before the answer arrives.
TEST_P(ProductEditFrameTest, CloudLookupNamesTheCardAndNeverReachesAFreedFrame)
{
    Options->SetUseCloudSprav(true);
    // The look-up function runs outside the GUI thread, so the counters are atomic. The plain
    // string askedFor is read only after the label shows that the answer has arrived.
    std::atomic<int> asked{0}, answered{0};
    QString askedFor;
    TGetProductInfoThread::SetCloudLookup([&](const QString &barcode, TCloudProductInfo &info) {
        askedFor = barcode;
        ++asked;
        QThread::msleep(200);   // a slow peer: the frame may go meanwhile
        const bool found = barcode == ean("460000000002");
        if (found)
            info.name = "Квас хлебный";
        ++answered;
        return found;
    });
    TProduct p;
    p.fNotAlc = true;
    p.AddBarcode("2000000000572");   // an internal code is never asked for
    p.AddBarcode(ean("460000000002"));
    // The card is put straight into the frame without being saved, and UpdateProductInfo then
    // refreshes the widgets from it.
    frame->Product() = p;
    frame->UpdateProductInfo();   // no names: the look-up starts
    // Checked without running the event loop: the fake peer sleeps 200 ms, so the label must still
    // show the request in progress.
    EXPECT_EQ(frame->GetProductInfoLabel->text(), QStringLiteral("Запрос наименования"));
    // qWaitFor processes events while it waits, which lets the answer from the other thread reach
    // the label.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->GetProductInfoLabel->text() == "Наименование получено"; }, kit::WaitTimeoutMs));
    EXPECT_EQ(askedFor, ean("460000000002"));
    EXPECT_EQ(frame->ShortNameEdit->text(), QStringLiteral("Квас хлебный"));

    // The fake knows only the code ending in 22, so this one, 4600000000015, returns false and
    // leads to the failure text.
    p.Barcodes = QStringList({ean("460000000001")});
    frame->Product() = p;
    frame->UpdateProductInfo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->GetProductInfoLabel->text() == "Нет данных или связи с сервером"; }, kit::WaitTimeoutMs));

    // Closed while the look-up runs: the answer goes nowhere.
    const int before = answered;
    frame->UpdateFromCloud();
    // The peer is still in its 200 ms sleep here, so its answer comes after the frame is gone.
    delete frame;
    // Waiting for the answer also keeps the locals captured by reference alive until the look-up
    // has counted it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == before + 1; }, kit::WaitTimeoutMs));
    // Runs anything the finished look-up has queued for the GUI thread, so a delivery to the
    // deleted frame would happen inside this test.
    QCoreApplication::processEvents();
    // Two look-ups were answered before, so the count must be exactly 3: closing the frame starts
    // no further request.
    EXPECT_EQ(asked, before + 1);
}

// The card is first set to tobacco marking, which moves the item type to index 1, and is then
// switched to beer. Saving must drop the marking, so the stored type is mtNotMarked.
TEST_P(ProductEditFrameTest, BeerAndAlcoholAreNeverMarked)
{
    Options->SetUseMarkir(true);
    const int cod = addProduct("Пиво", {"4600000000011"});
    frame->FillProductInfo(cod);
    frame->MarkedTypeComboBox->setCurrentIndex(int(mtTobacco));
    EXPECT_EQ(frame->ItemTypeComboBox->currentIndex(), 1);
    frame->KindButtonClick(ptBeer);
    // Cancelling the question about the missing EGAIS code still lets the save go through, whereas
    // cancelling the barcode question makes SaveProduct return false.
    ScriptedInteraction script({ScriptedInteraction::answer("Для товара не указан код в ЕГАИС", "Отмена")});
    EXPECT_TRUE(frame->SaveProduct());
    EXPECT_EQ(stored(cod).MarkedType(), mtNotMarked);
    EXPECT_EQ(stored(cod).ProductType(), ptBeer);
}

// Each button opens an input dialog and puts the answer into its own field. The table ties the
// button's object name to the prompt, the text typed and the field expected to receive it.
TEST_P(ProductEditFrameTest, DialogButtonsFillTheirFields)
{
    frame->NewProduct(0);
    struct Case {
        const char *button, *prompt, *typed;
        QLineEdit *edit;
    };
    const Case cases[] = {
        {"EnterExtCodeButton", "Введите код товара:", "К-5", frame->ExtCodEdit},
        {"EnterExchangeCodButton", "Введите код товара в УС:", "УС-9", frame->ExchangeCodEdit},
        {"WeightCodButton", "Введите код товара на весах:", "77", frame->WeightCodEdit},
        {"MinPriceEditButton", "Введите минимальную цену:", "12.50", frame->MinPriceEdit},
        {"MaxDiscountProcButton", "Введите максимальный % скидки:", "15", frame->MaxDiscountProcEdit},
        {"MarginButton", "Введите % наценки:", "30", frame->MarginEdit},
        {"Price3Button", "Введите цену 3:", "99", frame->PriceEdits[3]},
        {"OpenBottleQuantityButton", "Введите объем тары для вскрытия:", "0.7", frame->OpenBottleQuantityEdit},
    };
    for (const Case &c : cases) {
        // Looked up by object name because these buttons share the caption checked below, which
        // cannot tell them apart.
        auto *b = frame->findChild<QPushButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_EQ(b->text(), "ВК");
        ScriptedInteraction script({ScriptedInteraction::type(QString::fromUtf8(c.prompt), QString::fromUtf8(c.typed))});
        b->click();
        // The field must hold the text exactly as typed: 12.50 stays 12.50 and is not shortened to
        // 12.5.
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.typed)) << c.button;
    }
    QStringList sno;
    for (int i = 0; i < frame->SNOComboBox->count(); ++i)
        sno << frame->SNOComboBox->itemText(i);
    // The answer is taken from the combo box itself, so the test does not depend on how many tax
    // systems there are or what they are called.
    ScriptedInteraction script({ScriptedInteraction::choose("Выберите систему налогооблажения товара", sno.last())});
    frame->findChild<QPushButton *>("SNOChoiseButton")->click();
    EXPECT_EQ(frame->SNOComboBox->currentIndex(), sno.size() - 1);
}

// The EGAIS picker of the test: a product of the reference tables.
struct PickingReference : TCatalogEGAISReference {
    // Code of the product to hand out. While it is empty PickProduct returns false, as if the user
    // had chosen nothing; otherwise the result is that of loading this code from the reference
    // tables.
    QString pick;
    bool PickProduct(QWidget *, TEGAISProduct &p, bool) override { return !pick.isEmpty() && LoadProduct(pick, p); }
};

// One beer card goes through the whole life of its code list: a cancelled pick, an added code, an
// edited code, a second pick that adds to the list, and a deletion. Each step relies on the list
// left by the one before.
TEST_P(ProductEditFrameTest, EgaisCodesArePickedEditedAndRemoved)
{
    catalogtest::createEgaisTables(kassa->KassaDatabase);
    // The table sits in the default schema on PostgreSQL and is qualified with EGAIS on the other
    // database.
    const QString table = isPostgres() ? "EGAISProducts" : "EGAIS.EGAISProducts";
    kassa->KassaDatabase.exec("insert into " + table + " (AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode) "
                              "values ('0000000000000000011', 'Пиво Светлое', 'Пиво', '0.5', '4.5', '261')");
    TProduct p;
    p.ShortName = "пиво";
    p.SetProductType(ptBeer);
    const int cod = kassa->SaveProduct(p, false);
    frame->FillProductInfo(cod);
    ASSERT_TRUE(frame->ChoiseEGAISButton->isVisible());
    PickingReference reference;
    SetCatalogEGAISReference(&reference);
    frame->AddAlcCodeButtonClick();   // nothing chosen: nothing added
    EXPECT_TRUE(frame->Product().AlcCodes.isEmpty());
    reference.pick = "0000000000000000011";
    frame->AddAlcCodeButtonClick();
    ASSERT_EQ(frame->AlcCodesListView->ItemCount(), 1);
    // Calls the click handler directly with the row. The label is then composed of full name,
    // capacity and strength: "Пиво Светлое", 0.5 and 4.5.
    frame->AlcCodesListView->OnItemClick(frame->AlcCodesListView, frame->AlcCodesListView->Items().Item(0));
    EXPECT_EQ(frame->EGAISProductNameLabel->text(), "Пиво Светлое 0.5 4.5");

    // Editing works on the current row, so one has to be selected first. Deletion below goes by
    // check marks instead, which is why this selection does not count there.
    frame->AlcCodesListView->SetItemIndex(0);
    {
        ScriptedInteraction script({ScriptedInteraction::type("Изменить алкокод:", "0000000000000000012")});
        frame->EditAlcCodeButtonClick();
    }
    EXPECT_EQ(frame->Product().AlcCodes, QStringList{"0000000000000000012"});
    // The picker still returns the code ending in 11. The card takes the name "Пиво 0.5" from
    // short name and capacity, keeps the edited code ending in 12, and gets 11 appended after it.
    frame->ChoiseEGAISButtonClick();   // names from EGAIS, codes kept and the chosen one added
    EXPECT_EQ(frame->ShortNameEdit->text(), "Пиво 0.5");
    EXPECT_EQ(frame->Product().AlcCodes, (QStringList{"0000000000000000012", "0000000000000000011"}));
    // Deleting asks first: nothing checked, a refusal, then OK.
    {
        // The three answers belong to the three delete clicks below, in this order. The check mark
        // set before the second click survives the refusal, so the third click removes the code
        // ending in 12 without checking it again.
        ScriptedInteraction script({ScriptedInteraction::message("Для удаления кода ЕГАИС сначала выберите его из списка"),
                                    ScriptedInteraction::answer("Удалить выбранные коды?", "Отмена"),
                                    ScriptedInteraction::answer("Удалить выбранные коды?", "OK")});
        frame->DeleteAlcCodesButtonClick();
        frame->AlcCodesListView->Items().Item(0)->SetChecked(true);
        frame->DeleteAlcCodesButtonClick();
        EXPECT_EQ(frame->Product().AlcCodes.size(), 2);
        frame->DeleteAlcCodesButtonClick();
    }
    EXPECT_EQ(frame->Product().AlcCodes, QStringList{"0000000000000000011"});
    // The picker is a local object registered by address, so it is unregistered before it goes out
    // of scope.
    SetCatalogEGAISReference(nullptr);
}

// Printing from an unsaved card has to store it first. The label form then opens with one row for
// that card, and the card has a positive Cod.
TEST_P(ProductEditFrameTest, PrintingLabelsStoresTheCardFirst)
{
    frame->NewProduct(0);
    frame->ShortNameEdit->setText("Яблоки");
    frame->PriceEdit->setText("89.90");
    QPointer<TPrintLabelsForm> shown;
    // Starts at -1 so that a form that never appeared differs from a form that opened with no
    // rows.
    int rows = -1;
    auto labelsForm = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TPrintLabelsForm *>(w); f && f->isVisible())
                return f;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type requires.
        return static_cast<TPrintLabelsForm *>(nullptr);
    };
    // Set up before the click, so the form is dealt with as soon as it becomes visible. The rows
    // are counted before close(), while the form is known to exist.
    kit::whenTrue([&] { return labelsForm() != nullptr; }, [&] {
        if (TPrintLabelsForm *f = labelsForm()) {
            shown = f;
            rows = int(f->Labels.RestDoc.Rows.size());
            f->close();
        }
    });
    {
        ScriptedInteraction script({ScriptedInteraction::answer("Для товара не указан ШТРИХКОД", "OK")});
        frame->PrintLabelsButton->click();
    }
    EXPECT_EQ(rows, 1);
    EXPECT_GT(frame->Product().Cod, 0);
    EXPECT_EQ(stored(frame->Product().Cod).ShortName, "Яблоки");
}

// The card's tabs, sub-tabs and barcode keys with their captions, shown for
// goods or for a group as the card says, each reaching what it does.
TEST_P(ProductEditFrameTest, CardControlsAreThereAndDoWhatTheySay)
{
    Options->SetUseEGAIS(true);
    Options->SetUseCloudSprav(true);
    // Finds nothing, but only after 100 ms, which leaves time to observe the frame in its asking
    // state.
    TGetProductInfoThread::SetCloudLookup([](const QString &, TCloudProductInfo &) {
        QThread::msleep(100);
        return false;
    });
    // Returns the first button with this caption whether or not it is visible, so a button hidden
    // in the current mode is still found and its visibility can be checked.
    auto find = [&](const QString &text) -> QPushButton * {
        for (QPushButton *b : frame->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    };
    auto labelShown = [&](const QString &text) {
        for (QLabel *l : frame->findChildren<QLabel *>())
            if (l->text() == text)
                return l->isVisible();
        return false;
    };
    TProduct beer;
    beer.ShortName = "Пиво";
    beer.SetProductType(ptBeer);
    beer.AddBarcode("4600000000015");
    beer.AddBarcode("4600000000022");
    const int cod = kassa->SaveProduct(beer, false);
    frame->FillProductInfo(cod);
    // One button and what it should do. A null act means it is not clicked, and a null check means
    // only its visibility is tested.
    struct Case {
        const char *caption;
        bool group;   // shown for a group card rather than for goods
        std::function<void(QPushButton *)> act;
        std::function<bool()> check;
    };
    // The order matters, because the actions share one card and one set of tabs. The barcodes
    // ending in 15 and 22 are counted, 39 is added, the first becomes 46, and the second is
    // deleted, leaving 46 and 39.
    const Case cases[] = {
        {"Нет марки (ПИВО)", false, nullptr, [&] { return frame->NoAMButton->isChecked(); }},
        {"Не алкоголь", false, nullptr, nullptr},
        {"Алкоголь с маркой", false, nullptr, nullptr},
        {"Из справочника ЕГАИС", false, nullptr, nullptr},
        {"Параметры", false, nullptr, [&] { return frame->ParamsTabItem->isVisible(); }},
        {"Ценообразование", false, [](QPushButton *b) { b->click(); }, [&] { return frame->PriceTabItem->isVisible(); }},
        {"Реквизиты и цены ", false, [](QPushButton *b) { b->click(); }, [&] { return frame->DopPricesTabItem->isVisible(); }},
        {"Состав (описание)", false, [](QPushButton *b) { b->click(); }, [&] { return frame->CompositionTabItem->isVisible(); }},
        {"ЕГАИС", false, [](QPushButton *b) { b->click(); },
         [&] { return frame->EGAISTabItem->isVisible() && frame->AlcCodesListView->isVisible() && !frame->CapacityEdit->isVisible(); }},
        {"Данные алкоголя ЕГАИС", false, [](QPushButton *b) { b->click(); },
         [&] { return frame->CapacityEdit->isVisible() && !frame->AlcCodesListView->isVisible() && frame->AlcDataTabButton->isChecked(); }},
        {"Коды ЕГАИС", false, [](QPushButton *b) { b->click(); },
         [&] { return frame->AlcCodesListView->isVisible() && frame->AlcCodesTabButton->isChecked(); }},
        {"Штрихкоды и этикетки", false, [](QPushButton *b) { b->click(); },
         [&] { return frame->BarcodesListView->isVisible() && frame->BarcodesListView->ItemCount() == 2; }},
        {"Добавить штрихкод", false,
         [](QPushButton *b) {
             ScriptedInteraction script({ScriptedInteraction::type("Введите новый штрихкод:", "4600000000039")});
             b->click();
         },
         [&] { return frame->Product().Barcodes.size() == 3; }},
        {"Редактировать штрихкод", false,
         [&](QPushButton *b) {
             // The barcode tapped is the one edited.
             QTest::mouseClick(frame->BarcodesListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                               frame->BarcodesListView->GetItemRect(0).center().toPoint());
             QApplication::processEvents();
             ScriptedInteraction script({ScriptedInteraction::type("Изменить штрихкод:", "4600000000046")});
             b->click();
         },
         [&] { return frame->Product().Barcodes.value(0) == "4600000000046" && frame->BarcodesListView->Items().Item(0)->Text() == "4600000000046"; }},
        {"Удалить выбранные штрихкоды", false,
         [&](QPushButton *b) {
             // Row 1 is the barcode ending in 22; the edit before this changed row 0 only.
             frame->BarcodesListView->Items().Item(1)->SetChecked(true);
             ScriptedInteraction script({ScriptedInteraction::answer("Удалить выбранные штрихкоды?", "OK")});
             b->click();
         },
         [&] { return frame->Product().Barcodes == QStringList({"4600000000046", "4600000000039"}); }},
        {"Создать штрихкод", false, nullptr, [&] { return frame->CreateBarcodeButton->isEnabled(); }},
        {"Печать этикеток и ценников", false, nullptr, [&] { return frame->PrintLabelsButton->isEnabled(); }},
        {"Получить наименование", false, [](QPushButton *b) { b->click(); },
         [&] {
             // Taken right after the click, before events are processed, so it captures the
             // request in progress: indicator shown, button hidden. The wait that follows covers
             // the return to the idle state.
             const bool asking = frame->GetProductInfoIndicator->isVisible() && !frame->UpdateFromCloudButton->isVisible() &&
                                 frame->GetProductInfoLabel->text() == "Запрос наименования";
             return asking && QTest::qWaitFor([&] { return frame->GetProductInfoLabel->text() == "Нет данных или связи с сервером"; },
                                              kit::WaitTimeoutMs) &&
                    !frame->GetProductInfoIndicator->isVisible();
         }},
        {"Параметры группы", true, nullptr, [&] { return frame->GroupTabItem->isVisible() && !labelShown("Цена продажи"); }},
    };
    // The goods pass comes first, on the stored beer card, and NewGroup then turns the same frame
    // into a group card.
    for (const bool group : {false, true}) {
        if (group)
            frame->NewGroup(0);
        for (const Case &c : cases) {
            QPushButton *b = find(QString::fromUtf8(c.caption));
            ASSERT_NE(b, nullptr) << c.caption;
            // Visibility is checked for every caption in both passes, so goods buttons must be
            // hidden on a group and the group button hidden on goods. Clicks and checks run only
            // in the pass a button belongs to.
            EXPECT_EQ(b->isVisible(), c.group == group) << c.caption << (group ? " on a group" : " on goods");
            if (c.group != group)
                continue;
            if (c.act)
                c.act(b);
            if (c.check)
                EXPECT_TRUE(c.check()) << c.caption;
        }
    }
    EXPECT_FALSE(labelShown("Цена продажи"));
    // Loading a goods card after a group must bring the goods controls back; the sale price label
    // stands for them here.
    frame->FillProductInfo(cod);
    EXPECT_TRUE(labelShown("Цена продажи"));
}

// Tests written with TEST_P run only when their suite is instantiated with parameters; the
// isPostgres() branches above depend on the database in use.
MIRVALT_DB_TEST_SUITE(ProductEditFrameTest);

} // namespace
