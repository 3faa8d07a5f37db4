// The EGAIS parsers on large replies: ParseRests of a ReplyRests_v2 of 5,000
// stock positions (full product, UL producer, Form ids) and ParseTTN4 of a
// WayBill_v4 with 10,000 marks (10 positions of 1,000, boxes of 20), each
// beside a bare libxml2 parse with the same options and a walk converting the
// same texts into plain rows, in the same run.
//
//   build/bench/egais_parse_store_bench --benchmark_repetitions=5

#include "benchratio.h"
#include "core/currency.h"
#include "core/xml/xmlsafeparser.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

QString makeRests(int positions)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" "
                                 "xmlns:pref=\"%3\" xmlns:oref=\"%4\" Version=\"1.0\"><ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID>"
                                 "</ns:Owner><ns:Document><ns:ReplyRests_v2><rst:RestsDate>2024-03-05T10:11:12</rst:RestsDate>"
                                 "<rst:Products>\n")
                      .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRests_v2"), ns("ProductRef_v2"), ns("ClientRef_v2"));
    for (int i = 0; i < positions; ++i) {
        const QString n = QString::number(i).rightJustified(15, QLatin1Char('0'));
        out += QStringLiteral("<rst:StockPosition><rst:Quantity>%1.5000</rst:Quantity><rst:InformF1RegId>FA-%2</rst:InformF1RegId>"
                              "<rst:InformF2RegId>FB-%2</rst:InformF2RegId><rst:Product><pref:UnitType>Packed</pref:UnitType>"
                              "<pref:FullName>Водка «Пшеничная особая» %1</pref:FullName><pref:ShortName>Водка %1</pref:ShortName>"
                              "<pref:AlcCode>01%2AB</pref:AlcCode><pref:Capacity>0.5000</pref:Capacity>"
                              "<pref:AlcVolume>40.000</pref:AlcVolume><pref:ProductVCode>200</pref:ProductVCode><pref:Producer>"
                              "<oref:UL><oref:ClientRegId>010000000123</oref:ClientRegId><oref:FullName>ООО «Завод»</oref:FullName>"
                              "<oref:ShortName>Завод</oref:ShortName><oref:INN>2200000000</oref:INN><oref:KPP>220001001</oref:KPP>"
                              "<oref:address><oref:Country>643</oref:Country><oref:RegionCode>22</oref:RegionCode>"
                              "<oref:description>г. Барнаул</oref:description></oref:address></oref:UL></pref:Producer>"
                              "</rst:Product></rst:StockPosition>\n")
                   .arg(i)
                   .arg(n);
    }
    return out + QStringLiteral("</rst:Products></ns:ReplyRests_v2></ns:Document></ns:Documents>\n");
}

constexpr int Positions4 = 10, MarksPerPosition = 1000, MarksPerBox = 20;

