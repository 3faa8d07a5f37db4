// Sale restriction dates.
#include "catalog/cloudsalerestrictdate.h"
#include "catalog/dbkassadatamodule.h"

namespace {

QString typeChar(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Positions are fixed: 0 is Alc, 1 is Beer, 2 is Product. A string too short for the index counts
// as off, so an empty one gives three false flags and "01" sets Beer alone.
bool typeOn(const QString &types, int index)
{
    return index < types.size() && types[index] == u'1';
}

} // namespace

// Date is written only after a row has been found, so on false it still holds what the caller put
// there.
bool TDBKassaDataModule::LoadSaleRestrictDate(int Cod, TCloudSaleRestrictDate &Date)
{
    db::Query q(KassaDatabase, QStringLiteral("select Cod, FromDate, ToDate, objectId, Message, AlcCode, Alc, Beer, "
                                              "Product from SaleRestrictDates where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (!q.next())
        return false;
    Date.Cod = q["Cod"].toInt();
    Date.fFromDate = q["FromDate"].toDateTime();
    Date.fToDate = q["ToDate"].toDateTime();
    Date.fobjectId = q["objectId"].toString();
    Date.fMessage = q["Message"].toString();
    Date.falcCode = q["AlcCode"].toString();
    // The order must match the indexes SaveSaleRestrictDate passes to typeOn: Alc and Product set
    // with Beer clear gives "101".
    Date.fProductTypes = typeChar(q["Alc"].toBool()) + typeChar(q["Beer"].toBool()) + typeChar(q["Product"].toBool());
    return true;
}

void TDBKassaDataModule::SaveSaleRestrictDate(TCloudSaleRestrictDate &Date)
{
    // A key of zero or less marks a record that is not stored yet.
    const bool insert = Date.Cod <= 0;
    db::Query q(KassaDatabase,
                insert ? QStringLiteral("insert into SaleRestrictDates(FromDate, ToDate, objectId, Message, AlcCode, Alc, "
                                        "Beer, Product) values(:FromDate, :ToDate, :objectId, :Message, :AlcCode, :Alc, "
                                        ":Beer, :Product)")
                       : QStringLiteral("update SaleRestrictDates set FromDate = :FromDate, ToDate = :ToDate, "
                                        "objectId = :objectId, Message = :Message, AlcCode = :AlcCode, Alc = :Alc, "
                                        "Beer = :Beer, Product = :Product where Cod = :Cod"));
    q.bind("FromDate", Date.fFromDate).bind("ToDate", Date.fToDate).bind("objectId", Date.fobjectId);
    q.bind("Message", Date.fMessage).bind("AlcCode", Date.falcCode);
    q.bind("Alc", typeOn(Date.fProductTypes, 0)).bind("Beer", typeOn(Date.fProductTypes, 1));
    q.bind("Product", typeOn(Date.fProductTypes, 2));
    // The insert text has no :Cod placeholder.
    if (!insert)
        q.bind("Cod", Date.Cod);
    q.exec();
    // With the new key in Date, saving the same object again updates this row instead of adding a
    // second one.
    if (insert)
        Date.Cod = int(KassaDatabase.lastInsertId());
}

bool TDBKassaDataModule::DeleteSaleRestrictDate(int Cod)
{
    // No statement is run for the key of an unstored record. True means the delete was run, not
    // that a row was there.
    if (Cod <= 0)
        return false;
    KassaDatabase.exec(QStringLiteral("delete from SaleRestrictDates where Cod = :Cod"), {{QStringLiteral("Cod"), Cod}});
    return true;
}
