#include "egais/workplace/ui/egaisrestsaddform.h"
#include "kit/typedkeys.h"
#include "kit/waitfor.h"
#include "workplacescreenfixture.h"

#include <QMouseEvent>

#include "egais/egaispartnerhooks.h"
#include "egais/workplace/acteditordoc.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "egais/markarhivdatamodule.h"
#include "egais/egaisxmldatamodule.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "core/ui/texttone.h"

#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace workplacetest;

namespace {

// The last digit ends up in the product's name, so these two read "Пиво 1" and "Водка 2" in the
// editor. Marks built from the shorter "00000000002" are expected to land on Vodka.
const QString Beer = QStringLiteral("0000000000000000001");
const QString Vodka = QStringLiteral("0000000000000000002");

// Owns at most one tracked editor at a time. The helpers write straight to the tables, so a test
// must seed its data before the editor step that reads it.
class ActEditorTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The base SetUp may skip or fail without leaving this function, and the lines below need
        // its database and facade.
        if (IsSkipped() || HasFatalFailure())
            return;
        day = now.date().startOfDay();
        // Both registers get the very date that rest() writes into its records, so the seeded
        // rests belong to the current rests date.
        Options->SetRestsDate(Id, 1, day);
        Options->SetRestsDate(Id, 2, day);
        beer = product(Beer, "261");
        vodka = product(Vodka, "200");
    }
    void TearDown() override
    {
        // The editor may already have gone, for example after a successful send. The QPointer is
        // then null and nothing is deleted twice.
        if (form)
            delete form.data();
        // The maker is global. Without this reset the one installed by the partner test would
        // still be used by the tests after it.
        SetVeskadoDataModuleMaker(nullptr);
        ScreenTest::TearDown();
    }
    // Inserts a product and returns its database key. The name comes from the type code and the
    // last digit: "200" with Vodka gives "Водка 2", which many checks compare literally, so
    // changing this format breaks them.
    int product(const QString &alc, const QString &vcode)
    {
        edb().exec("insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, UnitType) "
                   "values(:A, :N, '', '0.5', '40', :V, 'Packed')",
                   {{"A", alc}, {"N", (vcode == "261" ? "Пиво " : "Водка ") + alc.right(1)}, {"V", vcode}});
        return productCod(alc);
    }
    // Adds one rest record on the common date. The tests use register 1 with a Form B number, for
    // the warehouse, and register 2 without one, for the shop.
    void rest(int registr, int cod, double q, const QString &formB = {})
    {
        edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity, FormARegID, FormBRegID) "
                   "values(:F, :P, :D, :R, :Q, '', :B)",
                   {{"F", Id}, {"P", cod}, {"D", day}, {"R", registr}, {"Q", q}, {"B", formB}});
    }
    // Stores an organisation whose full and short names are the same text, made from the last two
    // digits of its identifier: 020000000002 becomes "Орг 02". Under Id it serves as the user's
    // own organisation, which a waybill cannot be sent without.
    void organisation(const QString &fsrarId, const QString &inn)
    {
        edb().exec("insert into EGAISContragents(ContragentType, ClientRegId, FullName, ShortName, INN, KPP, AdresCountry, "
                   "AdresRegionCode, AdresDescription) values(1, :F, :N, :N, :I, '771001001', '643', '77', 'Москва')",
                   {{"F", fsrarId}, {"N", "Орг " + fsrarId.right(2)}, {"I", inn}});
    }
    // Builds a row detached from any document; the caller moves it into Rows. The product is read
    // from the database, so cod must come from product(). Quantity is set by itself: marks added
    // later with AddMark do not change it, which lets a test make the two disagree on purpose.
    std::unique_ptr<TEGAISRow> row(int cod, double q, const char *price, const QString &formA = {}, const QString &formB = {})
    {
        auto r = std::make_unique<TEGAISRow>();
        egais->LoadProduct(cod, r->Product);
        r->Quantity = q;
        r->Price = Currency::fromString(price);
        r->ARegID = formA;
        r->BRegID = formB;
        return r;
    }
    // Opens the editor and makes it the tracked form. With startPage the document kind is asked
    // first; without it the editor begins on the rows page and Escape there closes it. A previous
    // form is not deleted here, so a test that opens several in a loop deletes each one itself.
    TEGAISRestsAddForm &open(TEGAISRests *doc = nullptr, bool startPage = true)
    {
        form = new TEGAISRestsAddForm(nullptr, facade);
        form->Prepare(doc, startPage);
        form->resize(1024, 768);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return *form;
    }
    static void tapKind(TEGAISRestsAddForm &f, int docType)
    {
        // Group headers sit in the same list as the kinds, so an entry must match the tag and not
        // be a header. A missing kind records a failure but lets the test run on.
        for (int i = 0; i < f.DocTypeListBox->count(); ++i)
            if (f.DocTypeListBox->item(i)->data(workplacelist::TagRole).toInt() == docType &&
                !f.DocTypeListBox->item(i)->data(workplacelist::HeaderRole).toBool()) {
                tap(f.DocTypeListBox, f.DocTypeListBox->item(i));
                return;
            }
        ADD_FAILURE() << "no kind " << docType;
    }
    // Counts the POST requests that arrived, not the documents the UTM accepted. A request whose
    // answer was cut off still counts, and that is how the tests tell a repeated send from a
    // repeated message.
    int posts()
    {
        int n = 0;
        for (const auto &r : stand.http().requests())
            if (r.method == "POST")
                ++n;
        return n;
    }
    // Gives an empty string when the form or its panel is missing or hidden, so a check for a text
    // fails cleanly instead of following a null pointer.
    QString panelText() const
    {
        return form && form->CheckMarkFrame && form->CheckMarkFrame->isVisible() ? form->CheckMarkFrame->ProductInfoLabel->text()
                                                                                  : QString();
    }
    QDateTime day;
    int beer = 0, vodka = 0;
    // Turns null when the editor deletes itself, which loops and TearDown rely on.
    QPointer<TEGAISRestsAddForm> form;
};

TEST_P(ActEditorTest, ANewKindKeepsTheRowsAndTheEditorShowsItsFields)
{
    TEGAISRestsAddForm &f = open();
    EXPECT_EQ(f.HeaderLabel->text(), "Выберите тип документа");
    tapKind(f, 11);
    EXPECT_EQ(f.Rests().DocType, 11);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    EXPECT_TRUE(f.SendEgaisButton->isVisible());
    // The row is put into the document behind the editor's back, so the list has to be filled
    // again to show it.
    f.Rests().Rows.push_back(row(beer, 1, "5", "A1", "B1"));
    f.FillRowsList();
    // The fields the row page should show for each kind. Kind 14 shows both forms and the price,
    // while kind 18 shows none of them.
    struct Case {
        int kind;
        bool formA, formB, price, chargeOn;
    } cases[] = {{13, true, false, false, true}, {14, true, true, true, false}, {19, false, false, true, false},
                 {20, false, true, false, false}, {33, false, true, false, false}, {18, false, false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The editor was opened with the kind page, so Escape on the rows page goes back to it
        // instead of closing the window.
        key(&f, Qt::Key_Escape);
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.DocTypeTabItem);
        tapKind(f, c.kind);
        ASSERT_EQ(f.RowsListView->count(), 1);
        tap(f.RowsListView, f.RowsListView->item(0));
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowInfoTabItem);
        EXPECT_TRUE(f.DeleteButton->isVisible());
        EXPECT_EQ(f.FormAListBoxItem->isVisible(), c.formA);
        EXPECT_EQ(f.FormBListBoxItem->isVisible(), c.formB);
        EXPECT_EQ(f.PriceListBoxItem->isVisible(), c.price);
        EXPECT_EQ(f.ChargeOnDataItems->isVisible(), c.chargeOn);
        // The group header follows its members: it shows when either form does, so it is hidden
        // for kinds 19 and 18.
        EXPECT_EQ(f.FormAListBoxGroupHeader->isVisible(), c.formA || c.formB);
        // Leaves the row page for the rows page. The Escape at the top of the next pass then
        // reaches the kind page, so both are needed.
        key(&f, Qt::Key_Escape);
    }
}

