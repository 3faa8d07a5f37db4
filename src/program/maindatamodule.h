#pragma once

#include "core/uigeometry.h"

#include <QDateTime>
#include <QObject>
#include <QString>

struct TExchangeParams;
class TFTPDataModule;

// Starts and stops the log, logs the main thread's unhandled exceptions,
// purges old log and XML files, and holds the services many screens share
// that need no widget: window geometry in the settings, the exchange folders
// and their FTP download, the checks of a downloaded UTM update. The services
// that need a widget (SetStyle, SaveStyle, the browser, file dialogs) are in
// core/ui/mainuiservices.h.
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

    // Window geometry in the settings section named after the form. Load
    // reads the five keys with the given geometry as defaults (callers skip
    // it in full-screen mode). Save writes FormMaximized, and the place and
    // size only for a normal window outside full-screen mode.
    static void LoadFormGeometry(const QString &section, UiGeometry::TFormGeometry &geometry);
    static void SaveFormGeometry(const QString &section, const UiGeometry::TFormGeometry &geometry, bool minimized);

    // Exchange channel 1 (UseExchange) or 2 (UseExchange2) has its flag file
    // and at least one catalogue file matching SpravFile. Any thread.
    static bool HaveExchangeData();
    static bool ChannelHasData(const TExchangeParams &channel);

    // Downloads the catalogue files, the flag file and "LoadOptions.ini" of
    // each channel that is on and exchanges through FTP. False when a channel
    // could not connect or a transfer failed; a file that is simply not on the
    // server is no failure. Any thread.
    static bool LoadExchangeFilesFromFTP();

    // The UTM installer in UPDATES and its ini file "updates.ini". Any thread.
    static bool isNewUTMDonloaded();
    static bool ReadyToUpdateUTM(const QString &currentVersion, bool checkAuto);
    // Asks the UTM manager to repair the UTM; false when it was not started.
    // The manager takes its task as a parameter, and no program is started
    // here with parameters (RunProgram): on this platform the answer is false.
    static bool RestartUTMMaster();
    // What the restart buttons tell after RestartUTMMaster.
    static QString RestartUTMMasterResult(bool started);
    // Asks the UTM manager to install the downloaded UTM update; false when
    // it was not started (on this platform, as the restart).
    static bool UpdateUTMMaster(bool Auto);
    // What "Обновить УТМ" tells after UpdateUTMMaster.
    static QString UpdateUTMMasterResult(bool started);

    static bool CheckInternet();

    // Desktop-shell operations: nothing to do on this platform.
    static void OpenBrowserText() {}
    static void ShowVK(QObject *form) {}
    static void SetAutorun() {}
    static void SetForeground() {}
    static bool CheckLocalUTMService() { return false; }

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    static bool LoadChannelFilesFromFTP(TFTPDataModule &ftp, int channel);
};

extern TMainDataModule *MainDataModule;
