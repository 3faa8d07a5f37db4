#include "egais/workplace/ui/egaisdocinfoform.h"
#include "egais/workplace/ui/egaisselectdocform.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "workplacescreenfixture.h"

#include "egais/egaisxmldatamodule.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace workplacetest;

namespace {

class DocFormsTest : public ScreenTest {
protected:
    // AC0 and AC1 must be stored before a test body runs, because storeAct loads both products by
    // these codes.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves that function alone, not this one.
        // Without the return the queries below would run on a fixture that was not fully set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Wine (FB-0) and a draught beer (FB-1) of known parties.
        storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"AC0", 5}, {"AC1", 3}}));
        // The information test reads this value back in the row's product text as "Объем: 0.75".
        edb().query("update EGAISProducts set Capacity = '0.75' where AlcCod = 'AC0'").exec();
        // The unit type decides the unit shown with a quantity: this product's 1.5 is expected as
        // "1.5 дал", while the wine's 2 is expected as "2 шт".
        edb().query("update EGAISProducts set UnitType = 'Unpacked' where AlcCod = 'AC1'").exec();
    }
    // A stored outgoing stock document of the type, its XML built as sent.
    int storeAct(int type, const QString &regId, const QString &replyId, const QDateTime &date)
    {
        TEGAISRests doc;
        doc.DocType = type;
        // The number follows from the type, so a type 11 act is numbered 100 + 11 = 111, which is
        // the number that the picker and the information page are expected to show.
        doc.DocNum = QString::number(100 + type);
        doc.DocDate = date;
        // The information page shows this text in its status field for a type 11 act.
        doc.OperationType = type == 11 ? "Пересортица" : "";
        doc.RegID = regId;
        // Tickets meant for this act are stored with the same replyId, as with "RP11" in both.
        doc.replyId = replyId;
        doc.FSRARID = Id;
        doc.Adres = "opt/in/doc" + QString::number(type);
        for (int i = 0; i < 2; ++i) {
            // Row 0 holds 2 of AC0 with forms FA-0 and FB-0, row 1 holds 1.5 of AC1 with FA-1 and
            // FB-1. The tests tell the rows apart by these values.
            doc.Rows.push_back(std::make_unique<TEGAISRow>());
            TEGAISRow &row = *doc.Rows.back();
            row.Identity = QString::number(i + 1);
            row.Quantity = i == 0 ? 2 : 1.5;
            egais->LoadProduct("AC" + QString::number(i), row.Product);
            row.Product.Producer.AdresRegionCode = "77";
            row.ARegID = "FA-" + QString::number(i);
            row.BRegID = "FB-" + QString::number(i);
        }
        // Both marks go to the first row, matching its quantity of 2. The second row stays without
        // marks, so that a tap on it can be checked to open no marks page.
        doc.Rows[0]->AddMark(markA, false, QDateTime(), "");
        doc.Rows[0]->AddMark(markB, false, QDateTime(), "");
        TEGAISXMLDataModule module;
        // The XML is made from the document, so the rows and marks have to be in place by now.
        // Types 14 and 5, which the picker test stores, reach the default and get no XML built.
        switch (type) {
        case 11: doc.XML = module.CreateActWriteOff(Id, doc); break;
        case 13: doc.XML = module.CreateActChargeOn(Id, doc); break;
        case 18: doc.XML = module.CreateActChargeOnShop(Id, doc); break;
        case 19: doc.XML = module.CreateActWriteOffShop(Id, doc); break;
        case 20: doc.XML = module.CreateTransferToShop(Id, doc); break;
        case 21: doc.XML = module.CreateTransferFromShop(Id, doc); break;
        case 33: doc.XML = module.CreateActFixBarCode(Id, doc); break;
        default: break;
        }
        egais->SaveDoc(Id, doc, false);
        // Nothing above sets Cod, so the key returned here is the one SaveDoc left in the
        // document. Tests pass it to LoadDocInfo.
        return doc.Cod;
    }
    int storeTicket(const QString &replyId, bool accepted, const QString &comment)
    {
        TEGAISTicket t;
        t.DocType = 6;
        t.FSRARID = Id;
        t.replyId = replyId;
        t.DocDate = now;
        // The counter gives each ticket its own address, Ticket/1, then Ticket/2, even when
        // several answer the same act.
        t.Adres = "opt/out/Ticket/" + QString::number(++tickets);
        // The comment is spliced in between the closing tags of the inner and the outer
        // OperationResult. This needs the two tags to stand directly next to each other in the
        // generated XML, otherwise replace finds nothing and the ticket has no comment. The text
        // goes in as it is, so it has to be valid XML content.
        t.XML = egaisdbtest::ticketXML("R-" + replyId, "ActWriteOff", accepted)
                    .replace("</tc:OperationResult></tc:OperationResult>",
                             "</tc:OperationResult><tc:OperationComment>" + comment + "</tc:OperationComment></tc:OperationResult>");
        egais->SaveDoc(Id, t, false);
        return t.Cod;
    }
    QStringList shownTypes(TEGAISSelectDocForm &f)
    {
        // Keeps the first three words of an item, which drops the number and date: "Перемещение в
        // магазин 120 от ..." becomes "Перемещение в магазин". A longer kind name is cut too, for
        // example to "Акт списания со".
        QStringList out;
        for (int i = 0; i < f.OtherDocsListView->count(); ++i)
            out << workplacelist::Text(f.OtherDocsListView->item(i), "Text").section(' ', 0, 2);
        return out;
    }

    // The two marks have the same digits and differ in the letter, so they are distinct marks of
    // one product.
    const QString markA = exciseMark("00000001234", u'A');
    const QString markB = exciseMark("00000001234", u'B');
    int tickets = 0;
};