// Two rows cover both sides of each rule. Vodka has quantity 2 and a rest of 2, so its quantity
// keeps the normal colour, but one mark for two bottles turns the mark text red. Beer asks for 3
// with a rest of 1, so its quantity is red. The footer adds 2 + 3 = 5 pieces and 2 × 100.50 + 3 ×
// 0 = 201.00.
TEST_P(ActEditorTest, TheRowsListColoursMarksAndRestsAndSumsTheFooter)
{
    rest(2, vodka, 2);
    rest(2, beer, 1);
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 2, "100.5"));
    doc.Rows.back()->AddMark("M1", true, QDateTime(), QString());
    doc.Rows.push_back(row(beer, 3, "0"));
    TEGAISRestsAddForm &f = open(&doc, false);
    ASSERT_EQ(f.RowsListView->count(), 2);
    QListWidgetItem *v = f.RowsListView->item(0);
    QListWidgetItem *b = f.RowsListView->item(1);
    EXPECT_EQ(workplacelist::Text(v, "MarkText"), "Марок: 1");
    EXPECT_EQ(workplacelist::Color(v, "MarkText"), 0xFFFF0000u);
    EXPECT_EQ(workplacelist::Text(v, "QuantityText"), "2 шт");
    EXPECT_EQ(workplacelist::Color(v, "QuantityText"), 0xFF6A5ACDu);
    EXPECT_EQ(workplacelist::Text(v, "PriceText"), "Цена: 100.50");
    EXPECT_EQ(workplacelist::Text(v, "RestsText"), "в ЕГАИС: 2");
    EXPECT_TRUE(workplacelist::Text(b, "MarkText").isEmpty());
    // A zero price is shown as no text at all, not as "0.00".
    EXPECT_TRUE(workplacelist::Text(b, "PriceText").isEmpty());
    EXPECT_EQ(workplacelist::Color(b, "QuantityText"), 0xFFFF0000u);
    EXPECT_EQ(f.RowsSummaLabel->text(), "ИТОГО: строк = 2. кол-во = 5. сумма = 201.00");
    // Started without the kind page, the rows page closes the editor.
    key(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// A bad quantity does not block the save: the editor warns, keeps the old 4, takes the new price
// and still returns to the rows page. The price also shows that a decimal comma is read, "12,5"
// becoming 12.5.
TEST_P(ActEditorTest, SavingARowWithLettersForTheQuantityKeepsItAndSavesTheRest)
{
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(beer, 4, "1"));
    TEGAISRestsAddForm &f = open(&doc, true);
    tapKind(f, 19);
    tap(f.RowsListView, f.RowsListView->item(0));
    f.QuantityEdit->setText("много");
    f.PriceEdit->setText("12,5");
    SI ui({SI::message("Укажите верное количество товара")});
    f.SaveRowListBoxItem->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Quantity, 4);
    EXPECT_EQ(f.Rests().Rows[0]->Price, Currency::fromString("12.5"));
}

TEST_P(ActEditorTest, ANewRowWithoutAProductIsNotSaved)
{
    TEGAISRestsAddForm &f = open();
    tapKind(f, 19);
    // Starts the row through the document and not through the add button, which would open the
    // product picker. The row therefore has no product when it is saved.
    f.Doc().StartNewRow();
    SI ui({SI::message("Укажите товар")});
    f.SaveRowListBoxItemClick();
    EXPECT_TRUE(f.Rests().Rows.empty());
}

// The sender of each kind, its path and what the act carries.
TEST_P(ActEditorTest, EachKindPostsToItsPathAndTheNextActProposesTheNextNumber)
{
    struct Case {
        int kind;
        const char *path;
        QString chosen;   // write-off type or charge-on reason
    } cases[] = {{19, "/opt/in/ActWriteOffShop_v2", "Порча"}, {11, "/opt/in/ActWriteOff_v3", "Недостача"},
                 {18, "/opt/in/ActChargeOnShop_v2", "Излишки"}, {20, "/opt/in/TransferToShop", ""},
                 {33, "/opt/in/ActFixBarCode", ""}};
    // The editor proposes the last number plus one, so the first act gets 17. Each successful send
    // stores its number, which takes the five kinds from 17 to 21.
    Options->SetLastActNumber(16);
    int number = 17;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        TEGAISRests doc;
        doc.DocType = c.kind;
        // Kind 33 deals with marks, so it gets vodka with two marks to match its quantity of 2.
        // The others carry unmarked beer.
        doc.Rows.push_back(row(c.kind == 33 ? vodka : beer, 2, "10", "FA", "FB"));
        if (c.kind == 33)
            for (QChar t : {u'A', u'B'})
                doc.Rows.back()->AddMark(exciseMark("00000000002", t), true, QDateTime(), QString());
        bool result = false;
        SI ui({SI::message("Акт отправлен.\rНе забудьте обновить остатки")});
        // Registered before CreateDocument, which blocks until the editor closes. The callback
        // runs inside that call, so the locals it captures by reference are still alive.
        whenShown<TEGAISRestsAddForm>([&](TEGAISRestsAddForm *f) {
            f->SendEgaisButton->click();
            EXPECT_EQ(f->ActNumEdit->text(), QString::number(number));
            // Kind 18 takes its reason from the charge-on box, kinds 19 and 11 from the write-off
            // box. Kinds 20 and 33 have neither and leave the text empty.
            if (c.kind == 18)
                f->ChargeOnTypeComboBox->setCurrentText(c.chosen);
            else if (!c.chosen.isEmpty())
                f->WriteOffTypeComboBox->setCurrentText(c.chosen);
            f->SendActListBoxItem->click();
        });
        result = TEGAISRestsAddForm::CreateDocument(facade, &doc, false, nullptr);
        EXPECT_TRUE(result);
        ASSERT_FALSE(stand.issued().isEmpty());
        EXPECT_EQ(stand.issued().last().path, QByteArray(c.path));
        const QString xml = lastPostedXML();
        // The warehouse write-off names the party, the others the product.
        EXPECT_TRUE(xml.contains(c.kind == 11 ? QStringLiteral("FB") : c.kind == 33 ? exciseMark("00000000002", u'B') : Beer));
        if (!c.chosen.isEmpty())
            EXPECT_TRUE(xml.contains(c.chosen)) << xml.toStdString();
        EXPECT_EQ(Options->LastActNumber(), number);
        // The key of the stored act is handed back in the caller's document, and the query after
        // it finds the record by that key.
        EXPECT_GT(doc.Cod, 0);
        EXPECT_EQ(edb().query("select DocType from Docs where Cod = " + QString::number(doc.Cod)).scalar().toInt(), c.kind);
        ++number;
    }
}

// A stored document opened as the source of a new act keeps its own key:
// the act is stored apart, and a later save of the source cannot overwrite it.
TEST_P(ActEditorTest, AStoredSourceKeepsItsKeyAndTheActIsStoredApart)
{
    Options->SetLastActNumber(30);
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(beer, 2, "10", "FA", "FB"));
    // Saving first gives the source a positive key. A document without one would receive the act's
    // key, as in the test of each kind above.
    ASSERT_TRUE(facade.DBDataModule().SaveDoc(Id, doc, true));
    const int source = doc.Cod;
    ASSERT_GT(source, 0);
    SI ui({SI::message("Акт отправлен.\rНе забудьте обновить остатки")});
    whenShown<TEGAISRestsAddForm>([&](TEGAISRestsAddForm *f) {
        f->SendEgaisButton->click();
        f->WriteOffTypeComboBox->setCurrentText("Порча");
        f->SendActListBoxItem->click();
    });
    ASSERT_TRUE(TEGAISRestsAddForm::CreateDocument(facade, &doc, false, nullptr));
    EXPECT_EQ(doc.Cod, source);
    // Two records of the kind remain: the source saved here and the act that was sent.
    EXPECT_EQ(edb().query("select count(*) from Docs where DocType = 19").scalar().toInt(), 2);
    EXPECT_EQ(Options->LastActNumber(), 31);
}

