/*
 * Feeds ReplyClient_v2 replies and single client elements to the bindings and compares what
 * getters, setters and the serialised XML give back. Replies go through bind(), which loads the
 * text as Received and walks down to the reply; describe() then flattens a client into one line,
 * so a whole list compares as plain text. Two schemas meet in a client, ReplyClient_v2 for the
 * list and ClientRef_v2 for the records, and elements are matched by namespace, whatever the
 * prefix. The kind given to LoadFromXML matters: a Received document must come out unchanged after
 * reads, while a Built one gains absent elements when they are read.
 */
#include "egais/bindings/replyclient_v2.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "v2_fixture.h"

#include <QStringList>
#include <optional>

using namespace v2test;

namespace {

// One client of each kind, as the replies come: %1 stands for the
// ReplyClient_v2 prefix, %2 for the ClientRef_v2 one (State, VersionWB and
// isLicense included).
QString clients()
{
    // The clients differ in what they leave out, and the expectations rely on it: UL is full, FL
    // has no Identity, address list or isLicense, FO also lacks State and VersionWB, and TS has a
    // State but no VersionWB. One arg() call with both prefixes fills the repeated markers, so
    // with "rc:" and "oref:" the name %1Client becomes rc:Client and %2State becomes oref:State.
    // An empty prefix would give plain names.
    return QStringLiteral(
        "<ns:ReplyClient_v2><%1Clients>"
        "<%1Client><%1Identity>1</%1Identity><%2OrgInfoV2><%2UL><%2ClientRegId>010000000001</%2ClientRegId>"
        "<%2FullName>ООО «Альфа»</%2FullName><%2ShortName>Альфа</%2ShortName><%2INN>7700000001</%2INN>"
        "<%2KPP>770001001</%2KPP><%2address><%2Country>643</%2Country><%2RegionCode>77</%2RegionCode>"
        "<%2description>Москва</%2description></%2address></%2UL></%2OrgInfoV2>"
        "<%1addresslist><%1address><%1Country>643</%1Country><%1city>Москва</%1city></%1address></%1addresslist>"
        "<%2State>Code</%2State><%2VersionWB>WayBill_v4</%2VersionWB><%2isLicense>true</%2isLicense></%1Client>"
        "<%1Client><%2OrgInfoV2><%2FL><%2ClientRegId>020000000002</%2ClientRegId><%2ShortName>ИП Бета</%2ShortName>"
        "<%2INN>770000000002</%2INN><%2address><%2Country>643</%2Country><%2RegionCode>50</%2RegionCode>"
        "<%2description>Химки</%2description></%2address></%2FL></%2OrgInfoV2><%2State>Code</%2State>"
        "<%2VersionWB>WayBill_v3</%2VersionWB></%1Client>"
        "<%1Client><%2OrgInfoV2><%2FO><%2ClientRegId>030000000003</%2ClientRegId><%2ShortName>Gamma</%2ShortName>"
        "<%2address><%2Country>276</%2Country><%2description>Berlin</%2description></%2address></%2FO></%2OrgInfoV2>"
        "</%1Client>"
        "<%1Client><%2OrgInfoV2><%2TS><%2ClientRegId>040000000004</%2ClientRegId><%2ShortName>Delta</%2ShortName>"
        "<%2TSNUM>112</%2TSNUM><%2address><%2Country>112</%2Country><%2description>Минск</%2description></%2address>"
        "</%2TS></%2OrgInfoV2><%2State>Deleted</%2State></%1Client>"
        "</%1Clients></ns:ReplyClient_v2>");
}

// What the exchange takes of a client: the first kind with a registration id.
QString describe(TXMLOrgInfoEx_v2_oref2 *client)
{
    // Getters hand back a usable object even for an element that is not there, with empty strings
    // inside. That is why no pointer is tested for null below and an empty ClientRegId is the sign
    // that a kind is absent.
    TXMLOrgInfoReply_v2_oref2 *org = client->Get_OrgInfoV2();
    QStringList v;
    // A variable declared in an if condition lives on through the else branches, so the probes run
    // in turn and stop at the first filled id. For the FO client, UL and FL are asked first, both
    // give an empty id, and TS is not asked at all.
    if (TXMLULReplyType_oref2 *ul = org->Get_UL(); !ul->Get_ClientRegId().isEmpty())
        v = {QStringLiteral("UL"), ul->Get_ClientRegId(), ul->Get_ShortName(), ul->Get_INN(), ul->Get_KPP(),
             ul->Get_address()->Get_Country(), ul->Get_address()->Get_RegionCode(), ul->Get_address()->Get_description()};
    else if (TXMLFLReplyType_oref2 *fl = org->Get_FL(); !fl->Get_ClientRegId().isEmpty())
        v = {QStringLiteral("FL"), fl->Get_ClientRegId(), fl->Get_ShortName(), fl->Get_INN(),
             fl->Get_address()->Get_Country(), fl->Get_address()->Get_RegionCode(), fl->Get_address()->Get_description()};
    else if (TXMLFOType_oref2 *fo = org->Get_FO(); !fo->Get_ClientRegId().isEmpty())
        v = {QStringLiteral("FO"), fo->Get_ClientRegId(), fo->Get_ShortName(), fo->Get_address()->Get_Country(),
             fo->Get_address()->Get_description()};
    else if (TXMLTSReplyType_oref2 *ts = org->Get_TS(); !ts->Get_ClientRegId().isEmpty())
        v = {QStringLiteral("TS"), ts->Get_ClientRegId(), ts->Get_ShortName(), ts->Get_address()->Get_Country(),
             ts->Get_address()->Get_description()};
    else
        v = {QStringLiteral("-")};
    // Appended even when empty, so the number of fields per kind stays fixed and a lost value
    // shows as a bare separator. The FO client has neither and ends in "Berlin||"; the TS client
    // lacks VersionWB and ends in "Deleted|".
    v << client->Get_State() << client->Get_VersionWB();
    return v.join(QLatin1Char('|'));
}

// The document belongs to the caller, since the returned binding is used after this call and tests
// compare doc.XML() with the text later on. Keep it alive for as long as the pointer is in use.
TXMLReplyClient_v2_rc2 *bind(TXMLDocument &doc, const QString &text)
{
    // Received keeps reads from adding elements. Loaded as Built, the document would pick up the
    // absent parts that describe() probes for, and the comparisons with the loaded text would
    // fail.
    doc.LoadFromXML(text, TXMLDocKind::Received);
    return GetDocuments(&doc)->Get_Document()->Get_ReplyClient_v2();
}

}

