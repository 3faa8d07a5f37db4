#include "egais/workplace/ui/egaisrestsform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "workplacescreenfixture.h"

#include "catalog/product.h"
#include "egais/egaisrow.h"
#include "fiscal/scanerthread.h"
#include "kit/typedkeys.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <functional>

using namespace workplacetest;

namespace {

// Keeps the current screen in a QPointer, which turns null when the widget is destroyed by anyone.
// That lets a test or the screen itself delete the form early without a second delete in TearDown.
class RestsFormTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
    // The form was built on the fixture's facade, so it has to go before the base class takes its
    // own things down.
    void TearDown() override
    {
        if (form)
            delete form.data();
        ScreenTest::TearDown();
    }
    // Replaces the stored pointer without deleting the former form, so a test that opens several
    // screens must delete each one before the next call. It waits for the window to be exposed
    // because the tests send key and mouse events and check isVisible. The wait is an EXPECT since
    // ASSERT cannot be used in a function that returns a value.
    TEGAISRestsForm &open()
    {
        form = new TEGAISRestsForm(facade);
        form->resize(1024, 768);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        // The reference is valid only while the form lives; tests that go on after a close touch
        // it just to ask for its visibility.
        return *form;
    }
    // ALCA: one warehouse rest; ALCB: two warehouse rests; ALCC: on both registers.
    void storeProductRests()
    {
        // Positions give the identifiers: ALCA is FB-0, the two ALCB rows are FB-1 (2) and FB-2
        // (1), and ALCC is FB-3 (4). Reordering the list would break the expectations that name
        // them.
        storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"ALCA", 1}, {"ALCB", 2}, {"ALCB", 1}, {"ALCC", 4}}));
        storeShop({{"ALCC", 5, "Packed", "200"}});
    }
    // Saves a product card whose price the rest page can pick up by alcohol code. The codes go in
    // by a call of their own after the card itself; the price is parsed from text, so 321.50 does
    // not pass through a double.
    void priceCard(const QString &alc, const char *price)
    {
        TProduct p;
        p.ShortName = p.FullName = "Карточка " + alc;
        p.SetProductType(ptAlcohol);
        p.Price = Currency::fromString(price);
        p.AlcCodes = QStringList{alc};
        kassa->SaveProduct(p, false);
        kassa->SaveProductAlcCodes(p);
    }
    // On the warehouse: ALCP in FB-0 (2, two marks on rests, updated) and FB-1
    // (1, updated, no mark), ALCQ in FB-2 (never updated); FB-W9-1 of a
    // stored waybill is not on the rests.
    void storeParties()
    {
        // The rests have to be stored first: the status, date and mark changes below refer to
        // FB-0, FB-1 and FB-2, which come from these three rows.
        storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"ALCP", 2}, {"ALCP", 1}, {"ALCQ", 1}}));
        auto ttn = egaisdbtest::makeTTN("W9", "N-9", now.addDays(-3), {{}});
        egais->SaveDoc(Id, *ttn, true);
        egais->SavePartyStatus("FB-0", true);
        egais->SavePartyStatus("FB-1", true);
        // Written straight to the table to get a party with no update date, the state that the
        // list reports as marks not updated yet.
        edb().query("update Party set UpdateDate = null where FormBRegID = 'FB-2'").exec();
        TEGAISRow row;
        row.BRegID = "FB-0";
        row.AddMark(markP1, false, QDateTime(), QString());
        row.AddMark(markP2, false, QDateTime(), QString());
        egais->SaveMarks(row, false, false);
        // Sets both marks to status 0 on FB-0 whatever SaveMarks left there, so that FB-0 has two
        // marks for a rest of 2, while FB-1 has none for its rest of 1.
        edb().query("update Marks set Status = 0, FormBRegID = 'FB-0' where Mark in ('" + markP1 + "', '" + markP2 + "')").exec();
    }
    // Reads the list from top to bottom as form B identifiers. A row without one is a product
    // heading and comes out as "product", so a result shows both the grouping and the order. It is
    // static and takes the form because the picker test works on a screen that is not held in the
    // fixture's pointer.
    static QStringList parties(TEGAISRestsForm *f)
    {
        QStringList out;
        for (int i = 0; i < f->PartyListView->count(); ++i) {
            const QString formB = f->PartyListView->item(i)->data(workplacelist::Role("FormBRegID")).toString();
            out << (formB.isEmpty() ? "product" : formB);
        }
        return out;
    }
    QStringList parties() { return parties(form); }

    // The two marks share their number and differ in the letter, so they are separate marks of the
    // same product and can be told apart in a search.
    const QString markP1 = exciseMark("00000001234", u'A');
    const QString markP2 = exciseMark("00000001234", u'B');
    QPointer<TEGAISRestsForm> form;
};

