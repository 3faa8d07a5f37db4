#pragma once

#include "core/ui/baseform.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TSyncDataModule;

// "Синхронизация": the cloud login, a new cloud account or a password reset,
// and the start of a catalogue sync. The login fields are stored in
// SYNC/SyncUser and SYNC/SyncPass when a sync starts and when it closes.
class TSyncForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSyncForm(QWidget *parent = nullptr);

    void RegisterButtonClick();
    void StartSyncButtonClick();
    void CreateUserButtonClick();
    void RestoreButtonClick();

    QStackedWidget *TabControl1 = nullptr;
    QWidget *SyncTabItem = nullptr;
    QWidget *NewUserTabItem = nullptr;
    QLineEdit *LoginEdit = nullptr;
    QLineEdit *PassEdit = nullptr;
    QPushButton *RegisterButton = nullptr;
    QWidget *StartedLayout = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    QLabel *SyncStatusLabel = nullptr;
    QPushButton *StartSyncButton = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *CreateUserEdit = nullptr;
    QLineEdit *CreatePassEdit = nullptr;
    QLineEdit *EmailEdit = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *CreateUserButton = nullptr;
    QPushButton *RestoreButton = nullptr;

    // What the program wires in; tests set their own.
    std::function<void()> StartSync;   // an ordinary catalogue sync thread
    TSyncDataModule *Cloud = nullptr;  // the account calls; the process-wide client by default
    std::function<void(const QString &email)> RestorePass;   // a client made for the call

protected:
    void BackButtonClick() override;
    bool FormClose() override;

private:
    void storeLogin();
};
