/*
 * Builds and reads the format-1 queries that carry a parameter list, then the certificate and
 * rejection queries with one text field. The tests load an envelope as Built or Received, walk
 * GetDocuments, Get_Document and a root getter, and compare the resulting tree or text. On a Built
 * document the getters add elements that are not there yet, so the order of calls becomes the
 * order of roots in the body. On a Received one they must leave the text as it came, which is why
 * the reading checks end by comparing doc.XML() with their input.
 */
#include "egais/bindings/queryformab.h"
#include "egais/bindings/queryparameters.h"
#include "egais/bindings/queryrejectrepimported.h"
#include "egais/bindings/queryrejectrepproduced.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "format1_testkit.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using namespace f1test;

namespace {

// Declares four namespaces. Tests that expect four occurrences of xmlns count these, so a
// declaration added here changes their numbers.
QString clientsTemplate()
{
    return envelope({"xsi", "ns=WB_DOC_SINGLE_01", "oref=ClientRef_v2", "qp=QueryParameters"});
}

// The exchange's parameter query: generic add-child by qualified names.
QString buildParameterQuery(const QString &name, const QString &value)
{
    TXMLDocument doc;
    doc.LoadFromXML(clientsTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLQueryParameters_qp *query = docs->Get_Document()->Get_QueryClients_v2();
    // The qp prefix in these names resolves to the template's declaration, so the added elements
    // need none of their own. AddChild returns the new node, which lets the two levels be chained.
    TXMLNode *parameter = query->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"));
    parameter->AddChild(QStringLiteral("qp:Name"))->SetText(name);
    parameter->AddChild(QStringLiteral("qp:Value"))->SetText(value);
    return doc.XML();
}

using RootGetter = std::function<TXMLQueryParameters_qp *(TXMLDocBody *)>;
// Stringizes the name and pastes it into the getter, so the text and the call cannot drift apart:
// QueryAP gives "QueryAP" and Get_QueryAP(). A root without such a getter, or with one whose
// result does not convert to TXMLQueryParameters_qp *, fails to compile.
#define F1_QUERY_ROOT(Name) std::pair<const char *, RootGetter>{#Name, [](TXMLDocBody *b) { return b->Get_##Name(); }}

// A root listed here must be registered under the same name as its getter, because the loop test
// looks the string up in TEgaisRootRegistry and also expects it as the element name.
const QList<std::pair<const char *, RootGetter>> queryRoots = {
    F1_QUERY_ROOT(QueryAP), F1_QUERY_ROOT(QuerySSP), F1_QUERY_ROOT(QuerySP), F1_QUERY_ROOT(QueryClients),
    F1_QUERY_ROOT(QueryClientVersion), F1_QUERY_ROOT(QueryRests), F1_QUERY_ROOT(QueryFormBHistory),
    F1_QUERY_ROOT(QueryResendDoc), F1_QUERY_ROOT(QueryAP_v2), F1_QUERY_ROOT(QueryAP_v3), F1_QUERY_ROOT(QuerySSP_v2),
    F1_QUERY_ROOT(QuerySP_v2), F1_QUERY_ROOT(QueryClients_v2), F1_QUERY_ROOT(QueryRests_v2),
    F1_QUERY_ROOT(QueryForm2History), F1_QUERY_ROOT(QueryNATTN), F1_QUERY_ROOT(QueryRestsShop_v2),
    F1_QUERY_ROOT(QueryRests_Mini), F1_QUERY_ROOT(QueryRestsShop_Mini), F1_QUERY_ROOT(QueryHistoryRestShop),
    F1_QUERY_ROOT(QueryWriteOffCheque), F1_QUERY_ROOT(QueryRestBCode), F1_QUERY_ROOT(QueryParentHistForm2),
    F1_QUERY_ROOT(QueryPlaceOfBusiness),
};

}

TEST(Format1Queries, ClientsByInnFromItsTemplate)
{
    const QString text = buildParameterQuery(QStringLiteral("ИНН"), QStringLiteral("7700000000"));
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_queryclients_inn.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_TRUE(text.contains(QStringLiteral(
        "    <ns:QueryClients_v2>\n      <qp:Parameters>\n        <qp:Parameter>\n          <qp:Name>ИНН</qp:Name>\n"
        "          <qp:Value>7700000000</qp:Value>\n        </qp:Parameter>\n      </qp:Parameters>\n    </ns:QueryClients_v2>\n")))
        << text.toStdString();
    // One each for xsi, ns, oref and qp: the added parameters repeated none of them.
    EXPECT_EQ(text.count(QStringLiteral("xmlns")), 4);

    // Read back typed, under the template's prefix and another one.
    for (const QString &t : {text, QString(text).replace(QStringLiteral("qp:"), QStringLiteral("q:")).replace(QStringLiteral("xmlns:qp"), QStringLiteral("xmlns:q"))}) {
        // The second text needs both replacements: the first turns tags such as qp:Name into
        // q:Name but misses the declaration, where qp is followed by an equals sign, and the
        // second renames that.
        TXMLDocument doc;
        doc.LoadFromXML(t, TXMLDocKind::Received);
        TXMLQueryParameters_qp *query = GetDocuments(&doc)->Get_Document()->Get_QueryClients_v2();
        ASSERT_EQ(query->Count(), 1) << t.toStdString();
        TXMLParameters_qp *parameters = query->Get_Parameters(0);
        ASSERT_EQ(parameters->Count(), 1);
        EXPECT_EQ(parameters->Get_Parameter(0)->Get_Name(), QStringLiteral("ИНН"));
        EXPECT_EQ(parameters->Get_Parameter(0)->Get_Value(), QStringLiteral("7700000000"));
        EXPECT_THROW(parameters->Get_Parameter(1), EXMLListIndexError);
        EXPECT_EQ(doc.XML(), t);
    }
}

TEST(Format1Queries, RestsFromAnEmptyDocument)
{
    TXMLDocument doc;
    // An empty text has no declarations, so the elements made below come out without a prefix.
    doc.LoadFromXML(QString(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLQueryParameters_qp *query = docs->Get_Document()->Get_QueryRests_v2();
    // Neither asking for the root nor counting its items adds a Parameters element, so the root is
    // still written as an empty tag.
    EXPECT_EQ(query->Count(), 0);
    EXPECT_FALSE(query->HasChildNodes());
    const QString text = doc.XML();
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/format1_queryrests.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_TRUE(text.contains(QStringLiteral("  <Document>\n    <QueryRests_v2/>\n  </Document>\n")));
}

TEST(Format1Queries, EveryQueryRootSharesTheParameterList)
{
    for (const auto &[name, get] : queryRoots) {
        EXPECT_STREQ(TEgaisRootRegistry::ClassNameOf(name), "TXMLQueryParameters_qp");
        // A fresh document per root, because roots added earlier would stay in the body and spoil
        // the childNames check.
        TXMLDocument doc;
        doc.LoadFromXML(clientsTemplate(), TXMLDocKind::Built);
        TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
        TXMLQueryParameters_qp *query = get(body);
        EXPECT_EQ(query->NodeName(), QStringLiteral("ns:") + QLatin1String(name));
        // A second call must find the element made by the first; a new one would also show up as a
        // second child name below.
        EXPECT_EQ(get(body), query);
        EXPECT_EQ(childNames(body), QStringList({QStringLiteral("ns:") + QLatin1String(name)}));   // and no other root
        EXPECT_TRUE(TEgaisRootRegistry::Find(name) != nullptr);
    }
}

TEST(Format1Queries, TypedParameters)
{
    // Added through the items: qualified tags, typed, values by plain name.
    TXMLDocument doc;
    doc.LoadFromXML(clientsTemplate(), TXMLDocKind::Built);
    TXMLQueryParameters_qp *query = GetDocuments(&doc)->Get_Document()->Get_QueryAP_v2();
    TXMLParameters_qp *parameters = query->Add();
    EXPECT_EQ(parameters->NodeName(), QStringLiteral("qp:Parameters"));
    TXMLParameter_qp *p = parameters->Add();
    EXPECT_EQ(p->NodeName(), QStringLiteral("qp:Parameter"));
    EXPECT_EQ(p->NamespaceURI(), ns("QueryParameters"));
    ExpectSetThenGet(p, {F1_TEXT(p, Name, "qp:Name"), F1_TEXT(p, Value, "qp:Value")});
    // Inserting at 0 moves the earlier item to index 1 without replacing it, so p stays valid and
    // is found there.
    TXMLParameter_qp *first = parameters->Insert(0);
    EXPECT_EQ(parameters->Get_Parameter(0), first);
    EXPECT_EQ(parameters->Count(), 2);
    EXPECT_EQ(parameters->Get_Parameter(1), p);
    EXPECT_EQ(doc.XML().count(QStringLiteral("xmlns")), 4);

    // Where no qp is bound the item declares it for QueryParameters.
    TXMLDocument bare;
    bare.LoadFromXML(QString(), TXMLDocKind::Built);
    TXMLQueryParameters_qp *rests = GetDocuments(&bare)->Get_Document()->Get_QueryRests_Mini();
    // The first Add makes Parameters with the declaration, and the Parameter and Name below it
    // inherit the prefix from there.
    rests->Add()->Add()->Set_Name(QStringLiteral("КОД"));
    ASSERT_EQ(rests->Count(), 1);
    EXPECT_EQ(rests->Get_Parameters(0)->Get_Parameter(0)->Get_Name(), QStringLiteral("КОД"));
    EXPECT_TRUE(bare.XML().contains(QStringLiteral("<qp:Parameters xmlns:qp=\"%1\">\n        <qp:Parameter>\n          <qp:Name>КОД</qp:Name>")
                                        .arg(ns("QueryParameters"))))
        << bare.XML().toStdString();
    EXPECT_EQ(kit::XmllintErrors(bare.XML().toUtf8()), QString());

    // The resend template already holds its root: found, not added again.
    TXMLDocument resend;
    resend.LoadFromXML(envelope({"xsi", "ns=WB_DOC_SINGLE_01", "qp=QueryParameters"}, "1.0",
                                QStringLiteral("<ns:Owner><ns:FSRAR_ID></ns:FSRAR_ID></ns:Owner><ns:Document><ns:QueryResendDoc></ns:QueryResendDoc></ns:Document>")),
                       TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&resend);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLQueryParameters_qp *q = docs->Get_Document()->Get_QueryResendDoc();
    q->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"))->AddChild(QStringLiteral("qp:Name"))->SetText(QStringLiteral("WBREGID"));
    EXPECT_EQ(docs->Get_Document()->ChildCount(), 1);
    ASSERT_EQ(q->Count(), 1);
    EXPECT_EQ(q->Get_Parameters(0)->Get_Parameter(0)->Get_Name(), QStringLiteral("WBREGID"));
}

TEST(Format1Queries, ParametersOfOtherNamespacesAreNoItems)
{
    // Two near misses: qp elements whose prefix is bound to urn:other, and plain Parameters that
    // are in no namespace because no default one is declared. Matching by prefix or by local name
    // alone would count them.
    const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:qp=\"urn:other\"><ns:Document><ns:QueryAP>"
                                        "<qp:Parameters><qp:Parameter><qp:Name>n</qp:Name></qp:Parameter></qp:Parameters>"
                                        "<Parameters><Parameter/></Parameters></ns:QueryAP></ns:Document></ns:Documents>")
                             .arg(ns("WB_DOC_SINGLE_01"));
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLQueryParameters_qp *query = GetDocuments(&doc)->Get_Document()->Get_QueryAP();
    EXPECT_EQ(query->Count(), 0);
    EXPECT_EQ(dynamic_cast<TXMLParameters_qp *>(query->Child(0)), nullptr);
    EXPECT_EQ(doc.XML(), text);
}

TEST(Format1Queries, CertificateAndRejectionQueries)
{
    TXMLDocument doc;
    doc.LoadFromXML(envelope({"ns=WB_DOC_SINGLE_01"}), TXMLDocKind::Built);
    TXMLDocBody *body = GetDocuments(&doc)->Get_Document();
    TXMLQueryFormAB_qf *formB = body->Get_QueryFormB();
    ExpectSetThenGet(formB, {F1_TEXT(formB, FormRegId, "ns:FormRegId")});
    EXPECT_EQ(childNames(body), QStringList({"ns:QueryFormB"}));   // the other of the pair is not made
    TXMLQueryFormAB_qf *formA = body->Get_QueryFormA();
    // Both roots share one C++ type, so it is the pointers and the empty FormRegId that show them
    // to be separate elements: formB holds v1+ by now.
    EXPECT_NE(formA, formB);
    EXPECT_EQ(formA->Get_FormRegId(), QString());
    TXMLQueryRejectRepProduced_qrrp *produced = body->Get_QueryRejectRepProduced();
    ExpectSetThenGet(produced, {F1_TEXT(produced, RegId, "ns:RegId")});
    TXMLQueryRejectRepImported_qrri *imported = body->Get_QueryRejectRepImported();
    ExpectSetThenGet(imported, {F1_TEXT(imported, RegId, "ns:RegId")});
    // Roots stand in the order in which they were first asked for, B before A.
    EXPECT_EQ(childNames(body), QStringList({"ns:QueryFormB", "ns:QueryFormA", "ns:QueryRejectRepProduced", "ns:QueryRejectRepImported"}));
    EXPECT_STREQ(TEgaisRootRegistry::ClassNameOf("QueryFormA"), TEgaisRootRegistry::ClassNameOf("QueryFormB"));
}
