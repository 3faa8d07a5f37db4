/*
 * Saves and loads products, contragents and marks, and answers lookups by key, alcohol code, mark
 * or FormB. A product save first stores the producer and puts the key it gets back into its own
 * row; loading a product follows that link the other way. Both saves look for an existing row by
 * AlcCod or ClientRegId and leave the resulting key in the object's Cod, which callers then use as
 * a foreign key. Contragent saves share a cache held by the module, consulted and filled just
 * while m_contragentCacheOn is set. Lookups by mark or FormB try several tables in turn and stop
 * at the first that answers.
 */
#include "egais/dbegaisdatamodule.h"

#include "core/db/batch.h"
#include "egais/dbegaissupport.h"

#include <QHash>

using namespace egaisdb;

// Returns the key of the product row and also writes it to Product.Cod. With an empty AlcCod
// nothing is stored, 0 is returned and Product.Cod keeps its previous value, so a caller reading
// Cod afterwards must not take it for a fresh key. The importer is not among the written columns,
// so an update leaves a stored ImporterCod as it was.
int TDBEGAISDataModule::SaveProduct(TEGAISProduct &Product, bool UpdateIfExist)
{
    if (Product.AlcCod.isEmpty())
        return 0;
    try {
        int key = 0;
        {
            // If several rows share the code, the lowest Cod wins. LoadProduct by alcohol code
            // sorts the same way, so both work on the same row.
            db::Query q(Database, QStringLiteral("select Cod from EGAISProducts where AlcCod = :AlcCod order by Cod"));
            q.bind("AlcCod", Product.AlcCod);
            if (q.next())
                key = q["Cod"].toInt();
        }
        // A known product leaves here before SaveContragent runs, so without UpdateIfExist its
        // producer is not written either.
        if (key != 0 && !UpdateIfExist) {
            Product.Cod = key;
            return key;
        }
        // The producer goes first because its key is a column of the product row. A producer
        // without a ClientRegId gives 0, and that 0 is stored as ProducerCod.
        const int producer = SaveContragent(Product.Producer, UpdateIfExist);
        // These two flags decide both the SQL text and the bindings below, so a changed condition
        // has to change in both places. Zero and negative prices count as not given.
        const bool price = Product.Price > Currency(), priceZak = Product.PriceZak > Currency();
        QString sql;
        if (key == 0)
            sql = QStringLiteral("insert into EGAISProducts(UnitType, AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, "
                                 "ProducerCod, Price, PriceZak) values(:UnitType, :AlcCod, :FullName, :ShortName, :Capacity, "
                                 ":AlcVolume, :ProductVCode, :ProducerCod, :Price, :PriceZak)");
        else
            // A zero price never erases a stored one.
            sql = QStringLiteral("update EGAISProducts set UnitType = :UnitType, AlcCod = :AlcCod, FullName = :FullName, "
                                 "ShortName = :ShortName, Capacity = :Capacity, AlcVolume = :AlcVolume, "
                                 "ProductVCode = :ProductVCode, ProducerCod = :ProducerCod") +
                  (price ? QStringLiteral(", Price = :Price") : QString()) +
                  (priceZak ? QStringLiteral(", PriceZak = :PriceZak") : QString()) + QStringLiteral(" where Cod = :Cod");
        db::Query w(Database, sql);
        w.bind("UnitType", Product.UnitType)
            .bind("AlcCod", Product.AlcCod)
            .bind("FullName", Product.FullName)
            .bind("ShortName", Product.ShortName)
            .bind("Capacity", Product.Capacity)
            .bind("AlcVolume", Product.AlcVolume)
            .bind("ProductVCode", Product.ProductVCode)
            .bind("ProducerCod", producer);
        // The insert names both price columns in every case, so both must be bound, with NULL for
        // a price not given. The update names a price just when it is positive. For example, an
        // update with Price 0 and PriceZak 250 has no :Price placeholder, binds PriceZak alone and
        // leaves the stored Price as it is.
        if (key == 0 || price)
            w.bind("Price", price ? db::Value(Product.Price.toDouble()) : db::Value());
        if (key == 0 || priceZak)
            w.bind("PriceZak", priceZak ? db::Value(Product.PriceZak.toDouble()) : db::Value());
        if (key != 0)
            w.bind("Cod", key);
        w.exec();
        // Must stay right behind exec: another insert on the same connection in between could make
        // this return the key of a different row.
        if (key == 0)
            key = GetLastRowID();
        Product.Cod = key;
        return key;
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("SaveProduct"), RefPrefix);
    }
}