TEST_P(DocFormsTest, ThePickerListsItsNineKindsAndAWaybillOnlyWithItsRecord)
{
    // Counts the days back, and hides the fixture's day() inside this test. Type 11 is stored one
    // day old and type 5 nine days old, so the write-off act is the newest document and is
    // expected as item 0.
    int day = 0;
    for (int type : {11, 19, 14, 18, 20, 21, 13, 33, 5})
        storeAct(type, "", "RP" + QString::number(type), now.addDays(-(++day)));
    auto ttn = egaisdbtest::makeTTN("W1", "N-1", now.addDays(-20), {{}});
    egais->SaveDoc(Id, *ttn, true);
    // This waybill is saved in full and then loses its TTN row, which leaves a stored document
    // without its record. The picker is expected to leave it out: eight acts and transfers plus
    // waybill W1 make the 9 items, with type 5 left out as well.
    auto lost = egaisdbtest::makeTTN("W2", "N-2", now.addDays(-21), {{}});
    egais->SaveDoc(Id, *lost, true);
    edb().query("delete from TTN where RegID = 'W2'").exec();
    SI ui;
    // The first round taps the waybill and presses OK, so GetDoc returns true with that document.
    // The second presses OK with nothing tapped, so GetDoc returns false.
    for (bool pick : {true, false}) {
        auto *f = new TEGAISSelectDocForm(facade);
        f->resize(1024, 768);
        // The callback is set up before GetDoc, because GetDoc does not return until the picker
        // has been answered.
        whenShown<TEGAISSelectDocForm>([this, pick](TEGAISSelectDocForm *p) {
            EXPECT_FALSE(p->FilterPanel->isHidden());
            EXPECT_EQ(p->OtherDocsComboBox->count(), 10);
            EXPECT_EQ(p->OtherDocsComboBox->currentText(), "Все");
            EXPECT_EQ(p->OtherDocsListView->count(), 9);   // no rests reply, no waybill without its record
            QListWidgetItem *waybill = itemWith(p->OtherDocsListView, "Text", "Накладная входящая");
            ASSERT_TRUE(waybill);
            EXPECT_TRUE(workplacelist::Text(waybill, "Text").endsWith(" N-1 от " + now.addDays(-20).toString("dd.MM.yy")));
            EXPECT_EQ(workplacelist::Text(waybill, "Detail1Text"), "Сумма: 0.00 Поставщик: Поставщик");
            EXPECT_EQ(workplacelist::Text(p->OtherDocsListView->item(0), "Text"),
                      "Акт списания со склада 111 от " + now.addDays(-1).toString("dd.MM.yy hh:mm"));
            if (pick)
                tap(p->OtherDocsListView, waybill);
            p->OkButton->click();   // with nothing selected: no choice
        });
        TEGAISDOCPtr doc;
        EXPECT_EQ(f->GetDoc(doc, TEGAISSelectDocForm::AllKinds), pick);
        if (pick) {
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->DocType, 0);
            EXPECT_EQ(doc->RegID, "W1");
        }
        // Carries out pending deleteLater calls now. Otherwise the picker of this round could
        // still exist when the next whenShown looks for one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto *f = new TEGAISSelectDocForm(facade);
    // Asked for kind 0 alone, the picker hides its filter and lists the one waybill that has its
    // record. Escape then counts as no choice.
    whenShown<TEGAISSelectDocForm>([this](TEGAISSelectDocForm *p) {
        EXPECT_TRUE(p->FilterPanel->isHidden());
        EXPECT_EQ(p->OtherDocsListView->count(), 1);
        key(p, Qt::Key_Escape);
    });
    TEGAISDOCPtr doc;
    EXPECT_FALSE(f->GetDoc(doc, 0));
    // The filter's choice dialog narrows the list to one kind.
    TEGAISSelectDocForm g(facade);
    SI choice({SI::choose("Выберите фильтр по типу документа", "Перемещение в магазин")});
    // The list is filled directly, without GetDoc, so the filter button can be pressed here
    // without a second callback.
    g.FillDocList(TEGAISSelectDocForm::AllKinds);
    g.OtherDocsFilterChoiseButton->click();
    EXPECT_EQ(shownTypes(g), QStringList{"Перемещение в магазин"});
}

