// The EGAIS parsers on large replies: ParseRests of a ReplyRests_v2 of 5,000
// stock positions (full product, UL producer, Form ids) and ParseTTN4 of a
// WayBill_v4 with 10,000 marks (10 positions of 1,000, boxes of 20), each
// beside a bare libxml2 parse with the same options and a walk converting the
// same texts into plain rows, in the same run.
//
//   build/bench/egais_parse_store_bench --benchmark_repetitions=5
//
// Then SaveDoc of both documents, parse included, into a fresh EgaisDB.db
// against the bare parse plus prepared sqlite3 inserts of the same rows in one
// transaction; with MIRVALT_TEST_PG set, the same into a fresh PostgreSQL
// database against the bare parse plus inserts in libpq's pipeline mode:
//   . tools/test-servers.sh && start_test_servers && build/bench/egais_parse_store_bench; stop_test_servers

#include "benchratio.h"
#include "core/currency.h"
#include "core/xml/xmlsafeparser.h"
#include "egais/bindings/egaisnamespace.h"
#include "core/db/connectiondefs.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/dbegaistables.h"
#include "egais/egaisdocs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both the generated documents and the Uris used by the bare walk take their namespaces from here,
// so the writer and the reader of the test data cannot drift apart. The schema name has to be
// Latin-1.
QString ns(const char *schema)
{
    return EgaisNamespace(QString::fromLatin1(schema));
}

// Position i differs from the others by its number alone: i = 7 gives Quantity 7.5000, Form ids
// FA-000000000000007 and FB-000000000000007, and AlcCode 01000000000000007AB. The producer is the
// same in each position, and the bare stores count on that when they insert a single contragent
// for the whole reply.
QString makeRests(int positions)
{
    // The four-argument form of arg() fills all the places in one pass, so a percent sign inside a
    // URI would not be taken for another place marker.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" "
                                 "xmlns:pref=\"%3\" xmlns:oref=\"%4\" Version=\"1.0\"><ns:Owner><ns:FSRAR_ID>030000000001</ns:FSRAR_ID>"
                                 "</ns:Owner><ns:Document><ns:ReplyRests_v2><rst:RestsDate>2024-03-05T10:11:12</rst:RestsDate>"
                                 "<rst:Products>\n")
                      .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRests_v2"), ns("ProductRef_v2"), ns("ClientRef_v2"));
    for (int i = 0; i < positions; ++i) {
        // Fifteen digits with leading zeros keep the Form ids and product codes unique and of
        // equal length whatever the position.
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

// The marks per position must divide evenly by the marks per box: 1000 / 20 gives 50 boxes, and 10
// positions then give 500 boxes and 10,000 marks. The total is also written out as 10000 in main's
// checks, the row count as 10 in the TTN inserts and the quantity as 1000 in the XML, so a change
// here has to reach those places too.
constexpr int Positions4 = 10, MarksPerPosition = 1000, MarksPerBox = 20;

// Positions count from 1 in the text while the loop counts from 0: i = 2 is written as Identity 3
// with Forms FA-3 and FB-3. saveWaybillDoc builds its Form B ids from the same Identity and so
// arrives at the same strings.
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
            // Box numbers are i * 1000 + b padded to ten digits: position index 2, box 7 gives
            // 0000002007. They stay unique while a position has at most 1000 boxes.
            out += QStringLiteral("<c3:boxpos><c3:boxnumber>%1</c3:boxnumber><c3:amclist>").arg(i * 1000 + b, 10, 10, QLatin1Char('0'));
            for (int m = 0; m < MarksPerBox; ++m) {
                // The serial runs through the whole waybill, so no mark repeats: i = 2, b = 7, m =
                // 5 gives 2000 + 140 + 5 = 2145, written 00002145. With the 21 fixed digits that
                // makes 29 characters, and 39 letters K then fill the mark up to 68.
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
    // Built on the first call and shared from then on. The check at the start of main makes that
    // call, so generating the text never falls into a measured iteration.
    static const QString text = makeRests(5000);
    return text;
}

const QString &waybill()
{
    // Kept for the whole run like rests(): the stores also write this same text into Docs.XML.
    static const QString text = makeWaybill();
    return text;
}

// --- the bare baseline: the same parse options, local names and URIs compared, the same texts converted ---

const char *effectiveNs(xmlNodePtr e)
{
    // An element without a namespace of its own takes that of the nearest ancestor that has one.
    // The climb ends at the document node, which is not an element. The result points into the
    // tree and is valid until xmlFreeDoc.
    for (; e && e->type == XML_ELEMENT_NODE; e = e->parent)
        if (e->ns && e->ns->href && *e->ns->href)
            return reinterpret_cast<const char *>(e->ns->href);
    return nullptr;
}

// A null uri accepts the name in any namespace. The node type is tested first because whitespace
// between elements may appear as text nodes, which must not match.
bool is(xmlNodePtr c, const char *name, const char *uri)
{
    if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(c->name), name) != 0)
        return false;
    const char *cns = effectiveNs(c);
    return uri == nullptr || (cns && std::strcmp(cns, uri) == 0);
}

