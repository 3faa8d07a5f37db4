#pragma once

#include "core/settings/deviceparams.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct TFRSerial;
class TFTPDataModule;
class TEGAISDOC;
class TDBEGAISDataModule;
class TDBKassaDataModule;
class TSyncDataModule;

// Raised by a stop check: leaves the pass at once, through every step.
class TServiceStop : public std::exception {
public:
    const char *what() const noexcept override { return "service thread stopped"; }
};

// The program's background scheduler. Each pass looks at six countdowns, runs
// the steps that are due, then lowers every countdown and sleeps a second.
// The steps live in topic files by kind (servicethreadoffice.cpp,
// servicethreadftp.cpp, servicethreadcloud.cpp, servicethreadstatus.cpp,
// servicethreadhousekeeping.cpp); each makes and frees its own modules.
class TServiceThread : public QThread {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using Sleeper = std::function<void(TServiceThread &, int ms)>;
    using UTMStarter = std::function<QThread *(const QString &host, int port, std::function<void(const QString &)> onEnd)>;

    explicit TServiceThread(QObject *parent = nullptr);
    ~TServiceThread() override;

    // Asks the thread to end and wakes its pause; does not wait.
    void Terminate();
    // Waits until the thread has ended. On the main thread the caller's events
    // keep running meanwhile: the exchange thread's synchronised end call and
    // the wait overlay are served, so the three threads never lock each other.
    void WaitFor();
    // Terminate, then WaitFor.
    void Stop();
    bool Terminated() const { return m_terminated.load(); }

    // The start of Execute (countdowns, channels, start flags) and one pass:
    // false when a stop check left it. Tests call them on their own thread.
    void Begin();
    bool RunPass();
    // The end of Execute: a running exchange thread is asked to stop and waited for.
    void Finish();

    // A stop check of the steps: raises TServiceStop once termination is asked.
    void CheckStop() const;
    QDateTime Now() const;

    // The countdowns, in passes; due at 0 or less.
    int waitTimer = 20;
    int UTMWaitTimer = 10;
    int ExchangeWaitTimer = 5;
    int FTPLoadTimer = 20;
    int SyncServerWaitTimer = 10;
    int MonitorWaitTimer = 15;
    std::vector<TExchangeParams> ExchOptionsArray;
    // The exchange thread started last and not yet reported ended.
    std::atomic<QThread *> UpdateUTMThread{nullptr};

    bool BackgroundEGAIS() const { return m_backgroundEGAIS; }
    bool AutoCloudSync() const { return m_autoSync; }

    // Seams: the clock, the pause between passes and the starting of the
    // three threads. Set before start.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }
    UTMStarter StartUTMThread;
    std::function<void()> StartSyncThread;
    std::function<void()> StartProductsThread;
    // The callers' time-outs of the cloud and FTP clients the steps make (0: their own).
    int CloudTimeoutMs = 0;
    int FTPTimeoutMs = 0;

    // The register menu's callbacks, queued to the thread this object lives
    // on (the owner's) and run after the step, unless a stop was asked
    // meanwhile; only the register menu as main form sets them.
    std::function<void()> onShowUpdateSpravMessage;
    std::function<void()> onLoadSpravClick;
    std::function<void()> onShowCloudMessages;

    // The schedule's own steps.
    void StartUTMLoad();
    void StartUTMLoad2();
    void UTMLoadEnd(const QString &error);
    void UTMLoad2End(const QString &error);
    void StartCloudSync();
    void StartProductsUpdate();

    // The steps (virtual: the schedule's tests record them).
    virtual bool SendMonitoringInfo();
    virtual void ExchangeVeskadoTasks();
    virtual void UpdatePartnerInfo();
    virtual void UpdatePartnerData();
    virtual void LoadVeskadoData();
    virtual void LoadOptionsIni(const TExchangeParams &channel);
    virtual bool SendOperativeSales(const TExchangeParams &channel);
    virtual void DoDailyMaintenance();
    virtual void SendVeskadoSmenaData();
    virtual bool SendSalesToOffice();
    virtual bool SendEGAISRestsToOffice(const TExchangeParams &channel);
    virtual bool SendEGAISDocsToOffice(const TExchangeParams &channel);
    virtual bool SendTTNToOffice(const TExchangeParams &channel);
    virtual bool SendRestDocsToOffice(const TExchangeParams &channel);
    virtual bool CheckFTPExchange();

    // Inner routines of the steps.
    bool SendFileToFTP(const TExchangeParams &channel, const QString &localFile, const QString &remoteName);
    bool SendRestsReplyToOffice(TDBEGAISDataModule &db, const TExchangeParams &channel, TEGAISDOC &reply);
    bool ExportSalesFile(int frNumber, const TFRSerial &identity);
    static QString MakeSalesFileName(const QString &aTemplate, int smena, const QDate &date, const QString &frSerial);
    bool LoadFilesFromFTP(TFTPDataModule &ftp, const TExchangeParams &channel);
    void UpdateAlcoMRC(TDBKassaDataModule &kassa, TSyncDataModule &cloud);
    void UpdatePartnerMessages(TDBKassaDataModule &kassa, TSyncDataModule &cloud);
    void UpdatePartnerOptions(TSyncDataModule &cloud);
    void UpdatePartnerActions(TDBKassaDataModule &kassa, TSyncDataModule &cloud);
    void UpdateSaleRestrictDates(TDBKassaDataModule &kassa, TSyncDataModule &cloud);
    void UpdateWhiteFSRARIDList(TSyncDataModule &cloud);

    // The office folder of a channel: ZFile's folder, else the data folder's "TEMP".
    static QString OfficeFolder(const TExchangeParams &channel);
    // "YYYY-MM-DD_HH-MM-SS" + " " + the UTM address without "opt/out/", "/" as "-".
    static QString OfficeDocStem(const TEGAISDOC &doc);

    // Merges outside ini text through the settings' filtered import, logging
    // each section and key it writes (no value of a secret key).
    static void MergeSettingsText(const QString &text, const QString &logTag);

    // The service thread the main form owns (the newest made), or none.
    static TServiceThread *Current() { return s_current.load(); }

    // How many service threads run now, and the most that ever ran at once.
    static int Running() { return s_running; }
    static int MostRunning() { return s_most; }
    static void ResetMostRunning() { s_most = s_running.load(); }

protected:
    void run() override;

private:
    // Nobody holds the lock right now (a step that needs it waits for the next pass).
    static bool LockFree(QRecursiveMutex &lock);
    void Pass();
    void PassEnd();
    void Recover();
    void BuildChannels();
    void Queue(const std::function<void()> &callback) const;
    QThread *StartUTM(const QString &logText, const QString &host, const QString &port, bool second);
    void ReapUTMThreads(bool all);

    Clock m_clock;
    Sleeper m_sleeper;
    bool m_backgroundEGAIS = false;
    bool m_autoSync = false;
    std::atomic<bool> m_terminated{false};
    QMutex m_pauseMutex;
    QWaitCondition m_pause;

    // Exchange threads started by either thread, freed once they have ended.
    QMutex m_utmMutex;
    std::vector<std::unique_ptr<QThread>> m_utmThreads;
    bool m_closing = false;

    static std::atomic<int> s_running;
    static std::atomic<int> s_most;
    static std::atomic<TServiceThread *> s_current;
};
