/*
 * Runs the main window of the EGAIS workplace: a header, tabbed document lists, a waybill page, a
 * page for connecting to a UTM, and side drawers with menus. Start shows the window, and the first
 * showEvent runs FormShow, which opens the connect page or goes to UpdateConnectionInfo. That
 * method starts the monitor thread and the certificate check, fills the lists and may start an
 * update cycle that ends in onWorkEnd. Worker callbacks hold guarded pointers and also test
 * m_closed, so they may arrive after closing. Closing stops the work through StopWork, while the
 * facade is freed later, by Release in the destructor.
 */
#include "egais/workplace/ui/egaismainform.h"

#include "egais/workplace/ui/workplacelist.h"

#include "services/servicethread.h"

#include "catalog/user.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/ownedwindows.h"
#include "core/ui/shownpagesize.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisdocs.h"
#include "egais/updateutmthread.h"
#include "egais/utm.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "egais/workplace/ui/egaisspravform.h"
#include "egais/workplace/ui/egaisttnframe.h"
#include "egais/workplace/ui/egaisrestsaddform.h"
#include "egais/workplace/ui/egaisinventform.h"
#include "core/ui/valuelabel.h"
#include "fiscal/scanerthread.h"

#include <QApplication>
#include <atomic>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

// Set at the end of the constructor. The destructor clears it only while it still points at the
// dying window, so a window created later keeps its entry when an earlier one goes.
TEGAISMainForm *EGAISMainForm = nullptr;

namespace {

// A drawer's menu: each item shows its two lines whole, wrapped within the
// drawer's width, and is at least a finger high.
QListWidget *DrawerList(QWidget *parent, const char *name)
{
    QListWidget *list = workplacelist::MakeList(parent, QString::fromLatin1(name));
    list->setAlternatingRowColors(false);
    list->setResizeMode(QListView::Adjust);
    return list;
}

// The build code the workplace writes on entry.
constexpr int BuildCode = 206;

// Keeps the full value in the argb property and drops the alpha byte for the style sheet:
// 0xFFFF0000 & 0xFFFFFF gives ff0000. The padding to six digits matters for colors without red:
// 0xFF00FF00 leaves 0x00FF00, which would otherwise print as ff00. The radius of 8 px is half the
// 16 px size given to the labels in BuildLayout, so they come out round.
void Paint(QLabel *circle, quint32 argb)
{
    circle->setProperty("argb", argb);
    circle->setStyleSheet(QStringLiteral("background-color: #%1; border-radius: 8px;").arg(argb & 0xFFFFFF, 6, 16, QChar('0')));
}

QPushButton *ToolButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(48);
    // Without focus on the buttons, typed characters and Return go on reaching keyPressEvent, and
    // a space or Return inside a scanned code presses no button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The monitor may outlive the window by a probe: it paints through this,
// which forgets a closed window.
class TIndicatorsRelay : public IEGAISIndicators {
public:
    explicit TIndicatorsRelay(TEGAISMainForm *aForm) : m_form(aForm) {}
    void SetInternetCircleColor(quint32 argb) override
    {
        if (m_form)
            m_form->SetInternetCircleColor(argb);
    }
    void SetUTMCircleColor(quint32 argb) override
    {
        if (m_form)
            m_form->SetUTMCircleColor(argb);
    }
    void SetRestartUTMButtonVisible(bool visible) override
    {
        if (m_form)
            m_form->SetRestartUTMButtonVisible(visible);
    }

private:
    QPointer<TEGAISMainForm> m_form;
};

} // namespace

namespace {
// Threads passed to CountThread that have not finished yet. It is atomic because the starting
// thread adds to it while each finishing thread subtracts on its own.
std::atomic<int> runningThreads{0};

} // namespace

// Call this before the thread starts: a short thread could otherwise finish before the connection
// exists, and the count would stay one too high.
void TEGAISMainForm::CountThread(QThread *thread)
{
    ++runningThreads;
    // Counted down on the finishing thread itself: a queued call would be
    // dropped when the thread's deleteLater, connected before, runs first
    // (a nested loop can delete it in between), and the count would never
    // come back to zero.
    QObject::connect(thread, &QThread::finished, thread, [] { --runningThreads; }, Qt::DirectConnection);
}

namespace {
void Count(QThread *thread)
{
    TEGAISMainForm::CountThread(thread);
}
} // namespace

int TEGAISMainForm::RunningThreads()
{
    return runningThreads;
}

// Returns a reference to a function-local static, so a caller can assign a probe.
// UpdateConnectionInfo hands the current one to the monitor it creates, so an assignment has to
// come before the connection is set up. The function is empty until someone assigns it.
std::function<bool()> &TEGAISMainForm::MonitorInternetProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// The facade passed in is only stored. Whether this window frees it depends on OwnsEGAIS, which
// ReplaceEGAIS sets.
TEGAISMainForm::TEGAISMainForm(TEGAIS *aEGAIS, QWidget *parent) : QWidget(parent), m_egais(aEGAIS)
{
    // FormCreate
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("EGAISMainForm"));
    setWindowTitle(QStringLiteral("МИРВАЛТ:ЕГАИС"));
    setMinimumSize(650, 300);
    setAttribute(Qt::WA_StyledBackground);
    DOCList = std::make_unique<TEGAISDOCList>();
    // Has to come before the steps below, which use the buttons, pages and combo boxes it creates.
    BuildLayout();
    RestartUTMButton->hide();
    UpdateUTMButton->hide();
    CloseButton->setVisible(Options->FullScreen());
    if (Critical) {
        // The lock is held for as long as the window works and is given back in StopWork. The flag
        // records that this window took it, so the unlock happens once even though StopWork can
        // run twice, and does not happen when Critical was null here.
        Critical->inEGAISCriticalSection.lock();
        m_holdsEGAISLock = true;
    }
    InfoToolBar->hide();
    // With user accounts switched off, the buttons keep their default visibility. Otherwise both
    // depend on the right to change rests.
    if (Options->UseUsers()) {
        AddDocButton->setVisible(UserHasRight(&TUser::RestsChangeEGAIS));
        AddRestsButton->setVisible(UserHasRight(&TUser::RestsChangeEGAIS));
    }
    MainTabControl->setCurrentWidget(DocListTabItem);
    DocTypesTabControl->setCurrentWidget(TTNTabItem);
    TTNFilterComboBox->setCurrentIndex(0);
    // Restoring the stored sort order must not look like a click, so the button emits nothing
    // while it is set.
    SortTTNButton->blockSignals(true);
    SortTTNButton->setChecked(Options->TTNSortDescending());
    SortTTNButton->blockSignals(false);
    // Changing window flags hides a window that is already shown, so this is done before Start
    // calls show.
    if (Options->StartKassa())
        setWindowFlags((windowFlags() & ~Qt::WindowMinimizeButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1024, 768);
    SetStyle(this);
    EGAISMainForm = this;
}

