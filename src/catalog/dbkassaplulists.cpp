// Scales PLU lists.
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassatables.h"
#include "catalog/productplulist.h"
#include "core/db/batch.h"
#include "core/db/transaction.h"

// Lists with the same OrderNum follow each other by name, which keeps their order the same from
// call to call.
QList<QPair<int, QString>> TDBKassaDataModule::KassaPLULists()
{
    QList<QPair<int, QString>> lists;
    db::Query q(KassaDatabase, QStringLiteral("select Cod, Name from ProductPLUListTypes where ShowInKassa = :Show "
                                              "order by OrderNum, Name"));
    q.bind("Show", true);
    while (q.next())
        lists.append({q["Cod"].toInt(), q["Name"].toString()});
    return lists;
}

// The list is cleared before the look-up, so a false answer leaves it empty and not with its
// former contents.
bool TDBKassaDataModule::LoadProductPLUList(int Cod, TProductPLUList &List)
{
    List.Clear();
    db::Query head(KassaDatabase, QStringLiteral("select Cod, Name, OrderNum, ShowInKassa from ProductPLUListTypes "
                                                 "where Cod = :Cod"));
    head.bind("Cod", Cod);
    if (!head.next())
        return false;
    List.Cod = head["Cod"].toInt();
    List.Name = head["Name"].toString();
    List.Order = head["OrderNum"].toInt();
    List.ShowInKassa = head["ShowInKassa"].toBool();
    head.close();
    db::Query rows(KassaDatabase, QStringLiteral("select ProductCod, PLU from ProductPLULists "
                                                 "where ProductPLUListTypeCod = :Cod order by PLU"));
    rows.bind("Cod", Cod);
    // The pairs are read out and the cursor closed before the cards are loaded, since each
    // LoadProduct runs statements of its own on this connection.
    std::vector<std::pair<int, int>> entries;
    while (rows.next())
        entries.emplace_back(rows["ProductCod"].toInt(), rows["PLU"].toInt());
    rows.close();
    for (const auto &[productCod, plu] : entries) {
        TProductPLU *entry = List.Add();
        entry->PLU = plu;
        LoadProduct(productCod, entry->Product);
        // LoadProduct leaves the card unfilled when its row is gone. Setting the key afterwards
        // keeps the entry tied to its ProductCod, so a later save writes the same pair back.
        entry->Product.Cod = productCod;
    }
    return true;
}

bool TDBKassaDataModule::SaveProductPLUList(TProductPLUList &List)
{
    db::Transaction tx(KassaDatabase);
    // A positive key is not taken as proof of a stored list. If list 7 was deleted in the
    // meantime, it is inserted again under a new key, and List.Cod changes to that key.
    bool exists = false;
    if (List.Cod > 0) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from ProductPLUListTypes where Cod = :Cod"));
        q.bind("Cod", List.Cod);
        exists = q.scalar().toInt() > 0;
    }
    {
        db::Query q(KassaDatabase, exists ? QStringLiteral("update ProductPLUListTypes set Name = :Name, OrderNum = :OrderNum, "
                                                           "ShowInKassa = :ShowInKassa where Cod = :Cod")
                                          : QStringLiteral("insert into ProductPLUListTypes(Name, OrderNum, ShowInKassa) "
                                                           "values(:Name, :OrderNum, :ShowInKassa)"));
        q.bind("Name", List.Name).bind("OrderNum", List.Order).bind("ShowInKassa", List.ShowInKassa);
        // The insert text has no :Cod, so the key is bound for the update alone.
        if (exists)
            q.bind("Cod", List.Cod);
        q.exec();
    }
    // The new key is read before the entries are written, because they need it as their parent and
    // their own inserts could move the last key on.
    if (!exists)
        List.Cod = int(KassaDatabase.lastInsertId());
    // The values in rows.add below must keep the order of these names: card key first, then PLU.
    db::Batch rows{QStringLiteral("ProductCod"), QStringLiteral("PLU")};
    rows.reserve(int(List.PLUList.size()));
    for (const auto &entry : List.PLUList)
        rows.add({entry->Product.Cod, entry->PLU});
    ProductPLUListsTable().replaceChildRows(KassaDatabase, List.Cod, rows);
    tx.commit();
    return true;
}

// The entries are deleted before the list they belong to, both in one transaction. True means that
// the statements ran, not that a list with this key existed.
bool TDBKassaDataModule::DeleteProductPLUList(int Cod)
{
    if (Cod <= 0)
        return false;
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from ProductPLULists where ProductPLUListTypeCod = :Cod"),
                       {{QStringLiteral("Cod"), Cod}});
    KassaDatabase.exec(QStringLiteral("delete from ProductPLUListTypes where Cod = :Cod"), {{QStringLiteral("Cod"), Cod}});
    tx.commit();
    return true;
}
