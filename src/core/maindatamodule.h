#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Starts and stops the log, logs the main thread's unhandled exceptions and
// purges old log and XML files.
class TMainDataModule : public QObject {
    Q_OBJECT
public:
    explicit TMainDataModule(QObject *parent = nullptr);   // runs DataModuleCreate
    ~TMainDataModule() override;                           // runs DataModuleDestroy

    void OnException(const QString &message);
    void DeleteOldLOGFiles();
    void DeleteOldXMLFiles();

    // The purge over one folder: plain, visible files matching the mask that
    // are more than maxDays whole days old.
    static void DeleteOldFiles(const QString &folder, const QString &mask, int maxDays, const QDateTime &now);

private:
    void DataModuleCreate();
    void DataModuleDestroy();
};

extern TMainDataModule *MainDataModule;
