// The catalogue import helpers of the exchange module.
#include "backoffice/exchangedatamodule.h"

#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/kassatables.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/db/batch.h"
#include "core/db/transaction.h"
#include "core/settings/options.h"

#include <QMutexLocker>

namespace {

// The NULL test is needed because in SQL a comparison with NULL is not true: without it, goods
// whose Deleted was never set would drop out of each search.
const QString live = QStringLiteral("((Products.Deleted is NULL) or (Products.Deleted <> CAST(1 as BOOL)))");
const QString unlinked = QStringLiteral("((Products.ExchangeCod is NULL) or (Products.ExchangeCod = ''))");

} // namespace

void TExchangeDataModule::InitTables()
{
}

void TExchangeDataModule::FreeTables()
{
}

// Returns 0 when nothing matches. If live goods 12 and 40 share the exchange code, the lowest Cod,
// 12, wins, so repeated runs pick the same product.
int TExchangeDataModule::liveProductByExchangeCod(const QString &aExchangeCod)
{
    static const QString sql = QStringLiteral("select Products.Cod from Products where Products.ExchangeCod = :ExchangeCod and ") +
                               live + QStringLiteral(" order by Products.Cod limit 1");
    db::Query q(ExchangeDB->KassaDatabase, sql);
    q.bind("ExchangeCod", aExchangeCod);
    return q.next() ? q[0].toInt() : 0;
}

bool TExchangeDataModule::addCode(const char *table, const char *column, const QString &aExchangeCod, const QString &aCode)
{
    // Goods without a link may hold '' as their exchange code, so an empty one would attach the
    // code to an arbitrary product.
    if (aExchangeCod.isEmpty())
        return false;
    const int cod = liveProductByExchangeCod(aExchangeCod);
    if (cod <= 0)
        return false;
    db::Connection &c = ExchangeDB->KassaDatabase;
    // Table and column names cannot be bound as parameters, so they go into the text; they come
    // from the literals in AddBarcode and AddAlcCode, while the values are bound.
    const QString t = QLatin1String(table), col = QLatin1String(column);
    db::Query f(c, QStringLiteral("select count(*) from %1 where %2 = :Code and ProductCod = :ProductCod").arg(t, col));
    f.bind("Code", aCode).bind("ProductCod", cod);
    // A pair already stored is not inserted again, and the result is still true.
    if (f.scalar().toInt() == 0) {
        QMutexLocker lock(&Critical->DBKassaCriticalSection);
        c.exec(QStringLiteral("insert into %1(%2, ProductCod) values(:Code, :ProductCod)").arg(t, col),
               {{QStringLiteral("Code"), aCode}, {QStringLiteral("ProductCod"), cod}});
    }
    return true;
}

bool TExchangeDataModule::AddBarcode(const QString &aExchangeCod, const QString &aBarcode)
{
    return addCode("Barcodes", "Cod", aExchangeCod, aBarcode);
}

bool TExchangeDataModule::AddAlcCode(const QString &aExchangeCod, const QString &aAlcCode)
{
    return addCode("ProductsAlcCodes", "AlcCode", aExchangeCod, aAlcCode);
}

void TExchangeDataModule::SaveProduct(TProduct &aProduct)
{
    // Taken before the transaction opens. Locals are destroyed in reverse order, so the
    // transaction is over before the lock is released.
    QMutexLocker lock(&Critical->DBKassaCriticalSection);
    db::Connection &c = ExchangeDB->KassaDatabase;
    db::Transaction tx(c);
    bool exists = false;
    if (aProduct.Cod != 0) {
        static const QString sql = QStringLiteral("select count(*) from Products where Products.Cod = :Cod and ") + live;
        db::Query q(c, sql);
        q.bind("Cod", aProduct.Cod);
        exists = q.scalar().toInt() > 0;
    }
    aProduct.Deleted = false;
    const int oldCod = aProduct.Cod;
    try {
        ProductsTable().save(c, aProduct, exists);
        if (exists) {
            db::Batch rows{QStringLiteral("Cod")};
            for (const QString &b : aProduct.Barcodes)
                rows.add({b});
            BarcodesTable().replaceChildRows(c, aProduct.Cod, rows);
            // Called even with an empty list, so that alcohol codes no longer on the card go from
            // the database too; the branch for a new row can skip that.
            ExchangeDB->SaveProductAlcCodes(aProduct);
        } else {
            // A new row has no codes to replace.
            db::Query b(c, QStringLiteral("insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)"));
            for (const QString &code : aProduct.Barcodes) {
                b.bind("Cod", code).bind("ProductCod", aProduct.Cod);
                b.exec();
            }
            if (!aProduct.AlcCodes.isEmpty())
                ExchangeDB->SaveProductAlcCodes(aProduct);
        }
        // With a zero price the extra prices already stored are left alone.
        if (aProduct.ProductPrices.Price0 > Currency())
            ExchangeDB->SaveProductPrices(aProduct);
        tx.commit();
    } catch (...) {
        // The save gives a new card its Cod. If its barcodes then fail, a card that came with 0
        // and got 57 goes back to 0 and does not point to a row that was not kept.
        aProduct.Cod = oldCod;
        throw;
    }
}

