/*
 * Stores replies with stock balances, answers questions about stock, and keeps the Party table,
 * which says for each FormB what product it holds and whether it is marked. A reply replaces the
 * rows of its own day and register, and then the day is recorded in Options; most stock queries
 * start from that recorded day, separately for registers 1 and 2. Documents reach Party through
 * SaveParty, which also passes marks on to SaveMarks. The loading methods append to the rows of
 * the document they are given and do not clear it. The refresh methods at the end load stored
 * documents and send them through SaveParty again.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/barcodeutils.h"
#include "core/db/batch.h"
#include "core/db/sqltext.h"
#include "core/settings/options.h"
#include "egais/dbegaissupport.h"

#include <QHash>
#include <algorithm>

using namespace egaisdb;

namespace {

// LoadQueryProduct reads these columns by name, so a column it needs must be here and in the list
// of the same name in dbegaisreferences.cpp.
const QString ProductColumns = QStringLiteral(
    "EGAISProducts.Cod, EGAISProducts.AlcCod, EGAISProducts.UnitType, EGAISProducts.ProductVCode, EGAISProducts.ShortName, "
    "EGAISProducts.FullName, EGAISProducts.Capacity, EGAISProducts.AlcVolume, EGAISProducts.ProducerCod, "
    "EGAISProducts.PriceZak, EGAISProducts.Price, EGAISProducts.ImporterCod");
// Rests.Cod is renamed because ProductColumns already yields a Cod, and LoadQueryProduct must find
// the product's key under that name.
const QString RestsColumns = QStringLiteral(
    "Rests.Cod as RestsCod, Rests.FSRARID, Rests.ProductCod, Rests.RestsDate, Rests.Registr, Rests.FormARegID, Rests.FormBRegID, "
    "Rests.Quantity");
// Each register on its own current day.
const QString BothRegistersCondition = QStringLiteral(
    "((Rests.Registr = 1 and Rests.RestsDate = :Day1) or (Rests.Registr = 2 and Rests.RestsDate = :Day2))");

// The day of the latest reply recorded for this register. The result goes through dayStart because
// SaveRests writes RestsDate the same way and the queries compare for equality.
QDateTime currentDay(const QString &FSRARID, int registr)
{
    return dayStart(Options->GetRestsDate(FSRARID, registr));
}

// Belongs to BothRegistersCondition: a query that uses the condition has to bind Day1 and Day2,
// here or as GetLastRestsQuery does.
void bindBothDays(db::Query &q, const QString &FSRARID)
{
    q.bind("Day1", currentDay(FSRARID, 1)).bind("Day2", currentDay(FSRARID, 2));
}

// Reads a column that may be absent from the query and gives an empty string then. The grouped
// select, for instance, has no FormARegID or FormBRegID.
QString text(const db::Query &q, const char *column)
{
    const int i = q.fieldIndex(QLatin1String(column));
    return i < 0 ? QString() : q[i].toString();
}

} // namespace

// Replaces the stored balances of one FSRARID, day and register with those of the reply. A reply
// without a date returns false before anything is deleted. A SetRegistr above 0 overrides the
// register found by parsing.
bool TDBEGAISDataModule::SaveRests(const QString &FSRARID, TEGAISRests &Rests, int SetRegistr)
{
    // Switches the contragent cache on for this call alone. The destructor also runs on an early
    // return or an exception, so cached contragents do not outlive the call and hide later changes
    // in the table.
    struct CacheScope {
        TDBEGAISDataModule &m;
        explicit CacheScope(TDBEGAISDataModule &module) : m(module) { m.m_contragentCacheOn = true; }
        ~CacheScope()
        {
            m.m_contragentCacheOn = false;
            m.m_contragentCache.clear();
        }
    } cache(*this);
    try {
        Rests.Parse();
        if (isZero(Rests.DocDate))
            return false;
        if (SetRegistr > 0)
            Rests.Registr = SetRegistr;
        const QDateTime day = dayStart(Rests.DocDate);
        // Comes before the insert, so saving the same reply twice does not double the quantities.
        // It uses Rests.Registr and therefore has to follow the override above.
        ClearRests(FSRARID, day, Rests.Registr);
        // For these two types a product already stored is loaded instead of overwritten with the
        // reply's data. A product not yet known is saved under a placeholder name, so that the
        // balance row has a key to refer to.
        const bool mini = Rests.DocType == 37 || Rests.DocType == 38;
        db::Batch rows{QStringLiteral("ProductCod"), QStringLiteral("FormARegID"), QStringLiteral("FormBRegID"),
                       QStringLiteral("Quantity")};
        rows.reserve(int(Rests.Rows.size()));
        // On PostgreSQL each statement is a round trip: the products go out batched.
        const bool batched = !mini && Database.isPostgres();
        // Must run before the loop, which reads Product.Cod of each row; this call is what sets it
        // on PostgreSQL.
        if (batched)
            saveRowProductsBatched(Rests.Rows);
        for (auto &row : Rests.Rows) {
            if (mini) {
                if (!LoadProduct(row->Product.AlcCod, row->Product)) {
                    row->Product.FullName = QStringLiteral("Новый товар. Ждет обновления справочника ЕГАИС");
                    SaveProduct(row->Product, true);
                }
            } else if (!batched) {
                SaveProduct(row->Product, true);
            }
            rows.add({row->Product.Cod, row->ARegID, row->BRegID, row->Quantity});
        }
        // A reply without rows inserts nothing, yet its date is still queued below. The day then
        // becomes current with no stock, instead of the previous day's stock staying in view.
        if (!rows.isEmpty()) {
            db::Query insert(Database, QStringLiteral("insert into Rests(FSRARID, ProductCod, Registr, RestsDate, FormARegID, FormBRegID, "
                                                      "Quantity) values(:FSRARID, :ProductCod, :Registr, :RestsDate, :FormARegID, "
                                                      ":FormBRegID, :Quantity)"));
            insert.bind("FSRARID", FSRARID).bind("Registr", Rests.Registr).bind("RestsDate", day);
            insert.executeBatch(rows);
        }
        // Queued after the insert, so a failed save does not move the current day to one without
        // rows.
        m_pendingRestsDates.push_back({FSRARID, Rests.Registr, Rests.DocDate});
        // While m_saveDocDepth is not 0 the date stays in the queue and readers go on using the
        // previous day.
        if (m_saveDocDepth == 0)
            applyRestsDates();
        return true;
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SaveRests"), RestsPrefix);
    }
}

// Does for all rows at once what SaveProduct does for one, in PostgreSQL's own SQL. Products are
// sorted into new and known ones, new ones get keys drawn in advance, and two batches write them.
// Afterwards Product.Cod is set for each row with an AlcCod; rows without one are passed over.
void TDBEGAISDataModule::saveRowProductsBatched(TEGAISRowList &rows)
{
    try {
        QHash<QString, int> known;
        {
            db::Query q(Database, QStringLiteral("select Cod, AlcCod from EGAISProducts order by Cod"));
            while (q.next())
                known.insert(q[1].toString(), q[0].toInt());   // later rows never replace the first
        }
        std::vector<TEGAISProduct *> fresh;
        std::vector<TEGAISProduct *> updates;
        // Maps an alcohol code to its position in fresh, so that a repeated code can find the key
        // of its first occurrence.
        QHash<QString, size_t> freshIndex;
        for (auto &row : rows) {
            TEGAISProduct &p = row->Product;
            if (p.AlcCod.isEmpty())
                continue;
            // Sets Producer.Cod, which values reads below. It runs once per row; with the cache
            // switched on by SaveRests, a producer repeated with the same data costs no further
            // queries.
            SaveContragent(p.Producer, true);
            if (const auto it = known.constFind(p.AlcCod); it != known.constEnd()) {
                p.Cod = *it;
                updates.push_back(&p);
            } else if (freshIndex.contains(p.AlcCod)) {
                updates.push_back(&p);   // a code twice in one reply: the later data win, as one by one
            } else {
                freshIndex.insert(p.AlcCod, fresh.size());
                fresh.push_back(&p);
            }
        }
        const QStringList columns{QStringLiteral("Cod"), QStringLiteral("UnitType"), QStringLiteral("AlcCod"),
                                  QStringLiteral("FullName"), QStringLiteral("ShortName"), QStringLiteral("Capacity"),
                                  QStringLiteral("AlcVolume"), QStringLiteral("ProductVCode"), QStringLiteral("ProducerCod"),
                                  QStringLiteral("Price"), QStringLiteral("PriceZak")};
        // The order must match columns exactly, as the values are placed by position. A missing
        // price is passed as NULL: the insert stores it so, and the update's coalesce keeps the
        // old price.
        auto values = [](const TEGAISProduct &p) {
            // A zero price never erases a stored one.
            return std::vector<db::Value>{p.Cod, p.UnitType, p.AlcCod, p.FullName, p.ShortName, p.Capacity, p.AlcVolume,
                                          p.ProductVCode, p.Producer.Cod,
                                          p.Price > Currency() ? db::Value(p.Price.toDouble()) : db::Value(),
                                          p.PriceZak > Currency() ? db::Value(p.PriceZak.toDouble()) : db::Value()};
        };
        if (!fresh.empty()) {
            std::vector<int> keys;
            // Draws one key per new product from the table's own sequence in a single query. The
            // keys are then known before the insert and need not be asked for row by row.
            db::Query q(Database, QStringLiteral("select nextval(pg_get_serial_sequence('egaisproducts', 'cod')) "
                                                 "from generate_series(1, :N)"));
            q.bind("N", int(fresh.size()));
            while (q.next())
                keys.push_back(q[0].toInt());
            // Sorting gives the products ascending keys in the order in which they appear in the
            // reply.
            std::sort(keys.begin(), keys.end());
            // The loop below takes keys[i] for each new product, so a short list must stop the
            // save here.
            if (keys.size() != fresh.size())
                throw db::Error(QStringLiteral("Не удалось получить ключи товаров ЕГАИС"));
            db::Batch batch(columns);
            batch.reserve(int(fresh.size()));
            for (size_t i = 0; i < fresh.size(); ++i) {
                fresh[i]->Cod = keys[i];
                batch.add(values(*fresh[i]));
            }
            db::Query insert(Database, QStringLiteral("insert into EGAISProducts(Cod, UnitType, AlcCod, FullName, ShortName, Capacity, "
                                                      "AlcVolume, ProductVCode, ProducerCod, Price, PriceZak) values(:Cod, :UnitType, "
                                                      ":AlcCod, :FullName, :ShortName, :Capacity, :AlcVolume, :ProductVCode, "
                                                      ":ProducerCod, :Price, :PriceZak)"));
            insert.executeBatch(batch);
        }
        // The updates have to follow the insert, since some of them concern rows that the insert
        // has just created.
        if (!updates.empty()) {
            db::Batch batch(columns);
            batch.reserve(int(updates.size()));
            for (TEGAISProduct *p : updates) {
                // Settles codes that occur twice in the reply. If a new code X stands in rows 1
                // and 4, row 1 is in fresh and got its key above, and row 4 takes over that key
                // here. The test on known matters because row 4 may arrive with some other nonzero
                // Cod.
                if (p->Cod == 0 || !known.contains(p->AlcCod))
                    p->Cod = fresh[freshIndex.value(p->AlcCod)]->Cod;
                batch.add(values(*p));
            }
            db::Query update(Database, QStringLiteral("update EGAISProducts set UnitType = :UnitType, AlcCod = :AlcCod, "
                                                      "FullName = :FullName, ShortName = :ShortName, Capacity = :Capacity, "
                                                      "AlcVolume = :AlcVolume, ProductVCode = :ProductVCode, ProducerCod = :ProducerCod, "
                                                      "Price = coalesce(:Price, Price), PriceZak = coalesce(:PriceZak, PriceZak) "
                                                      "where Cod = :Cod"));
            update.executeBatch(batch);
        }
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SaveProduct"), RefPrefix);
    }
}

// Moves the recorded day forward only. With 10 May recorded, a reply for 8 May has its rows stored
// but the current day stays 10 May.
void TDBEGAISDataModule::applyRestsDates()
{
    for (const PendingRestsDate &p : m_pendingRestsDates)
        if (p.Date > Options->GetRestsDate(p.FSRARID, p.Registr))
            Options->SetRestsDate(p.FSRARID, p.Registr, p.Date);
    m_pendingRestsDates.clear();
}

void TDBEGAISDataModule::ClearRests(const QString &FSRARID, const QDateTime &RestsDate, int Registr)
{
    Database.exec(QStringLiteral("delete from Rests where FSRARID = :FSRARID and Registr = :Registr and RestsDate = :RestsDate"),
                  {{QStringLiteral("FSRARID"), FSRARID}, {QStringLiteral("Registr"), Registr},
                   {QStringLiteral("RestsDate"), dayStart(RestsDate)}});
}

// Needs the product columns plus Quantity and Registr in the query; the two FormA and FormB
// columns may be missing.
void TDBEGAISDataModule::appendRestsRow(const db::Query &q, TEGAISRests &aDoc)
{
    auto row = std::make_unique<TEGAISRow>();
    LoadQueryProduct(q, row->Product);
    row->ARegID = text(q, "FormARegID");
    row->BRegID = text(q, "FormBRegID");
    row->Quantity = q["Quantity"].toDouble();
    row->Registr = q["Registr"].toInt();
    aDoc.Rows.push_back(std::move(row));
}

namespace {

// The select of the rests queries over a condition of constants only.
QString restsSelect(const QString &condition, bool Grouped, bool Negative)
{
    QString where = QStringLiteral(" from Rests join EGAISProducts on EGAISProducts.Cod = Rests.ProductCod "
                                   "where Rests.FSRARID = :FSRARID and ") +
                    condition;
    // The filter works on single rows before they are summed. For a product with rows of 5 and -2,
    // the grouped select returns -2, not 3.
    if (Negative)
        where += QStringLiteral(" and Rests.Quantity < 0");
    // A product's registers follow each other: the list joins them into one row.
    return Grouped ? QStringLiteral("select ") + ProductColumns + QStringLiteral(", Rests.Registr, sum(Rests.Quantity) as Quantity") +
                         where + QStringLiteral(" group by ") + ProductColumns +
                         QStringLiteral(", Rests.Registr order by EGAISProducts.FullName, EGAISProducts.Cod, Rests.Registr")
                   : QStringLiteral("select ") + ProductColumns + QStringLiteral(", ") + RestsColumns + where +
                         QStringLiteral(" order by EGAISProducts.FullName, Rests.Cod");
}

} // namespace

// Reads the balances of one given day. Registr 0 means both registers on that same day, unlike
// GetLastRestsQuery, where each register has a day of its own.
db::Query TDBEGAISDataModule::GetRestsQuery(const QString &FSRARID, const QDateTime &RestsDate, int Registr, bool Grouped,
                                            bool Negative)
{
    QString condition = QStringLiteral("Rests.RestsDate = :RestsDate");
    if (Registr != 0)
        condition += QStringLiteral(" and Rests.Registr = :Registr");
    db::Query q(Database, restsSelect(condition, Grouped, Negative));
    q.bind("FSRARID", FSRARID).bind("RestsDate", dayStart(RestsDate));
    // Bound under the same test that put the placeholder into the text; the two must stay in step.
    if (Registr != 0)
        q.bind("Registr", Registr);
    return q;
}

db::Query TDBEGAISDataModule::GetLastRestsQuery(const QString &FSRARID, const QDateTime &aDay, bool Grouped, bool Negative)
{
    // A register that has no reply stored yet is read on aDay.
    auto day = [&](int registr) {
        // This fallback is what sets the method apart from bindBothDays, which uses the recorded
        // date as it is.
        const QDateTime stored = Options->GetRestsDate(FSRARID, registr);
        return dayStart(isZero(stored) ? aDay : stored);
    };
    db::Query q(Database, restsSelect(BothRegistersCondition, Grouped, Negative));
    q.bind("FSRARID", FSRARID).bind("Day1", day(1)).bind("Day2", day(2));
    return q;
}

// Adds the current balances to EGAISRests row by row, ungrouped. For a single register the day
// comes from Options and the query from GetRestsQuery; Registr 0 builds the select for both
// registers below.
void TDBEGAISDataModule::LoadRests(const QString &FSRARID, int Registr, bool Negative, TEGAISRests &EGAISRests)
{
    if (Registr != 0) {
        db::Query q = GetRestsQuery(FSRARID, Options->GetRestsDate(FSRARID, Registr), Registr, false, Negative);
        while (q.next())
            appendRestsRow(q, EGAISRests);
        return;
    }
    // Both registers, each on its own day (the shop's day would miss the
    // warehouse rows whenever the two replies came on different days).
    QString sql = QStringLiteral("select ") + ProductColumns + QStringLiteral(", ") + RestsColumns +
                  QStringLiteral(" from Rests join EGAISProducts on EGAISProducts.Cod = Rests.ProductCod "
                                 "where Rests.FSRARID = :FSRARID and ") +
                  BothRegistersCondition;
    if (Negative)
        sql += QStringLiteral(" and Rests.Quantity < 0");
    sql += QStringLiteral(" order by EGAISProducts.FullName, Rests.Cod");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID);
    bindBothDays(q, FSRARID);
    while (q.next())
        appendRestsRow(q, EGAISRests);
}

// Shared by the two public overloads. productCondition must contain the :Product placeholder, to
// which product is bound, and must come from constants since it becomes part of the SQL.
void TDBEGAISDataModule::loadProductRests(const QString &FSRARID, const QString &productCondition, const db::Value &product,
                                          TEGAISRests &EGAISRests, int aRegistr, const QString &aFormB)
{
    QString sql = QStringLiteral("select ") + ProductColumns + QStringLiteral(", ") + RestsColumns +
                  QStringLiteral(" from Rests join EGAISProducts on EGAISProducts.Cod = Rests.ProductCod "
                                 "where Rests.FSRARID = :FSRARID and ") +
                  productCondition;
    // Any value other than 1 or 2 asks for both registers, each on its own day.
    const bool one = aRegistr == 1 || aRegistr == 2;
    sql += one ? QStringLiteral(" and Rests.Registr = :Registr and Rests.RestsDate = :Day") : QStringLiteral(" and ") + BothRegistersCondition;
    if (!aFormB.isEmpty())
        sql += QStringLiteral(" and Rests.FormBRegID = :FormB");
    // Rows of register 2 come before those of register 1, and within a register they follow the
    // FormB.
    sql += QStringLiteral(" order by Rests.Registr desc, Rests.FormBRegID, Rests.Cod");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID).bind("Product", product);
    if (one)
        q.bind("Registr", aRegistr).bind("Day", currentDay(FSRARID, aRegistr));
    else
        bindBothDays(q, FSRARID);
    if (!aFormB.isEmpty())
        q.bind("FormB", aFormB);
    while (q.next())
        appendRestsRow(q, EGAISRests);
}

void TDBEGAISDataModule::LoadProductRests(const QString &FSRARID, int ProductCod, TEGAISRests &EGAISRests, int aRegistr,
                                          const QString &aFormB)
{
    loadProductRests(FSRARID, QStringLiteral("Rests.ProductCod = :Product"), ProductCod, EGAISRests, aRegistr, aFormB);
}

// An alcohol code may belong to several product rows, and the balances of all of them are loaded;
// the overload above stays with a single product key.
void TDBEGAISDataModule::LoadProductRests(const QString &FSRARID, const QString &AlcCode, TEGAISRests &EGAISRests, int aRegistr,
                                          const QString &aFormB)
{
    loadProductRests(FSRARID, QStringLiteral("EGAISProducts.AlcCod = :Product"), AlcCode, EGAISRests, aRegistr, aFormB);
}

// Adds up the rows in memory, so it sees exactly what LoadProductRests sees, the FormB filter
// included. Each row also loads its product and contragents, which makes this dearer than a sum in
// SQL.
double TDBEGAISDataModule::GetProductRest(const QString &FSRARID, int aProductCod, int aRegistr, const QString &aFormB)
{
    TEGAISRests rests;
    LoadProductRests(FSRARID, aProductCod, rests, aRegistr, aFormB);
    double sum = 0;
    for (const auto &row : rests.Rows)
        sum += row->Quantity;
    return sum;
}

namespace {

// The sum of the first product group of an alcohol code, with its unit type.
bool firstGroupRest(db::Connection &c, const QString &FSRARID, const QString &AlcCode, int aRegistr, double &sum, QString &unitType)
{
    const bool one = aRegistr == 1 || aRegistr == 2;
    QString sql = QStringLiteral("select EGAISProducts.Cod, EGAISProducts.UnitType, sum(Rests.Quantity) as Quantity from Rests "
                                 "join EGAISProducts on EGAISProducts.Cod = Rests.ProductCod "
                                 "where Rests.FSRARID = :FSRARID and EGAISProducts.AlcCod = :AlcCod and ");
    sql += one ? QStringLiteral("Rests.Registr = :Registr and Rests.RestsDate = :Day") : BothRegistersCondition;
    sql += QStringLiteral(" group by EGAISProducts.Cod, EGAISProducts.UnitType order by EGAISProducts.Cod");
    db::Query q(c, sql);
    q.bind("FSRARID", FSRARID).bind("AlcCod", AlcCode);
    if (one)
        q.bind("Registr", aRegistr).bind("Day", currentDay(FSRARID, aRegistr));
    else
        bindBothDays(q, FSRARID);
    if (!q.next())
        return false;
    sum = q["Quantity"].toDouble();
    unitType = q["UnitType"].toString();
    return true;
}

} // namespace

// Returns 0 if nothing matches, which a caller cannot tell from balances that add up to zero.
double TDBEGAISDataModule::GetProductRest(const QString &FSRARID, const QString &AlcCode, int aRegistr, const QString &)
{
    double sum = 0;
    QString unit;
    return firstGroupRest(Database, FSRARID, AlcCode, aRegistr, sum, unit) ? sum : 0;
}

double TDBEGAISDataModule::GetProductRestInLitres(const QString &FSRARID, const QString &AlcCode, int aRegistr)
{
    double sum = 0;
    QString unit;
    if (!firstGroupRest(Database, FSRARID, AlcCode, aRegistr, sum, unit))
        return 0;
    // The comparison ignores case. An unpacked product with a sum of 3.5 gives 35; for other unit
    // types the sum is returned unchanged.
    return unit.toLower() == QLatin1String("unpacked") ? sum * 10 : sum;
}

// Lists products with their current quantity over both registers, in the column aQuantity.
// Products without a producer record stay in the list because of the left join.
db::Query TDBEGAISDataModule::GetProductQuery(const QString &FSRARID, bool onlyOnRests)
{
    // Used as a column and again as a filter, since PostgreSQL does not allow a column alias in
    // the where clause. The coalesce turns the missing sum of a product without balances into 0.
    const QString rest = QStringLiteral("coalesce((select sum(Rests.Quantity) from Rests where Rests.ProductCod = EGAISProducts.Cod "
                                        "and Rests.FSRARID = :FSRARID and ") +
                         BothRegistersCondition + QStringLiteral("), 0)");
    QString sql = QStringLiteral("select ") + ProductColumns + QStringLiteral(", Producer.FullName as ProducerName, ") + rest +
                  QStringLiteral(" as aQuantity from EGAISProducts left join EGAISContragents Producer on "
                                 "Producer.Cod = EGAISProducts.ProducerCod");
    if (onlyOnRests)
        sql += QStringLiteral(" where ") + rest + QStringLiteral(" > 0");
    sql += QStringLiteral(" order by EGAISProducts.FullName, EGAISProducts.Cod");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID);
    bindBothDays(q, FSRARID);
    return q;
}

// Completes rows that lack a product name or key. The alcohol code decides if there is one, and
// the FormB is used only when the code is empty, so a code that is not found does not lead to a
// search by FormB. A row for which nothing is found stays as it is.
void TDBEGAISDataModule::UpdateDocRowsInfo(TEGAISRests &aDoc)
{
    for (auto &row : aDoc.Rows) {
        if (!row->Product.Name().isEmpty() && row->Product.Cod != 0)
            continue;
        if (!row->Product.AlcCod.isEmpty())
            LoadProduct(row->Product.AlcCod, row->Product);
        else if (!row->BRegID.isEmpty())
            LoadProductByFormB(row->BRegID, row->Product);
    }
}

// Brings Party up to date from the rows of a document. Type 36 only fills in details by FormA;
// other types are merged with the stored party per FormB and written in two batches at the end.
// With itsRefresh set, a party is overwritten even if it was updated later than the document's
// date.
void TDBEGAISDataModule::SaveParty(TEGAISRests &aDoc, bool itsRefresh)
{
    if (aDoc.DocType == 36) {
        // Updates every party that has this FormA, possibly several FormBs, and adds none. Empty
        // fields are left out of the statement, so they do not erase stored details.
        for (const auto &row : aDoc.Rows) {
            if (row->ARegID.isEmpty())
                continue;
            QStringList sets;
            std::vector<db::Param> params{{QStringLiteral("FormA"), row->ARegID}};
            // The column name doubles as the placeholder name and goes into the SQL text, so only
            // literals may be passed, here and in setText.
            auto setDate = [&](const char *column, const QDateTime &v) {
                if (isZero(v))
                    return;
                sets << QLatin1String(column) + QStringLiteral(" = :") + QLatin1String(column);
                params.push_back({QLatin1String(column), v});
            };
            auto setText = [&](const char *column, const QString &v) {
                if (v.isEmpty())
                    return;
                sets << QLatin1String(column) + QStringLiteral(" = :") + QLatin1String(column);
                params.push_back({QLatin1String(column), v});
            };
            setDate("BottlingDate", row->BottlingDate);
            setDate("EGAISFixDate", row->EGAISFixDate);
            setDate("OriginalTTNDate", row->OriginalTTNDate);
            setText("EGAISFixNumber", row->EGAISFixNumber);
            setText("OriginalTTNNumber", row->OriginalTTNNumber);
            // With no field to set, the statement would have an empty set list and be invalid.
            if (sets.isEmpty())
                continue;
            db::Query q(Database, QStringLiteral("update Party set ") + sets.join(QStringLiteral(", ")) +
                                      QStringLiteral(" where FormARegID = :FormA"));
            for (const db::Param &p : params)
                q.bind(p.first, p.second);
            q.exec();
        }
        return;
    }
    static const QDateTime waybillLimit(QDate(2020, 11, 1), QTime(0, 0));
    static const QDateTime bottlingLimit(QDate(2018, 7, 1), QTime(0, 0));
    // Working copy of one table row. The update at the end writes all these columns, so values the
    // document does not change must have been read in first. A new column therefore belongs in
    // readParty, in both selects and in both statements below.
    struct Party {
        bool stored = false;   // a row in the table before this document
        int productCod = 0;
        QString formA;
        db::Value notMarked, bottling, updateDate;
    };
    // The parties this document wrote, written out together at the end (on
    // PostgreSQL each statement is a round trip); later rows see them here.
    QHash<QString, Party> written;
    // Keeps the FormBs in order of first appearance, because a QHash has no dependable order.
    QStringList order;
    // A long document reads the whole table once instead of once per row.
    QHash<QString, Party> table;
    // With 50 rows or fewer each party is selected on its own; from 51 on, the whole table is read
    // once.
    const bool bulk = aDoc.Rows.size() > 50;
    auto readParty = [&](const db::Query &q) {
        Party p;
        p.stored = true;
        p.productCod = q["ProductCod"].toInt();
        p.formA = q["FormARegID"].toString();
        p.notMarked = q["NotMarked"].value();
        p.bottling = q["BottlingDate"].value();
        p.updateDate = q["UpdateDate"].value();
        return p;
    };
    if (bulk) {
        db::Query q(Database, QStringLiteral("select ProductCod, FormARegID, FormBRegID, NotMarked, BottlingDate, UpdateDate from Party"));
        while (q.next()) {
            const QString formB = q["FormBRegID"].toString();
            if (!table.contains(formB))
                table.insert(formB, readParty(q));
        }
    }
    for (auto &rowPtr : aDoc.Rows) {
        TEGAISRow &row = *rowPtr;
        if (row.BRegID.isEmpty())
            continue;
        Party party;
        // A FormB that occurs again continues from what the earlier row left, not from the older
        // state in the table.
        if (const auto it = written.constFind(row.BRegID); it != written.constEnd()) {
            party = *it;
        } else if (bulk) {
            // For a FormB not in the table this gives a default Party, whose stored is false, so
            // it ends up among the inserts.
            party = table.value(row.BRegID);
        } else {
            db::Query q(Database, QStringLiteral("select ProductCod, FormARegID, NotMarked, BottlingDate, UpdateDate from Party "
                                                 "where FormBRegID = :FormB"));
            q.bind("FormB", row.BRegID);
            if (q.next())
                party = readParty(q);
        }
        const bool exists = party.stored || written.contains(row.BRegID);
        // A party updated on 5 March is not changed by a document of 1 March, and the row's marks
        // are skipped along with it. Equal dates pass, so a second row with the same FormB in one
        // document still counts. A party without an update date is open to change.
        if (exists && !itsRefresh && !party.updateDate.isNull() && party.updateDate.toDateTime() > aDoc.DocDate)
            continue;
        // A row whose product has no key leaves the stored product in place instead of replacing
        // it with 0.
        if (row.Product.Cod > 0) {
            party.productCod = row.Product.Cod;
            // Only the unmarked case is recorded here. A marked product leaves the flag as it was,
            // to be settled by the document types below.
            if (!row.Product.isMarked())
                party.notMarked = true;
        }
        if (!row.ARegID.isEmpty())
            party.formA = row.ARegID;
        if (!isZero(row.BottlingDate))
            party.bottling = row.BottlingDate;
        const int type = aDoc.DocType;
        const bool withMarks = row.WithMarks || !row.Marks().empty();
        // For these types the row itself decides: with marks the party is marked, without them it
        // is not.
        if (type == 0 || type == 33) {
            party.notMarked = !withMarks;
            party.updateDate = dateValue(aDoc.DocDate);
        } else if (type == 29) {
            bool notMarked;
            if (withMarks) {
                notMarked = false;
            } else {
                TEGAISTTN ttn;
                TEGAISProduct product;
                // FindRestsInfo may fill in the product it is given, so it gets a copy and the
                // row's own product stays unchanged.
                product.Assign(row.Product);
                FindRestsInfo(aDoc.FSRARID, row.BRegID, product, ttn);
                // Empty rows are the sign that FindRestsInfo found no waybill for this FormB.
                if (ttn.Rows.empty())
                    notMarked = true;
                else if (ttn.DocDate > waybillLimit)
                    notMarked = false;
                else
                    notMarked = !(!isZero(row.BottlingDate) && row.BottlingDate > bottlingLimit);
            }
            party.notMarked = notMarked;
            party.updateDate = dateValue(aDoc.DocDate);
        }
        // Has to be tested before the insert below, which would make the FormB look already
        // listed.
        if (!written.contains(row.BRegID))
            order << row.BRegID;
        // The copy keeps the stored flag it was read with. A new FormB that occurs twice therefore
        // still has stored false and ends as one insert.
        written.insert(row.BRegID, party);
        if (type == 0 || type == 29 || type == 33) {
            // If the confirmed quantity equals the number of checked marks, the check marks
            // decide. With 12 confirmed and 12 of 15 marks checked, SaveMarks writes off the other
            // 3. With 12 confirmed and none checked the numbers differ, and all 15 become active.
            const bool onlyChecked = type == 0 && row.ConfirmedQuantity() == double(row.CheckedMarks());
            SaveMarks(row, onlyChecked, true);
        }
    }
    const QStringList columns{QStringLiteral("ProductCod"), QStringLiteral("FormARegID"), QStringLiteral("FormBRegID"),
                              QStringLiteral("NotMarked"), QStringLiteral("BottlingDate"), QStringLiteral("UpdateDate")};
    db::Batch inserts(columns), updates(columns);
    for (const QString &formB : order) {
        // An unknown NotMarked stays NULL. A known one is turned into a real boolean, whatever
        // form the database returned it in.
        const Party &p = written[formB];
        (p.stored ? updates : inserts).add({p.productCod, p.formA, formB, p.notMarked.isNull() ? db::Value() : db::Value(p.notMarked.toBool()),
                                            p.bottling, p.updateDate});
    }
    if (!inserts.isEmpty()) {
        db::Query q(Database, QStringLiteral("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, BottlingDate, UpdateDate) "
                                             "values(:ProductCod, :FormARegID, :FormBRegID, :NotMarked, :BottlingDate, :UpdateDate)"));
        q.executeBatch(inserts);
    }
    if (!updates.isEmpty()) {
        db::Query q(Database, QStringLiteral("update Party set ProductCod = :ProductCod, FormARegID = :FormARegID, NotMarked = :NotMarked, "
                                             "BottlingDate = :BottlingDate, UpdateDate = :UpdateDate where FormBRegID = :FormBRegID"));
        q.executeBatch(updates);
    }
}

// Sets the marked flag of one party by hand and creates the party if needed. Because UpdateDate
// becomes the current time, SaveParty will not let an earlier-dated document change the party
// again unless it runs as a refresh.
void TDBEGAISDataModule::SavePartyStatus(const QString &aFormB, bool aMarked)
{
    if (aFormB.isEmpty())
        return;
    db::Query q(Database, QStringLiteral("select FormBRegID from Party where FormBRegID = :FormB"));
    q.bind("FormB", aFormB);
    const bool exists = q.next();
    Database.exec(exists ? QStringLiteral("update Party set NotMarked = :NotMarked, UpdateDate = :UpdateDate where FormBRegID = :FormB")
                         : QStringLiteral("insert into Party(FormBRegID, NotMarked, UpdateDate) values(:FormB, :NotMarked, :UpdateDate)"),
                  {{QStringLiteral("FormB"), aFormB}, {QStringLiteral("NotMarked"), !aMarked},
                   {QStringLiteral("UpdateDate"), DateTimeUtils::Now()}});
}

// Asks the party first, then a mark from the waybills, and falls back to DefaultValue if neither
// exists.
bool TDBEGAISDataModule::isFormBMarked(const QString &aFormB, bool DefaultValue)
{
    {
        db::Query q(Database, QStringLiteral("select NotMarked, UpdateDate from Party where FormBRegID = :FormB"));
        q.bind("FormB", aFormB);
        if (q.next()) {
            const bool result = !q["NotMarked"].toBool();
            const QDateTime updated = q["UpdateDate"].toDateTime();
            // A flag without an update date carries no weight: if it disagrees with DefaultValue,
            // the default is returned. So an undated party with NotMarked false gives false when
            // the default is false, and the same party with a date gives true.
            if (result != DefaultValue && isZero(updated))
                return DefaultValue;
            return result;
        }
    }
    db::Query q(Database, QStringLiteral("select Mark from TTNMarks where FormBRegID = :FormB"));
    q.bind("FormB", aFormB);
    if (q.next())
        return IsAlcoExciseMark150(q["Mark"].toString());
    return DefaultValue;
}

// True if the mark has status 0, its party is marked, and register 1 holds a positive quantity of
// that FormB on the given day. The inner joins mean that a missing party or balance row gives
// false.
bool TDBEGAISDataModule::isMarkInMarkedParty(const QString &FSRARID, const QString &aMark, const QDateTime &RestsDate)
{
    db::Query q(Database, QStringLiteral("select Party.NotMarked, Rests.Quantity from Marks "
                                         "join Party on Party.FormBRegID = Marks.FormBRegID "
                                         "join Rests on Rests.FormBRegID = Marks.FormBRegID and Rests.Registr = 1 and "
                                         "Rests.FSRARID = :FSRARID and Rests.RestsDate = :RestsDate "
                                         "where Marks.Mark = :Mark and Marks.Status = 0"));
    q.bind("FSRARID", FSRARID).bind("RestsDate", dayStart(RestsDate)).bind("Mark", aMark);
    if (!q.next())
        return false;
    return !q["NotMarked"].toBool() && q["Quantity"].toDouble() > 0;
}

// Looks at the party alone; neither the status of the mark nor the stock plays a part, unlike in
// the overload above.
bool TDBEGAISDataModule::isMarkInMarkedParty(const QString &aMark)
{
    db::Query q(Database, QStringLiteral("select Party.NotMarked from Marks join Party on Party.FormBRegID = Marks.FormBRegID "
                                         "where Marks.Mark = :Mark"));
    q.bind("Mark", aMark);
    return q.next() && !q["NotMarked"].toBool();
}

// Lists parties with their product, register 1 balance and waybill. With onRests only parties in
// stock on that day appear; otherwise all do, with an empty quantity where there is no balance. A
// party found in several waybill rows appears once for each of them.
db::Query TDBEGAISDataModule::GetPartyQuery(const QString &FSRARID, const QDateTime &RestsDate, bool onRests,
                                            const QString &aFilterText)
{
    QString sql = QStringLiteral(
        "select Party.ProductCod, Party.FormARegID, Party.FormBRegID, Party.NotMarked, Party.BottlingDate, Party.EGAISFixNumber, "
        "Party.EGAISFixDate, Party.OriginalTTNNumber, Party.OriginalTTNDate, Party.UpdateDate, ") +
                  ProductColumns +
                  QStringLiteral(", Rests.Quantity, TTNRows.Quantity as TTNQuantity, TTN.TTNNum, TTN.TTNDate from ");
    // The shop and day are part of the join condition on purpose: in a where clause they would
    // drop the parties without a balance and undo the left join.
    const QString restsJoin = QStringLiteral("Rests.FormBRegID = Party.FormBRegID and Rests.Registr = 1 and "
                                             "Rests.FSRARID = :FSRARID and Rests.RestsDate = :RestsDate");
    sql += onRests ? QStringLiteral("Rests join Party on ") + restsJoin
                   : QStringLiteral("Party left join Rests on ") + restsJoin;
    sql += QStringLiteral(" left join EGAISProducts on EGAISProducts.Cod = Party.ProductCod "
                          "left join TTNRows on TTNRows.FormBRegID = Party.FormBRegID "
                          "left join TTN on TTN.Cod = TTNRows.TTNCod");
    const bool filter = !aFilterText.isEmpty();
    if (filter)
        sql += QStringLiteral(" where (Party.FormBRegID like :Mask") + db::LikeEscape +
               QStringLiteral(" or LowerCase(EGAISProducts.FullName) like LowerCase(:Mask)") + db::LikeEscape +
               QStringLiteral(" or EGAISProducts.AlcCod like :Mask") + db::LikeEscape + QStringLiteral(" or TTN.TTNNum like :Mask") +
               db::LikeEscape + u')';
    sql += QStringLiteral(" order by EGAISProducts.FullName, Party.FormBRegID desc");
    db::Query q(Database, sql);
    q.bind("FSRARID", FSRARID).bind("RestsDate", dayStart(RestsDate));
    if (filter)
        q.bind("Mask", db::likeContains(aFilterText));
    return q;
}

// Fills TTN from the waybill that holds this FormB, with that one row in TTN.Rows. If there is
// none, both objects stay untouched, so callers should pass an empty TTN and test its Rows, as
// SaveParty does. Of several waybill rows the one with the lowest Cod is used.
void TDBEGAISDataModule::FindRestsInfo(const QString &FSRARID, const QString &FormB, TEGAISProduct &Product, TEGAISTTN &TTN)
{
    db::Query q(Database, QStringLiteral(
                              "select TTN.Cod as TTNCod, TTN.TTNNum, TTN.TTNDate, TTN.RegID, TTN.ShipperCod, TTN.Notes, TTN.Summa, "
                              "TTN.StatusCod, TTN.EGAISStatusCod, TTN.Accepted, Docs.DocType, Docs.Adres, Docs.replyId, Docs.XML, "
                              "Docs.Parsed, TTNRows.Checked, TTNRows.Identity, TTNRows.RowNum, TTNRows.ProductCod, "
                              "TTNRows.FormARegID, TTNRows.FormBRegID, TTNRows.Price from TTNRows "
                              "join TTN on TTN.Cod = TTNRows.TTNCod join Docs on Docs.TTNCod = TTN.Cod "
                              "where TTNRows.FormBRegID = :FormB and Docs.FSRARID = :FSRARID order by TTNRows.Cod, Docs.Cod"));
    q.bind("FormB", FormB).bind("FSRARID", FSRARID);
    if (!q.next())
        return;
    TTN.DocNum = q["TTNNum"].toString();
    TTN.DocDate = readDate(q["TTNDate"].value());
    TTN.RegID = q["RegID"].toString();
    TTN.TTNCod = q["TTNCod"].toInt();
    TTN.Shipper.Cod = q["ShipperCod"].toInt();
    if (TTN.Shipper.Cod > 0)
        LoadContragent(TTN.Shipper.Cod, TTN.Shipper);
    TTN.Notes = q["Notes"].toString();
    TTN.DocSumma = q["Summa"].toCurrency();
    TTN.TTNActStatus = TEGAISActStatus(q["StatusCod"].toInt());
    TTN.EGAISStatus = TEGAISStatus(q["EGAISStatusCod"].toInt());
    TTN.Accepted = q["Accepted"].toBool();
    TTN.DocType = q["DocType"].toInt();
    TTN.Adres = q["Adres"].toString();
    TTN.replyId = q["replyId"].toString();
    TTN.XML = q["XML"].toString();
    TTN.ParsedInDB = q["Parsed"].toBool();
    auto row = std::make_unique<TEGAISRow>();
    row->SetChecked(q["Checked"].toBool());
    row->Order = q["RowNum"].toInt();
    row->Identity = q["Identity"].toString();
    // Rows stored without an identity get their row number in its place.
    if (row->Identity.isEmpty())
        row->Identity = QString::number(row->Order);
    LoadProduct(q["ProductCod"].toInt(), row->Product);
    row->ARegID = q["FormARegID"].toString();
    row->BRegID = q["FormBRegID"].toString();
    row->Price = q["Price"].toCurrency();
    // Product is filled only when it came without an alcohol code, so data the caller already has
    // is not replaced.
    if (Product.AlcCod.isEmpty() && !row->Product.AlcCod.isEmpty())
        Product.Assign(row->Product);
    TTN.Rows.push_back(std::move(row));
}

// Replaces the content of aList. A FormB that stands in several waybill rows is listed as often,
// since the select does not remove repeats.
void TDBEGAISDataModule::GetProductFormBList(const QString &FSRARID, int ProductCod, QStringList &aList)
{
    aList.clear();
    db::Query q(Database, QStringLiteral("select TTNRows.FormBRegID from TTNRows join TTN on TTN.Cod = TTNRows.TTNCod "
                                         "where TTNRows.ProductCod = :ProductCod and TTN.FSRARID = :FSRARID "
                                         "order by TTNRows.FormBRegID desc"));
    q.bind("ProductCod", ProductCod).bind("FSRARID", FSRARID);
    while (q.next())
        aList << q[0].toString();
}

// The marks the row held before are dropped even if none are found. Without aAllMarks only those
// with status 0 are loaded.
void TDBEGAISDataModule::LoadProductMarksOnRests(const QString &aFormBRegId, TEGAISRow &aRow, bool aAllMarks)
{
    aRow.ClearMarks();
    db::Query q(Database, QStringLiteral("select Mark from Marks where FormBRegID = :FormB") +
                              (aAllMarks ? QString() : QStringLiteral(" and Status = 0")));
    q.bind("FormB", aFormBRegId);
    while (q.next())
        aRow.AddMark(q[0].toString(), false, DateTimeUtils::zeroDateTime(), QString());
}

// Uses the same condition as LoadProductMarksOnRests, so the count agrees with the number of rows
// read there; change the two together.
int TDBEGAISDataModule::GetMarksCount(const QString &aFormBRegId, bool aAllMarks)
{
    db::Query q(Database, QStringLiteral("select count(*) from Marks where FormBRegID = :FormB") +
                              (aAllMarks ? QString() : QStringLiteral(" and Status = 0")));
    q.bind("FormB", aFormBRegId);
    return q.scalar().toInt();
}

// Tells whether the mark is in a waybill of this FSRARID that has a registration id and StatusCod
// 0. The test on RegID also excludes NULL, because in SQL NULL <> '' is not true.
bool TDBEGAISDataModule::isMarkInNewTTN(const QString &FSRARID, const QString &aMark)
{
    db::Query q(Database, QStringLiteral("select TTNMarks.Mark from TTNMarks join TTNRows on TTNRows.Cod = TTNMarks.RowCod "
                                         "join TTN on TTN.Cod = TTNRows.TTNCod where TTNMarks.Mark = :Mark and "
                                         "TTN.FSRARID = :FSRARID and TTN.RegID <> '' and TTN.StatusCod = 0 and exists "
                                         "(select 1 from Docs where Docs.TTNCod = TTN.Cod and Docs.DocType = 0)"));
    q.bind("Mark", aMark).bind("FSRARID", FSRARID);
    return q.next();
}

// Adds the waybill rows of a product to aDoc, oldest waybill first. An aContragentCod of 0 or less
// means any shipper.
void TDBEGAISDataModule::LoadProductTTNRows(const QString &FSRARID, int aProductCod, int aContragentCod, TEGAISRests &aDoc)
{
    db::Query q(Database, QStringLiteral("select TTNRows.Cod, TTNRows.Checked, TTNRows.RealCount, TTNRows.Identity, TTNRows.RowNum, "
                                         "TTNRows.Price, TTNRows.Quantity, TTNRows.ProductCod, TTNRows.FormARegID, "
                                         "TTNRows.FormBRegID from TTNRows join TTN on TTN.Cod = TTNRows.TTNCod "
                                         "where TTNRows.ProductCod = :ProductCod and TTN.FSRARID = :FSRARID") +
                              (aContragentCod > 0 ? QStringLiteral(" and TTN.ShipperCod = :ShipperCod") : QString()) +
                              QStringLiteral(" order by TTN.TTNDate, TTNRows.Cod"));
    q.bind("ProductCod", aProductCod).bind("FSRARID", FSRARID);
    // The placeholder is in the text under this same condition, so the two tests have to agree.
    if (aContragentCod > 0)
        q.bind("ShipperCod", aContragentCod);
    while (q.next()) {
        auto row = std::make_unique<TEGAISRow>();
        row->Cod = q["Cod"].toInt();
        row->SetChecked(q["Checked"].toBool());
        row->RealQuantity = q["RealCount"].toDouble();
        row->Order = q["RowNum"].toInt();
        row->Identity = q["Identity"].toString();
        if (row->Identity.isEmpty())
            row->Identity = QString::number(row->Order);
        row->Price = q["Price"].toCurrency();
        row->Quantity = q["Quantity"].toDouble();
        LoadProduct(q["ProductCod"].toInt(), row->Product);
        row->ARegID = q["FormARegID"].toString();
        row->BRegID = q["FormBRegID"].toString();
        aDoc.Rows.push_back(std::move(row));
    }
}

namespace {

// Runs the stored documents of one type from the last six months through SaveParty. The keys are
// read first and each document is loaded on its own, so just one is in memory at a time.
void refreshParties(TDBEGAISDataModule &m, const QString &FSRARID, int type, bool itsRefresh)
{
    const QDateTime now = DateTimeUtils::Now();
    std::vector<int> cods;
    {
        db::Query q = m.GetDocsQuery(FSRARID, type, -1, {}, false, now.addMonths(-6), now);
        while (q.next())
            cods.push_back(q["Cod"].toInt());
    }
    for (int cod : cods) {
        TEGAISDOCPtr doc;
        m.LoadDoc(cod, doc);
        auto *rests = dynamic_cast<TEGAISRests *>(doc.get());
        // Documents without rows of this kind, or that could not be loaded, are passed over.
        if (!rests)
            continue;
        if (auto *ttn = dynamic_cast<TEGAISTTN *>(rests)) {
            // A waybill that came with rows from the database keeps them, and it is parsed again
            // only when it has none. Other documents are parsed each time.
            if (ttn->Rows.empty())
                ttn->ReParse();
        } else {
            rests->Parse();
        }
        m.SaveParty(*rests, itsRefresh);
    }
}

} // namespace

void TDBEGAISDataModule::RefreshTTNPartyList(const QString &FSRARID)
{
    // Waybills run as a refresh: they overwrite parties even where the stored update date is later
    // than the document.
    refreshParties(*this, FSRARID, 0, true);
}

void TDBEGAISDataModule::RefreshReplyBCodePartyList(const QString &FSRARID)
{
    // Here the date check in SaveParty stays in force, so parties updated later than a reply keep
    // their data.
    refreshParties(*this, FSRARID, 29, false);
}
