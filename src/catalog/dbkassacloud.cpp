// Price and sale rules from the cloud.
#include "catalog/dbkassadatamodule.h"

#include "core/datetimeutils.h"
#include "core/db/transaction.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Each character of kinds is one flag, in the order Alc, Beer, Product: "101" binds true, false,
// true. A character other than '1' counts as false. A string that is not exactly three long binds
// null to all three, which is how rows for a single alcohol code are stored.
void bindFlags(db::Query &q, const QString &kinds)
{
    const bool given = kinds.size() == 3;
    q.bind("Alc", given ? db::Value(kinds[0] == '1') : db::Value());
    q.bind("Beer", given ? db::Value(kinds[1] == '1') : db::Value());
    q.bind("Product", given ? db::Value(kinds[2] == '1') : db::Value());
}

// "До 25.12.2024 12:00 - text" of the first row of an open query.
bool restriction(db::Query &q, QString &aMessage)
{
    // With no row the caller's aMessage is left untouched. The query must select columns named
    // ToDate and Message, since they are read by name.
    if (!q.next())
        return false;
    aMessage = QStringLiteral("До ") + q["ToDate"].toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    const QString text = q["Message"].toString();
    if (!text.isEmpty())
        aMessage += QStringLiteral(" - ") + text;
    return true;
}

} // namespace

