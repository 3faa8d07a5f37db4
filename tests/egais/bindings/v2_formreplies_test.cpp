/*
 * Checks how the version-2 replies for form 1, form 2 and the operation history find and write
 * their elements: by plain name, meaning the parent's own namespace, or by the namespace of the
 * reply's schema. Fixtures are XML strings with %1 where a prefix goes, and reader functions
 * flatten a bound object into one delimited string, so a single comparison covers many getters. A
 * document loaded as Received is expected to stay as it was when read, whereas in one loaded as
 * Built a getter adds the element it misses. Bound objects are reached through the TXMLDocument,
 * which has to stay in scope while they are used.
 */
#include "egais/bindings/replyform1.h"
#include "egais/bindings/replyform2.h"
#include "egais/bindings/replyhistform2.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "v2_fixture.h"

#include <QStringList>

using namespace v2test;

namespace {

// Declared on the envelope, so pref: and oref: elements in the fixtures need no declaration of
// their own. A name in braces is exchanged for a namespace by Envelope, since bindBody loads its
// text just as it comes.
const char *const refDecls = "xmlns:pref=\"{ProductRef_v2}\" xmlns:oref=\"{ClientRef_v2}\"";

// The caller supplies doc because the returned pointer leads into it; a document local to this
// function would be gone before the first getter ran.
TXMLDocBody *bindBody(TXMLDocument &doc, const QString &text)
{
    doc.LoadFromXML(text, TXMLDocKind::Received);
    return GetDocuments(&doc)->Get_Document();
}

// The six values read by namespace under %1; the others in the root's own
// namespace.
QString form1()
{
    // %1 stands directly before the element name, so the argument must bring its own colon, as in
    // rf1:, or be empty for a default namespace. A single arg call fills every %1, opening and
    // closing tags alike. The ns: parts stay fixed, so another prefix moves just the six values.
    return QStringLiteral(
        "<ns:ReplyForm1><%1InformF1RegId>FA-000000000000001</%1InformF1RegId>"
        "<ns:OriginalClient><ns:UL><ns:ClientRegId>010000000001</ns:ClientRegId></ns:UL></ns:OriginalClient>"
        "<%1OriginalDocNumber>17</%1OriginalDocNumber><%1OriginalDocDate>2024-03-01</%1OriginalDocDate>"
        "<ns:Product><pref:AlcCode>0100000000000000001</pref:AlcCode></ns:Product>"
        "<%1BottlingDate>2024-02-01</%1BottlingDate><ns:Quantity>120</ns:Quantity>"
        "<%1EGAISNumber>0000000001</%1EGAISNumber><%1EGAISDate>2024-03-02</%1EGAISDate>"
        "<ns:GTDNUMBER>10000000/010124/0000001</ns:GTDNUMBER><ns:GTDDate>2024-01-01</ns:GTDDate>"
        "<ns:MarkInfo><ns:Type>131</ns:Type><ns:Ranges><ns:Range><ns:Start>000000001</ns:Start></ns:Range></ns:Ranges>"
        "</ns:MarkInfo></ns:ReplyForm1>");
}

QString readForm1(TXMLReplyForm1_rfa2 *f)
{
    // An absent value still takes its slot, so the position tells which getter failed. Six empty
    // values give five bars, the "|||||" that the test expects when the namespace does not match.
    return QStringList{f->Get_InformF1RegId(), f->Get_OriginalDocNumber(), f->Get_OriginalDocDate(),
                       f->Get_BottlingDate(), f->Get_EGAISNumber(), f->Get_EGAISDate()}
        .join(QLatin1Char('|'));
}

QString readForm1Plain(TXMLReplyForm1_rfa2 *f)
{
    // The ranges are counted before range 0 is asked for, so a reply without marks gives an empty
    // last slot instead of an index past the end.
    TXMLRanges_pref2 *ranges = f->Get_MarkInfo()->Get_Ranges();
    return QStringList{f->Get_OriginalClient()->Get_UL()->Get_ClientRegId(), f->Get_Product()->Get_AlcCode(),
                       f->Get_Quantity(), f->Get_GTDNUMBER(), f->Get_GTDDate(), f->Get_MarkInfo()->Get_Type(),
                       ranges->Count() ? ranges->Get_Range(0)->Get_Start() : QString()}
        .join(QLatin1Char('|'));
}

}

