// A version-4 waybill of 1,000 (and 2,000) positions with 10 marks each,
// parsed as received and read value by value and mark by mark through the
// bindings, against a bare libxml2 parse with the same options and a walk
// comparing local names and namespace URIs; and the same waybill built
// through the bindings against bare libxml2 calls.
//
//   build/bench/egais_waybill_v4_bench --benchmark_repetitions=5

#include "benchratio.h"
#include "core/xml/xmlsafeparser.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "egais/bindings/wb_doc_single_01.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <cstring>
#include <string>

namespace {

// Shared by the generated text and both builders, so the read and build cases carry the same marks
// per position. At 1,000 positions that makes 10,000 marks.
constexpr int MarksPerPosition = 10;

// The serial is position * MarksPerPosition + index, so marks stay distinct across positions as
// long as index is below MarksPerPosition. Position 3, index 7 gives 37, written as 00000037.
QByteArray mark(int position, int index)
{
    // The prefix is 21 characters and the padded serial 8, so 39 letters K bring the mark to 68.
    // rightJustified does not cut a longer number; the K filling would shrink instead and the
    // length would stay 68.
    QByteArray m = "236303393456791018001" + QByteArray::number(position * MarksPerPosition + index).rightJustified(8, '0');
    return m + QByteArray(68 - m.size(), 'K');
}

// Turns a schema's short name into its namespace URI as UTF-8 bytes, the form both the generated
// XML and libxml2's strings use. The name passes through Latin-1, so it has to be plain ASCII like
// the ones used here.
QByteArray ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema)).toUtf8();
}

