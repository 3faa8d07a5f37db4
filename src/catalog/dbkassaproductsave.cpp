// Goods catalogue access: saving and deleting.
#include "catalog/dbkassadatamodule.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

// The columns SaveProduct writes, each bound under its own name.
const QStringList productColumns = {
    "ExtCod", "ExchangeCod", "AlcCode", "ProductVCode", "WeightCod", "Article", "FullName", "ShortName",
    "Capacity", "AlcVolume", "Composition", "Price", "Weight", "DontUseScale", "NoAM", "NotAlc", "Department",
    "Tara", "OpenBottleQuantity", "Hot", "Nalog", "FreePrice", "ObjectId", "Deleted", "FreeName", "ZeroPrice",
    "GroupCod", "itsGroup", "DontCheckRests", "MinPrice", "ItemType", "MarkedType", "MaxDiscountProc",
    "RestrictDiscount", "MarginProc", "CountryOfOrigin", "CustomsDeclaration", "ShipperCod", "AgentTypeCod",
    "Producer", "Imported", "ImportedOptionsCod", "ExpirationDays", "SNO", "LastEditDate",
};

QString insertSql()
{
    QStringList values;
    for (const QString &c : productColumns)
        values << u':' + c;
    return QStringLiteral("insert into Products(%1) values(%2)")
        .arg(productColumns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString updateSql()
{
    QStringList sets;
    for (const QString &c : productColumns)
        sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("update Products set %1 where Cod = :Cod").arg(sets.join(QStringLiteral(", ")));
}

void bindProduct(db::Query &q, const TProduct &p)
{
    q.bind("ExtCod", p.ExtCod)
        .bind("ExchangeCod", p.ExchangeCod)
        .bind("AlcCode", QString())   // the codes live in ProductsAlcCodes only
        .bind("ProductVCode", p.ProductVCode)
        .bind("WeightCod", p.WeightCod)
        .bind("Article", p.Article)
        .bind("FullName", p.FullName)
        .bind("ShortName", p.ShortName)
        .bind("Capacity", p.Capacity)
        .bind("AlcVolume", p.AlcVolume)
        .bind("Composition", p.Composition)
        .bind("Price", p.Price)
        .bind("Weight", p.Weight)
        .bind("DontUseScale", p.DontUseScale)
        .bind("NoAM", p.fNoAM)
        .bind("NotAlc", p.fNotAlc)
        .bind("Department", p.Department)
        .bind("Tara", p.Tara)
        .bind("OpenBottleQuantity", p.OpenBottleQuantity)
        .bind("Hot", p.Hot)
        .bind("Nalog", p.Nalog)
        .bind("FreePrice", p.FreePrice)
        .bind("ObjectId", p.ObjectId)
        .bind("Deleted", p.Deleted)
        .bind("FreeName", p.FreeName)
        .bind("ZeroPrice", p.ZeroPrice)
        .bind("GroupCod", p.GroupCod)
        .bind("itsGroup", p.itsGroup)
        .bind("DontCheckRests", p.DontCheckRests)
        .bind("MinPrice", p.MinPrice)
        .bind("ItemType", p.ItemType())
        .bind("MarkedType", int(p.MarkedType()))
        .bind("MaxDiscountProc", p.MaxDiscountProc)
        .bind("RestrictDiscount", p.RestrictDiscount)
        .bind("MarginProc", p.MarginProc)
        .bind("CountryOfOrigin", p.CountryOfOrigin)
        .bind("CustomsDeclaration", p.CustomsDeclaration)
        .bind("ShipperCod", p.ShipperCod)
        .bind("AgentTypeCod", p.AgentTypeCod)
        .bind("Producer", p.Producer)
        .bind("Imported", p.Imported)
        .bind("ImportedOptionsCod", p.ImportedOptionsCod)
        .bind("ExpirationDays", p.ExpirationDays)
        .bind("SNO", int(p.SNO) + 1)
        .bind("LastEditDate", p.LastEditDate);
}

} // namespace

int TDBKassaDataModule::SaveProduct(TProduct &Product, bool ClearBarcodes)
{
    // One save at a time in the process: the new short code and the key read
    // back belong to this save.
    QMutexLocker lock(Critical ? &Critical->DBKassaCriticalSection : nullptr);
    if (Product.Cod < 0)
        return -1;

    bool exists = false;
    if (Product.Cod > 0) {
        db::Query q(KassaDatabase, QStringLiteral("select count(*) from Products where Cod = :Cod"));
        q.bind("Cod", Product.Cod);
        exists = q.scalar().toInt() > 0;
    }
    if (!exists && Product.ExtCod.isEmpty() && (Product.Weight || Product.Barcodes.isEmpty()))
        Product.ExtCod = GetNewProductExtCod();
    if (Product.Cod > 0 && Product.GroupCod == Product.Cod)
        Product.GroupCod = 0;
    if (!Product.LastEditDate.isValid() || DateTimeUtils::isZero(Product.LastEditDate))
        Product.LastEditDate = QDateTime::currentDateTime();

    if (exists) {
        db::Query q(KassaDatabase, updateSql());
        bindProduct(q, Product);
        q.bind("Cod", Product.Cod);
        q.exec();
    } else {
        db::Query q(KassaDatabase, insertSql());
        bindProduct(q, Product);
        q.exec();
        Product.Cod = GetLastRowID();
    }
    SaveProductBarcodes(Product, ClearBarcodes);
    return Product.Cod;
}

bool TDBKassaDataModule::SaveProductBarcodes(TProduct &Product, bool ClearBarcodes)
{
    if (Product.Cod <= 0)
        return false;
    db::Transaction tx(KassaDatabase);
    if (ClearBarcodes)
        DeleteProductBarcodes(Product.Cod);
    db::Query find(KassaDatabase,
                   QStringLiteral("select count(*) from Barcodes where ProductCod = :ProductCod and Cod = :Cod"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)"));
    for (const QString &barcode : Product.Barcodes) {
        // A stored row already says all there is to say.
        find.bind("ProductCod", Product.Cod).bind("Cod", barcode);
        if (find.scalar().toInt() > 0)
            continue;
        insert.bind("Cod", barcode).bind("ProductCod", Product.Cod);
        insert.exec();
    }
    tx.commit();
    return true;
}

bool TDBKassaDataModule::DeleteProductBarcodes(int ProductCod)
{
    KassaDatabase.exec(QStringLiteral("delete from Barcodes where ProductCod = :ProductCod"),
                       {{QStringLiteral("ProductCod"), ProductCod}});
    return true;
}

bool TDBKassaDataModule::SaveProductAlcCodes(TProduct &Product)
{
    if (Product.Cod <= 0)
        return false;
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from ProductsAlcCodes where ProductCod = :ProductCod"),
                       {{QStringLiteral("ProductCod"), Product.Cod}});
    db::Query insert(KassaDatabase,
                     QStringLiteral("insert into ProductsAlcCodes(ProductCod, AlcCode) values(:ProductCod, :AlcCode)"));
    for (const QString &code : Product.AlcCodes) {
        insert.bind("ProductCod", Product.Cod).bind("AlcCode", code);
        insert.exec();
    }
    tx.commit();
    return true;
}

bool TDBKassaDataModule::SaveProductPrices(TProduct &Product)
{
    if (Product.Cod <= 0)
        return false;
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from ProductsPrices where ProductCod = :ProductCod"),
                       {{QStringLiteral("ProductCod"), Product.Cod}});
    db::Query insert(KassaDatabase, QStringLiteral("insert into ProductsPrices(ProductCod, PriceCod, Price) "
                                                   "values(:ProductCod, :PriceCod, :Price)"));
    for (int n = 0; n <= 4; ++n) {
        insert.bind("ProductCod", Product.Cod).bind("PriceCod", n).bind("Price", Product.DopPrice(n));
        insert.exec();
    }
    tx.commit();
    return true;
}

