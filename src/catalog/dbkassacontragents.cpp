// Partners.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"

bool TDBKassaDataModule::LoadContragent(int Cod, TContragent &aContragent)
{
    aContragent.Clear();
    aContragent.DealName.clear();
    aContragent.DealNumber.clear();
    static const QString sql =
        QStringLiteral("select ") + ContragentsTable().selectList() + QStringLiteral(" from Contragents where Cod = :Cod");
    db::Query q(KassaDatabase, sql);
    q.bind("Cod", Cod);
    if (q.next())
        ContragentsTable().load(q, aContragent, m_contragentColumns);
    return true;
}

// The least the partners screen needs of the partner storage: by key.
void TDBKassaDataModule::SaveContragent(TContragent &aContragent)
{
    ContragentsTable().saveByKey(KassaDatabase, aContragent);
}

void TDBKassaDataModule::DeleteContragent(int Cod)
{
    db::Query q(KassaDatabase, QStringLiteral("delete from Contragents where Cod = :Cod"));
    q.bind("Cod", Cod);
    q.exec();
}
