/*
 * Checks the bindings for the version-4 waybill act and for the mark lists of CommonV3. buildAct()
 * fills an act in a Built document step by step, and its output is compared with fixed text or a
 * golden file, then loaded as Received and read back. Other texts are written by hand to show what
 * is matched by namespace, what by local name, and which index errors are raised. The last group
 * works on mark lists and nested boxes directly, taking a binding for the root element from the
 * document without an envelope around it.
 */
#include "egais/bindings/actttnsingle_v4.h"
#include "egais/bindings/egaisnamespace.h"
#include "kit/xmlgolden.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Schema names are plain ASCII, so the Latin-1 conversion loses nothing.
QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

// The act template of the exchange.
QString actTemplate()
{
    // The three namespaces go in with a single arg() call. The root is left without children, so
    // Owner and Document appear when buildAct() first touches them.
    return QStringLiteral("<ns:Documents Version=\"1.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:ns=\"%1\" xmlns:wa=\"%2\" xmlns:ce=\"%3\"></ns:Documents>")
        .arg(ns("WB_DOC_SINGLE_01"), ns("ActTTNSingle_v4"), ns("CommonV3"));
}

// One position of an act with differences. An empty marks list is valid and leads to a position
// without a MarkInfo element.
struct Row {
    QString identity, form2, quantity;
    QStringList marks;
};

// What the act builder does, in its order.
QString buildAct(const QList<Row> &differences)
{
    TXMLDocument doc;
    doc.LoadFromXML(actTemplate(), TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLWayBillActType_v4_wa4 *act = docs->Get_Document()->Get_WayBillAct_v4();
    TXMLHeader_wa4 *header = act->Get_Header();
    header->Set_ACTNUMBER(QStringLiteral("17"));
    header->Set_ActDate(QStringLiteral("2024-03-05"));
    header->Set_WBRegId(QStringLiteral("TEST-TTN-0000000001"));
    header->Set_Note(QStringLiteral("Акт"));
    // Reads back the note just written and sets it again. The value must be replaced and not added
    // as a second element, giving one Note with "Акт расхождений".
    header->Set_Note(header->Get_Note() + QStringLiteral(" расхождений"));
    // The list alone decides the outcome: no rows means Accepted, one or more means Differences.
    header->Set_IsAccept(differences.isEmpty() ? QStringLiteral("Accepted") : QStringLiteral("Differences"));
    for (const Row &row : differences) {
        // Get_Content() is called inside the loop so that an accepted act has no Content element.
        // Calling it before the loop would create an empty one, as getters on a Built document add
        // what is missing.
        TXMLPositionType_wa4 *position = act->Get_Content()->Add();
        position->Set_Identity(row.identity);
        position->Set_InformF2RegId(row.form2);
        position->Set_RealQuantity(row.quantity);
        // The same holds for MarkInfo, which is touched once per mark and so not at all for a row
        // without marks.
        for (const QString &mark : row.marks)
            position->Get_MarkInfo()->Add(mark);
    }
    // Transport is touched last and therefore follows Content, or follows Header when there are no
    // differences.
    act->Get_Transport()->Set_ChangeOwnership(QStringLiteral("NotChange"));
    return doc.XML();
}

const QString mark1 = QStringLiteral("236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI");
const QString mark2 = QStringLiteral("236303393456791018001QWERTYUIOPASDFGHJKLZXCVBNMQA");

}

