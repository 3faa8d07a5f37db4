/*
 * Drives the discount and correction frames of the sale screen by key codes and characters, then
 * compares what the frame shows with what the receipt holds. Each test starts with open(), which
 * saves one product, builds the form on the test database with a TNonFR register and scans the
 * product's barcode to get a row. The tests then set up the receipt, show a frame and type into it
 * through form->Click(). The frame is looked up through form->ActiveFrame, so a pointer to it has
 * to be fetched again after another frame is shown.
 */
#include "catalog/catalogtestsupport.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "kit/scriptedinteraction.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/kassaserviceframe.h"
#include "sale/ui/kassaformcorrectioncheckframe.h"
#include "sale/ui/kassaformdiscountframe.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using catalogtest::money;

namespace {

const QString Ean = "4600000000011";

void settle()
{
    // Three rounds, since handling one batch of events may post further events or deferred
    // deletions.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The sale screen on a real register database with one row of the given
// price, paid through its frames.
class DiscountFramesTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        DBKassaDataModule = kassa.get();
        // Made after the global database pointer is set and released in TearDown before that
        // pointer is emptied, so the store lives wholly within the database's time.
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
    }
    void TearDown() override
    {
        // The form works on *kassa, so it goes first, while the store and the database still
        // exist. If open() was not reached the pointer is null and the delete does nothing.
        delete form.data();
        settle();
        store.reset();
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    void open(const char *price)
    {
        TProduct p;
        p.ShortName = p.FullName = "Сервиз";
        p.Price = money(price);
        p.SetProductType(ptNotAlcohol);
        p.AddBarcode(Ean);
        // The product has to be saved before the scan at the end of open(), because the barcode is
        // looked up among the saved products.
        kassa->SaveProduct(p, false);
        form = new TKassaForm(*kassa);
        form->KassaThread->TickMs = 10;
        // The factory is replaced before show(), so the registers are made as TNonFR. The check of
        // FRList after settle() confirms that they exist before the barcode is sent.
        form->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        form->resize(1024, 768);
        form->show();
        settle();
        ASSERT_TRUE(form->Sale().FRList);
        form->onReceiveData(Ean);
        settle();
    }
    // Null when the active frame is of another type, so a test that got the wrong frame sees it
    // here.
    TKassaFormDiscountFrame *discount() const { return qobject_cast<TKassaFormDiscountFrame *>(form->ActiveFrame); }
    TKassaFormCorrectionCheckFrame *correction() const
    {
        return qobject_cast<TKassaFormCorrectionCheckFrame *>(form->ActiveFrame);
    }
    // Takes the seven characters after the first "background: ", so "background: #228b22;" gives
    // "#228b22". A style without a background gives an empty string, which fails the comparison.
    static QString colour(QWidget *w) { return w->styleSheet().section("background: ", 1).left(7); }
    // Characters go with key code 0, while key() below sends a code with an empty character; a
    // frame tells typing from commands by this pair.
    void type(const QString &text)
    {
        for (QChar c : text)
            form->Click(0, c);
    }
    void key(int k) { form->Click(k, QChar()); }
    // The receipt of the first register in the list. It needs FRList, so it may be called only
    // after open() has succeeded.
    TCheck &check() const { return *(*form->Sale().FRList)[0]->Check; }

    std::unique_ptr<TInstalledKassaCheckStore> store;
    QPointer<TKassaForm> form;
};

TEST_P(DiscountFramesTest, WholeReceiptDiscountAndTyping)
{
    kit::ScriptedInteraction script;
    open("1000.00");
    // Set before the frame is shown, so the test sees the frame pick up an existing 10 % discount
    // rather than start from zero.
    form->Sale().FRList->SetDiscountProc(10);
    form->ShowDiscountFrame(nullptr);
    TKassaFormDiscountFrame *f = discount();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->DiscountButton->isChecked());
    EXPECT_TRUE(f->ProcButton->isChecked());
    // A discount on the whole receipt is a percent, so the choice between percent and sum is
    // hidden.
    EXPECT_FALSE(f->ProcOrSummaGridPanelLayout->isVisibleTo(f));
    EXPECT_EQ(f->PriceEnterLabel->text(), "10.00");
    EXPECT_EQ(f->DiscountProcLabel->text(), "10 %");
    EXPECT_EQ(colour(f->DiscountRectangle), "#228b22");
    EXPECT_EQ(f->CardInfoLabel->text(), "Карта не указана");
    type("5");
    EXPECT_EQ(f->PriceEnterLabel->text(), "5");   // the first key replaces
    type("0");
    EXPECT_EQ(f->PriceEnterLabel->text(), "50");
    // The letter is dropped, the first point is taken and the second refused, so "50" becomes
    // "50.".
    type("x..");
    EXPECT_EQ(f->PriceEnterLabel->text(), "50.");   // a second point is refused
    // Two deletions turn "50." into "50" and then "5". Right switches to a markup, seen by the
    // other colour, and Left switches back, so Enter saves a discount of 5 %: 1000.00 less 50.00
    // is 950.00.
    key(vk::Back);
    key(vk::Back);
    key(vk::Right);
    EXPECT_EQ(colour(f->DiscountRectangle), "#ff7f50");
    key(vk::Left);
    key(vk::Return);
    EXPECT_DOUBLE_EQ(form->Sale().FRList->DiscountProc(), 5);
    EXPECT_EQ(check().Summa(), money("950.00"));
}

