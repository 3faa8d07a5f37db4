/*
 * Lists the known UTMs beside a form for a new address and connects to the chosen one. Row clicks,
 * buttons, Enter, the countdown and the setup wizard all end in Connect, which takes the address
 * from the two edits, runs the attempt on a worker thread and posts the outcome to the main
 * thread. CloseFrame then shows the failure, or stores settings and calls onConnected, by which
 * time m_connected describes the UTM in use. Row N of UTMListView shows entry N of UTMList, so
 * both must change together. inConnect limits a frame to one attempt at a time.
 */
#include "egais/workplace/ui/utmconnectframe.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/touchfont.h"
#include "core/ui/uihooks.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/utm.h"
#include "egais/workplace/ui/startmasterform.h"
#include "program/maindatamodule.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace {

// Shared by all frames, because an attempt's thread is not owned by its frame and can outlive it.
std::atomic<int> runningAttempts{0};

QPushButton *Button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumHeight(48);
    return b;
}

// What a worker found, handed to the main thread by value.
struct TAttempt {
    // Host, port and the two flags are set before the thread starts, and so is FSRARID for offline
    // work. The worker fills in the rest.
    QString Name, host, FSRARID, Version, PKIPeriod, GOSTPeriod;
    int port = 0;
    bool Demo = false;
    bool Ofline = false;
};

QString ErrorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The count is lowered in a handler on the main thread, so it falls to zero only while that thread
// handles events.
int TUTMConnectFrame::RunningAttempts()
{
    return runningAttempts;
}

// Defaulted here, where the includes above make the types held by the unique_ptr members complete.
// It does not wait for a running attempt: the worker reaches the frame only through a QPointer
// that is tested first.
TUTMConnectFrame::~TUTMConnectFrame() = default;