bool TDBKassaDataModule::DeleteProduct(int aCod)
{
    if (aCod <= 0)
        return false;
    const QString cod = QStringLiteral("Cod");
    const QDateTime now = QDateTime::currentDateTime();
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from Barcodes where ProductCod = :Cod"), {{cod, aCod}});
    KassaDatabase.exec(QStringLiteral("delete from ProductsAlcCodes where ProductCod = :Cod"), {{cod, aCod}});
    db::Query used(KassaDatabase, QStringLiteral("select (select count(*) from CheckRows where ProductCod = :Cod) + "
                                                 "(select count(*) from RestDocRows where ProductCod = :Cod)"));
    used.bind("Cod", aCod);
    const bool isUsed = used.scalar().toInt() > 0;
    if ((Options && Options->UseSync()) || isUsed) {
        KassaDatabase.exec(QStringLiteral("update Products set Deleted = CAST(1 as BOOL), LastEditDate = :UpdateDate "
                                          "where Cod = :Cod"),
                           {{cod, aCod}, {QStringLiteral("UpdateDate"), now}});
    } else {
        // SQLite may hand the freed key to the next new card: nothing of
        // this one may stay behind for it.
        KassaDatabase.exec(QStringLiteral("delete from ProductsPrices where ProductCod = :Cod"), {{cod, aCod}});
        KassaDatabase.exec(QStringLiteral("delete from Products where Cod = :Cod"), {{cod, aCod}});
    }
    KassaDatabase.exec(QStringLiteral("update Products set GroupCod = 0, LastEditDate = :UpdateDate "
                                      "where GroupCod = :Cod"),
                       {{cod, aCod}, {QStringLiteral("UpdateDate"), now}});
    tx.commit();
    return true;
}

void TDBKassaDataModule::DeleteProductAlcCode(int aProductCod, const QString &aAlcCode)
{
    KassaDatabase.exec(QStringLiteral("delete from ProductsAlcCodes where ProductCod = :ProductCod and AlcCode = :AlcCode"),
                       {{QStringLiteral("ProductCod"), aProductCod}, {QStringLiteral("AlcCode"), aAlcCode}});
}

void TDBKassaDataModule::AddProductAlcCode(int aProductCod, const QString &aAlcCode)
{
    if (aProductCod <= 0)
        return;
    KassaDatabase.exec(QStringLiteral("insert into ProductsAlcCodes(ProductCod, AlcCode) values(:ProductCod, :AlcCode)"),
                       {{QStringLiteral("ProductCod"), aProductCod}, {QStringLiteral("AlcCode"), aAlcCode}});
}

QString TDBKassaDataModule::GetNewProductExtCod()
{
    // A code counts by its leading digits on both engines (0 when it has none).
    const QString sql = isPG() ? QStringLiteral("select max(coalesce(cast(substring(ExtCod from '^[0-9]{1,18}') as bigint), 0)) from Products")
                               : QStringLiteral("select max(cast(ExtCod as integer)) from Products");
    return QString::number(db::Query(KassaDatabase, sql).scalar().toInt64() + 1);
}

int TDBKassaDataModule::GetNewProductWeightCod()
{
    return db::Query(KassaDatabase, QStringLiteral("select max(WeightCod) from Products")).scalar().toInt() + 1;
}