// Sets two failures side by side. A refusal is a definite answer, so the act may be corrected and
// sent again. A lost answer leaves it unknown whether the UTM took the act, so another tap must
// repeat the message without posting. Neither uses up the act number, which stays 5.
TEST_P(ActEditorTest, ARefusedOrLostActStaysAndALostOneIsNotPostedAgain)
{
    Options->SetLastActNumber(5);
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(beer, 1, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    f.SendEgaisButton->click();
    f.WriteOffTypeComboBox->setCurrentText("Порча");
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    {
        SI ui({SI::message("Ошибка отправки акта.\rДокумент отклонён УТМ")});
        f.SendActListBoxItem->click();
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.SendActListBoxItem->isEnabled());
    EXPECT_EQ(Options->LastActNumber(), 5);
    stand.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    // Counted after the refused send, so the difference measures just the two taps that follow.
    const int before = posts();
    {
        // Two taps give two messages but one request: the second message comes without a new POST.
        SI ui({SI::message("Ответ УТМ не получен"), SI::message("Ответ УТМ не получен")});
        f.SendActListBoxItem->click();
        f.SendActListBoxItem->click();
    }
    EXPECT_EQ(posts(), before + 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Options->LastActNumber(), 5);
}

// Walks through three refusals by removing the cause of one to reach the next. Quantity 3 with no
// marks fails the mark count, quantity 0 leaves no row to send, and quantity 1 with one mark
// passes both checks and is stopped by the demo mode. No request may leave in any of them.
TEST_P(ActEditorTest, RefusalsBeforeTheSendPostNothing)
{
    // The row below refers to this party by its Form B number "BM". The party is stored as marked
    // goods, so the quantity has to be matched by marks.
    edb().exec("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) values(:P, '', 'BM', :N, :U)",
               {{"P", vodka}, {"N", false}, {"U", day}});
    TEGAISRests doc;
    doc.DocType = 11;
    doc.Rows.push_back(row(vodka, 3, "0", "", "BM"));
    TEGAISRestsAddForm &f = open(&doc, false);
    f.SendEgaisButton->click();
    f.WriteOffTypeComboBox->setCurrentText("Недостача");
    {
        SI ui({SI::message("Ошибка:\rКоличество марок не соответвует количеству по строке 1\rВодка 2")});
        f.SendActListBoxItem->click();
    }
    f.Rests().Rows[0]->Quantity = 0;
    {
        SI ui({SI::message("Ошибка:\rВ документе нет ненулевых строк")});
        f.SendActListBoxItem->click();
    }
    f.Rests().Rows[0]->Quantity = 1;
    f.Rests().Rows[0]->AddMark("M1", true, QDateTime(), QString());
    facade.UTM().Demo = true;
    {
        SI ui({SI::message("Не доступно в демо или офлайн режиме")});
        f.SendActListBoxItem->click();
    }
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(f.isVisible());
}

// Closing the window counts as cancelling: the call returns false, the reason is left on the
// facade, and the document keeps the key -1 because nothing was stored.
TEST_P(ActEditorTest, CancellingReturnsFalseWithTheReason)
{
    whenShown<TEGAISRestsAddForm>([](TEGAISRestsAddForm *f) { f->close(); });
    TEGAISRests doc;
    doc.DocType = 19;
    EXPECT_FALSE(TEGAISRestsAddForm::CreateDocument(facade, &doc, true, nullptr));
    EXPECT_EQ(facade.LastErrorMessage, "Пользователь отменил создание документа");
    EXPECT_EQ(doc.Cod, -1);
}

class WaybillTest : public ActEditorTest {
protected:
    // Opens a waybill of vodka and stops on its header page, with the recipient set but the
    // transport number empty. Each unit gets a mark, so quantity 3 carries MARK0 to MARK2. The
    // user's own organisation is not added, so a test that expects a send must add it. An empty
    // number keeps the one the editor proposes.
    TEGAISRestsAddForm &waybill(double quantity, const QString &number = {})
    {
        TEGAISRests doc;
        doc.DocType = 14;
        doc.Rows.push_back(row(vodka, quantity, "100", "FA", "FB"));
        for (int i = 0; i < quantity; ++i)
            doc.Rows.back()->AddMark(QStringLiteral("MARK%1").arg(i), true, QDateTime(), QString());
        TEGAISRestsAddForm &f = open(&doc, false);
        organisation("020000000002", "7702000002");
        // The recipient lives in the form's own waybill, so it can be loaded only once the form is
        // open.
        egais->LoadContragent(QStringLiteral("020000000002"), f.TTN().Consignee);
        f.SendEgaisButton->click();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.TTNTabItem);
        if (!number.isEmpty())
            f.TTNNumberEdit->setText(number);
        // No pause around the automatic transfer, so the tests do not wait for it.
        f.TransferPauseMs = 0;
        return f;
    }
};

// The waybill needs 3 bottles and the warehouse holds 1, while the shop has 5. The editor must
// first send a transfer from the shop and then the waybill, in that order. The transfer takes an
// act number, 9 to 10, and the waybill its own, 40 to 41.
TEST_P(WaybillTest, AShortWarehouseGetsTheAutomaticTransferFirst)
{
    organisation(Id, "7701000001");
    rest(1, vodka, 1, "FB");
    rest(2, vodka, 5);
    Options->SetLastActNumber(9);
    Options->SetLastTTNNumber(40);
    TEGAISRestsAddForm &f = waybill(3);
    EXPECT_EQ(f.TTNNumberEdit->text(), "41");
    EXPECT_EQ(f.TTNTypeComboBox->currentText(), "Возврат");
    EXPECT_FALSE(f.SendVeskadoListBoxItem->isVisible());
    {
        SI ui({SI::message("Укажите номер транспортного средства")});
        f.SendTTNFinishListBoxItem->click();
    }
    f.TransportNumberEdit->setText("А123ВС77");
    f.TransportTypeComboBox->setCurrentText("Иное");
    {
        SI ui({SI::message("Накладная отправлена.")});
        f.SendTTNFinishListBoxItem->click();
    }
    const auto issued = stand.issued();
    ASSERT_EQ(issued.size(), 2);
    EXPECT_EQ(issued[0].path, "/opt/in/TransferFromShop");
    EXPECT_TRUE(QString::fromUtf8(issued[0].xml).contains("Автоматическое перемещение для отправки накладной"));
    EXPECT_EQ(issued[1].path, "/opt/in/WayBill_v4");
    const QString xml = QString::fromUtf8(issued[1].xml);
    // Each part traces one input into the document: "Возврат" gives WBReturnFromMe, "Иное" gives
    // other, Packed is the product's unit type, and MARK2 shows that the last of the three marks
    // is there.
    for (const char *part : {"WBReturnFromMe", "Packed", "other", "А123ВС77", "MARK2", Vodka.toUtf8().constData()})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(logged("SENDTTN", "Необходимо перемещение алкоголя на склад"));
    EXPECT_EQ(Options->LastActNumber(), 10);
    EXPECT_EQ(Options->LastTTNNumber(), 41);
    // The caller gets the key the waybill was stored under.
    EXPECT_EQ(count("select count(*) from Docs where DocType = 14"), 1);
    // SentCod must be the key of the stored waybill, not of the transfer sent before it.
    EXPECT_EQ(f.SentCod(), count("select Cod from Docs where DocType = 14"));
    EXPECT_FALSE(f.isVisible());
}