// The same clients are read in two runs. One schema's prefix varies while the other's stays fixed,
// so a failure points to the schema whose elements were missed.
TEST(V2ReplyClient, ClientsUnderAnyPrefix)
{
    // A line holds kind, id and short name, then the values of that kind, then State and
    // VersionWB. UL comes to ten fields, FL to nine because it has no KPP, FO and TS to seven
    // because neither INN nor region is taken from them. TSNUM is in the text but not in the line.
    const QStringList all = {
        QStringLiteral("UL|010000000001|Альфа|7700000001|770001001|643|77|Москва|Code|WayBill_v4"),
        QStringLiteral("FL|020000000002|ИП Бета|770000000002|643|50|Химки|Code|WayBill_v3"),
        QStringLiteral("FO|030000000003|Gamma|276|Berlin||"),
        QStringLiteral("TS|040000000004|Delta|112|Минск|Deleted|"),
    };
    const auto read = [](TXMLDocument &doc, const QString &text) {
        // Count() bounds the loop, so when the clients are not recognised the result is an empty
        // string and not an index error.
        TXMLClients_rc2 *list = bind(doc, text)->Get_Clients();
        QStringList got;
        for (int i = 0; i < list->Count(); ++i)
            got << describe(list->Get_Client(i));
        return got.join(QLatin1Char('\n'));
    };
    // The clients' schema under each way, the records under oref.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ReplyClient_v2", "rc", "r", "ReplyClient", "ns"),
        [](const SchemaPrefix &p) {
            // p.decl and p.prefix come from the same entry, so the prefix written into the clients
            // is the one declared for them. The records keep oref throughout this run and need
            // their own declaration next to it.
            return Envelope(Expand(QStringLiteral("xmlns:oref=\"{ClientRef_v2}\"")) + p.decl,
                            clients().arg(p.prefix, QStringLiteral("oref:")));
        },
        read, all.join(QLatin1Char('\n')), QString());
    // The records' schema under each way, the clients under another prefix:
    // VersionWB under a prefix other than oref is a partner's version all the same.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ClientRef_v2", "oref", "c", "ClientRef", "r"),
        [](const SchemaPrefix &p) {
            // Here the clients stay under r: and are found even when their records are not. Such a
            // client gives "-" for the kind, then an empty State and an empty VersionWB, which
            // join to "-||"; four clients make four such lines. In the run above, unrecognised
            // clients leave an empty list instead, hence the empty string there.
            return Envelope(Expand(QStringLiteral("xmlns:r=\"{ReplyClient_v2}\"")) + p.decl,
                            clients().arg(QStringLiteral("r:"), p.prefix));
        },
        read, all.join(QLatin1Char('\n')), QStringList(4, QStringLiteral("-||")).join(QLatin1Char('\n')));
}