TEGAISMainForm::~TEGAISMainForm()
{
    // The windows opened here go while this one is whole; no closing work
    // (saves, their calls back into this window) runs from here.
    DeleteOwnedWindows(this);
    DetachLists();
    Release();
    if (EGAISMainForm == this)
        EGAISMainForm = nullptr;
}

// The toolbar holds two alternative parts, LogoLayout for the lists and BackLayout for the other
// pages, and SetButtons shows one of them at a time. Below it the left drawer, the stacked pages
// and the two right drawers share one row, so an opened drawer takes its width from the pages.
void TEGAISMainForm::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("TopToolBar"));
    toolbar->setAttribute(Qt::WA_StyledBackground);
    auto *bar = new QHBoxLayout(toolbar);
    LogoLayout = new QWidget(toolbar);
    auto *logo = new QHBoxLayout(LogoLayout);
    logo->setContentsMargins(0, 0, 0, 0);
    MenuButton = ToolButton(QStringLiteral("Меню"), LogoLayout);
    logo->addWidget(MenuButton);
    auto *names = new QVBoxLayout;
    LogoLabel = new QLabel(QStringLiteral("МИРВАЛТ:ЕГАИС"), LogoLayout);
    SetTextRole(LogoLabel, TTextRole::Title);
    FirmLabel = new TValueLabel(LogoLayout, 1);   // the firm's name: elided, a tap shows it whole
    names->addWidget(LogoLabel);
    names->addWidget(FirmLabel);
    logo->addLayout(names, 1);
    // Takes the label pointer by reference, so that one lambda can fill both InternetCircle and
    // UTMCircle. Each starts red and changes when the monitor reports through the relay.
    auto indicator = [this](const QString &name, QLabel *&circle) {
        auto *box = new QWidget(LogoLayout);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(name, box));
        circle = new QLabel(box);
        circle->setFixedSize(16, 16);
        Paint(circle, IndicatorRed);
        l->addWidget(circle);
        return box;
    };
    InternetLayout = indicator(QStringLiteral("Интернет"), InternetCircle);
    UTMLayout = indicator(QStringLiteral("УТМ"), UTMCircle);
    logo->addWidget(InternetLayout);
    logo->addWidget(UTMLayout);
    UTMVersionLabel = new QLabel(LogoLayout);
    logo->addWidget(UTMVersionLabel);
    fsraridLabel = ToolButton(QString(), LogoLayout);
    fsraridLabel->setFlat(true);
    logo->addWidget(fsraridLabel);
    RestartUTMButton = ToolButton(QStringLiteral("Перезапуск УТМ"), LogoLayout);
    logo->addWidget(RestartUTMButton);
    UpdateUTMButton = ToolButton(QStringLiteral("Обновить УТМ"), LogoLayout);
    logo->addWidget(UpdateUTMButton);
    bar->addWidget(LogoLayout, 1);
    BackLayout = new QWidget(toolbar);
    auto *back = new QHBoxLayout(BackLayout);
    back->setContentsMargins(0, 0, 0, 0);
    BackButton = ToolButton(QStringLiteral("Назад"), BackLayout);
    back->addWidget(BackButton);
    TabNameLabel = new QLabel(BackLayout);
    SetTextRole(TabNameLabel, TTextRole::Title);
    back->addWidget(TabNameLabel, 1);
    bar->addWidget(BackLayout, 1);
    CloseButton = ToolButton(QStringLiteral("Закрыть"), toolbar);
    CloseButton->setObjectName(QStringLiteral("stoptoolbutton"));
    bar->addWidget(CloseButton);
    root->addWidget(toolbar);

    auto *main = new QHBoxLayout;
    main->setSpacing(0);
    LeftMultiView = new QWidget(this);
    LeftMultiView->setObjectName(QStringLiteral("LeftMultiView"));
    LeftMultiView->setFixedWidth(300);
    auto *left = new QVBoxLayout(LeftMultiView);
    ListViewListBox = DrawerList(LeftMultiView, "ListViewListBox");
    left->addWidget(ListViewListBox);
    LeftMultiView->hide();
    main->addWidget(LeftMultiView);

    MainTabControl = new QStackedWidget(this);
    DocListTabItem = new QWidget(MainTabControl);
    auto *docs = new QVBoxLayout(DocListTabItem);
    docs->setContentsMargins(0, 0, 0, 0);
    DocTypesTabControl = new QTabWidget(DocListTabItem);
    TTNTabItem = BuildTTNPage();
    OtherDocTabItem = BuildOtherDocsPage();
    RestsTabItem = BuildRestsPage();
    AllDocsTabItem = BuildAllDocsPage();
    DocTypesTabControl->addTab(TTNTabItem, QStringLiteral("Накладные"));
    DocTypesTabControl->addTab(OtherDocTabItem, QStringLiteral("Документы"));
    DocTypesTabControl->addTab(RestsTabItem, QStringLiteral("Остатки"));
    DocTypesTabControl->addTab(AllDocsTabItem, QStringLiteral("Служебные"));
    docs->addWidget(DocTypesTabControl, 1);
    InfoToolBar = new QWidget(DocListTabItem);
    InfoToolBar->setObjectName(QStringLiteral("InfoToolBar"));
    auto *info = new QHBoxLayout(InfoToolBar);
    InfoLabel = new TValueLabel(InfoToolBar, 2);
    info->addWidget(InfoLabel, 1);
    CloseInfoPanelButton = ToolButton(QStringLiteral("Закрыть"), InfoToolBar);
    info->addWidget(CloseInfoPanelButton);
    docs->addWidget(InfoToolBar);
    MainTabControl->addWidget(DocListTabItem);
    TTNInfoTabItem = new QWidget(MainTabControl);
    // The layout stays empty until ShowTTN adds its frame. The FramesTabItem page works the same
    // way for ConnectNewUTM, and both methods rely on layout() being non-null.
    new QVBoxLayout(TTNInfoTabItem);
    MainTabControl->addWidget(TTNInfoTabItem);
    FramesTabItem = new QWidget(MainTabControl);
    new QVBoxLayout(FramesTabItem);
    MainTabControl->addWidget(FramesTabItem);
    main->addWidget(MainTabControl, 1);
    SizeByShownPage(MainTabControl);

    TTNMultiView = new QWidget(this);
    TTNMultiView->setFixedWidth(300);   // beside the lists on a 1024 px screen
    auto *ttnDrawer = new QVBoxLayout(TTNMultiView);
    TTNMenuListBox = DrawerList(TTNMultiView, "TTNMenuListBox");
    ttnDrawer->addWidget(TTNMenuListBox);
    TTNMultiView->hide();
    main->addWidget(TTNMultiView);
    RestsMultiView = new QWidget(this);
    RestsMultiView->setFixedWidth(300);
    auto *restsDrawer = new QVBoxLayout(RestsMultiView);
    RestsMenuListBox = DrawerList(RestsMultiView, "RestsMenuListBox");
    restsDrawer->addWidget(RestsMenuListBox);
    RestsMultiView->hide();
    main->addWidget(RestsMultiView);
    root->addLayout(main, 1);

    // Fills all three drawer lists, so it has to follow the creation of the last one.
    BuildMenus();

    connect(MenuButton, &QPushButton::clicked, this, [this] { LeftMultiView->setVisible(!LeftMultiView->isVisible()); });
    connect(BackButton, &QPushButton::clicked, this, &TEGAISMainForm::BackButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(UpdateUTMButton, &QPushButton::clicked, this, &TEGAISMainForm::UpdateUTMButtonClick);
    connect(RestartUTMButton, &QPushButton::clicked, this, &TEGAISMainForm::RestartUTMButtonClick);
    connect(CloseInfoPanelButton, &QPushButton::clicked, InfoToolBar, &QWidget::hide);
    connect(fsraridLabel, &QPushButton::clicked, this, [this] {
        // The facade is looked up at the click, so after a change of UTM the new id is copied.
        QApplication::clipboard()->setText(EGAIS().UTM().fsrarID());
        UserInteraction(this).Message(QStringLiteral("Идентификатор скопирован в буфер обмена"));
    });
    // These two connections are made after the pages were added. Adding the first page makes it
    // current, and the slots would otherwise run on a half-built window.
    connect(DocTypesTabControl, &QTabWidget::currentChanged, this, &TEGAISMainForm::DocTypesTabControlChange);
    connect(MainTabControl, &QStackedWidget::currentChanged, this, &TEGAISMainForm::SetButtons);
}