// The warehouse holds 5 for a waybill of 2, so no transfer is made and the act number stays 9.
// "Н-7" is accepted as a waybill number, but it is no integer to count on from, so the stored 40
// stays too.
TEST_P(WaybillTest, ACoveredWaybillGoesAloneAndANumberWithLettersLeavesTheSetting)
{
    organisation(Id, "7701000001");
    rest(1, vodka, 5, "FB");
    Options->SetLastActNumber(9);
    Options->SetLastTTNNumber(40);
    TEGAISRestsAddForm &f = waybill(2, "Н-7");
    f.TransportNumberEdit->setText("А1");
    f.TTNTypeComboBox->setCurrentText("Реализация");
    {
        SI ui({SI::message("Накладная отправлена.")});
        f.SendTTNFinishListBoxItem->click();
    }
    ASSERT_EQ(stand.issued().size(), 1);
    EXPECT_TRUE(lastPostedXML().contains("WBInvoiceFromMe"));
    EXPECT_EQ(Options->LastActNumber(), 9);
    EXPECT_EQ(Options->LastTTNNumber(), 40);
}

// Register 1 has no rest at all, so even one bottle needs a transfer. When that is refused, the
// waybill must not follow, the act number is not used up and the editor stays open.
TEST_P(WaybillTest, AFailedTransferStopsTheWaybill)
{
    organisation(Id, "7701000001");
    rest(2, vodka, 5);
    Options->SetLastActNumber(9);
    TEGAISRestsAddForm &f = waybill(1);
    f.TransportNumberEdit->setText("А1");
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse200);
    {
        SI ui({SI::message("Ошибка отправки перемещения на склад.\rДокумент отклонён УТМ")});
        f.SendTTNFinishListBoxItem->click();
    }
    EXPECT_TRUE(stand.issued().isEmpty());
    EXPECT_EQ(Options->LastActNumber(), 9);
    EXPECT_TRUE(f.isVisible());
}

// Only the recipient exists in the directory here. The send stops at the missing sender, before
// any request.
TEST_P(WaybillTest, WithoutTheOwnOrganisationNothingGoes)
{
    TEGAISRestsAddForm &f = waybill(1);
    f.TransportNumberEdit->setText("А1");
    SI ui({SI::message("Нет данных о вашей организации.\rЗапросите данные по ИНН в справочниках")});
    f.SendTTNFinishListBoxItem->click();
    EXPECT_EQ(posts(), 0);
}

// Stands in for the partner's exchange. The editor makes its own instance through the maker and
// the test never holds it, so the answers and the recorded marks are static. They outlast a test,
// which is why the one using them sets them itself.
struct RecordingChain : IVeskadoDataModule {
    static inline QStringList marks;
    static inline bool accept = true;
    static inline bool lost = false;
    void CreateTaskPrintOnTTN(TEGAISTTN &) override {}
    bool LastAnswerUnknown() const override { return lost; }
    bool SendDocToReturn(TEGAISTTN &aDoc) override
    {
        // Marks are recorded before the answer is chosen, so refused sends leave them in the list
        // too.
        for (const auto &r : aDoc.Rows)
            for (const TEGAISMark *m : r->Marks())
                marks << m->Mark;
        return accept;
    }
};

// Sends the same waybill three times: refused, answer lost, accepted. A lost answer must read
// differently from a refusal, because the marks may have been taken. The UTM gets nothing, as this
// path goes to the partner alone.
TEST_P(WaybillTest, ThePartnerItemShowsForItsPartnerAndPostsTheMarks)
{
    // The partner and the maker are set before the editor opens, since the item's visibility
    // depends on the partner code.
    Options->SetPartnerCod("Вескадо");
    RecordingChain::marks.clear();
    SetVeskadoDataModuleMaker([] { return std::make_unique<RecordingChain>(); });
    TEGAISRestsAddForm &f = waybill(2);
    EXPECT_TRUE(f.SendVeskadoListBoxItem->isVisible());
    f.TransportNumberEdit->setText("А1");
    RecordingChain::accept = false;
    {
        SI ui({SI::message("Ошибка отправки")});
        f.SendVeskadoListBoxItem->click();
    }
    // A lost answer: the marks may be on their way back already.
    RecordingChain::lost = true;
    {
        SI ui({SI::message("Ответ сервера не получен: марки могли уйти на автовозврат")});
        f.SendVeskadoListBoxItem->click();
    }
    RecordingChain::lost = false;
    RecordingChain::accept = true;
    // Drops what the first two sends recorded, so the check sees just the marks of the accepted
    // one.
    RecordingChain::marks.clear();
    {
        SI ui({SI::message("Отправка выполнена.")});
        f.SendVeskadoListBoxItem->click();
    }
    EXPECT_EQ(RecordingChain::marks, (QStringList{"MARK0", "MARK1"}));
    EXPECT_EQ(posts(), 0);
}

// On the act header page an unknown code is reported in the panel. On the rows page a barcode
// without a product card is reported by a message. Neither adds a row.
TEST_P(ActEditorTest, ScansOffTheRowPagesAndUnknownGoodsAreRefused)
{
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(beer, 1, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    f.SendEgaisButton->click();
    scan(&f, "ABC");
    EXPECT_EQ(panelText(), "Ошибка! Считан неизвестный штрихкод или марка");
    // Two Escapes: the first closes the panel, the second leaves the act page for the rows.
    key(&f, Qt::Key_Escape);
    key(&f, Qt::Key_Escape);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    {
        SI ui({SI::message("Не найден товар ЕГАИС по штрихкоду 4600000000015 в справочнике кассы")});
        scan(&f, "4600000000015");
    }
    EXPECT_EQ(f.Rests().Rows.size(), 1u);
}

// One mark of the box is scanned alone first. Scanning the box then reports that mark as already
// there and adds the other five to the same row: 1 + 5 = 6 marks and quantity 6. The panel names
// the box and its six marks.
TEST_P(ActEditorTest, ABoxAddsItsMarksRefusesTheOneThereAndReportsTheBox)
{
    edb().exec("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) values(:P, 'FA', 'FB', :N, :U)",
               {{"P", vodka}, {"N", false}, {"U", day}});
    QStringList box;
    for (int i = 0; i < 6; ++i) {
        box << exciseMark("00000000002", QChar(u'A' + i));
        edb().exec("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, 'FB', '', 'BOX123456', :M)", {{"M", box.last()}});
    }
    TEGAISRestsAddForm &f = open();
    tapKind(f, 11);
    scan(&f, box[2]);
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    {
        SI ui({SI::message("Марка уже считана в строке:\n" + box[2])});
        scan(&f, "BOX123456");
    }
    EXPECT_EQ(panelText(), "По коду коробки:BOX123456. В документ добавлено 6 марок");
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 6u);
    EXPECT_EQ(f.Rests().Rows[0]->Quantity, 6);
    // The row was made by a scan, so its Form B number can only have come from the stored mark.
    EXPECT_EQ(f.Rests().Rows[0]->BRegID, "FB");
}