TEST_P(DocFormsTest, TheInformationShowsTypeIdsRowsMarksAndXML)
{
    const int act = storeAct(11, "", "RP11", now);
    SI ui;
    TEGAISDocInfoForm f(facade);
    f.resize(1024, 768);
    f.show();
    ASSERT_TRUE(f.LoadDocInfo(act));
    EXPECT_EQ(f.DocTypeListBoxGroupHeader->text(), "Акт списания со склада");
    EXPECT_EQ(f.DocNumberEdit->text(), "111 от " + now.toString("dd-MM-yyyy") + " ");
    // The registration number can be typed while the document has none. The act stored further
    // down with REG-13 is expected to have the field read-only.
    EXPECT_FALSE(f.RegIdEdit->isReadOnly());
    EXPECT_EQ(f.StatusEdit->text(), "Пересортица");
    EXPECT_FALSE(f.CancelButton->isHidden());
    EXPECT_FALSE(f.RowsListView->isHidden());
    EXPECT_TRUE(f.DocInfoMemo->isHidden());
    ASSERT_EQ(f.RowsListView->count(), 2);
    QListWidgetItem *wine = f.RowsListView->item(0), *draught = f.RowsListView->item(1);
    EXPECT_EQ(workplacelist::Text(wine, "QuantityText"), "2 шт");
    EXPECT_EQ(workplacelist::Text(draught, "QuantityText"), "1.5 дал");
    // A write-off act names only the Form B of its rows.
    EXPECT_EQ(workplacelist::Text(wine, "FormsText"), " \\ Справка Б: FB-0");
    EXPECT_EQ(workplacelist::Text(wine, "ProductInfoText"), "Код АП:AC0. Объем: 0.75");
    EXPECT_EQ(workplacelist::Text(wine, "MarksText"), "Марок: 2");
    EXPECT_TRUE(workplacelist::Text(draught, "MarksText").isEmpty());
    // The row without marks is tapped first, while the information page is still current, so
    // staying there shows that the tap opened nothing.
    tap(f.RowsListView, draught);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    tap(f.RowsListView, wine);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.MarksTabItem);
    EXPECT_EQ(texts(f.MarksListView), (QStringList{markA, markB}));
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    f.XMLButton->click();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.XMLTabItem);
    EXPECT_EQ(f.XMLMemo->toPlainText(), f.Doc()->XML);
    EXPECT_TRUE(f.XMLMemo->toPlainText().contains("ActWriteOff_v3"));
    f.Click(137, QChar());
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);

    const int confirmed = storeTicket("RP11", true, "Документ успешно принят");
    const int refused = storeTicket("RP11", false, "Ошибка");
    // The same form is loaded again after the act, so these checks also cover the switch back: the
    // rows and the cancel button shown for the act must disappear, and the memo takes the ticket's
    // comment. An accepted ticket reads "Подтверждение", a refused one "Отказ".
    for (auto [cod, status, comment] : {std::tuple{confirmed, "Подтверждение", "Документ успешно принят"}, std::tuple{refused, "Отказ", "Ошибка"}}) {
        ASSERT_TRUE(f.LoadDocInfo(cod));
        EXPECT_EQ(f.DocTypeListBoxGroupHeader->text(), "Квитанция ЕГАИС");
        EXPECT_EQ(f.StatusEdit->text(), status);
        EXPECT_EQ(f.DocInfoMemo->toPlainText(), comment);
        EXPECT_TRUE(f.RowsListView->isHidden());
        EXPECT_TRUE(f.CancelButton->isHidden());
    }
    const int sent = storeAct(13, "REG-13", "RP13", now);
    ASSERT_TRUE(f.LoadDocInfo(sent));
    EXPECT_TRUE(f.RegIdEdit->isReadOnly());
    EXPECT_TRUE(f.CancelButton->isHidden());
    // This transfer has no registration number either, yet it offers no cancellation, unlike the
    // type 11 act above. The kind of document decides.
    ASSERT_TRUE(f.LoadDocInfo(storeAct(21, "", "RP21", now)));
    EXPECT_TRUE(f.CancelButton->isHidden());
}

