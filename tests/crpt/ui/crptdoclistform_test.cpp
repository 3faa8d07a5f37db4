/*
 * Drives the marking-document screen through its own buttons, fields and key presses, with
 * scripted HTTP replies in place of the operator and a local database behind it. The fixture
 * publishes the mark and certificate services through globals before it builds the form. A typical
 * test scripts the replies, starts a document, scans codes on the rows tab, presses Escape to
 * reach the document form and sends. It then checks the request, the stored row, the number
 * counter and the tab shown. The order matters, because codes are taken on the rows tab but
 * ignored on the list and form tabs.
 */
#include "catalog/contragent.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "core/db/query.h"
#include "crpt/certservice.h"
#include "crpt/crptdoc.h"
#include "crpt/markservice.h"
#include "crpt/ui/crptdoclistform.h"
#include "crptscreenstestsupport.h"
#include "kit/dbfixture.h"
#include "kit/files.h"
#include "kit/httpstandincerts.h"
#include "kit/typedkeys.h"
#include "uitestkeys.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include "ui/listview/listview.h"
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

using namespace crpttest;
using SI = kit::ScriptedInteraction;
using json = nlohmann::ordered_json;

namespace {

// Fourteen digits with a leading zero. A mark is "01", this GTIN, "21" and a 13-letter serial, 31
// characters in all; the two marks differ only in the serial.
const QString Gtin = QStringLiteral("04601234567893");
const QString Mark1 = QStringLiteral("01") + Gtin + QStringLiteral("21ABCDEFGHIJKLM");
const QString Mark2 = QStringLiteral("01") + Gtin + QStringLiteral("21NOPQRSTUVWXYZ");

// Owns the services and the form for one test. The globals MarkService and CertService only borrow
// pointers into it, so they are set here and cleared again in TearDown.
class DocListTest : public Screens {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the steps below already work in the environment it
        // prepares.
        Screens::SetUp();
        service = std::make_unique<TMarkService>();
        service->Group = QStringLiteral("milk");
        MarkService = service.get();
        certs = std::make_unique<TCertStoreService>(store.path());
        // A failed assertion here leaves SetUp at once and the test body is skipped. TearDown
        // still runs, with form null, and deleting a null pointer does nothing.
        ASSERT_TRUE(certs->SelectSertificate(cert.serialHex));
        CertService = certs.get();
        // Built last, so that both globals already point to live services when the form's
        // constructor runs.
        form = new TCRPTDocListForm;
        form->resize(1024, 768);
        form->show();
    }
    void TearDown() override
    {
        // The form goes first, while the services it can reach through the globals still exist.
        // Only then are the globals cleared and the mark service destroyed.
        delete form;
        MarkService = nullptr;
        CertService = nullptr;
        service.reset();
        Screens::TearDown();
    }
    // A new document of the type, on its rows tab.
    void newDocument(TCRPTDocType type)
    {
        // The assertions in this helper return from the helper only, not from the calling test. A
        // caller that continues after a failure may therefore be on the wrong tab.
        form->NewButton->click();
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->DocTypeTabItem);
        QListWidgetItem *item = nullptr;
        // The type is looked up by the number stored in the item's user data, not by its text or
        // position, so the check proves that the list offers this kind.
        for (int i = 0; i < form->DocTypeListView->count(); ++i)
            if (form->DocTypeListView->item(i)->data(Qt::UserRole).toInt() == int(type))
                item = form->DocTypeListView->item(i);
        ASSERT_TRUE(item);
        // The kind is set by a direct call, not by a click on the item found above. The click is
        // covered by the walk through all the tabs in the last test.
        form->ChooseDocType(type);
        form->RowsButton->click();
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->RowsTabItem);
    }
    // Types the code into the form itself, not into a field, and ends it with Return as a keyboard
    // scanner does. What becomes of the code depends on the tab that is open.
    void scan(const QString &code)
    {
        uitest::typeText(form, code);
        uitest::press(form, Qt::Key_Return);
    }
    // Unpacks the last create request: its body is JSON whose product_document holds the document,
    // itself JSON in base64. Returns a null json when nothing was sent; a malformed body makes the
    // parser throw.
    json lastSentDocument()
    {
        const auto sent = api.requestsTo("POST", "v3/lk/documents/create");
        if (sent.isEmpty())
            return json();
        const json body = json::parse(sent.last().body.toStdString());
        return json::parse(QByteArray::fromBase64(QByteArray::fromStdString(body["product_document"].get<std::string>()))
                               .toStdString());
    }

    std::unique_ptr<TMarkService> service;
    std::unique_ptr<TCertStoreService> certs;
    TCRPTDocListForm *form = nullptr;
};