// Each step runs only while the earlier ones found nothing. The card is overwritten at the very
// end, so a false result leaves it as the caller passed it.
bool TExchangeDataModule::FindProduct(TProduct &aProduct)
{
    db::Connection &c = ExchangeDB->KassaDatabase;
    int found = 0;
    auto first = [&](const QString &sql, const char *name, const db::Value &value) {
        db::Query q(c, sql);
        q.bind(name, value);
        return q.next() ? q[0].toInt() : 0;
    };
    if (!aProduct.ExchangeCod.isEmpty())
        found = liveProductByExchangeCod(aProduct.ExchangeCod);
    // With this option on, a card with an empty or unknown exchange code is reported as not found
    // at once.
    if (!found && ExchangeOptions.FindProductByExchangeCod)
        return false;
    if (!found) {
        // Goods linked to another code of the accounting program are never
        // taken over.
        static const QString byBarcode =
            QStringLiteral("select Products.Cod from Barcodes join Products on (Products.Cod = Barcodes.ProductCod) "
                           "where Barcodes.Cod = :Barcode and ") +
            live + QStringLiteral(" and ") + unlinked + QStringLiteral(" order by Products.Cod limit 1");
        for (const QString &b : aProduct.Barcodes)
            if ((found = first(byBarcode, "Barcode", b)) > 0)
                break;
    }
    if (!found && !aProduct.AlcCodes.isEmpty()) {
        static const QString byCod = QStringLiteral("select Products.Cod from Products where Products.Cod = :Cod and ") +
                                     live + QStringLiteral(" and ") + unlinked;
        // Only the first alcohol code is tried. The product it leads to is checked again by byCod,
        // so deleted goods or goods linked to an exchange code are not taken.
        const int cod = ExchangeDB->GetProductCodByAlcCod(aProduct.AlcCodes.first());
        if (cod > 0)
            found = first(byCod, "Cod", cod);
    }
    if (!found) {
        // A full name stands in for a missing short one, but either is compared with the stored
        // ShortName.
        const QString name = (aProduct.ShortName.isEmpty() ? aProduct.FullName : aProduct.ShortName);
        if (!name.trimmed().isEmpty()) {
            static const QString byName = QStringLiteral("select Products.Cod, Products.ExchangeCod from Products "
                                                         "where Products.ShortName = :Name and ") +
                                          live + QStringLiteral(" order by Products.Cod limit 1");
            db::Query q(c, byName);
            q.bind("Name", name);
            // The link is tested on the one row chosen: if the lowest Cod of that name has an
            // exchange code, the name gives no match.
            if (q.next() && q[1].toString().isEmpty())
                found = q[0].toInt();
        }
    }
    if (found <= 0)
        return false;
    TProduct stored;
    if (!ExchangeDB->LoadProduct(found, stored))
        return false;
    // SaveProduct replaces the stored codes with the card's lists, so a card saved without loading
    // them first would lose them.
    ExchangeDB->LoadProductBarcodes(stored);
    ExchangeDB->LoadProductAlcCodes(stored, true);
    aProduct = std::move(stored);
    return true;
}

QString TExchangeDataModule::GetProductCod(TCheckRow &aRow)
{
    TProduct &p = aRow.Product;
    QString code;
    // Such a row takes its code from the options, whatever ProductCodType says.
    if (p.Cod == -1) {
        code = Options->SummaTowarCod();
    } else {
        switch (ExchangeOptions.ProductCodType) {
        case 0:
            code = aRow.ExchangeCod.isEmpty() ? p.ExchangeCod : aRow.ExchangeCod;
            break;
        case 1:
            // The row's own barcode is used only if it is a valid EAN; otherwise the product's
            // first one is. Barcodes loaded here stay in the row's product, and value(0) gives an
            // empty string when there are none.
            if (IsValidEAN(aRow.Barcode)) {
                code = aRow.Barcode;
            } else {
                if (p.Barcodes.isEmpty())
                    ExchangeDB->LoadProductBarcodes(p);
                code = p.Barcodes.value(0);
            }
            break;
        case 2:
            code = aRow.AlcCode;
            if (code.isEmpty()) {
                if (p.AlcCodes.isEmpty())
                    ExchangeDB->LoadProductAlcCodes(p, true);
                code = p.AlcCodes.value(0);
            }
            break;
        default:
            break;
        }
    }
    // Last resort for each case above, including an unknown ProductCodType: the first code that is
    // not empty, in this order. With type 1, a row barcode "ABC", no product barcodes and no
    // exchange codes, "ABC" is returned although it is no EAN. If all are empty, so is the result.
    if (code.isEmpty())
        for (const QString *c : {&aRow.ExchangeCod, &p.ExchangeCod, &aRow.Barcode, &aRow.ExtCod, &p.ExtCod})
            if (!c->isEmpty())
                return *c;
    return code;
}
