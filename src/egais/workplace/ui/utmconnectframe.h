#pragma once

#include "core/ui/mybaseframe.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TDBEGAISDataModule;
class TUTM;
class TUTMList;

// Chooses the UTM the program's EGAIS work uses: the known UTMs (table UTM)
// and the demo one, a new address and port, or offline work with a known
// FSRAR id. The attempt runs on a worker; on success the host takes the UTM
// from ConnectedUTM in onConnected.
class TUTMConnectFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TUTMConnectFrame(QWidget *parent = nullptr);
    ~TUTMConnectFrame() override;

    // After a successful connection, with ConnectedUTM filled (the host makes
    // its facade for it).
    std::function<void()> onConnected;
    const TUTM &ConnectedUTM() const { return *m_connected; }
    // The time-out of each request of an attempt (tests shorten it).
    int RequestTimeoutMs;
    // Attempts of any frame still running on their workers.
    static int RunningAttempts();

    // A new attempt to the address of HostEdit and PortEdit.
    void ConnectButtonClick();
    // Offline work with the id of the UTM last picked from the list.
    void OflineButtonClick();
    // A tap on a row; OnDelete when it hit the row's delete image.
    void UTMListViewItemClickEx(int Row, bool OnDelete);
    // The list's own delete gesture (swipe, Delete key).
    void UTMListViewDeletingItem(int Row);
    void BackButtonClick();
    void ConnectMasterButtonClick();
    void StartUTMMasterButtonClick();
    void ListBoxItem3Click();
    bool InConnect() const { return inConnect; }
    QString LastFSRARID;

    QTabWidget *ConnectTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *ConnectTabItem = nullptr;
    QWidget *LocalConnectTabItem = nullptr;
    QListWidget *UTMListView = nullptr;
    QCheckBox *OffLineCheckBox = nullptr;
    QGroupBox *NewUTMPanel = nullptr;
    QComboBox *HostEdit = nullptr;
    QLineEdit *PortEdit = nullptr;
    QCheckBox *AutoConnectCheckBox = nullptr;
    QPushButton *ConnectButton = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    QPushButton *StartUTMMasterButton = nullptr;
    QPushButton *VKButton = nullptr;
    QPushButton *FindUTMButton = nullptr;
    QPushButton *ConnectMasterButton = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *ConnectAgainButton = nullptr;
    QPlainTextEdit *LogsMemo = nullptr;
    QListWidget *HelpListBox = nullptr;
    QPushButton *OflineButton = nullptr;
    QPushButton *DownloadButton = nullptr;
    QPushButton *UTMLogsButton = nullptr;
    QPushButton *RestartUTMButton = nullptr;
    QLabel *TimerCounterLabel = nullptr;
    QPushButton *ReconnectButton = nullptr;
    QPlainTextEdit *LocalLogsMemo = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillUTMList();
    void Connect(bool Demo, bool Ofline, const QString &FSRARID);
    void CloseFrame(bool Success, const QString &Message);
    void Timer1Timer();

    std::unique_ptr<TDBEGAISDataModule> EGAISDBDataModule;
    std::unique_ptr<TUTMList> UTMList;
    std::unique_ptr<TUTM> m_connected;
    bool inConnect = false;
    int timerCounter = 0;
};