// The prefixes here (e, a, c3, o, p) differ from those the builders declare (ns, wb, ce, oref,
// pref). A reader therefore has to match on namespace URI and local name, since the prefix tells
// it nothing.
QByteArray makeWaybill(int positions)
{
    QByteArray out;
    // Room for the whole text up front, to spare repeated reallocation. It is an estimate and not
    // a limit: the appends below still grow the array if the text runs past it.
    out.reserve(positions * 1900 + 4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"" + ns("WB_DOC_SINGLE_01") + "\" xmlns:a=\""
           + ns("TTNSingle_v4") + "\" xmlns:c3=\"" + ns("CommonV3") + "\" xmlns:o=\"" + ns("ClientRef_v2") + "\" xmlns:p=\""
           + ns("ProductRef_v2") + "\" Version=\"1.0\">\n"
             "<e:Owner><e:FSRAR_ID>030000000002</e:FSRAR_ID></e:Owner>\n<e:Document><e:WayBill_v4>\n"
             "<a:Identity>{6F9619FF-8B86-D011-B42D-00C04FC964FF}</a:Identity>\n<a:Header>\n"
             "<a:Type>WBInvoiceFromMe</a:Type><a:NUMBER>ТН-0042</a:NUMBER><a:Date>2024-02-29</a:Date>"
             "<a:ShippingDate>2024-02-29</a:ShippingDate>\n<a:Transport><a:ChangeOwnership>IsChange</a:ChangeOwnership>"
             "<a:TRAN_TYPE>413</a:TRAN_TYPE><a:TRANSPORT_REGNUMBER>А123ВС22</a:TRANSPORT_REGNUMBER>"
             "<a:TRAN_LOADPOINT>г. Барнаул, ул. Промышленная, 1</a:TRAN_LOADPOINT>"
             "<a:TRAN_UNLOADPOINT>г. Бийск, ул. Ленина, 5</a:TRAN_UNLOADPOINT></a:Transport>\n"
             "<a:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId><o:FullName>ООО «Поставщик»</o:FullName>"
             "<o:INN>2200000001</o:INN><o:KPP>220001001</o:KPP><o:address><o:Country>643</o:Country>"
             "<o:RegionCode>22</o:RegionCode><o:description>г. Барнаул, ул. Промышленная, 1</o:description></o:address>"
             "</o:UL></a:Shipper>\n<a:Consignee><o:UL><o:ClientRegId>030000000002</o:ClientRegId><o:INN>2200000002</o:INN>"
             "</o:UL></a:Consignee>\n<a:Base>Договор 7</a:Base><a:Note>Поставка</a:Note>\n</a:Header>\n<a:Content>\n";
    for (int i = 0; i < positions; ++i) {
        // Numbers in the text count from 1, while mark() below takes the zero-based i. The first
        // position thus has Identity 1 and marks with serials 0 to 9.
        const QByteArray n = QByteArray::number(i + 1);
        // The alcohol code is 03 followed by 17 digits, 19 characters in all: the first position
        // gets 0300000000000000001. InformF2 itself belongs to the waybill's namespace, but
        // everything inside it is in the CommonV3 one, and the readers must switch URIs at that
        // point.
        out += "<a:Position>\n<a:Product><p:FullName>Водка «Пшеничная» " + n + "</p:FullName><p:AlcCode>03"
               + n.rightJustified(17, '0') + "</p:AlcCode><p:Capacity>0.5000</p:Capacity><p:UnitType>Packed</p:UnitType>"
               "<p:AlcVolume>40.000</p:AlcVolume></a:Product>\n<a:Identity>" + n + "</a:Identity><a:Price>350.5</a:Price>"
               "<a:Quantity>10</a:Quantity><a:FARegId>FA-" + n.rightJustified(15, '0') + "</a:FARegId>\n"
               "<a:InformF2><c3:F2RegId>FB-" + n.rightJustified(15, '0') + "</c3:F2RegId><c3:MarkInfo><c3:boxpos>"
               "<c3:boxnumber>" + n.rightJustified(10, '0') + "</c3:boxnumber><c3:amclist>\n";
        for (int m = 0; m < MarksPerPosition; ++m)
            out += "<c3:amc>" + mark(i, m) + "</c3:amc>\n";
        out += "</c3:amclist></c3:boxpos></c3:MarkInfo></a:InformF2>\n</a:Position>\n";
    }
    out += "</a:Content>\n</e:WayBill_v4></e:Document>\n</e:Documents>\n";
    return out;
}

// Both sizes are generated on the first call, whichever is asked for, and kept until the program
// ends, so the reference stays valid. main makes that first call before the benchmarks run, which
// keeps generation out of the timings. An argument other than 1000 gets the 2,000-position text.
const QByteArray &waybill(int positions)
{
    static const QByteArray small = makeWaybill(1000);
    static const QByteArray large = makeWaybill(2000);
    return positions == 1000 ? small : large;
}

// The exchange's reading of a received waybill, through the bindings.
qint64 readBinding(const QByteArray &text)
{
    // The document lives inside the function, so a timed iteration covers the parse, the walk and
    // the release of the document. The objects reached from it below are used while it is alive
    // and are not deleted here.
    TXMLDocument doc;
    doc.LoadFromBytes(text, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&doc);
    // The sum adds up the lengths of the values read. It gives main one number to compare with
    // readBare, and gives the benchmark a result that depends on all the reads. A field added here
    // must be added to readBare too, or the two totals part.
    qint64 sum = docs->Get_Owner()->Get_FSRAR_ID().size();
    TXMLWayBillType_v4_wb4 *w = docs->Get_Document()->Get_WayBill_v4();
    sum += w->Get_Identity().size();
    TXMLHeader_wb4 *h = w->Get_Header();
    sum += h->Get_Type().size() + h->Get_NUMBER().size() + h->Get_Date().size() + h->Get_ShippingDate().size()
           + h->Get_Base().size() + h->Get_Note().size();
    TXMLTransportType_wb4 *t = h->Get_Transport();
    sum += t->Get_TRAN_LOADPOINT().size() + t->Get_TRAN_UNLOADPOINT().size() + t->Get_TRANSPORT_REGNUMBER().size();
    TXMLULType_oref2 *shipper = h->Get_Shipper()->Get_UL();
    sum += shipper->Get_ClientRegId().size() + shipper->Get_FullName().size() + shipper->Get_INN().size()
           + shipper->Get_KPP().size() + shipper->Get_address()->Get_description().size();
    sum += h->Get_Consignee()->Get_UL()->Get_ClientRegId().size();
    TXMLContent_wb4 *content = w->Get_Content();
    // The count is taken once, so the loop pays for access by index and for the reads, not for
    // counting again at each step. The box and mark loops below do the same.
    const int count = content->Count();
    for (int i = 0; i < count; ++i) {
        TXMLPositionType_wb4 *p = content->Get_Position(i);
        TXMLProductInfo_v2_pref2 *product = p->Get_Product();
        sum += product->Get_FullName().size() + product->Get_AlcCode().size() + product->Get_Capacity().size()
               + product->Get_UnitType().size() + product->Get_AlcVolume().size();
        sum += p->Get_Identity().size() + p->Get_Price().size() + p->Get_Quantity().size() + p->Get_FARegId().size();
        TXMLInformF2TypeItemBC_cev *f2 = p->Get_InformF2();
        sum += f2->Get_F2RegId().size();
        TXMLMarkInfoTypeBC_cev *boxes = f2->Get_MarkInfo();
        const int boxCount = boxes->Count();
        for (int b = 0; b < boxCount; ++b) {
            TXMLBoxamcType_cev *box = boxes->Get_boxpos(b);
            sum += box->Get_boxnumber().size();
            TXMLAMCforDocType_cev *marks = box->Get_amclist();
            const int markCount = marks->Count();
            for (int m = 0; m < markCount; ++m)
                sum += marks->Get_amc(m).size();
        }
    }
    return sum;
}

// --- the bare baseline ---

const char *effectiveNs(xmlNodePtr e)
{
    // Starts at the element itself and climbs until an ancestor has a non-empty namespace URI.
    // Above the root stands the document node, which is not an element, so the climb ends there
    // and the result is null. The returned pointer belongs to the tree and is valid until
    // xmlFreeDoc.
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (e->ns && e->ns->href && *e->ns->href)
            return reinterpret_cast<const char *>(e->ns->href);
    return nullptr;
}

// The node type is tested first because whitespace between elements can appear as text nodes among
// the siblings. The namespace lookup comes last, so it is spent just on elements whose name
// already matches. Both c and ns must be non-null; an element without any namespace does not
// match.
bool is(xmlNodePtr c, const char *name, const char *ns)
{
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), name) != 0)
        return false;
    const char *cns = effectiveNs(c);
    return cns && std::strcmp(cns, ns) == 0;
}