TEST_P(RestsFormTest, OneRestOpensOnItsInformationTwoStayOnTheRegisterChoice)
{
    storeProductRests();
    SI ui;
    TEGAISRestsForm &f = open();
    // With no form B given, the number of rests found decides the page: ALCA has one and goes
    // straight to its information, ALCC below has a shop and a warehouse rest and stops at the
    // choice.
    f.PrepareRests(productCod("ALCA"), {}, {}, 0);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);
    EXPECT_EQ(f.HeaderLabel->text(), "Информация об остатке");
    EXPECT_EQ(f.RestsLabel->text(), "Остаток в ЕГАИС: 1 шт");

    f.PrepareRests(productCod("ALCC"), {}, {}, 0);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RestsTabItem);
    EXPECT_EQ(f.HeaderLabel->text(), "Выбор регистра остатков");
    // Four rows for two rests, since each register puts a heading above its own. Index 1 is
    // therefore the shop rest and index 3 the warehouse one.
    EXPECT_EQ(texts(f.RestsListView), (QStringList{"Остаток в магазине", "", "Остаток на складе", "  № справки Б FB-3(помарочный)"}));
    EXPECT_EQ(texts(f.RestsListView, "Detail1Text"), (QStringList{"", "  = 5.0000", "", "  № справки А FA-3"}));
    EXPECT_EQ(workplacelist::Text(f.RestsListView->item(3), "Detail2Text"), "  = 4.0000");
    // A party kept without marks says so.
    egais->SavePartyStatus("FB-3", false);
    // The list has to be prepared again for the changed party status to be read.
    f.PrepareRests(productCod("ALCC"), {}, {}, 0);
    EXPECT_EQ(workplacelist::Text(f.RestsListView->item(3), "Text"), "  № справки Б FB-3(партионный)");
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
}

TEST_P(RestsFormTest, TheRestsSearchBoxFiltersAsTheUserTypes)
{
    storeProductRests();
    SI ui;
    TEGAISRestsForm &f = open();
    f.PrepareRests(productCod("ALCC"), {}, {}, 0);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RestsTabItem);
    EXPECT_TRUE(f.RestsSearchBox->isVisible());
    EXPECT_GE(f.RestsSearchBox->height(), 48);
    // Typed in lower case on purpose: the match ignores case. The register headings do not match
    // and drop out too, leaving one row of four, and clearing the box brings all four back.
    QTest::keyClicks(f.RestsSearchBox, "fb-3");
    EXPECT_EQ(texts(f.RestsListView), QStringList{"  № справки Б FB-3(помарочный)"});
    f.RestsSearchBox->clear();
    EXPECT_EQ(texts(f.RestsListView).size(), 4);
}

TEST_P(RestsFormTest, TheMarksSearchBoxFiltersAsTheUserTypes)
{
    storeParties();
    SI ui;
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    // The space after the identifier is part of the search text: the rows read "FB-0 / FA-0", so
    // it ends the number and FB-0 cannot be taken for a longer identifier.
    tap(f.PartyListView, itemWith(f.PartyListView, "Text", "FB-0 "));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    EXPECT_TRUE(f.MarkSearchBox->isVisible());
    ASSERT_EQ(texts(f.MarkListView), (QStringList{markP1, markP2}));
    // The end of the second mark is enough to leave that mark alone in the list. The "zz" typed
    // next is added to this text, not put in its place, so the box then holds something found in
    // neither mark.
    QTest::keyClicks(f.MarkSearchBox, markP2.right(6).toLower());
    EXPECT_EQ(texts(f.MarkListView), QStringList{markP2});
    QTest::keyClicks(f.MarkSearchBox, "zz");
    EXPECT_TRUE(texts(f.MarkListView).isEmpty());
}

