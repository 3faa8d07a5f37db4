/*
 * Checks the typed wrappers of the WayBillAct root by building acts and by reading given ones. The
 * first test fills a placeholder skeleton through buildAct and compares the text with a golden
 * file, and the other two load envelopes directly. Control starts at a TXMLDocument, goes through
 * GetDocuments to the act, and from there to its header and positions. The load kind matters
 * throughout: on a Built tree a getter adds the element it misses, while on a Received one it
 * reads as empty and the text stays as loaded.
 */
#include "egais/bindings/actttnsingle.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <gtest/gtest.h>

using namespace f1test;

namespace {

// Each entry gives one declaration on the envelope, with name=schema where the prefix is bound to
// a format namespace. The tests below count six xmlns in the output, so adding an entry here
// changes those numbers too.
const QStringList actPrefixes = {"ns=WB_DOC_SINGLE_01", "oref=ClientRef", "pref=ProductRef", "wa=ActTTNSingle", "xs", "xsi"};

// The format-1 act template: owner, header with placeholders, empty content.
QString actSkeleton()
{
    // The header elements already stand here, so their order in the output comes from this text
    // and not from the order in which buildAct calls the setters.
    return envelope(actPrefixes, nullptr,
                    QStringLiteral("<ns:Owner><ns:FSRAR_ID>00000</ns:FSRAR_ID></ns:Owner>"
                                   "<ns:Document><ns:WayBillAct><wa:Header><wa:IsAccept>Accepted</wa:IsAccept>"
                                   "<wa:ACTNUMBER>000</wa:ACTNUMBER><wa:ActDate>0000-00-00</wa:ActDate>"
                                   "<wa:WBRegId>0000</wa:WBRegId><wa:Note></wa:Note></wa:Header>"
                                   "<wa:Content></wa:Content></ns:WayBillAct></ns:Document>"));
}

// One act position. The quantity is text, so "0" is written as given and still makes a position.
struct Row {
    QString identity, formB, quantity;
};

// What the format-1 act builder does, in its order.
QString buildAct(const QList<Row> &rows)
{
    // The wrappers fetched below are reached through doc and are not deleted here, so doc has to
    // stay in scope until the text is taken.
    TXMLDocument doc;
    doc.LoadFromXML(actSkeleton(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000002"));
    TXMLWayBillActType_wa *act = docs->Get_Document()->Get_WayBillAct();
    TXMLHeader_wa *header = act->Get_Header();
    header->Set_ACTNUMBER(QStringLiteral("18"));
    header->Set_ActDate(QStringLiteral("2024-03-05"));
    header->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
    header->Set_Note(QStringLiteral("Акт"));
    // Set last, yet IsAccept stays first in the header, because the setter fills the existing
    // placeholder and does not append a second element.
    header->Set_IsAccept(QStringLiteral("Accepted"));
    for (const Row &r : rows) {
        // Content starts empty, so here the call order does count: Add appends a Position, and its
        // fields appear as Identity, InformBRegId, RealQuantity because they are set in that
        // order.
        TXMLPositionType_wa *position = act->Get_Content()->Add();
        position->Set_Identity(r.identity);
        position->Set_InformBRegId(r.formB);
        position->Set_RealQuantity(r.quantity);
    }
    return doc.XML();
}

}

TEST(Format1WayBillAct, FilledFromItsSkeleton)
{
    const QString text = buildAct({{"1", "FB-000000000000001", "5"}, {"2", "FB-000000000000002", "0"}});
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_act.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // One xmlns for each of the six prefixes. A higher count would mean that filling the act
    // declared a namespace again on an inner element.
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), 6);
    // The skeleton's elements are filled in place, in their order.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "      <wa:Header>\n        <wa:IsAccept>Accepted</wa:IsAccept>\n        <wa:ACTNUMBER>18</wa:ACTNUMBER>\n"
        "        <wa:ActDate>2024-03-05</wa:ActDate>\n        <wa:WBRegId>TEST-TTN-0000000001</wa:WBRegId>\n"
        "        <wa:Note>Акт</wa:Note>\n      </wa:Header>\n      <wa:Content>\n        <wa:Position>\n"
        "          <wa:Identity>1</wa:Identity>\n          <wa:InformBRegId>FB-000000000000001</wa:InformBRegId>\n"
        "          <wa:RealQuantity>5</wa:RealQuantity>\n        </wa:Position>\n")))
        << text.toStdString();
    // The text match above would still pass if a second header had been added elsewhere; the two
    // counts rule that out.
    EXPECT_EQ(text.count(QStringLiteral("<wa:Header>")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<wa:IsAccept>")), 1);

    // Accepted without changes: the template's empty content stays.
    EXPECT_TRUE(buildAct({}).contains(QStringLiteral("</wa:Header>\n      <wa:Content/>\n    </ns:WayBillAct>")));
}

TEST(Format1WayBillAct, ReadByNamespaceUnderAnyPrefix)
{
    const QString envelopeNs = ns("WB_DOC_SINGLE_01");
    const QString actNs = ns("ActTTNSingle");
    // The expected IsAccept text also tells whether a header should be found, and positions is the
    // number of Position elements in the act's own namespace.
    struct Case {
        QString text;
        const char *accept;
        int positions;
    };
    // In the second case one Position uses the prefix a and the other a default namespace. Both
    // resolve to ActTTNSingle, so two are counted.
    const QList<Case> cases = {
        {buildAct({{"1", "FB-1", "5"}}), "Accepted", 1},
        // A partner's act under another prefix.
        {QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:a=\"%2\"><e:Document><e:WayBillAct>"
                        "<a:Header><a:IsAccept>Rejected</a:IsAccept></a:Header>"
                        "<a:Content><a:Position><a:Identity>1</a:Identity><a:RealQuantity>2</a:RealQuantity></a:Position>"
                        "<Position xmlns=\"%2\"><Identity>2</Identity></Position></a:Content>"
                        "</e:WayBillAct></e:Document></e:Documents>")
             .arg(envelopeNs, actNs),
         "Rejected", 2},
        // wa bound elsewhere, or a header in no namespace: not the act's header.
        {QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:wa=\"urn:other\"><e:Document><e:WayBillAct>"
                        "<wa:Header><wa:IsAccept>Accepted</wa:IsAccept></wa:Header><wa:Content><wa:Position/></wa:Content>"
                        "</e:WayBillAct></e:Document></e:Documents>")
             .arg(envelopeNs),
         "", 0},
        {QStringLiteral("<e:Documents xmlns:e=\"%1\"><e:Document><e:WayBillAct><Header xmlns=\"\"><IsAccept>Accepted</IsAccept></Header>"
                        "</e:WayBillAct></e:Document></e:Documents>")
             .arg(envelopeNs),
         "", 0},
    };
    for (const Case &c : cases) {
        TXMLDocument doc;
        doc.LoadFromXML(c.text, TXMLDocKind::Received);
        TXMLWayBillActType_wa *act = GetDocuments(&doc)->Get_Document()->Get_WayBillAct();
        TXMLHeader_wa *header = act->Get_Header();
        EXPECT_EQ(header->Get_IsAccept().toStdString(), c.accept) << c.text.toStdString();
        // A missing header still comes back as a wrapper that can be called, so Exists is what
        // tells absent from empty.
        EXPECT_EQ(header->Exists(), *c.accept != 0);
        // Asserted, not just expected, because the indexed reads below need that many positions.
        ASSERT_EQ(act->Get_Content()->Count(), c.positions) << c.text.toStdString();
        if (c.positions > 0)
            EXPECT_EQ(act->Get_Content()->Get_Position(0)->Get_Identity(), QStringLiteral("1"));
        if (c.positions > 1)
            EXPECT_EQ(act->Get_Content()->Get_Position(1)->Get_Identity(), QStringLiteral("2"));
        // The positions carry an Identity, but the act has none as a direct child, so nothing
        // deeper may be picked up.
        EXPECT_EQ(act->Get_Identity(), QString());
        // All the reads above, including those of missing elements, must leave a received text
        // exactly as it was.
        EXPECT_EQ(doc.XML(), c.text);
    }
}