// Looks at direct children and returns the first match. A null parent gives null, so nested calls
// can run through a missing element and end in null instead of needing a test at each level.
xmlNodePtr child(xmlNodePtr parent, const char *name, const char *ns)
{
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, name, ns))
            return c;
    return nullptr;
}

// Takes the content of the first child node as the whole value. That holds for the generated
// waybill, whose values are single runs of plain text. A null or empty element gives an empty
// string, which adds 0 to the sum.
QString text(xmlNodePtr el)
{
    if (!el || !el->children)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(el->children->content));
}

// Looks the child up and reads it in one step; a missing child counts as an empty string.
QString text(xmlNodePtr parent, const char *name, const char *ns)
{
    return text(child(parent, name, ns));
}

// Keeps the URIs as std::string so that plain char pointers into them can be handed to strcmp and
// libxml2. Those pointers last as long as the object, which is why both users hold it in a static.
struct Uris {
    std::string env = ns("WB_DOC_SINGLE_01").toStdString(), wb = ns("TTNSingle_v4").toStdString(),
                ce = ns("CommonV3").toStdString(), oref = ns("ClientRef_v2").toStdString(),
                pref = ns("ProductRef_v2").toStdString();
};

// Reads the same fields as readBinding, in the same order, and sums their lengths as QString
// sizes. Converting to QString matters: a Cyrillic letter takes two bytes in UTF-8 but counts as
// one in size(), so byte lengths would not agree with the bindings' total.
qint64 readBare(const QByteArray &data)
{
    // Built on the first call, which is main's comparison, so preparing the URIs does not fall
    // into the timed reads.
    static const Uris u;
    const char *env = u.env.c_str(), *wb = u.wb.c_str(), *ce = u.ce.c_str(), *oref = u.oref.c_str(), *pref = u.pref.c_str();
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    xmlNodePtr root = xmlDocGetRootElement(doc);
    qint64 sum = text(child(root, "Owner", env), "FSRAR_ID", env).size();
    xmlNodePtr w = child(child(root, "Document", env), "WayBill_v4", env);
    sum += text(w, "Identity", wb).size();
    xmlNodePtr h = child(w, "Header", wb);
    sum += text(h, "Type", wb).size() + text(h, "NUMBER", wb).size() + text(h, "Date", wb).size()
           + text(h, "ShippingDate", wb).size() + text(h, "Base", wb).size() + text(h, "Note", wb).size();
    xmlNodePtr t = child(h, "Transport", wb);
    sum += text(t, "TRAN_LOADPOINT", wb).size() + text(t, "TRAN_UNLOADPOINT", wb).size()
           + text(t, "TRANSPORT_REGNUMBER", wb).size();
    // Shipper is in the waybill's namespace but UL and its fields are in the ClientRef_v2 one,
    // hence the change from wb to oref halfway through the chain.
    xmlNodePtr shipper = child(child(h, "Shipper", wb), "UL", oref);
    sum += text(shipper, "ClientRegId", oref).size() + text(shipper, "FullName", oref).size() + text(shipper, "INN", oref).size()
           + text(shipper, "KPP", oref).size() + text(child(shipper, "address", oref), "description", oref).size();
    sum += text(child(child(h, "Consignee", wb), "UL", oref), "ClientRegId", oref).size();
    // Follows the sibling links once from the first child to the last, so a position is reached
    // without searching from the start again. This keeps the bare walk's work proportional to the
    // number of positions.
    for (xmlNodePtr p = child(w, "Content", wb)->children; p; p = p->next) {
        if (!is(p, "Position", wb))
            continue;
        // Product is a waybill element holding ProductRef_v2 fields, so it is found with wb and
        // read with pref.
        xmlNodePtr product = child(p, "Product", wb);
        sum += text(product, "FullName", pref).size() + text(product, "AlcCode", pref).size()
               + text(product, "Capacity", pref).size() + text(product, "UnitType", pref).size()
               + text(product, "AlcVolume", pref).size();
        sum += text(p, "Identity", wb).size() + text(p, "Price", wb).size() + text(p, "Quantity", wb).size()
               + text(p, "FARegId", wb).size();
        xmlNodePtr f2 = child(p, "InformF2", wb);
        sum += text(f2, "F2RegId", ce).size();
        for (xmlNodePtr box = child(f2, "MarkInfo", ce)->children; box; box = box->next) {
            if (!is(box, "boxpos", ce))
                continue;
            sum += text(box, "boxnumber", ce).size();
            // The node is already the mark element, so the one-argument text() reads it directly
            // with no further search.
            for (xmlNodePtr m = child(box, "amclist", ce)->children; m; m = m->next)
                if (is(m, "amc", ce))
                    sum += text(m).size();
        }
    }
    // Releases the tree with all nodes and URI strings reached above. The sum is a plain number by
    // now and needs none of them.
    xmlFreeDoc(doc);
    return sum;
}