// The kinds a new document can be, in the order the type list offers them.
QList<TCRPTDocType> CreatableKinds()
{
    // Seven kinds. The type list puts a prompt in row 0, so kind number i of this list (from 0)
    // stands in row i + 1, and LP_SHIP_GOODS in row 7.
    return {OST_DESCRIPTION, LP_INTRODUCE_OST, LP_RETURN, LK_KM_CANCELLATION, LK_APPLIED_KM_CANCELLATION, LK_RECEIPT,
            LP_SHIP_GOODS};
}

// The caption a form row shows above its control.
QString captionOf(QWidget *control)
{
    // Climbs from the control's parent until a widget's layout starts with a label, and returns
    // that label's text. A first item that is no widget, or no label, just sends the search one
    // level up.
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (w->layout() && w->layout()->count() > 0)
            if (auto *label = qobject_cast<QLabel *>(w->layout()->itemAt(0)->widget()))
                return label->text();
    // No ancestor starts with a label; the empty text then fails the comparison with the expected
    // caption.
    return QString();
}

// The partner list while it is open as a picker.
TContragentsListForm *partnerPicker()
{
    // A hidden picker does not count, and null means that none is open yet, so the function can
    // serve as the condition of a wait.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TContragentsListForm *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

// Three scans must leave one row: the repeated mark is dropped and the 13-digit EAN is refused.
// The paste and the Delete key then work on the same list.
TEST_F(DocListTest, AKeyboardScannerAddsEachMarkingCodeOnce)
{
    newDocument(LP_INTRODUCE_OST);
    scan(Mark1);
    scan(Mark1);
    scan(QStringLiteral("4601234567893"));   // an EAN is no marking code
    ASSERT_EQ(form->RowsListBox->count(), 1);
    EXPECT_EQ(form->RowsListBox->item(0)->text(), Mark1);
    // The line end is part of the clipboard text on purpose: the code kept must equal Mark2
    // without it, which the comparison after the deletion shows.
    QGuiApplication::clipboard()->setText(Mark2 + QStringLiteral("\r\n"));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(form, &paste);
    ASSERT_EQ(form->RowsListBox->count(), 2);
    // The pasted code becomes the selected row, so the test has to move the selection back before
    // it can delete the first code.
    EXPECT_EQ(form->RowsListBox->currentRow(), 1);
    // Delete removes the selected code.
    form->RowsListBox->setCurrentRow(0);
    uitest::press(form, Qt::Key_Delete);
    EXPECT_EQ(form->Doc().Marks.Count(), 1);
    // Row 0 held Mark1, so Mark2 must be the one left. This is read from the document, not the
    // list box, to show that the deletion reached the data.
    EXPECT_EQ(form->Doc().Marks[0]->fcis, Mark2);
    // On the document form a scanned code is ignored.
    uitest::press(form, Qt::Key_Escape);
    // Escape on the rows tab goes back one step, to the document form, not to the list.
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->DocFormTabItem);
    scan(Mark1);
    EXPECT_EQ(form->Doc().Marks.Count(), 1);
}

// Follows the number counter through a send: 41 is the last number used, the new document gets 42,
// the counter moves to 42 after the send, and the next document gets 43.
TEST_F(DocListTest, ASuccessfulSendCountsOnAndStoresTheOwnersDocument)
{
    Options->SetMarkDocLastNumber(41);
    // The reply's whole body is the operator's id for the document; the stored row is looked up by
    // it below.
    api.on("POST", "v3/lk/documents/create", kit::HttpReply(200, "doc-1"));
    newDocument(LP_SHIP_GOODS);
    EXPECT_EQ(form->Doc().DocNumber, QStringLiteral("42"));
    scan(Mark1);
    uitest::press(form, Qt::Key_Escape);
    EXPECT_EQ(form->DocNumberEdit->text(), QStringLiteral("42"));
    // The hand-typed number goes out as order_number, but the counter does not follow it: it moves
    // to 42, not 99.
    form->DocNumberEdit->setText(QStringLiteral("99"));
    form->ReceiverINNEdit->setText(QStringLiteral("7800000002"));
    // Turns the shipment into another kind: the document was started as LP_SHIP_GOODS, but is sent
    // and stored as LP_SHIP_RECEIPT and carries a withdrawal_type.
    form->WithdrawalSwitch->setChecked(true);
    // Nothing is scripted, so an empty AskedSoFar after the click means the send put no message
    // before the user.
    SI ui;
    form->SendDocButton->click();
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
    EXPECT_EQ(Options->MarkDocLastNumber(), 42);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    const auto sent = api.requestsTo("POST", "v3/lk/documents/create");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::parse(sent[0].body.toStdString())["type"], "LP_SHIP_RECEIPT");
    const json doc = lastSentDocument();
    EXPECT_EQ(doc["receiver_inn"], "7800000002");
    EXPECT_EQ(doc["order_number"], "99");
    EXPECT_TRUE(doc.contains("withdrawal_type"));
    db::Query q(service->CRPTDBDataModule.Database, QStringLiteral("select INN, DocStatus, DocType from CRPTDocs where ID = 'doc-1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["INN"].toString(), OwnINN);
    EXPECT_EQ(q["DocStatus"].toInt(), int(dsIN_PROGRESS));
    EXPECT_EQ(q["DocType"].toInt(), int(LP_SHIP_RECEIPT));
    q.close();
    // The list is waited for instead of being read at once, since it need not be filled yet when
    // the click returns.
    EXPECT_TRUE(waitFor([&] { return form->ItemsListView->ItemCount() == 1; }));   // shown in the list

    // The next document starts empty: the codes just sent are not sent again.
    form->NewButton->click();
    EXPECT_TRUE(form->Doc().Marks.isEmpty());
    EXPECT_EQ(form->Doc().DocNumber, QStringLiteral("43"));
}

// A refused send must change nothing: the form stays open with its code, and the counter stays at
// 5, so the number is not used up by a document the operator never took.
TEST_F(DocListTest, ARefusalIsShownAndTheDocumentKept)
{
    api.on("POST", "v3/lk/documents/create", kit::HttpReply(400, "Неверный документ"));
    Options->SetMarkDocLastNumber(5);
    newDocument(LP_INTRODUCE_OST);
    scan(Mark1);
    uitest::press(form, Qt::Key_Escape);
    // The text of the operator's reply is shown to the user behind the screen's own prefix.
    SI ui({SI::message(QStringLiteral("Ошибка отправки: Неверный документ"))});
    form->SendDocButton->click();
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->DocFormTabItem);
    EXPECT_EQ(form->Doc().Marks.Count(), 1);
    EXPECT_EQ(Options->MarkDocLastNumber(), 5);
}

