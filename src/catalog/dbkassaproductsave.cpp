// Goods catalogue access: saving and deleting.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"
#include "core/critical.h"
#include "core/db/batch.h"
#include "core/datetimeutils.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"

#include <QMutexLocker>
#include <QStringList>

// Returns the key of the saved card, or -1 for a negative Cod before anything is written. A Cod of
// zero is let through. The steps run in a fixed order: defaults are filled in, the card is saved,
// then its barcodes.
int TDBKassaDataModule::SaveProduct(TProduct &Product, bool ClearBarcodes)
{
    // One save at a time in the process: the new short code and the key read
    // back belong to this save.
    QMutexLocker lock(Critical ? &Critical->DBKassaCriticalSection : nullptr);
    if (Product.Cod < 0)
        return -1;

    // The card and its barcodes together or not at all.
    db::Transaction tx(KassaDatabase);
    const bool exists = ProductsTable().exists(KassaDatabase, Product);
    // Only a card not yet stored gets a generated code, and only when it is weighed or has no
    // barcode to be found by. A piece card with one barcode keeps its empty ExtCod, while a
    // weighed card gets a code even if it has barcodes.
    if (!exists && Product.ExtCod.isEmpty() && (Product.Weight || Product.Barcodes.isEmpty()))
        Product.ExtCod = GetNewProductExtCod();
    // A card must not be its own group: Cod 7 with GroupCod 7 is stored with GroupCod 0. Longer
    // loops are not looked for here; GetGroupTree stops at them when it walks the tree.
    if (Product.Cod > 0 && Product.GroupCod == Product.Cod)
        Product.GroupCod = 0;
    // A valid date set by the caller is kept, so saving again does not by itself move
    // LastEditDate.
    if (!Product.LastEditDate.isValid() || DateTimeUtils::isZero(Product.LastEditDate))
        Product.LastEditDate = DateTimeUtils::Now();
    // This must come before the barcodes: their rows carry Product.Cod, and SaveProductBarcodes
    // refuses a key that is not positive.
    ProductsTable().save(KassaDatabase, Product, exists);
    SaveProductBarcodes(Product, ClearBarcodes);
    tx.commit();
    return Product.Cod;
}