// Covers what describe() leaves out, namely Identity, isLicense and the address list, together
// with the bounds of the client list.
TEST(V2ReplyClient, PlainElementsOfAClient)
{
    const QString text = Envelope(QStringLiteral("xmlns:rc=\"{ReplyClient_v2}\" xmlns:oref=\"{ClientRef_v2}\""),
                                  clients().arg(QStringLiteral("rc:"), QStringLiteral("oref:")));
    TXMLDocument doc;
    TXMLClients_rc2 *list = bind(doc, text)->Get_Clients();
    TXMLOrgInfoEx_v2_oref2 *first = list->Get_Client(0);
    EXPECT_EQ(first->Get_Identity(), QStringLiteral("1"));
    EXPECT_TRUE(first->Get_isLicense());
    // ASSERT ends the test on a wrong count, before Get_address(0) asks for an item that is not
    // there.
    ASSERT_EQ(first->Get_addresslist()->Count(), 1);
    TXMLOrgAddressType_oref2 *address = first->Get_addresslist()->Get_address(0);
    EXPECT_EQ(address->Get_city(), QStringLiteral("Москва"));
    // QString compares null and empty as equal, so this pins down that an absent street reads as
    // no text, not which of the two comes back.
    EXPECT_EQ(address->Get_street(), QString());
    // The second client has no address list in the text; the getter still returns a list object,
    // with nothing in it.
    EXPECT_EQ(list->Get_Client(1)->Get_addresslist()->Count(), 0);
    // Valid indexes are 0 to 3 for the four clients, so 4 is the first one past the end.
    EXPECT_THROW(list->Get_Client(4), EXMLListIndexError);
    // Comes after the reads on purpose: neither the absent street nor the absent address list may
    // have left a trace in the received text.
    EXPECT_EQ(doc.XML(), text);

    // A reply without Clients is an empty list, and stays without one.
    const QString empty = Envelope(QString(), QStringLiteral("<ns:ReplyClient_v2/>"));
    TXMLDocument none;
    EXPECT_EQ(bind(none, empty)->Get_Clients()->Count(), 0);
    EXPECT_EQ(none.XML(), empty);
}