TEST_P(DiscountFramesTest, RowMarkupAsASumAndTheCard)
{
    kit::ScriptedInteraction script;
    open("1000.00");
    TCheckRow *row = check().GetRow(0);
    ASSERT_TRUE(row);
    row->SetDiscountProc(0);
    // A markup is kept as a negative discount. The frame shows it without the sign, so -25.00
    // reads "25.00" with the markup button checked, and a typed 40 is saved as -40.00.
    row->SetDiscountSumma(money("-25.00"));
    row->DiscountType = dtMarginSumma;
    form->ShowDiscountFrame(row);
    TKassaFormDiscountFrame *f = discount();
    EXPECT_TRUE(f->MarginButton->isChecked());
    EXPECT_TRUE(f->SummaButton->isChecked());
    EXPECT_TRUE(f->ProcOrSummaGridPanelLayout->isVisibleTo(f));
    EXPECT_EQ(f->PriceEnterLabel->text(), "25.00");
    EXPECT_EQ(colour(f->DiscountRectangle), "#ff7f50");
    EXPECT_EQ(f->DiscountType(), dtMarginSumma);
    type("40");
    key(vk::Return);
    EXPECT_EQ(row->DiscountType, dtMarginSumma);
    EXPECT_EQ(row->DiscountSumma(), money("-40.00"));

    TCardType type;
    type.Name = "Золотая";
    type.DiscountProc = 5;
    // The type is saved before it is copied into the card, and the card before PickCard returns
    // its Cod, so that each refers to a stored record.
    kassa->SaveCardType(type);
    TCard card;
    card.Owner = "Иванов";
    card.Number = "777";
    card.CardType = type;
    kassa->SaveCard(card);
    form->ShowDiscountFrame(nullptr);
    f = discount();
    f->PickCard = [&card] { return card.Cod; };
    // F1 + 7 is F8, the key for choosing a card. The percent then comes from the card's type,
    // hence 5.00.
    key(vk::F1 + 7);
    EXPECT_EQ(f->CardInfoLabel->text(), "Карта: Иванов/№777/5%");
    EXPECT_EQ(f->PriceEnterLabel->text(), "5.00");
}

// While a value is typed the percent and the sum show what Enter will set;
// after Enter the frame shows the same again from the saved receipt.
TEST_P(DiscountFramesTest, PreviewFollowsTheTypedValue)
{
    kit::ScriptedInteraction script;
    open("1000.00");
    enum Mode { Receipt, RowProc, RowSumma };
    const struct {
        Mode mode;
        bool margin;
        const char *typed;
        const char *proc, *summa;
    } cases[] = {
        {Receipt, false, "10", "10 %", "100.00"},
        {Receipt, false, "2.5", "2.5 %", "25.00"},
        {RowProc, false, "15", "15 %", "150.00"},
        {RowProc, true, "5", "5 %", "50.00"},
        {RowSumma, false, "40", "0 %", "40.00"},
        {RowSumma, false, "1500", "0 %", "1000.00"},   // never more than the row's sum
        {RowSumma, true, "60", "0 %", "60.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.margin ? " margin" : "") + " mode " + std::to_string(int(c.mode)));
        // A null row means the whole receipt. This and the row's own reset below clear what the
        // previous case saved; the "0 %" and "0.00" checks prove that the case starts clean.
        form->Sale().SetDiscount(dtDiscountProc, nullptr, 0);
        TCheckRow *row = check().GetRow(0);
        ASSERT_TRUE(row);
        row->SetDiscountProc(0);
        row->DiscountType = dtDiscountProc;
        form->ShowDiscountFrame(c.mode == Receipt ? nullptr : row);
        TKassaFormDiscountFrame *f = discount();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->DiscountProcLabel->text(), "0 %");
        EXPECT_EQ(f->DiscountSummaLabel->text(), "0.00");
        // The frame opens on percent after the reset, so the sum cases have to switch it. The
        // percent label then stays at "0 %" and only the sum follows the keys.
        if (c.mode == RowSumma)
            QTest::mouseClick(f->SummaButton, Qt::LeftButton);
        key(c.margin ? vk::Right : vk::Left);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->PriceEnterLabel->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(f->DiscountProcLabel->text(), QString::fromUtf8(c.proc));
        // With a price of 1000.00, 2.5 % gives 25.00. A typed 1500 stays in the entry label as
        // typed, but the sum shown is cut to 1000.00. A markup is shown without a sign.
        EXPECT_EQ(f->DiscountSummaLabel->text(), QString::fromLatin1(c.summa));
        key(vk::Return);
        form->ShowDiscountFrame(c.mode == Receipt ? nullptr : row);
        f = discount();
        EXPECT_EQ(f->DiscountProcLabel->text(), QString::fromUtf8(c.proc));
        EXPECT_EQ(f->DiscountSummaLabel->text(), QString::fromLatin1(c.summa));
    }
}

