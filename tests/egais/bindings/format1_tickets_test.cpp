/*
 * Builds a confirm ticket from a template and reads tickets and TTNInformBReg notices from texts
 * whose prefixes vary between passes. What identifies a block is its namespace, so renaming a
 * prefix must not change the values read. Received documents have to come out of doc.XML() as they
 * went in, even after reads of absent fields or a failed typed read. Built documents differ: there
 * a getter for a missing block appends it, which is why the same calls are tested in both modes.
 */
#include "egais/bindings/confirmticket.h"
#include "egais/bindings/ticket.h"
#include "egais/bindings/ttninformbreg.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f1test;

namespace {

// Three declarations, which the xmlns count in the build test relies on.
QString confirmTemplate()
{
    return envelope({"xsi", "ns=WB_DOC_SINGLE_01", "wt=ConfirmTicket"});
}

// A ticket of the UTM: the root in the envelope's namespace, its content in
// Ticket under the given prefix (empty: the default namespace).
QString ticketText(const QString &prefix, const QString &body)
{
    // An empty prefix makes this the default declaration, so the unprefixed tags of the body fall
    // into the Ticket namespace without any rewriting.
    const QString decl = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix;
    // The rewriting takes two steps in this order. Putting the prefix after each opening bracket
    // also hits closing tags, so /DocId becomes tc:/DocId, and the second step moves the slash
    // back in front: /tc:DocId. It works on the raw text, so a body must not hold comments, CDATA
    // or declarations that start with the same bracket.
    QString b = body;
    if (!prefix.isEmpty())
        b.replace(QStringLiteral("<"), QStringLiteral("<") + prefix + QLatin1Char(':'))
            .replace(QStringLiteral("<") + prefix + QStringLiteral(":/"), QStringLiteral("</") + prefix + QLatin1Char(':'));
    // The four values go in with one arg call, so a percent sign inside an earlier value is not
    // taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" %2=\"%3\" Version=\"1.0\">"
                          "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner>"
                          "<ns:Document><ns:Ticket>%4</ns:Ticket></ns:Document></ns:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), decl, ns("Ticket"), b);
}

// Written without prefixes because ticketText adds them. Tests append their result block to it
// before the call.
const QString ticketBody = QStringLiteral(
    "<TicketDate>2024-03-05T10:11:12</TicketDate><Identity>T-1</Identity><DocId>D-1</DocId><TransportId>TR-1</TransportId>"
    "<RegID>TEST-TTN-0000000001</RegID><DocHash>H</DocHash><DocType>WayBillAct</DocType>");

}

TEST(Format1ConfirmTicket, BuiltFromItsTemplate)
{
    TXMLDocument doc;
    doc.LoadFromXML(confirmTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    // The root lies in the envelope's namespace and its header in ConfirmTicket, hence ns for the
    // one and wt for the other.
    TXMLConfirmTicketType_ctc *ticket = docs->Get_Document()->Get_ConfirmTicket();
    TXMLHeader_ctc *header = ticket->Get_Header();
    header->Set_IsConfirm(QStringLiteral("Accepted"));
    header->Set_TicketDate(QStringLiteral("2024-03-05"));
    header->Set_TicketNumber(QStringLiteral("19"));
    header->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
    // Read again: the same typed header, nothing appended.
    EXPECT_EQ(ticket->Get_Header(), header);
    EXPECT_EQ(ticket->ChildCount(), 1);
    EXPECT_EQ(header->NamespaceURI(), ns("ConfirmTicket"));
    // The order is that of the setter calls above. Further down the number is set before the date,
    // and comes first there.
    EXPECT_EQ(childNames(header), QStringList({"wt:IsConfirm", "wt:TicketDate", "wt:TicketNumber", "wt:WBRegId"}));
    const QString text = doc.XML();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_confirmticket.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), 3);

    // Found and typed again once the text is read back, under any prefix.
    for (const QString &t : {text, QString(text).replace(QStringLiteral("wt:"), QStringLiteral("c:")).replace(QStringLiteral("xmlns:wt"), QStringLiteral("xmlns:c"))}) {
        TXMLDocument back;
        back.LoadFromXML(t, TXMLDocKind::Received);
        TXMLHeader_ctc *h = GetDocuments(&back)->Get_Document()->Get_ConfirmTicket()->Get_Header();
        EXPECT_EQ(h->Get_TicketNumber(), QStringLiteral("19"));
        EXPECT_EQ(h->Get_WBRegId(), QStringLiteral("TEST-TTN-0000000001"));
        // Note was never set. Reading it gives an empty string and, in a received document, adds
        // no element, as the comparison of the whole text shows.
        EXPECT_EQ(h->Get_Note(), QString());
        EXPECT_EQ(back.XML(), t);
    }

    // ExpectSetThenGet wants each setter to add a child, so it needs a ticket whose fields are not
    // yet there.
    TXMLDocument other;
    other.LoadFromXML(confirmTemplate(), TXMLDocKind::Built);
    TXMLConfirmTicketType_ctc *c = GetDocuments(&other)->Get_Document()->Get_ConfirmTicket();
    ExpectSetThenGet(c, {F1_TEXT(c, Identity, "ns:Identity")});
    TXMLHeader_ctc *h = c->Get_Header();
    ExpectSetThenGet(h, {F1_TEXT(h, IsConfirm, "wt:IsConfirm"), F1_TEXT(h, TicketNumber, "wt:TicketNumber"),
                         F1_TEXT(h, TicketDate, "wt:TicketDate"), F1_TEXT(h, WBRegId, "wt:WBRegId"), F1_TEXT(h, Note, "wt:Note")});
}