TEST(V2ReplyClient, IsLicenseIsABoolean)
{
    // In ClientRef_v2, where the replies put it, under any prefix.
    const std::vector<std::pair<QString, std::optional<bool>>> cases = {
        {QStringLiteral("<oref:isLicense>true</oref:isLicense>"), true},
        {QStringLiteral("<oref:isLicense>FALSE</oref:isLicense>"), false},
        {QStringLiteral("<oref:isLicense>1</oref:isLicense>"), true},
        {QStringLiteral("<oref:isLicense>0</oref:isLicense>"), false},
        {QStringLiteral("<c:isLicense xmlns:c=\"%1\">true</c:isLicense>").arg(Ns("ClientRef_v2")), true},
        {QStringLiteral("<oref:isLicense></oref:isLicense>"), std::nullopt},
        {QStringLiteral("<oref:isLicense>да</oref:isLicense>"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("<rc:isLicense>true</rc:isLicense>"), std::nullopt},   // not where replies have it
    };
    // An expected nullopt stands for a throw. Absent, empty and unreadable values must not turn
    // into false, so that a caller can tell "not stated" from "no". FALSE in capitals still reads
    // as false, and 1 and 0 are accepted as well.
    for (const auto &[element, expected] : cases) {
        SCOPED_TRACE(element.toStdString());
        // The client element is written even when the case has no child for it, so Get_Client(0)
        // finds one and the outcome depends on isLicense alone.
        const QString text = Envelope(QStringLiteral("xmlns:rc=\"{ReplyClient_v2}\" xmlns:oref=\"{ClientRef_v2}\""),
                                      QStringLiteral("<ns:ReplyClient_v2><rc:Clients><rc:Client>%1</rc:Client>"
                                                     "</rc:Clients></ns:ReplyClient_v2>")
                                          .arg(element));
        TXMLDocument doc;
        TXMLOrgInfoEx_v2_oref2 *client = bind(doc, text)->Get_Clients()->Get_Client(0);
        if (expected)
            EXPECT_EQ(client->Get_isLicense(), *expected);
        else
            EXPECT_THROW(client->Get_isLicense(), EXMLConversionError);
        // Checked after the throwing cases too: a failed conversion must leave the received text
        // as it was.
        EXPECT_EQ(doc.XML(), text);
    }
}

TEST(V2ReplyClient, SetThenGetAClient)
{
    using C = TXMLOrgInfoEx_v2_oref2;
    // Kept with its braced schema names because it is used twice, handed as it is to ExpectSetGet
    // and passed through Expand() for the direct load further down.
    const QString holder = QStringLiteral("<rc:Client xmlns:rc=\"{ReplyClient_v2}\" xmlns:oref=\"{ClientRef_v2}\"/>");
    // A row pairs a setter and a getter with the element name and schema expected for the value.
    // The address row needs a client without addresses: its setter adds a new address on each
    // call, while its getter reads the one at index 0. Note that house belongs to ReplyClient_v2,
    // while the id inside OrgInfoV2 belongs to ClientRef_v2.
    ExpectSetGet<C>(holder, "Client", "ReplyClient_v2", {
        {"Identity", [](C *c, const QString &v) { c->Set_Identity(v); }, [](C *c) { return c->Get_Identity(); },
         "rc:Identity", "ReplyClient_v2"},
        {"State", [](C *c, const QString &v) { c->Set_State(v); }, [](C *c) { return c->Get_State(); }, "oref:State",
         "ClientRef_v2"},
        {"VersionWB", [](C *c, const QString &v) { c->Set_VersionWB(v); }, [](C *c) { return c->Get_VersionWB(); },
         "oref:VersionWB", "ClientRef_v2"},
        {"OrgInfoV2.UL.ClientRegId", [](C *c, const QString &v) { c->Get_OrgInfoV2()->Get_UL()->Set_ClientRegId(v); },
         [](C *c) { return c->Get_OrgInfoV2()->Get_UL()->Get_ClientRegId(); }, "oref:ClientRegId", "ClientRef_v2"},
        {"address.house", [](C *c, const QString &v) { c->Get_addresslist()->Add()->Set_house(v); },
         [](C *c) { return c->Get_addresslist()->Get_address(0)->Get_house(); }, "rc:house", "ReplyClient_v2"},
    });

    TXMLDocument doc;
    doc.LoadFromXML(Expand(holder), TXMLDocKind::Built);
    auto *client = doc.GetDocBinding<C>("Client", Egais("ReplyClient_v2"));
    // isLicense takes a bool and so does not fit the string setters of the table. It must be
    // written as the lowercase word, under oref and not rc.
    client->Set_isLicense(false);
    EXPECT_FALSE(client->Get_isLicense());
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<oref:isLicense>false</oref:isLicense>")));
}

TEST(V2ReplyClient, StateAndVersionMatchedByNamespace)
{
    // A built client that already holds both under another prefix: found
    // and rewritten in place, nothing added.
    TXMLDocument doc;
    doc.LoadFromXML(Expand(QStringLiteral("<rc:Client xmlns:rc=\"{ReplyClient_v2}\" xmlns:c=\"{ClientRef_v2}\">"
                                          "<c:State>Code</c:State><c:VersionWB>WayBill_v3</c:VersionWB></rc:Client>")),
                    TXMLDocKind::Built);
    auto *client = doc.GetDocBinding<TXMLOrgInfoEx_v2_oref2>("Client", Egais("ReplyClient_v2"));
    EXPECT_EQ(client->Get_VersionWB(), QStringLiteral("WayBill_v3"));
    client->Set_VersionWB(QStringLiteral("WayBill_v4"));
    client->Set_State(QStringLiteral("Deleted"));
    // The count is what proves the rewrite in place. Had a setter looked for the name oref:State
    // or oref:VersionWB, it would have missed the c: elements and added its own, giving more than
    // two children.
    EXPECT_EQ(client->ChildCount(), 2);
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<c:VersionWB>WayBill_v4</c:VersionWB>")));

    // Absent and without oref in scope: a read adds oref:VersionWB with its
    // own declaration.
    TXMLDocument bare;
    bare.LoadFromXML(Expand(QStringLiteral("<rc:Client xmlns:rc=\"{ReplyClient_v2}\"/>")), TXMLDocKind::Built);
    auto *c2 = bare.GetDocBinding<TXMLOrgInfoEx_v2_oref2>("Client", Egais("ReplyClient_v2"));
    // Reading changes a Built document, so a getter here is not free of side effects: the value is
    // empty, yet the element now exists in the output checked next.
    EXPECT_EQ(c2->Get_VersionWB(), QString());
    EXPECT_EQ(bare.XML(), Expand(QStringLiteral("<rc:Client xmlns:rc=\"{ReplyClient_v2}\">\n"
                                                "  <oref:VersionWB xmlns:oref=\"{ClientRef_v2}\"/>\n</rc:Client>\n")));

    // The same-named elements of the format-1 schema are not these.
    const QString text = Envelope(QStringLiteral("xmlns:rc=\"{ReplyClient_v2}\" xmlns:oref=\"{ClientRef}\""),
                                  QStringLiteral("<ns:ReplyClient_v2><rc:Clients><rc:Client><oref:State>Code</oref:State>"
                                                 "<oref:VersionWB>WayBill_v4</oref:VersionWB></rc:Client></rc:Clients>"
                                                 "</ns:ReplyClient_v2>"));
    TXMLDocument received;
    TXMLOrgInfoEx_v2_oref2 *r = bind(received, text)->Get_Clients()->Get_Client(0);
    // The prefix is the familiar oref but it is bound to ClientRef, so both values read as empty
    // although the text holds "Code" and "WayBill_v4". The document is Received, so the misses add
    // nothing either.
    EXPECT_EQ(r->Get_State(), QString());
    EXPECT_EQ(r->Get_VersionWB(), QString());
    EXPECT_EQ(received.XML(), text);
}
