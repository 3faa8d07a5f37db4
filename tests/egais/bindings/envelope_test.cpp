/*
 * Checks the outer envelope that the document types share: the Documents root, its Owner, and the
 * Document body that holds one of many possible roots. GetDocuments is the entry point; from there
 * the getters create elements in Built documents and only look them up in Received ones. Which
 * class a root gets is decided by TEgaisRootRegistry, a table shared by the whole program, and the
 * last tests check that nothing can replace its entries. The namespace base is shared in the same
 * way, so a test that changes it has to put it back.
 */
#include "egais/bindings/actttnsingle_v4.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/queryparameters.h"
#include "egais/bindings/ticket.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Stand-ins under the names of linked classes; a namespace keeps them apart
// from the real ones, which they must never replace.
namespace envtest {

// It has the same class name as the linked ticket class but is a different type, so a check by
// name alone would let it through.
class TXMLTicketType_tc : public TXMLNode {
    MV_XML_CLASS(TXMLTicketType_tc, XMLRulesEgais)
    MV_XML_TEXT(TicketDate)
};

// This one repeats the name of the class linked to QueryRests_v2, again as a separate type.
class TXMLQueryParameters_qp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLQueryParameters_qp, XMLRulesEgais)
    MV_XML_ITEMS(Parameters, TXMLNode, ByName("qp:Parameters", Egais("QueryParameters")))
};

}

namespace {

QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

QString receivedAct()
{
    // The act stands on one line while the rest is indented, so any reformatting on the way
    // through would break the exact comparisons made with this text.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<ns:Documents xmlns:ns=\"%1\" xmlns:a=\"%2\" Version=\"1.0\">\n"
                          "  <ns:Owner><ns:FSRAR_ID>030000000002</ns:FSRAR_ID></ns:Owner>\n"
                          "  <ns:Document><ns:WayBillAct_v4><a:Header><a:IsAccept>Accepted</a:IsAccept></a:Header>"
                          "</ns:WayBillAct_v4></ns:Document>\n"
                          "</ns:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), ns("ActTTNSingle_v4"));
}

}

TEST(EgaisEnvelope, EmptyDocumentGetsTheDefaultNamespace)
{
    TXMLDocument doc;
    doc.Clear();
    // There is no root after Clear, so GetDocuments creates it, in the default namespace and
    // without a prefix.
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    // A second call has to return the same object; otherwise pointers kept by callers would no
    // longer stand for the document's root.
    EXPECT_EQ(GetDocuments(&doc), docs);
    EXPECT_EQ(doc.XML().toStdString(),
              "<Documents xmlns=\"http://fsrar.ru/WEGAIS/WB_DOC_SINGLE_01\">\n"
              "  <Owner>\n"
              "    <FSRAR_ID>030000000001</FSRAR_ID>\n"
              "  </Owner>\n"
              "</Documents>\n");
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/empty_envelope.xml"), doc.SaveToBytes());
    EXPECT_EQ(kit::XmllintErrors(doc.SaveToBytes()), QString());

    // A rests query from an empty document: the root without children.
    docs->Get_Document()->Get_QueryRests_v2();
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("  <Document>\n    <QueryRests_v2/>\n  </Document>\n")));
}

