// Scales PLU lists.
#include "catalog/dbkassadatamodule.h"

#include "core/db/transaction.h"

bool TDBKassaDataModule::SaveProductPLUList(TProductPLUList &ProductPLUList)
{
    db::Transaction tx(KassaDatabase);
    bool exists = false;
    if (ProductPLUList.Cod >= 1) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from ProductPLUListTypes where Cod = :Cod"));
        q.bind("Cod", ProductPLUList.Cod);
        exists = q.scalar().toInt() > 0;
    }
    if (exists) {
        db::Query q(KassaDatabase, QStringLiteral("update ProductPLUListTypes set Name = :Name, ShowInKassa = :ShowInKassa, "
                                                  "OrderNum = :OrderNum where Cod = :Cod"));
        q.bind("Name", ProductPLUList.Name).bind("ShowInKassa", ProductPLUList.ShowInKassa)
            .bind("OrderNum", ProductPLUList.Order).bind("Cod", ProductPLUList.Cod);
        q.exec();
    } else {
        db::Query q(KassaDatabase, QStringLiteral("insert into ProductPLUListTypes(Name, ShowInKassa, OrderNum) "
                                                  "values(:Name, :ShowInKassa, :OrderNum)"));
        q.bind("Name", ProductPLUList.Name).bind("ShowInKassa", ProductPLUList.ShowInKassa)
            .bind("OrderNum", ProductPLUList.Order);
        q.exec();
        ProductPLUList.Cod = GetLastRowID();
    }
    KassaDatabase.exec(QStringLiteral("delete from ProductPLULists where ProductPLUListTypeCod = :Cod"),
                       {{QStringLiteral("Cod"), ProductPLUList.Cod}});
    db::Query insert(KassaDatabase, QStringLiteral("insert into ProductPLULists(ProductPLUListTypeCod, ProductCod, PLU) "
                                                   "values(:ListCod, :ProductCod, :PLU)"));
    for (const auto &entry : ProductPLUList.PLUList) {
        insert.bind("ListCod", ProductPLUList.Cod).bind("ProductCod", entry->Product.Cod).bind("PLU", entry->PLU);
        insert.exec();
    }
    tx.commit();
    return true;
}

bool TDBKassaDataModule::LoadProductPLUList(int Cod, TProductPLUList &ProductPLUList)
{
    {
        db::Query q(KassaDatabase, QStringLiteral("select Cod, Name, ShowInKassa, OrderNum from ProductPLUListTypes "
                                                  "where Cod = :Cod"));
        q.bind("Cod", Cod);
        const bool found = q.next();
        ProductPLUList.Cod = found ? q[0].toInt() : 0;
        ProductPLUList.Name = found ? q[1].toString() : QString();
        ProductPLUList.ShowInKassa = found && q[2].toBool();
        ProductPLUList.Order = found ? q[3].toInt() : 0;
    }
    std::vector<std::pair<int, int>> entries;
    {
        db::Query q(KassaDatabase, QStringLiteral("select PLU, ProductCod from ProductPLULists "
                                                  "where ProductPLUListTypeCod = :Cod order by PLU"));
        q.bind("Cod", Cod);
        while (q.next())
            entries.emplace_back(q[0].toInt(), q[1].toInt());
    }
    for (const auto &[plu, productCod] : entries) {
        TProductPLU *entry = ProductPLUList.Add();
        entry->PLU = plu;
        entry->Product.Cod = productCod;
        LoadProduct(productCod, entry->Product);
    }
    return true;
}

bool TDBKassaDataModule::DeleteProductPLUList(int Cod)
{
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from ProductPLULists where ProductPLUListTypeCod = :Cod"),
                       {{QStringLiteral("Cod"), Cod}});
    KassaDatabase.exec(QStringLiteral("delete from ProductPLUListTypes where Cod = :Cod"), {{QStringLiteral("Cod"), Cod}});
    tx.commit();
    return true;
}