// Each item carries a name in Qt::UserRole, and the click handlers below choose the action by that
// name, not by the caption. Captions can be reworded freely, but a name has to stay the same both
// here and in its handler, or the click does nothing.
void TEGAISMainForm::BuildMenus()
{
    auto add = [](QListWidget *list, const QString &caption, const QString &name) {
        auto *item = new QListWidgetItem(caption, list);
        item->setData(Qt::UserRole, name);
        item->setSizeHint(QSize(0, 56));
        return item;
    };
    add(ListViewListBox, QStringLiteral("Сменить УТМ"), QStringLiteral("ConnectUTMListBoxItem"));
    add(ListViewListBox, QStringLiteral("Обновить данные"), QStringLiteral("UpdateDocsListBoxItem"));
    add(ListViewListBox, QStringLiteral("Касса"), QStringLiteral("KassaListBoxItem"));
    add(ListViewListBox, QStringLiteral("Справочники"), QStringLiteral("SpravListBoxItem"));
    add(ListViewListBox, QStringLiteral("Запрос нечитаемых марок"), QStringLiteral("QueryMarksListBoxItem"));
    add(ListViewListBox, QStringLiteral("Открыть web страницу УТМ"), QStringLiteral("OpenUTMListBoxItem"));
    auto *options = add(ListViewListBox, QStringLiteral("Настройки"), QStringLiteral("OptionsListBoxItem"));
    add(ListViewListBox, QStringLiteral("О программе"), QStringLiteral("AboutListBoxItem"));
    add(ListViewListBox, QStringLiteral("Закрыть"), QStringLiteral("CloseListBoxItem"));
    // The item is hidden once, while the window is built, and the waybill item below is treated
    // the same way. The rests drawer instead checks the user's right again at each click.
    if (Options->UseUsers())
        options->setHidden(!UserIsAdmin());

    add(TTNMenuListBox, QStringLiteral("Запросить неподтвержденные ТТН\nПолучить накладные из ЕГАИС"), QStringLiteral("NATTNListBoxItem"));
    auto *byNumber = add(TTNMenuListBox, QStringLiteral("Запросы по номеру ТТН\nОтправить документ по номеру ТТН"),
                         QStringLiteral("AddTTNListBoxItem"));
    add(TTNMenuListBox, QStringLiteral("Сохранить накладные в XML\nНакладные сохранятся в формате ЕГАИС"), QStringLiteral("SaveTTNListListBoxItem"));
    add(TTNMenuListBox, QStringLiteral("Загрузить ТТН из файла"), QStringLiteral("AddTTNFromFileListBoxItem"));
    if (Options->UseUsers())
        byNumber->setHidden(!UserHasRight(&TUser::AcceptEGAISTTN));

    add(RestsMenuListBox, QStringLiteral("Инвентаризация\nПересчет остатков"), QStringLiteral("InventListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Запросить марки на остатках\nПолучить марки из ЕГАИС по остаткам"), QStringLiteral("GetMarksListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Проверка статуса марок в УТМ\nИсправление статуса марок"), QStringLiteral("QueryFilterListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Создать документ ЕГАИС\nКорректировка остатков ЕГАИС"), QStringLiteral("AddEGAISRestsListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Переместить в магазин\nВсе остатки склада в магазин"), QStringLiteral("TransferToShopListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Исправление минусовых остатков\nОтправка чеков возврата"), QStringLiteral("SendEGAISReturnCheckListBoxItem"));
    add(RestsMenuListBox, QStringLiteral("Перезагрузить остатки из УТМ\nПроизвести загрузку статков ЕГАИС из УТМ"), QStringLiteral("ListBoxItem1"));
    add(RestsMenuListBox, QStringLiteral("Заявка на перенос остатков\nОтправить запрос переноса остатков на другой ФСРАРИД"), QStringLiteral("ListBoxItem2"));

    connect(ListViewListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        LeftMultiView->hide();
        const QString name = item->data(Qt::UserRole).toString();
        if (name == "ConnectUTMListBoxItem") ConnectNewUTM(false);
        else if (name == "UpdateDocsListBoxItem") RequestFromUTM();
        else if (name == "KassaListBoxItem") {
            // When the workplace is not the program's main form, closing it is enough to leave for
            // the screen beneath. As the main form it needs the OpenKassa hook, and the click does
            // nothing when that is unset.
            if (!IsMainForm) close();
            else if (OpenKassa) OpenKassa(this);
        } else if (name == "SpravListBoxItem") TEGAISSpravForm::Show(EGAIS(), this);
        else if (name == "QueryMarksListBoxItem") {
            if (OpenQueryMarks) OpenQueryMarks(EGAIS(), this);
        }
        else if (name == "OpenUTMListBoxItem") OpenUTMListBoxItemClick();
        else if (name == "OptionsListBoxItem") OptionsListBoxItemClick();
        else if (name == "AboutListBoxItem") AboutListBoxItemClick();
        else if (name == "CloseListBoxItem") close();
        // The action may have opened a screen that took over the reader's callback, so this window
        // takes it back. After an accepted close the object still exists here, because
        // WA_DeleteOnClose defers the deletion, and TakeScanner returns at once on m_closed.
        TakeScanner();
    });
    connect(TTNMenuListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        TTNMultiView->hide();
        const QString name = item->data(Qt::UserRole).toString();
        if (name == "NATTNListBoxItem") NATTNButtonClick();
        else if (name == "AddTTNListBoxItem") AddTTNListBoxItemClick();
        else if (name == "SaveTTNListListBoxItem") SaveTTNButtonClick();
        else if (name == "AddTTNFromFileListBoxItem") AddTTNFromFileListBoxItemClick();
        TakeScanner();
    });
    connect(RestsMenuListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        RestsMultiView->hide();
        const QString name = item->data(Qt::UserRole).toString();
        // The drawer is for those who may change rests, whatever shows it.
        if (Options->UseUsers() && !UserHasRight(&TUser::RestsChangeEGAIS)) {
            UserInteraction(this).Message(QStringLiteral("Вам запрещено изменять остатки ЕГАИС"));
            return;
        }
        if (name == "InventListBoxItem") TEGAISInventForm::Show(EGAIS(), this);
        else if (name == "GetMarksListBoxItem") GetMarksListBoxItemClick();
        else if (name == "QueryFilterListBoxItem") QueryFilterListBoxItemClick();
        else if (name == "AddEGAISRestsListBoxItem") TEGAISRestsAddForm::CreateDocument(EGAIS(), nullptr, true, this);
        else if (name == "TransferToShopListBoxItem") TransferToShopButtonClick();
        else if (name == "SendEGAISReturnCheckListBoxItem") SendEGAISReturnCheckListBoxItemClick();
        else if (name == "ListBoxItem1") {
            const QString id = EGAIS().UTM().fsrarID();
            // The database is prepared on this thread before RequestFromUTM starts the update
            // thread, so the new cycle finds the rests already cleared.
            EGAIS().DBDataModule().SetLastRestsDocsUnparsed(id);
            EGAIS().DBDataModule().ClearRests(id, EGAIS().Now(), 1);
            EGAIS().DBDataModule().ClearRests(id, EGAIS().Now(), 2);
            RequestFromUTM();
        } else if (name == "ListBoxItem2") ListBoxItem2Click();
        TakeScanner();
    });
}

