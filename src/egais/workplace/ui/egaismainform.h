#pragma once

#include "core/db/query.h"
#include "egais/egaisfeedback.h"
#include "egais/egaisindicators.h"
#include "egais/egaisservice.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class TServiceThread;

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QThread;
class TEGAIS;
class TEGAISDOCList;
class TEGAISTTNFrame;
class TEGAISThread;
class TListView;
class TListViewItem;
class TScanerThread;
class TUTMConnectFrame;
class TUpdateUTMThread;

// The EGAIS workplace: the incoming waybills, the outgoing documents with
// their answers, the rests and the service documents of one UTM's
// organisation, the exchange cycle with that UTM and the way to every other
// EGAIS screen. All its EGAIS work goes through the facade it is given.
class TEGAISMainForm : public QWidget, public IEGAISIndicators, public IEGAISFeedback {
    Q_OBJECT
public:
    // aEGAIS is not owned unless OwnsEGAIS is set (then freed with the window).
    TEGAISMainForm(TEGAIS *aEGAIS, QWidget *parent = nullptr);
    ~TEGAISMainForm() override;

    bool OwnsEGAIS = false;
    // The window is the program's main window (the workplace runs alone).
    bool IsMainForm = false;
    // The internet probe of the reachability monitor; its own when unset.
    static std::function<bool()> &MonitorInternetProbe();
    // Seconds between two probes of the monitor (tests shorten it).
    int MonitorPeriodTicks = 10;
    int MonitorTickMs = 1000;

    TEGAIS &EGAIS() { return *m_egais; }
    // A new facade after a successful connection; the old one is freed when owned.
    void ReplaceEGAIS(TEGAIS *aEGAIS, bool Owned);

    void Start(bool NeedConnect);
    void ConnectNewUTM(bool AutoConnect);
    void UpdateConnectionInfo(bool Request);
    void RequestFromUTM();
    void FillDocList();
    void UpdateRestsList(int Registr, bool NegativeOnly, const QDate &Date);
    void SetRestsFilter(const QString &Text);
    void ShowTTN(int TTNCod);
    void onReceiveData(const QString &Code);
    void ShowIndicator(const QString &Text);
    void HideIndicator();
    bool isIndicatorActiv() const;
    void SetButtons();
    // The waybill list's period filter over the loaded rows.
    void ApplyTTNPeriod(const QDate &From, const QDate &To);
    void BackButtonClick();
    bool CycleRunning() const { return !m_updateThread.isNull(); }
    // Threads of any window (cycles, monitors, certificate checks) that
    // have not ended yet.
    static int RunningThreads();
    static void CountThread(QThread *thread);
    // A drawer request of this window runs on its worker.
    bool RequestRunning() const { return !m_requestThread.isNull(); }

    // ---- commands
    void NATTNButtonClick();
    void UpdateRestsButtonClick();
    void TransferToShopButtonClick();
    void SendEGAISReturnCheckListBoxItemClick();
    void ListBoxItem2Click();   // rests transfer request
    void GetMarksListBoxItemClick();
    void QueryFilterListBoxItemClick();
    void SaveTTNToFolder(const QString &Folder);
    void SaveTTNButtonClick();
    void AddTTNFromFile(const QString &FileName);
    void AddTTNFromFileListBoxItemClick();
    // The service documents on the list, as XML files into the folder.
    void SaveDocsToFolder(const QString &Folder);
    void SaveDocsButtonClick();
    // One EGAIS document from a file, typed by its name; the list stays as it is.
    void LoadXMLFile(const QString &FileName);
    void LoadXMLButtonClick();
    void UpdateUTMButtonClick();
    void AddTTNListBoxItemClick();
    void OptionsListBoxItemClick();
    // "О программе": the program's about form, modal; the program sets the
    // opener (the form belongs to the program's own screens).
    void AboutListBoxItemClick();
    // "Открыть web страницу УТМ": the UTM's own page in the system browser.
    void OpenUTMListBoxItemClick();
    static std::function<void(QWidget *Owner)> &AboutOpener();
    void RestsItemClick(TListViewItem *Item);
    void OtherDocsItemClick(TListViewItem *Item);
    // The alcohol code of a goods barcode (the register database); set by the program.
    std::function<QString(const QString &Barcode)> AlcCodeByBarcode;
    // The register menu for "Касса"; set by the program.
    std::function<void(QWidget *Owner)> OpenKassa;
    // The requests for unreadable marks over the window's EGAIS; set by the program.
    static inline std::function<void(TEGAIS &, QWidget *Owner)> OpenQueryMarks;
    // The scanner's codes come to this window again, after a screen it opened
    // had them; a reader is started when none runs.
    void TakeScanner();
    // "Перезапуск УТМ": the UTM manager asked to repair the UTM, and what came of it.
    void RestartUTMButtonClick();
    // The return cheques of negative rests: the number EGAIS took (tests replace it).
    std::function<int(TEGAIS &, IEGAISFeedback *)> SendReturnChecks = SendReturnChecksForNegativeRests;

