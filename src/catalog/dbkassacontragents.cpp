// Partners.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"
#include "core/db/transaction.h"

// Returns true even if the key is unknown; the record is blanked first, so nothing of a previously
// loaded partner remains in it.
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

// With FindByINN, a partner whose Cod is below 1 may be merged into a stored one: if its INN is
// found under Cod 7 and 12, aContragent.Cod becomes 7 and that row is saved over.
void TDBKassaDataModule::SaveContragent(TContragent &aContragent, bool FindByINN)
{
    db::Transaction tx(KassaDatabase);
    bool exists = ContragentsTable().exists(KassaDatabase, aContragent);
    if (aContragent.Cod < 1 && FindByINN && !aContragent.INN.isEmpty()) {
        // An unsaved partner takes the key of the one stored under its INN.
        db::Query q(KassaDatabase, QStringLiteral("select Cod from Contragents where INN = :INN order by Cod"));
        q.bind("INN", aContragent.INN);
        if (q.next()) {
            aContragent.Cod = q[0].toInt();
            // Has to change along with Cod, because save is told through this flag that the row is
            // already there.
            exists = true;
        }
    }
    ContragentsTable().save(KassaDatabase, aContragent, exists);
    tx.commit();
}

bool TDBKassaDataModule::DeleteContragent(int Cod)
{
    KassaDatabase.exec(QStringLiteral("delete from Contragents where Cod = :Cod"), {{QStringLiteral("Cod"), Cod}});
    return true;
}