// A refused scan never shows the product's name in the panel's success look.
TEST_P(ActEditorTest, ARefusedScanShowsTheRefusalAndNotTheName)
{
    // Three marks for three refusals. The first two are the same vodka but are stored under
    // different Form B numbers, FB1 and FB2; the third is beer and has no stored record, so its
    // code alone tells the product. The row in the document is vodka under FB1 and already holds
    // the first mark.
    const QString taken = exciseMark("00000000002", u'A');
    const QString otherFormB = exciseMark("00000000002", u'B');
    const QString beerMark = exciseMark("00000000001", u'C');
    for (const char *formB : {"FB1", "FB2"})
        edb().exec("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) values(:P, 'FA', :B, :N, :U)",
                   {{"P", vodka}, {"B", formB}, {"N", false}, {"U", day}});
    edb().exec("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, 'FB1', '', '', :M)", {{"M", taken}});
    edb().exec("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, 'FB2', '', '', :M)", {{"M", otherFormB}});
    // The byDialog flag tells whether the refusal also comes as a message. The panel must show it
    // in all the cases.
    struct Case {
        const char *name;
        bool inRowEditor;
        QString code, refusal;
        bool byDialog;
    };
    const Case cases[] = {
        {"a mark the row holds, on the rows page", false, taken, "Марка уже считана в строке:\n" + taken, true},
        {"another Form B, in the row editor", true, otherFormB, "Номер справки Б не соответствует выбранной строке", true},
        {"a mark the row holds, in the row editor", true, taken, "Марка уже считана ", false},
        {"another product, in the row editor", true, beerMark, "Считанный код не соответствует товару в строке!", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEGAISRests doc;
        doc.DocType = 11;
        doc.Rows.push_back(row(vodka, 1, "10", "FA", "FB1"));
        doc.Rows[0]->AddMark(taken, true, QDateTime(), QString());
        TEGAISRestsAddForm &f = open(&doc, false);
        if (c.inRowEditor) {
            tap(f.RowsListView, f.RowsListView->item(0));
            ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowInfoTabItem);
        }
        {
            // Cases without a dialog run with an empty script.
            SI ui(c.byDialog ? QList<SI::Step>{SI::message(c.refusal)} : QList<SI::Step>{});
            scan(&f, c.code);
        }
        EXPECT_EQ(panelText(), c.refusal);
        ASSERT_TRUE(f.CheckMarkFrame);
        // The Information tone marks success, so a refusal shown in it would look accepted.
        EXPECT_NE(TextToneOf(f.CheckMarkFrame->ProductInfoLabel), TTextTone::Information);
        ASSERT_EQ(f.Rests().Rows.size(), 1u);
        EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
        // Each case opens its own editor, and open() would lose track of this one without deleting
        // it.
        delete form.data();
    }
}

TEST_P(ActEditorTest, AFormBFileReportsItsUnknownLines)
{
    TEGAISRestsAddForm &f = open();
    tapKind(f, 11);
    const QString file = QDir(folder()).filePath("formb.txt");
    {
        // The inner block closes the file, so its content is on disk before the editor reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("FB-NONE;x\n");
    }
    // Replaces the file dialog. The path is captured by value because the form keeps the function.
    f.ChooseFile = [file](const QString &) { return file; };
    // The steps are in the order they are asked. The message counts the file's lines from 0, so
    // the first line is "0:".
    SI ui({SI::choose("Выберите вариант", "Загрузить справки Б из файла"),
           SI::message("Ошибки при загрузке:\r0: не найдена справка Б: FB-NONE\r")});
    f.LoadButtonClick();
    EXPECT_TRUE(f.Rests().Rows.empty());
    // A file that cannot be read is named.
    f.ChooseFile = [this](const QString &) { return QDir(folder()).filePath("missing.txt"); };
    SI ui2({SI::choose("Выберите вариант", "Загрузить марки из файла как новые строки"), SI::message("missing.txt")});
    f.LoadButtonClick();
}


// A register card with a barcode and alcohol codes.
int barcodeCard(TDBKassaDataModule &kassa, const QString &barcode, TProductTypes type, const QStringList &alc, const char *price)
{
    TProduct p;
    p.ShortName = p.FullName = QStringLiteral("Карточка ") + barcode;
    p.SetProductType(type);
    p.Price = Currency::fromString(price);
    p.AddBarcode(barcode);
    p.AlcCodes = alc;
    // The card is saved before its alcohol codes, which belong to it, and the key returned is read
    // after the save.
    kassa.SaveProduct(p, false);
    kassa.SaveProductAlcCodes(p);
    return p.Cod;
}

// The beer card lists three codes, but one of them has no product in the database, so two are
// offered. The product comes from the choice and the price from the card, giving vodka at 85.5.
// The card of marked alcohol is refused first, since such goods must be added by their mark.
TEST_P(ActEditorTest, BeerBarcodesAskTheProductWhenTheCardHasTwoCodes)
{
    barcodeCard(*kassa, "4600000000015", ptBeer, {Beer, "0000000000000000009", Vodka}, "85.5");
    barcodeCard(*kassa, "4600000000022", ptAlcohol, {Vodka}, "300");
    TEGAISRestsAddForm &f = open();
    tapKind(f, 19);
    {
        SI ui({SI::message("Товар не является алкоголем без марки. Если товар с маркой, то считывайте марку")});
        scan(&f, "4600000000022");
    }
    // Only the codes of known products are offered.
    {
        SI ui({SI::choose("Выберите товар ЕГАИС", "Остаток: 0: Водка 2 / " + Vodka)});
        // The trailing carriage return is sent as part of the scan and must not stop the barcode
        // from being found.
        scan(&f, "4600000000015\r");
        const auto asked = ui.AskedSoFar();
        ASSERT_EQ(asked.size(), 1);
        // Both rests read 0 because this test seeds none. The order offered is that of the codes
        // on the card.
        EXPECT_EQ(asked[0].offered, (QStringList{"Остаток: 0: Пиво 1 / " + Beer, "Остаток: 0: Водка 2 / " + Vodka}));
    }
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Product.AlcCod, Vodka);
    EXPECT_EQ(f.Rests().Rows[0]->Quantity, 1);
    EXPECT_EQ(f.Rests().Rows[0]->Price, Currency::fromString("85.5"));
    EXPECT_EQ(panelText(), "Водка 2");
}

// The pasted mark is one more bottle on the rows page: the row had quantity 1 and no marks, and
// ends with 2 and one mark. On the mark page the second mark fills the place left, so the quantity
// stays 2.
TEST_P(ActEditorTest, APastedMarkIsAScanAndAnUnknownLongMarkJoinsTheMarkedRow)
{
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 1, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    QApplication::clipboard()->setText(exciseMark("00000000002", u'Q') + "\r\n");
    key(&f, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Quantity, 2);
    tap(f.RowsListView, f.RowsListView->item(0));
    f.ActMarksListBoxItem->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    // 21 characters plus 129 more make a mark of 150. The product is not in the database, so the
    // mark joins the row whose marks are open.
    const QString long150 = QStringLiteral("101101100000010120101") + QString(129, u'Z');
    QString m = long150;
    ASSERT_TRUE(IsAlcoExciseMark(m));
    scan(&f, m);
    EXPECT_EQ(f.MarkListView->count(), 2);
    EXPECT_EQ(f.Rests().Rows[0]->Quantity, 2);
    // A row must be current for Delete to act on. The mark leaves both the list and the document.
    f.MarkListView->setCurrentRow(0);
    key(&f, Qt::Key_Delete);
    EXPECT_EQ(f.MarkListView->count(), 1);
    EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
}