TEST(WayBillActV4, AcceptedActHasHeaderAndNoContent)
{
    const QString text = buildAct({});
    // The template writes Version before the namespace declarations, but the built document puts
    // the declarations first and Version last. The text ends with a line break after the closing
    // root.
    const QString expected = QStringLiteral(
        "<ns:Documents xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns=\"%1\" xmlns:wa=\"%2\" xmlns:ce=\"%3\" Version=\"1.0\">\n"
        "  <ns:Owner>\n"
        "    <ns:FSRAR_ID>030000000001</ns:FSRAR_ID>\n"
        "  </ns:Owner>\n"
        "  <ns:Document>\n"
        "    <ns:WayBillAct_v4>\n"
        "      <wa:Header>\n"
        "        <wa:ACTNUMBER>17</wa:ACTNUMBER>\n"
        "        <wa:ActDate>2024-03-05</wa:ActDate>\n"
        "        <wa:WBRegId>TEST-TTN-0000000001</wa:WBRegId>\n"
        "        <wa:Note>Акт расхождений</wa:Note>\n"
        "        <wa:IsAccept>Accepted</wa:IsAccept>\n"
        "      </wa:Header>\n"
        "      <wa:Transport>\n"
        "        <wa:ChangeOwnership>NotChange</wa:ChangeOwnership>\n"
        "      </wa:Transport>\n"
        "    </ns:WayBillAct_v4>\n"
        "  </ns:Document>\n"
        "</ns:Documents>\n")
                                 .arg(ns("WB_DOC_SINGLE_01"), ns("ActTTNSingle_v4"), ns("CommonV3"));
    // As std::string the two texts are printed readably by gtest when they differ.
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST(WayBillActV4, DifferencesWithMarks)
{
    // The rows cover both shapes of a position: one with two marks, and one with quantity 0 and no
    // marks.
    const QString text = buildAct({{QStringLiteral("1"), QStringLiteral("FB-000000000000001"), QStringLiteral("5"), {mark1, mark2}},
                                   {QStringLiteral("2"), QStringLiteral("FB-000000000000002"), QStringLiteral("0"), {}}});
    // Positions and their values lie in the act's namespace, as the schema has them.
    EXPECT_TRUE(text.contains(QStringLiteral("        <wa:Position>\n          <wa:Identity>1</wa:Identity>\n")));
    // Add() writes the ce declaration on the mark itself, although the envelope already binds ce
    // to the same namespace. Code that searches for a bare ce:amc opening tag would miss these.
    EXPECT_TRUE(text.contains(QStringLiteral("<ce:amc xmlns:ce=\"http://fsrar.ru/WEGAIS/CommonV3\">") + mark1));
    kit::ExpectGolden(QStringLiteral("tests/egais/bindings/golden/waybillact_v4.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());

    // Read back as received: the values and the marks come out as written.
    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLWayBillActType_v4_wa4 *act = GetDocuments(&doc)->Get_Document()->Get_WayBillAct_v4();
    EXPECT_EQ(act->Get_Header()->Get_IsAccept(), QStringLiteral("Differences"));
    ASSERT_EQ(act->Get_Content()->Count(), 2);
    TXMLAMCforDocType_cev *marks = act->Get_Content()->Get_Position(0)->Get_MarkInfo();
    ASSERT_EQ(marks->Count(), 2);
    // Index 1 must give the second mark, which shows that the marks keep the order in which they
    // were added.
    EXPECT_EQ(marks->Get_amc(1), mark2);
    // The second position has no MarkInfo in the text; the getter yields an empty list and, as the
    // next check shows, leaves the document alone.
    EXPECT_EQ(act->Get_Content()->Get_Position(1)->Get_MarkInfo()->Count(), 0);
    EXPECT_EQ(doc.XML(), text);
}

TEST(WayBillActV4, ReceivedActsByLocalNameAndNamespace)
{
    const QString envelope = ns("WB_DOC_SINGLE_01");
    const QString act = ns("ActTTNSingle_v4");
    // accept and note are the values expected from the header. Empty strings mean that the header
    // was not recognised, so its values must not leak through.
    struct Case {
        QString text;
        const char *accept;
        const char *note;
    };
    const QList<Case> cases = {
        // The act's namespace under another prefix; header values under any prefix or none.
        {QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:x=\"%2\" xmlns:y=\"urn:y\"><e:Document><e:WayBillAct_v4>"
                        "<x:Header><y:IsAccept>Rejected</y:IsAccept><Note>n</Note><x:ACTNUMBER>5</x:ACTNUMBER></x:Header>"
                        "</e:WayBillAct_v4></e:Document></e:Documents>")
             .arg(envelope, act),
         "Rejected", "n"},
        // The header in no namespace, or in another one, is not the act's header.
        {QStringLiteral("<e:Documents xmlns:e=\"%1\"><e:Document><e:WayBillAct_v4><Header xmlns=\"\"><IsAccept>Accepted</IsAccept></Header>"
                        "</e:WayBillAct_v4></e:Document></e:Documents>")
             .arg(envelope),
         "", ""},
        {QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:wa=\"%2/v3\"><e:Document><e:WayBillAct_v4><wa:Header><wa:IsAccept>Accepted</wa:IsAccept></wa:Header>"
                        "</e:WayBillAct_v4></e:Document></e:Documents>")
             .arg(envelope, act),
         "", ""},
    };
    for (const Case &c : cases) {
        TXMLDocument doc;
        doc.LoadFromXML(c.text, TXMLDocKind::Received);
        TXMLWayBillActType_v4_wa4 *root = GetDocuments(&doc)->Get_Document()->Get_WayBillAct_v4();
        // Header is matched by name and namespace, its values by local name. In the first case
        // x:Header is accepted and y:IsAccept gives "Rejected". In the last, the prefix is the
        // usual wa, but its namespace has "/v3" added, so a comparison that accepted a common
        // beginning would wrongly find "Accepted".
        EXPECT_EQ(root->Get_Header()->Get_IsAccept().toStdString(), c.accept) << c.text.toStdString();
        EXPECT_EQ(root->Get_Header()->Get_Note().toStdString(), c.note);
        // None of the cases has a WBRegId or a Content, so these reads go through absent elements
        // before the text is compared.
        EXPECT_EQ(root->Get_Header()->Get_WBRegId(), QString());
        EXPECT_EQ(root->Get_Content()->Count(), 0);
        EXPECT_EQ(doc.XML(), c.text);
    }
}

// Positions as the schema has them (in the act's namespace, under any
// prefix) and as earlier builds wrote them (no namespace) read the same.
TEST(WayBillActV4, ReceivedPositionsWithAndWithoutNamespace)
{
    // The prefix varies for the position and its values, while the marks stay ce:amc, as they
    // belong to CommonV3 in either form.
    const QString position = QStringLiteral(
        "<%1Position><%1Identity>1</%1Identity><%1InformF2RegId>FB-1</%1InformF2RegId>"
        "<%1RealQuantity>5</%1RealQuantity><%1MarkInfo><ce:amc>m1</ce:amc><ce:amc>m2</ce:amc></%1MarkInfo>"
        "</%1Position>");
    struct Case {
        const char *what;
        QString decl;
        const char *prefix;
    };
    // An own declaration is needed just for a:, since wa is bound on the root. The empty prefix
    // gives plain names, and with no default namespace in the text those lie in no namespace.
    const QList<Case> cases = {
        {"act's prefix", QString(), "wa:"},
        {"another prefix", QStringLiteral(" xmlns:a=\"%1\"").arg(ns("ActTTNSingle_v4")), "a:"},
        {"no namespace", QString(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Content stays under wa in these texts, so the cases differ in the position alone. The
        // position is expanded beforehand and goes in as the fifth argument.
        const QString text = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:wa=\"%2\" xmlns:ce=\"%3\"%4>"
                                            "<ns:Document><ns:WayBillAct_v4><wa:Content>%5</wa:Content>"
                                            "</ns:WayBillAct_v4></ns:Document></ns:Documents>")
                                 .arg(ns("WB_DOC_SINGLE_01"), ns("ActTTNSingle_v4"), ns("CommonV3"), c.decl,
                                      position.arg(QLatin1String(c.prefix)));
        TXMLDocument doc;
        doc.LoadFromXML(text, TXMLDocKind::Received);
        TXMLContent_wa4 *content = GetDocuments(&doc)->Get_Document()->Get_WayBillAct_v4()->Get_Content();
        ASSERT_EQ(content->Count(), 1);
        TXMLPositionType_wa4 *p = content->Get_Position(0);
        // The values are gathered into one list, with the mark count as text and then the second
        // mark, so a mismatch shows the whole position at once.
        EXPECT_EQ(QStringList({p->Get_Identity(), p->Get_InformF2RegId(), p->Get_RealQuantity(),
                               QString::number(p->Get_MarkInfo()->Count()), p->Get_MarkInfo()->Get_amc(1)}),
                  QStringList({QStringLiteral("1"), QStringLiteral("FB-1"), QStringLiteral("5"), QStringLiteral("2"),
                               QStringLiteral("m2")}));
        EXPECT_EQ(doc.XML(), text);
    }
}

TEST(WayBillActV4, BuiltTreeDetails)
{
    TXMLDocument doc;
    doc.LoadFromXML(actTemplate(), TXMLDocKind::Built);
    TXMLWayBillActType_v4_wa4 *act = GetDocuments(&doc)->Get_Document()->Get_WayBillAct_v4();
    TXMLHeader_wa4 *header = act->Get_Header();
    // Asking again gives the same object and adds no second Header.
    EXPECT_EQ(act->Get_Header(), header);
    EXPECT_EQ(header->Get_Note(), QString());                // absent: appended empty
    // Set after the header was touched, so Identity follows Header in the output. It belongs to
    // the act's root and is written under ns, unlike a position's Identity, which takes wa.
    act->Set_Identity(QStringLiteral("A-1"));
    TXMLContent_wa4 *content = act->Get_Content();
    content->Add()->Set_Identity(QStringLiteral("1"));
    content->Add()->Set_Identity(QStringLiteral("2"));
    // Inserting at 0 shifts the two existing positions, giving 0, 1, 2.
    content->Insert(0)->Set_Identity(QStringLiteral("0"));
    ASSERT_EQ(content->Count(), 3);
    EXPECT_EQ(content->Get_Position(0)->Get_Identity(), QStringLiteral("0"));
    const QString text = doc.XML();
    EXPECT_TRUE(text.contains(QStringLiteral("<wa:Header>\n        <wa:Note/>\n      </wa:Header>\n      <ns:Identity>A-1</ns:Identity>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<wa:Position>\n          <wa:Identity>0</wa:Identity>\n        </wa:Position>")));
}

TEST(CommonV3Marks, FormTwoReferenceAndMarks)
{
    const QString common = ns("CommonV3");
    // A waybill position's InformF2, its mark list under a foreign prefix.
    TXMLDocument doc;
    // The list holds three amc elements, but two count: c:amc and the one whose default namespace
    // is CommonV3. The third has the right local name in another namespace and is skipped, so the
    // count is 2 and index 1 is m2.
    doc.LoadFromXML(QStringLiteral("<wb:InformF2 xmlns:wb=\"urn:ttn\" xmlns:c=\"%1\">"
                                   "<c:F2RegId>FB-1</c:F2RegId>"
                                   "<c:MarkInfo><c:boxpos><c:boxnumber>B1</c:boxnumber><c:amclist>"
                                   "<c:amc>m1</c:amc><amc xmlns=\"%1\">m2</amc><amc xmlns=\"urn:other\">no</amc>"
                                   "</c:amclist></c:boxpos></c:MarkInfo></wb:InformF2>")
                        .arg(common),
                    TXMLDocKind::Received);
    // The root lies in urn:ttn and its children in CommonV3, so the binding is asked for with the
    // root's namespace, not with that of the values.
    auto *informF2 = doc.GetDocBinding<TXMLInformF2TypeItemBC_cev>("InformF2", NsUri("urn:ttn"));
    EXPECT_EQ(informF2->Get_F2RegId(), QStringLiteral("FB-1"));
    ASSERT_EQ(informF2->Get_MarkInfo()->Count(), 1);
    TXMLBoxamcType_cev *box = informF2->Get_MarkInfo()->Get_boxpos(0);
    EXPECT_EQ(box->Get_boxnumber(), QStringLiteral("B1"));
    ASSERT_EQ(box->Get_amclist()->Count(), 2);
    EXPECT_EQ(box->Get_amclist()->Get_amc(1), QStringLiteral("m2"));
    // One box is present, which makes 1 the first index out of range.
    EXPECT_THROW(informF2->Get_MarkInfo()->Get_boxpos(1), EXMLListIndexError);

    // Built: F2RegId written twice is one element; Add declares ce on every
    // mark, so it stays in CommonV3 where the root binds ce to CommonEnum.
    TXMLDocument built;
    built.LoadFromXML(QStringLiteral("<wb:InformF2 xmlns:wb=\"urn:ttn\" xmlns:ce=\"%1\"/>").arg(ns("CommonEnum")),
                      TXMLDocKind::Built);
    auto *f2 = built.GetDocBinding<TXMLInformF2TypeItemBC_cev>("InformF2", NsUri("urn:ttn"));
    f2->Set_F2RegId(QStringLiteral("FB-1"));
    f2->Set_F2RegId(QStringLiteral("FB-2"));
    // Add() on this mark list creates a box, not a mark; the marks go into the box's own amclist.
    TXMLAMCforDocType_cev *amc = f2->Get_MarkInfo()->Add()->Get_amclist();
    amc->Add(QStringLiteral("m1"));
    amc->Add(QStringLiteral("m2"));
    // Insert at the front gives m0, m1, m2. It has to declare ce as well here, because the root
    // binds that prefix to CommonEnum.
    amc->Insert(0, QStringLiteral("m0"));
    ASSERT_EQ(amc->Count(), 3);
    EXPECT_EQ(amc->Get_amc(0), QStringLiteral("m0"));
    const QString text = built.XML();
    // Closing tags are counted because an opening tag may carry a declaration and would then not
    // match a fixed string.
    EXPECT_EQ(text.count(QStringLiteral("</ce:F2RegId>")), 1) << text.toStdString();   // one element
    // Three declarations for three marks: two from Add() and one from Insert().
    EXPECT_EQ(text.count(QStringLiteral("<ce:amc xmlns:ce=\"%1\">").arg(common)), 3) << text.toStdString();
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_EQ(f2->Get_F2RegId(), QStringLiteral("FB-2"));
}

TEST(CommonV3Marks, MarkListOfAnotherNamespaceCountsItsMarks)
{
    // A write-off act's MarkCodeInfo lies in the act's namespace; its marks
    // are CommonV3 "ce:amc" elements all the same.
    TXMLDocument doc;
    doc.LoadFromXML(QStringLiteral("<awr:MarkCodeInfo xmlns:awr=\"%1\" xmlns:ce=\"%2\">"
                                   "<ce:amc>a</ce:amc><ce:amc>b</ce:amc><ce:amc>c</ce:amc></awr:MarkCodeInfo>")
                        .arg(ns("ActWriteOff_v3"), ns("CommonV3")),
                    TXMLDocKind::Received);
    // The list is bound with the act's namespace while its marks are looked up in CommonV3, so one
    // list type serves parents from different schemas.
    auto *list = doc.GetDocBinding<TXMLAMCforDocType_cev>("MarkCodeInfo", Egais("ActWriteOff_v3"));
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get_amc(2), QStringLiteral("c"));

    // Insert declares only where ce is not CommonV3 in scope.
    TXMLDocument built;
    built.LoadFromXML(QStringLiteral("<awr:MarkCodeInfo xmlns:awr=\"%1\" xmlns:ce=\"%2\"/>").arg(ns("ActWriteOff_v3"), ns("CommonV3")),
                      TXMLDocKind::Built);
    auto *marks = built.GetDocBinding<TXMLAMCforDocType_cev>("MarkCodeInfo", Egais("ActWriteOff_v3"));
    // The root already binds ce to CommonV3, so Insert() writes a bare ce:amc. Add() differs in
    // this, as it declares the prefix even then.
    marks->Insert(0, QStringLiteral("x"));
    EXPECT_TRUE(built.XML().contains(QStringLiteral("\n  <ce:amc>x</ce:amc>\n"))) << built.XML().toStdString();
}

TEST(CommonV3Marks, BoxTreeThreeLevelsDeep)
{
    TXMLDocument built;
    built.LoadFromXML(QStringLiteral("<boxtree/>"), TXMLDocKind::Built);
    // These elements lie in no namespace, so the binding is requested by name alone.
    auto *top = built.GetDocBinding<TXMLBoxtype_cev>("boxtree");
    top->Set_boxnum(QStringLiteral("1"));
    // A box's children are bl elements placed directly under it, with no wrapper around them.
    // Add() returns the child as a box of the same type, which is what lets the nesting go on to
    // any depth.
    TXMLBoxtype_cev *middle = top->Get_bl()->Add();
    middle->Set_boxnum(QStringLiteral("1.1"));
    middle->Get_bl()->Add()->Set_boxnum(QStringLiteral("1.1.1"));
    // Added to the top box after the first child has been filled, so it lands beside 1.1 as a
    // second bl and not inside it.
    top->Get_bl()->Add()->Set_boxnum(QStringLiteral("1.2"));
    const QString text = built.XML();
    EXPECT_EQ(text.toStdString(),
              "<boxtree>\n  <boxnum>1</boxnum>\n  <bl>\n    <boxnum>1.1</boxnum>\n    <bl>\n      <boxnum>1.1.1</boxnum>\n"
              "    </bl>\n  </bl>\n  <bl>\n    <boxnum>1.2</boxnum>\n  </bl>\n</boxtree>\n");

    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    auto *root = doc.GetDocBinding<TXMLBoxtype_cev>("boxtree");
    EXPECT_EQ(root->Get_boxnum(), QStringLiteral("1"));
    // The list object is the same on repeated calls, so the long chains below do not build up new
    // ones.
    EXPECT_EQ(root->Get_bl(), root->Get_bl());
    ASSERT_EQ(root->Get_bl()->Count(), 2);
    EXPECT_EQ(root->Get_bl()->Get_Item(0)->Get_bl()->Get_Item(0)->Get_boxnum(), QStringLiteral("1.1.1"));
    // A box without children answers with an empty list, so a recursive walk can end on Count()
    // without a null test.
    EXPECT_EQ(root->Get_bl()->Get_Item(1)->Get_bl()->Count(), 0);
    // Two children make 0 and 1 valid; asking for 2 throws and does not return an empty box.
    EXPECT_THROW(root->Get_bl()->Get_Item(2), EXMLListIndexError);
    EXPECT_EQ(doc.XML(), text);
}