TEST_P(RestsFormTest, AGivenFormBOpensAtOnceWithItsSupplyAndAShopRestTakesTheCardPrice)
{
    storeProductRests();
    auto ttn = egaisdbtest::makeTTN("W1", "N-1", QDateTime(QDate(2026, 3, 5), QTime(9, 0)), {{"M1", "M2"}});
    egais->SaveDoc(Id, *ttn, true);
    priceCard("ALCC", "321.50");
    SI ui;
    TEGAISRestsForm &f = open();
    // A given form B skips the choice page, and the quantity shown is the 7 passed in. The supply
    // is looked up by form B: FB-W1-1 comes from waybill N-1 of 5 March 2026, hence "N-1 от
    // 05-03-2026".
    f.PrepareRests(productCod("ALC1"), "FA-W1-1", "FB-W1-1", 7);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);
    EXPECT_EQ(f.RestsLabel->text(), "Остаток в ЕГАИС: 7 шт");
    EXPECT_EQ(f.TTNNumLabel->text(), "N-1 от 05-03-2026");
    EXPECT_EQ(f.TTNShipperLabel->text(), "Поставщик");
    EXPECT_EQ(f.FormBEdit->text(), "Б: FB-W1-1");
    EXPECT_FALSE(f.SupplyGroup->isHidden());
    EXPECT_EQ(f.QuantityEdit->text(), "1");

    // FB-0 is on the rests but belongs to no stored waybill. The second call on the same form also
    // shows that the shipper of the former rest is cleared.
    f.PrepareRests(productCod("ALCA"), "FA-0", "FB-0", 1);
    EXPECT_EQ(f.TTNNumLabel->text(), "Не найден документ поставки");
    EXPECT_TRUE(f.TTNShipperLabel->text().isEmpty());

    f.PrepareRests(productCod("ALCC"), {}, {}, 0);
    // Row 1 is the shop rest. It has no form A or B, so the forms and supply groups are hidden,
    // and the price is the card's 321.50, not the 200 given to storeShop.
    tap(f.RestsListView, f.RestsListView->item(1));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);
    EXPECT_TRUE(f.FormsGroup->isHidden());
    EXPECT_TRUE(f.SupplyGroup->isHidden());
    EXPECT_EQ(f.PriceZakEdit->text(), "321.50");
    // Back to the choice, then the form closes.
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.RestsTabItem);
    f.Click(137, QChar());
    EXPECT_FALSE(f.isVisible());
}

TEST_P(RestsFormTest, TheCorrectionDocumentCarriesOnlyTheRestShownLast)
{
    storeProductRests();
    // Replies are used in order, so the quantity button has to be pressed before the price button.
    // The quantity is typed with a comma and must come out as 2.5.
    SI ui({SI::type("Введите количество:", "2,5"), SI::type("Введите цену:", "150.5")});
    TEGAISRestsForm &f = open();
    f.PrepareRests(productCod("ALCB"), {}, {}, 0);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.RestsTabItem);
    // FB-1 is opened and left before FB-2, so that anything kept from the first visit would show
    // up as a second row or as wrong identifiers in the document.
    tap(f.RestsListView, itemWith(f.RestsListView, "Text", "FB-1("));
    key(&f, Qt::Key_Escape);
    tap(f.RestsListView, itemWith(f.RestsListView, "Text", "FB-2("));
    f.SetQuantityButton->click();
    f.PriceZakButton->click();
    EXPECT_EQ(f.QuantityEdit->text(), "2.5");
    // The act editor opens on the document with its kind page; it is closed at once.
    std::unique_ptr<TEGAISRests> seen;
    bool kindPage = false;
    // Armed before the click, because the result is examined as soon as click() returns and the
    // callback must have run by then. The rests are copied with Assign, since the editor is closed
    // inside the callback; if it never appears, the pointer stays null and the test stops at the
    // ASSERT.
    auto timer = onceShown<TEGAISRestsAddForm>([&](TEGAISRestsAddForm *e) {
        seen = std::make_unique<TEGAISRests>();
        seen->Assign(e->Rests());
        kindPage = e->MainTabControl->currentWidget() == e->DocTypeTabItem;
        e->close();
    });
    f.SendDocListBoxItem->click();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(kindPage);
    ASSERT_EQ(seen->Rows.size(), 1u);
    const TEGAISRow &row = *seen->Rows.front();
    EXPECT_EQ(row.Identity, "1");
    EXPECT_DOUBLE_EQ(row.Quantity, 2.5);
    EXPECT_EQ(row.Price, Currency::fromString("150.5"));
    EXPECT_EQ(row.BRegID, "FB-2");
    EXPECT_EQ(row.ARegID, "FA-2");
    EXPECT_EQ(row.Product.AlcCod, "ALCB");
    EXPECT_FALSE(f.isVisible());
}