void TEGAISMainForm::Start(bool NeedConnect)
{
    // Has to be stored before show, because the first showEvent runs FormShow, which reads it.
    needConnectUTM = NeedConnect;
    show();
}

void TEGAISMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it reappears, for example after being hidden. The
    // start-up work belongs to the first one, while FillMore runs on each.
    if (!m_shown) {
        // Set before FormShow, because TakeScanner is called from there and returns without doing
        // anything while this is false.
        m_shown = true;
        FormShow();
    }
    FillMore();
}

void TEGAISMainForm::FormShow()
{
    inStartForm = false;
    Options->EGAISFormShowed = true;
    // The connect page leads to UpdateConnectionInfo later, through onUTMConnected and with a
    // request. Otherwise the facade given to the constructor is used right away, and data is
    // requested only if the option asks for a check at start.
    if (needConnectUTM)
        ConnectNewUTM(true);
    else
        UpdateConnectionInfo(Options->CheckUTMOnStart());
    // A reader that runs already (another screen's) is used as it is.
    TakeScanner();
    Options->WriteBool(QStringLiteral("MAIN"), QStringLiteral("FirstStart"), false);
    Options->SetLastVersionCod(BuildCode);
    Options->WriteString(QStringLiteral("OPTIONS"), QStringLiteral("LastVersion"), QString::fromLatin1(version));
    Log().Info(QStringLiteral("Вход в раздел ЕГАИС"), QStringLiteral("EGAIS"));
    // Only a workplace that is the program's main form starts the service thread. Opened from
    // another screen, it leaves that work alone.
    if (IsMainForm && !m_serviceThread) {
        m_serviceThread = std::make_unique<TServiceThread>();
        m_serviceThread->start();
    }
}