TEST(Format1WayBillAct, BuiltTreeDetails)
{
    TXMLDocument doc;
    // No body is passed, so the elements used below, from Document down, are made by the getters
    // on first access.
    doc.LoadFromXML(envelope(actPrefixes, nullptr), TXMLDocKind::Built);
    TXMLWayBillActType_wa *act = GetDocuments(&doc)->Get_Document()->Get_WayBillAct();
    // The act's own Identity belongs to the envelope namespace, while the header and content below
    // it use wa.
    ExpectSetThenGet(act, {F1_TEXT(act, Identity, "ns:Identity")});
    TXMLHeader_wa *h = act->Get_Header();
    EXPECT_EQ(act->Get_Header(), h);
    EXPECT_EQ(h->NodeName(), QStringLiteral("wa:Header"));
    ExpectSetThenGet(h, {F1_TEXT(h, IsAccept, "wa:IsAccept"), F1_TEXT(h, ACTNUMBER, "wa:ACTNUMBER"),
                         F1_TEXT(h, ActDate, "wa:ActDate"), F1_TEXT(h, WBRegId, "wa:WBRegId"), F1_TEXT(h, Note, "wa:Note")});
    TXMLContent_wa *content = act->Get_Content();
    EXPECT_EQ(content->NodeName(), QStringLiteral("wa:Content"));
    EXPECT_EQ(content->Count(), 0);
    TXMLPositionType_wa *p = content->Add();
    EXPECT_EQ(p->NodeName(), QStringLiteral("wa:Position"));
    ExpectSetThenGet(p, {F1_TEXT(p, Identity, "wa:Identity"), F1_TEXT(p, InformBRegId, "wa:InformBRegId"),
                         F1_TEXT(p, RealQuantity, "wa:RealQuantity")});
    // Insert(0) puts the new position before the one added above, so the count goes from 1 to 2
    // and index 0 reads "0".
    content->Insert(0)->Set_Identity(QStringLiteral("0"));
    ASSERT_EQ(content->Count(), 2);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    EXPECT_EQ(doc.XML().count(QStringLiteral("xmlns")), 6);

    // wa bound to another schema: the header read is a new one in ActTTNSingle.
    TXMLDocument other;
    other.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01", "wa=ActTTNSingle_v2"}, nullptr,
                               QStringLiteral("<ns:Document><ns:WayBillAct><wa:Header><wa:Note>v2</wa:Note></wa:Header>"
                                              "</ns:WayBillAct></ns:Document>")),
                      TXMLDocKind::Built);
    TXMLWayBillActType_wa *a = GetDocuments(&other)->Get_Document()->Get_WayBillAct();
    // The v2 header is not reused although its tag is the same wa:Header, so its Note text must
    // not show. The read itself adds an empty Note to the new header, which the last check relies
    // on.
    EXPECT_EQ(a->Get_Header()->Get_Note(), QString());
    // The v2 header stays next to the new one.
    EXPECT_EQ(a->ChildCount(), 2);
    EXPECT_EQ(a->Get_Header()->NamespaceURI(), ns("ActTTNSingle"));
    // The new header redeclares wa on itself, which overrides the outer v2 binding for its subtree
    // only.
    EXPECT_TRUE(other.XML().contains(QStringLiteral("<wa:Header xmlns:wa=\"%1\">\n        <wa:Note/>").arg(ns("ActTTNSingle"))))
        << other.XML().toStdString();
}