// A scanner's code typed into "Поиск" of the rows page is a scan: the mark
// joins its row and the box keeps what it had. A word typed there by hand
// filters the rows.
TEST_P(ActEditorTest, AScanTypedIntoTheRowsSearchIsAScanAndAWordFilters)
{
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 1, "10"));
    doc.Rows.push_back(row(beer, 1, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    f.RowsFilterEdit->setFocus();
    kit::scanTyped(f.RowsFilterEdit, exciseMark("00000000002", u'Q'));
    EXPECT_EQ(f.RowsFilterEdit->text(), "");
    ASSERT_EQ(f.Rests().Rows.size(), 2u);
    EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(panelText(), "Водка 2");
    // Closes the panel left by the scan, so the next keys go to the search box.
    key(&f, Qt::Key_Escape);

    kit::typedByHand(f.RowsFilterEdit, "пиво", true);
    EXPECT_EQ(f.RowsFilterEdit->text(), "пиво");
    // The filter hides rows and does not remove them, so the visible ones are counted. "пиво"
    // finding "Пиво 1" also shows that case is ignored.
    int shown = 0;
    for (int i = 0; i < f.RowsListView->count(); ++i)
        shown += f.RowsListView->item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
}

TEST_P(ActEditorTest, ATapOnAMarksDeleteImageRemovesItAndElsewhereCopiesIt)
{
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 2, "10"));
    const QString first = exciseMark("00000000002", u'A'), second = exciseMark("00000000002", u'B');
    doc.Rows[0]->AddMark(first, true, QDateTime(), QString());
    doc.Rows[0]->AddMark(second, true, QDateTime(), QString());
    TEGAISRestsAddForm &f = open(&doc, false);
    tap(f.RowsListView, f.RowsListView->item(0));
    f.ActMarksListBoxItem->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    ASSERT_EQ(f.MarkListView->count(), 2);
    // Gives a point on the mark's line: 10 pixels from the right edge hits the delete image, 20
    // from the left hits the text. Both offsets depend on the item's layout.
    const auto at = [&](int i, bool onImage) {
        const QRect r = f.MarkListView->visualItemRect(f.MarkListView->item(i));
        return QPoint(onImage ? r.right() - 10 : r.left() + 20, r.center().y());
    };
    QTest::mouseClick(f.MarkListView->viewport(), Qt::LeftButton, {}, at(1, false));
    EXPECT_EQ(f.MarkCopyEdit->text(), second);
    EXPECT_EQ(f.MarkListView->count(), 2);
    // Removes the first mark, so the second moves up to index 0. The copy field still holds the
    // second mark: deleting does not copy.
    QTest::mouseClick(f.MarkListView->viewport(), Qt::LeftButton, {}, at(0, true));
    ASSERT_EQ(f.MarkListView->count(), 1);
    ASSERT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Marks()[0]->Mark, second);
    EXPECT_EQ(f.MarkCopyEdit->text(), second);
    // The second click of a double click (press, double click, release)
    // lands on the mark that moved up: it is kept.
    const QPointF p = at(0, true);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // A release reports no button as held, as Qt does for a real mouse, while the two presses
        // report the left one.
        QMouseEvent e(type, p, f.MarkListView->viewport()->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.MarkListView->viewport(), &e);
    }
    EXPECT_EQ(f.MarkListView->count(), 1);
}

// The three rests are beer 1, vodka 2 and vodka 3. By name both vodkas come before the beer, so
// records 2 to 3 are the vodka of 3 and the beer of 1, 4 pieces together.
TEST_P(ActEditorTest, RestsInPartsNeedAnEndAndLoadTheirRange)
{
    for (int i = 0; i < 3; ++i)
        rest(1, i == 0 ? beer : vodka, 1 + i, "FB" + QString::number(i));
    TEGAISRestsAddForm &f = open();
    tapKind(f, 11);
    f.AddRestsButton->click();
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.AddRestsTabItem);
    EXPECT_EQ(f.FilterContragentLabel->text(), "Все поставщики");
    EXPECT_FALSE(f.DiapazonListBoxItem->isVisible());
    f.DiapazonRadioButton->setChecked(true);
    EXPECT_TRUE(f.DiapazonListBoxItem->isVisible());
    f.FromEdit->setText("2");
    // With a start but no end the editor stays on this page and loads nothing.
    f.ConfirmLoadRestsButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.AddRestsTabItem);
    EXPECT_TRUE(f.Rests().Rows.empty());
    f.ToEdit->setText("3");
    f.ConfirmLoadRestsButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    // Records 2 and 3 in the rests' order (by name): the second vodka rest and the beer.
    ASSERT_EQ(f.Rests().Rows.size(), 2u);
    EXPECT_EQ(f.Rests().Quantity(), 4);
}

// The ninth field, the quantity, is a word. The whole file is then refused and its line is named,
// here counted from 1. For kind 14 the corner button goes straight to the file, with no list of
// variants to answer.
TEST_P(ActEditorTest, AWaybillRowsFileWithABadNumberIsNamedAndLoadsNothing)
{
    TEGAISRestsAddForm &f = open();
    tapKind(f, 14);
    const QString file = QDir(folder()).filePath("rows.csv");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("1;x;x;x;" + Vodka.toUtf8() + ";FA;FB;x;два;10\n");
    }
    f.ChooseFile = [file](const QString &) { return file; };
    SI ui({SI::message("Неверное количество или цена в строке 1 файла " + file)});
    f.CornerButton1->click();
    EXPECT_TRUE(f.Rests().Rows.empty());
    // Showing and removing the wait state are separate calls, so an even count means it was not
    // left on after the error.
    EXPECT_TRUE(ui.WaitCalls().isEmpty() || ui.WaitCalls().size() % 2 == 0);
}

// A round trip: the act is written by the program's own XML code and read back. The two vodka
// marks come back in one row of quantity 2, and with 3 beers the total is 5.
TEST_P(ActEditorTest, AnXMLFileOfTheKindSplitsItsMarkedRowsByMark)
{
    TEGAISRests act;
    act.DocType = 19;
    act.DocNum = "1";
    act.DocDate = now;
    act.OperationType = "Порча";
    act.Rows.push_back(row(vodka, 2, "10"));
    for (QChar t : {u'A', u'B'})
        act.Rows.back()->AddMark(exciseMark("00000000002", t), false, QDateTime(), QString());
    act.Rows.push_back(row(beer, 3, "5"));
    const QString file = QDir(folder()).filePath("act.xml");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(facade.XMLDataModule().CreateActWriteOffShop(Id, act).toUtf8());
    }
    TEGAISRestsAddForm &f = open();
    tapKind(f, 19);
    // The open dialog takes a name typed without extension as an ".xml" one;
    // cancelled, it loads nothing.
    {
        QString suffix = "none";
        // The dialog blocks LoadButtonClick, so it has to be caught from inside its own event loop
        // as the active modal widget.
        kit::whenTrue([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()) != nullptr; }, [&suffix] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            suffix = dialog->defaultSuffix();
            dialog->reject();
        });
        SI ui({SI::choose("Выберите вариант", "Загрузить из файла XML в формате ЕГАИС")});
        f.LoadButtonClick();
        EXPECT_EQ(suffix, "xml");
        EXPECT_TRUE(f.Rests().Rows.empty());
    }
    f.ChooseFile = [file](const QString &) { return file; };
    SI ui({SI::choose("Выберите вариант", "Загрузить из файла XML в формате ЕГАИС"),
           SI::message("Акт списания успешно считан из файла\r" + file)});
    f.LoadButtonClick();
    ASSERT_EQ(f.Rests().Rows.size(), 2u);
    // The order of the loaded rows is not assumed; the vodka row is found by its code.
    const TEGAISRow *marked = f.Rests().Rows[0]->Product.AlcCod == Vodka ? f.Rests().Rows[0].get() : f.Rests().Rows[1].get();
    EXPECT_EQ(marked->Marks().size(), 2u);
    EXPECT_EQ(marked->Quantity, 2);
    EXPECT_EQ(f.Rests().Quantity(), 5);
}

// The row has room for both inventory marks, yet only SOLD1 goes in: it is in the mark archive and
// UNSOLD is not. A write-off must not take bottles that were never sold.
TEST_P(ActEditorTest, InventoryMarksGoIntoRowsThatLackThem)
{
    TEGAISInvent invent;
    invent.DocNum = "5";
    invent.DocDate = now;
    auto inv = row(vodka, 2, "0");
    inv->Registr = 2;
    invent.Rows.push_back(std::move(inv));
    egais->SaveInvent(Id, invent, true);
    // The keys of the inventory and its row are read after SaveInvent, which stores them.
    for (const char *m : {"SOLD1", "UNSOLD"})
        egais->InventAddMark(invent.Cod, invent.Rows[0]->Cod, m, QDateTime());
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(true);
    arhiv.AddMarkToArhiv("SOLD1", false, "1-1");
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 2, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    SI ui({SI::choose("Выберите вариант", "Загрузить марки 2 регистра из инвентаризации")});
    QString caption;
    // The inventory picker: its only inventory tapped, then OK.
    auto timer = onceShown<TEGAISInventForm>([&](TEGAISInventForm *p) {
        caption = p->HeaderLabel->text();
        // The picker fills its list after it is shown, so the tap waits up to 3 seconds for the
        // first item.
        ASSERT_TRUE(QTest::qWaitFor([p] { return p->ItemsListView->ItemCount() > 0; }, 3000));
        p->ItemsListView->SetItemIndex(0);
        p->ItemsListView->OnItemClick(p->ItemsListView, p->ItemsListView->Items().Item(0));
        p->OkButton->click();
    });
    f.LoadButtonClick();
    EXPECT_EQ(caption, "Выберите инвентаризацию");
    ASSERT_EQ(f.Rests().Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Marks()[0]->Mark, "SOLD1");
}


