// Partners.
#include "catalog/dbkassadatamodule.h"

bool TDBKassaDataModule::LoadContragent(int Cod, TContragent &aContragent)
{
    aContragent.Clear();
    aContragent.DealName.clear();
    aContragent.DealNumber.clear();
    db::Query q(KassaDatabase, QStringLiteral("select * from Contragents where Cod = :Cod"));
    q.bind("Cod", Cod);
    if (q.next()) {
        aContragent.Cod = q["Cod"].toInt();
        aContragent.ClientRegId = q["ClientRegId"].toString();
        aContragent.FullName = q["FullName"].toString();
        aContragent.ShortName = q["ShortName"].toString();
        aContragent.INN = q["INN"].toString();
        aContragent.KPP = q["KPP"].toString();
        aContragent.Adres = q["Adres"].toString();
        aContragent.Phone = q["Phone"].toString();
        aContragent.email = q["email"].toString();
        aContragent.DealName = q["DealName"].toString();
        aContragent.DealNumber = q["DealNumber"].toString();
    }
    return true;
}
