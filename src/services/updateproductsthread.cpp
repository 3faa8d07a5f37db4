/*
 * Fills in catalogue cards from the cloud on a background thread. The run reads the candidate
 * cards into memory, looks up their barcodes one after another and writes the first match back to
 * Products, with alcohol codes for beer. An exception from the database or a lookup leaves the
 * loop and is logged.
 */
#include "services/updateproductsthread.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/kassasql.h"
#include "catalog/product.h"
#include "core/barcodeutils.h"
#include "core/log.h"
#include "services/getproductinfothread.h"

#include <vector>

namespace {
const QString Tag = QStringLiteral("CLOUD");

struct Row {
    int cod;
    QString shortName;
    bool noAM;
};
} // namespace

TUpdateProductsThread::TUpdateProductsThread(bool createSuspended)
{
    // deleteLater acts on finished, so the object must be created with new, and its pointer must
    // not be used once the thread may have ended. Created suspended and never started, it does not
    // free itself.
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
    try {
        // Created inside run(), so the connection is opened and used on this thread.
        TDBKassaDataModule kassa;
        kassa.ConnectDB(false);
        // Read whole first: the updates below write the same table.
        std::vector<Row> rows;
        {
            db::Query q(kassa.KassaDatabase,
                        QStringLiteral("select Cod, ShortName, NoAM from Products where "
                                       "coalesce(Products.ExchangeCod, '') = '' and ") +
                            KassaSql::NotDeleted + QStringLiteral(" order by Products.ShortName, Products.Cod"));
            while (q.next())
                rows.push_back({q[0].toInt(), q[1].toString(), q[2].toBool()});
        }
        Log().Info(QStringLiteral("Начинаем проверку и запросы товаров из МИРВАЛТ:Облако"), Tag);
        for (const Row &row : rows) {
            // Checked between cards, so a stop request lets the current card finish.
            if (isInterruptionRequested())
                break;
            // Skips a card that has a name and is not marked NoAM; one of the two conditions is
            // enough to be looked up.
            if (!row.shortName.isEmpty() && !row.noAM)
                continue;
            TProduct card;
            card.Cod = row.cod;
            kassa.LoadProductBarcodes(card);
            for (const QString &barcode : card.Barcodes) {
                if (!IsValidEAN(barcode) || barcode.startsWith(u'2'))
                    continue;   // in-store and broken codes never leave the shop
                TCloudProductInfo info;
                // An unknown barcode moves on to the next one. If the cloud knows only the second
                // of two codes, the card is filled from the second.
                if (!TGetProductInfoThread::LookupCloud(barcode, info))
                    continue;
                // A name already on the card wins; the cloud's name is used only for a card
                // without one.
                const QString name = row.shortName.isEmpty() ? info.name.trimmed() : row.shortName;
                const bool beer = info.productType == 2;
                // Only the changed columns: LastEditDate stays as it was.
                db::Query u(kassa.KassaDatabase,
                            beer ? QStringLiteral("update Products set ShortName = :Name, NoAM = CAST(1 as BOOL), "
                                                  "NotAlc = CAST(0 as BOOL) where Cod = :Cod")
                                 : QStringLiteral("update Products set ShortName = :Name where Cod = :Cod"));
                u.bind("Name", name).bind("Cod", row.cod);
                u.exec();
                if (beer) {
                    TProduct codes;
                    codes.Cod = row.cod;
                    // The card's codes are loaded first and the cloud's are added to them, so the
                    // save gets both sets together.
                    kassa.LoadProductAlcCodes(codes, true);
                    for (const QString &code : info.AlcCodes)
                        codes.AddAlcCode(code);
                    kassa.SaveProductAlcCodes(codes);
                }
                // One match is enough; the remaining barcodes of this card are not asked for.
                break;
            }
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), Tag);
    }
}