void TEGAISMainForm::closeEvent(QCloseEvent *event)
{
    // The windows opened here close first, into this window still whole; one
    // that refuses (its settings could not be stored) keeps this one open too.
    if (!CloseOwnedWindows(this)) {
        event->ignore();
        return;
    }
    // Runs only after the owned windows agreed to close: it stops the threads and releases the
    // lock, which a window that stays open still needs.
    FormClose();
    QWidget::closeEvent(event);
}

void TEGAISMainForm::FormClose()
{
    if (m_closed)
        return;
    // Set before any cleanup. From here the progress, end-of-work, certificate and scanner
    // callbacks drop what they receive, and a second close event finds nothing to do.
    m_closed = true;
    SaveStyle(this);
    StopWork();
}

// Can run twice, from FormClose and again from Release. The lock flag, the wait flag and the
// cleared pointers keep the second run from releasing the same things again.
void TEGAISMainForm::StopWork()
{
    Options->EGAISFormShowed = false;
    if (m_holdsEGAISLock) {
        Critical->inEGAISCriticalSection.unlock();
        m_holdsEGAISLock = false;
    }
    // The monitor is stopped but not deleted here. The finished handler set in
    // UpdateConnectionInfo frees it together with its relay.
    if (EGAISThread)
        EGAISThread->Stop();
    if (m_serviceThread) {
        m_serviceThread->Stop();
        m_serviceThread.reset();
    }
    // Only asks the cycle to stop and does not wait for it. Callbacks that still arrive are
    // dropped by the m_closed test or by the emptied QPointer.
    if (m_updateThread)
        m_updateThread->requestInterruption();
    if (m_scanner) {
        // Another screen may have replaced the global reader since. Only a reader that was started
        // by this window and is still the current one is stopped.
        if (ScanerThread == m_scanner)
            StopScanerThread();
        m_scanner = nullptr;
    }
    // onWorkEnd, which normally ends the wait, is ignored once the window is closed, so the wait
    // has to end here or it would stay on screen.
    if (m_waitShown)
        CloseWaitDialog();
    // The queries are dropped before Release can free the facade, the same order that ReplaceEGAIS
    // keeps.
    DocsQuery.reset();
    OtherDocsQuery.reset();
    RestsQuery.reset();
}

// The facade goes with the window, not with its closing: a modal screen that
// the closing ended returns into a handler that may still use it.
void TEGAISMainForm::Release()
{
    // Repeated for a window that is destroyed without having received a close event.
    StopWork();
    if (OwnsEGAIS) {
        // The global pointer is cleared only if it names the facade about to be deleted. One set
        // by somebody else stays.
        if (LocalEGAIS == m_egais)
            LocalEGAIS = nullptr;
        delete m_egais;
        m_egais = nullptr;
        OwnsEGAIS = false;
    }
}

// Swaps the facade under a living window. The old one is freed only if this window owned it, and
// passing the current facade again changes nothing but the ownership flag. A facade that came
// through the constructor and is not owned is left to its owner.
void TEGAISMainForm::ReplaceEGAIS(TEGAIS *aEGAIS, bool Owned)
{
    DocsQuery.reset();
    OtherDocsQuery.reset();
    RestsQuery.reset();
    if (OwnsEGAIS && m_egais != aEGAIS) {
        if (LocalEGAIS == m_egais)
            LocalEGAIS = aEGAIS;
        delete m_egais;
    }
    m_egais = aEGAIS;
    OwnsEGAIS = Owned;
    // The waybill frame was built with the earlier pointer and lives on after the swap, so it has
    // to be given the new one.
    if (TTNInfoFrame)
        TTNInfoFrame->SetEGAIS(aEGAIS);
}

void TEGAISMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size below the minimum is corrected one side at a time: 600 by 400 becomes 650 by 400. The
    // resize causes one more resize event, in which both tests fail, so this does not repeat.
    if (width() < 650 || height() < 300)
        resize(std::max(650, width()), std::max(300, height()));
    FitIndicators();
    FillMore();
}

void TEGAISMainForm::FitIndicators()
{
    // The indicators give way when the names, the id and the UTM buttons need
    // their room; they come back once the window is wide enough for all.
    QWidget *toolbar = LogoLayout->parentWidget();
    const int spacing = std::max(0, LogoLayout->layout()->spacing());
    // Both widths plus the two gaps that the pair adds to the row.
    const int indicators = InternetLayout->sizeHint().width() + UTMLayout->sizeHint().width() + 2 * spacing;
    // The toolbar's size hint includes the indicators only while they are shown, so they are
    // subtracted and added back to get the same total in both states. With a hint of 900 and
    // indicators of 200, a width of 850 hides them. The hint then falls to 700, but 700 - 0 + 200
    // is again 900, so they stay hidden until the width reaches 900 and do not flicker.
    const int shown = InternetLayout->isVisibleTo(LogoLayout) ? indicators : 0;
    const bool room = toolbar->sizeHint().width() - shown + indicators <= width();
    if (InternetLayout->isVisibleTo(LogoLayout) != room) {
        InternetLayout->setVisible(room);
        UTMLayout->setVisible(room);
    }
}