TEST(V2ReplyForm1, SixValuesByNamespaceTheRestByPlainName)
{
    const QString six = QStringLiteral("FA-000000000000001|17|2024-03-01|2024-02-01|0000000001|2024-03-02");
    // The plain values come out whatever the six are under.
    const QString plain = QStringLiteral("#010000000001|0100000000000000001|120|10000000/010124/0000001|2024-01-01|131|000000001");
    // The last two arguments are the results for a prefix that leads to ReplyForm1's namespace and
    // for one that does not. In the second case just the six values go empty: "|||||" followed by
    // the same plain part. As refDecls and p.decl are joined directly, p.decl has to bring its own
    // leading space.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ReplyForm1", "rf1", "r", "ReplyFormA", "ns"),
        [](const SchemaPrefix &p) { return Envelope(QLatin1String(refDecls) + p.decl, form1().arg(p.prefix)); },
        [](TXMLDocument &doc, const QString &text) {
            // Both readers run on the same bound object, and the # that starts the plain part
            // keeps the two halves apart in a failure message.
            TXMLReplyForm1_rfa2 *f = bindBody(doc, text)->Get_ReplyForm1();
            return readForm1(f) + QLatin1Char('#') + readForm1Plain(f);
        },
        six + plain, QStringLiteral("|||||") + plain);
}

TEST(V2ReplyForm1, WritesGoByPlainName)
{
    TXMLDocument doc;
    doc.LoadFromXML(Envelope(QLatin1String(refDecls) + QStringLiteral(" xmlns:rf1=\"{ReplyForm1}\""), QString()),
                    TXMLDocKind::Built);
    // The envelope has no content, so this getter chain creates the ReplyForm1 element that the
    // setters then fill.
    TXMLReplyForm1_rfa2 *f = GetDocuments(&doc)->Get_Document()->Get_ReplyForm1();
    f->Set_InformF1RegId(QStringLiteral("FA-1"));
    f->Set_EGAISDate(QStringLiteral("2024-03-02"));
    f->Set_Quantity(QStringLiteral("5"));
    EXPECT_EQ(f->Get_Quantity(), QStringLiteral("5"));
    // The values stand in the order of the setter calls, under ns: even for the two that are read
    // by namespace. The fragment stops after Quantity, so it says nothing about what follows
    // inside the reply.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<ns:ReplyForm1>\n      <ns:InformF1RegId>FA-1</ns:InformF1RegId>\n"
                                                  "      <ns:EGAISDate>2024-03-02</ns:EGAISDate>\n"
                                                  "      <ns:Quantity>5</ns:Quantity>\n")))
        << doc.XML().toStdString();
    // Reading looks in ReplyForm1, where nothing was written: an empty one appears there.
    EXPECT_EQ(f->Get_InformF1RegId(), QString());
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("<rf1:InformF1RegId/>")));
}