// Controls get their initial values before the signals are connected, so filling them runs no
// handler. The list comes last: the stored UTMs, if the database opened, then the demo entry.
TUTMConnectFrame::TUTMConnectFrame(QWidget *parent)
    : TMyBaseFrame(parent), RequestTimeoutMs(TUTM::DefaultRequestTimeoutMs), UTMList(std::make_unique<TUTMList>()),
      m_connected(std::make_unique<TUTM>())
{
    setObjectName(QStringLiteral("UTMConnectFrame"));
    // The list works without a database too: the demo UTM is always there.
    try {
        // The member is set only after ConnectDB has returned, so a non-null EGAISDBDataModule
        // means the connection was made. Later code tests the pointer before using the database.
        auto db = std::make_unique<TDBEGAISDataModule>();
        db->ConnectDB(false);
        EGAISDBDataModule = std::move(db);
    } catch (const std::exception &e) {
        Log().Error(ErrorText(e), QStringLiteral("EGAIS"));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ConnectTabControl = new QTabWidget(this);
    ConnectTabControl->tabBar()->hide();
    layout->addWidget(ConnectTabControl);

    // ---- start page: known UTMs, then a new one
    StartTabItem = new QWidget(ConnectTabControl);
    auto *startPage = new QVBoxLayout(StartTabItem);
    startPage->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(StartTabItem);
    scroll->setObjectName(QStringLiteral("VertScrollBox1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    startPage->addWidget(scroll);
    auto *content = new QWidget(scroll);
    // No fixed minimum: the page scrolls at the height its rows need, never squeezing them.
    scroll->setWidget(content);
    auto *start = new QVBoxLayout(content);
    auto *bar = new QHBoxLayout;
    auto *mine = new QLabel(QStringLiteral("Мои УТМ"), content);
    SetTextRole(mine, TTextRole::Title, true);
    bar->addWidget(mine, 1);
    OffLineCheckBox = new QCheckBox(QStringLiteral("Offline режим"), content);
    OffLineCheckBox->setMinimumHeight(48);
    bar->addWidget(OffLineCheckBox);
    start->addLayout(bar);
    UTMListView = new QListWidget(content);
    UTMListView->setObjectName(QStringLiteral("UTMListView"));
    // Three rows (the shop's two modules and the emulation) whole; in a small window the page scrolls.
    UTMListView->setMinimumHeight(3 * 64 + 2 * UTMListView->frameWidth());
    // The Delete key goes to the list, which has the focus, so the frame has to catch it in
    // eventFilter.
    UTMListView->installEventFilter(this);
    start->addWidget(UTMListView, 1);

    NewUTMPanel = new QGroupBox(QStringLiteral("Подключиться к новому УТМ"), content);
    auto *panel = new QVBoxLayout(NewUTMPanel);
    auto *form = new QFormLayout;
    HostEdit = new QComboBox(NewUTMPanel);
    HostEdit->setEditable(true);
    // By default Enter would add the typed text to the drop-down list; here it should only start a
    // connection.
    HostEdit->setInsertPolicy(QComboBox::NoInsert);
    HostEdit->setMinimumHeight(48);
    HostEdit->addItems({QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.1"), QStringLiteral("192.168.0.1"),
                        QStringLiteral("192.168.1.1")});
    HostEdit->setCurrentText(Options->UtmHost());
    form->addRow(QStringLiteral("Адрес УТМ"), HostEdit);
    PortEdit = new QLineEdit(Options->UtmPort(), NewUTMPanel);
    PortEdit->setMinimumHeight(48);
    PortEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    PortEdit->setPlaceholderText(QStringLiteral("Номер порта (8080 - по умолчанию)"));
    form->addRow(QStringLiteral("порт"), PortEdit);
    panel->addLayout(form);
    AutoConnectCheckBox = new QCheckBox(QStringLiteral("Подключаться автоматически"), NewUTMPanel);
    AutoConnectCheckBox->setMinimumHeight(48);
    // Set before the toggled signal is connected below, so loading the option does not write it
    // back.
    AutoConnectCheckBox->setChecked(Options->AutoConnect());
    panel->addWidget(AutoConnectCheckBox);
    auto *connectRow = new QHBoxLayout;
    ConnectButton = Button(QStringLiteral("Подключиться"), NewUTMPanel);
    ConnectButton->setProperty("role", QStringLiteral("ok"));
    connectRow->addWidget(ConnectButton, 1);
    AniIndicator1 = new QProgressBar(NewUTMPanel);
    AniIndicator1->setRange(0, 0);
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setMaximumWidth(120);
    AniIndicator1->hide();
    connectRow->addWidget(AniIndicator1);
    VKButton = Button(QStringLiteral("ВК"), NewUTMPanel);
    VKButton->setMinimumWidth(48);
    connectRow->addWidget(VKButton);
    panel->addLayout(connectRow);
    StartUTMMasterButton = Button(QStringLiteral("Замена ключа ЕГАИС"), NewUTMPanel);
    panel->addWidget(StartUTMMasterButton);
    FindUTMButton = Button(QStringLiteral("Найти УТМ"), NewUTMPanel);
    FindUTMButton->hide();
    panel->addWidget(FindUTMButton);
    ConnectMasterButton = Button(QStringLiteral("Мастер настройки подключения"), NewUTMPanel);
    panel->addWidget(ConnectMasterButton);
    start->addWidget(NewUTMPanel);
    ConnectTabControl->addTab(StartTabItem, QStringLiteral("УТМ"));

    // ---- failure page
    ConnectTabItem = new QWidget(ConnectTabControl);
    auto *page = new QVBoxLayout(ConnectTabItem);
    auto *failBar = new QHBoxLayout;
    BackButton = Button(QStringLiteral("Назад"), ConnectTabItem);
    failBar->addWidget(BackButton);
    auto *noLink = new QLabel(QStringLiteral("Нет связи с УТМ"), ConnectTabItem);
    noLink->setAlignment(Qt::AlignCenter);
    SetTextRole(noLink, TTextRole::Title, true);
    failBar->addWidget(noLink, 1);
    ConnectAgainButton = Button(QStringLiteral("Повторить"), ConnectTabItem);
    failBar->addWidget(ConnectAgainButton);
    page->addLayout(failBar);
    page->addWidget(new QLabel(QStringLiteral("Лог ошибок:"), ConnectTabItem));
    LogsMemo = new QPlainTextEdit(ConnectTabItem);
    LogsMemo->setReadOnly(true);
    page->addWidget(LogsMemo, 1);
    page->addWidget(new QLabel(QStringLiteral("Как мне подключиться?"), ConnectTabItem));
    HelpListBox = new QListWidget(ConnectTabItem);
    // The click handler tells the two entries apart by row number, so their order here must match
    // it.
    HelpListBox->addItem(QStringLiteral("Проверить связь с УТМ\nПопробовать открыть страницу УТМ"));
    HelpListBox->addItem(QStringLiteral("Инструкция: Ошибки подключения\nоткрыть описание на сайте"));
    for (int i = 0; i < HelpListBox->count(); ++i)
        HelpListBox->item(i)->setSizeHint(QSize(0, 56));
    // Two rows of 56 make 112, which leaves 18 pixels for the frame and spacing.
    HelpListBox->setMaximumHeight(130);
    page->addWidget(HelpListBox);
    OflineButton = Button(QStringLiteral("Продолжить без подключения к УТМ"), ConnectTabItem);
    OflineButton->hide();
    page->addWidget(OflineButton);
    ConnectTabControl->addTab(ConnectTabItem, QStringLiteral("Подключение"));

    // ---- local UTM help: no path shows it yet, its countdown reconnects
    LocalConnectTabItem = new QWidget(ConnectTabControl);
    auto *local = new QVBoxLayout(LocalConnectTabItem);
    auto *localTitle = new QLabel(QStringLiteral("Подключение к локальному УТМ"), LocalConnectTabItem);
    SetTextRole(localTitle, TTextRole::Title, true);
    local->addWidget(localTitle);
    auto *localButtons = new QHBoxLayout;
    DownloadButton = Button(QStringLiteral("Загрузить УТМ"), LocalConnectTabItem);
    DownloadButton->hide();
    localButtons->addWidget(DownloadButton);
    UTMLogsButton = Button(QStringLiteral("Лог УТМ"), LocalConnectTabItem);
    localButtons->addWidget(UTMLogsButton);
    RestartUTMButton = Button(QStringLiteral("Перезапуск УТМ"), LocalConnectTabItem);
    localButtons->addWidget(RestartUTMButton);
    local->addLayout(localButtons);
    auto *countdown = new QHBoxLayout;
    auto *countdownLabel = new QLabel(QStringLiteral("Программа автоматически повторит подключение через:"), LocalConnectTabItem);
    countdownLabel->setWordWrap(true);   // whole in a narrow window too
    countdown->addWidget(countdownLabel, 1);
    TimerCounterLabel = new QLabel(LocalConnectTabItem);
    countdown->addWidget(TimerCounterLabel);
    ReconnectButton = Button(QStringLiteral("Повторить"), LocalConnectTabItem);
    countdown->addWidget(ReconnectButton);
    local->addLayout(countdown);
    LocalLogsMemo = new QPlainTextEdit(LocalConnectTabItem);
    LocalLogsMemo->setReadOnly(true);
    local->addWidget(LocalLogsMemo, 1);
    ConnectTabControl->addTab(LocalConnectTabItem, QStringLiteral("Локальный УТМ"));
    ConnectTabControl->setCurrentIndex(0);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    connect(ConnectButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(ConnectAgainButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(ReconnectButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(HostEdit->lineEdit(), &QLineEdit::returnPressed, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(PortEdit, &QLineEdit::returnPressed, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(OflineButton, &QPushButton::clicked, this, &TUTMConnectFrame::OflineButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TUTMConnectFrame::BackButtonClick);
    connect(ConnectMasterButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectMasterButtonClick);
    connect(StartUTMMasterButton, &QPushButton::clicked, this, &TUTMConnectFrame::StartUTMMasterButtonClick);
    connect(RestartUTMButton, &QPushButton::clicked, this, [this] {
        UserInteraction(this).Message(TMainDataModule::RestartUTMMasterResult(TMainDataModule::RestartUTMMaster()));
    });
    // The hook may be empty, and then the button does nothing.
    connect(VKButton, &QPushButton::clicked, this, [this] {
        if (UIHooks().ShowVK)
            UIHooks().ShowVK(HostEdit);
    });
    connect(AutoConnectCheckBox, &QCheckBox::toggled, this, [this] { Options->SetAutoConnect(AutoConnectCheckBox->isChecked()); });
    connect(OffLineCheckBox, &QCheckBox::toggled, this, [this] { Options->SetAutoConnect(AutoConnectCheckBox->isChecked()); });
    connect(UTMListView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { UTMListViewItemClickEx(UTMListView->row(item), false); });
    connect(HelpListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (HelpListBox->row(item) == 0)
            ListBoxItem3Click();
        else
            OpenURL(QStringLiteral("https://egais.ru/"));
    });
    connect(Timer1, &QTimer::timeout, this, &TUTMConnectFrame::Timer1Timer);

    if (EGAISDBDataModule) {
        TUTMListEntries entries;
        try {
            EGAISDBDataModule->UpdateUTMList(entries);
        } catch (const std::exception &e) {
            Log().Error(ErrorText(e), QStringLiteral("EGAIS"));
            // Entries read before the error are dropped, so a failed read never shows as a partial
            // list.
            entries.clear();
        }
        for (const TUTMListEntry &e : entries) {
            // One row per module: the same address stored under two names is one UTM.
            const bool listed = std::any_of(UTMList->begin(), UTMList->end(), [&e](const std::unique_ptr<TUTM> &u) {
                // The name is left out of the comparison on purpose. Hosts "Shop" and "shop" on
                // port 8080 count as one UTM, and the entry read first keeps its place and name.
                return u->Demo == e.Demo && u->host.compare(e.host, Qt::CaseInsensitive) == 0 && u->port == e.port;
            });
            if (listed)
                continue;
            auto utm = std::make_unique<TUTM>();
            utm->Name = e.Name;
            utm->host = e.host;
            utm->port = e.port;
            utm->Demo = e.Demo;
            UTMList->push_back(std::move(utm));
        }
    }
    // The demo entry belongs at the end and is not added twice in a row. The empty test has to
    // come first, since back() needs an element. After this the list holds at least one entry.
    if (UTMList->empty() || !UTMList->back()->Demo) {
        auto demo = std::make_unique<TUTM>();
        demo->Name = QStringLiteral("Эмуляция УТМ. Для тестов");
        demo->host = QStringLiteral("demo");
        demo->port = 8080;
        demo->Demo = true;
        UTMList->push_back(std::move(demo));
    }
    FillUTMList();
}

// Rebuilds the rows in the order of UTMList, which is what allows a row number to serve as an
// index into it.
void TUTMConnectFrame::FillUTMList()
{
    UTMListView->clear();
    for (int row = 0; row < int(UTMList->size()); ++row) {
        const TUTM &utm = *(*UTMList)[row];
        auto *item = new QListWidgetItem(UTMListView);
        item->setData(Qt::UserRole, utm.Name);
        item->setData(Qt::UserRole + 1, utm.Adres());
        // The constructor's minimum list height counts on 64 per row: 3 * 64 plus the frame on
        // both sides, 194 with a frame of 1. Change the two together.
        item->setSizeHint(QSize(0, 64));
        auto *cell = new QWidget(UTMListView);
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(8, 2, 4, 2);
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(utm.Name, cell);
        name->setObjectName(QStringLiteral("NameText"));
        SetTextRole(name, TTextRole::Body, true);
        auto *detail = new QLabel(utm.Adres(), cell);
        detail->setObjectName(QStringLiteral("DetailText"));
        texts->addWidget(name);
        texts->addWidget(detail);
        h->addLayout(texts, 1);
        // Clicks on the texts reach the row; only the image deletes.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!utm.Demo) {
            // The attribute covers a widget's children as well, so a transparent cell would keep
            // clicks from the delete button. Clicks on the rest of the cell are not handled by it
            // and pass on to the list.
            cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            auto *del = new QPushButton(QStringLiteral("✕"), cell);
            del->setObjectName(QStringLiteral("DeleteImage"));
            del->setToolTip(QStringLiteral("Удалить"));
            del->setFixedSize(48, 48);
            h->addWidget(del);
            // The entry's address is the key because row numbers shift: once row 0 is deleted, row
            // 2 is row 1. The entries are held by unique_ptr, so their addresses stay put when
            // others go, and the handler looks up the current row at the time of the click.
            const TUTM *key = &utm;
            connect(del, &QPushButton::clicked, this, [this, key] {
                for (int i = 0; i < int(UTMList->size()); ++i)
                    if ((*UTMList)[i].get() == key)
                        UTMListViewItemClickEx(i, true);
            });
        }
        UTMListView->setItemWidget(item, cell);
    }
}

// Serves both a click on a row, which connects, and its delete button. For a stored UTM the two
// edits are filled first, because Connect takes the address from them and not from the row.
void TUTMConnectFrame::UTMListViewItemClickEx(int Row, bool OnDelete)
{
    if (Row < 0 || Row >= int(UTMList->size()))
        return;
    TUTM &utm = *(*UTMList)[Row];
    if (OnDelete) {
        if (!utm.Demo)
            UTMListViewDeletingItem(Row);
        return;
    }
    if (!utm.Demo) {
        HostEdit->setCurrentText(utm.host);
        PortEdit->setText(QString::number(utm.port));
        // Connect saves a UTM with its id as the name, so the name read back here is the id. It
        // allows offline work now, or after a failed attempt.
        LastFSRARID = utm.Name;
    }
    // The offline box is looked at before the kind of row. Online no id is passed on, since the
    // attempt asks for it.
    if (OffLineCheckBox->isChecked())
        Connect(false, true, LastFSRARID);
    else
        Connect(utm.Demo, false, QString());
}

// The Delete key comes here without passing UTMListViewItemClickEx, so the range and demo checks
// are needed here too.
void TUTMConnectFrame::UTMListViewDeletingItem(int Row)
{
    if (Row < 0 || Row >= int(UTMList->size()) || (*UTMList)[Row]->Demo)
        return;
    // The stored row goes too, whichever way the user deleted: otherwise the
    // removed UTM is listed again the next time.
    const TUTM &utm = *(*UTMList)[Row];
    if (EGAISDBDataModule) {
        try {
            // The database goes first: if it fails, the entry stays in memory and on screen, in
            // step with what is stored. With no database, only those two change.
            EGAISDBDataModule->DeleteUTM({utm.Name, utm.host, utm.port, false});
        } catch (const std::exception &e) {
            Log().Error(ErrorText(e), QStringLiteral("EGAIS"));
            UserInteraction(this).Message(QStringLiteral("Ошибка удаления УТМ: ") + ErrorText(e));
            return;
        }
    }
    // The reference utm is dead after this line. The same row is taken out of both lists, which
    // keeps their numbering equal.
    UTMList->Delete(Row);
    delete UTMListView->takeItem(Row);
}

void TUTMConnectFrame::ConnectButtonClick()
{
    // An address from the edits comes with no known id. Clearing the one left by an earlier row
    // click keeps CloseFrame from offering offline work under another UTM's id.
    LastFSRARID.clear();
    Connect(false, false, QString());
}

// CloseFrame shows this button only when an id is remembered. That id stands in for the answer of
// the UTM, which is not contacted.
void TUTMConnectFrame::OflineButtonClick()
{
    Connect(false, true, LastFSRARID);
}

void TUTMConnectFrame::BackButtonClick()
{
    // Stopped here too, so that no countdown reconnects after the user has gone back.
    Timer1->stop();
    ConnectTabControl->setCurrentIndex(0);
    LogsMemo->clear();
}

void TUTMConnectFrame::keyPressEvent(QKeyEvent *event)
{
    // Only the failure page has somewhere to go back to within the frame; elsewhere the key is
    // left to the base class.
    if (KeyCodeFromQt(event->key()) == vk::HardwareBack && ConnectTabControl->currentWidget() == ConnectTabItem) {
        BackButtonClick();
        event->accept();
        return;
    }
    TMyBaseFrame::keyPressEvent(event);
}

bool TUTMConnectFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The list's delete gesture on a desktop: Delete on the current row.
    if (watched == UTMListView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && UTMListView->currentRow() >= 0) {
        // The key counts as handled even on the demo row, where the deletion is refused.
        UTMListViewDeletingItem(UTMListView->currentRow());
        return true;
    }
    return TMyBaseFrame::eventFilter(watched, event);
}

void TUTMConnectFrame::ListBoxItem3Click()
{
    UserInteraction(this).Message(QStringLiteral("Если связь до УТМ есть, то откроется страница информации об УТМ"));
    OpenURL(QStringLiteral("http://") + HostEdit->currentText().trimmed() + QLatin1Char(':') + PortEdit->text().trimmed());
}

void TUTMConnectFrame::StartUTMMasterButtonClick()
{
    // The key is changed by the UTM's own manager; where it is missing the user must hear so.
    const QString manager = QCoreApplication::applicationDirPath() + QStringLiteral("/UTMManager.exe");
    if (!RunProgram(manager))
        UserInteraction(this).Message(QStringLiteral("Не удалось запустить программу управления УТМ: ") +
                                      QDir::toNativeSeparators(manager));
}

void TUTMConnectFrame::ConnectMasterButtonClick()
{
    auto *master = new TStartMasterForm(window());
    // Set before the wizard is shown, as this is how it hands the tested address back. The wizard
    // holds it in a QPointer, which turns null if this frame goes first. show() does not wait, so
    // the handler returns while the wizard is open.
    master->UTMConnectFrame = this;
    master->setWindowModality(Qt::ApplicationModal);
    master->show();
}

// Lowers the counter before testing it: from 3 the label shows 2, then 1, and the third tick stops
// the timer and reconnects.
void TUTMConnectFrame::Timer1Timer()
{
    --timerCounter;
    if (timerCounter > 0) {
        TimerCounterLabel->setText(QString::number(timerCounter) + QStringLiteral(" сек."));
        return;
    }
    Timer1->stop();
    ConnectButtonClick();
}

// Starts an attempt and returns before its outcome is known; that arrives through CloseFrame. With
// Ofline the given FSRARID is taken as the answer and the UTM is not asked.
void TUTMConnectFrame::Connect(bool Demo, bool Ofline, const QString &FSRARID)
{
    const QString host = HostEdit->currentText().trimmed();
    const QString portText = PortEdit->text().trimmed();
    // Both fields must be filled in whichever mode is asked for; otherwise nothing starts and the
    // page stays as it is.
    if (host.isEmpty() || portText.isEmpty()) {
        HostEdit->setFocus();
        return;
    }
    // Done before the busy test, so a call during a running attempt still returns to the first
    // page and stops the countdown, then leaves that attempt alone.
    ConnectTabControl->setCurrentIndex(0);
    Timer1->stop();
    if (inConnect)
        return;
    inConnect = true;
    ConnectButton->setEnabled(false);
    AniIndicator1->show();
    AniIndicator1->setEnabled(true);

    // Everything the worker needs is copied here, as it may not read the widgets.
    TAttempt attempt;
    attempt.host = host;
    attempt.port = portText.toInt();
    attempt.Demo = Demo;
    attempt.Ofline = Ofline;
    if (Ofline)
        attempt.FSRARID = FSRARID;
    const int timeout = RequestTimeoutMs;
    QPointer<TUTMConnectFrame> self(this);
    // Everything the frame shows changes on the main thread, and only while
    // the frame lives.
    const auto onMain = [self](auto fn) {
        // Queued and not blocking: the worker goes on at once, so the functors must own what they
        // use and capture by value. They are posted to qApp because the frame may be gone by then,
        // and self is tested only when the functor runs, on the main thread. They run in the order
        // they were posted.
        QMetaObject::invokeMethod(qApp, [self, fn] {
            if (self)
                fn(*self);
        }, Qt::QueuedConnection);
    };
    QThread *task = QThread::create([attempt, timeout, onMain]() mutable {
        bool success = false;
        try {
            // The worker has a TUTM of its own, so slow requests share no state with m_connected,
            // which belongs to the main thread.
            TUTM utm;
            utm.SetRequestTimeoutMs(timeout);
            utm.Demo = attempt.Demo;
            utm.Ofline = attempt.Ofline;
            utm.host = attempt.host;
            utm.port = attempt.port;
            utm.fFSRARID = attempt.FSRARID;
            const QString adres = utm.Adres();
            onMain([adres](TUTMConnectFrame &f) {
                f.LogsMemo->clear();
                f.LogsMemo->appendPlainText(QStringLiteral("Подключение к УТМ по адресу: ") + adres);
            });
            // Demo and offline attempts skip the link test. An attempt that gets past it still
            // fails when the id turns out empty.
            if (utm.Demo || utm.Ofline || utm.isUTMConnected()) {
                // Offline work asks the UTM nothing: without a known id there is none.
                const QString id = utm.Ofline ? utm.fFSRARID : utm.GetFSRARID();
                if (!id.isEmpty()) {
                    // The id becomes the name the UTM is stored under, which
                    // UTMListViewItemClickEx later takes back as the id.
                    utm.Name = id;
                    if (!utm.Demo && !utm.Ofline) {
                        // A data module opened on this thread, not the frame's, which the main
                        // thread uses. An exception from saving ends in the catch below and fails
                        // the attempt, even though the UTM has answered.
                        TDBEGAISDataModule db;
                        db.ConnectDB(false);
                        db.SaveUTM({utm.Name, utm.host, utm.port, false});
                        utm.UpdateUTMInfo();
                    }
                    // Copied only after UpdateUTMInfo, so that the version and the two periods
                    // include what it fetched. Demo and offline attempts do not call it.
                    attempt.Name = utm.Name;
                    attempt.FSRARID = id;
                    attempt.Version = utm.fVersion;
                    attempt.PKIPeriod = utm.PKIPeriod;
                    attempt.GOSTPeriod = utm.GOSTPeriod;
                    success = true;
                    // Posted ahead of the closing functor at the end, so m_connected is complete
                    // when CloseFrame reads it and calls onConnected. The capture is a full copy,
                    // since the worker may be finished by the time it runs.
                    onMain([attempt](TUTMConnectFrame &f) {
                        TUTM &c = *f.m_connected;
                        c.Name = attempt.Name;
                        c.host = attempt.host;
                        c.port = attempt.port;
                        c.Demo = attempt.Demo;
                        c.Ofline = attempt.Ofline;
                        c.fFSRARID = attempt.FSRARID;
                        c.fVersion = attempt.Version;
                        c.PKIPeriod = attempt.PKIPeriod;
                        c.GOSTPeriod = attempt.GOSTPeriod;
                        // A demo or offline session leaves the stored choice alone.
                        if (!attempt.Demo && !attempt.Ofline)
                            Options->SetAutoConnect(f.AutoConnectCheckBox->isChecked());
                        f.LogsMemo->appendPlainText(QStringLiteral("Ваш ФСРАР ID = ") + attempt.FSRARID);
                        f.LogsMemo->appendPlainText(QStringLiteral("Получение списка документов"));
                    });
                } else {
                    onMain([adres](TUTMConnectFrame &f) {
                        f.CloseFrame(false, QStringLiteral("Ошибка получения ФСРАР ID с УТМ по адресу ") + adres);
                    });
                }
            } else {
                onMain([adres](TUTMConnectFrame &f) {
                    f.CloseFrame(false, QStringLiteral("Нет связи с УТМ по адресу ") + adres +
                                            QStringLiteral("\rПроверьте работу УТМ и соединение по сети"));
                });
            }
        } catch (const std::exception &e) {
            success = false;
            // Turned into a string here because e no longer exists when the queued functor runs.
            const QString text = ErrorText(e);
            onMain([text](TUTMConnectFrame &f) { f.CloseFrame(false, QStringLiteral("Ошибка подключения: ") + text); });
        }
        // Posted last on each path, so the button and the flag are restored after a failure as
        // well. inConnect is cleared before CloseFrame, so a handler in onConnected that connects
        // again is not turned away as busy.
        onMain([success](TUTMConnectFrame &f) {
            f.ConnectButton->setEnabled(true);
            f.inConnect = false;
            f.AniIndicator1->hide();
            f.AniIndicator1->setEnabled(false);
            if (success)
                f.CloseFrame(true, QString());
        });
    });
    // Counted before the start, so a running thread is never missing from the number.
    ++runningAttempts;
    // The thread object is its own context and lives on the thread that created it, so the handler
    // runs there and not on the worker. It frees the object whether or not the frame still exists.
    connect(task, &QThread::finished, task, [task] {
        --runningAttempts;
        task->deleteLater();
    });
    task->start();
}

void TUTMConnectFrame::CloseFrame(bool Success, const QString &Message)
{
    if (!Success) {
        LogsMemo->appendPlainText(Message);
        // Going on offline needs an id, so the button is offered only if the user picked a stored
        // UTM.
        OflineButton->setVisible(!LastFSRARID.isEmpty());
        // For a local address the page does not change; the message is only added to the log.
        if (!IsLocalAddress(HostEdit->currentText()))
            ConnectTabControl->setCurrentWidget(ConnectTabItem);
        return;
    }
    // A stored id is never overwritten here: another UTM serves until the
    // program ends, the settings stay.
    const TUTM &utm = *m_connected;
    // Settings are written while no id is stored. Connecting to X first saves X with its host and
    // port; connecting to Y later fills m_connected with Y, and X stays in the settings. Demo
    // attempts never write them, offline ones may.
    if (!utm.Demo && Options->FSRARID().isEmpty()) {
        Options->SetFSRARID(utm.fsrarID());
        Options->SetUtmHost(HostEdit->currentText().trimmed());
        Options->SetUtmPort(PortEdit->text().trimmed());
    }
    // The handler is optional. It is called last, and nothing in the frame is used after it.
    if (onConnected)
        onConnected();
}