void TEGAISMainForm::HeaderChanged()
{
    // What the header shows arrives after the window opened (the id, the UTM's
    // version, its restart button): the window grows to show it whole.
    GrowToNeed(this);
    // Comes after the growth, so that the indicators are judged against the new width.
    FitIndicators();
}

// The connect frame is created on first use and kept while the page is open. It goes away after a
// successful connection or when the user steps back, and the next call builds a new one.
void TEGAISMainForm::ConnectNewUTM(bool AutoConnect)
{
    MainTabControl->setCurrentWidget(FramesTabItem);
    if (!UTMConnectFrame) {
        UTMConnectFrame = new TUTMConnectFrame(FramesTabItem);
        FramesTabItem->layout()->addWidget(UTMConnectFrame);
        UTMConnectFrame->onConnected = [this] { onUTMConnected(); };
    }
    UTMConnectFrame->show();
    // Switching the page already calls this through currentChanged, but that signal does not come
    // when the page was current before.
    SetButtons();
    // Left for the end: a connection reported during this call runs onUTMConnected, which clears
    // UTMConnectFrame.
    if (AutoConnect)
        UTMConnectFrame->ConnectButtonClick();
}

void TEGAISMainForm::onUTMConnected()
{
    TUTMConnectFrame *frame = UTMConnectFrame;
    auto *egais = new TEGAIS;
    // Takes the connection over from the frame while the frame still exists.
    egais->UTM().Assign(frame->ConnectedUTM());
    ReplaceEGAIS(egais, true);
    // Set here in every case, since ReplaceEGAIS moves LocalEGAIS only when it pointed at an owned
    // facade that was just freed.
    LocalEGAIS = egais;
    // This method runs inside the frame's own onConnected callback, so the frame must outlive the
    // return to it. Clearing the pointer at once lets ConnectNewUTM build a new frame meanwhile.
    frame->deleteLater();
    UTMConnectFrame = nullptr;
    MainTabControl->setCurrentWidget(DocListTabItem);
    UpdateConnectionInfo(true);
}

// Rebuilds what depends on the current UTM: the id in the header, the monitor, the title, the
// certificate check and the lists. It runs at start and after each new connection, so the facade
// must already be the new one.
void TEGAISMainForm::UpdateConnectionInfo(bool Request)
{
    InfoToolBar->hide();
    SetButtons();
    TUTM &utm = EGAIS().UTM();
    fsraridLabel->setText(QStringLiteral("id = ") + utm.fsrarID());
    // A monitor left from the earlier connection would go on painting the circles for the old host
    // and port.
    if (EGAISThread)
        EGAISThread->Stop();
    auto *relay = new TIndicatorsRelay(this);
    auto *monitor = new TEGAISThread(relay);
    monitor->UTMPort = utm.port;
    monitor->UTMHost = utm.host;
    monitor->PeriodTicks = MonitorPeriodTicks;
    monitor->TickMs = MonitorTickMs;
    monitor->InternetProbe = MonitorInternetProbe();
    // The thread uses the relay until it ends, so the relay is freed only on finished. The monitor
    // object is the context, which brings the handler back to the thread that created it.
    connect(monitor, &QThread::finished, monitor, [monitor, relay] {
        delete relay;
        monitor->deleteLater();
    });
    EGAISThread = monitor;
    Count(monitor);
    monitor->start();

    FirmLabel->clear();
    QString caption = utm.fsrarID();
    TEGAISContragent firm;
    // Without an id, or when no record is found for it, the title is the id alone and the firm
    // label stays empty. Otherwise the title is the id, a space and the firm's name.
    if (!utm.fsrarID().isEmpty() && EGAIS().DBDataModule().LoadContragent(utm.fsrarID(), firm)) {
        caption += ' ' + firm.Name();
        FirmLabel->setText(firm.Name() + QStringLiteral(" (") + firm.VersionWB + ')');
    }
    setWindowTitle(caption);
    HeaderChanged();
    StartCertificateCheck();
    FillDocList();
    // The list above is filled without waiting for the UTM. onWorkEnd refreshes the shown tab when
    // the cycle is over.
    if (Request)
        RequestFromUTM();
}

// The check asks the UTM over its own connection settings and may take as long as the request
// timeout, so it runs on a separate thread. Demo and offline connections are skipped.
void TEGAISMainForm::StartCertificateCheck()
{
    const TUTM &utm = EGAIS().UTM();
    if (utm.Demo || utm.Ofline)
        return;
    // The check works on its own copy of the endpoint: the facade may be
    // replaced or freed while it runs, and it warns only a living window.
    const QString host = utm.host;
    const int port = utm.port;
    const int timeout = utm.RequestTimeoutMs();
    QPointer<TEGAISMainForm> self(this);
    QThread *task = QThread::create([self, host, port, timeout] {
        TUTM copy;
        copy.host = host;
        copy.port = port;
        copy.SetRequestTimeoutMs(timeout);
        // An exception leaving the thread's function would end the program. A failed request is
        // only logged, because without an answer there are no certificate periods to warn about.
        try {
            copy.UpdateUTMInfo();
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
            return;
        }
        if (copy.isPKIActual() && copy.isGOSTActual())
            return;
        const QString text = QStringLiteral("Внимание!\nПрограмма обнаружила, что PKI или GOST сертификат ЕГАИС просрочен или оканчивается!\n\rPKI: ") +
                             copy.PKIPeriod + QStringLiteral("\n\r") + QStringLiteral("GOST: ") + copy.GOSTPeriod +
                             QStringLiteral("\n\r") +
                             QStringLiteral("Для работы с ЕГАИС необходимо продлить сертификат в аппаратном ключе JaCarta/RuToken");
        // Posted to qApp and not to the window, which may be gone by then. The guarded pointer is
        // tested only inside the posted call, on the interface thread, where the window is also
        // destroyed.
        QMetaObject::invokeMethod(qApp, [self, text] {
            if (self && !self->m_closed)
                UserInteraction(self.data()).Message(text);
        }, Qt::QueuedConnection);
    });
    connect(task, &QThread::finished, task, &QObject::deleteLater);
    Count(task);
    task->start();
}