    // IEGAISIndicators
    void SetInternetCircleColor(quint32 argb) override;
    void SetUTMCircleColor(quint32 argb) override;
    void SetRestartUTMButtonVisible(bool visible) override;
    // IEGAISFeedback
    void ShowWaitDialog(const QString &text) override;
    void CloseWaitDialog() override;
    bool AskOkCancel(const QString &text) override;
    bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests &aDoc) override;

    // Layout
    QWidget *LogoLayout = nullptr;
    QWidget *BackLayout = nullptr;
    QPushButton *MenuButton = nullptr;
    QLabel *LogoLabel = nullptr;
    QLabel *FirmLabel = nullptr;
    QWidget *InternetLayout = nullptr;
    QWidget *UTMLayout = nullptr;
    QLabel *InternetCircle = nullptr;
    QLabel *UTMCircle = nullptr;
    QLabel *UTMVersionLabel = nullptr;
    QPushButton *fsraridLabel = nullptr;
    QPushButton *RestartUTMButton = nullptr;
    QPushButton *UpdateUTMButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QPushButton *BackButton = nullptr;
    QLabel *TabNameLabel = nullptr;
    QStackedWidget *MainTabControl = nullptr;
    QWidget *DocListTabItem = nullptr;
    QWidget *TTNInfoTabItem = nullptr;
    QWidget *FramesTabItem = nullptr;
    QTabWidget *DocTypesTabControl = nullptr;
    QWidget *TTNTabItem = nullptr;
    QWidget *OtherDocTabItem = nullptr;
    QWidget *RestsTabItem = nullptr;
    QWidget *AllDocsTabItem = nullptr;
    QWidget *InfoToolBar = nullptr;
    QLabel *InfoLabel = nullptr;
    QPushButton *CloseInfoPanelButton = nullptr;
    QWidget *LeftMultiView = nullptr;
    QListWidget *ListViewListBox = nullptr;
    QWidget *TTNMultiView = nullptr;
    QListWidget *TTNMenuListBox = nullptr;
    QWidget *RestsMultiView = nullptr;
    QListWidget *RestsMenuListBox = nullptr;

    QComboBox *TTNFilterComboBox = nullptr;
    QPushButton *SortTTNButton = nullptr;
    QPushButton *AddTTNButton = nullptr;
    QPushButton *TTNPeriodButton = nullptr;
    QPushButton *UpdateTTNButton = nullptr;
    TListView *TTNListView = nullptr;
    QComboBox *OtherDocsComboBox = nullptr;
    QPushButton *AddDocButton = nullptr;
    TListView *OtherDocsListView = nullptr;
    QRadioButton *AllRestsRadioButton = nullptr;
    QRadioButton *Regists1RestsRadioButton = nullptr;
    QRadioButton *Regists2RestsRadioButton = nullptr;
    QRadioButton *MinusRadioButton = nullptr;
    QLineEdit *RestsFilterEdit = nullptr;
    QDateEdit *RestsDateEdit = nullptr;
    QLabel *Register1Label = nullptr;
    QLabel *Register2Label = nullptr;
    QPushButton *AddRestsButton = nullptr;
    QPushButton *UpdateRestsButton = nullptr;
    QPushButton *PartyButton = nullptr;
    TListView *RestsListView = nullptr;
    QComboBox *AllDocsFilterComboBox = nullptr;
    QPushButton *UpdateAllButton = nullptr;
    QPushButton *SaveDocsButton = nullptr;
    QPushButton *LoadXMLButton = nullptr;
    TListView *AllDocsListView = nullptr;
    // "Поиск" of the waybills, documents and service documents: each shows or hides its list's search box.
    QPushButton *SearchTTNButton = nullptr;
    QPushButton *OtherDocsFilterButton = nullptr;
    QPushButton *SearchDocsButton = nullptr;
    // "Период" of the service documents.
    QPushButton *PeriodButton = nullptr;
    void ApplyDocsPeriod(const QDate &From, const QDate &To);
    QPushButton *InventButton = nullptr;
    QPushButton *ClearRestsFilterEditButton = nullptr;
    // "Поиск" of the rests: shows or hides the filter panel (the edit and its clear button).
    QPushButton *SerachRestsButton = nullptr;
    QWidget *RestsTypeFilterPanel = nullptr;

    TEGAISTTNFrame *TTNInfoFrame = nullptr;
    QPointer<TUTMConnectFrame> UTMConnectFrame;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void FitIndicators();
    void HeaderChanged();
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildLayout();
    QWidget *BuildTTNPage();
    QWidget *BuildOtherDocsPage();
    QWidget *BuildRestsPage();
    QWidget *BuildAllDocsPage();
    void BuildMenus();
    void FormShow();
    // Closing: the style saved, the work stopped. The destructor only stops
    // the work and frees the facade (Release).
    void FormClose();
    void StopWork();
    void Release();
    void onWorkEnd(const QString &Text);
    void StartCertificateCheck();
    void DocTypesTabControlChange();
    void ClearLists();
    // The lists' callbacks must not reach a half-destroyed window.
    void DetachLists();
    void FillMore();
    void StretchRow(TListView *List, TListViewItem *Item);
    void AddTTNRow();
    void AddOtherDocRow();
    void AddRestsRow();
    bool RequestAllowed();
    // The request pattern off the GUI thread: the overlay with WaitText, the
    // send on a facade of the worker's own, then the message; one at a time.
    void RunRequest(const QString &WaitText, std::function<bool(TEGAIS &)> Send, const QString &Success,
                    const QString &Failure);
    void TTNPeriodButtonClick();
    QDate StoredShopRestsDay() const;
    void onUTMConnected();

    TEGAIS *m_egais = nullptr;
    bool needConnectUTM = false;
    bool inDocsUpdate = false;
    bool inStartForm = true;
    bool m_shown = false;
    bool m_closed = false;
    bool m_waitShown = false;
    QString inputText;
    std::optional<db::Query> DocsQuery, OtherDocsQuery, RestsQuery;
    bool m_filling = false;        // FillMore is making rows
    bool m_restsPending = false;   // a fetched rests row not yet made an item
    int m_restsRegistr = 0;
    bool m_restsNegative = false;
    std::optional<std::pair<QDateTime, QDateTime>> m_ttnPeriod;
    QPointer<TUpdateUTMThread> m_updateThread;
    // The background scheduler while this window is the main form.
    std::unique_ptr<TServiceThread> m_serviceThread;
    QPointer<TEGAISThread> EGAISThread;
    QPointer<QThread> m_requestThread;
    std::unique_ptr<TEGAISDOCList> DOCList;
    bool m_holdsEGAISLock = false;
    // The reader this window started; stopped on closing when still the one.
    TScanerThread *m_scanner = nullptr;
};

// The one workplace window of the program, or null.
extern TEGAISMainForm *EGAISMainForm;
