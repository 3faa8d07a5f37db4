#pragma once

#include <QStringList>
#include <QThread>

#include <functional>

class TExchangeDataModule;
struct TExchangeParams;
struct TFRSerial;

// The exchange with the accounting program through the channels' shared
// folders, in the background: per channel (the partner profile, channel 1,
// then channel 2) the catalogue waiting behind its flag file is loaded and
// the requests of its command file are answered into its answer file,
// uploaded over FTP where the channel says so. Created suspended, freed when
// it ends; its own database connection through its exchange module. It holds
// the exchange lock for the whole run and skips the run when another
// exchange job holds it.
//
// Reports reach the receiver's thread (queued, dropped when the receiver is
// gone): Progress(text, percent 0-100) when a file is begun (0) and after
// every 101 records read; Ended(text) twice per channel, "Загрузка
// справочника завершена" or "Ошибка загрузки справочника" for the catalogue,
// then for the command step, "Ошибка загрузки справочника: " + the reason on
// an error. Termination (requestInterruption) abandons the current file at
// its next line; the flag and command files then stay.
class TLoadProductThread : public QThread {
    Q_OBJECT
public:
    using TProgressEvent = std::function<void(const QString &Msg, double Progress)>;
    using TEndEvent = std::function<void(const QString &Msg)>;

    explicit TLoadProductThread(QObject *receiver);
    ~TLoadProductThread() override;

    TProgressEvent onKassaLoadProgress;
    TEndEvent onKassaLoadEnd;
    void Start();

    // Tests of the screens: the load itself, run on the thread under the
    // lock, with its progress callback; returns the error text, empty on
    // success.
    static std::function<QString(const TProgressEvent &progress)> TestHook;

signals:
    void Progress(const QString &Msg, double Progress);
    void Ended(const QString &Msg);

protected:
    void run() override;

private:
    void MakeExchange(TExchangeParams &aOptions);
    bool ImportSprav(TExchangeParams &aOptions);
    // False when there is no command file. A failed step gives its error in
    // Error, the command file then kept for the next run.
    bool ImportFileFlag(TExchangeParams &aOptions, QString &Error);
    void ImportShtrih(TExchangeParams &aOptions, const QString &FileName);
    void ImportAtol(TExchangeParams &aOptions, const QString &FileName);
    // True when every request of the file was answered (and uploaded where
    // the channel says so): the file may go. Raises on export errors.
    bool ExecShtrihCommand(TExchangeParams &aOptions, const QString &FileName);
    bool ExecTransactionsCommand(TExchangeParams &aOptions, const QString &FileName);
    bool execCommandFile(TExchangeParams &aOptions, const QString &FileName, bool frontol);
    TFRSerial serialOf(const TExchangeParams &aOptions) const;
    void setLoading(bool value);
    void end(const QString &text);
    void progress(double percent, const QString &text);
    bool terminated() const { return isInterruptionRequested(); }

    QObject *m_receiver;
    TExchangeDataModule *exchangeDataModule = nullptr;
};