TEST(EgaisEnvelope, QueryFromItsTemplate)
{
    TXMLDocument doc;
    // Version comes first in the template but last in the output, because the namespace
    // declarations are written ahead of the attributes. That is why the check below can start at
    // Version.
    doc.LoadFromXML(QStringLiteral("<ns:Documents Version=\"1.0\" xmlns:ns=\"%1\" xmlns:qp=\"%2\"/>")
                        .arg(ns("WB_DOC_SINGLE_01"), ns("QueryParameters")),
                    TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    // The result is dropped on purpose: the call creates Owner now, so that it stands before
    // Document.
    docs->Get_Owner();
    auto *query = docs->Get_Document()->Get_QueryAP_v2();
    // The new item takes the qp prefix the template declares, so no generated prefix shows up in
    // the text.
    query->Add();
    EXPECT_EQ(query->Count(), 1);
    EXPECT_EQ(query->Get_Parameters(0)->NamespaceURI(), ns("QueryParameters"));
    EXPECT_TRUE(doc.XML().endsWith(QStringLiteral(
        "Version=\"1.0\">\n  <ns:Owner/>\n  <ns:Document>\n    <ns:QueryAP_v2>\n      <qp:Parameters/>\n"
        "    </ns:QueryAP_v2>\n  </ns:Document>\n</ns:Documents>\n")))
        << doc.XML().toStdString();
}

TEST(EgaisEnvelope, NamespaceBaseIsASetting)
{
    // The base ends in a slash here, unlike the usual one, and the expected namespace still has a
    // single slash before WEGAIS.
    SetEgaisNamespaceBase(QStringLiteral("http://egais.example.test/"));
    TXMLDocument doc;
    GetDocuments(&doc)->Set_Version(QStringLiteral("1.0"));
    // The text is taken while the changed base is in force, and the base is restored before the
    // first check, so a failing check cannot leave it changed for other tests.
    const QString text = doc.XML();
    SetEgaisNamespaceBase(QStringLiteral("http://fsrar.ru"));
    EXPECT_EQ(text, QStringLiteral("<Documents xmlns=\"http://egais.example.test/WEGAIS/WB_DOC_SINGLE_01\" Version=\"1.0\"/>\n"));
    EXPECT_EQ(EgaisNamespaceBase(), QStringLiteral("http://fsrar.ru"));
}

TEST(EgaisEnvelope, ReceivedEnvelopeIsReadNotChanged)
{
    TXMLDocument doc;
    doc.LoadFromXML(receivedAct(), TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&doc);
    // As with a built document, repeated calls return one and the same root object.
    EXPECT_EQ(GetDocuments(&doc), docs);
    EXPECT_EQ(docs->Get_Version(), QStringLiteral("1.0"));
    EXPECT_EQ(docs->Get_Owner()->Get_FSRAR_ID(), QStringLiteral("030000000002"));
    TXMLDocBody *body = docs->Get_Document();
    TXMLWayBillActType_v4_wa4 *act = body->Get_WayBillAct_v4();
    EXPECT_TRUE(act->Exists());
    EXPECT_EQ(act->Get_Header()->Get_IsAccept(), QStringLiteral("Accepted"));

    // Probing for another root finds nothing and adds nothing.
    auto *ticket = body->Get_Ticket();
    // An absent root still comes back as an object, not as null, and its fields read as empty
    // strings.
    EXPECT_FALSE(ticket->Exists());
    EXPECT_EQ(ticket->Get_TicketDate(), QString());
    EXPECT_EQ(body->ChildCount(), 1);
    // Compared with a fresh copy of the source text, so even a change in blanks or line breaks
    // would be noticed.
    EXPECT_EQ(doc.XML(), receivedAct());

    // A builder that reads a root gets it created, and only that one.
    TXMLDocument built;
    built.LoadFromXML(receivedAct(), TXMLDocKind::Built);
    GetDocuments(&built)->Get_Document()->Get_Ticket();
    // The count is 2 because the act that was loaded stays and the ticket is created beside it.
    EXPECT_EQ(GetDocuments(&built)->Get_Document()->ChildCount(), 2);
    EXPECT_TRUE(built.XML().contains(QStringLiteral("<ns:Ticket/>")));
}

TEST(EgaisEnvelope, WrongRootsFailWithTheInterfaceCastError)
{
    const QString envelopeNs = ns("WB_DOC_SINGLE_01");
    // The three texts have a wrong name in the right namespace, the right name in a foreign
    // namespace, and the right name in no namespace.
    for (const QString &text : {QStringLiteral("<ns:Reply xmlns:ns=\"%1\"/>").arg(envelopeNs),
                                QStringLiteral("<Documents xmlns=\"http://other.example/WB_DOC_SINGLE_01\"/>"),
                                QStringLiteral("<Documents/>")}) {
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        // Loading accepts these texts, as they are well-formed; the error comes when GetDocuments
        // asks for the typed root.
        EXPECT_THROW(GetDocuments(&doc), EXMLInterfaceCastError) << text.toStdString();
    }

    // A root of the table in another namespace is no root: its getter finds
    // it by name and refuses it, as a positional access does, and a built
    // document gets no second root beside it.
    for (const QString &root : {QStringLiteral("<WayBillAct_v4 xmlns=\"urn:other\"/>"),
                                QStringLiteral("<x:WayBillAct_v4 xmlns:x=\"urn:other\"/>")}) {
        // Both kinds are tried because they differ when a root is missing: a received document
        // reports it as absent, a built one creates it. A misplaced root must fail in both.
        for (TXMLDocKind kind : {TXMLDocKind::Received, TXMLDocKind::Built}) {
            SCOPED_TRACE(root.toStdString() + (kind == TXMLDocKind::Built ? " built" : " received"));
            const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\"><ns:Document>%2</ns:Document></ns:Documents>")
                                     .arg(envelopeNs, root);
            TXMLDocument doc;
            doc.LoadFromXML(text, kind);
            TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
            // A try block is used here because the message is checked too: it has to name the
            // refused root. FAIL returns from the test and throws nothing, so the handler cannot
            // swallow it.
            try {
                body->Get_WayBillAct_v4();
                FAIL();
            } catch (const EXMLInterfaceCastError &e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("WayBillAct_v4"))) << e.what();
            }
            EXPECT_THROW(body->Root(QStringLiteral("WayBillAct_v4")), EXMLInterfaceCastError);
            // Reached by position, the element is still there but is not an object of the act's
            // class, so the plain cast gives null and XmlCast throws.
            EXPECT_EQ(dynamic_cast<TXMLWayBillActType_v4_wa4 *>(body->Child(0)), nullptr);
            EXPECT_THROW(XmlCast<TXMLWayBillActType_v4_wa4>(body->Child(0)), EXMLInterfaceCastError);
            EXPECT_EQ(body->ChildCount(), 1);
            // The exact text is compared for the received kind alone; for the built kind the child
            // count above is the check.
            if (kind == TXMLDocKind::Received)
                EXPECT_EQ(doc.XML(), text);
        }
    }
}