TEST(V2ReplyForm2, EveryElementByPlainName)
{
    using F = TXMLReplyForm2_rfb2;
    const QString holder = QStringLiteral("<ns:ReplyForm2 xmlns:ns=\"{WB_DOC_SINGLE_01}\" %1/>").arg(QLatin1String(refDecls));
    // A row holds a label, a setter, a getter, and the qualified name and namespace in which the
    // value must be written. The holder starts empty, so each setter also has to create the blocks
    // above its value. The range row appends with Add and reads back range 0, which agree only
    // when the list had no range before.
    ExpectSetGet<F>(holder, "ReplyForm2", "WB_DOC_SINGLE_01", {
        {"InformF2RegId", [](F *f, const QString &v) { f->Set_InformF2RegId(v); }, [](F *f) { return f->Get_InformF2RegId(); },
         "ns:InformF2RegId", "WB_DOC_SINGLE_01"},
        {"ExciseRate", [](F *f, const QString &v) { f->Set_ExciseRate(v); }, [](F *f) { return f->Get_ExciseRate(); },
         "ns:ExciseRate", "WB_DOC_SINGLE_01"},
        // The shipper's kinds by plain name, the consignee's by namespace.
        {"Shipper.UL.INN", [](F *f, const QString &v) { f->Get_Shipper()->Get_UL()->Set_INN(v); },
         [](F *f) { return f->Get_Shipper()->Get_UL()->Get_INN(); }, "ns:INN", "WB_DOC_SINGLE_01"},
        {"Consignee.UL.INN", [](F *f, const QString &v) { f->Get_Consignee()->Get_UL()->Set_INN(v); },
         [](F *f) { return f->Get_Consignee()->Get_UL()->Get_INN(); }, "oref:INN", "ClientRef_v2"},
        {"Consignee.FO.ShortName", [](F *f, const QString &v) { f->Get_Consignee()->Get_FO()->Set_ShortName(v); },
         [](F *f) { return f->Get_Consignee()->Get_FO()->Get_ShortName(); }, "oref:ShortName", "ClientRef_v2"},
        {"Product.AlcCode", [](F *f, const QString &v) { f->Get_Product()->Set_AlcCode(v); },
         [](F *f) { return f->Get_Product()->Get_AlcCode(); }, "pref:AlcCode", "ProductRef_v2"},
        {"MarkInfo.Range.Last", [](F *f, const QString &v) { f->Get_MarkInfo()->Get_Ranges()->Add()->Set_Last(v); },
         [](F *f) { return f->Get_MarkInfo()->Get_Ranges()->Get_Range(0)->Get_Last(); }, "ns:Last", "WB_DOC_SINGLE_01"},
    });

    // Received: found only in the root's own namespace.
    const QString text = Envelope(QStringLiteral("xmlns:rf2=\"{ReplyForm2}\""),
                                  QStringLiteral("<ns:ReplyForm2><ns:TTNNumber>5</ns:TTNNumber><rf2:TTNDate>2024-03-05"
                                                 "</rf2:TTNDate></ns:ReplyForm2>"));
    // TTNNumber stands under ns: and is found. TTNDate stands under ReplyForm2's own namespace,
    // which a lookup by plain name passes over, so it reads as empty although the document has an
    // element of that name.
    TXMLDocument doc;
    TXMLReplyForm2_rfb2 *f = bindBody(doc, text)->Get_ReplyForm2();
    EXPECT_EQ(f->Get_TTNNumber(), QStringLiteral("5"));
    EXPECT_EQ(f->Get_TTNDate(), QString());
    // Neither Consignee nor TS is present. The getters still return objects that can be chained,
    // and the value at the end is an empty string.
    EXPECT_EQ(f->Get_Consignee()->Get_TS()->Get_ClientRegId(), QString());
    // Exact equality shows that the failed lookups above added no elements to the received text.
    EXPECT_EQ(doc.XML(), text);
}