// --- building ---

QString buildBinding(int positions)
{
    // Starts from a root that has just the version and the namespace declarations, with the same
    // prefixes as buildBare. The arg() call with several strings replaces %1 to %5 in one pass, so
    // text in an inserted URI is not taken for another placeholder.
    TXMLDocument doc;
    doc.LoadFromXML(QStringLiteral("<ns:Documents Version=\"1.0\" xmlns:ns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:oref=\"%2\" xmlns:pref=\"%3\" xmlns:wb=\"%4\" xmlns:ce=\"%5\"/>")
                        .arg(QString::fromUtf8(ns("WB_DOC_SINGLE_01")), QString::fromUtf8(ns("ClientRef_v2")),
                             QString::fromUtf8(ns("ProductRef_v2")), QString::fromUtf8(ns("TTNSingle_v4")),
                             QString::fromUtf8(ns("CommonV3"))),
                    TXMLDocKind::Built);
    TXMLDocuments *docs = GetDocuments(&doc);
    // The starting text has no elements under the root, so the Get_ calls in this function are
    // relied on to supply the ones they name before a value is set in them.
    docs->Get_Owner()->Set_FSRAR_ID(QStringLiteral("030000000001"));
    TXMLWayBillType_v4_wb4 *w = docs->Get_Document()->Get_WayBill_v4();
    w->Set_Identity(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    TXMLHeader_wb4 *h = w->Get_Header();
    h->Set_NUMBER(QStringLiteral("ТН-0042"));
    h->Set_Date(QStringLiteral("2024-02-29"));
    h->Set_ShippingDate(QStringLiteral("2024-02-29"));
    h->Set_Type(QStringLiteral("WBReturnFromMe"));
    h->Set_Note(QStringLiteral("Возврат"));
    // The document is a return, so the shipper carries the owner's id, 030000000001. In the
    // received text it is the consignee that matches the owner.
    h->Get_Shipper()->Get_UL()->Set_ClientRegId(QStringLiteral("030000000001"));
    h->Get_Consignee()->Get_UL()->Set_ClientRegId(QStringLiteral("010000000001"));
    TXMLTransportType_wb4 *t = h->Get_Transport();
    t->Set_ChangeOwnership(QStringLiteral("IsChange"));
    t->Set_TRAN_TYPE(QStringLiteral("413"));
    t->Set_TRAN_LOADPOINT(QStringLiteral("г. Бийск"));
    t->Set_TRAN_UNLOADPOINT(QStringLiteral("г. Барнаул"));
    TXMLContent_wb4 *content = w->Get_Content();
    for (int i = 0; i < positions; ++i) {
        // Positions differ in Identity and in their marks; the codes and prices are the same for
        // all of them. buildBare repeats these values, so both builders do the same amount of work
        // on text.
        TXMLPositionType_wb4 *p = content->Add();
        p->Get_Product()->Set_AlcCode(QStringLiteral("0300000000000000001"));
        p->Set_Identity(QString::number(i + 1));
        p->Set_Price(QStringLiteral("350.5"));
        p->Set_Quantity(QStringLiteral("10"));
        p->Set_FARegId(QStringLiteral("FA-000000000000001"));
        TXMLInformF2TypeItemBC_cev *f2 = p->Get_InformF2();
        f2->Set_F2RegId(QStringLiteral("FB-000000000000001"));
        // Adds a single box and puts all ten marks in its list. No box number is set, and
        // buildBare leaves it out as well.
        TXMLAMCforDocType_cev *marks = f2->Get_MarkInfo()->Add()->Get_amclist();
        for (int m = 0; m < MarksPerPosition; ++m)
            marks->Add(QString::fromLatin1(mark(i, m)));
    }
    // Serialising is part of the measured work, as the dump to memory is in buildBare.
    return doc.XML();
}

QString buildBare(int positions)
{
    // Separate from the static in readBare and filled on the first build, a one-time cost.
    static const Uris u;
    // Only changes the pointer type. The bytes must stay alive for the call they are passed to;
    // libxml2 makes its own copy of names and values.
    auto x = [](const char *s) { return reinterpret_cast<const xmlChar *>(s); };
    xmlDocPtr doc = xmlNewDoc(x("1.0"));
    // Created without a namespace because xmlNewNs needs an existing element to hang the
    // declaration on. The root gets its own namespace through xmlSetNs once the declarations are
    // in place.
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, x("Documents"), nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNsPtr env = xmlNewNs(root, x(u.env.c_str()), x("ns"));
    xmlNewNs(root, x("http://www.w3.org/2001/XMLSchema-instance"), x("xsi"));
    xmlNsPtr oref = xmlNewNs(root, x(u.oref.c_str()), x("oref"));
    xmlNsPtr pref = xmlNewNs(root, x(u.pref.c_str()), x("pref"));
    xmlNsPtr wb = xmlNewNs(root, x(u.wb.c_str()), x("wb"));
    xmlNsPtr ce = xmlNewNs(root, x(u.ce.c_str()), x("ce"));
    xmlSetNs(root, env);
    xmlNewProp(root, x("Version"), x("1.0"));
    // Hides the file's text() functions within this function: here the name writes an element and
    // does not read one. xmlNewTextChild takes the value as literal text, so an ampersand would be
    // escaped, where xmlNewChild would expect an entity reference. The temporary UTF-8 array lives
    // until the call returns, by which time the value is copied.
    auto text = [&](xmlNodePtr parent, xmlNsPtr n, const char *name, const QString &value) {
        return xmlNewTextChild(parent, n, x(name), x(value.toUtf8().constData()));
    };
    text(xmlNewChild(root, env, x("Owner"), nullptr), env, "FSRAR_ID", QStringLiteral("030000000001"));
    xmlNodePtr w = xmlNewChild(xmlNewChild(root, env, x("Document"), nullptr), env, x("WayBill_v4"), nullptr);
    text(w, wb, "Identity", QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    xmlNodePtr h = xmlNewChild(w, wb, x("Header"), nullptr);
    text(h, wb, "NUMBER", QStringLiteral("ТН-0042"));
    text(h, wb, "Date", QStringLiteral("2024-02-29"));
    text(h, wb, "ShippingDate", QStringLiteral("2024-02-29"));
    text(h, wb, "Type", QStringLiteral("WBReturnFromMe"));
    text(h, wb, "Note", QStringLiteral("Возврат"));
    text(xmlNewChild(xmlNewChild(h, wb, x("Shipper"), nullptr), oref, x("UL"), nullptr), oref, "ClientRegId",
         QStringLiteral("030000000001"));
    text(xmlNewChild(xmlNewChild(h, wb, x("Consignee"), nullptr), oref, x("UL"), nullptr), oref, "ClientRegId",
         QStringLiteral("010000000001"));
    xmlNodePtr t = xmlNewChild(h, wb, x("Transport"), nullptr);
    text(t, wb, "ChangeOwnership", QStringLiteral("IsChange"));
    text(t, wb, "TRAN_TYPE", QStringLiteral("413"));
    text(t, wb, "TRAN_LOADPOINT", QStringLiteral("г. Бийск"));
    text(t, wb, "TRAN_UNLOADPOINT", QStringLiteral("г. Барнаул"));
    xmlNodePtr content = xmlNewChild(w, wb, x("Content"), nullptr);
    for (int i = 0; i < positions; ++i) {
        xmlNodePtr p = xmlNewChild(content, wb, x("Position"), nullptr);
        text(xmlNewChild(p, wb, x("Product"), nullptr), pref, "AlcCode", QStringLiteral("0300000000000000001"));
        text(p, wb, "Identity", QString::number(i + 1));
        text(p, wb, "Price", QStringLiteral("350.5"));
        text(p, wb, "Quantity", QStringLiteral("10"));
        text(p, wb, "FARegId", QStringLiteral("FA-000000000000001"));
        xmlNodePtr f2 = xmlNewChild(p, wb, x("InformF2"), nullptr);
        text(f2, ce, "F2RegId", QStringLiteral("FB-000000000000001"));
        // Creates MarkInfo, boxpos and amclist from the inside of the expression outwards; the
        // variable ends up on amclist, the parent of the marks.
        xmlNodePtr list = xmlNewChild(xmlNewChild(xmlNewChild(f2, ce, x("MarkInfo"), nullptr), ce, x("boxpos"), nullptr), ce,
                                      x("amclist"), nullptr);
        for (int m = 0; m < MarksPerPosition; ++m) {
            // A mark is created bare, attached, and then given its own ce declaration, although
            // the root already declares that prefix. The output therefore repeats the declaration
            // on the amc elements, 10,000 times for 1,000 positions. Passing the root's ce instead
            // would shorten the text and lessen the work of this baseline.
            xmlNodePtr amc = xmlNewDocNode(doc, nullptr, x("amc"), nullptr);
            xmlAddChild(list, amc);
            xmlSetNs(amc, xmlNewNs(amc, x(u.ce.c_str()), x("ce")));
            xmlNodeAddContent(amc, x(mark(i, m).constData()));
        }
    }
    // libxml2 allocates the buffer and reports its length in bytes. It has to be released with
    // xmlFree, after the QString has taken its copy.
    xmlChar *out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    const QString result = QString::fromUtf8(reinterpret_cast<const char *>(out), size);
    xmlFree(out);
    xmlFreeDoc(doc);
    return result;
}

// The function names of these benchmarks are also the keys main uses to look up results, so a
// renamed function needs its strings in main changed too. DoNotOptimize keeps the compiler from
// dropping the work whose result is otherwise unused.
void BM_ReadBareLibxml2_1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBare(waybill(1000)));
}
void BM_ReadBareLibxml2_2000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBare(waybill(2000)));
}
void BM_ReadBinding_1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBinding(waybill(1000)));
}
void BM_ReadBinding_2000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readBinding(waybill(2000)));
}
// Building is timed at one size, so main compares the two builders with each other and prints no
// growth figure for them.
void BM_BuildBareLibxml2_1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildBare(1000));
}
void BM_BuildBinding_1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildBinding(1000));
}