void TEGAISMainForm::RequestFromUTM()
{
    // One cycle of this window at a time: a second would end the overlay of
    // the first and call into a window that may be closed by then.
    if (m_updateThread || m_closed)
        return;
    const TUTM &utm = EGAIS().UTM();
    auto *thread = new TUpdateUTMThread(utm.host, utm.port);
    QPointer<TEGAISMainForm> self(this);
    thread->onWorkProgress = [self](const QString &text) {
        if (self && !self->m_closed)
            self->ShowIndicator(text);
    };
    thread->onWorkEnd = [self](const QString &text) {
        if (self && !self->m_closed)
            self->onWorkEnd(text);
    };
    // Stored before the start, so the test at the top refuses a second cycle from the moment this
    // one can run.
    m_updateThread = thread;
    Count(thread);
    thread->start();
    // Ended by onWorkEnd, or by StopWork if the window closes first.
    ShowWaitDialog(QStringLiteral("Ждите. Идет получение данных из УТМ"));
}

void TEGAISMainForm::onWorkEnd(const QString &Text)
{
    // Cleared first, so a new cycle can be requested and StopWork does not reach for a finished
    // thread.
    m_updateThread = nullptr;
    // A final message stays in the info bar until the user closes it or the next step hides it. An
    // empty one removes the last progress text.
    if (!Text.isEmpty())
        ShowIndicator(Text);
    else
        HideIndicator();
    // Only the list in view is refreshed, and nothing is refilled while the waybill or connect
    // page is open.
    if (MainTabControl->currentWidget() == DocListTabItem) {
        if (DocTypesTabControl->currentWidget() == RestsTabItem)
            UpdateRestsList(0, false, StoredShopRestsDay());
        else
            FillDocList();
    }
    TUTM &utm = EGAIS().UTM();
    if (utm.Ofline) {
        UTMVersionLabel->setText(QStringLiteral("ofline"));
    } else {
        try {
            // This asks on the calling thread, still under the wait dialog. If it fails, the label
            // shows whatever version the object already holds.
            utm.UpdateUTMInfo();
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("EGAIS"));
        }
        UTMVersionLabel->setText(QStringLiteral("УТМ: ") + utm.Version());
    }
    HeaderChanged();
    // Comes last, so the wait also covers the version request and the header update.
    CloseWaitDialog();
}

void TEGAISMainForm::ShowIndicator(const QString &Text)
{
    InfoLabel->setText(Text);
    InfoToolBar->show();
}

void TEGAISMainForm::HideIndicator()
{
    InfoToolBar->hide();
    InfoLabel->clear();
}

bool TEGAISMainForm::isIndicatorActiv() const
{
    // Asks whether the bar itself was hidden, not whether it can be seen. With the waybill page in
    // front the bar is out of sight, yet a pending message still counts as active.
    return !InfoToolBar->isHidden();
}

void TEGAISMainForm::SetButtons()
{
    const bool lists = MainTabControl->currentWidget() == DocListTabItem;
    LogoLayout->setVisible(lists);
    BackLayout->setVisible(!lists);
    if (lists)
        TabNameLabel->clear();
    else if (MainTabControl->currentWidget() == TTNInfoTabItem)
        TabNameLabel->setText(QStringLiteral("Накладная"));
    else
        TabNameLabel->setText(QStringLiteral("Подключение к УТМ"));
    MenuButton->setEnabled(lists);
    if (!lists)
        LeftMultiView->hide();
    // Checked anew at each call, so a change of expert mode shows at the next page switch or
    // connection. The index is looked up, so the order of the tabs may change.
    DocTypesTabControl->setTabVisible(DocTypesTabControl->indexOf(AllDocsTabItem), Options->ExpertMode());
}

// The frame is created at the first waybill and reused for later ones. The callback refills the
// document list and tests the window first, since it may come after the window is gone.
void TEGAISMainForm::ShowTTN(int TTNCod)
{
    if (!TTNInfoFrame) {
        TTNInfoFrame = new TEGAISTTNFrame(m_egais, TTNInfoTabItem);
        TTNInfoTabItem->layout()->addWidget(TTNInfoFrame);
    }
    QPointer<TEGAISMainForm> self(this);
    TTNInfoFrame->ShowTTNInfo(TTNCod, [self] {
        if (self)
            self->FillDocList();
    });
    TTNInfoFrame->show();
    MainTabControl->setCurrentWidget(TTNInfoTabItem);
}

// Undoes one step per press, nearest first: the left drawer, the right drawers, then the page or
// tab. On the rests tab with its drawer open, the first press hides the drawer, the second goes to
// the waybill tab and the third closes the window. A half-typed code is discarded on each press.
void TEGAISMainForm::BackButtonClick()
{
    inputText.clear();
    if (LeftMultiView->isVisible()) {
        LeftMultiView->hide();
        return;
    }
    if (TTNMultiView->isVisible() || RestsMultiView->isVisible()) {
        TTNMultiView->hide();
        RestsMultiView->hide();
        return;
    }
    QWidget *page = MainTabControl->currentWidget();
    if (page == DocListTabItem) {
        if (DocTypesTabControl->currentWidget() == TTNTabItem)
            close();
        else
            DocTypesTabControl->setCurrentWidget(TTNTabItem);
        return;
    }
    if (page == TTNInfoTabItem && !TTNInfoFrame)
        return;
    // Inside the waybill the frame steps back one of its own pages first.
    if (page == TTNInfoTabItem && TTNInfoFrame->TTNTabControl->currentWidget() != static_cast<QWidget *>(TTNInfoFrame->MainTabItem)) {
        TTNInfoFrame->FrameKeyDown(vk::Escape);
        return;
    }
    if (page == FramesTabItem && UTMConnectFrame) {
        // Leaving the connect page abandons the attempt. The deletion is deferred in case the
        // frame is still busy with an event.
        UTMConnectFrame->deleteLater();
        UTMConnectFrame = nullptr;
    }
    MainTabControl->setCurrentWidget(DocListTabItem);
}

