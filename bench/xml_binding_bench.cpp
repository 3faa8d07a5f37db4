// A rests reply of about 10 MB (9,000 stock positions, each with its product
// and producer), parsed as received and walked as the exchange reads it:
// through the bindings, and as a bare libxml2 parse with the same options and
// a walk over xmlNode comparing local names and namespace URIs.
//
//   build/bench/xml_binding_bench --benchmark_repetitions=5

#include "core/xml/xmlbinding.h"
#include "core/xml/xmlsafeparser.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

#include "benchratio.h"
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Generates one large rests reply in memory and reads the same fields from it in two ways, through
// the binding classes and directly over libxml2 nodes. Each walk parses the text afresh and
// returns the total length of the strings it read. That total gives the benchmarks a result to
// keep and lets main refuse to measure when the walks disagree. A field added to one walk
// therefore has to be added to the other, and to the generated text if it is to count.
QByteArray makeReply(int positions)
{
    const QByteArray base = EgaisNamespaceBase().toUtf8();
    QByteArray out;
    // Reserves about 1,100 bytes a position, 9,901,024 bytes for 9,000, so that appending rarely
    // or never has to move the text. A low estimate would cost time, not correctness.
    out.reserve(positions * 1100 + 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"" + base
           + "/WEGAIS/WB_DOC_SINGLE_01\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:rst=\"" + base
           + "/WEGAIS/ReplyRests_v2\" xmlns:pref=\"" + base + "/WEGAIS/ProductRef_v2\" xmlns:oref=\"" + base
           + "/WEGAIS/ClientRef_v2\" Version=\"1.0\">\n"
             "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner>\n<ns:Document><ns:ReplyRests_v2>\n"
             "<rst:RestsDate>2024-03-05T10:11:12</rst:RestsDate>\n<rst:Products>\n";
    for (int i = 0; i < positions; ++i) {
        const QByteArray n = QByteArray::number(i);
        // A fixed-width base plus the index, so with the leading 0 written in AlcCode each code
        // has 19 digits and differs between positions.
        const QByteArray code = QByteArray::number(100000000000000000LL + i);
        // Quantities cycle from 1 to 97: position 0 has 1.0000, position 96 has 97.0000 and
        // position 97 starts again at 1.0000. The running number n also goes into the ids and
        // names, which makes their lengths grow with the index.
        out += "<rst:StockPosition>\n"
               "<rst:Quantity>" + QByteArray::number(i % 97 + 1) + ".0000</rst:Quantity>\n"
               "<rst:InformF1RegId>FA-00000000" + n + "</rst:InformF1RegId>\n"
               "<rst:InformF2RegId>FB-00000000" + n + "</rst:InformF2RegId>\n"
               "<rst:Product>\n"
               "<pref:FullName>Водка «Пшеничная особая» " + n + "</pref:FullName>\n"
               "<pref:ShortName>Водка Пшеничная " + n + "</pref:ShortName>\n"
               "<pref:AlcCode>0" + code + "</pref:AlcCode>\n"
               "<pref:Capacity>0.5000</pref:Capacity>\n"
               "<pref:UnitType>Packed</pref:UnitType>\n"
               "<pref:AlcVolume>40.000</pref:AlcVolume>\n"
               "<pref:ProductVCode>200</pref:ProductVCode>\n"
               "<pref:Producer>\n<oref:UL>\n"
               "<oref:ClientRegId>0100000" + n + "</oref:ClientRegId>\n"
               "<oref:INN>2200000000</oref:INN>\n<oref:KPP>220001001</oref:KPP>\n"
               "<oref:FullName>ООО «Ликёро-водочный завод " + n + "»</oref:FullName>\n"
               "<oref:ShortName>ООО «ЛВЗ " + n + "»</oref:ShortName>\n"
               "<oref:address>\n<oref:Country>643</oref:Country>\n<oref:RegionCode>22</oref:RegionCode>\n"
               "<oref:description>Алтайский край, г. Барнаул, ул. Промышленная, " + n + "</oref:description>\n"
               "</oref:address>\n</oref:UL>\n</pref:Producer>\n"
               "</rst:Product>\n"
               "</rst:StockPosition>\n";
    }
    out += "</rst:Products>\n</ns:ReplyRests_v2></ns:Document>\n</ns:Documents>\n";
    return out;
}

const QByteArray &reply()
{
    // Built on the first call and kept until the program ends. That first call comes from the
    // comparison in main, so generating the text is not part of a measured time.
    static const QByteArray text = makeReply(9000);
    return text;
}

// The exchange's reading of one rests reply through the bindings: of the
// producer, the first kind with a registration id.
qint64 walkBinding(const QByteArray &text)
{
    // The binding objects reached below are used only while this document is alive, and only a
    // number leaves the function.
    TXMLDocument doc;
    doc.LoadFromBytes(text, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&doc);
    // Sizes are counted in UTF-16 units of QString, not in bytes of the reply. The bare walk
    // converts its texts to QString as well, so the two totals are comparable.
    qint64 sum = docs->Get_Owner()->Get_FSRAR_ID().size();
    TXMLReplyRests_v2_rst2 *rests = docs->Get_Document()->Get_ReplyRests_v2();
    sum += rests->Get_RestsDate().size();
    TXMLProducts_rst2 *products = rests->Get_Products();
    const int count = products->Count();
    for (int i = 0; i < count; ++i) {
        TXMLStockPositionType_rst2 *position = products->Get_StockPosition(i);
        sum += position->Get_Quantity().size() + position->Get_InformF1RegId().size()
               + position->Get_InformF2RegId().size();
        TXMLProductInfoReply_v2_pref2 *product = position->Get_Product();
        sum += product->Get_UnitType().size() + product->Get_FullName().size() + product->Get_ShortName().size()
               + product->Get_AlcCode().size() + product->Get_Capacity().size() + product->Get_AlcVolume().size()
               + product->Get_ProductVCode().size();
        TXMLOrgInfoReply_v2_oref2 *producer = product->Get_Producer();
        // An organisation counts as UL only if its registration id is not empty; otherwise FL is
        // read. The generated reply gives each producer a UL with an id, so this branch is the one
        // taken here.
        if (TXMLULReplyType_oref2 *ul = producer->Get_UL(); !ul->Get_ClientRegId().isEmpty()) {
            TXMLOrgAddressTypeULFLReply_oref2 *address = ul->Get_address();
            sum += ul->Get_ClientRegId().size() + ul->Get_FullName().size() + ul->Get_ShortName().size()
                   + ul->Get_INN().size() + ul->Get_KPP().size() + address->Get_Country().size()
                   + address->Get_RegionCode().size() + address->Get_description().size();
        } else {
            TXMLFLReplyType_oref2 *fl = producer->Get_FL();
            TXMLOrgAddressTypeULFLReply_oref2 *address = fl->Get_address();
            sum += fl->Get_ClientRegId().size() + fl->Get_FullName().size() + fl->Get_ShortName().size()
                   + fl->Get_INN().size() + address->Get_Country().size() + address->Get_RegionCode().size()
                   + address->Get_description().size();
        }
    }
    return sum;
}

// --- the bare baseline ---

const char *effectiveNs(xmlNodePtr e)
{
    // Climbs from the element to the nearest ancestor that has a non-empty namespace URI. A
    // prefixed element normally answers on the first step; the climb ends at the document node,
    // which is not an element, and then the result is null.
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (e->ns && e->ns->href && *e->ns->href)
            return reinterpret_cast<const char *>(e->ns->href);
    return nullptr;
}

xmlNodePtr child(xmlNodePtr parent, const char *name, const char *ns)
{
    // A null parent gives a null result, so lookups can be nested without a check at each level: a
    // missing Owner simply ends in an empty text.
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next) {
        // The name is compared first, so the namespace is worked out only for elements whose name
        // already matches. Text nodes, such as the line breaks between elements, are skipped by
        // type.
        if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), name) != 0)
            continue;
        const char *cns = effectiveNs(c);
        // A null ns accepts any namespace. Otherwise an element without an effective namespace is
        // passed over, and the first match in document order is returned.
        if (ns && (!cns || std::strcmp(cns, ns) != 0))
            continue;
        return c;
    }
    return nullptr;
}