// The operator took the document and the local store refused it: the screen
// says so, keeps the operator's id and saves again; it never sends again.
TEST_F(DocListTest, AnAcceptedDocumentTheStoreRefusedIsSavedAgainNotSentAgain)
{
    Options->SetMarkDocLastNumber(41);
    api.on("POST", "v3/lk/documents/create", kit::HttpReply(200, "doc-1"));
    newDocument(LP_INTRODUCE_OST);
    scan(Mark1);
    uitest::press(form, Qt::Key_Escape);
    db::Connection &store = service->CRPTDBDataModule.Database;
    // Set only now, so that the send is the first step to meet the refusal. The kit refuses
    // through triggers named mv_refuse_CRPTDocs_ plus the operation, and the loop further down
    // drops them by those names; the two must stay in step.
    kit::RefuseWrites(store, QStringLiteral("CRPTDocs"));
    // Only the start of the message. The database's own error text follows it, and is checked
    // separately.
    const QString said = QStringLiteral("Документ отправлен в ЦРПТ (ID doc-1), но не сохранён: ");
    {
        SI ui({SI::message(said)});
        form->SendDocButton->click();
        ASSERT_EQ(ui.AskedSoFar().size(), 1);
        const QString text = ui.AskedSoFar()[0].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(kit::RefusedWriteText))) << text.toStdString();
        // The ordinary send error must not appear here, since it would tell the user to send a
        // document the operator already has.
        EXPECT_FALSE(text.contains(QStringLiteral("Ошибка отправки"))) << text.toStdString();
    }
    // The counter moves although the save failed, because number 42 has already gone to the
    // operator.
    EXPECT_EQ(Options->MarkDocLastNumber(), 42);
    EXPECT_EQ(form->Doc().ID, QStringLiteral("doc-1"));
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->DocFormTabItem);
    {
        // Sent again, or dropped for a new document: neither while unsaved.
        SI ui({SI::message(said), SI::message(said)});
        // Both buttons answer with the same message about the failed save. The id and the code
        // stay in the document, and the request count stays at one.
        form->SendDocButton->click();
        form->NewButton->click();
    }
    EXPECT_EQ(form->Doc().ID, QStringLiteral("doc-1"));
    EXPECT_EQ(form->Doc().Marks.Count(), 1);
    EXPECT_EQ(api.requestsTo("POST", "v3/lk/documents/create").size(), 1);
    // The store takes writes again: the next press saves, still without a send.
    for (const char *op : {"insert", "update", "delete"})
        store.exec(QStringLiteral("drop trigger mv_refuse_CRPTDocs_%1").arg(QLatin1String(op)));
    SI ui;
    form->SendDocButton->click();
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
    EXPECT_EQ(api.requestsTo("POST", "v3/lk/documents/create").size(), 1);
    // The late save does not count the document a second time: the number went from 41 to 42 at
    // the send and stays there.
    EXPECT_EQ(Options->MarkDocLastNumber(), 42);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
    db::Query q(store, QStringLiteral("select DocStatus from CRPTDocs where ID = 'doc-1'"));
    ASSERT_TRUE(q.next());
    // A row saved late gets the same status as one saved straight after its send.
    EXPECT_EQ(q["DocStatus"].toInt(), int(dsIN_PROGRESS));
    q.close();
    // Stored, it no longer holds the screen: a new document starts.
    form->NewButton->click();
    EXPECT_TRUE(form->Doc().ID.isEmpty());
}

