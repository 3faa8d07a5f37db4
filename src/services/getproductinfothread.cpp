#include "services/getproductinfothread.h"

#include "catalog/dbgoodsdatamodule.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDateTime>

#include <QFileInfo>
#include <QMutex>

namespace {

QMutex lookupMutex;
TGetProductInfoThread::TCloudLookup &cloudLookup()
{
    static TGetProductInfoThread::TCloudLookup lookup;
    return lookup;
}

} // namespace

void TGetProductInfoThread::SetCloudLookup(TCloudLookup lookup)
{
    QMutexLocker lock(&lookupMutex);
    cloudLookup() = std::move(lookup);
}

void TGetProductInfoThread::Start(const QString &barcode, QObject *receiver,
                                  std::function<void(bool, const TCloudProductInfo &)> onResult)
{
    auto *thread = new TGetProductInfoThread(barcode);
    // Queued to the receiver: gone with it, never into a freed screen.
    connect(thread, &TGetProductInfoThread::Finished, receiver, std::move(onResult), Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TGetProductInfoThread::run()
{
    TCloudProductInfo info;
    bool found = false;
    try {
        TDBGoodsDataModule goods;
        if (QFileInfo::exists(goods.FileName())) {
            goods.ConnnectDB();
            found = goods.FindBarcode(m_barcode, info);
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetProductInfo"));
    }
    if (!found)
        found = LookupCloud(m_barcode, info);
    emit Finished(found, info);
}

bool TGetProductInfoThread::LookupCloud(const QString &barcode, TCloudProductInfo &info)
{
    TCloudLookup lookup;
    {
        QMutexLocker lock(&lookupMutex);
        lookup = cloudLookup();
    }
    if (!lookup)
        return false;
    // Screens space their requests by this time.
    if (Options)
        Options->WriteDateTime(QStringLiteral("CLOUD"), QStringLiteral("LastCloudProductRequest"),
                               QDateTime::currentDateTime());
    try {
        return lookup(barcode, info);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetProductInfo"));
        return false;
    }
}