// A second tap must not post while the first is waiting for its answer. The answer is delayed by
// 400 ms and the tap comes after 100 ms, from a timer that runs while the send waits.
TEST_P(ActEditorTest, ATapWhileTheActIsOnItsWayPostsNothingMore)
{
    TEGAISRests doc;
    doc.DocType = 20;
    doc.Rows.push_back(row(beer, 1, "10", "", "FB"));
    TEGAISRestsAddForm &f = open(&doc, false);
    {
        SI ui({SI::message("Укажите строки документа")});
        TEGAISRests empty;
        empty.DocType = 20;
        // A separate editor, kept out of the tracked form, shows that a document without rows does
        // not get to the act page.
        TEGAISRestsAddForm *g = new TEGAISRestsAddForm(nullptr, facade);
        g->Prepare(&empty, false);
        g->SendEgaisButton->click();
        EXPECT_EQ(g->MainTabControl->currentWidget(), g->RowsTabItem);
        delete g;
    }
    f.SendEgaisButton->click();
    stand.setLateMs(400);
    stand.failNext("POST", kit::UTMStandIn::Fault::Late);
    // The editor may close itself before the timer fires, so the timer checks a guarded pointer.
    QPointer<TEGAISRestsAddForm> p(&f);
    bool tappedWhileDisabled = false;
    QTimer::singleShot(100, [p, &tappedWhileDisabled] {
        if (p) {
            tappedWhileDisabled = !p->SendActListBoxItem->isEnabled();
            // Calls the handler directly, past the disabled button, so the handler's own check is
            // tested too.
            p->SendActListBoxItemClick();
        }
    });
    SI ui({SI::message("Акт отправлен.")});
    f.SendActListBoxItem->click();
    EXPECT_TRUE(tappedWhileDisabled);
    EXPECT_EQ(posts(), 1);
}

// The file is well-formed XML that declares a document type with an external entity. The reader
// must refuse it as a whole, name it and add no rows.
TEST_P(ActEditorTest, AnXMLFileWithADocumentTypeIsRefusedAndNamed)
{
    const QString file = QDir(folder()).filePath("evil.xml");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><d>&e;</d>");
    }
    TEGAISRestsAddForm &f = open();
    tapKind(f, 19);
    f.ChooseFile = [file](const QString &) { return file; };
    SI ui({SI::choose("Выберите вариант", "Загрузить из файла XML в формате ЕГАИС"), SI::message("Не удалось прочитать файл " + file)});
    f.LoadButtonClick();
    EXPECT_TRUE(f.Rests().Rows.empty());
}


TEST_P(ActEditorTest, APickedProductAnotherRowHasIsRefusedAndARowCanBeDeleted)
{
    rest(2, beer, 4);
    rest(2, vodka, 4);
    TEGAISRests doc;
    doc.DocType = 19;
    doc.Rows.push_back(row(vodka, 1, "10"));
    TEGAISRestsAddForm &f = open(&doc, false);
    // Arms the next product picker to choose one product by double tap. It must be called before
    // each button that opens the picker.
    const auto pick = [](const char *name) {
        whenShown<TEGAISSpravForm>([name](TEGAISSpravForm *p) {
            doubleTap(p->ProductListView, itemWith(p->ProductListView, "Text", QString::fromUtf8(name)));
        });
    };
    {
        SI ui({SI::message("Этот товар уже добавлен в документ в другой строке!")});
        pick("Водка");
        f.AddProductButton->click();
    }
    // After the refused vodka the new row is still open without a product, so the choice can be
    // made again on the same page.
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RowInfoTabItem);
    EXPECT_EQ(f.ProductInfoLabel->text(), "Выберите товар");
    EXPECT_TRUE(f.ChoiseProductButton->isVisible());
    pick("Пиво");
    f.ChoiseProductButton->click();
    EXPECT_EQ(f.ProductInfoLabel->text(), "Пиво 1");
    EXPECT_FALSE(f.ChoiseProductButton->isVisible());
    f.QuantityEdit->setText("3");
    f.SaveRowListBoxItem->click();
    ASSERT_EQ(f.Rests().Rows.size(), 2u);
    EXPECT_EQ(f.Rests().Rows[1]->Quantity, 3);
    // Index 1 is the beer just added. Once the deletion is confirmed, the vodka row must be the
    // one left.
    tap(f.RowsListView, f.RowsListView->item(1));
    {
        SI ui({SI::answer("Удалить строку из документа?", "OK")});
        f.DeleteButton->click();
    }
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RowsTabItem);
    ASSERT_EQ(f.Rests().Rows.size(), 1u);
    EXPECT_EQ(f.Rests().Rows[0]->Product.AlcCod, Vodka);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// The feedback object opens the editor past the kind page, on the act's single row. The state is
// noted in the callback because the editor is closed by the time the call returns.
TEST_P(ActEditorTest, AShiftActUnderReviewOpensTheEditorOnItsRows)
{
    TEGAISRests act;
    act.DocType = 19;
    act.OperationType = "Реализация";
    act.Rows.push_back(row(beer, 2, "10"));
    TActEditorFeedback feedback;
    bool onRows = false;
    whenShown<TEGAISRestsAddForm>([&onRows](TEGAISRestsAddForm *e) {
        onRows = e->MainTabControl->currentWidget() == e->RowsTabItem && e->RowsListView->count() == 1;
        e->close();
    });
    EXPECT_FALSE(feedback.CreateDocument(facade, act));
    EXPECT_TRUE(onRows);
    EXPECT_EQ(facade.LastErrorMessage, "Пользователь отменил создание документа");
}


// Whatever the UTM does to the answers, one act reaches it at most once.
TEST_P(ActEditorTest, SeededFaultsNeverGiveOneActTwice)
{
    stand.setLateMs(50);
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        // Fixed seeds repeat the same run of faults each time, so a failure can be reproduced by
        // its seed. Six sends in ten are meant to fail.
        stand.setRandomFaults(0.6, seed);
        // The stand keeps its list across seeds, so each pass counts from here.
        const int taken = stand.issued().size();
        TEGAISRests doc;
        doc.DocType = 20;
        doc.Rows.push_back(row(beer, 1, "10", "", "FB"));
        TEGAISRestsAddForm &f = open(&doc, false);
        f.SendEgaisButton->click();
        // Every answer is a message; which one depends on the fault.
        SI ui({SI::message(), SI::message(), SI::message(), SI::message(), SI::message()});
        // A successful send closes the editor and ends the loop early. Otherwise the same act is
        // tried five times, and lost answers among them must not lead to a second copy.
        for (int i = 0; i < 5 && form; ++i)
            f.SendActListBoxItemClick();
        const int took = stand.issued().size() - taken;
        EXPECT_LE(took, 1);
        // A success message is allowed only if the UTM really holds the act.
        for (const auto &a : ui.AskedSoFar())
            if (a.text.startsWith("Акт отправлен"))
                EXPECT_EQ(took, 1);
        if (form)
            delete form.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Steps left unasked are not this test's point.
        while (ui.AskedSoFar().size() < 5)
            ui.Message(QString());
    }
    // Faults are off again before the fixture is torn down.
    stand.setRandomFaults(0, 0);
}