// The check for codes comes before any request. The message has the same prefix as an operator's
// refusal, so the request count is what proves that nothing went out.
TEST_F(DocListTest, NoCodesNothingSent)
{
    newDocument(LP_RETURN);
    uitest::press(form, Qt::Key_Escape);
    SI ui({SI::message(QStringLiteral("Ошибка отправки: В документе не заполнены строки. Перейдите к строками и считайте марки"))});
    form->SendDocButton->click();
    EXPECT_EQ(api.requestsTo("POST", "v3/lk/documents/create").size(), 0);
}

// A send of this kind adds a description entry after the codes. If the first, refused attempt left
// its entry behind, the retry would carry three entries, one code and two descriptions, instead of
// two.
TEST_F(DocListTest, ADescriptionRetrySendsOneEntry)
{
    api.onSequence("POST", "v3/lk/documents/create", {kit::HttpReply(400, "нет"), kit::HttpReply(200, "doc-7")});
    newDocument(OST_DESCRIPTION);
    scan(Mark1);
    uitest::press(form, Qt::Key_Escape);
    {
        SI ui({SI::message(QStringLiteral("Ошибка отправки: нет"))});
        form->SendDocButton->click();
    }
    form->SendDocButton->click();
    const json doc = lastSentDocument();
    EXPECT_EQ(doc["products_list"].size(), 2u);   // the code and one description
    EXPECT_EQ(form->Doc().ID, QStringLiteral("doc-7"));
}

TEST_F(DocListTest, CreateDocKeepsTheGivenCodes)
{
    // A caller hands over a document that already has codes, and the screen opens at the choice of
    // type. Unlike the New button, which starts with no codes, this path must keep them.
    TCRPTDoc given;
    auto m = std::make_unique<TCRPTMark>();
    m->fcis = Mark1;
    given.Marks.Add(std::move(m));
    scan(Mark2);   // on the list tab: ignored
    form->CreateDoc(&given);
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->DocTypeTabItem);
    // Exactly one code: the given Mark1 is there, and the Mark2 scanned on the list tab has not
    // slipped in.
    ASSERT_EQ(form->Doc().Marks.Count(), 1);
    EXPECT_EQ(form->Doc().Marks[0]->fcis, Mark1);
}

TEST_F(DocListTest, UpdateDownloadsTheListBehindTheOverlay)
{
    api.on("GET", "v3/facade/doc/listV2",
           kit::HttpReply(200, R"({"results":[{"number":"d1","type":"LP_INTRODUCE_OST","status":"CHECKED_OK",
                                  "docDate":"2024-03-05T10:00:00.000Z","downloadDesc":"принят"}]})",
                          "application/json"));
    // The document's content has its own address, built from the number in the list reply.
    api.on("GET", "v3/facade/doc/d1/body", kit::HttpReply(200, R"({"a":1})", "application/json"));
    form->UpdateButton->click();
    ASSERT_TRUE(waitFor([&] { return form->ItemsListView->ItemCount() == 1; }));
    db::Query q(service->CRPTDBDataModule.Database, QStringLiteral("select Cod, INN, downloadDesc from CRPTDocs"));
    ASSERT_TRUE(q.next());
    // The reply holds no INN, so the stored row gets the owner's.
    EXPECT_EQ(q["INN"].toString(), OwnINN);
    EXPECT_EQ(q["downloadDesc"].toString(), QStringLiteral("принят"));
    const int cod = q["Cod"].toInt();
    q.close();
    // The list opens a document by Cod, the key of the local row, not by the operator's id, which
    // is why Cod is read from the table first.
    form->EditItem(cod);   // opening it shows the operator's body
    EXPECT_EQ(form->MainTabControl->currentWidget(), form->ItemTabItem);
    EXPECT_EQ(form->DocMemo->toPlainText(), QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(form->Doc().ID, QStringLiteral("d1"));
}