// With ClearBarcodes the list becomes the whole stored set; without it the list only adds to what
// is there. With A and B stored and B and C in the list, the first way leaves B and C, the second
// A, B and C.
bool TDBKassaDataModule::SaveProductBarcodes(TProduct &Product, bool ClearBarcodes)
{
    if (Product.Cod <= 0)
        return false;
    if (ClearBarcodes) {
        // Repeats are dropped from a copy, so the caller's Product.Barcodes stays as it was.
        QStringList codes = Product.Barcodes;
        codes.removeDuplicates();
        db::Batch rows{QStringLiteral("Cod")};
        for (const QString &barcode : codes)
            rows.add({barcode});
        BarcodesTable().replaceChildRows(KassaDatabase, Product.Cod, rows);
        return true;
    }
    // Under SaveProduct this transaction opens inside the one already running there.
    db::Transaction tx(KassaDatabase);
    db::Query find(KassaDatabase,
                   QStringLiteral("select count(*) from Barcodes where ProductCod = :ProductCod and Cod = :Cod"));
    db::Query insert(KassaDatabase, QStringLiteral("insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)"));
    for (const QString &barcode : Product.Barcodes) {
        // A stored row already says all there is to say.
        find.bind("ProductCod", Product.Cod).bind("Cod", barcode);
        // This also covers a barcode listed twice: the second pass finds the row the first one
        // inserted. The same barcode under another product does not count, because the search is
        // by ProductCod too.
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

// Replaces the stored codes with the list in the card, so an empty list leaves the product with
// none. Repeated codes are passed on as they stand.
bool TDBKassaDataModule::SaveProductAlcCodes(TProduct &Product)
{
    if (Product.Cod <= 0)
        return false;
    db::Batch rows{QStringLiteral("AlcCode")};
    for (const QString &code : Product.AlcCodes)
        rows.add({code});
    ProductsAlcCodesTable().replaceChildRows(KassaDatabase, Product.Cod, rows);
    return true;
}

bool TDBKassaDataModule::SaveProductPrices(TProduct &Product)
{
    if (Product.Cod <= 0)
        return false;
    db::Batch rows{QStringLiteral("PriceCod"), QStringLiteral("Price")};
    // Five rows go in on each save, PriceCod 0 to 4, zero prices included.
    for (int n = 0; n <= 4; ++n)
        rows.add({n, Product.DopPrice(n)});
    ProductsPricesTable().replaceChildRows(KassaDatabase, Product.Cod, rows);
    return true;
}

// Either marks the card as deleted or removes its row, and in both cases takes away its barcodes
// and alcohol codes and frees the members of its group.
bool TDBKassaDataModule::DeleteProduct(int aCod)
{
    if (aCod <= 0)
        return false;
    const QString cod = QStringLiteral("Cod");
    // Taken once, so the card and the members moved out of its group carry the same time.
    const QDateTime now = DateTimeUtils::Now();
    db::Transaction tx(KassaDatabase);
    KassaDatabase.exec(QStringLiteral("delete from Barcodes where ProductCod = :Cod"), {{cod, aCod}});
    KassaDatabase.exec(QStringLiteral("delete from ProductsAlcCodes where ProductCod = :Cod"), {{cod, aCod}});
    db::Query used(KassaDatabase, QStringLiteral("select (select count(*) from CheckRows where ProductCod = :Cod) + "
                                                 "(select count(*) from RestDocRows where ProductCod = :Cod)"));
    used.bind("Cod", aCod);
    const bool isUsed = used.scalar().toInt() > 0;
    // Receipt or stock document rows that name the product still need its card, so one such row is
    // enough to keep it. With synchronisation on, the card is kept and marked even if nothing uses
    // it. Its prices stay as well.
    if (Options->UseSync() || isUsed) {
        KassaDatabase.exec(QStringLiteral("update Products set Deleted = CAST(1 as BOOL), LastEditDate = :UpdateDate "
                                          "where Cod = :Cod"),
                           {{cod, aCod}, {QStringLiteral("UpdateDate"), now}});
    } else {
        // SQLite may hand the freed key to the next new card: nothing of
        // this one may stay behind for it.
        KassaDatabase.exec(QStringLiteral("delete from ProductsPrices where ProductCod = :Cod"), {{cod, aCod}});
        KassaDatabase.exec(QStringLiteral("delete from Products where Cod = :Cod"), {{cod, aCod}});
    }
    // Members of a deleted group move to the top level instead of pointing at a missing parent.
    // For a card that is no group this matches no rows.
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

// Takes the highest code plus one, compared as numbers: "12", "7A" and "abc" count as 12, 7 and 0,
// which gives "13". Cards marked as deleted count too, so their codes are not given out again.
// SaveProduct calls this under its lock, which keeps two saves in the process from reading the
// same maximum.
QString TDBKassaDataModule::GetNewProductExtCod()
{
    // A code counts by its leading digits on both engines (0 when it has none).
    const QString sql = isPG() ? QStringLiteral("select max(coalesce(cast(substring(ExtCod from '^[0-9]{1,18}') as bigint), 0)) from Products")
                               : QStringLiteral("select max(cast(ExtCod as integer)) from Products");
    return QString::number(db::Query(KassaDatabase, sql).scalar().toInt64() + 1);
}

// Only reads the maximum and reserves nothing: two calls with no save between them return the same
// number.
int TDBKassaDataModule::GetNewProductWeightCod()
{
    return db::Query(KassaDatabase, QStringLiteral("select max(WeightCod) from Products")).scalar().toInt() + 1;
}
