/*
 * Works in two passes: one query collects the product keys and stock sums in output order, then
 * each card is loaded, converted and written as one object. The vectors of keys and sums run in
 * parallel, so the same index ties a stock figure to its card.
 */
#include "backoffice/productlistwriter.h"

#include "backoffice/jsontextwriter.h"
#include "backoffice/productobjectwriter.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/productinfo.h"

QByteArray TProductListWriter::Build(TDBKassaDataModule &db)
{
    // Groups first whatever the engine does with NULL flags.
    db::Query q = db.CreateQuery(QStringLiteral(
        "select Products.* "
        ", ((select COALESCE(SUM(KassaRests.Quantity),0.0) from KassaRests where (KassaRests.ProductCod = Products.Cod)) + "
        "(select COALESCE(SUM(RestsChanges.Quantity),0.0) from RestsChanges where (RestsChanges.ProductCod = Products.Cod))) as Quantity "
        " from Products "
        " LEFT OUTER JOIN Products as Gruppa on (Products.GroupCod=Gruppa.Cod) "
        " WHERE ((Products.Deleted is NULL) or (CAST(Products.Deleted as Integer) <> 1))"
        " ORDER BY (CASE WHEN Products.itsGroup = CAST(1 as BOOL) THEN 0 ELSE 1 END), Products.Cod"));
    std::vector<int> cods;
    std::vector<double> rests;
    while (q.next()) {
        cods.push_back(q["Cod"].toInt());
        rests.push_back(q["Quantity"].toDouble());
    }
    // The result set is closed before the loop starts loading cards through the same data module.
    q.close();
    TJsonTextWriter out;
    out.Reserve(qsizetype(cods.size()) * 700 + 16);
    out.BeginArray();
    TProduct card;
    for (size_t i = 0; i < cods.size(); ++i) {
        card.Clear();
        db.LoadProduct(cods[i], card);
        db.LoadProductBarcodes(card);
        db.LoadProductAlcCodes(card, true);
        TProductInfo info;
        ProductToProductInfo(info, card, true);
        // Set after the conversion so that the query's figure is the one written: 5.0 in
        // KassaRests and changes of -2.0 give 3.0, no rows at all give 0.0.
        info.fRest = rests[i];
        TProductObjectWriter::Write(out, info);
    }
    out.EndArray();
    return QByteArrayLiteral("\xEF\xBB\xBF") + out.Take() + '\n';
}