TEST(Format1Ticket, ReadUnderAnyPrefixChangesNothing)
{
    // The block and a text field inside it share the name OperationResult, so a lookup has to keep
    // the two levels apart.
    const QString operation = QStringLiteral("<OperationResult><OperationName>Confirm</OperationName>"
                                             "<OperationResult>Accepted</OperationResult><OperationComment>ok</OperationComment>"
                                             "<OperationDate>2024-03-05</OperationDate></OperationResult>");
    for (const QString &prefix : {QStringLiteral("tc"), QStringLiteral("x"), QString()}) {
        const QString text = ticketText(prefix, ticketBody + operation);
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        TXMLTicketType_tc *ticket = GetDocuments(&doc)->Get_Document()->Get_Ticket();
        EXPECT_EQ(ticket->Get_TicketDate(), QStringLiteral("2024-03-05T10:11:12")) << text.toStdString();
        EXPECT_EQ(ticket->Get_DocId(), QStringLiteral("D-1"));
        EXPECT_EQ(ticket->Get_RegID(), QStringLiteral("TEST-TTN-0000000001"));
        EXPECT_EQ(ticket->Get_DocType(), QStringLiteral("WayBillAct"));
        // By plain name against the ticket element, in the envelope's namespace.
        EXPECT_EQ(ticket->Get_Identity(), QString());
        EXPECT_EQ(ticket->Get_TransportId(), QString());
        EXPECT_EQ(ticket->Get_DocHash(), QString());
        // Checked first because Get_OperationResult throws when the block is missing. FindNode
        // takes the namespace, not the prefix, and so works in each pass.
        ASSERT_NE(ticket->FindNode(QStringLiteral("OperationResult"), ns("Ticket")), nullptr);
        TXMLOperationResultType_tc *result = ticket->Get_OperationResult();
        EXPECT_EQ(result->Get_OperationName(), QStringLiteral("Confirm"));
        EXPECT_EQ(result->Get_OperationResult(), QStringLiteral("Accepted"));   // the text inside the block
        EXPECT_EQ(result->Get_OperationComment(), QStringLiteral("ok"));
        EXPECT_EQ(result->Get_OperationDate(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(doc.XML(), text);
    }

    const QString text = ticketText(QStringLiteral("t"), ticketBody +
                                     QStringLiteral("<Result><Conclusion>Accepted</Conclusion><ConclusionDate>2024-03-05</ConclusionDate>"
                                                    "<Comments>Документ успешно принят</Comments></Result>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLTicketType_tc *ticket = GetDocuments(&doc)->Get_Document()->Get_Ticket();
    EXPECT_EQ(ticket->FindNode(QStringLiteral("OperationResult"), ns("Ticket")), nullptr);
    TXMLTicketResultType_tc *result = ticket->Get_Result();
    EXPECT_EQ(result->Get_Conclusion(), QStringLiteral("Accepted"));
    EXPECT_EQ(result->Get_ConclusionDate(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(result->Get_Comments(), QStringLiteral("Документ успешно принят"));
    // An absent block is no typed block: the interface-cast error, the text as it came.
    EXPECT_THROW(ticket->Get_OperationResult(), EXMLInterfaceCastError);
    EXPECT_EQ(doc.XML(), text);
}

TEST(Format1Ticket, BlocksInOtherNamespacesAreNotTyped)
{
    // Result of another namespace is found by name but is no ticket result.
    const QString text = ticketText(QStringLiteral("tc"), ticketBody).replace(
        QStringLiteral("</ns:Ticket>"), QStringLiteral("<x:Result xmlns:x=\"urn:other\"><x:Conclusion>no</x:Conclusion></x:Result></ns:Ticket>"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    EXPECT_THROW(GetDocuments(&doc)->Get_Document()->Get_Ticket()->Get_Result(), EXMLInterfaceCastError);
    EXPECT_EQ(doc.XML(), text);

    // Built: the absent block is appended without a namespace and stays.
    TXMLDocument built;
    built.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01", "tc=Ticket"}), TXMLDocKind::Built);
    TXMLTicketType_tc *ticket = GetDocuments(&built)->Get_Document()->Get_Ticket();
    // The exception does not undo the append: the element is made, turns out not to be of the
    // block's class, and remains. A caller that catches the error has already changed the
    // document.
    EXPECT_THROW(ticket->Get_OperationResult(), EXMLInterfaceCastError);
    EXPECT_TRUE(built.XML().contains(QStringLiteral("<ns:Ticket>\n      <OperationResult/>\n    </ns:Ticket>"))) << built.XML().toStdString();
    // The leftover block does not disturb the helper, which compares child counts relative to the
    // start of each case. The fields get ns although tc is declared, since they follow the ticket
    // element's own namespace.
    ExpectSetThenGet(ticket, {F1_TEXT(ticket, TicketDate, "ns:TicketDate"), F1_TEXT(ticket, Identity, "ns:Identity"),
                              F1_TEXT(ticket, DocId, "ns:DocId"), F1_TEXT(ticket, TransportId, "ns:TransportId"),
                              F1_TEXT(ticket, RegID, "ns:RegID"), F1_TEXT(ticket, DocHash, "ns:DocHash"),
                              F1_TEXT(ticket, DocType, "ns:DocType")});
}

TEST(Format1InformBReg, HeaderAndContentUnderAnyPrefix)
{
    // H: stands in for the tested prefix and is replaced as plain text, so no value may contain
    // that pair of characters. The o prefix stays fixed, as the parties' fields belong to
    // ClientRef.
    const QString body = QStringLiteral(
        "<H:Header><H:Identity>I</H:Identity><H:WBRegId>TEST-TTN-0000000001</H:WBRegId><H:EGAISFixNumber>F-1</H:EGAISFixNumber>"
        "<H:EGAISFixDate>2024-03-06</H:EGAISFixDate><H:WBNUMBER>ТН-17</H:WBNUMBER><H:WBDate>2024-03-05</H:WBDate>"
        "<H:Shipper><o:ClientRegId>030000000001</o:ClientRegId><o:INN>7700000001</o:INN></H:Shipper>"
        "<H:Consignee><o:ClientRegId>030000000002</o:ClientRegId></H:Consignee></H:Header>"
        "<H:Content><H:Position><H:Identity>1</H:Identity><H:InformBRegId>FB-1</H:InformBRegId></H:Position>"
        "<H:Position><H:Identity>2</H:Identity><H:InformBRegId>FB-2</H:InformBRegId></H:Position></H:Content>");
    for (const QString &prefix : {QStringLiteral("wbr"), QStringLiteral("r")}) {
        const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:%2=\"%3\" xmlns:o=\"%4\"><ns:Document>"
                                            "<ns:TTNInformBReg>%5</ns:TTNInformBReg></ns:Document></ns:Documents>")
                                 .arg(ns("WB_DOC_SINGLE_01"), prefix, ns("TTNInformBReg"), ns("ClientRef"),
                                      QString(body).replace(QStringLiteral("H:"), prefix + QLatin1Char(':')));
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        TXMLWayBillInformBRegType_wbr *notice = GetDocuments(&doc)->Get_Document()->Get_TTNInformBReg();
        TXMLHeader_wbr *header = notice->Get_Header();
        EXPECT_EQ(header->Get_Identity(), QStringLiteral("I"));
        EXPECT_EQ(header->Get_WBRegId(), QStringLiteral("TEST-TTN-0000000001"));
        EXPECT_EQ(header->Get_EGAISFixNumber(), QStringLiteral("F-1"));
        EXPECT_EQ(header->Get_EGAISFixDate(), QStringLiteral("2024-03-06"));
        EXPECT_EQ(header->Get_WBNUMBER(), QStringLiteral("ТН-17"));
        EXPECT_EQ(header->Get_WBDate(), QStringLiteral("2024-03-05"));
        EXPECT_EQ(header->Get_Shipper()->Get_INN(), QStringLiteral("7700000001"));
        EXPECT_EQ(header->Get_Consignee()->Get_ClientRegId(), QStringLiteral("030000000002"));
        // An absent party still yields an object to call; Exists tells whether there is an element
        // behind it.
        EXPECT_FALSE(header->Get_Supplier()->Exists());
        ASSERT_EQ(notice->Get_Content()->Count(), 2);
        EXPECT_EQ(notice->Get_Content()->Get_Position(1)->Get_Identity(), QStringLiteral("2"));
        EXPECT_EQ(notice->Get_Content()->Get_Position(1)->Get_InformBRegId(), QStringLiteral("FB-2"));
        EXPECT_EQ(doc.XML(), text);
    }

    // A header of another namespace is not the notice's header.
    const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:wbr=\"urn:other\"><ns:Document><ns:TTNInformBReg>"
                                        "<wbr:Header><wbr:WBRegId>no</wbr:WBRegId></wbr:Header></ns:TTNInformBReg></ns:Document></ns:Documents>")
                             .arg(ns("WB_DOC_SINGLE_01"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLWayBillInformBRegType_wbr *notice = GetDocuments(&doc)->Get_Document()->Get_TTNInformBReg();
    // The envelope binds wbr to urn:other, so the header with the value no is passed over and an
    // empty string comes back.
    EXPECT_EQ(notice->Get_Header()->Get_WBRegId(), QString());
    EXPECT_EQ(notice->Get_Content()->Count(), 0);
    EXPECT_EQ(doc.XML(), text);

    TXMLDocument built;
    // The same text in Built mode: now the missing header is created beside the foreign one, which
    // makes two children.
    built.LoadFromXML(text, TXMLDocKind::Built);
    TXMLWayBillInformBRegType_wbr *b = GetDocuments(&built)->Get_Document()->Get_TTNInformBReg();
    TXMLHeader_wbr *h = b->Get_Header();
    EXPECT_EQ(b->ChildCount(), 2);
    // wbr is taken by another namespace, so a new prefix is generated.
    EXPECT_EQ(h->NodeName(), QStringLiteral("NS1:Header"));
    EXPECT_EQ(h->NamespaceURI(), ns("TTNInformBReg"));
    ExpectSetThenGet(h, {F1_TEXT(h, Identity, "NS1:Identity"), F1_TEXT(h, WBRegId, "NS1:WBRegId"),
                         F1_TEXT(h, EGAISFixNumber, "NS1:EGAISFixNumber"), F1_TEXT(h, EGAISFixDate, "NS1:EGAISFixDate"),
                         F1_TEXT(h, WBNUMBER, "NS1:WBNUMBER"), F1_TEXT(h, WBDate, "NS1:WBDate")});
    // Content is a sibling of the header and outside the scope of its NS1 declaration, so it
    // declares the same namespace again as NS2, and the position below it inherits that.
    TXMLInformBPositionType_wbr *p = b->Get_Content()->Add();
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "NS2:Identity"), F1_TEXT(p, InformBRegId, "NS2:InformBRegId")});
    EXPECT_EQ(kit::XmllintErrors(built.XML().toUtf8()), QString());
}
