// Reference and mark queries and their replies.
#include "egais/egaisxmldatamodule.h"

#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/infoversionttn.h"
#include "egais/bindings/querybarcode.h"
#include "egais/bindings/queryformf1f2.h"
#include "egais/bindings/replyap_v2.h"
#include "egais/bindings/replybarcode.h"
#include "egais/bindings/replyclient_v2.h"
#include "egais/bindings/replyform1.h"
#include "egais/bindings/replyrestbcode.h"
#include "egais/bindings/requestbalancetransfer.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include "core/datetimeutils.h"

// Builds mark, waybill version, form and balance requests, and turns the replies on clients,
// products, marks and rests into document objects. Most builders fill typed nodes between
// BeginBuild and EndBuild, while the form request splices its text and loads that before EndBuild.
// The parsers share XMLDocument1: each closes it, loads the reply's XML, copies the values out and
// closes it again. Values must be copied before that last close, because the nodes belong to the
// document.
QString TEGAISXMLDataModule::CreateQueryBarcode(const QString &FSRARID, const TEGAISQueryBarcode &QueryBarcode)
{
    TXMLQueryBarcode_qbc *query = BeginBuild(QStringLiteral("CreateQueryBarcode"), FSRARID)->Get_Document()->Get_QueryBarcode();
    query->Set_QueryNumber(QueryBarcode.DocNum);
    query->Set_Date(DateTimeText(QueryBarcode.DocDate));
    TXMLMarkType_qbc *mark = query->Get_Marks()->Add();
    // One query asks about exactly one mark, so the position number is the constant "1".
    mark->Set_Identity(QStringLiteral("1"));
    mark->Set_Type(QueryBarcode.MarkType);
    mark->Set_Rank(QueryBarcode.Rank);
    mark->Set_Number(QueryBarcode.Number);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateInfoVersionTTN(const QString &FSRARID)
{
    TXMLInfoVersionTTN_wbfu *info = BeginBuild(QStringLiteral("CreateInfoVersionTTN"), FSRARID)->Get_Document()->Get_InfoVersionTTN();
    // The sender's identifier goes in twice: BeginBuild receives it for the envelope, and the
    // request body repeats it as ClientId.
    info->Set_ClientId(FSRARID);
    info->Set_WBTypeUsed(QStringLiteral("WayBill_v4"));
    return EndBuild();
}

// Composes the request as text instead of through typed nodes, then loads it into XMLDocument1 so
// that EndBuild can finish it like the other requests.
QString TEGAISXMLDataModule::CreateQueryFormF1(const QString &FSRARID, const QString &Form1)
{
    QString text = TemplateText(QStringLiteral("CreateQueryFormF1"));
    // Drops the 15 characters of the closing tag so that the owner and the query can be appended
    // inside the root; the last line of the splice puts the tag back. The template must therefore
    // end exactly with this tag: a trailing line break would shift the cut and leave broken XML.
    text.chop(int(qstrlen("</ns:Documents>")));
    // Both values are escaped because they are pasted into markup: an "&" in Form1 must become
    // "&amp;" or the load below would meet malformed XML.
    text += QStringLiteral("<ns:Owner><ns:FSRAR_ID>") + FSRARID.toHtmlEscaped()
            + QStringLiteral("</ns:FSRAR_ID></ns:Owner><ns:Document><ns:QueryFormF1><qf:FormRegId>") + Form1.toHtmlEscaped()
            + QStringLiteral("</qf:FormRegId></ns:QueryFormF1></ns:Document></ns:Documents>");
    XMLDocument1.Close();
    // Loaded as Built, unlike the replies, which are loaded as Received.
    XMLDocument1.LoadFromXML(text, TXMLDocKind::Built);
    return EndBuild();
}

QString TEGAISXMLDataModule::CreateRequestBalanceTransfer(const QString &FSRARID, const QString &RecipientFSRARID)
{
    TXMLHeader_rbt *header =
        BeginBuild(QStringLiteral("CreateRequestBalanceTransfer"), FSRARID)->Get_Document()->Get_RequestBalanceTransfer()->Get_Header();
    header->Set_Sender(FSRARID);
    // The request number is one above the last act number in the settings: 41 gives "42".
    header->Set_RequestNumber(QString::number(Options->LastActNumber() + 1));
    header->Set_RequestDate(DateText(Now()));
    header->Set_Recipient(RecipientFSRARID);
    return EndBuild();
}

// Replaces ContragentList with the clients of the reply. The old list is cleared only after the
// load, so a load that raises leaves it as it was.
void TEGAISXMLDataModule::ParseContragentList(TEGAISReplyClient &EGAISReplyClient)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISReplyClient.XML, TXMLDocKind::Received);
    EGAISReplyClient.ContragentList.clear();
    TXMLClients_rc2 *clients = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyClient_v2()->Get_Clients();
    const int count = clients->Count();
    for (int i = 0; i < count; ++i) {
        TXMLOrgInfoEx_v2_oref2 *client = clients->Get_Client(i);
        EGAISReplyClient.ContragentList.push_back(std::make_unique<TEGAISContragent>());
        // The reference is to the heap object, not to the list's slot, so it stays valid whatever
        // the list does with its pointers. The object is already in the list while it is being
        // filled.
        TEGAISContragent &c = *EGAISReplyClient.ContragentList.back();
        ParseContragent(c, client->Get_OrgInfoV2());
        // State and VersionWB belong to the client element itself, outside the organisation node
        // that ParseContragent reads, so they are copied separately.
        c.State = client->Get_State();
        c.VersionWB = client->Get_VersionWB();
    }
    XMLDocument1.Close();
}