// Finds the first direct child that matches, without going deeper. A null parent gives null, so
// calls can be nested along a path and a missing step simply comes out as null at the end.
xmlNodePtr child(xmlNodePtr parent, const char *name, const char *uri)
{
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
        if (is(c, name, uri))
            return c;
    return nullptr;
}

QString text(xmlNodePtr parent, const char *name, const char *uri)
{
    // A missing element and an empty one both give a null QString. Reading the first child alone
    // is enough here, since the generated leaves hold one run of plain text without entities,
    // CDATA or nested elements.
    xmlNodePtr el = child(parent, name, uri);
    if (!el || !el->children)
        return QString();
    // fromUtf8 makes a copy, which lets the rows outlive the tree they were read from.
    return QString::fromUtf8(reinterpret_cast<const char *>(el->children->content));
}

// One row type serves both documents. In a and b lie the Form A and Form B ids; the producer
// fields are filled from rests only, price and marks from the waybill only. For a waybill position
// shortName carries the Identity, not a product name.
struct BareRow {
    QString a, b, unit, full, shortName, alc, capacity, volume, kind, producer, producerName, producerShort, inn, kpp, country,
        region, address;
    double quantity = 0;
    Currency price;
    // The mark comes first in the pair, the number of its box second.
    std::vector<std::pair<QString, QString>> marks;
};

// Held as std::string so that the walks can compare raw char pointers against node data. Each walk
// keeps one static instance, so the URIs are converted once and their c_str() pointers stay valid
// through all iterations.
struct Uris {
    std::string env = ns("WB_DOC_SINGLE_01").toStdString(), rst = ns("ReplyRests_v2").toStdString(),
                pref = ns("ProductRef_v2").toStdString(), oref = ns("ClientRef_v2").toStdString(),
                wb = ns("TTNSingle_v4").toStdString(), ce = ns("CommonV3").toStdString();
};

// The result is the row count plus the length of the date text, 5000 + 19 = 5019 for the generated
// reply. It exists to keep the work observable, so take the row count from out instead. Without
// out the rows are built all the same and then dropped, which keeps the parse measurement
// complete.
size_t restsBare(const QString &textIn, std::vector<BareRow> *out = nullptr)
{
    static const Uris u;
    // The conversion to UTF-8 belongs to the measured work, as restsParser is handed a QString as
    // well.
    const QByteArray data = textIn.toUtf8();
    xmlDocPtr doc = TXMLSafeParser::Parse(data, nullptr);
    xmlNodePtr reply = child(child(xmlDocGetRootElement(doc), "Document", u.env.c_str()), "ReplyRests_v2", nullptr);
    std::vector<BareRow> rows;
    QString date = text(reply, "RestsDate", u.rst.c_str());
    // The walk relies on Products being present, which makeRests guarantees; it is not a reader
    // for arbitrary replies.
    for (xmlNodePtr p = child(reply, "Products", u.rst.c_str())->children; p; p = p->next) {
        // Skips whatever stands between the positions, such as a text node for the line break that
        // follows each one.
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
        // Producer and UL are looked up once and the fields read from ul; if either were missing,
        // ul would be null and each text() below would give a null string.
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
    // The tree is owned here and released after the last read; the strings in rows are copies.
    xmlFreeDoc(doc);
    const size_t n = rows.size() + size_t(date.size());
    if (out)
        *out = std::move(rows);
    return n;
}

// Returns the number of marks, 10,000 for the generated waybill, which main compares with the
// parser's count. The rows go to out when the caller wants to store them.
size_t waybillBare(const QString &textIn, std::vector<BareRow> *out = nullptr)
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
        // The quantity and price here, like the ids, are converted in the walk so that the
        // baseline does more than visit nodes.
        r.a = text(p, "FARegId", wb);
        r.price = Currency::fromString(text(p, "Price", wb));
        r.quantity = text(p, "Quantity", wb).toDouble();
        // Three levels are walked: 50 boxes in a position, 20 marks in a box. The box number is
        // read once per box and copied into the pair of each of its marks, because the Marks table
        // takes mark and box together. InformF2, MarkInfo and amclist have to exist, as they do in
        // makeWaybill's text.
        for (xmlNodePtr box = child(child(p, "InformF2", wb), "MarkInfo", ce)->children; box; box = box->next) {
            if (!is(box, "boxpos", ce))
                continue;
            const QString number = text(box, "boxnumber", ce);
            // An amc element without content is passed over and so does not count as a mark.
            for (xmlNodePtr m = child(box, "amclist", ce)->children; m; m = m->next)
                if (is(m, "amc", ce) && m->children)
                    r.marks.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(m->children->content)), number);
        }
        r.b = text(child(p, "InformF2", wb), "F2RegId", ce);
        // Identity travels in shortName; the waybill stores write it to TTNRows.Identity from
        // there.
        r.shortName = text(p, "Identity", wb);
        marks += r.marks.size();
        rows.push_back(std::move(r));
    }
    xmlFreeDoc(doc);
    if (out)
        *out = std::move(rows);
    return marks;
}