void TDBEGAISDataModule::SaveProductList(TEGAISProductList &ProductList)
{
    // Rows already stored are overwritten, and each product receives its key in Cod. No
    // transaction is opened here.
    for (auto &p : ProductList)
        SaveProduct(*p, true);
}

// Fills Product from the current row of a query that selects ProductColumns; extra columns do no
// harm. Each producer or importer key above 0 costs one more query. With a key of 0 only Cod is
// reset and the other fields of that contragent keep what they held, so pass a fresh Product if
// old data would matter.
void TDBEGAISDataModule::LoadQueryProduct(const db::Query &q, TEGAISProduct &Product)
{
    Product.Cod = q["Cod"].toInt();
    Product.UnitType = q["UnitType"].toString();
    Product.AlcCod = q["AlcCod"].toString();
    Product.FullName = q["FullName"].toString();
    Product.ShortName = q["ShortName"].toString();
    Product.Capacity = q["Capacity"].toString();
    Product.AlcVolume = q["AlcVolume"].toString();
    Product.ProductVCode = q["ProductVCode"].toString();
    Product.Price = q["Price"].toCurrency();
    Product.PriceZak = q["PriceZak"].toCurrency();
    Product.Producer.Cod = q["ProducerCod"].toInt();
    const int importer = q["ImporterCod"].toInt();
    if (Product.Producer.Cod > 0)
        LoadContragent(Product.Producer.Cod, Product.Producer);
    Product.Importer.Cod = importer;
    if (importer > 0)
        LoadContragent(importer, Product.Importer);
}

namespace {
// The names carry the table because Party and TTNRows, which are joined to this list below, have
// columns of their own such as TTNRows.Cod. A column newly read in LoadQueryProduct must be added
// here and also to the list of the same name in dbegaisrests.cpp, since the selects there feed the
// same method.
const QString ProductColumns = QStringLiteral(
    "EGAISProducts.Cod, EGAISProducts.AlcCod, EGAISProducts.UnitType, EGAISProducts.ProductVCode, EGAISProducts.ShortName, "
    "EGAISProducts.FullName, EGAISProducts.Capacity, EGAISProducts.AlcVolume, EGAISProducts.ProducerCod, "
    "EGAISProducts.PriceZak, EGAISProducts.Price, EGAISProducts.ImporterCod");
}