QString text(xmlNodePtr parent, const char *name, const char *ns)
{
    xmlNodePtr el = child(parent, name, ns);
    // A missing element and an empty one both give an empty string, which adds 0 to the sum.
    if (!el || !el->children)
        return QString();
    // Reads the first child node only, which is enough here because each value in the generated
    // reply is a single run of text.
    return QString::fromUtf8(reinterpret_cast<const char *>(el->children->content));
}

qint64 walkBare(const QByteArray &data)
{
    // These strings must stay alive for the whole walk, since the lookups receive pointers into
    // them through c_str().
    const std::string base = EgaisNamespaceBase().toStdString();
    const std::string env = base + "/WEGAIS/WB_DOC_SINGLE_01", rst = base + "/WEGAIS/ReplyRests_v2",
                      pref = base + "/WEGAIS/ProductRef_v2", oref = base + "/WEGAIS/ClientRef_v2";
    // The tree belongs to this function until xmlFreeDoc() below; the node pointers are valid only
    // until then, while text() returns copies.
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    xmlNodePtr root = xmlDocGetRootElement(doc);
    qint64 sum = text(child(root, "Owner", env.c_str()), "FSRAR_ID", env.c_str()).size();
    xmlNodePtr rests = child(child(root, "Document", env.c_str()), "ReplyRests_v2", env.c_str());
    sum += text(rests, "RestsDate", rst.c_str()).size();
    xmlNodePtr products = child(rests, "Products", rst.c_str());
    // Follows the sibling links from one position to the next, so the list is passed through once
    // instead of being searched from its start for each index.
    for (xmlNodePtr p = products ? products->children : nullptr; p; p = p->next) {
        if (p->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(p->name), "StockPosition") != 0
            || std::strcmp(effectiveNs(p), rst.c_str()) != 0)
            continue;
        sum += text(p, "Quantity", rst.c_str()).size() + text(p, "InformF1RegId", rst.c_str()).size()
               + text(p, "InformF2RegId", rst.c_str()).size();
        xmlNodePtr product = child(p, "Product", rst.c_str());
        sum += text(product, "UnitType", pref.c_str()).size() + text(product, "FullName", pref.c_str()).size()
               + text(product, "ShortName", pref.c_str()).size() + text(product, "AlcCode", pref.c_str()).size()
               + text(product, "Capacity", pref.c_str()).size() + text(product, "AlcVolume", pref.c_str()).size()
               + text(product, "ProductVCode", pref.c_str()).size();
        xmlNodePtr producer = child(product, "Producer", pref.c_str());
        xmlNodePtr org = child(producer, "UL", oref.c_str());
        // Applies the same rule as the binding walk: UL with a non-empty id, otherwise FL. The
        // answer is kept because org may be replaced on the next lines.
        const bool legalEntity = !text(org, "ClientRegId", oref.c_str()).isEmpty();
        if (!legalEntity)
            org = child(producer, "FL", oref.c_str());
        // KPP is added for UL alone, as the binding walk reads none for FL; counting it for both
        // could make the totals differ.
        sum += text(org, "ClientRegId", oref.c_str()).size() + text(org, "FullName", oref.c_str()).size()
               + text(org, "ShortName", oref.c_str()).size() + text(org, "INN", oref.c_str()).size()
               + (legalEntity ? text(org, "KPP", oref.c_str()).size() : 0);
        xmlNodePtr address = child(org, "address", oref.c_str());
        sum += text(address, "Country", oref.c_str()).size() + text(address, "RegionCode", oref.c_str()).size()
               + text(address, "description", oref.c_str()).size();
    }
    xmlFreeDoc(doc);
    return sum;
}