// What a header control shows: the caption of its row and its own prompt or text.
struct HeaderControl {
    // The widget's object name, by which it is looked up on the page.
    const char *name;
    QString rowCaption;
    QString prompt;                    // placeholder or button text; empty: not checked
    std::function<bool(int)> shown;    // by the document kind
};

// Climbs from the control towards the window and takes the first label that is a direct child of
// an ancestor. The nearest ancestor wins, so a label added closer to the control changes the
// result. Without any label it gives an empty string.
QString RowCaptionOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *label = p->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            return label->text();
    return {};
}

void CheckHeaderControl(QWidget *page, const HeaderControl &c, int kind)
{
    SCOPED_TRACE(c.name);
    auto *w = page->findChild<QWidget *>(QString::fromLatin1(c.name));
    // A missing control ends only this function, so the caller goes on to check the rest.
    ASSERT_TRUE(w);
    // Asks whether the control would show within its window, whatever the state of the window
    // itself.
    EXPECT_EQ(w->isVisibleTo(page->window()), c.shown(kind));
    if (!c.rowCaption.isEmpty())
        EXPECT_EQ(RowCaptionOf(w), c.rowCaption);
    if (c.prompt.isEmpty())
        return;
    // Only line edits and buttons have a prompt to compare; on another kind of widget the text is
    // not checked.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        EXPECT_EQ(e->placeholderText(), c.prompt);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        EXPECT_EQ(b->text(), c.prompt);
}

TEST_P(ActEditorTest, TheActHeaderHasEveryControlOfItsKind)
{
    const auto all = [](int) { return true; };
    const auto in = [](std::initializer_list<int> kinds) {
        // The kinds are copied into the closure, because the array behind an initializer list is
        // gone once the call has ended.
        return [set = QList<int>(kinds)](int kind) { return set.contains(kind); };
    };
    // The write-off act's identifier is expected hidden for every kind at first. It appears only
    // after the reason "Пересортица" is chosen, which is checked separately below.
    const QList<HeaderControl> controls{
        {"ActNumEdit", "Данные акта", "Номер акта", all},
        {"ActDateEdit", "Дата акта", {}, all},
        {"ActTimeEdit", "Дата акта", {}, all},
        {"WriteOffTypeComboBox", "Вид списания", {}, in({11, 19})},
        {"ChargeOnTypeComboBox", "Причина постановки на баланс", {}, in({13, 18})},
        {"ActWriteOffComboEdit", "Идентификатор акта списания пересорта", {}, [](int) { return false; }},
        {"CommentEdit", "Комментарий", {}, all},
    };
    const QMap<int, QString> sendTexts{
        {11, "Отправить акт списания\nБудет списана продукция с остатков ЕГАИС"},
        {19, "Отправить акт списания\nБудет списана продукция с остатков ЕГАИС"},
        {13, "Поставить товар на баланс склада\nУвеличить остаток на складе"},
        {18, "Поставить товар на баланс магазина\nУвеличить остаток на магазине"},
        {20, "Переместить товар в магазин\nТовар спишется со склада и отправится в магазин"},
        {21, "Переместить товар на склад\nТовар спишется с магазина и отправится на склад"},
        {33, "Зафиксировать марки на балансе организации\nМарки будут привязаны к организации"},
        {34, "Списать марки с баланса организации\nМарки будут списаны"},
    };
    // A map is walked in key order, so the kinds come as 11, 13, 18, 19 and so on, each with a new
    // document and editor.
    for (auto it = sendTexts.begin(); it != sendTexts.end(); ++it) {
        const int kind = it.key();
        SCOPED_TRACE(kind);
        TEGAISRests doc;
        doc.DocType = kind;
        doc.Rows.push_back(row(beer, 1, "10", "FA", "FB"));
        TEGAISRestsAddForm &f = open(&doc, false);
        f.SendEgaisButton->click();
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.ActTabItem);
        EXPECT_EQ(f.HeaderLabel->text(), "Данные акта");
        for (const HeaderControl &c : controls)
            CheckHeaderControl(f.ActTabItem, c, kind);
        CheckHeaderControl(f.ActTabItem, {"SendActListBoxItem", {}, it.value(), all}, kind);
        // The re-sort charge-on names the write-off act it answers.
        if (kind == 13 || kind == 18) {
            EXPECT_EQ(f.ChargeOnTypeComboBox->currentText(), "Излишки");
            f.ChargeOnTypeComboBox->setCurrentText("Пересортица");
            EXPECT_TRUE(f.ActWriteOffComboEdit->isVisibleTo(&f));
        }
        // The only kind that is really sent: its default type is enough to send without a choice.
        // No other pass sends, so the total of one POST holds.
        if (kind == 19) {
            EXPECT_EQ(f.WriteOffTypeComboBox->currentText(), "Реализация");
            SI ui({SI::message("Акт отправлен.\rНе забудьте обновить остатки")});
            f.SendActListBoxItem->click();
            EXPECT_EQ(posts(), 1);
        }
        // Frees the editor before the next pass. After the send it may be gone already, and
        // deleting null does nothing.
        delete form.data();
    }
}

// Checks the waybill page as it opens. The partner's item is expected hidden because no partner
// code is set here, and the automatic transfer is on by default.
TEST_P(WaybillTest, TheWaybillHeaderHasEveryControl)
{
    const auto all = [](int) { return true; };
    const QList<HeaderControl> controls{
        {"TTNNumberEdit", "Данные накладной", "Номер накладной", all},
        {"TTNDateEdit", "Дата накладной", {}, all},
        {"TTNTimeEdit", "Дата накладной", {}, all},
        {"TTNTypeComboBox", "Вид накладной", {}, all},
        {"TransportTypeComboBox", "Вид транспорта", {}, all},
        {"TransportNumberEdit", {}, "Рег. номер транспорта", all},
        {"TTNNotesEdit", {}, "Комментарий", all},
        {"ContragentChoiseButton", "Получатель", "Выбрать получателя", all},
        {"SendTransferFromShopSwitch", {}, "Автоматически сделать перемещение товара на склад", all},
        {"SendTTNFinishListBoxItem", {}, "Отправить накладную в ЕГАИС\nТовар будет списан с ваших остатков", all},
        {"SendVeskadoListBoxItem", {}, "Отправить накладную в Тарвеон для автовозврата\nОтправка марок для оформления автовозвратов",
         [](int) { return false; }},
    };
    TEGAISRestsAddForm &f = waybill(1);
    EXPECT_EQ(f.HeaderLabel->text(), "Данные накладной");
    for (const HeaderControl &c : controls)
        CheckHeaderControl(f.TTNTabItem, c, 14);
    EXPECT_EQ(f.TTNTypeComboBox->currentText(), "Возврат");
    EXPECT_EQ(f.TransportTypeComboBox->currentText(), "Автомобиль");
    EXPECT_TRUE(f.SendTransferFromShopSwitch->isChecked());
    // This row's caption is checked by its container, since the number field and the type box in
    // the list above leave it out or have another one.
    auto *transport = f.TTNTabItem->findChild<QWidget *>("TransportListBoxItem");
    ASSERT_TRUE(transport && transport->findChild<QLabel *>());
    EXPECT_EQ(transport->findChild<QLabel *>()->text(), "Транспорт перевозщика:");
    // The recipient's button opens the organisation picker.
    bool picked = false;
    // Registered before the click that opens the picker. It is closed without a choice, as only
    // the page it opens on matters.
    whenShown<TEGAISSpravForm>([&picked](TEGAISSpravForm *p) {
        picked = p->ContragentsTabItem->isVisibleTo(p);
        p->close();
    });
    f.ContragentChoiseButton->click();
    EXPECT_TRUE(picked);
}

// A parameterised test belongs to the fixture it names, so WaybillTest does not repeat the tests
// of its base and each fixture is registered by itself.
MIRVALT_DB_TEST_SUITE(ActEditorTest);
MIRVALT_DB_TEST_SUITE(WaybillTest);

} // namespace