QString makeWaybill()
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:a=\"%2\" xmlns:c3=\"%3\" "
                                 "xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>030000000002</e:FSRAR_ID></e:Owner>"
                                 "<e:Document><e:WayBill_v4><a:Identity>{6F9619FF-8B86-D011-B42D-00C04FC964FF}</a:Identity><a:Header>"
                                 "<a:NUMBER>ТН-0042</a:NUMBER><a:Date>2024-02-29</a:Date><a:Shipper><o:UL><o:ClientRegId>010000000001"
                                 "</o:ClientRegId></o:UL></a:Shipper><a:Consignee><o:UL><o:ClientRegId>030000000002</o:ClientRegId>"
                                 "</o:UL></a:Consignee></a:Header><a:Content>\n")
                      .arg(ns("WB_DOC_SINGLE_01"), ns("TTNSingle_v4"), ns("CommonV3"), ns("ClientRef_v2"), ns("ProductRef_v2"));
    for (int i = 0; i < Positions4; ++i) {
        out += QStringLiteral("<a:Position><a:Product><p:FullName>Водка %1</p:FullName><p:AlcCode>03%1</p:AlcCode>"
                              "<p:UnitType>Packed</p:UnitType></a:Product><a:Identity>%1</a:Identity><a:Price>350.5</a:Price>"
                              "<a:Quantity>1000</a:Quantity><a:FARegId>FA-%1</a:FARegId><a:InformF2><c3:F2RegId>FB-%1</c3:F2RegId>"
                              "<c3:MarkInfo>\n")
                   .arg(i + 1);
        for (int b = 0; b < MarksPerPosition / MarksPerBox; ++b) {
            out += QStringLiteral("<c3:boxpos><c3:boxnumber>%1</c3:boxnumber><c3:amclist>").arg(i * 1000 + b, 10, 10, QLatin1Char('0'));
            for (int m = 0; m < MarksPerBox; ++m) {
                QString mark = QStringLiteral("236303393456791018001%1").arg((i * MarksPerPosition + b * MarksPerBox + m), 8, 10, QLatin1Char('0'));
                out += QStringLiteral("<c3:amc>") + mark + QString(68 - mark.size(), QLatin1Char('K')) + QStringLiteral("</c3:amc>");
            }
            out += QStringLiteral("</c3:amclist></c3:boxpos>\n");
        }
        out += QStringLiteral("</c3:MarkInfo></a:InformF2></a:Position>\n");
    }
    return out + QStringLiteral("</a:Content></e:WayBill_v4></e:Document></e:Documents>\n");
}

const QString &rests()
{
    static const QString text = makeRests(5000);
    return text;
}

const QString &waybill()
{
    static const QString text = makeWaybill();
    return text;
}

// --- the bare baseline: the same parse options, local names and URIs compared, the same texts converted ---

const char *effectiveNs(xmlNodePtr e)
{
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (e->ns && e->ns->href && *e->ns->href)
            return reinterpret_cast<const char *>(e->ns->href);
    return nullptr;
}

bool is(xmlNodePtr c, const char *name, const char *uri)
{
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), name) != 0)
        return false;
    const char *cns = effectiveNs(c);
    return uri == nullptr || (cns && std::strcmp(cns, uri) == 0);
}

xmlNodePtr child(xmlNodePtr parent, const char *name, const char *uri)
{
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, name, uri))
            return c;
    return nullptr;
}

QString text(xmlNodePtr parent, const char *name, const char *uri)
{
    xmlNodePtr el = child(parent, name, uri);
    if (!el || !el->children)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(el->children->content));
}

struct BareRow {
    QString a, b, unit, full, shortName, alc, capacity, volume, kind, producer, producerName, producerShort, inn, kpp, country,
        region, address;
    double quantity = 0;
    Currency price;
    std::vector<std::pair<QString, QString>> marks;
};

struct Uris {
    std::string env = ns("WB_DOC_SINGLE_01").toStdString(), rst = ns("ReplyRests_v2").toStdString(),
                pref = ns("ProductRef_v2").toStdString(), oref = ns("ClientRef_v2").toStdString(),
                wb = ns("TTNSingle_v4").toStdString(), ce = ns("CommonV3").toStdString();
};