TEST_P(RestsFormTest, TheFilterKindsShowTheirPartiesUnderTheirProducts)
{
    storeParties();
    // A filter kind and the rows it must leave, in order. FB-1 counts both as wrong and as not
    // updated, because it has a rest of 1 and no marks although its date is set; FB-2 is not
    // updated because it has no date; FB-0 has two marks for 2 and appears in neither.
    struct Case {
        TPartyFilterKind kind;
        QStringList shown;
    };
    const Case cases[] = {
        {TPartyFilterKind::All, {"product", "FB-1", "FB-0", "product", "FB-2", "product", "FB-W9-1"}},
        {TPartyFilterKind::OnWarehouseRests, {"product", "FB-1", "FB-0", "product", "FB-2"}},
        {TPartyFilterKind::NotUpdated, {"product", "FB-1", "product", "FB-2"}},
        {TPartyFilterKind::Wrong, {"product", "FB-1"}},
    };
    SI ui;
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    EXPECT_EQ(f.HeaderLabel->text(), "Партии на остатках");
    EXPECT_EQ(f.PartyFilterComboBox->currentText(), "На остатках склада");
    EXPECT_FALSE(f.RefreshPartyButton->isHidden());
    EXPECT_TRUE(f.BottomPanel->isHidden());
    for (const Case &c : cases) {
        // The enum value serves as the index, so the combo box entries must stand in the order of
        // TPartyFilterKind. The screen starts on the warehouse kind and each case differs from the
        // one before it, which matters because Qt signals only a changed index.
        f.PartyFilterComboBox->setCurrentIndex(int(c.kind));
        EXPECT_EQ(parties(), c.shown) << f.PartyFilterComboBox->currentText().toStdString();
    }
    f.PartyFilterComboBox->setCurrentIndex(int(TPartyFilterKind::OnWarehouseRests));
    QListWidgetItem *product = f.PartyListView->item(0);
    EXPECT_EQ(workplacelist::Text(product, "Text"), "Вино ALCP  ALCP");
    // Colours are compared as AARRGGBB numbers: blue for a product heading, red for a party that
    // needs attention, and 0 for the mark count of FB-0, which agrees with its rest.
    EXPECT_EQ(workplacelist::Color(product, "Text"), 0xFF0000FFu);
    QListWidgetItem *wrong = itemWith(f.PartyListView, "Text", "FB-1 ");
    EXPECT_EQ(workplacelist::Text(wrong, "Text"), "    FB-1 / FA-1");
    EXPECT_EQ(workplacelist::Text(wrong, "MarksText"), "Марок: 0");
    EXPECT_EQ(workplacelist::Color(wrong, "MarksText"), 0xFFFF0000u);
    EXPECT_TRUE(workplacelist::Text(wrong, "ParamText").startsWith("Помарочный: марки обновлены: "));
    EXPECT_EQ(workplacelist::Text(wrong, "Rest1Text"), "1");
    QListWidgetItem *good = itemWith(f.PartyListView, "Text", "FB-0 ");
    EXPECT_EQ(workplacelist::Text(good, "MarksText"), "Марок: 2");
    EXPECT_EQ(workplacelist::Color(good, "MarksText"), 0u);
    QListWidgetItem *never = itemWith(f.PartyListView, "Text", "FB-2 ");
    EXPECT_EQ(workplacelist::Text(never, "ParamText"), "Помарочный: марки еще не обновлены");
    EXPECT_EQ(workplacelist::Color(never, "ParamText"), 0xFFFF0000u);
    EXPECT_TRUE(workplacelist::Text(never, "TTNText").startsWith(" Нет ТТН в базе данных / Дата розлива не зафиксирована"));
    // The typed filter is a value of the query: quotes and wildcards find nothing.
    f.RestsFilterEdit->setText("x' or '1'='1");
    EXPECT_TRUE(parties().isEmpty());
    f.RestsFilterEdit->setText("%");
    EXPECT_TRUE(parties().isEmpty());
    f.RestsFilterEdit->setText("ALCQ");
    EXPECT_EQ(parties(), (QStringList{"product", "FB-2"}));
}

TEST_P(RestsFormTest, TheListTakesTenRowsAtATimeWhileItPaints)
{
    std::vector<std::pair<QString, double>> many;
    // Sixty different codes, ALC00 to ALC59, give sixty headings with one party each, so the full
    // list is 120 rows. The window is made low below so that the first portion stays short of
    // that, and scrolling to the end must make the list grow.
    for (int i = 0; i < 60; ++i)
        many.push_back({QStringLiteral("ALC%1").arg(i, 2, 10, QLatin1Char('0')), 1});
    storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), many));
    SI ui;
    TEGAISRestsForm &f = open();
    f.resize(1024, 400);
    f.PrepareParties();
    const int first = f.PartyListView->count();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 120);
    f.PartyListView->scrollToBottom();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.PartyListView->count() > first; }, 5000));
}

