#include "services/updateproductsthread.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/kassasql.h"
#include "core/log.h"
#include "services/getproductinfothread.h"

#include <vector>

namespace {
const QString Tag = QStringLiteral("UpdateProducts");
} // namespace

TUpdateProductsThread::TUpdateProductsThread(bool createSuspended)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        Start();
}

void TUpdateProductsThread::Start()
{
    start();
}

void TUpdateProductsThread::run()
{
    int named = 0;
    try {
        TDBKassaDataModule kassa;
        kassa.ConnectDB(false);
        // Read whole first: the saves below write the same table.
        std::vector<int> nameless;
        {
            db::Query q(kassa.KassaDatabase,
                        QStringLiteral("select Cod from Products where coalesce(Products.ShortName, '') = '' and "
                                       "coalesce(Products.FullName, '') = '' and ") +
                            KassaSql::NotDeleted + QStringLiteral(" and ") + KassaSql::NotGroup +
                            QStringLiteral(" order by Cod"));
            while (q.next())
                nameless.push_back(q[0].toInt());
        }
        for (const int cod : nameless) {
            if (isInterruptionRequested())
                break;
            TProduct product;
            if (!kassa.LoadProduct(cod, product))
                continue;
            kassa.LoadProductBarcodes(product);
            for (const QString &barcode : product.Barcodes) {
                TCloudProductInfo info;
                if (!TGetProductInfoThread::LookupCloud(barcode, info) || info.name.trimmed().isEmpty())
                    continue;
                product.ShortName = info.name.trimmed();
                product.FullName = product.ShortName;
                kassa.SaveProduct(product, false);
                ++named;
                break;
            }
        }
        Log().Info(QStringLiteral("Получено наименований товаров: ") + QString::number(named), Tag);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), Tag);
    }
}