// Registration happens before main starts; the runs themselves wait for RunSpecifiedBenchmarks.
// The repetition count set here takes precedence over the one on the command line.
BENCHMARK(BM_ReadBareLibxml2_1000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadBareLibxml2_2000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadBinding_1000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadBinding_2000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BuildBareLibxml2_1000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BuildBinding_1000)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Comes before the comparison below, which does the program's first parse.
    TXMLSafeParser::Init();
    // Both readers must see the same values.
    if (readBinding(waybill(1000)) != readBare(waybill(1000))) {
        std::fprintf(stderr, "the two readers disagree\n");
        // Leaves before anything is timed, since a ratio between readers that did different work
        // would mean nothing. The non-zero status lets a calling script notice.
        return 1;
    }
    benchratio::Initialize(&argc, argv);
    // The reporter has to be the one passed to the run, because the ratios printed afterwards are
    // worked out from the results it received.
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("read 1,000 positions / bare libxml2", "BM_ReadBinding_1000", "BM_ReadBareLibxml2_1000", 4, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("read 2,000 positions / 1,000", "BM_ReadBinding_2000", "BM_ReadBinding_1000", 0,
                        TRatioReporter::By::CpuTime);
    reporter.PrintRatio("read 2,000 positions / bare libxml2 2,000", "BM_ReadBinding_2000", "BM_ReadBareLibxml2_2000", 0, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("bare libxml2 2,000 / 1,000", "BM_ReadBareLibxml2_2000", "BM_ReadBareLibxml2_1000", 0, TRatioReporter::By::CpuTime);
    // The bare walk itself grows faster than its positions (libxml2 and the
    // caches): the code's growth is the bindings' beside it, linear being
    // 2.2x / 2 = 1.1x.
    {
        const auto by = TRatioReporter::By::CpuTime;
        // Both values are time at 2,000 positions over time at 1,000. If the bindings go from 40
        // to 88 ms, ours is 2.2; if the bare walk goes from 10 to 20 ms, bare is 2.0; the figure
        // printed is 2.2 / 2.0 = 1.1.
        const double ours = reporter.Ratio("BM_ReadBinding_2000", "BM_ReadBinding_1000", by);
        const double bare = reporter.Ratio("BM_ReadBareLibxml2_2000", "BM_ReadBareLibxml2_1000", by);
        // Prints nothing unless both ratios are positive, which also rules out a division by zero.
        if (ours > 0 && bare > 0)
            benchratio::PrintFigure("read growth 2,000 / 1,000 positions beside the bare walk's growth (CPU time)",
                                    ours / bare, 1.1, "x");
    }
    reporter.PrintRatio("build 1,000 positions / bare libxml2", "BM_BuildBinding_1000", "BM_BuildBareLibxml2_1000", 4, TRatioReporter::By::CpuTime);
    benchmark::Shutdown();
    return 0;
}
