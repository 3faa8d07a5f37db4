#pragma once

#include "core/ui/baseform.h"

#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class TButtonsMenuFrame;
class TEGAIS;
class TLoadProductThread;
class TServiceThread;
class THeaderFrame;
class TKassaForm;
class TKassaOptionsForm;
class TMessageFrame;
class TReportsFrame;
class TUpdateToolBar;
class TUsersFrame;

// The main window of register mode: the organisation, the cashier and the
// numbered tiles of the user's rights, leading into sale, EGAIS, goods,
// archive, reports, back office, support and settings. Every action is a key
// too (digits, Enter, Esc), and every key checks its rights again.
class TKassaStartForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TKassaStartForm(QWidget *parent = nullptr);
    ~TKassaStartForm() override;

    void SetButtons();
    void FillReportList();
    void FillUsersList(bool SelectDefault, bool AdminMode);
    void onReceiveData(const QString &Data);
    void TopLayoutResize();

    void SalesButtonClick();
    void SetingsButtonClick();
    void EGAISButtonClick();
    void ArhivButtonClick();
    void KassaSpravButtonClick();
    void RestsButtonClick();
    void SupportButtonClick();
    // "4. Маркировка и ЭДО": the marking start page, modal, with OPTIONS/UseMarkir on.
    void MarkirovkaButtonClick();
    void ReportsButtonClick() { FillReportList(); }
    void ChangeUserButtonClick() { FillUsersList(false, false); }
    void EditUsersButtonClick() { FillUsersList(false, true); }
    void AboutButtonClick();
    void ShowWhatsNewMessage();

    // True when closing this window ends the program (the program block
    // sets it; opened from elsewhere it just closes).
    bool IsMainForm = false;

    // The waybill and cheque ages of the sale entry; by default read from the
    // EGAIS database and the register's UTM (tests may set them).
    std::function<int()> NotConfirmedTTNDays;
    std::function<int()> NotSendedChequeDays;
    // Called with a new sale screen before it is shown.
    std::function<void(TKassaForm *)> KassaFormCreated;

    static constexpr int TopLayoutNarrow = 600;

    QStackedWidget *MainTabControl = nullptr;
    QWidget *StartTabItem = nullptr;
    QWidget *ReportsTabItem = nullptr;
    QWidget *UsersTabItem = nullptr;
    QWidget *TopLayout = nullptr;
    THeaderFrame *HeaderFrame1 = nullptr;
    QPushButton *SetingsButton = nullptr;
    QPushButton *AboutButton = nullptr;
    QPushButton *MenuCloseButton = nullptr;
    QLabel *FirmLabel = nullptr;
    QLabel *ServiceLabel = nullptr;
    TButtonsMenuFrame *ButtonsMenuFrame = nullptr;
    QWidget *UserLayout = nullptr;
    QPushButton *ChangeUserButton = nullptr;
    QPushButton *EditUsersButton = nullptr;
    QLabel *UserNameLabel = nullptr;
    QWidget *MessagesLayout = nullptr;
    TUpdateToolBar *UpdateToolBar = nullptr;
    TUsersFrame *UsersFrame = nullptr;
    TReportsFrame *ReportsFrame = nullptr;
    TMessageFrame *WhatsNewMessage = nullptr;
    QPointer<TKassaForm> KassaForm;
    bool fCloseWithoutPrompt = false;

    // ---- services of the menu (kassastartformservices.cpp)
    void OnLoadSpravClick();
    void ShowUpdateSpravMessage();
    // The goods download a catalogue asks for, in the register menu it was
    // opened over (or the one open): its notice, then the download; false
    // with no register menu.
    static bool StartSpravDownloadFor(QWidget *catalogue);
    void ShowCloudMessages();
    void onKassaLoadEnd(const QString &Msg);
    void onKassaLoadProgress(const QString &Msg, double Progress);

    TMessageFrame *SpravUpdateMessFrame = nullptr;
    QPointer<TLoadProductThread> LoadProductTh;
    std::unique_ptr<TServiceThread> ServiceThread;
    // The EGAIS workplace (TEGAISMainForm), a later step's window: started with
    // the menu's own EGAIS facade and whether no FSRARID is known, it gives its
    // window. Unset: "Рабочее место ЕГАИС недоступно".
    std::function<QWidget *(QWidget *Owner, TEGAIS &LocalEGAIS, bool NoFSRARID)> EGAISMainFormStart;
    QPointer<QWidget> EGAISMainForm;
    std::unique_ptr<TEGAIS> LocalEGAIS;
    // The UTM's FSRARID, asked on a worker thread while the menu waits.
    std::function<QString(const QString &Host, int Port)> AskFSRARID;

protected:
    void showEvent(QShowEvent *event) override;
    // No questions on SIGTERM; otherwise the rights to close, and the main
    // menu asks.
    bool FormCloseQuery() override;
    bool FormClose() override;
    void resizeEvent(QResizeEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;

private:
    void CreateButtons();
    void ShowStartPage();
    void OpenSettings();
    bool Allowed(bool allowed);
    QString SuperPassword() const;
    int DefaultNotConfirmedTTNDays();
    int DefaultNotSendedChequeDays();
    void WireOptionsForm(TKassaOptionsForm *form);
    void StartServiceThread();
    void StopServiceThread();
    // The menu's workers stopped (the scanner, the downloads asked to end,
    // the service thread waited for): at its close, and on the program's end
    // whether or not a window refused to close.
    void StopThreads();
    void StartEGAISWorkplace();

    bool m_shownOnce = false;
};
