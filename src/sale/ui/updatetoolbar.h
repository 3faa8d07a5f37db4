#pragma once

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TDownloadThread;

// The register menu's update bar and its check-and-install procedure over
// "UPDATES/updates.ini" of the data folder. The menu embeds it, hides it
// when shown and may run InstallUpdates(false) once then. Only an installer
// whose sum and signature (TUpdatePackage) hold is kept and started, with
// "/SILENT"; then onInstallStarted closes the program. Without the
// deployment's public key no update is fetched.
class TUpdateToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TUpdateToolBar(QWidget *parent = nullptr);

    void InstallUpdates(bool Manual);
    void UpdateButtonClick() { InstallUpdates(true); }
    void UpdatesCloseButtonClick() { hide(); }

    // The sale screen's last activity while it is open, else invalid; the
    // menu sets it (none: no sale screen).
    std::function<QDateTime()> KassaFormLastActivity;
    // The installer runs: the menu closes without asking.
    std::function<void()> onInstallStarted;

    QLabel *UpdateLabel = nullptr;
    QPushButton *UpdateButton = nullptr;
    QProgressBar *UpdateProgressBar = nullptr;
    QPushButton *UpdatesCloseButton = nullptr;

    QPointer<TDownloadThread> DownloadThread;
    int fSetupTryCount = 0;

    static QString UpdatesFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool saleScreenBusy() const;
    void startDownload(const QString &exe, const QString &url, const QString &hash, const QString &signature);
    void install(const QString &exe, const QString &signature);

    // Files whose sum failed in this run: no automatic fetch again.
    QSet<QString> m_failedDownloads;
};