size_t restsBare(const QString &textIn)
{
    static const Uris u;
    const QByteArray data = textIn.toUtf8();
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    xmlNodePtr reply = child(child(xmlDocGetRootElement(doc), "Document", u.env.c_str()), "ReplyRests_v2", nullptr);
    std::vector<BareRow> rows;
    QString date = text(reply, "RestsDate", u.rst.c_str());
    for (xmlNodePtr p = child(reply, "Products", u.rst.c_str())->children; p; p = p->next) {
        if (!is(p, "StockPosition", nullptr))
            continue;
        BareRow r;
        r.a = text(p, "InformF1RegId", nullptr);
        r.b = text(p, "InformF2RegId", nullptr);
        xmlNodePtr pr = child(p, "Product", nullptr);
        const char *pref = u.pref.c_str(), *oref = u.oref.c_str();
        r.unit = text(pr, "UnitType", pref);
        r.shortName = text(pr, "ShortName", pref);
        r.full = text(pr, "FullName", pref);
        r.alc = text(pr, "AlcCode", pref);
        r.capacity = text(pr, "Capacity", pref);
        r.volume = text(pr, "AlcVolume", pref);
        r.kind = text(pr, "ProductVCode", pref);
        xmlNodePtr ul = child(child(pr, "Producer", pref), "UL", oref);
        r.producer = text(ul, "ClientRegId", oref);
        r.producerName = text(ul, "FullName", oref);
        r.producerShort = text(ul, "ShortName", oref);
        r.inn = text(ul, "INN", oref);
        r.kpp = text(ul, "KPP", oref);
        xmlNodePtr ad = child(ul, "address", oref);
        r.country = text(ad, "Country", oref);
        r.region = text(ad, "RegionCode", oref);
        r.address = text(ad, "description", oref);
        r.quantity = text(p, "Quantity", nullptr).toDouble();
        rows.push_back(std::move(r));
    }
    xmlFreeDoc(doc);
    return rows.size() + size_t(date.size());
}

size_t waybillBare(const QString &textIn)
{
    static const Uris u;
    const QByteArray data = textIn.toUtf8();
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    const char *wb = u.wb.c_str(), *ce = u.ce.c_str(), *pref = u.pref.c_str();
    xmlNodePtr w = child(child(xmlDocGetRootElement(doc), "Document", u.env.c_str()), "WayBill_v4", nullptr);
    std::vector<BareRow> rows;
    size_t marks = 0;
    for (xmlNodePtr p = child(w, "Content", wb)->children; p; p = p->next) {
        if (!is(p, "Position", wb))
            continue;
        BareRow r;
        xmlNodePtr pr = child(p, "Product", wb);
        r.full = text(pr, "FullName", pref);
        r.alc = text(pr, "AlcCode", pref);
        r.unit = text(pr, "UnitType", pref);
        r.a = text(p, "FARegId", wb);
        r.price = Currency::fromString(text(p, "Price", wb));
        r.quantity = text(p, "Quantity", wb).toDouble();
        for (xmlNodePtr box = child(child(p, "InformF2", wb), "MarkInfo", ce)->children; box; box = box->next) {
            if (!is(box, "boxpos", ce))
                continue;
            const QString number = text(box, "boxnumber", ce);
            for (xmlNodePtr m = child(box, "amclist", ce)->children; m; m = m->next)
                if (is(m, "amc", ce) && m->children)
                    r.marks.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(m->children->content)), number);
        }
        marks += r.marks.size();
        rows.push_back(std::move(r));
    }
    xmlFreeDoc(doc);
    return marks;
}

size_t restsParser(const QString &text)
{
    TEGAISRests doc;
    doc.DocType = 5;
    doc.XML = text;
    doc.Parse();
    return doc.Rows.size();
}

size_t waybillParser(const QString &text)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.XML = text;
    ttn.Parse();
    return size_t(ttn.MarksCount());
}

void BM_RestsBare_5000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(restsBare(rests()));
}
void BM_ParseRests_5000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(restsParser(rests()));
}
void BM_WaybillBare_10000Marks(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(waybillBare(waybill()));
}
void BM_ParseTTN4_10000Marks(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(waybillParser(waybill()));
}

BENCHMARK(BM_RestsBare_5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseRests_5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaybillBare_10000Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTTN4_10000Marks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TXMLSafeParser::Init();
    if (restsParser(rests()) != 5000 || waybillParser(waybill()) != 10000 || waybillBare(waybill()) != 10000) {
        std::fprintf(stderr, "the readers disagree\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ParseRests 5,000 positions / bare libxml2 (limit 2x):", "BM_ParseRests_5000", "BM_RestsBare_5000");
    reporter.PrintRatio("ParseTTN4 10,000 marks / bare libxml2 (limit 2x):", "BM_ParseTTN4_10000Marks", "BM_WaybillBare_10000Marks");
    benchmark::Shutdown();
    return 0;
}