// Collects printable characters in inputText and hands them over as one code on Return, so a
// scanner that types like a keyboard works without an input field. The keys 4, 6, 0 and Return
// deliver 460, and Return with nothing collected does nothing. Keys not used here go to the base
// class unaccepted.
void TEGAISMainForm::keyPressEvent(QKeyEvent *event)
{
    const int key = KeyCodeFromQt(event->key());
    const QString text = event->text();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (key == vk::Escape || key == vk::HardwareBack) {
        BackButtonClick();
    } else if ((key == vk::Insert && (event->modifiers() & Qt::ShiftModifier)) ||
               (ctrl && (event->key() == Qt::Key_V || text == QStringLiteral("v") || text == QStringLiteral("м") ||
                         text == QStringLiteral("\x16")))) {
        // Pasted text skips inputText and is treated as a complete code. The test above also
        // accepts the Cyrillic letter that shares the V key in the Russian layout, and the control
        // character 0x16 that Ctrl+V can yield.
        onReceiveData(QApplication::clipboard()->text());
    } else if (key == vk::Return) {
        if (!inputText.isEmpty()) {
            // Copied and cleared before the call, so that keys handled while the code is processed
            // start a new one.
            const QString code = inputText;
            inputText.clear();
            onReceiveData(code);
        }
    } else if (!text.isEmpty() && text.at(0).isPrint()) {
        inputText += text;
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Takes codes from the reader, the keyboard and the clipboard alike. With the waybill frame open,
// the code goes there unchanged. Otherwise it is turned into an alcohol code, which is used only
// on the rests tab, as the filter.
void TEGAISMainForm::onReceiveData(const QString &Code)
{
    if (MainTabControl->currentWidget() == TTNInfoTabItem && TTNInfoFrame) {
        TTNInfoFrame->onReceiveData(Code);
        return;
    }
    QString code = Code;
    // Line ends and zero characters would spoil the type check: 460 followed by a carriage return
    // and a line feed becomes plain 460.
    code.remove(QChar('\r')).remove(QChar('\n')).remove(QChar(0));
    QString alcCode;
    switch (GetBarcodeType(code)) {
    case btEAN:
        // The lookup is a hook that may be unset. In that case, as for a code of any other type,
        // alcCode stays empty.
        if (AlcCodeByBarcode)
            alcCode = AlcCodeByBarcode(code);
        break;
    case btAM:
        alcCode = EGAIS().GetAPCodFromAM(code);
        break;
    default:
        break;
    }
    if (MainTabControl->currentWidget() == DocListTabItem && DocTypesTabControl->currentWidget() == RestsTabItem) {
        // The field changes silently, because the filter is applied by the direct call below and
        // should not also be triggered by the edit's own signal.
        RestsFilterEdit->blockSignals(true);
        RestsFilterEdit->setText(alcCode);
        RestsFilterEdit->blockSignals(false);
        SetRestsFilter(alcCode);
    }
}

// Points the shared reader's callback at this window. Opened screens may point it elsewhere, so
// the menu handlers call this again after their action. It does nothing before the first show or
// after closing.
void TEGAISMainForm::TakeScanner()
{
    if (m_closed || !m_shown)
        return;
    if (!ScanerThread) {
        StartScanerThread();
        // Remembered only when the reader was started here, so StopWork leaves a reader that was
        // already running to its owner.
        m_scanner = ScanerThread;
    }
    QPointer<TEGAISMainForm> self(this);
    ScanerThread->SetOnReceiveData([self](const QString &code) {
        if (!self || self->m_closed)
            return;
        // A screen opened over this one that reads no scanner of its own
        // does not have its codes land in the lists behind it.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != self->window())
            return;
        self->onReceiveData(code);
    });
}

void TEGAISMainForm::SetInternetCircleColor(quint32 argb)
{
    Paint(InternetCircle, argb);
}

void TEGAISMainForm::SetUTMCircleColor(quint32 argb)
{
    Paint(UTMCircle, argb);
}

void TEGAISMainForm::SetRestartUTMButtonVisible(bool visible)
{
    if (RestartUTMButton->isVisibleTo(this) == visible)
        return;
    RestartUTMButton->setVisible(visible);
    // Comes after the visibility change, because it measures the toolbar, whose needed width
    // depends on this button.
    HeaderChanged();
}

void TEGAISMainForm::ShowWaitDialog(const QString &text)
{
    m_waitShown = true;
    UserInteraction().BeginWait(text);
}

void TEGAISMainForm::CloseWaitDialog()
{
    // Both onWorkEnd and StopWork call this, and the flag pairs each BeginWait with a single
    // EndWait. It is cleared before EndWait, so a nested call cannot end a wait twice.
    if (!m_waitShown)
        return;
    m_waitShown = false;
    UserInteraction().EndWait();
}

bool TEGAISMainForm::AskOkCancel(const QString &text)
{
    // Question returns the index of the chosen button: 0 is OK, and any other result counts as a
    // refusal.
    return UserInteraction(this).Question(text, {QStringLiteral("OK"), QStringLiteral("Отмена")}) == 0;
}

bool TEGAISMainForm::CreateDocument(TEGAIS &aEGAIS, TEGAISRests &aDoc)
{
    // Hands over an existing document with the flag false, whereas the rests menu calls the same
    // function with a null document and true.
    return TEGAISRestsAddForm::CreateDocument(aEGAIS, &aDoc, false, this);
}