TEST(EgaisEnvelope, RootsAreLinkedByTheirUnits)
{
    TXMLDocument doc;
    doc.LoadFromXML(receivedAct(), TXMLDocKind::Received);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    // The unit of this root is linked into the test program (a root no
    // unit links is refused: unlinked/unlinkedroots_test.cpp).
    EXPECT_NE(dynamic_cast<TXMLWayBillActType_v4_wa4 *>(body->Root(QStringLiteral("WayBillAct_v4"))), nullptr);
    // A name that is not in the table is an error even in a received document, unlike a known root
    // that is merely absent, such as Ticket above.
    EXPECT_THROW(body->Root(QStringLiteral("NoSuchRoot")), EXMLError);
    EXPECT_EQ(QString(doc.XML()), receivedAct());

    // The table says which class a root takes; roots may share one.
    EXPECT_THROW(TEgaisRootRegistry::Register<envtest::TXMLTicketType_tc>("WayBill"), std::logic_error);
    TXMLDocument built;
    TXMLDocBody *b = GetDocuments(&built)->Get_Document();
    auto *warehouse = b->Get_QueryRests_v2();
    auto *shop = b->Get_QueryRestsShop_v2();
    // Two roots of one class are still two elements, each with its own name.
    EXPECT_NE(warehouse, shop);
    EXPECT_EQ(shop->NodeName(), QStringLiteral("QueryRestsShop_v2"));
    // STREQ compares the names as text, so it does not matter whether both entries point to the
    // same string.
    EXPECT_STREQ(TEgaisRootRegistry::ClassNameOf("QueryRests_v2"), TEgaisRootRegistry::ClassNameOf("QueryRestsShop_v2"));
}

// The classes are linked once, when the program starts: a test's class of the
// same name, asked for by a typed getter or registered outright, is refused
// and leaves every later document with the linked class.
TEST(EgaisEnvelope, StandInsNeverReplaceLinkedClasses)
{
    TXMLDocument doc;
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    EXPECT_THROW(body->Get_QueryRests_v2<envtest::TXMLQueryParameters_qp>(), EXMLInterfaceCastError);
    EXPECT_THROW(body->Get_Ticket<envtest::TXMLTicketType_tc>(), EXMLInterfaceCastError);
    // The root fits and so does the class name; the entry is refused because another type already
    // holds it.
    EXPECT_THROW(TEgaisRootRegistry::Register<envtest::TXMLQueryParameters_qp>("QueryRests_v2"), std::logic_error);
    EXPECT_THROW(TEgaisRootRegistry::Register<envtest::TXMLTicketType_tc>("Ticket"), std::logic_error);
    TEgaisRootRegistry::Register<TXMLTicketType_tc>("Ticket");   // the linked class again: nothing changes

    TXMLDocument later;
    later.LoadFromXML(QStringLiteral("<ns:Documents xmlns:ns=\"%1\"><ns:Document><ns:QueryRests_v2/><ns:Ticket/>"
                                     "</ns:Document></ns:Documents>")
                          .arg(ns("WB_DOC_SINGLE_01")),
                      TXMLDocKind::Received);
    TXMLDocBody *laterBody = GetDocuments(&later)->Get_Document();
    EXPECT_NE(dynamic_cast<TXMLQueryParameters_qp *>(laterBody->Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<TXMLTicketType_tc *>(laterBody->Root(QStringLiteral("Ticket"))), nullptr);
    EXPECT_NE(laterBody->Get_QueryRests_v2(), nullptr);
}