TEST_P(RestsFormTest, ScansOnThePartyPagePutTheFormBOrTheAlcoholCodeIntoTheFilter)
{
    storeParties();
    const QString unknown = exciseMark("00000009876");
    SI ui;
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    // A mark known to the database is turned into its party's form B. For an unknown one the
    // filter gets the 19-character alcohol code read from the mark itself.
    scan(&f, markP1);
    EXPECT_EQ(f.RestsFilterEdit->text(), "FB-0");
    EXPECT_EQ(parties(), (QStringList{"product", "FB-0"}));
    scan(&f, unknown);
    EXPECT_EQ(f.RestsFilterEdit->text(), facade.GetAPCodFromAM(unknown));
    EXPECT_EQ(f.RestsFilterEdit->text().size(), 19);
    // Other codes are ignored, pasted ones too.
    scan(&f, "4601234567893");
    EXPECT_EQ(f.RestsFilterEdit->text(), facade.GetAPCodFromAM(unknown));
    // The line end copied along with the mark must not spoil it. The filter still holds the
    // unknown mark's code here, so its change to FB-0 can only come from the paste.
    QApplication::clipboard()->setText(markP2 + "\r\n");
    key(&f, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.RestsFilterEdit->text(), "FB-0");
}

TEST_P(RestsFormTest, TheMarkPageSavesTheKindAndAsksEGAISAboutTheParty)
{
    storeParties();
    // One message for each press below, in this order: the marks request, the history request, its
    // two failures, and the save that is refused after the login.
    SI ui({SI::message("Запрос поставлен в очередь отправки"), SI::message("Запрос отправлен"),
           SI::message("Ошибка отправки: "), SI::message("Ответ УТМ не получен"), SI::message("Вам запрещено изменять остатки ЕГАИС")});
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    tap(f.PartyListView, itemWith(f.PartyListView, "Text", "FB-0 "));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    EXPECT_EQ(f.PartyFormBEdit->text(), "FB-0");
    EXPECT_TRUE(f.MarkedRadioButton->isChecked());
    EXPECT_EQ(texts(f.MarkListView), (QStringList{markP1, markP2}));
    tap(f.MarkListView, f.MarkListView->item(1));
    EXPECT_EQ(f.MarkCopyEdit->text(), markP2);
    f.PartyRadioButton->setChecked(true);
    f.SaveButton->click();
    EXPECT_FALSE(egais->isFormBMarked("FB-0", true));

    f.RequestButton->click();
    // The marks request is only put into the queue table, so nothing has been posted yet; the
    // history request goes out at once. This is why the two buttons are checked in different
    // places.
    EXPECT_EQ(count("select count(*) from DocsQueue where DocType = 28 and RegID = 'FB-0'"), 1);
    EXPECT_TRUE(posted().isEmpty());
    f.HistoryButton->click();
    EXPECT_EQ(posted(), (QList<QByteArray>{"/opt/in/QueryForm2History"}));
    EXPECT_TRUE(lastPostedXML().contains("FB-0"));
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse500);
    f.HistoryButton->click();
    // A 2xx answer that does not read may have reached EGAIS.
    stand.failNext("POST", kit::UTMStandIn::Fault::Malformed);
    f.HistoryButton->click();

    login(&TUser::RestsChangeEGAIS);
    f.MarkedRadioButton->setChecked(true);
    // The save is refused for this user, so the party keeps the unmarked kind stored earlier even
    // though the radio button now says otherwise.
    f.SaveButton->click();
    EXPECT_FALSE(egais->isFormBMarked("FB-0", true));
    // Back to the list, then closed.
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.PartyTabItem);
    key(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_P(RestsFormTest, ThePartyPickerFillsTheRowOnlyOnItsChoice)
{
    storeParties();
    SI ui;
    for (bool choose : {true, false}) {
        TEGAISRow row;
        row.Quantity = 3;
        auto *f = new TEGAISRestsForm(facade);
        f->resize(1024, 768);
        // Has to be set up before SelectParty, which returns only after the picker has closed; the
        // callback is what closes it, by the Escape key or by the OK button.
        whenShown<TEGAISRestsForm>([choose](TEGAISRestsForm *p) {
            EXPECT_FALSE(p->BottomPanel->isHidden());
            EXPECT_EQ(parties(p), (QStringList{"product", "FB-2"}));
            if (!choose) {
                key(p, Qt::Key_Escape);
                return;
            }
            tap(p->PartyListView, itemWith(p->PartyListView, "Text", "FB-2 "));
            EXPECT_TRUE(p->isVisible());   // a tap only selects
            p->OkButton->click();
        });
        EXPECT_EQ(f->SelectParty("ALCQ", row), choose);
        EXPECT_EQ(row.BRegID, choose ? QString("FB-2") : QString());
        // Runs any pending deferred deletions now, since no event loop turns at this level between
        // the two rounds.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(RestsFormTest, MarksFromAFileNeedTheRightAndSkipLinesThatAreNoMarks)
{
    storeParties();
    // Fifteen zeros and "1234" make the 19 characters of a full alcohol code.
    const QString alc = QString("0").repeated(15) + "1234";
    const QString good1 = exciseMark("00000005555", u'C'), good2 = exciseMark("00000005555", u'D');
    const QString file = QDir(folder()).filePath("marks.csv");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Four filled lines and an empty one. The first two load; "not-a-mark" and the line with the
    // code 12345 are the two skipped, and the empty line is not counted, which gives the "2, 2" of
    // the final message.
    out.write((good1 + ";" + alc + ";FB-2\n" + good2 + ";" + alc + ";FB-2\nnot-a-mark;" + alc + ";FB-2\n" + exciseMark("00000000777") +
               ";12345;FB-2\n\n")
                  .toUtf8());
    out.close();
    SI ui({SI::message("Загрузка марок делается из текстового файла CSV"), SI::message("Загрузка окончена"),
           SI::message("Загрузка марок делается из текстового файла CSV"),
           SI::message("Загрузка окончена\r\nЗагружено марок: 2, пропущено строк: 2"), SI::message("Вам запрещено изменять остатки ЕГАИС")});
    TEGAISRestsForm &f = open();
    int chosen = 0;
    // Stands in for the file dialog: an empty name on the first call means cancelled, later calls
    // give the file. The count stays at 2 after the third press, because the user's right is
    // checked before a file is asked for.
    f.ChooseMarksFile = [&] { return ++chosen == 1 ? QString() : file; };
    f.LoadMarksButton->click();   // the dialog cancelled: the load is over, nothing loaded
    f.LoadMarksButton->click();
    EXPECT_EQ(count("select count(*) from Marks where FormBRegID = 'FB-2' and Status = 0"), 2);
    EXPECT_TRUE(ui.WaitCalls().contains("begin: Загрузка марок из файла CSV: marks.csv"));
    login(&TUser::RestsChangeEGAIS);
    f.LoadMarksButton->click();
    EXPECT_EQ(chosen, 2);
}

TEST_P(RestsFormTest, LongWorkRunsOnItsOwnThreadWhileTheWindowPaints)
{
    auto ttn = egaisdbtest::makeTTN("W5", "N-5", now.addDays(-3), {{"M1", "M2"}});
    egais->SaveDoc(Id, *ttn, true);
    // Empties the table so that the FB-W5-1 row counted below can only have been rebuilt from the
    // stored waybill.
    edb().query("delete from Party").exec();
    SI ui({SI::answer("Будут перезаполнены марки в партиях", "OK")});
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    f.RefreshPartyButton->click();
    // The click returns only when the worker has finished, so the database can be read right away
    // and the wait notice has both its begin and its end.
    EXPECT_FALSE(f.WorkerRunning());
    EXPECT_EQ(count("select count(*) from Party where FormBRegID = 'FB-W5-1'"), 1);
    EXPECT_EQ(ui.WaitCalls(), (QStringList{"begin: Обновление статусов партий", "end"}));
}

TEST_P(RestsFormTest, HistoryQueriesOfAllPartiesGoFromAWorkerAndDemoIsRefused)
{
    storeParties();
    facade.UTM().Demo = true;
    SI ui({SI::message("Не доступно в демо или офлайн режиме"),
           SI::answer("Будут выполнены запросы истории по справке Б", "OK"), SI::message("Запрос отправлен. Ждите ответа от ЕГАИС")});
    TEGAISRestsForm &f = open();
    // Takes away the pause between the requests of consecutive parties, which would only slow the
    // test down.
    f.QueryPauseMs = 0;
    f.PrepareParties();
    // In demo mode the refusal comes before the confirmation, so this press uses up one scripted
    // message and posts nothing.
    f.RequestNakladOnRestsButton->click();
    EXPECT_TRUE(posted().isEmpty());
    facade.UTM().Demo = false;
    f.RequestNakladOnRestsButton->click();
    EXPECT_FALSE(posted().isEmpty());
    for (const QByteArray &p : posted())
        EXPECT_EQ(p, "/opt/in/QueryForm2History");
}

// A serial scanner whose characters the test hands in.
class TypedScanner : public TScanerThread {
public:
    // The carriage return ends the code; without it the receiver would still be waiting for more
    // characters.
    void type(const QString &code) { ReceiveChars((code + "\r").toLatin1()); }
};

TEST_P(RestsFormTest, TheSerialScannerReachesTheShownScreenAndIsGivenBackAfter)
{
    storeParties();
    TypedScanner scanner;
    // The global pointer refers to a local object, so it is set back to null before this test
    // returns. Only EXPECT checks stand in between, as a failed ASSERT would leave the function
    // with the pointer still set.
    ScanerThread = &scanner;
    SI ui;
    whenShown<TEGAISRestsForm>([this](TEGAISRestsForm *p) {
        static_cast<TypedScanner *>(ScanerThread)->type(markP1);
        // The code may reach the screen through the event loop, so the filter is waited for and
        // not read at once.
        EXPECT_TRUE(QTest::qWaitFor([p] { return p->RestsFilterEdit->text() == "FB-0"; }, 5000));
        key(p, Qt::Key_Escape);
    });
    TEGAISRestsForm::ShowPartyList(facade, nullptr);
    // No window of the workplace opened it: nobody takes the codes now.
    scanner.type(markP2);
    // Gives a late delivery the time to arrive while the scanner still exists, so that a code sent
    // to the closed screen would show itself here.
    QTest::qWait(50);
    ScanerThread = nullptr;
}

// A mark typed into a field of the screen as a keyboard scanner types it is
// the screen's scan, never the field's text: the party filter gets the mark's
// party, a quantity or a search box keeps what it held and the filter gets
// the mark's alcohol code; a word typed by hand stays where it was typed.
TEST_P(RestsFormTest, AMarkTypedIntoAFieldIsTheScreensScanAndTypingStays)
{
    storeParties();
    SI ui;
    TEGAISRestsForm &f = open();
    f.PrepareParties();
    kit::typedByHand(f.RestsFilterEdit, "FB-1", true);
    EXPECT_EQ(f.RestsFilterEdit->text(), "FB-1");
    EXPECT_EQ(parties(), (QStringList{"product", "FB-1"}));
    kit::scanTyped(f.RestsFilterEdit, markP1);
    EXPECT_EQ(f.RestsFilterEdit->text(), "FB-0");
    EXPECT_EQ(parties(), (QStringList{"product", "FB-0"}));

    // The information page's quantity, then the mark page's search box.
    f.PrepareRests(productCod("ALCQ"), {}, {}, 0);
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);
    // Emptied so that the ALCP expected below can only come from the scan; the page itself is
    // showing ALCQ.
    f.RestsFilterEdit->clear();
    kit::scanTyped(f.QuantityEdit, markP1);
    EXPECT_EQ(f.QuantityEdit->text(), "1");
    EXPECT_EQ(f.Quantity(), 1);
    EXPECT_EQ(f.RestsFilterEdit->text(), "ALCP");
    // Selecting the text makes the typed 2 replace the 1; otherwise the field would read 12 or 21.
    f.QuantityEdit->selectAll();
    kit::typedByHand(f.QuantityEdit, "2", true);
    EXPECT_EQ(f.Quantity(), 2);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);

    f.PrepareParties();
    ASSERT_GE(f.PartyListView->count(), 2);
    // Row 0 is a product heading, so row 1 is the first party; the check above makes sure that it
    // exists.
    f.PartyListViewItemClick(f.PartyListView->item(1));
    ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    f.RestsFilterEdit->clear();
    kit::typedByHand(f.MarkSearchBox, "zz", false);
    kit::scanTyped(f.MarkSearchBox, markP2);
    EXPECT_EQ(f.MarkSearchBox->text(), "zz");
    EXPECT_EQ(f.RestsFilterEdit->text(), "ALCP");
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.MarkTabItem);
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
}