void TEGAISXMLDataModule::ParseProductList(TEGAISReplyAP &EGAISReplyAP)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISReplyAP.XML, TXMLDocKind::Received);
    EGAISReplyAP.ProductList.clear();
    TXMLProducts_rap2 *products = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyAP_v2()->Get_Products();
    const int count = products->Count();
    for (int i = 0; i < count; ++i) {
        auto product = std::make_unique<TEGAISProduct>();
        // The product is filled before it joins the list, so a failure in ParceProduct leaves no
        // half-read entry behind.
        ParceProduct(*product, products->Get_Product(i));
        EGAISReplyAP.ProductList.push_back(std::move(product));
    }
    XMLDocument1.Close();
}

// aDoc only supplies the XML; the results go to aDocList, whose former contents are dropped. Each
// mark of the reply becomes its own TEGAISQueryBarcode with the barcode filled in, in the reply's
// order.
bool TEGAISXMLDataModule::ParseReplyBarcode(TEGAISDOC &aDoc, TEGAISDOCList &aDocList)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aDoc.XML, TXMLDocKind::Received);
    aDocList.clear();
    TXMLMarks_rbc *marks = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyBarcode()->Get_Marks();
    const int count = marks->Count();
    for (int i = 0; i < count; ++i) {
        TXMLBarcodeType_rbc *mark = marks->Get_Mark(i);
        auto query = std::make_unique<TEGAISQueryBarcode>();
        query->MarkType = mark->Get_Type();
        query->Rank = mark->Get_Rank();
        query->Number = mark->Get_Number();
        query->Barcode = mark->Get_Barcode();
        aDocList.push_back(std::move(query));
    }
    XMLDocument1.Close();
    return true;
}

// Appends one row with the form's details and keeps the rows already present. The result is true
// whenever nothing raises; it does not tell whether the three dates could be read.
bool TEGAISXMLDataModule::ParseReplyForm1(TEGAISRests &aDoc)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aDoc.XML, TXMLDocKind::Received);
    TXMLReplyForm1_rfa2 *reply = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyForm1();
    aDoc.Rows.push_back(std::make_unique<TEGAISRow>());
    TEGAISRow &row = *aDoc.Rows.back();
    row.ARegID = reply->Get_InformF1RegId();
    TryReadDateTime(reply->Get_BottlingDate(), row.BottlingDate);
    row.EGAISFixNumber = reply->Get_EGAISNumber();
    TryReadDateTime(reply->Get_EGAISDate(), row.EGAISFixDate);
    row.OriginalTTNNumber = reply->Get_OriginalDocNumber();
    TryReadDateTime(reply->Get_OriginalDocDate(), row.OriginalTTNDate);
    XMLDocument1.Close();
    return true;
}

void TEGAISXMLDataModule::ParseReplyRestBCode(TEGAISRests &aRests)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aRests.XML, TXMLDocKind::Received);
    TXMLReplyRestBCode_rsbc *reply = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyRestBCode();
    TryReadDateTime(reply->Get_RestsDate(), aRests.DocDate);
    aRests.Rows.push_back(std::make_unique<TEGAISRow>());
    TEGAISRow &row = *aRests.Rows.back();
    row.BRegID = reply->Get_Inform2RegId();
    // The marks are walked as plain child nodes rather than through the typed accessors.
    TXMLAMCforDocType_cev *marks = reply->Get_MarkInfo();
    const QDateTime noDate = DateTimeUtils::zeroDateTime();
    // Every child element of the list, whatever its name.
    for (int i = 0; i < marks->ChildCount(); ++i)
        row.AddMark(marks->Child(i)->Text(), false, noDate, QString());
    // The reply's quantity is not read; it follows from the marks the row holds. Three marks give
    // 3.0 and WithMarks true, an empty list gives 0 and false. Both lines must stay after the
    // loop.
    row.Quantity = double(row.Marks().size());
    row.WithMarks = !row.Marks().empty();
    XMLDocument1.Close();
}

void TEGAISXMLDataModule::ParseReplyFilter(TEGAISRests &EGAISRests)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISRests.XML, TXMLDocKind::Received);
    // By hand, through the runtime's nodes, by local name: reading creates nothing.
    const auto childNamed = [](TXMLNode *parent, const QString &name) -> TXMLNode * {
        // Returns the first child with that local name, so the namespace prefix does not matter,
        // or nullptr when there is none.
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i)->LocalName() == name)
                return parent->Child(i);
        return nullptr;
    };
    TXMLNode *root = XMLDocument1.DocumentElement();
    // A missing root or Document element leaves EGAISRests without a new row and without a changed
    // Comment.
    TXMLNode *document = root ? childNamed(root, QStringLiteral("Document")) : nullptr;
    if (document) {
        // The row is added as soon as Document is found, so a reply without ReplyFilter, or one
        // without "bc" elements, still yields one row with no marks added.
        EGAISRests.Rows.push_back(std::make_unique<TEGAISRow>());
        TEGAISRow &row = *EGAISRests.Rows.back();
        const QDateTime noDate = DateTimeUtils::zeroDateTime();
        if (TXMLNode *reply = childNamed(document, QStringLiteral("ReplyFilter"))) {
            for (int i = 0; i < reply->ChildCount(); ++i) {
                TXMLNode *child = reply->Child(i);
                // Names are compared exactly, including case. Children with other names are
                // skipped, and if "result" occurs twice the later text stays in Comment.
                const QString name = child->LocalName();
                if (name == QLatin1String("result"))
                    EGAISRests.Comment = child->Text();
                else if (name == QLatin1String("bc"))
                    row.AddMark(child->Text(), false, noDate, QString());
            }
        }
    }
    XMLDocument1.Close();
}