// DocType and XML are set before Parse, which takes no arguments and works from the object's
// fields. The document is built and destroyed within the call, so both are part of the measured
// time.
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
    // Counts marks rather than rows, to be comparable with what waybillBare returns.
    return size_t(ttn.MarksCount());
}

void BM_RestsBare_5000(benchmark::State &state)
{
    // DoNotOptimize keeps the compiler from discarding a result that nothing else reads.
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

// The function names double as benchmark names, and main passes them to PrintRatio as strings.
// Renaming a benchmark means changing its string there as well.
BENCHMARK(BM_RestsBare_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseRests_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WaybillBare_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseTTN4_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- the store: SaveDoc of both documents, parse included, into a fresh EgaisDB.db (and a fresh PostgreSQL
// database), beside the bare parse plus bare prepared inserts of the same rows in one transaction ---

struct StoreFixture {
    // Declared first and therefore destroyed last: the options are released before the directory
    // holding their file is removed.
    QTemporaryDir dir;
    std::unique_ptr<TOptions> options;
    QString file;
    db::ConnectionDef pgServer, pgDef;
    // The process id keeps two runs on one server from meeting in the same database.
    QString pgName = QStringLiteral("mvbench_egais_%1").arg(QCoreApplication::applicationPid());

    StoreFixture()
    {
        options = std::make_unique<TOptions>(dir.filePath("EgaisOptions.db"), EncryptedFile::keyFromText("bench key of the EGAIS store"));
        // Options is a global pointer to an object this fixture owns, so it may be used only while
        // the fixture lives.
        Options = options.get();
        file = dir.filePath("EgaisDB.db");
        // The PostgreSQL database is created once, over a connection to the server's own
        // definition; pgDef then points at the new one, and fresh() empties it for each run.
        // template0 is named because PostgreSQL lets a new database choose its encoding freely
        // only from that template.
        if (pg()) {
            pgServer = db::ConnectionDef::postgresFromConnInfo(qEnvironmentVariable("MIRVALT_TEST_PG"));
            db::Connection c(pgServer);
            c.execScript("create database " + pgName + " template template0 encoding 'UTF8'");
            pgDef = pgServer.withDatabase(pgName);
        }
    }
    ~StoreFixture()
    {
        // Connects through pgServer since a database cannot be dropped from a session inside it.
        // The force option ends sessions still open on it, which would otherwise make the drop
        // fail.
        if (pg()) {
            db::Connection c(pgServer);
            c.execScript("drop database if exists " + pgName + " with (force)");
        }
    }
    // Tells whether the variable exists, not whether it has a useful value: one set to nothing
    // still turns the PostgreSQL part on.
    static bool pg() { return qEnvironmentVariableIsSet("MIRVALT_TEST_PG"); }
    // A fresh database of the schema the program makes, as the named definition.
    void fresh(bool postgres)
    {
        // Clears the XML folder next to the database file, so no run starts with files left there
        // by the one before.
        QDir(dir.filePath("XML")).removeRecursively();
        // The named definition is removed first and added again after the tables have been
        // created, so the name refers to a finished schema by the time fresh() returns.
        db::ConnectionDefs::instance().clear();
        if (postgres) {
            db::Connection c(pgDef);
            // Dropping the schema takes all its tables at once and leaves the database itself in
            // place, so the definition in pgDef stays usable.
            c.execScript("drop schema public cascade; create schema public;");
            CreateEGAISTables(c);
            db::ConnectionDefs::instance().add("MIRVALT-EGAIS", pgDef);
        } else {
            // SQLite keeps its write-ahead log and shared-memory index in files beside the
            // database. They belong to the old file and must go with it, or the new database would
            // start next to a foreign log. Removing a file that is not there just returns false.
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(file + QLatin1String(suffix));
            // This connection closes at the end of the branch, before the caller opens its own and
            // before any timing resumes.
            db::Connection c(db::ConnectionDef::sqlite(file));
            CreateEGAISTables(c);
            db::ConnectionDefs::instance().add("MIRVALT-EGAIS", db::ConnectionDef::sqlite(file));
        }
        // The options live in their own file, which fresh() does not recreate. The rests date of
        // the owner used by saveRestsDoc is set back to a null date, so that nothing kept there
        // carries over into the next iteration.
        Options->SetRestsDate("030000000001", 1, QDateTime());
    }
};

StoreFixture &store()
{
    // Created on the first call, which comes from main after the application object exists, and
    // destroyed at program exit, when the PostgreSQL database is dropped.
    static StoreFixture f;
    return f;
}

// Hands over the raw XML without calling Parse: the parse happens inside SaveDoc, and doc.Rows is
// read afterwards.
int saveRestsDoc(TDBEGAISDataModule &m)
{
    TEGAISRests doc;
    doc.DocType = 5;
    doc.Adres = "opt/out/ReplyRests_v2/1";
    doc.XML = rests();
    m.SaveDoc("030000000001", doc, false);
    return int(doc.Rows.size());
}

int saveWaybillDoc(TDBEGAISDataModule &m)
{
    TEGAISTTN ttn;
    ttn.DocType = 0;
    ttn.Adres = "opt/out/WayBill_v4/1";
    ttn.XML = waybill();
    // Unlike the rests, the waybill is parsed here, because the ids below have to be set on its
    // rows between the parse and the save.
    ttn.Parse();
    // As from its Form B notice (FillTTNRegID): the waybill's id and each row's Form B.
    ttn.RegID = "TTN-0042";
    for (auto &row : ttn.Rows)
        row->BRegID = QStringLiteral("FB-") + row->Identity;
    m.SaveDoc("030000000002", ttn, false);
    return ttn.MarksCount();
}

// The save function is a template argument, so one loop serves both documents and both databases.
// Emptying the database and connecting are left out of the time; the save is in it, and so is the
// destruction of m at the end of the iteration.
template <int (*Save)(TDBEGAISDataModule &)>
void BM_SaveDoc(benchmark::State &state, bool postgres)
{
    for (auto _ : state) {
        state.PauseTiming();
        store().fresh(postgres);
        // A new module is made for each iteration after fresh(), so none is still holding the
        // database when fresh() deletes it.
        TDBEGAISDataModule m;
        m.ConnectDB(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Save(m));
    }
}

// One prepared statement per table; values as text, keys read back.
struct BareSqlite {
    sqlite3 *db = nullptr;
    explicit BareSqlite(const QString &file)
    {
        // Opened without SQLITE_OPEN_CREATE: the file and its tables must already have been made
        // by StoreFixture::fresh().
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // In WAL mode with synchronous=FULL each commit syncs the log to disk. The bare stores
        // therefore do all their inserts in one transaction and pay for that once.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    // The statements made by prepare() are not tracked here; the caller finalizes them before this
    // object goes.
    ~BareSqlite() { sqlite3_close_v2(db); }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
    // Parameters count from 1, hence the increment before the bind. The number of values has to
    // match the statement's parameters, since reset does not clear bindings and one left out would
    // keep its value from the previous row. SQLITE_TRANSIENT makes SQLite take its own copy of
    // each value.
    static void run(sqlite3_stmt *st, std::initializer_list<QByteArray> values)
    {
        int i = 0;
        for (const QByteArray &v : values)
            sqlite3_bind_text(st, ++i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // Gives the key of the latest insert on this connection, as text ready to be bound. It has to
    // be read before the next insert of any kind replaces it.
    QByteArray lastId() const { return QByteArray::number(sqlite3_last_insert_rowid(db)); }
};

QByteArray u8(const QString &s)
{
    return s.toUtf8();
}

// The bare parse is part of the measured work, followed by one transaction with one prepared
// statement per table. Each product is inserted before its Rests and Party rows, which need its
// key.
size_t restsBareStore(const QString &file)
{
    std::vector<BareRow> rows;
    restsBare(rests(), &rows);
    BareSqlite b(file);
    sqlite3_exec(b.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *org = b.prepare("insert into EGAISContragents(ClientRegId, FullName, ShortName, INN, KPP, AdresCountry, "
                                  "AdresRegionCode, AdresDescription) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    sqlite3_stmt *prod = b.prepare("insert into EGAISProducts(UnitType, AlcCod, FullName, ShortName, Capacity, AlcVolume, "
                                   "ProductVCode, ProducerCod) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    sqlite3_stmt *rest = b.prepare("insert into Rests(FSRARID, ProductCod, Registr, RestsDate, FormARegID, FormBRegID, Quantity) "
                                   "values(?1, ?2, '1', '2024-03-05 00:00:00', ?3, ?4, ?5)");
    sqlite3_stmt *doc = b.prepare("insert into Docs(FSRARID, DocDate, DocType, Adres, Parsed) values(?1, ?2, '5', ?3, '1')");
    sqlite3_stmt *party = b.prepare("insert into Party(ProductCod, FormARegID, FormBRegID, BottlingDate) values(?1, ?2, ?3, NULL)");
    // The first row speaks for all: the 5000 positions name the same producer, so one contragent
    // is inserted and its key goes into each product.
    BareSqlite::run(org, {u8(rows[0].producer), u8(rows[0].producerName), u8(rows[0].producerShort), u8(rows[0].inn),
                          u8(rows[0].kpp), u8(rows[0].country), u8(rows[0].region), u8(rows[0].address)});
    const QByteArray producer = b.lastId();
    for (const BareRow &r : rows) {
        BareSqlite::run(prod, {u8(r.unit), u8(r.alc), u8(r.full), u8(r.shortName), u8(r.capacity), u8(r.volume), u8(r.kind), producer});
        const QByteArray product = b.lastId();
        // QByteArray::number writes a double with six significant digits. The largest quantity,
        // 4999.5, needs five; from 100,000 positions on the half would be lost.
        BareSqlite::run(rest, {"030000000001", product, u8(r.a), u8(r.b), QByteArray::number(r.quantity)});
        BareSqlite::run(party, {product, u8(r.a), u8(r.b)});
    }
    BareSqlite::run(doc, {"030000000001", "2024-03-05 10:11:12", "opt/out/ReplyRests_v2/1"});
    // Statements are released before the connection closes, so sqlite3_close_v2 can free it at
    // once.
    for (sqlite3_stmt *st : {org, prod, rest, doc, party})
        sqlite3_finalize(st);
    sqlite3_exec(b.db, "COMMIT", nullptr, nullptr, nullptr);
    return rows.size();
}

// Keys flow from the header down: the shipper's into TTN, the waybill's into its rows and the
// document, each row's into its marks. Each mark is written twice, to TTNMarks under its row and
// to Marks with its box. That makes 2 contragents, 1 waybill, 10 each of products, rows and
// parties, 20,000 marks and 1 document: 20,034 inserts.
size_t waybillBareStore(const QString &file)
{
    std::vector<BareRow> rows;
    const size_t marks = waybillBare(waybill(), &rows);
    BareSqlite b(file);
    sqlite3_exec(b.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *org = b.prepare("insert into EGAISContragents(ClientRegId) values(?1)");
    sqlite3_stmt *prod = b.prepare("insert into EGAISProducts(UnitType, AlcCod, FullName) values(?1, ?2, ?3)");
    sqlite3_stmt *ttn = b.prepare("insert into TTN(FSRARID, TTNNum, TTNDate, RegID, ShipperCod, RowCount, StatusCod, "
                                  "EGAISStatusCod, Accepted) values('030000000002', 'ТН-0042', '2024-02-29 00:00:00', "
                                  "'TTN-0042', ?1, '10', '0', '0', '0')");
    sqlite3_stmt *row = b.prepare("insert into TTNRows(TTNCod, RowNum, Identity, FormARegID, FormBRegID, Price, Quantity, "
                                  "RealCount, Checked, ProductCod) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, '-1', '0', ?8)");
    sqlite3_stmt *mark = b.prepare("insert into TTNMarks(RowCod, Mark, FormARegID, FormBRegID, Checked) values(?1, ?2, ?3, ?4, '0')");
    sqlite3_stmt *party = b.prepare("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) "
                                    "values(?1, ?2, ?3, '0', '2024-02-29 00:00:00')");
    sqlite3_stmt *stock = b.prepare("insert into Marks(Status, FormBRegID, Mark, BoxID) values('0', ?1, ?2, ?3)");
    sqlite3_stmt *doc = b.prepare("insert into Docs(FSRARID, DocDate, DocType, Adres, RegID, TTNCod, Parsed, XML) "
                                  "values('030000000002', '2024-02-29 00:00:00', '0', 'opt/out/WayBill_v4/1', 'TTN-0042', ?1, '1', ?2)");
    BareSqlite::run(org, {"010000000001"});
    // The shipper's key is taken before the consignee goes in, because lastId() would then return
    // the consignee's. The consignee's own key is not needed.
    const QByteArray shipper = b.lastId();
    BareSqlite::run(org, {"030000000002"});
    BareSqlite::run(ttn, {shipper});
    const QByteArray ttnCod = b.lastId();
    int n = 0;
    for (const BareRow &r : rows) {
        BareSqlite::run(prod, {u8(r.unit), u8(r.alc), u8(r.full)});
        const QByteArray product = b.lastId();
        // RowNum counts from 0 while Identity counts from 1, so the first position is stored as
        // RowNum 0 with Identity 1.
        BareSqlite::run(row, {ttnCod, QByteArray::number(n++), u8(r.shortName), u8(r.a), u8(r.b), u8(r.price.toString()),
                              QByteArray::number(r.quantity), product});
        // Form ids are converted once per position and shared by its 1000 marks, instead of being
        // encoded again for each.
        const QByteArray rowCod = b.lastId(), a = u8(r.a), fb = u8(r.b);
        for (const auto &[code, box] : r.marks)
            BareSqlite::run(mark, {rowCod, u8(code), a, fb});
        BareSqlite::run(party, {product, a, fb});
        for (const auto &[code, box] : r.marks)
            BareSqlite::run(stock, {fb, u8(code), u8(box)});
    }
    // Written last, when the waybill's key is known, and with the full XML text as one value.
    BareSqlite::run(doc, {ttnCod, u8(waybill())});
    for (sqlite3_stmt *st : {org, prod, ttn, row, mark, party, stock, doc})
        sqlite3_finalize(st);
    sqlite3_exec(b.db, "COMMIT", nullptr, nullptr, nullptr);
    return marks;
}

// Only the reset of the database is left out of the time. Bare opens and closes its own
// connection, so that is measured together with the parse and the inserts.
template <size_t (*Bare)(const QString &)>
void BM_BareStore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        store().fresh(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Bare(store().file));
    }
}

// Plain functions around the templates, so that the BENCHMARK macro registers them under the
// simple names that PrintRatio is given.
void BM_SaveDocRests_5000(benchmark::State &state) { BM_SaveDoc<saveRestsDoc>(state, false); }
void BM_SaveDocWaybill_10000Marks(benchmark::State &state) { BM_SaveDoc<saveWaybillDoc>(state, false); }
void BM_RestsBareStore_5000(benchmark::State &state) { BM_BareStore<restsBareStore>(state); }
void BM_WaybillBareStore_10000Marks(benchmark::State &state) { BM_BareStore<waybillBareStore>(state); }

BENCHMARK(BM_RestsBareStore_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SaveDocRests_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WaybillBareStore_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SaveDocWaybill_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);

// --- PostgreSQL: the same stores against the bare parse plus prepared inserts in libpq's pipeline mode ---

struct BarePg {
    // Owned by this object: opened in the constructor and closed by PQfinish in the destructor.
    PGconn *conn;
    explicit BarePg(const db::ConnectionDef &def)
    {
        QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(def.host, def.port, def.database, def.user);
        // Without a password in the string libpq falls back on its own sources, such as PGPASSWORD
        // or the password file.
        if (!def.password.isEmpty())
            info += QStringLiteral(" password=") + def.password;
        conn = PQconnectdb(info.toUtf8().constData());
    }
    ~BarePg() { PQfinish(conn); }
    // PQexec is not allowed in pipeline mode, so begin and commit are sent through here between
    // calls of pipeline(), which leaves that mode before it returns.
    void exec(const char *sql) { PQclear(PQexec(conn, sql)); }
    // No parameter types are given, so the server infers them from the columns. That is why all
    // values can be sent as text.
    void prepare(const char *name, const char *sql) { PQclear(PQprepare(conn, name, sql, 0, nullptr)); }
    // Every row sent before the answers are read, two windows under way at most; the first column of each
    // answer into keys when asked.
    void pipeline(const char *name, const std::vector<std::vector<QByteArray>> &rows, std::vector<QByteArray> *keys = nullptr)
    {
        // Up to 512 rows may be unanswered, and answers are read 256 at a time. With 1000 rows,
        // 512 are sent and 256 read, then sending reaches 768 and reading 512, then the last 232
        // go out with the sync and everything left is read.
        constexpr int Window = 256;
        const int total = int(rows.size());
        PQenterPipelineMode(conn);
        int sent = 0, received = 0;
        std::vector<const char *> values;
        while (received < total) {
            // The bound matters on a blocking connection: if the client kept sending without
            // reading, the server could stall on its unread answers while the client stalled on
            // its full send buffer.
            while (sent < total && sent - received < 2 * Window) {
                values.clear();
                // The pointers refer to the caller's rows, which outlive the send. QByteArray data
                // ends in a zero byte, as libpq expects of text values when no lengths are passed.
                for (const QByteArray &v : rows[size_t(sent)])
                    values.push_back(v.constData());
                PQsendQueryPrepared(conn, name, int(values.size()), values.data(), nullptr, nullptr, 0);
                ++sent;
            }
            const bool last = sent == total;
            // A flush request makes the server deliver the answers so far without ending the
            // pipeline; the sync closes it after the last row. Since the callers have sent begin,
            // the sync does not commit; without that, the batch would be committed at this point.
            last ? PQpipelineSync(conn) : PQsendFlushRequest(conn);
            PQflush(conn);
            const int until = last ? sent : received + Window;
            for (; received < until; ++received) {
                // libpq returns two things per statement: its result, then a null that marks its
                // end. Both must be fetched, or the next row's answer would be read out of step.
                PGresult *r = PQgetResult(conn);
                // Answers come in the order of sending, so keys[i] belongs to rows[i]. Only
                // statements with a returning clause have a row to read here.
                if (keys && PQntuples(r) > 0)
                    keys->push_back(QByteArray(PQgetvalue(r, 0, 0)));
                PQclear(r);
                PQclear(PQgetResult(conn));
            }
        }
        PQclear(PQgetResult(conn));   // the sync
        // Pipeline mode can be left only when all results have been consumed, which is why the
        // sync's own result is read first.
        PQexitPipelineMode(conn);
    }
};

// Inserts table by table, not position by position as the SQLite store does: a key comes back only
// when a pipeline has been read, so the producer goes first, then all products, then the rows that
// refer to them.
size_t restsBarePg(const db::ConnectionDef &def)
{
    std::vector<BareRow> rows;
    restsBare(rests(), &rows);
    BarePg b(def);
    // The returning clause does the work of lastId() in the SQLite store; only the tables whose
    // keys are used later have it.
    b.prepare("org", "insert into EGAISContragents(ClientRegId, FullName, ShortName, INN, KPP, AdresCountry, AdresRegionCode, "
                     "AdresDescription) values($1, $2, $3, $4, $5, $6, $7, $8) returning Cod");
    b.prepare("prod", "insert into EGAISProducts(UnitType, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, "
                      "ProducerCod) values($1, $2, $3, $4, $5, $6, $7, $8) returning Cod");
    b.prepare("rest", "insert into Rests(FSRARID, ProductCod, Registr, RestsDate, FormARegID, FormBRegID, Quantity) "
                      "values($1, $2, 1, '2024-03-05', $3, $4, $5)");
    b.prepare("doc", "insert into Docs(FSRARID, DocDate, DocType, Adres, Parsed) values($1, $2, 5, $3, true)");
    b.prepare("party", "insert into Party(ProductCod, FormARegID, FormBRegID) values($1, $2, $3)");
    b.exec("begin");
    std::vector<QByteArray> producer, products;
    const BareRow &f = rows[0];
    b.pipeline("org", {{u8(f.producer), u8(f.producerName), u8(f.producerShort), u8(f.inn), u8(f.kpp), u8(f.country), u8(f.region),
                        u8(f.address)}},
               &producer);
    std::vector<std::vector<QByteArray>> batch;
    batch.reserve(rows.size());
    for (const BareRow &r : rows)
        batch.push_back({u8(r.unit), u8(r.alc), u8(r.full), u8(r.shortName), u8(r.capacity), u8(r.volume), u8(r.kind), producer[0]});
    b.pipeline("prod", batch, &products);
    // clear() keeps the memory reserved above, so the same vector is filled again for the next
    // table.
    batch.clear();
    // products holds its keys in the order of rows, so the shared index joins each position to its
    // product.
    for (size_t i = 0; i < rows.size(); ++i)
        batch.push_back({"030000000001", products[i], u8(rows[i].a), u8(rows[i].b), QByteArray::number(rows[i].quantity)});
    b.pipeline("rest", batch);
    batch.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        batch.push_back({products[i], u8(rows[i].a), u8(rows[i].b)});
    b.pipeline("party", batch);
    b.pipeline("doc", {{"030000000001", "2024-03-05 10:11:12", "opt/out/ReplyRests_v2/1"}});
    b.exec("commit");
    return rows.size();
}

// Writes the rows of waybillBareStore in an order that suits pipelines: contragents, products and
// the waybill, then the rows with keys from the last two, then marks, parties and stock, and the
// document at the end.
size_t waybillBarePg(const db::ConnectionDef &def)
{
    std::vector<BareRow> rows;
    const size_t marks = waybillBare(waybill(), &rows);
    BarePg b(def);
    b.prepare("org", "insert into EGAISContragents(ClientRegId) values($1) returning Cod");
    b.prepare("prod", "insert into EGAISProducts(UnitType, AlcCod, FullName) values($1, $2, $3) returning Cod");
    b.prepare("ttn", "insert into TTN(FSRARID, TTNNum, TTNDate, RegID, ShipperCod, RowCount, StatusCod, EGAISStatusCod, Accepted) "
                     "values('030000000002', 'ТН-0042', '2024-02-29', 'TTN-0042', $1, 10, 0, 0, false) returning Cod");
    b.prepare("row", "insert into TTNRows(TTNCod, RowNum, Identity, FormARegID, FormBRegID, Price, Quantity, RealCount, Checked, "
                     "ProductCod) values($1, $2, $3, $4, $5, $6, $7, -1, false, $8) returning Cod");
    b.prepare("mark", "insert into TTNMarks(RowCod, Mark, FormARegID, FormBRegID, Checked) values($1, $2, $3, $4, false)");
    b.prepare("party", "insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) values($1, $2, $3, false, "
                       "'2024-02-29')");
    b.prepare("stock", "insert into Marks(Status, FormBRegID, Mark, BoxID) values(0, $1, $2, $3)");
    b.prepare("doc", "insert into Docs(FSRARID, DocDate, DocType, Adres, RegID, TTNCod, Parsed, XML) values('030000000002', "
                     "'2024-02-29', 0, 'opt/out/WayBill_v4/1', 'TTN-0042', $1, true, $2)");
    b.exec("begin");
    std::vector<QByteArray> orgs, products, ttn, rowKeys;
    b.pipeline("org", {{"010000000001"}, {"030000000002"}}, &orgs);
    std::vector<std::vector<QByteArray>> batch;
    for (const BareRow &r : rows)
        batch.push_back({u8(r.unit), u8(r.alc), u8(r.full)});
    b.pipeline("prod", batch, &products);
    // orgs[0] is the shipper, as it was sent first in the batch above.
    b.pipeline("ttn", {{orgs[0]}}, &ttn);
    batch.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        batch.push_back({ttn[0], QByteArray::number(qulonglong(i)), u8(rows[i].shortName), u8(rows[i].a), u8(rows[i].b),
                         u8(rows[i].price.toString()), QByteArray::number(rows[i].quantity), products[i]});
    b.pipeline("row", batch, &rowKeys);
    batch.clear();
    // One pass over the marks fills the batches of both mark tables; they are gathered separately
    // because each pipeline() call runs a single statement.
    std::vector<std::vector<QByteArray>> parties, stock;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QByteArray a = u8(rows[i].a), fb = u8(rows[i].b);
        for (const auto &[code, box] : rows[i].marks) {
            batch.push_back({rowKeys[i], u8(code), a, fb});
            stock.push_back({fb, u8(code), u8(box)});
        }
        parties.push_back({products[i], a, fb});
    }
    b.pipeline("mark", batch);
    b.pipeline("party", parties);
    b.pipeline("stock", stock);
    b.pipeline("doc", {{ttn[0], u8(waybill())}});
    b.exec("commit");
    return marks;
}

// The same loop as BM_BareStore, with the store function taking a connection definition instead of
// a file.
template <size_t (*Bare)(const db::ConnectionDef &)>
void BM_BareStorePg(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        store().fresh(true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Bare(store().pgDef));
    }
}

void BM_SaveDocRestsPg_5000(benchmark::State &state) { BM_SaveDoc<saveRestsDoc>(state, true); }
void BM_SaveDocWaybillPg_10000Marks(benchmark::State &state) { BM_SaveDoc<saveWaybillDoc>(state, true); }
void BM_RestsBarePg_5000(benchmark::State &state) { BM_BareStorePg<restsBarePg>(state); }
void BM_WaybillBarePg_10000Marks(benchmark::State &state) { BM_BareStorePg<waybillBarePg>(state); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Comes before the first parse, which is the check on the next line.
    TXMLSafeParser::Init();
    // Stops before measuring if the readers do not find the expected 5,000 positions and 10,000
    // marks, as a ratio between different amounts of work would mean nothing. These calls also
    // build both texts ahead of the benchmarks.
    if (restsParser(rests()) != 5000 || waybillParser(waybill()) != 10000 || waybillBare(waybill()) != 10000) {
        std::fprintf(stderr, "the readers disagree\n");
        return 1;
    }
    // Both stores write the same rows.
    for (bool bare : {false, true}) {
        // Four passes in all: each store with the rests (doc 0) and the waybill (doc 1), each in a
        // fresh SQLite database. The PostgreSQL stores are not counted here.
        for (int doc = 0; doc < 2; ++doc) {
            store().fresh(false);
            if (bare) {
                doc == 0 ? restsBareStore(store().file) : waybillBareStore(store().file);
            } else {
                // The module's scope ends before the counting, so the query below uses a
                // connection of its own and sees what was really committed.
                TDBEGAISDataModule m;
                m.ConnectDB(false);
                doc == 0 ? saveRestsDoc(m) : saveWaybillDoc(m);
            }
            // Opened by the name fresh() registered, which points at the same file the bare store
            // was given by path.
            db::Connection c(QStringLiteral("MIRVALT-EGAIS"));
            const int want = doc == 0 ? 5000 : 10000;
            const char *const tables[] = {"Rests", "TTNMarks"};
            const int got = c.query(QStringLiteral("select count(*) from %1").arg(tables[doc])).scalar().toInt();
            const int stock = c.query(QStringLiteral("select count(*) from Marks")).scalar().toInt();
            // Marks is compared for the waybill alone, because the rests document carries no
            // marks.
            if (got != want || (doc == 1 && stock != want)) {
                std::fprintf(stderr, "the stores disagree: %d rows of %d, %d marks (%s)\n", got, want, stock, bare ? "bare" : "SaveDoc");
                return 1;
            }
        }
    }
    benchratio::Initialize(&argc, argv);
    // Registered at run time, since the BENCHMARK macro would list these before main could look at
    // the environment.
    if (StoreFixture::pg()) {
        benchmark::RegisterBenchmark("BM_RestsBarePg_5000", BM_RestsBarePg_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
        benchmark::RegisterBenchmark("BM_SaveDocRestsPg_5000", BM_SaveDocRestsPg_5000)->Unit(benchmark::kMillisecond)->Repetitions(5);
        benchmark::RegisterBenchmark("BM_WaybillBarePg_10000Marks", BM_WaybillBarePg_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);
        benchmark::RegisterBenchmark("BM_SaveDocWaybillPg_10000Marks", BM_SaveDocWaybillPg_10000Marks)->Unit(benchmark::kMillisecond)->Repetitions(5);
    } else {
        std::printf("MIRVALT_TEST_PG is not set: the PostgreSQL store figures are skipped\n");
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two parse ratios are taken by CPU time, parsing being processor work in memory; the
    // store ratios below do not ask for it, as waiting for the disk or the server is part of what
    // a store costs.
    reporter.PrintRatio("ParseRests 5,000 positions / bare libxml2", "BM_ParseRests_5000", "BM_RestsBare_5000", 2, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("ParseTTN4 10,000 marks / bare libxml2", "BM_ParseTTN4_10000Marks", "BM_WaybillBare_10000Marks", 2, TRatioReporter::By::CpuTime);
    reporter.PrintRatio("SaveDoc rests 5,000 / bare parse+sqlite3", "BM_SaveDocRests_5000", "BM_RestsBareStore_5000", 2);
    reporter.PrintRatio("SaveDoc waybill 10,000 marks / bare", "BM_SaveDocWaybill_10000Marks",
                        "BM_WaybillBareStore_10000Marks", 2);
    reporter.PrintRatio("PostgreSQL SaveDoc rests 5,000 / bare pipeline", "BM_SaveDocRestsPg_5000", "BM_RestsBarePg_5000", 2);
    reporter.PrintRatio("PostgreSQL SaveDoc waybill / bare pipeline", "BM_SaveDocWaybillPg_10000Marks",
                        "BM_WaybillBarePg_10000Marks", 2);
    benchmark::Shutdown();
    return 0;
}