// The screen's controls, page by page: each is there with its caption, shown
// on its page only, and reaches its handler.
TEST_P(RestsFormTest, EveryControlIsOnItsPageWithItsCaptionAndDoesItsWork)
{
    storeParties();
    using Page = std::function<void(TEGAISRestsForm &)>;
    using Control = std::function<QPushButton *(TEGAISRestsForm &)>;
    // The four ways to a page. ALCP has two warehouse rests and stays on the choice, ALCQ has one
    // and opens its information; the mark page is reached through the party list.
    const Page rests = [this](TEGAISRestsForm &f) {
        f.PrepareRests(productCod("ALCP"), {}, {}, 0);
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.RestsTabItem);
    };
    const Page info = [this](TEGAISRestsForm &f) {
        f.PrepareRests(productCod("ALCQ"), {}, {}, 0);
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.QuantityTabItem);
    };
    const Page party = [](TEGAISRestsForm &f) { f.PrepareParties(); };
    const Page marks = [](TEGAISRestsForm &f) {
        f.PrepareParties();
        f.PartyListViewItemClick(itemWith(f.PartyListView, "Text", "FB-0"));
    };
    // One control on one page. A case with an empty script checks just the presence, caption and
    // visibility of the button; one with steps is also clicked, and as many dialogs must have
    // appeared as there are steps.
    struct Case {
        const char *name;
        Page page;
        Control control;
        QString caption;
        bool shown;
        QList<SI::Step> said;   // what a tap tells; no tap when empty
        std::function<void(TEGAISRestsForm &)> check;
    };
    int chosen = 0;
    const QList<Case> cases = {
        {"help", rests, [](auto &f) { return f.HelpButton; }, "?", true, {}, {}},
        {"refresh off the party page", rests, [](auto &f) { return f.RefreshPartyButton; }, "Обновить", false, {}, {}},
        {"refresh on the party page", party, [](auto &f) { return f.RefreshPartyButton; }, "Обновить", true, {}, {}},
        {"load marks, the file dialog cancelled", party, [](auto &f) { return f.LoadMarksButton; }, "Загрузить марки", true,
         {SI::message("Загрузка марок делается из текстового файла CSV. Каждая строка: МАРКА;АЛКОКОД;СПРАВКА Б"),
          SI::message("Загрузка окончена")},
         [&chosen](auto &) { EXPECT_EQ(chosen, 1); }},
        {"waybills of the parties", party, [](auto &f) { return f.RequestNakladOnRestsButton; }, "Запросить накладные по партиям",
         true, {}, {}},
        {"picker's cancel outside the picker", party, [](auto &f) { return f.CancelButton; }, "Отмена (esc)", false, {}, {}},
        {"picker's choice outside the picker", party, [](auto &f) { return f.OkButton; }, "Выбрать (Enter)", false, {}, {}},
        {"price keypad", info, [](auto &f) { return f.PriceZakButton; }, "ВК", true, {SI::type("Введите цену:", "12.5")},
         [](auto &f) { EXPECT_EQ(f.PriceZakEdit->text(), "12.50"); }},
        {"quantity keypad", info, [](auto &f) { return f.SetQuantityButton; }, "ВК", true, {SI::type("Введите количество:", "3")},
         [](auto &f) { EXPECT_EQ(f.Quantity(), 3); }},
        {"correction document", info, [](auto &f) { return f.SendDocListBoxItem; },
         "Сформировать документ\nотправить документ корректировки остатка в ЕГАИС", true, {}, {}},
        {"party kind saved", marks, [](auto &f) { return f.SaveButton; }, "Сохранить", true, {}, {}},
        {"marks of the party asked", marks, [](auto &f) { return f.RequestButton; }, "Запросить марки", true,
         {SI::message("Запрос поставлен в очередь отправки")}, {}},
        {"history of the party", marks, [](auto &f) { return f.HistoryButton; }, "Запрос истории", true, {}, {}},
        {"all marks", marks, [](auto &f) { return f.AllMarksButton; }, "Все марки", true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SI ui(c.said);
        TEGAISRestsForm &f = open();
        // The counter is shared by the cases through a reference, so it starts again from zero
        // each time; the load case expects exactly one call.
        chosen = 0;
        f.ChooseMarksFile = [&chosen] {
            ++chosen;
            return QString();
        };
        c.page(f);
        QPushButton *b = c.control(f);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->isVisible(), c.shown);
        if (!c.said.isEmpty()) {
            b->click();
            EXPECT_EQ(ui.AskedSoFar().size(), c.said.size());
        }
        if (c.check)
            c.check(f);
        // Deleted here because the next open() overwrites the pointer. After the last case the
        // pointer is null, and TearDown has nothing left to delete.
        delete form.data();
    }
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, so the
// fixture needs this line.
MIRVALT_DB_TEST_SUITE(RestsFormTest);

} // namespace