TEST_F(DocListTest, UpdateReadsEveryPageTheOperatorHas)
{
    // Builds one entry of the operator's list. Id and date both matter, since the request for the
    // next page repeats them from the last entry received.
    const auto doc = [](const char *id, const char *date) {
        return QByteArray(R"({"number":")") + id + R"(","type":"LP_INTRODUCE_OST","status":"CHECKED_OK","docDate":")" + date +
               R"("})";
    };
    // Serves pages by the id in "did": none gives d1 and d2 with more to come, d2 gives d3 as the
    // last. A wrong id gets an empty page, so the list would stop at two documents and the wait
    // below would fail.
    api.on("GET", "v3/facade/doc/listV2", [&](const kit::HttpRecord &r) {
        const QByteArray after = r.queryValue("did");
        QByteArray body;
        if (after.isEmpty())
            body = "{\"results\":[" + doc("d1", "2024-03-06T10:00:00.000Z") + "," + doc("d2", "2024-03-05T10:00:00.000Z") +
                   "],\"nextPage\":true}";
        else if (after == "d2")
            body = "{\"results\":[" + doc("d3", "2024-03-04T10:00:00.000Z") + "],\"nextPage\":false}";
        else
            body = "{\"results\":[],\"nextPage\":false}";
        return kit::HttpReply(200, body, "application/json");
    });
    form->UpdateButton->click();
    ASSERT_TRUE(waitFor([&] { return form->ItemsListView->ItemCount() == 3; }));
    const auto requests = api.requestsTo("GET", "v3/facade/doc/listV2");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].queryValue("did").isEmpty());
    // The second request continues from the last entry of the first page: its id d2, its date and
    // the direction NEXT. Only the day is compared, which leaves the form of the time open.
    EXPECT_EQ(requests[1].queryValue("did"), "d2");
    EXPECT_EQ(requests[1].queryValue("pageDir"), "NEXT");
    EXPECT_TRUE(requests[1].queryValue("orderedColumnValue").startsWith("2024-03-05")) << requests[1].queryValue("orderedColumnValue").toStdString();
    db::Query q(service->CRPTDBDataModule.Database, QStringLiteral("select count(*) from CRPTDocs"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[0].toInt(), 3);
}

// The reply is always the same page and always promises another, so following nextPage alone would
// never end. The second request brings nothing new and must be the last, with d1 listed once.
TEST_F(DocListTest, AnOperatorThatRepeatsItsPageEndsTheDownload)
{
    api.on("GET", "v3/facade/doc/listV2",
           kit::HttpReply(200, R"({"results":[{"number":"d1","type":"LP_INTRODUCE_OST","status":"CHECKED_OK",
                                  "docDate":"2024-03-05T10:00:00.000Z"}],"nextPage":true})",
                          "application/json"));
    form->UpdateButton->click();
    // The list is refilled once the download has ended.
    ASSERT_TRUE(waitFor([&] { return form->ItemsListView->ItemCount() == 1; }));
    EXPECT_EQ(api.requestsTo("GET", "v3/facade/doc/listV2").size(), 2);
}

TEST_F(DocListTest, ADownloadFailureIsShown)
{
    api.on("GET", "v3/facade/doc/listV2", kit::HttpReply(500, "сервис недоступен"));
    // The operator's text is scripted alone, without the prefix used for send errors. The test has
    // to wait for it, as the download may still be running when the click returns.
    SI ui({SI::message(QStringLiteral("сервис недоступен"))});
    form->UpdateButton->click();
    ASSERT_TRUE(waitFor([&] { return !ui.AskedSoFar().isEmpty(); }));
    EXPECT_EQ(form->ItemsListView->ItemCount(), 0);
}

// Every field of a document takes what a hand types into it, and the
// document goes out (and is stored) with it; a scanner's code typed into a
// field is taken back out of it.
TEST_F(DocListTest, EveryFieldTakesWhatIsTypedAndTheDocumentCarriesIt)
{
    // The replies follow the order of the loop below: the shipment becomes doc-1 and the
    // description doc-2. The query for the comment relies on this.
    api.onSequence("POST", "v3/lk/documents/create", {kit::HttpReply(200, "doc-1"), kit::HttpReply(200, "doc-2")});
    // Puts the focus on the field before typing, as a user would. The scan further down uses
    // another kit function, because the screen has to tell typing from a scanner.
    const auto handType = [](QWidget *field, const QString &text) {
        field->setFocus();
        kit::typeText(field, text, 150);
    };
    struct Case {
        TCRPTDocType type;
        QWidget *field;
        QString typed;
        const char *key;   // where the sent document carries it; null: stored only
    };
    // One table serves both kinds, since the form's controls exist before a document is started.
    // TNVED and brand have no key because they travel inside an entry of products_list and are
    // checked after the loop.
    const QList<Case> cases = {
        {LP_SHIP_GOODS, form->DocNumberEdit, QStringLiteral("7"), "order_number"},
        {LP_SHIP_GOODS, form->CommentEdit, QStringLiteral("Возврат поставщику"), nullptr},
        {LP_SHIP_GOODS, form->ReceiverINNEdit, QStringLiteral("7800000002"), "receiver_inn"},
        {LP_SHIP_GOODS, form->PrimaryDocNumberEdit, QStringLiteral("УПД-15"), "document_num"},
        {OST_DESCRIPTION, form->TnvedComboBox->lineEdit(), QStringLiteral("62"), nullptr},
        {OST_DESCRIPTION, form->BrandEdit, QStringLiteral("Ручной бренд"), nullptr},
    };
    for (TCRPTDocType type : {LP_SHIP_GOODS, OST_DESCRIPTION}) {
        SCOPED_TRACE(int(type));
        newDocument(type);
        scan(Mark1);
        uitest::press(form, Qt::Key_Escape);
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->DocFormTabItem);
        for (const Case &c : cases) {
            if (c.type != type)
                continue;
            auto *edit = qobject_cast<QLineEdit *>(c.field);
            // An editable combo box is needed for the TNVED case: lineEdit() gives null for one
            // that is not, and the test stops here.
            ASSERT_TRUE(edit);
            // A field may already hold text, such as the number taken from the counter, and the
            // typed text has to stand alone.
            edit->clear();
            handType(edit, c.typed);
            EXPECT_EQ(edit->text(), c.typed);
        }
        // A scan into the comment leaves it as it was and adds no code on the form page.
        const QString comment = form->CommentEdit->text();
        form->CommentEdit->setFocus();
        kit::scanTyped(form->CommentEdit, Mark2);
        EXPECT_EQ(form->CommentEdit->text(), comment);
        // The one code is Mark1 from the rows tab.
        EXPECT_EQ(form->Doc().Marks.Count(), 1);

        form->SendDocButton->click();
        // The next round starts with the New button on the list tab, so a send that did not return
        // there ends the test.
        ASSERT_EQ(form->MainTabControl->currentWidget(), form->ListTabItem);
        const json doc = lastSentDocument();
        for (const Case &c : cases) {
            if (c.type == type && c.key)
                EXPECT_EQ(QString::fromStdString(doc[c.key].get<std::string>()), c.typed) << c.key;
        }
        if (type == OST_DESCRIPTION) {
            // The description is the last entry, after the scanned code.
            const json &entry = doc["products_list"].back();
            EXPECT_EQ(QString::fromStdString(entry["tnved_code_2"].get<std::string>()), QStringLiteral("62"));
            EXPECT_EQ(QString::fromStdString(entry["brand"].get<std::string>()), QStringLiteral("Ручной бренд"));
        } else {
            db::Query q(service->CRPTDBDataModule.Database,
                        QStringLiteral("select Comment from CRPTDocs where ID = 'doc-1'"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q["Comment"].toString(), QStringLiteral("Возврат поставщику"));
        }
    }
}

