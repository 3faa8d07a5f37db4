#pragma once

#include "services/cloudrecords.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>

class TDBKassaDataModule;
class TExchangeDataModule;
class TProduct;
class TSyncDataModule;

// One run of the catalogue sync with the user's cloud catalogue
// ("UserProducts"): cloud changes since the last run come down (groups
// first), local changes go up, the newer edit time wins. In delete mode the
// cloud catalogue is emptied and nothing local is touched. The run holds
// Critical->ExchangeCriticalSection (only tried, never waited for) and uses
// its own register database connection and cloud client. onLoadEnd gets
// the closing message on the receiver's thread, the run waiting for it
// (nothing may wait for the thread); a receiver gone meanwhile gets nothing.
// Started, the thread frees itself when it ends.
class TSyncThread : public QThread {
    Q_OBJECT
public:
    TSyncThread(bool createSuspended, bool deleteOperation);
    ~TSyncThread() override;
    void Start();
    bool DeleteOperation() const { return fDeleteOperation; }

    // Set both before Start. Where onLoadEnd runs: the application's thread
    // when no receiver is set.
    std::function<void(const QString &message)> onLoadEnd;
    QObject *LoadEndReceiver = nullptr;
    // The cloud client's time-out for each request (0: its default).
    int TimeoutMs = 0;

    static QString NoLoginText() { return QStringLiteral("Ошибка синхронизации: Не заданы логин или пароль"); }
    static QString BusyText() { return QStringLiteral("Ошибка синхронизации: Синхронизация уже выполняется"); }
    static QString DoneText() { return QStringLiteral("Загрузка справочника завершена"); }
    static QString FailedPrefix() { return QStringLiteral("Ошибка синхронизации: "); }

    // The download's apply step over records already read, on the calling
    // thread (measured by bench/cloud_sync_bench); with SaveProductToCloud
    // off it needs no cloud client.
    void ApplyCloudRecords(TProductInfoList records)
    {
        ParseProductList = std::move(records);
        ApplyCloudProducts();
        ParseProductList.clear();
    }

signals:
    void LoadEnd(const QString &message);

protected:
    void Execute();
    void run() override { Execute(); }

private:
    void report(const QString &message);
    void SyncCatalogue();
    void loadPages(const QString &where);
    void LoadCloudGroups();
    void LoadCloudProducts();
    void ApplyCloudGroups();
    void ApplyCloudProducts();
    void UploadChangedProducts();
    void UploadProduct(bool create, TProduct &card, TProductInfo *record);
    void ApplyCloudProduct(const TProductInfo &record);
    // The record a create that went unanswered made, looked up by the card's
    // own code and name; linked to the card when found.
    bool FindCreatedRecord(TProduct &card, std::unique_ptr<TProductInfo> &found);
    void MarkCreateUnknown(int cod, bool unknown);
    void DeleteCloudCatalogue();
    void resolveGroup(TDBKassaDataModule &db, const TProductInfo &record, TProduct &card);
    QString updateDateFilter() const;

    bool fDeleteOperation;
    std::unique_ptr<TDBKassaDataModule> SyncDBKassaDataModule;
    std::unique_ptr<TSyncDataModule> localSyncDataModule;
    TProductInfoList ParseProductList;
    QDateTime lastSyncFromCloudDate;
    QSet<int> unknownCreates;
};