TEST_P(DiscountFramesTest, ReadOnlySaleRefusesADiscount)
{
    kit::ScriptedInteraction script({kit::ScriptedInteraction::message(
        "Чек пробит или отправлен в ЕГАИС!\r\nНельзя редактировать чек. Закройте или отмените его")});
    open("1000.00");
    // Set after open(), so the row is already in the receipt when it becomes read-only. Enter then
    // brings up the scripted message and the percent stays 0.
    check().SendedEGAIS = true;
    form->ShowDiscountFrame(nullptr);
    type("7");
    key(vk::Return);
    EXPECT_DOUBLE_EQ(form->Sale().FRList->DiscountProc(), 0);
}

TEST_P(DiscountFramesTest, CorrectionFrameChecksItsFieldsAndBuildsTheRow)
{
    kit::ScriptedInteraction script;
    open("1000.00");
    form->Sale().FRList->SetCheckType(ctCorrectSale);
    form->ShowCorrectionFrame();
    TKassaFormCorrectionCheckFrame *f = correction();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->FRListBoxItem->isVisibleTo(f));   // one register
    EXPECT_EQ(f->ProductNameEdit->text(), "Корректировка");
    EXPECT_EQ(f->SNOComboBox->count(), 7);
    EXPECT_EQ(f->SNOComboBox->currentIndex(), 0);
    EXPECT_EQ(f->NalogComboBox->currentIndex(), Options->DefaultNalog());
    // focusWidget() below reports a widget of the active window, so the window must be active
    // before the cases run.
    f->window()->activateWindow();
    struct Case {
        QString text, number, summa;
        QWidget *focused;
    } cases[] = {
        {"", "1", "10", f->CorrectionTextEdit},
        {"Недобор", "", "10", f->CorrectionDocNumberEdit},
        {"Недобор", "1", "0", f->CorrectionSummaEdit},
    };
    // Each case leaves one required value out: text, document number, then a zero sum. Enter must
    // put the focus on that field and write nothing to the receipt.
    for (const Case &c : cases) {
        f->CorrectionTextEdit->setText(c.text);
        f->CorrectionDocNumberEdit->setText(c.number);
        key(vk::Delete);
        type(c.summa);
        EXPECT_EQ(f->CorrectionSummaEdit->text(), c.summa);
        key(vk::Return);
        EXPECT_EQ(QApplication::focusWidget(), c.focused) << c.summa.toStdString();
        EXPECT_EQ(check().CorrectionText, "");
    }
    // The text and number remain from the last case, so only the sum is missing. The comma becomes
    // a point, the letter is dropped and the second point refused: "12,5x." gives "12.5".
    key(vk::Delete);
    type("12,5x.");
    EXPECT_EQ(f->CorrectionSummaEdit->text(), "12.5");
    f->SNOComboBox->setCurrentIndex(0);
    key(vk::Return);
    settle();
    ASSERT_EQ(check().RowsCount(), 1);
    TCheckRow *row = nullptr;
    // Rows can still hold rows marked Deleted, which is why the live one is searched for instead
    // of taking the first.
    for (const auto &r : check().Rows)
        if (!r->Deleted)
            row = r.get();
    // The row is made from the frame's fields, not from a catalogue product, so its product code
    // is -1. Likewise the first entry of the tax system list is stored as -1.
    EXPECT_EQ(row->Product.Cod, -1);
    EXPECT_EQ(row->Name(), "Корректировка");
    EXPECT_EQ(row->Summa(), money("12.50"));
    EXPECT_EQ(row->Nalog, Options->DefaultNalog());
    EXPECT_EQ(check().CorrectionText, "Недобор");
    EXPECT_EQ(check().CorrectionDocNumber, "1");
    EXPECT_EQ(check().SNO, -1);
    // Closing goes on to the payment.
    EXPECT_TRUE(form->ServiceMenuShown());
    EXPECT_EQ(form->ServiceMultiView->CurrentPage(), TKassaServiceFrame::PayMethodsPage);
}

INSTANTIATE_TEST_SUITE_P(SQLite, DiscountFramesTest, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