namespace {

// %1 the ReplyHistForm2 prefix of HistoryF2 and its operations.
QString history()
{
    // Three operations of which two count: the middle one has the right local name but sits in
    // urn:other. The last one leaves out DocId, Operation and OperDate, to show that gaps keep
    // their place in the result.
    return QStringLiteral(
        "<ns:ReplyHistForm2><ns:InformF2RegId>FB-000000000000001</ns:InformF2RegId>"
        "<ns:HistForm2Date>2024-03-05T10:00:00</ns:HistForm2Date><%1HistoryF2>"
        "<%1OperationB><%1DocType>WayBill</%1DocType><%1DocId>1</%1DocId><%1Operation>Приход</%1Operation>"
        "<%1Quantity>10</%1Quantity><%1OperDate>2024-03-01T09:00:00</%1OperDate></%1OperationB>"
        "<x:OperationB xmlns:x=\"urn:other\"><x:DocType>чужой</x:DocType></x:OperationB>"
        "<%1OperationB><%1DocType>ActWriteOff</%1DocType><%1Quantity>-2</%1Quantity></%1OperationB>"
        "</%1HistoryF2></ns:ReplyHistForm2>");
}

QString readHistory(TXMLReplyHistForm2_rfhb2 *h)
{
    QStringList out{h->Get_InformF2RegId(), h->Get_HistForm2Date()};
    TXMLHistoryF2_rfhb2 *ops = h->Get_HistoryF2();
    // Count and Get_OperationB must skip foreign elements in the same way; otherwise index 1 would
    // give the urn:other record instead of the write-off.
    for (int i = 0; i < ops->Count(); ++i) {
        TXMLOperationBType_rfhb2 *op = ops->Get_OperationB(i);
        // Five values make four commas whatever is missing: the write-off with just a type and a
        // quantity becomes "ActWriteOff,,,-2,".
        out << QStringList{op->Get_DocType(), op->Get_DocId(), op->Get_Operation(), op->Get_Quantity(), op->Get_OperDate()}
                   .join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

}

TEST(V2ReplyHistForm2, HistoryUnderAnyPrefix)
{
    const QString head = QStringLiteral("FB-000000000000001|2024-03-05T10:00:00");
    const QString ops = QStringLiteral("|WayBill,1,Приход,10,2024-03-01T09:00:00|ActWriteOff,,,-2,");
    // The head is under ns: and reads the same in every way. Where HistoryF2 is not in the
    // schema's namespace, its count is 0, the loop adds nothing and the head remains alone,
    // without a trailing bar.
    ExpectReadsUnderPrefixes(
        SchemaPrefixes("ReplyHistForm2", "rhf", "h", "ReplyHistFormB", "ns"),
        [](const SchemaPrefix &p) { return Envelope(p.decl, history().arg(p.prefix)); },
        [](TXMLDocument &doc, const QString &text) { return readHistory(bindBody(doc, text)->Get_ReplyHistForm2()); },
        head + ops, head);
}

TEST(V2ReplyHistForm2, BuiltHistory)
{
    TXMLDocument doc;
    doc.LoadFromXML(Envelope(QStringLiteral("xmlns:rhf=\"{ReplyHistForm2}\""), QString()), TXMLDocKind::Built);
    TXMLReplyHistForm2_rfhb2 *h = GetDocuments(&doc)->Get_Document()->Get_ReplyHistForm2();
    // In a built document this first access already creates HistoryF2, which is why it precedes
    // InformF2RegId in the XML checked below.
    EXPECT_EQ(h->Get_HistoryF2()->Count(), 0);
    h->Set_InformF2RegId(QStringLiteral("FB-1"));
    h->Get_HistoryF2()->Add()->Set_OperDate(QStringLiteral("2024-03-01"));
    // Insert(0) puts the new operation ahead of the one that Add appended, so DocId 0 comes first
    // and the dated operation moves to index 1.
    h->Get_HistoryF2()->Insert(0)->Set_DocId(QStringLiteral("0"));
    ASSERT_EQ(h->Get_HistoryF2()->Count(), 2);
    EXPECT_EQ(h->Get_HistoryF2()->Get_OperationB(0)->Get_DocId(), QStringLiteral("0"));
    // Two rules meet here: HistoryF2 and its operations are created under rhf:, while
    // InformF2RegId, written by plain name, goes under ns:.
    EXPECT_TRUE(doc.XML().contains(QStringLiteral(
        "<ns:ReplyHistForm2>\n      <rhf:HistoryF2>\n        <rhf:OperationB>\n          <rhf:DocId>0</rhf:DocId>\n"
        "        </rhf:OperationB>\n        <rhf:OperationB>\n          <rhf:OperDate>2024-03-01</rhf:OperDate>\n"
        "        </rhf:OperationB>\n      </rhf:HistoryF2>\n      <ns:InformF2RegId>FB-1</ns:InformF2RegId>\n")))
        << doc.XML().toStdString();
}
