#include "services/getproductinfothread.h"

#include "catalog/dbgoodsdatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/restdatamodule.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "services/syncdatamodule.h"

#include <QFileInfo>
#include <QMutex>

namespace {

const QString Tag = QStringLiteral("CLOUD");

QMutex lookupMutex;
TGetProductInfoThread::TCloudLookup &cloudLookup()
{
    static TGetProductInfoThread::TCloudLookup lookup;
    return lookup;
}

void stampRequest()
{
    // Screens space their requests by this time.
    if (Options)
        Options->SetLastCloudProductRequest(DateTimeUtils::Now());
}

} // namespace

void TGetProductInfoThread::SetCloudLookup(TCloudLookup lookup)
{
    QMutexLocker lock(&lookupMutex);
    cloudLookup() = std::move(lookup);
}

TGetProductInfoThread *TGetProductInfoThread::Start(const QString &barcode, QObject *receiver,
                                                    std::function<void(bool, const TCloudProductInfo &)> onResult)
{
    auto *thread = new TGetProductInfoThread(barcode);
    // Blocking to the receiver: the connection goes with it, so a screen
    // closed meanwhile is never called and the look-up does not hang.
    connect(thread, &TGetProductInfoThread::Finished, receiver, std::move(onResult),
            Qt::BlockingQueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

void TGetProductInfoThread::answer(bool found, const TCloudProductInfo &info)
{
    emit Finished(found, found ? info : TCloudProductInfo());
}

void TGetProductInfoThread::run()
{
    TCloudProductInfo info;
    try {
        TDBGoodsDataModule goods;
        if (QFileInfo::exists(goods.FileName())) {
            goods.ConnnectDB();
            if (goods.FindBarcode(m_barcode, info)) {
                answer(true, info);
                return;
            }
        }
    } catch (const std::exception &e) {
        // An unreadable reference catalogue is skipped like a missing one.
        Log().Error(QStringLiteral("Goods.db: ") + QString::fromUtf8(e.what()), Tag);
    }
    try {
        const bool found = LookupCloud(m_barcode, info);
        stampRequest();
        answer(found, info);
        if (found)
            return;
        const bool web = GetGTINProductInfo(m_barcode, info);
        stampRequest();
        answer(web, info);
    } catch (const std::exception &e) {
        Log().Error(QStringLiteral("Запрос наименования по штрихкоду ") + m_barcode + QStringLiteral(": ") +
                        QString::fromUtf8(e.what()),
                    Tag);
        answer(false, info);
    }
}

bool TGetProductInfoThread::LookupCloud(const QString &barcode, TCloudProductInfo &info)
{
    TCloudLookup lookup;
    {
        QMutexLocker lock(&lookupMutex);
        lookup = cloudLookup();
    }
    if (lookup)
        return lookup(barcode, info);
    TSyncDataModule cloud;
    return cloud.GetCloudProductInfo(barcode, info);
}

bool TGetProductInfoThread::GetGTINProductInfo(const QString &barcode, TCloudProductInfo &info, int timeoutMs)
{
    QString base = TDeployment::Value(QStringLiteral("CLOUD"), QStringLiteral("GS1URL")).trimmed();
    if (base.isEmpty())
        return false;   // no directory in this deployment
    while (base.endsWith(u'/'))
        base.chop(1);
    TRestDataModule rest;
    rest.SetTimeout(timeoutMs);
    rest.SetBaseURL(base + QStringLiteral("/gs1-api/product/by-gtin"));
    rest.SetMethod(TRESTRequestMethod::rmGET);
    rest.SetAccept(QStringLiteral("application/json, text/plain, */*"));
    rest.AddParameter(QStringLiteral("gtin"), barcode);
    rest.Execute();
    if (!rest.isSuccess())
        return false;
    const nlohmann::ordered_json *reply = rest.JSONValue();
    if (!reply)
        return false;
    if (!reply->is_object())
        throw std::runtime_error("Неверный ответ справочника GS1: ожидался объект");
    const auto success = reply->find("success");
    if (success == reply->end())
        return false;
    const QString text = success->is_string() ? QString::fromStdString(success->get<std::string>())
                                              : QString::fromStdString(success->dump());
    if (text != QLatin1String("true"))
        return false;
    TCloudProductInfo found;
    found.barcode = barcode;
    const auto data = reply->find("data");
    if (data != reply->end() && data->is_object()) {
        const auto d = data->find("description");
        if (d != data->end() && d->is_string())
            found.name = QString::fromStdString(d->get<std::string>()).trimmed();
    }
    info = found;
    return true;
}
