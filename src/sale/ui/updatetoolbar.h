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
// when shown and may run InstallUpdates(false) once then. Nothing downloaded
// is ever started: the install step tells where the checked installer lies.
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
    void startDownload(const QString &exe, const QString &url, const QString &hash);
    void install(const QString &exe);

    // Files whose sum failed in this run: no automatic fetch again.
    QSet<QString> m_failedDownloads;
};