TEST_P(DocFormsTest, CancellationPostsTheRepealOrTheTransferBack)
{
    const int act = storeAct(11, "", "RP11", now);
    const int transfer = storeAct(20, "REG-20", "RP20", now);
    // The questions and messages are listed in the order of the nine clicks below. The first seven
    // clicks ask for confirmation, and the fourth is declined and so has no message after it. The
    // last two, offline and without the right, get their message with no question before it.
    SI ui({SI::answer("Вы действительно хотите запросить отмену документа?", "OK"),
           SI::message("Ошибка отправки запроса.\rУ документа не определен RegID. Необходимо прописать его из квитанции"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "OK"),
           SI::message("Документ отмены отправлен. Ждите ответа от ЕГАИС"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "OK"),
           SI::message("Документ отмены отправлен. Ждите ответа от ЕГАИС"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "Отмена"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "OK"), SI::message("Ошибка отправки запроса.\r"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "OK"), SI::message("Ответ УТМ не получен"),
           SI::answer("Вы действительно хотите запросить отмену документа?", "OK"), SI::message("Ответ УТМ не получен"),
           SI::message("Не доступно в демо или офлайн режиме"), SI::message("Вам запрещено изменять остатки ЕГАИС")});
    TEGAISDocInfoForm f(facade);
    ASSERT_TRUE(f.LoadDocInfo(act));
    f.CancelButton->click();
    EXPECT_TRUE(posted().isEmpty());
    // The act was stored without a registration number, so the first click posted nothing. A
    // number typed into the field is enough for the second click, and it has to appear in the
    // posted XML.
    f.RegIdEdit->setText("REG-TYPED");
    f.CancelButton->click();
    EXPECT_EQ(posted(), (QList<QByteArray>{"/opt/in/RequestRepealAWO"}));
    EXPECT_TRUE(lastPostedXML().contains("REG-TYPED"));

    ASSERT_TRUE(f.LoadDocInfo(transfer));
    // A transfer to the shop is cancelled by posting the opposite transfer, where the write-off
    // act above was cancelled by a repeal request.
    f.CancelButton->click();
    ASSERT_EQ(posted().size(), 2);
    EXPECT_EQ(posted().last(), "/opt/in/TransferFromShop");
    f.CancelButton->click();   // declined
    // Each fault is set right before the click that should meet it. A plain refusal is told as a
    // sending error, while the two lost or unreadable answers below are told as "Ответ УТМ не
    // получен", since the document may have arrived.
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse500);
    f.CancelButton->click();
    // The answer of a transfer back lost after the post: not told as refused.
    stand.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    f.CancelButton->click();
    // Nor is a 2xx answer that does not read.
    stand.failNext("POST", kit::UTMStandIn::Fault::Malformed);
    f.CancelButton->click();
    // Taken after the failed posts, so the comparison at the end shows that the last two clicks
    // sent no request at all.
    const int tried = stand.issued().size();
    facade.UTM().Ofline = true;
    f.CancelButton->click();
    // Offline mode goes off again before the login, otherwise the last click would be stopped by
    // the mode and the missing right would go unchecked.
    facade.UTM().Ofline = false;
    login(&TUser::RestsChangeEGAIS);
    f.CancelButton->click();
    EXPECT_EQ(stand.issued().size(), tried);
}