bool TDBEGAISDataModule::LoadProduct(int Cod, TEGAISProduct &Product)
{
    db::Query q(Database, QStringLiteral("select ") + ProductColumns + QStringLiteral(" from EGAISProducts where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (!q.next())
        return false;
    LoadQueryProduct(q, Product);
    return true;
}

// An empty code is refused before the query, so rows stored without a code are never returned as a
// match. When nothing is found, Product stays untouched.
bool TDBEGAISDataModule::LoadProduct(const QString &AlcCode, TEGAISProduct &Product)
{
    if (AlcCode.isEmpty())
        return false;
    db::Query q(Database, QStringLiteral("select ") + ProductColumns +
                              QStringLiteral(" from EGAISProducts where AlcCod = :AlcCod order by Cod"));
    q.bind("AlcCod", AlcCode);
    if (!q.next())
        return false;
    LoadQueryProduct(q, Product);
    return true;
}

// Party is asked first, and the waybill rows only if Party gives nothing. The joins are inner, so
// a party whose ProductCod has no product row counts as not found and the search goes on to
// TTNRows, where the row with the lowest Cod is used.
bool TDBEGAISDataModule::LoadProductByFormB(const QString &aForm2RegId, TEGAISProduct &Product)
{
    for (const QString &sql :
         {QStringLiteral("select ") + ProductColumns +
              QStringLiteral(" from Party join EGAISProducts on EGAISProducts.Cod = Party.ProductCod where Party.FormBRegID = :FormB"),
          QStringLiteral("select ") + ProductColumns +
              QStringLiteral(" from TTNRows join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod "
                             "where TTNRows.FormBRegID = :FormB order by TTNRows.Cod")}) {
        db::Query q(Database, sql);
        q.bind("FormB", aForm2RegId);
        if (q.next()) {
            LoadQueryProduct(q, Product);
            return true;
        }
    }
    return false;
}

namespace {
// Compares the fields SaveContragent writes, leaving out Cod, which a newly parsed contragent need
// not have yet. A column added to the save must be added here too; otherwise a contragent
// differing in that column alone would hit the cache and its change would not be written.
bool sameData(const TEGAISContragent &a, const TEGAISContragent &b)
{
    return a.ContragentType == b.ContragentType && a.ClientRegId == b.ClientRegId && a.FullName == b.FullName &&
           a.ShortName == b.ShortName && a.INN == b.INN && a.KPP == b.KPP && a.State == b.State && a.VersionWB == b.VersionWB &&
           a.AdresCountry == b.AdresCountry && a.AdresRegionCode == b.AdresRegionCode && a.AdresDescription == b.AdresDescription;
}
} // namespace

// Finds or creates the contragent by ClientRegId and returns its key, which also goes to
// Contragent.Cod. Without a ClientRegId there is nothing to identify it by, so Cod becomes 0, and
// SaveProduct stores that as no producer. There is no handler here: an error reaches the caller,
// for example the one in SaveProduct.
int TDBEGAISDataModule::SaveContragent(TEGAISContragent &Contragent, bool UpdateIfExist)
{
    if (Contragent.ClientRegId.isEmpty()) {
        Contragent.Cod = 0;
        return 0;
    }
    // A hit saves both the lookup and the write. The search compares whole contents, so the same
    // ClientRegId with, say, a new KPP matches no earlier entry holding the old KPP and goes on to
    // the update.
    if (m_contragentCacheOn)
        for (const TEGAISContragent &c : m_contragentCache)
            if (sameData(c, Contragent)) {
                Contragent.Cod = c.Cod;
                return c.Cod;
            }
    int key = 0;
    {
        db::Query q(Database, QStringLiteral("select Cod from EGAISContragents where ClientRegId = :ClientRegId order by Cod"));
        q.bind("ClientRegId", Contragent.ClientRegId);
        if (q.next())
            key = q["Cod"].toInt();
    }
    if (key != 0 && !UpdateIfExist) {
        Contragent.Cod = key;
        return key;
    }
    db::Query w(Database, key == 0 ? QStringLiteral("insert into EGAISContragents(ContragentType, ClientRegId, FullName, ShortName, INN, "
                                                    "KPP, State, VersionWB, AdresCountry, AdresRegionCode, AdresDescription) values("
                                                    ":ContragentType, :ClientRegId, :FullName, :ShortName, :INN, :KPP, :State, "
                                                    ":VersionWB, :AdresCountry, :AdresRegionCode, :AdresDescription)")
                                   : QStringLiteral("update EGAISContragents set ContragentType = :ContragentType, "
                                                    "ClientRegId = :ClientRegId, FullName = :FullName, ShortName = :ShortName, "
                                                    "INN = :INN, KPP = :KPP, State = :State, VersionWB = :VersionWB, "
                                                    "AdresCountry = :AdresCountry, AdresRegionCode = :AdresRegionCode, "
                                                    "AdresDescription = :AdresDescription where Cod = :Cod"));
    w.bind("ContragentType", int(Contragent.ContragentType))
        .bind("ClientRegId", Contragent.ClientRegId)
        .bind("FullName", Contragent.FullName)
        .bind("ShortName", Contragent.ShortName)
        .bind("INN", Contragent.INN)
        .bind("KPP", Contragent.KPP)
        .bind("State", Contragent.State)
        .bind("VersionWB", Contragent.VersionWB)
        .bind("AdresCountry", Contragent.AdresCountry)
        .bind("AdresRegionCode", Contragent.AdresRegionCode)
        .bind("AdresDescription", Contragent.AdresDescription);
    // The insert text has no :Cod placeholder, so the key is bound for the update alone.
    if (key != 0)
        w.bind("Cod", key);
    w.exec();
    if (key == 0)
        key = GetLastRowID();
    Contragent.Cod = key;
    // Added after Cod is set, because a later hit hands out the key from this copy.
    if (m_contragentCacheOn)
        m_contragentCache.push_back(Contragent);
    return key;
}

void TDBEGAISDataModule::SaveContragentList(TEGAISContragentList &ContragentList)
{
    for (auto &c : ContragentList)
        SaveContragent(*c, true);
}

void TDBEGAISDataModule::LoadQueryContragent(const db::Query &q, TEGAISContragent &Contragent)
{
    Contragent.Cod = q["Cod"].toInt();
    // As stored: a kind this program has no block for is written as no kind at all.
    Contragent.ContragentType = TContragentType(q["ContragentType"].toInt());
    Contragent.ClientRegId = q["ClientRegId"].toString();
    Contragent.FullName = q["FullName"].toString();
    Contragent.ShortName = q["ShortName"].toString();
    Contragent.INN = q["INN"].toString();
    Contragent.KPP = q["KPP"].toString();
    Contragent.State = q["State"].toString();
    Contragent.VersionWB = q["VersionWB"].toString();
    Contragent.AdresCountry = q["AdresCountry"].toString();
    Contragent.AdresRegionCode = q["AdresRegionCode"].toString();
    Contragent.AdresDescription = q["AdresDescription"].toString();
}

// Returns false and leaves Contragent alone if the key is unknown. LoadQueryProduct ignores that
// result, so a product with a dangling producer key keeps the key with no details loaded.
bool TDBEGAISDataModule::LoadContragent(int Cod, TEGAISContragent &Contragent)
{
    try {
        db::Query q(Database, QStringLiteral("select * from EGAISContragents where Cod = :Cod"));
        q.bind("Cod", Cod);
        if (!q.next())
            return false;
        LoadQueryContragent(q, Contragent);
        return true;
    } catch (const std::exception &e) {
        fail(e, QStringLiteral("LoadContragent"), RefPrefix);
    }
}

// Among rows with the same ClientRegId the lowest Cod is taken, the same row SaveContragent would
// update.
bool TDBEGAISDataModule::LoadContragent(const QString &FSRARID, TEGAISContragent &Contragent)
{
    db::Query q(Database, QStringLiteral("select * from EGAISContragents where ClientRegId = :ClientRegId order by Cod"));
    q.bind("ClientRegId", FSRARID);
    if (!q.next())
        return false;
    LoadQueryContragent(q, Contragent);
    return true;
}

// Stores the marks of one row under its BRegID, splitting them into updates and inserts by what
// the table already holds. With onlyChecked a checked mark becomes msActive and an unchecked one
// msWriteOff. Otherwise a new mark becomes msActive, and a known one does so under aChangeStatus
// or else keeps its stored status.
void TDBEGAISDataModule::SaveMarks(const TEGAISRow &aRow, bool onlyChecked, bool aChangeStatus)
{
    if (aRow.BRegID.isEmpty())
        return;
    const db::Value formB(aRow.BRegID);
    // Has to run before the batches: it sets every stored mark of this FormB to 1, and the batches
    // then give the marks present in the row their own status. Marks missing from the row are left
    // at 1.
    if (aChangeStatus)
        Database.exec(QStringLiteral("update Marks set Status = 1 where FormBRegID = :FormBRegID"), {{QStringLiteral("FormBRegID"), formB}});
    QHash<QString, int> stored;   // mark -> status
    {
        db::Query q(Database, QStringLiteral("select Mark, Status from Marks where FormBRegID = :FormBRegID"));
        q.bind("FormBRegID", formB);
        while (q.next())
            stored.insert(q["Mark"].toString(), q["Status"].toInt());
    }
    db::Batch updates{QStringLiteral("Mark"), QStringLiteral("Status"), QStringLiteral("BoxID")};
    db::Batch inserts{QStringLiteral("Mark"), QStringLiteral("Status"), QStringLiteral("BoxID")};
    for (const TEGAISMark *m : aRow.Marks()) {
        const auto it = stored.constFind(m->Mark);
        const bool found = it != stored.constEnd();
        int status;
        if (onlyChecked)
            status = m->Checked ? msActive : msWriteOff;
        else
            status = !found || aChangeStatus ? msActive : *it;
        // An empty box must become NULL, because the coalesce in the update keeps the stored box
        // for NULL only; an empty string would overwrite it.
        const db::Value box = m->BoxId.isEmpty() ? db::Value() : db::Value(m->BoxId);
        if (found) {
            updates.add({m->Mark, status, box});
        } else {
            inserts.add({m->Mark, status, box});
            // Remembering the new mark sends a repeat of it in the same row to the updates, so a
            // mark is inserted once at most.
            stored.insert(m->Mark, status);
        }
    }
    if (!updates.isEmpty()) {
        // A mark without a box keeps the stored one.
        db::Query q(Database, QStringLiteral("update Marks set Status = :Status, BoxID = coalesce(:BoxID, BoxID) "
                                             "where FormBRegID = :FormBRegID and Mark = :Mark"));
        // Bound once for the whole batch, which carries only the values that differ from mark to
        // mark.
        q.bind("FormBRegID", formB);
        q.executeBatch(updates);
    }
    if (!inserts.isEmpty()) {
        db::Query q(Database, QStringLiteral("insert into Marks(Status, FormBRegID, Mark, BoxID) values(:Status, :FormBRegID, :Mark, :BoxID)"));
        q.bind("FormBRegID", formB);
        q.executeBatch(inserts);
    }
}

// Tries the party of the mark, then the waybill that brought it, then the code stored with the
// mark itself. The last row of a result is the one used: with the first query sorted by Status
// descending, a mark stored with statuses 1 and 0 gives the code of the row with status 0. Returns
// an empty string if no query has a row.
QString TDBEGAISDataModule::GetAlcCodeByMark(const QString &aMark)
{
    for (const QString &sql :
         {QStringLiteral("select EGAISProducts.AlcCod from Marks join Party on Party.FormBRegID = Marks.FormBRegID "
                         "join EGAISProducts on EGAISProducts.Cod = Party.ProductCod where Marks.Mark = :Mark "
                         "order by Marks.Status desc, Party.FormBRegID"),
          QStringLiteral("select EGAISProducts.AlcCod from TTNMarks join TTNRows on TTNMarks.RowCod = TTNRows.Cod "
                         "join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod where TTNMarks.Mark = :Mark "
                         "order by TTNRows.Cod"),
          QStringLiteral("select AlcCod from Marks where Mark = :Mark")}) {
        db::Query q(Database, sql);
        q.bind("Mark", aMark);
        // Tells whether there was a row at all, so a row with an empty code also ends the search.
        bool any = false;
        QString last;
        while (q.next()) {
            any = true;
            last = q[0].toString();
        }
        if (any)
            return last;
    }
    return QString();
}

// Follows the same path as LoadProductByFormB, Party before TTNRows, but reads the code alone and
// so avoids loading the product and its contragents.
QString TDBEGAISDataModule::GetAlcCodeByFormB(const QString &aFormB)
{
    for (const QString &sql :
         {QStringLiteral("select EGAISProducts.AlcCod from Party join EGAISProducts on EGAISProducts.Cod = Party.ProductCod "
                         "where Party.FormBRegID = :FormB"),
          QStringLiteral("select EGAISProducts.AlcCod from TTNRows join EGAISProducts on EGAISProducts.Cod = TTNRows.ProductCod "
                         "where TTNRows.FormBRegID = :FormB order by TTNRows.Cod")}) {
        db::Query q(Database, sql);
        q.bind("FormB", aFormB);
        if (q.next())
            return q[0].toString();
    }
    return QString();
}

// The price comes from the waybill row with the lowest Cod for this FormB. Zero is returned when
// there is no such row, so a caller cannot tell that from a stored zero.
Currency TDBEGAISDataModule::GetPriceZakByFormB(const QString &aFormBRegId)
{
    db::Query q(Database, QStringLiteral("select Price from TTNRows where FormBRegID = :FormB order by Cod"));
    q.bind("FormB", aFormBRegId);
    return q.next() ? q["Price"].toCurrency() : Currency();
}