// Makes AlcoMRC mirror the list: known object ids are updated in place and keep their Cod, new
// ones are inserted, and the rest are deleted. An empty list therefore empties the table. Commit
// comes last, so the whole change lands as one.
void TDBKassaDataModule::SaveAlcoMRCList(const std::vector<std::unique_ptr<TAlcoMRCInfo>> &aAlcoMRCList)
{
    db::Transaction tx(KassaDatabase);
    db::Query find(KassaDatabase, QStringLiteral("select Cod from AlcoMRC where ObjectId = :ObjectId"));
    db::Query update(KassaDatabase, QStringLiteral("update AlcoMRC set ObjectId = :ObjectId, AlcCode = :AlcCode, "
                                                   "ProductVCode = :ProductVCode, Price = :Price, Capacity = :Capacity, "
                                                   "AlcVolume = :AlcVolume, StartDate = :StartDate where Cod = :Cod"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into AlcoMRC(ObjectId, AlcCode, ProductVCode, Price, Capacity, "
                                                   "AlcVolume, StartDate) values(:ObjectId, :AlcCode, :ProductVCode, "
                                                   ":Price, :Capacity, :AlcVolume, :StartDate)"));
    QSet<QString> ids;
    for (const auto &m : aAlcoMRCList) {
        ids.insert(m->objectId);
        find.bind("ObjectId", m->objectId);
        const db::Value cod = find.scalar();
        // A null scalar means no row has this object id yet. An id that occurs twice in the list
        // is inserted the first time and updated the second, so the later entry wins.
        db::Query &q = cod.isNull() ? insert : update;
        q.bind("ObjectId", m->objectId).bind("AlcCode", m->AlcCode).bind("ProductVCode", m->ProductVCode)
            .bind("Price", m->Price).bind("Capacity", m->Capacity).bind("AlcVolume", m->AlcVolume)
            .bind("StartDate", m->StartDate);
        // Only the update statement has a :Cod placeholder.
        if (!cod.isNull())
            q.bind("Cod", cod);
        q.exec();
    }
    // Keys are gathered first and deleted afterwards, so no row is removed while the select is
    // still walking the table; the inner block ends that select before the deletes begin.
    std::vector<int> stale;
    {
        db::Query all(KassaDatabase, QStringLiteral("select Cod, ObjectId from AlcoMRC"));
        while (all.next())
            if (!ids.contains(all[1].toString()))
                stale.push_back(all[0].toInt());
    }
    db::Query remove(KassaDatabase, QStringLiteral("delete from AlcoMRC where Cod = :Cod"));
    for (int cod : stale) {
        remove.bind("Cod", cod);
        remove.exec();
    }
    tx.commit();
}

// Finds the price in force now for a product, or returns a default Currency when nothing fits.
// Candidates share the ProductVCode or, if a code is given, the AlcCode, and must have started
// before the current moment.
Currency TDBKassaDataModule::GetAlcoMRC(const QString &AlcCode, const QString &ProductVCode, double Capacity,
                                        double AlcVolume)
{
    QString sql = QStringLiteral("select AlcCode, Price, Capacity, AlcVolume from AlcoMRC where StartDate < :Now and "
                                 "(ProductVCode = :ProductVCode");
    // The placeholder is added under the same condition as its bind below; the two must change
    // together.
    if (!AlcCode.isEmpty())
        sql += QStringLiteral(" or AlcCode = :AlcCode");
    // The newest start date comes first, so the first match in the loop below is the latest price.
    sql += QStringLiteral(") order by StartDate desc, AlcVolume");
    db::Query q(KassaDatabase, sql);
    q.bind("Now", DateTimeUtils::Now()).bind("ProductVCode", ProductVCode);
    if (!AlcCode.isEmpty())
        q.bind("AlcCode", AlcCode);
    struct Row {
        QString alcCode;
        Currency price;
        double capacity, alcVolume;
    };
    // All rows are read before choosing, because a lone candidate is treated differently from
    // several.
    std::vector<Row> rows;
    while (q.next())
        rows.push_back({q[0].toString(), q[1].toCurrency(), q[2].toDouble(), q[3].toDouble()});
    const Row *taken = nullptr;
    // A single candidate is taken as it is, even if its code or volume differs from the arguments.
    // Only several candidates are narrowed down.
    if (rows.size() == 1) {
        taken = &rows[0];
    } else {
        for (const Row &r : rows) {
            // The test depends on what the caller knows: with an AlcCode only that code matches;
            // without one, a positive AlcVolume must equal the row's volume; with neither, only a
            // row that has no code will do.
            const bool match = !AlcCode.isEmpty() ? r.alcCode == AlcCode
                               : AlcVolume > 0   ? r.alcVolume == AlcVolume
                                                 : r.alcCode.isEmpty();
            if (match) {
                taken = &r;
                break;
            }
        }
    }
    if (!taken)
        return Currency();
    // The price is scaled in proportion to capacity: 100 stored for 0.5 gives 100 * 0.7 / 0.5 =
    // 140 for 0.7. A stored capacity of 0 skips the division and returns the price unchanged.
    if (taken->capacity != 0 && taken->capacity != Capacity)
        return Currency::fromExtended((long double)taken->price.toDouble() * Capacity / taken->capacity);
    return taken->price;
}

// Adds or refreshes messages by object id. Messages absent from the list stay stored, and the
// update leaves Readed alone, so a message received again keeps its read mark.
void TDBKassaDataModule::SaveCloudMessagesList(const std::vector<std::unique_ptr<TCloudMessage>> &aCloudMessagesList)
{
    db::Transaction tx(KassaDatabase);
    db::Query find(KassaDatabase, QStringLiteral("select count(*) from CloudMessages where objectId = :objectId"));
    db::Query update(KassaDatabase, QStringLiteral("update CloudMessages set MessageText = :MessageText, "
                                                   "MessageDate = :MessageDate where objectId = :objectId"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into CloudMessages(objectId, MessageText, MessageDate) "
                                                   "values(:objectId, :MessageText, :MessageDate)"));
    for (const auto &m : aCloudMessagesList) {
        find.bind("objectId", m->fobjectId);
        db::Query &q = find.scalar().toInt() > 0 ? update : insert;
        q.bind("objectId", m->fobjectId).bind("MessageText", m->fmessage).bind("MessageDate", m->fmessageDate);
        q.exec();
    }
    tx.commit();
}

db::Query TDBKassaDataModule::GetCloudMessagesList()
{
    return db::Query(KassaDatabase, QStringLiteral("select MessageDate, objectId, Readed, MessageText from CloudMessages "
                                                   "order by MessageDate desc"));
}

void TDBKassaDataModule::SetMessageReaded(const QString &aobjectId)
{
    KassaDatabase.exec(QStringLiteral("update CloudMessages set Readed = CAST(1 as BOOL) where objectId = :objectId"),
                       {{QStringLiteral("objectId"), aobjectId}});
}

// A freshly inserted message gets no Readed value from SaveCloudMessagesList. In SQL null <> true
// is not true, so without the "is null" test such messages would be missed.
int TDBKassaDataModule::GetMessagesNotReadedCount()
{
    return db::Query(KassaDatabase, QStringLiteral("select count(*) from CloudMessages where Readed is null or "
                                                   "Readed <> CAST(1 as BOOL)"))
        .scalar()
        .toInt();
}

// Replaces the restrictions that came from the cloud. The delete and the inserts share one
// transaction, so the old set goes only together with the arrival of the new one.
void TDBKassaDataModule::SaveCloudSaleRestrictDateList(
    const std::vector<std::unique_ptr<TCloudSaleRestrictDate>> &aCloudSaleRestrictDateList)
{
    db::Transaction tx(KassaDatabase);
    // Rows entered on the register have no object id and stay.
    KassaDatabase.exec(QStringLiteral("delete from SaleRestrictDates where objectId is not null and objectId <> ''"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into SaleRestrictDates(objectId, Message, FromDate, ToDate, "
                                                   "AlcCode, Alc, Beer, Product) values(:objectId, :Message, :FromDate, "
                                                   ":ToDate, :AlcCode, :Alc, :Beer, :Product)"));
    // A run of semicolons and whitespace is one separator: "200; 210" gives the codes 200 and 210,
    // hence two rows with the same dates and message.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    for (const auto &r : aCloudSaleRestrictDateList) {
        QStringList codes = r->falcCode.split(separators, Qt::SkipEmptyParts);
        // Without codes the restriction applies to product kinds. One empty code is added so that
        // the loop still writes a single row, and only that row carries the flags; rows with a
        // code get null flags.
        const bool kinds = codes.isEmpty();
        if (kinds)
            codes << QString();
        for (const QString &code : codes) {
            insert.bind("objectId", r->fobjectId).bind("Message", r->fMessage).bind("FromDate", r->fFromDate)
                .bind("ToDate", r->fToDate).bind("AlcCode", code);
            bindFlags(insert, kinds ? r->fProductTypes : QString());
            insert.exec();
        }
    }
    tx.commit();
}

db::Query TDBKassaDataModule::GetSaleRestrictDatesQuery()
{
    return db::Query(KassaDatabase, QStringLiteral("select Cod, FromDate, ToDate, objectId, Message, AlcCode, Alc, Beer, "
                                                   "Product from SaleRestrictDates order by FromDate desc"));
}

// Returns true even when the key is not found; the caller can tell by Cod, which is then 0.
bool TDBKassaDataModule::LoadSaleRestrictDate(int Cod, TCloudSaleRestrictDate &aSaleRestrictDate)
{
    aSaleRestrictDate.Clear();
    aSaleRestrictDate.Cod = 0;
    aSaleRestrictDate.falcCode.clear();   // Clear keeps it; a missing key leaves nothing
    db::Query q(KassaDatabase, QStringLiteral("select Cod, Message, FromDate, ToDate, objectId, AlcCode, Alc, Beer, "
                                              "Product from SaleRestrictDates where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (q.next()) {
        aSaleRestrictDate.Cod = q[0].toInt();
        aSaleRestrictDate.fMessage = q[1].toString();
        aSaleRestrictDate.fFromDate = q[2].toDateTime();
        aSaleRestrictDate.fToDate = q[3].toDateTime();
        aSaleRestrictDate.fobjectId = q[4].toString();
        aSaleRestrictDate.falcCode = q[5].toString();
        // Rebuilds the three-character form that bindFlags expects, relying on Alc, Beer and
        // Product being columns 6 to 8. Flags stored as null come back as '0', so saving the
        // record again writes false in their place.
        QString kinds = QStringLiteral("000");
        for (int i = 0; i < 3; ++i)
            if (q[6 + i].toBool())
                kinds[i] = '1';
        aSaleRestrictDate.fProductTypes = kinds;
    }
    return true;
}

// Updates the row if its Cod is still in the table, otherwise inserts a new one and changes
// aRestrictDate.Cod to the new key. Neither statement writes objectId: an inserted row counts as
// entered on the register, while an edited cloud row keeps its id and is replaced by the next
// SaveCloudSaleRestrictDateList.
bool TDBKassaDataModule::SaveSaleRestrictDate(TCloudSaleRestrictDate &aRestrictDate)
{
    bool exists = false;
    if (aRestrictDate.Cod >= 1) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from SaleRestrictDates where Cod = :Cod"));
        q.bind("Cod", aRestrictDate.Cod);
        exists = q.scalar().toInt() > 0;
    }
    db::Query q(KassaDatabase,
                exists ? QStringLiteral("update SaleRestrictDates set Message = :Message, FromDate = :FromDate, "
                                        "ToDate = :ToDate, AlcCode = :AlcCode, Alc = :Alc, Beer = :Beer, "
                                        "Product = :Product where Cod = :Cod")
                       : QStringLiteral("insert into SaleRestrictDates(Message, FromDate, ToDate, AlcCode, Alc, Beer, "
                                        "Product) values(:Message, :FromDate, :ToDate, :AlcCode, :Alc, :Beer, :Product)"));
    q.bind("Message", aRestrictDate.fMessage).bind("FromDate", aRestrictDate.fFromDate)
        .bind("ToDate", aRestrictDate.fToDate).bind("AlcCode", aRestrictDate.falcCode);
    bindFlags(q, aRestrictDate.fProductTypes);
    if (exists)
        q.bind("Cod", aRestrictDate.Cod);
    q.exec();
    // Must directly follow the insert, since it asks for the key of the last inserted row.
    if (!exists)
        aRestrictDate.Cod = GetLastRowID();
    return true;
}

bool TDBKassaDataModule::DeleteSaleRestrictDate(int aCod)
{
    KassaDatabase.exec(QStringLiteral("delete from SaleRestrictDates where Cod = :Cod"), {{QStringLiteral("Cod"), aCod}});
    return true;
}

// Tells whether a whole product kind is restricted at aDate, both ends of the period included.
// Rows with an AlcCode are left to isAlcCodeRestrictedOnDate. If several rows apply, the one with
// the lowest Cod supplies the message.
bool TDBKassaDataModule::isProductTypeRestrictedOnDate(TProductTypes aProductType, const QDateTime &aDate,
                                                       QString &aMessage)
{
    // A column name cannot be a bound value, so it is put into the SQL text from these fixed
    // literals. Kinds other than alcohol and beer use the Product flag.
    const char *flag = aProductType == ptAlcohol ? "Alc" : aProductType == ptBeer ? "Beer" : "Product";
    db::Query q(KassaDatabase, QStringLiteral("select ToDate, Message from SaleRestrictDates where FromDate <= :D and "
                                              "ToDate >= :D and (AlcCode is null or AlcCode = '') and %1 = CAST(1 as BOOL) "
                                              "order by Cod")
                                   .arg(QLatin1String(flag)));
    q.bind("D", aDate);
    return restriction(q, aMessage);
}

bool TDBKassaDataModule::isAlcCodeRestrictedOnDate(const QString &aAlcCode, const QDateTime &aDate, QString &aMessage)
{
    // An empty code would otherwise match the rows that restrict whole kinds, which are stored
    // with an empty AlcCode.
    if (aAlcCode.isEmpty())
        return false;
    db::Query q(KassaDatabase, QStringLiteral("select ToDate, Message from SaleRestrictDates where FromDate <= :D and "
                                              "ToDate >= :D and AlcCode = :AlcCode order by Cod"));
    q.bind("D", aDate).bind("AlcCode", aAlcCode);
    return restriction(q, aMessage);
}

// The list replaces the table completely, so an empty list ends all actions.
void TDBKassaDataModule::SaveCloudActionsList(const std::vector<std::unique_ptr<TCloudAction>> &aCloudActionsList)
{
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from CloudActions"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into CloudActions(objectId, AlcCode, FromDate, ToDate, MinPrice, "
                                                   "Price, MaxPrice) values(:objectId, :AlcCode, :FromDate, :ToDate, "
                                                   ":MinPrice, :Price, :MaxPrice)"));
    for (const auto &a : aCloudActionsList) {
        insert.bind("objectId", a->fobjectId).bind("AlcCode", a->falcCode).bind("FromDate", a->ffromDate)
            .bind("ToDate", a->ftoDate).bind("MinPrice", a->fminPrice).bind("Price", a->fprice)
            .bind("MaxPrice", a->fmaxPrice);
        insert.exec();
    }
    tx.commit();
}

// Applies the action in force now for this code to aPrice. Without a code or a current action the
// price comes back unchanged.
Currency TDBKassaDataModule::GetActionPrice(const QString &aAlcCode, Currency aPrice)
{
    if (aAlcCode.isEmpty())
        return aPrice;
    db::Query q(KassaDatabase, QStringLiteral("select MinPrice, Price, MaxPrice from CloudActions where AlcCode = :AlcCode "
                                              "and FromDate <= :Now and ToDate >= :Now"));
    q.bind("AlcCode", aAlcCode).bind("Now", DateTimeUtils::Now());
    if (!q.next())
        return aPrice;
    const Currency minPrice = q[0].toCurrency(), price = q[1].toCurrency(), maxPrice = q[2].toCurrency();
    // A fixed price wins over both limits. Otherwise aPrice is kept between them: with limits 300
    // and 500, 250 becomes 300, 600 becomes 500 and 400 stays. A limit that is not above zero is
    // ignored.
    if (price > Currency())
        return price;
    if (minPrice > Currency() && aPrice < minPrice)
        return minPrice;
    if (maxPrice > Currency() && aPrice > maxPrice)
        return maxPrice;
    return aPrice;
}