void BM_RestsReplyBinding(benchmark::State &state)
{
    const QByteArray &text = reply();
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBinding(text));
    // Passes times the size of the reply lets the library report bytes per second beside the time.
    // DoNotOptimize above keeps the compiler from discarding a walk whose result is otherwise
    // unused.
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

void BM_RestsReplyBareLibxml2(benchmark::State &state)
{
    const QByteArray &text = reply();
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBare(text));
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}

BENCHMARK(BM_RestsReplyBareLibxml2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RestsReplyBinding)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char **argv)
{
    // Runs both walks once before anything is measured. Different totals mean they did not read
    // the same fields, so the program ends with code 1 and prints no ratio.
    if (walkBinding(reply()) != walkBare(reply())) {
        std::fprintf(stderr, "the two walks read different texts\n");
        return 1;
    }
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("reply %.1f MB: bindings %.1f ms, bare libxml2 %.1f ms\n", reply().size() / 1e6,
                reporter.Time("BM_RestsReplyBinding"), reporter.Time("BM_RestsReplyBareLibxml2"));
    // Compares processor time, so waiting while other processes run weighs less on the ratio.
    reporter.PrintRatio("rests reply through the bindings / bare libxml2", "BM_RestsReplyBinding",
                        "BM_RestsReplyBareLibxml2", 1.5, TRatioReporter::By::CpuTime);
    benchmark::Shutdown();
    return 0;
}
