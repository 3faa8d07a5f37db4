// The short warehouse rests reply, parsed as received: the four fields of
// every StockPosition read through the bindings, against a bare libxml2
// parse of the same text with a walk comparing local names and namespace
// URIs; and the bindings at twice the positions against the first size.
//
//   build/bench/egais_rests_mini_bench --benchmark_repetitions=5
//
// The bare walk at 40,000 positions is printed too, to show how the text
// alone scales on the machine.

#include "benchratio.h"
#include "core/xml/xmlbinding.h"
#include "core/xml/xmlsafeparser.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/bindings/replyrests_mini.h"
#include "egais/bindings/wb_doc_single_01.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

QByteArray makeReply(int positions)
{
    const QByteArray base = EgaisNamespaceBase().toUtf8();
    QByteArray out;
    out.reserve(positions * 260 + 1024);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"" + base
           + "/WEGAIS/WB_DOC_SINGLE_01\" xmlns:rst=\"" + base + "/WEGAIS/ReplyRests_Mini\" Version=\"1.0\">\n"
             "<ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID></ns:Owner>\n<ns:Document><ns:ReplyRests_Mini>\n"
             "<rst:RestsDate>2024-03-05T10:11:12</rst:RestsDate>\n<rst:Products>\n";
    for (int i = 0; i < positions; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "<rst:StockPosition>\n<rst:AlcCode>0" + QByteArray::number(100000000000000000LL + i)
               + "</rst:AlcCode>\n<rst:Quantity>" + QByteArray::number(i % 97 + 1)
               + ".0000</rst:Quantity>\n<rst:Inform1RegId>FA-00000000" + n
               + "</rst:Inform1RegId>\n<rst:Inform2RegId>FB-00000000" + n + "</rst:Inform2RegId>\n</rst:StockPosition>\n";
    }
    out += "</rst:Products>\n</ns:ReplyRests_Mini></ns:Document>\n</ns:Documents>\n";
    return out;
}

const QByteArray &reply(int positions)
{
    static const QByteArray small = makeReply(20000);
    static const QByteArray large = makeReply(40000);
    return positions == 20000 ? small : large;
}

// As the exchange reads the reply: the date, the count, then per position
// its two registration ids, the alcohol code and the quantity.
qint64 walkBinding(const QByteArray &text)
{
    TXMLDocument doc;
    doc.LoadFromBytes(text, TXMLDocKind::Received);
    TXMLReplyRests_Mini_rstm *rests = GetDocuments(&doc)->Get_Document()->Get_ReplyRests_Mini();
    qint64 sum = rests->Get_RestsDate().size();
    TXMLProducts_rstm *products = rests->Get_Products();
    const int count = products->Count();
    for (int i = 0; i < count; ++i) {
        TXMLStockPositionType_rstm *p = products->Get_StockPosition(i);
        sum += p->Get_Inform1RegId().size() + p->Get_Inform2RegId().size() + p->Get_AlcCode().size()
               + p->Get_Quantity().size();
    }
    return sum;
}

const char *effectiveNs(xmlNodePtr e)
{
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (e->ns && e->ns->href && *e->ns->href)
            return reinterpret_cast<const char *>(e->ns->href);
    return nullptr;
}

xmlNodePtr child(xmlNodePtr parent, const char *name, const char *ns)
{
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), name) != 0)
            continue;
        const char *cns = effectiveNs(c);
        if (ns && (!cns || std::strcmp(cns, ns) != 0))
            continue;
        return c;
    }
    return nullptr;
}

QString text(xmlNodePtr parent, const char *name, const char *ns)
{
    xmlNodePtr el = child(parent, name, ns);
    if (!el || !el->children)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(el->children->content));
}

qint64 walkBare(const QByteArray &data)
{
    const std::string base = EgaisNamespaceBase().toStdString();
    const std::string env = base + "/WEGAIS/WB_DOC_SINGLE_01", rst = base + "/WEGAIS/ReplyRests_Mini";
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    xmlNodePtr rests = child(child(xmlDocGetRootElement(doc), "Document", env.c_str()), "ReplyRests_Mini", env.c_str());
    qint64 sum = text(rests, "RestsDate", rst.c_str()).size();
    xmlNodePtr products = child(rests, "Products", rst.c_str());
    for (xmlNodePtr p = products ? products->children : nullptr; p; p = p->next) {
        if (p->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(p->name), "StockPosition") != 0
            || std::strcmp(effectiveNs(p), rst.c_str()) != 0)
            continue;
        sum += text(p, "Inform1RegId", rst.c_str()).size() + text(p, "Inform2RegId", rst.c_str()).size()
               + text(p, "AlcCode", rst.c_str()).size() + text(p, "Quantity", rst.c_str()).size();
    }
    xmlFreeDoc(doc);
    return sum;
}

void BM_RestsMini20kBareLibxml2(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBare(reply(20000)));
}

void BM_RestsMini40kBareLibxml2(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBare(reply(40000)));
}

void BM_RestsMini20kBinding(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBinding(reply(20000)));
}

void BM_RestsMini40kBinding(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(walkBinding(reply(40000)));
}

BENCHMARK(BM_RestsMini20kBareLibxml2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RestsMini40kBareLibxml2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RestsMini20kBinding)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RestsMini40kBinding)->Unit(benchmark::kMillisecond)->Repetitions(5);

}

int main(int argc, char **argv)
{
    // Each size in a steady state: large blocks come from the heap and freed
    // memory stays with the process between iterations. Otherwise the
    // allocator hands a large document's memory back each time and the next
    // one faults its pages in afresh, which made the larger size look
    // superlinear (about 3x the smaller one instead of 2x).
    mallopt(M_MMAP_THRESHOLD, 1 << 28);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (int n : {20000, 40000})
        if (walkBinding(reply(n)) != walkBare(reply(n))) {
            std::fprintf(stderr, "the two walks read different texts\n");
            return 1;
        }
    benchratio::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("bindings at 20,000 positions / bare libxml2", "BM_RestsMini20kBinding", "BM_RestsMini20kBareLibxml2", 4, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("bindings at 40,000 against 20,000", "BM_RestsMini40kBinding", "BM_RestsMini20kBinding", 2.2, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("bare libxml2 at 40,000 against 20,000", "BM_RestsMini40kBareLibxml2", "BM_RestsMini20kBareLibxml2");
    benchmark::Shutdown();
    return 0;
}
