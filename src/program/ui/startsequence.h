#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;
class TDBKassaDataModule;
class TEGAIS;
class TDBUsersDataModule;

// What the start thread does through libraries below the screens (or not yet
// built): each hook is set by the program block and by tests. An unset hook
// does nothing.
struct TStartHooks {
    // Step 1, on the start thread.
    std::function<void()> CreateSyncDataModule;
    // Step 8: opens the EGAIS database with its tables; raises on failure.
    // Unset until the EGAIS database module is wired here: then nothing opens.
    std::function<void()> ConnectEGAISDatabase;
    // Step 9: clears the EGAIS document and rests archives older than the date.
    std::function<void(const QDateTime &olderThan)> ClearEGAISArhiv;
    // Step 13: opens the sold-marks archive with its tables; raises on failure.
    // Unset until the marks archive module is wired here: then nothing opens.
    std::function<void()> ConnectMarkArhiv;
    // Step 17, on the main thread: creates, shows and returns the register
    // menu; raises on failure.
    std::function<QWidget *()> CreateKassaStartForm;
};
TStartHooks &StartHooks();

// The start sequence: one thread that opens every local database in a fixed
// order and then asks for the first window. Every step the user sees is a
// blocking call to the main thread, whose event loop keeps running; Stop()
// ends the thread after its current step and waits with the loop running.
class TStartSequence : public QObject {
    Q_OBJECT
public:
    // What the screen shows; every call comes on the main thread.
    struct TView {
        std::function<void(const QString &text, int value)> Progress;
        std::function<void(const QString &text)> Label;       // MessageLabel only
        std::function<void(QWidget *kassaForm)> KassaStarted; // step 17 succeeded
        std::function<void()> ShowUTMFrame;                   // step 18
        std::function<void()> Finished;                       // the thread has ended
    };

    explicit TStartSequence(TView view, QObject *parent = nullptr);
    ~TStartSequence() override;   // stops and waits

    void Start();
    void Stop();
    bool Running() const;

    // The data-file error of the register, archive, marking and EDI files.
    static QString DataFileError(const QString &fileName, const QString &error);
    // The register's own EGAIS object over the UTM of the settings (port
    // 8080 when the setting is not a number); the caller owns it.
    static TEGAIS *NewKassaEGAIS();

private:
    void Run();
    void Step1to5();
    void BackupBeforeUpdate();
    void OpenEGAIS();
    void OpenKassa();
    void OpenMarkArhiv();
    void OpenCRPTAndEDI();
    void OpenUsers();
    void StartFirstWindow();
    // On the main thread, once the thread has ended: the register and users
    // modules become the globals, then the first window opens.
    void HandOver();
    void OpenFirstWindow();

    // Runs fn on the main thread and waits for it.
    void OnMain(const std::function<void()> &fn);
    void Show(const QString &text, int value);
    // Message box and MessageLabel (the text itself unless another is given).
    void ShowError(const QString &text, const QString &label = QString());
    bool Stopping() const;

    TView m_view;
    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    int m_lastVersionCod = 0;
    bool m_kassaOpened = false;
    bool m_firstWindow = false;
    // Made and connected by the start thread, handed to the main thread
    // after it ended (a connection is used by one thread at a time).
    std::unique_ptr<TDBKassaDataModule> m_kassa;
    std::unique_ptr<TDBUsersDataModule> m_users;
};