TEST_P(DocFormsTest, ANewDocumentOffersTheRepairFromRefusingTickets)
{
    const int act = storeAct(11, "REG-11", "RP11", now);
    // Each ticket refuses the act for a different reason: too little stock for all 1.5 of the
    // second row, and a repeated mark in the first row.
    storeTicket("RP11", false, "Не найдена продукция на складе по форме 2 FB-1 в количестве 1.5");
    storeTicket("RP11", false, "Найден повтор марки: " + markA + " в документе");
    SI ui({SI::answer("Выполнить автоматичеcкое исправление строк", "Отмена"),
           SI::answer("Выполнить автоматичеcкое исправление строк", "OK"), SI::message("Вам запрещено изменять остатки ЕГАИС")});
    TEGAISDocInfoForm f(facade);
    ASSERT_TRUE(f.LoadDocInfo(act));
    // The editor as it opens over the document, closed at once.
    std::unique_ptr<TEGAISRests> seen;
    bool kindPage = false;
    const auto read = [&] {
        return onceShown<TEGAISRestsAddForm>([&](TEGAISRestsAddForm *e) {
            // The editor's document is copied before the editor closes, because it is examined
            // after the click has returned.
            seen = std::make_unique<TEGAISRests>();
            seen->Assign(e->Rests());
            kindPage = e->MainTabControl->currentWidget() == e->DocTypeTabItem;
            e->close();
        });
    };
    // The watch for the editor is set up anew before each click, since the editor is opened and
    // closed inside the click.
    auto timer = read();
    f.NewDocButton->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->DocType, 11);
    EXPECT_EQ(seen->Rows.size(), 2u);
    EXPECT_TRUE(kindPage);

    seen.reset();
    timer = read();
    f.NewDocButton->click();
    ASSERT_TRUE(seen);
    // The repair takes out the second row, whose whole 1.5 was refused by Form B FB-1. In the
    // first row it takes out the repeated mark and lowers the quantity from 2 to 1, so quantity
    // and marks still agree.
    ASSERT_EQ(seen->Rows.size(), 1u);
    EXPECT_EQ(seen->Rows[0]->BRegID, "FB-0");
    EXPECT_EQ(seen->Rows[0]->Marks().size(), 1u);
    EXPECT_DOUBLE_EQ(seen->Rows[0]->Quantity, 1);
    // The repaired rows are shown on the information form too, not just in the new document.
    EXPECT_EQ(f.RowsListView->count(), 1);

    seen.reset();
    // The watch is set although no editor is expected. If one opened, it would fill seen, so a
    // null seen after the click shows that the missing right stopped it.
    timer = read();
    login(&TUser::RestsChangeEGAIS);
    f.NewDocButton->click();
    EXPECT_FALSE(seen);
}

