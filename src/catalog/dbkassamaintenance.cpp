// Goods maintenance and the marked units sold in a period.
#include "catalog/dbkassadatamodule.h"

#include "core/datetimeutils.h"
#include "core/db/error.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDateTime>
#include <stdexcept>

namespace {

// Handlers here catch std::exception, so the cast gets back the QString text a db::Error carries.
// Other exceptions hold bytes, which are read as UTF-8.
QString causeOf(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Rows are added to what aRows already holds, and a return may also be netted against a row that
// was there before the call.
void TDBKassaDataModule::GetMarkedProductsSales(const QDateTime &aFrom, const QDateTime &aTo, TProductTypes aProductType,
                                                std::vector<std::unique_ptr<TCheckRow>> &aRows)
{
    // A deleted row's mark was taken off the receipt: it was not sold.
    db::Query q(KassaDatabase, QStringLiteral("select CheckRows.AM, CheckRows.Quantity, CheckRows.Price from CheckRows "
                                              "inner join CheckData on CheckData.Cod = CheckRows.CheckCod "
                                              "where CheckData.StatusCod = 2 and CheckData.DocDate between :FromDate and :ToDate "
                                              "and CheckRows.AM <> '' and CheckRows.ProductType = :ProductType "
                                              "and (CheckRows.Deleted is null or CheckRows.Deleted <> CAST(1 as BOOL)) "
                                              "order by CheckData.DocDate, CheckRows.Cod"));
    // The times of both arguments are dropped: from the 3rd at 18:00 to the 3rd at 09:00 still
    // covers the whole of the 3rd.
    q.bind("FromDate", QDateTime(aFrom.date(), QTime(0, 0)));
    q.bind("ToDate", QDateTime(aTo.date(), QTime(23, 59, 59, 999)));
    q.bind("ProductType", int(aProductType));
    while (q.next()) {
        const QString am = q[0].toString();
        const double quantity = q[1].toDouble();
        const Currency price = Currency::fromDouble(q[2].toDouble());
        // A negative quantity is a return. The rows come by date, so the sale of a mark inside the
        // period is normally in aRows already. A return with no such row, for example of a unit
        // sold before aFrom, falls through and becomes a row of its own with its negative
        // quantity.
        if (quantity < 0) {
            TCheckRow *sale = nullptr;
            for (const auto &r : aRows)
                if (r->AM == am) {
                    sale = r.get();
                    break;
                }
            if (sale) {
                // The row's own price and discounts are handed back so that the quantity alone
                // moves: a sale of 1 and a return of -1 leave a row with 0, which stays in the
                // list. The price then becomes that of the return.
                sale->SetStored(sale->Price(), sale->Quantity() + quantity, sale->DiscountProc(), sale->DiscountSumma());
                sale->SetPrice(price);
                continue;
            }
        }
        auto row = std::make_unique<TCheckRow>();
        row->AM = am;
        row->SetStored(row->Price(), quantity, row->DiscountProc(), row->DiscountSumma());
        row->SetPrice(price);
        aRows.push_back(std::move(row));
    }
}

// Two flags of the card decide the kind: NotAlc set means other goods, whatever NoAm says; with
// NotAlc off, NoAm separates beer from marked alcohol. The conditions name Products in full
// because the overload below also uses them inside a sub-select.
void TDBKassaDataModule::ClearProductList(TProductTypes aProductType)
{
    Log().Info(QStringLiteral("Очистка справочника товаров"), QStringLiteral("ClearProductList"));
    switch (aProductType) {
    case ptNotAlcohol:
        ClearProductList(db::SqlCondition("(Products.NotAlc=CAST(1 as BOOL))"));
        break;
    case ptAlcohol:
        ClearProductList(db::SqlCondition("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm<>CAST(1 as BOOL)))"));
        break;
    case ptBeer:
        ClearProductList(db::SqlCondition("((Products.NotAlc<>CAST(1 as BOOL)) and (Products.NoAm=CAST(1 as BOOL)))"));
        break;
    }
}

// The condition is used as bare text in several statements and nothing is bound to it here, so it
// must not name parameters.
void TDBKassaDataModule::ClearProductList(const db::SqlCondition &aProductFilter)
{
    const QString condition = aProductFilter.text();
    Log().Info(QStringLiteral("Очистка справочника товаров: ") + condition, QStringLiteral("ClearProductList"));
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    const QString products = QStringLiteral("(select Products.Cod from Products") + where + ')';
    try {
        db::Transaction tx(KassaDatabase);
        // The side tables go first: their rows are found through a sub-select on Products, which
        // would match nothing once the cards were deleted. Without a condition each table is
        // emptied outright, including rows whose card no longer exists.
        for (const char *table : {"Barcodes", "KassaRests", "RestsChanges", "ProductsAlcCodes", "ProductsPrices"}) {
            const QString t = QLatin1String(table);
            KassaDatabase.exec(condition.isEmpty() ? QStringLiteral("delete from %1").arg(t)
                                                   : QStringLiteral("delete from %1 where ProductCod in %2").arg(t, products));
        }
        // Marking keeps the card's row alone; its barcodes, rests, codes and prices were removed
        // above in both cases.
        if (Options->RestsControlType() > 0)
            KassaDatabase.exec(QStringLiteral("update Products set Deleted = CAST(1 as BOOL)") + where);
        else
            KassaDatabase.exec(QStringLiteral("delete from Products") + where);
        tx.commit();
    } catch (const std::exception &e) {
        // The error leaves as std::runtime_error with the same text, so a caller that catches
        // db::Error alone will not see it.
        const QString cause = causeOf(e);
        Log().Error(cause, QStringLiteral("ClearProductList"));
        throw std::runtime_error(cause.toStdString());
    }
}

// One use is enough to keep a card: either a stock document row or a receipt row that names it
// stops the delete.
void TDBKassaDataModule::ClearDeletedProductList()
{
    Log().Info(QStringLiteral("Очистка помеченных на удаление товаров"), QStringLiteral("ClearDeletedProductList"));
    // Goods used in receipts stay, as DeleteProduct keeps them.
    KassaDatabase.exec(QStringLiteral("delete from Products where Deleted = CAST(1 as BOOL) and "
                                      "not exists (select 1 from RestDocRows where RestDocRows.ProductCod = Products.Cod) and "
                                      "not exists (select 1 from CheckRows where CheckRows.ProductCod = Products.Cod)"));
}

void TDBKassaDataModule::SetProductData(TProductDataColumn aColumn, const db::Value &aValue)
{
    // A column name cannot travel as a parameter, so it is taken from this fixed list and put into
    // the text. A new value of the enum needs its own case, or column stays null.
    const char *column = nullptr;
    switch (aColumn) {
    case TProductDataColumn::Nalog:
        column = "Nalog";
        break;
    }
    // The edit date moves too, so the next sync carries the change.
    db::Query q(KassaDatabase, QStringLiteral("update Products set %1 = :Value, LastEditDate = :UpdateDate")
                                   .arg(QLatin1String(column)));
    q.bind("Value", aValue);
    q.bind("UpdateDate", DateTimeUtils::Now());
    q.exec();
}

// A failure ends in the log and is not passed on, so the caller goes on as after a success. Cards
// whose ExchangeCod is null or empty keep the flag they had.
void TDBKassaDataModule::SetImportedFlag()
{
    try {
        KassaDatabase.exec(QStringLiteral("update Products set Imported = CAST(1 as BOOL) where "
                                          "ExchangeCod is not null and ExchangeCod <> ''"));
    } catch (const std::exception &e) {
        Log().Error(causeOf(e), QStringLiteral("SetImportedFlag"));
    }
}
