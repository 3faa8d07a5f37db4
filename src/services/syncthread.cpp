#include "services/syncthread.h"

#include "backoffice/exchangedatamodule.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/product.h"
#include "core/critical.h"
#include "core/db/transaction.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "services/cloudjson.h"
#include "services/syncdatamodule.h"

#include <QCoreApplication>

#include <algorithm>

using json = nlohmann::ordered_json;

namespace {

const QString Tag = QStringLiteral("TSyncThread");

bool isSet(const QDateTime &d)
{
    return d.isValid() && !DateTimeUtils::isZero(d);
}

// Edit times compared to the millisecond, both sides local.
int compareTimes(const QDateTime &cloud, const QDateTime &local)
{
    const qint64 a = isSet(cloud) ? cloud.toMSecsSinceEpoch() : 0;
    const qint64 b = isSet(local) ? local.toMSecsSinceEpoch() : 0;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

TSyncThread::TSyncThread(bool createSuspended, bool deleteOperation) : fDeleteOperation(deleteOperation)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (!createSuspended)
        Start();
}

TSyncThread::~TSyncThread() = default;

void TSyncThread::Start()
{
    // The run waits for the handler; the connection goes with its receiver,
    // so a screen closed meanwhile is never called and the run does not hang.
    QObject *receiver = LoadEndReceiver ? LoadEndReceiver : QCoreApplication::instance();
    if (onLoadEnd && receiver)
        connect(this, &TSyncThread::LoadEnd, receiver, onLoadEnd, Qt::BlockingQueuedConnection);
    start();
}

void TSyncThread::report(const QString &message)
{
    emit LoadEnd(message);
}

void TSyncThread::Execute()
{
    if (Options->SyncUser().isEmpty() || Options->SyncPass().isEmpty()) {
        report(NoLoginText());
        return;
    }
    if (!Critical->ExchangeCriticalSection.tryLock()) {
        report(BusyText());
        return;
    }
    QString error;
    try {
        SyncDBKassaDataModule = std::make_unique<TDBKassaDataModule>();
        SyncDBKassaDataModule->ConnectDB(false);
        localSyncDataModule = std::make_unique<TSyncDataModule>();
        localSyncDataModule->SetTimeout(TimeoutMs);
        localSyncDataModule->Logout();
        localSyncDataModule->LoginUser(Options->SyncUser(), Options->SyncPass());
        if (fDeleteOperation)
            DeleteCloudCatalogue();
        else
            SyncCatalogue();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (localSyncDataModule)
        localSyncDataModule->Logout();
    localSyncDataModule.reset();
    SyncDBKassaDataModule.reset();
    ParseProductList.clear();
    Critical->ExchangeCriticalSection.unlock();
    if (!error.isEmpty()) {
        Log().Error(FailedPrefix() + error, Tag);
        report(FailedPrefix() + error);
        return;
    }
    report(DoneText());
}

void TSyncThread::SyncCatalogue()
{
    if (!localSyncDataModule->isLoggedIn())
        return;
    ParseProductList.clear();
    lastSyncFromCloudDate = Options->LastSyncFromCloudDate();
    if (Options->LoadProductFromCloud()) {
        LoadCloudGroups();
        // The second pass finds parents the first one created after their children.
        ApplyCloudGroups();
        ApplyCloudGroups();
        ParseProductList.clear();
        LoadCloudProducts();
        ApplyCloudProducts();
    }
    if (Options->SaveProductToCloud())
        UploadChangedProducts();
    ParseProductList.clear();
}

QString TSyncThread::updateDateFilter() const
{
    json gte = json::object();
    gte["$gte"] = TSyncDataModule::DateToParseDate(lastSyncFromCloudDate);
    return QString::fromStdString(gte.dump());
}

void TSyncThread::loadPages(const QString &where)
{
    for (int page = 0;; ++page) {
        const json results = localSyncDataModule->QueryUserProducts(where, page * 1000);
        TSyncDataModule::JSONArrayToParseProductList(results, ParseProductList);
        if (results.size() != 1000)
            break;
    }
}

void TSyncThread::LoadCloudGroups()
{
    json where = json::object();
    where["itsGroup"] = true;
    if (isSet(lastSyncFromCloudDate))
        where["updateDate"] = json::parse(updateDateFilter().toStdString());
    loadPages(QString::fromStdString(where.dump()));
}

void TSyncThread::LoadCloudProducts()
{
    QString where;
    if (isSet(lastSyncFromCloudDate))
        where = QStringLiteral("{\"updateDate\":") + updateDateFilter() + u'}';
    loadPages(where);
}

void TSyncThread::resolveGroup(TDBKassaDataModule &db, const TProductInfo &record, TProduct &card)
{
    if (!record.fGroupObjectID.isEmpty())
        card.GroupCod = db.GetProductCodByObjectID(record.fGroupObjectID);
}

void TSyncThread::ApplyCloudGroups()
{
    TDBKassaDataModule &db = *SyncDBKassaDataModule;
    const bool withPrice = Options->LoadProductPriceFromCloud();
    for (const auto &[id, record] : ParseProductList) {
        TProduct card;
        if (db.LoadProductByObjectId(record->fObjectId, card)) {
            db.LoadProductBarcodes(card);
            db.LoadProductAlcCodes(card, true);
            if (compareTimes(record->fUpdateDate, card.LastEditDate) < 0)
                continue;
            ProductInfoToProduct(*record, card, withPrice);
        } else {
            ProductInfoToProduct(*record, card, withPrice);
            if (record->fDeleted)
                continue;
        }
        resolveGroup(db, *record, card);
        db.SaveProduct(card, true);
        db.SaveProductAlcCodes(card);
    }
}

void TSyncThread::ApplyCloudProducts()
{
    // Matching and saving on one connection, in one transaction: a card
    // matched by one record is linked before the next one looks.
    TExchangeDataModule exchange;
    TDBKassaDataModule &db = exchange.DB();
    exchange.InitTables();
    db::Transaction tx(db.KassaDatabase);
    const bool withPrice = Options->LoadProductPriceFromCloud();
    const bool upload = Options->SaveProductToCloud();
    QDateTime newest;
    for (const auto &[id, record] : ParseProductList) {
        if (isSet(record->fUpdateDate) && (!newest.isValid() || record->fUpdateDate > newest))
            newest = record->fUpdateDate;
        TProduct card;
        bool known = db.LoadProductByObjectId(record->fObjectId, card);
        if (known) {
            db.LoadProductBarcodes(card);
            db.LoadProductAlcCodes(card, true);
        } else {
            ProductInfoToProduct(*record, card, withPrice);
            // Only a card no cloud record is linked to yet.
            if (exchange.FindProduct(card) && (card.ObjectId.isEmpty() || card.ObjectId == record->fObjectId)) {
                known = true;
                // The match now stands for this cloud record, whatever the
                // dates: else the upload walk would create a second one.
                card.ObjectId = record->fObjectId;
                const QDateTime edited = card.LastEditDate;
                db.SaveProduct(card, false);
                card.LastEditDate = edited;
            } else {
                card = TProduct();
                ProductInfoToProduct(*record, card, withPrice);
            }
        }
        if (!known) {
            if (record->fDeleted)
                continue;
            card.Cod = 0;
            card.GroupCod = 0;
            resolveGroup(db, *record, card);
            db.SaveProduct(card, true);
            db.SaveProductAlcCodes(card);
            continue;
        }
        const int order = compareTimes(record->fUpdateDate, card.LastEditDate);
        if (order < 0) {
            if (upload)
                UploadProduct(false, card, record.get());
        } else if (order > 0) {
            ProductInfoToProduct(*record, card, withPrice);
            resolveGroup(db, *record, card);
            db.SaveProduct(card, true);
            db.SaveProductAlcCodes(card);
        }
    }
    tx.commit();
    exchange.FreeTables();
    // A run that read nothing keeps the mark: 0 would read the whole catalogue next time.
    if (newest.isValid())
        Options->SetLastSyncFromCloudDate(newest);
}

void TSyncThread::UploadChangedProducts()
{
    TDBKassaDataModule &db = *SyncDBKassaDataModule;
    const QDateTime walkStart = DateTimeUtils::Now();
    const QDateTime lastTo = Options->LastSyncToCloudDate();
    std::vector<int> cods;
    unknownCreates.clear();
    for (const QString &part : Options->UnknownCloudCreates().split(u',', Qt::SkipEmptyParts))
        if (const int cod = part.toInt(); cod > 0)
            unknownCreates.insert(cod);
    {
        QString sql = QStringLiteral("select Cod from Products");
        if (isSet(lastTo))
            sql += QStringLiteral(" where LastEditDate > :LastTo");
        sql += QStringLiteral(" order by ShortName, Cod");
        db::Query q = db.CreateQuery(sql);
        if (isSet(lastTo))
            q.bind("LastTo", lastTo);
        while (q.next())
            cods.push_back(q[0].toInt());
    }
    // A card whose create went unanswered is walked whatever its edit time.
    for (const int cod : unknownCreates)
        if (std::find(cods.begin(), cods.end(), cod) == cods.end())
            cods.push_back(cod);
    for (const int cod : cods) {
        if (isInterruptionRequested())
            return;   // unvisited cards wait for the next walk
        TProduct card;
        if (!db.LoadProduct(cod, card)) {
            if (unknownCreates.contains(cod))
                MarkCreateUnknown(cod, false);
            continue;
        }
        TProductInfo *record = nullptr;
        std::unique_ptr<TProductInfo> fetched;
        if (!card.ObjectId.isEmpty()) {
            const auto it = ParseProductList.find(card.ObjectId);
            if (it != ParseProductList.end())
                record = it->second.get();
            else if (localSyncDataModule->GetProductInfo(card.ObjectId, fetched))
                record = fetched.get();
        }
        // Only after an unknown outcome: a clean walk asks nothing more per card.
        if (!record && unknownCreates.contains(cod) && FindCreatedRecord(card, fetched))
            record = fetched.get();
        if (!record) {
            UploadProduct(true, card, nullptr);
            continue;
        }
        const int order = compareTimes(record->fUpdateDate, card.LastEditDate);
        if (order < 0)
            UploadProduct(false, card, record);
        else if (order > 0 && Options->LoadProductFromCloud())
            ApplyCloudProduct(*record);
    }
    Options->SetLastSyncToCloudDate(walkStart);
}

void TSyncThread::UploadProduct(bool create, TProduct &card, TProductInfo *record)
{
    TDBKassaDataModule &db = *SyncDBKassaDataModule;
    TProductInfo fresh;
    TProductInfo &info = create ? fresh : *record;
    db.LoadProductBarcodes(card);
    db.LoadProductAlcCodes(card, true);
    ProductToProductInfo(info, card, true);
    info.fUserID = localSyncDataModule->UserObjectId();
    if (card.GroupCod > 0)
        info.fGroupObjectID = db.GetProductObjectIDByCod(card.GroupCod);
    if (!isSet(card.LastEditDate))
        card.LastEditDate = DateTimeUtils::Now();
    // The record carries the card's own edit time, so neither side looks
    // newer on the next run.
    info.fUpdateDate = card.LastEditDate;
    if (create) {
        try {
            localSyncDataModule->PostProductInfo(info);
        } catch (const TCloudUnknownError &) {
            // The cloud may hold the record: the next walk looks before creating.
            MarkCreateUnknown(card.Cod, true);
            throw;
        }
        card.ObjectId = info.fObjectId;
        db.SaveProduct(card, false);
        db.SaveProductAlcCodes(card);
        if (unknownCreates.contains(card.Cod))
            MarkCreateUnknown(card.Cod, false);
    } else {
        localSyncDataModule->PutProductInfo(info);
    }
}

void TSyncThread::MarkCreateUnknown(int cod, bool unknown)
{
    if (unknown)
        unknownCreates.insert(cod);
    else
        unknownCreates.remove(cod);
    QList<int> sorted(unknownCreates.begin(), unknownCreates.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (const int c : sorted)
        parts << QString::number(c);
    Options->SetUnknownCloudCreates(parts.join(u','));
}

bool TSyncThread::FindCreatedRecord(TProduct &card, std::unique_ptr<TProductInfo> &found)
{
    TDBKassaDataModule &db = *SyncDBKassaDataModule;
    TProductInfo mine;
    ProductToProductInfo(mine, card, true);
    const json own = CloudJson::ToJSON(mine, CloudTables::ProductInfo());
    json where = json::object();
    where["cod"] = own["cod"];
    where["shortName"] = own["shortName"];
    TProductInfoList matches;
    TSyncDataModule::JSONArrayToParseProductList(
        localSyncDataModule->QueryUserProducts(QString::fromStdString(where.dump()), 0), matches);
    for (auto &[id, record] : matches) {
        // A record another card stands for is not this card's.
        if (id.isEmpty() || db.GetProductCodByObjectID(id) != 0)
            continue;
        Log().Info(QStringLiteral("Найдена запись облака карточки %1, созданная без ответа: %2").arg(card.Cod).arg(id), Tag);
        card.ObjectId = id;
        const QDateTime edited = card.LastEditDate;
        db.SaveProduct(card, false);
        card.LastEditDate = edited;
        MarkCreateUnknown(card.Cod, false);
        found = std::move(record);
        return true;
    }
    return false;
}

void TSyncThread::ApplyCloudProduct(const TProductInfo &record)
{
    TDBKassaDataModule &db = *SyncDBKassaDataModule;
    TProduct card;
    if (!db.LoadProductByObjectId(record.fObjectId, card))
        return;
    db.LoadProductBarcodes(card);
    db.LoadProductAlcCodes(card, true);
    ProductInfoToProduct(record, card, Options->LoadProductPriceFromCloud());
    resolveGroup(db, record, card);
    db.SaveProduct(card, true);
    db.SaveProductAlcCodes(card);
}

void TSyncThread::DeleteCloudCatalogue()
{
    if (!localSyncDataModule->isLoggedIn())
        return;
    ParseProductList.clear();
    loadPages(QString());
    for (const auto &[id, record] : ParseProductList)
        localSyncDataModule->DeleteUserProduct(id);
}