// The form's controls by the kind of document: the cancel request only for a
// write-off act from the warehouse and a transfer to the shop, the rows and
// their search box only for a stock document, the marks page with its own
// search box; each typed search keeps the items that hold the text.
TEST_P(DocFormsTest, EveryControlIsShownByTheKindOfDocumentAndWorks)
{
    struct Case {
        const char *name;
        int cod;
        bool cancelShown;
        bool rowsShown;
        bool marksTapped;   // its first row's marks are opened and searched
    };
    // The documents are stored while this table is being built, so they all exist before the form
    // loads the first one.
    const Case cases[] = {
        {"write-off act from the warehouse", storeAct(11, "", "RP11", now), true, true, true},
        {"transfer to the shop", storeAct(20, "REG-20", "RP20", now), true, true, false},
        {"charge-on act", storeAct(13, "REG-13", "RP13", now), false, true, false},
        {"transfer from the shop", storeAct(21, "", "RP21", now), false, true, false},
        {"ticket", storeTicket("RP11", true, "Документ успешно принят"), false, false, false},
    };
    SI ui;
    TEGAISDocInfoForm f(facade);
    f.resize(1024, 768);
    // The form has to be on screen here, because isVisible is false for children of a window that
    // is not shown, whatever their own state.
    f.show();
    EXPECT_EQ(f.windowTitle(), "Инфо о документе ЕГАИС");
    EXPECT_EQ(f.HeaderLabel->text(), "Документ ЕГАИС");
    EXPECT_EQ(f.CancelButton->text(), "Отмена документа");
    EXPECT_EQ(f.NewDocButton->text(), "Новый документ");
    EXPECT_EQ(f.XMLButton->text(), "XML");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.LoadDocInfo(c.cod));
        EXPECT_EQ(f.CancelButton->isVisible(), c.cancelShown);
        EXPECT_TRUE(f.NewDocButton->isVisible());
        EXPECT_TRUE(f.XMLButton->isVisible());
        EXPECT_EQ(f.RowsListView->isVisible(), c.rowsShown);
        EXPECT_EQ(f.RowsSearchBox->isVisible(), c.rowsShown);
        if (!c.rowsShown)
            continue;
        EXPECT_TRUE(f.RowsSearchBox->text().isEmpty());
        ASSERT_EQ(texts(f.RowsListView, "ProductInfoText").size(), 2);
        // Typed in lower case on purpose: the search is expected to find "AC1" regardless of case.
        QTest::keyClicks(f.RowsSearchBox, "ac1");
        EXPECT_EQ(texts(f.RowsListView, "ProductInfoText").size(), 1);
        EXPECT_TRUE(texts(f.RowsListView, "ProductInfoText").value(0).startsWith("Код АП:AC1"));
        f.RowsSearchBox->clear();
        ASSERT_EQ(texts(f.RowsListView, "ProductInfoText").size(), 2);
        if (!c.marksTapped)
            continue;
        // The row with marks opens them; their search box keeps the typed mark's items.
        tap(f.RowsListView, f.RowsListView->item(0));
        ASSERT_EQ(f.MainTabControl->currentWidget(), f.MarksTabItem);
        EXPECT_TRUE(f.MarksSearchBox->isVisible());
        EXPECT_EQ(texts(f.MarksListView), (QStringList{markA, markB}));
        // The marks share their digits, so the typed part comes from the tail, where the letter
        // tells them apart.
        QTest::keyClicks(f.MarksSearchBox, markB.right(5));
        EXPECT_EQ(texts(f.MarksListView), QStringList{markB});
        key(&f, Qt::Key_Escape);
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
        f.XMLButton->click();
        EXPECT_EQ(f.MainTabControl->currentWidget(), f.XMLTabItem);
        // Leaves the XML page, so the next case starts from the information page.
        key(&f, Qt::Key_Escape);
    }
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
}

// TEST_P bodies run only for a suite that is instantiated, so this line has to name the fixture.
MIRVALT_DB_TEST_SUITE(DocFormsTest);

} // namespace