// The screen's controls tab by tab, as the start page opens it: each with its
// caption, and each reaching what it does; the list's search box takes what
// is typed into it and keeps the documents that hold the text.
TEST_F(DocListTest, EveryControlIsOnItsTabWithItsCaptionAndDoesItsWork)
{
    // Two documents that differ in kind, so that part of one kind's name narrows the list from two
    // rows to one, and clearing the search brings back both.
    for (auto [id, type] : {std::pair{"doc-ret", LP_RETURN}, std::pair{"doc-ost", LP_INTRODUCE_OST}}) {
        TCRPTDoc stored;
        stored.ID = QString::fromLatin1(id);
        stored.DocType = type;
        stored.DocStatus = dsCHECKED_OK;
        stored.DocDate = QDateTime::currentDateTime();
        stored.INN = OwnINN;
        ASSERT_TRUE(service->CRPTDBDataModule.SaveDoc(stored));
    }
    // The register's partners, for the receiver's pick.
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                       db::ConnectionDef::sqlite(home.filePath(QStringLiteral("Kassa.db"))));
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    DBKassaDataModule = &kassa;
    // Clears the global on every way out, a failed assertion included. It is declared after kassa
    // and so destroyed before it, which means the global never points to a dead object.
    struct Restore {
        ~Restore() { DBKassaDataModule = nullptr; }
    } restore;
    TContragent receiver;
    receiver.ShortName = QStringLiteral("ООО Получатель");
    receiver.INN = QStringLiteral("7800000003");
    kassa.SaveContragent(receiver);
    QString pickerCaption;
    QTemporaryDir folder;
    SI ui;
    // A second form, created after the documents were stored, so that its first fill already finds
    // them. The fixture's form is its parent and would delete it if an assertion ended the test
    // early.
    auto *docs = new TCRPTDocListForm(form);
    docs->setWindowFlag(Qt::Window);
    docs->resize(1024, 768);
    docs->show();
    ASSERT_TRUE(waitFor([&] { return docs->ItemsListView->ItemCount() == 2; }));
    const QString returned = CRPTDocTypeNameOf(LP_RETURN);
    QStringList loaded;
    // Stands in for the file dialog: writes a one-line file, gives back its name and notes that it
    // was asked. The return value true means a file was chosen.
    docs->onSelectFile = [&](QString &name) {
        name = folder.filePath(QStringLiteral("codes.txt"));
        kit::writeFile(name, (Mark2 + QStringLiteral("\n")).toUtf8());
        loaded << name;
        return true;
    };
    bool periodAsked = false;
    docs->onSelectPeriod = [&](QDate &, QDate &) {
        periodAsked = true;
        return false;   // the period dialog cancelled
    };
    // One step of the walk: the tab it must start on, the control to look at, the action and its
    // result. An empty act or done is skipped, so the download and send buttons are checked only
    // for presence and caption.
    struct Case {
        const char *name;
        QWidget *tab;
        QWidget *control;
        QString caption;                 // a button's; empty for a field
        std::function<void()> act;       // the tap or the typing
        std::function<bool()> done;      // what came of it
    };
    // The order is part of the test: each step starts on the tab where the one before left the
    // screen.
    const QList<Case> cases = {
        {"the list's search takes typing", docs->ListTabItem, docs->SearchEdit, QString(),
         [&] {
             docs->SearchEdit->setFocus();
             kit::typedByHand(docs->SearchEdit, returned.left(7), false);
         },
         [&] { return docs->SearchEdit->text() == returned.left(7) && docs->ItemsListView->ItemCount() == 1; }},
        {"the list's search cleared", docs->ListTabItem, docs->ClearSearchEditButton, QStringLiteral("X"),
         [&] { docs->ClearSearchEditButton->click(); },
         [&] { return docs->SearchEdit->text().isEmpty() && docs->ItemsListView->ItemCount() == 2; }},
        {"download from the operator", docs->ListTabItem, docs->UpdateButton, QStringLiteral("Обновить"), {}, {}},
        {"new document", docs->ListTabItem, docs->NewButton, QStringLiteral("Новый"), [&] { docs->NewButton->click(); },
         [&] {
             // Eight rows are the seven kinds and the prompt above them. The next step clicks row
             // 7, the last, which is the shipment, and that is why it expects the receiver's field
             // to be visible.
             return docs->MainTabControl->currentWidget() == docs->DocTypeTabItem && docs->DocTypeListView->count() == 8 &&
                    docs->DocTypeListView->item(0)->text() == QStringLiteral("Выберите вид документа");
         }},
        {"the type chosen", docs->DocTypeTabItem, docs->DocTypeListView, QString(),
         [&] { docs->DocTypeListView->itemClicked(docs->DocTypeListView->item(7)); },
         [&] { return docs->MainTabControl->currentWidget() == docs->DocFormTabItem && docs->ReceiverINNEdit->isVisible(); }},
        {"each kind shows its rows under their captions", docs->DocFormTabItem, nullptr, QString(),
         [&] {
             const QList<TCRPTDocType> ship{LP_SHIP_GOODS}, ost{OST_DESCRIPTION}, all{CreatableKinds()};
             // For each form row, its caption and the kinds that show it. The captions are
             // compared exactly, so the trailing space in one of them counts.
             const struct Row {
                 const char *caption;
                 QWidget *control;
                 QList<TCRPTDocType> shown;
             } rows[] = {
                 {"Номер и дата документа", docs->DocNumberEdit, all},
                 {"Комментарий", docs->CommentEdit, all},
                 {"Тип возврата", docs->ReturnTypeComboBox, {LP_RETURN}},
                 {"Отгрузка неучастнику оборота", docs->NotParticipantSwitch, ship},
                 {"Вывод из оборота", docs->WithdrawalSwitch, ship},
                 {"Причина списания", docs->CancellationComboBox, {LK_KM_CANCELLATION, LK_APPLIED_KM_CANCELLATION}},
                 {"Код товарной номенклатуры ", docs->TnvedComboBox, ost},
                 {"Cпособ ввода товара в оборот", docs->ReleaseMethodComboBox, ost},
                 {"Возрастная категория", docs->ConsumerAgeComboBox, ost},
                 {"Пол товара", docs->GenderComboBox, ost},
                 {"Торговая марка", docs->BrandEdit, ost},
                 {"ИНН получателя", docs->ReceiverINNEdit, ship},
                 {"Вид списания", docs->WithdrawalTypeComboBox, {LK_RECEIPT}},
                 {"Вид первичного документа", docs->PrimaryDocTypeComboBox, {LP_SHIP_GOODS, LK_RECEIPT, LP_RETURN}},
                 {"Номер и дата первичного документа", docs->PrimaryDocNumberEdit, {LP_SHIP_GOODS, LK_RECEIPT, LP_RETURN}},
             };
             for (TCRPTDocType type : all) {
                 // The same form goes through all the kinds in turn, so a row left over from the
                 // kind before is caught as well as one that is missing.
                 docs->ChooseDocType(type);
                 for (const Row &r : rows) {
                     EXPECT_EQ(captionOf(r.control), QString::fromUtf8(r.caption)) << r.caption;
                     EXPECT_EQ(r.control->isVisibleTo(docs->DocFormTabItem), r.shown.contains(type))
                         << r.caption << " for the kind " << int(type);
                 }
             }
             // A shipment taken out of circulation asks for the kind of withdrawal too.
             docs->ChooseDocType(LP_SHIP_GOODS);
             docs->WithdrawalSwitch->click();
             EXPECT_TRUE(docs->WithdrawalTypeComboBox->isVisibleTo(docs->DocFormTabItem));
             // The second click puts the switch back, and the form is left as a plain shipment,
             // which the receiver step needs.
             docs->WithdrawalSwitch->click();
             EXPECT_FALSE(docs->WithdrawalTypeComboBox->isVisibleTo(docs->DocFormTabItem));
         },
         [&] {
             // The choices preset in the boxes, read after the walk through the kinds; changing
             // kinds must not have altered them.
             return docs->GenderComboBox->currentText() == "Взрослое" && docs->TnvedComboBox->currentText() == "61" &&
                    docs->ReturnTypeComboBox->currentText() == "Возврат при розничной реализации" &&
                    docs->CancellationComboBox->currentText() == "Испорчен" &&
                    docs->ReleaseMethodComboBox->currentText() == "Произведен в РФ" &&
                    docs->ConsumerAgeComboBox->currentText() == "Детское" && docs->WithdrawalTypeComboBox->count() == 13 &&
                    docs->PrimaryDocTypeComboBox->count() == 8 && docs->ReceiverINNEdit->isVisible();
         }},
        {"a choice takes its arrows", docs->DocFormTabItem, docs->PrimaryDocTypeComboBox, QString(),
         [&] {
             // Starts from a known row, so that one press of Down must give index 1. LastMark has
             // to stay empty: the key belongs to the box and must not be collected there.
             docs->PrimaryDocTypeComboBox->setCurrentIndex(0);
             docs->PrimaryDocTypeComboBox->setFocus();
             uitest::press(docs->PrimaryDocTypeComboBox, Qt::Key_Down);
         },
         [&] { return docs->PrimaryDocTypeComboBox->currentIndex() == 1 && docs->LastMark.isEmpty(); }},
        {"the receiver picked", docs->DocFormTabItem, docs->ChoiceContragentButton, QStringLiteral("Выбрать"),
         [&] {
             QString caption;
             // Queued before the click, because the click returns only when the picker is closed;
             // the picker has to be operated from within its own event loop. The caption is
             // therefore filled by the time it is copied below.
             QTimer::singleShot(0, docs, [&] {
                 ASSERT_TRUE(waitFor([] { return partnerPicker() != nullptr; }, 5000));
                 TContragentsListForm *picker = partnerPicker();
                 caption = picker->HeaderLabel->text();
                 ASSERT_TRUE(waitFor([&] {
                     // The list is painted at each try, so the count is not left waiting for a
                     // paint that nothing else asks for.
                     picker->ItemsListView->viewport()->repaint();
                     return picker->ItemsListView->ItemCount() == 1;
                 }, 5000));
                 picker->ItemsListView->SetItemIndex(0);
                 picker->OkButton->click();
             });
             docs->ChoiceContragentButton->click();
             pickerCaption = caption;
         },
         [&] { return pickerCaption == QStringLiteral("Выберите контрагента") && docs->ReceiverINNEdit->text() == "7800000003"; }},
        {"the document's codes", docs->DocFormTabItem, docs->RowsButton, QStringLiteral("Строки документа"),
         [&] { docs->RowsButton->click(); }, [&] { return docs->MainTabControl->currentWidget() == docs->RowsTabItem; }},
        {"codes from a file", docs->RowsTabItem, docs->LoadFromFileButton, QStringLiteral("Загрузить из файла"),
         [&] { docs->LoadFromFileButton->click(); },
         [&] { return loaded.size() == 1 && docs->RowsListBox->count() == 1 && docs->RowsListBox->item(0)->text() == Mark2; }},
        {"codes from the receipts", docs->RowsTabItem, docs->LoadSalesButton, QStringLiteral("Загрузить из чеков"),
         [&] { docs->LoadSalesButton->click(); }, [&] { return periodAsked; }},
        {"back to the form", docs->RowsTabItem, nullptr, QString(), [&] { uitest::press(docs, Qt::Key_Escape); },
         [&] { return docs->MainTabControl->currentWidget() == docs->DocFormTabItem; }},
        {"the send", docs->DocFormTabItem, docs->SendDocButton, QStringLiteral("Отправить документ"), {}, {}},
        {"back to the list", docs->DocFormTabItem, nullptr, QString(), [&] { uitest::press(docs, Qt::Key_Escape); },
         [&] { return docs->MainTabControl->currentWidget() == docs->ListTabItem; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A step that left the screen on another tab stops the whole walk, since the later steps
        // would act on the wrong page.
        ASSERT_EQ(docs->MainTabControl->currentWidget(), c.tab);
        if (c.control) {
            EXPECT_TRUE(c.control->isVisible());
            if (auto *b = qobject_cast<QPushButton *>(c.control))
                EXPECT_EQ(b->text(), c.caption);
        }
        if (c.act)
            c.act();
        if (c.done)
            EXPECT_TRUE(c.done());
    }
    // The whole walk has to pass without a single message to the user.
    EXPECT_TRUE(ui.AskedSoFar().isEmpty());
    // Deleted here and not left to its parent, because its hooks refer to locals of this test, and
    // the partner database also ends with the test.
    delete docs;
}
