/*
 * Walks the user through three pages: where the UTM runs, its address, and a connection test.
 * Opening the last page starts the test, through the tab control's change signal, on a worker
 * thread. The worker reaches widgets, flags and LocalEGAIS only in functors that OnMain runs on
 * the main thread while the worker waits, so the main thread must keep handling events as long as
 * a test can still post one. A passed test shows the button that copies the address into the UTM
 * connection frame and starts the frame's own connect.
 */
#include "egais/workplace/ui/startmasterform.h"

#include "core/keymap.h"
#include "core/net/utmprobe.h"
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/touchfont.h"
#include "egais/workplace/ui/utmconnectframe.h"
#include "egais/egais.h"
#include "egais/utm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace {

// Without a detail the row is one line, 48 pixels high; with one, the detail goes on a second line
// and the height is 64.
QPushButton *listItem(const QString &text, const QString &detail, QWidget *parent)
{
    auto *b = new QPushButton(detail.isEmpty() ? text : text + '\n' + detail, parent);
    b->setMinimumHeight(detail.isEmpty() ? 48 : 64);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
    return b;
}

QLabel *groupHeader(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    SetTextRole(l, TTextRole::Title, true);
    return l;
}

// FailureLines calls this on the test's thread, outside OnMain, so it must stay free of widget
// access.
QString programSite()
{
    return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("ProgramSite"));
}

} // namespace

TStartMasterForm::TStartMasterForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("StartMasterForm"));
    setWindowTitle(QStringLiteral("Мастер первоначальной настройки"));
    HeaderLabel->setText(windowTitle());
    BackButton->setText(QStringLiteral("Назад"));
    CloseButton->setText(QStringLiteral("Пропустить"));
    auto *layout = ClientLayout();
    MainTabControl = new QTabWidget(ClientArea());
    // With no tabs to click, the user moves by the page buttons and the back keys.
    MainTabControl->tabBar()->hide();
    layout->addWidget(MainTabControl, 1);

    StartTabItem = new QWidget(MainTabControl);
    auto *p1 = new QVBoxLayout(StartTabItem);
    auto *welcome = new QLabel(QStringLiteral("Добро пожаловать в мастер настройки подключения к УТМ"), StartTabItem);
    welcome->setWordWrap(true);
    SetTextRole(welcome, TTextRole::Title);
    p1->addWidget(welcome);
    DontKnowListBoxItem = listItem(QStringLiteral("Я не знаю что такое УТМ...."),
                                   QStringLiteral("нажмите чтобы перейти на сайт описания работы с ЕГАИС"), StartTabItem);
    p1->addWidget(DontKnowListBoxItem);
    p1->addWidget(groupHeader(QStringLiteral("Выберите место установки УТМ"), StartTabItem));
    LocalRadioButton = new QRadioButton(QStringLiteral("УТМ установлен на этом компьютере"), StartTabItem);
    LocalRadioButton->setMinimumHeight(48);
    // Radio buttons with the same parent exclude each other, so NextPage and BackButtonClick need
    // to look at this one only.
    LocalRadioButton->setChecked(true);
    RemoteRadioButton = new QRadioButton(QStringLiteral("УТМ установлен на другом компьютере в сети"), StartTabItem);
    RemoteRadioButton->setMinimumHeight(48);
    p1->addWidget(LocalRadioButton);
    p1->addWidget(RemoteRadioButton);
    ListBoxItem4 = listItem(QStringLiteral("Дальше"), QString(), StartTabItem);
    p1->addWidget(ListBoxItem4);
    p1->addStretch(1);
    MainTabControl->addTab(StartTabItem, QStringLiteral("Начало"));

    AdresTabItem = new QWidget(MainTabControl);
    auto *p2 = new QVBoxLayout(AdresTabItem);
    WhatAdresListBoxItem = listItem(QStringLiteral("Какой адрес вводить?"),
                                    QStringLiteral("нажмите чтобы перейти на сайт помощи подключения"), AdresTabItem);
    p2->addWidget(WhatAdresListBoxItem);
    p2->addWidget(groupHeader(QStringLiteral("Введите данные УТМ"), AdresTabItem));
    p2->addWidget(new QLabel(QStringLiteral("Адрес УТМ"), AdresTabItem));
    HostEdit = new QComboBox(AdresTabItem);
    HostEdit->setEditable(true);
    HostEdit->setMinimumHeight(48);
    HostEdit->addItems({QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.1"), QStringLiteral("192.168.0.1"),
                        QStringLiteral("192.168.1.1")});
    // This preset matters for a remote UTM only; NextPage overwrites it for a local one.
    HostEdit->setCurrentText(QStringLiteral("192.168.0.1"));
    p2->addWidget(HostEdit);
    FindUTMButton = new QPushButton(QStringLiteral("Найти УТМ"), AdresTabItem);
    FindUTMButton->setVisible(false);
    p2->addWidget(FindUTMButton);
    p2->addWidget(new QLabel(QStringLiteral("порт"), AdresTabItem));
    PortEdit = new QLineEdit(QStringLiteral("8080"), AdresTabItem);
    PortEdit->setPlaceholderText(QStringLiteral("Номер порта (8080 - по умолчанию)"));
    // Only a hint for on-screen keyboards. It filters nothing, so StartTest still has to cope with
    // text that is no number.
    PortEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    PortEdit->setMinimumHeight(48);
    p2->addWidget(PortEdit);
    ListBoxItem5 = listItem(QStringLiteral("Дальше"), QString(), AdresTabItem);
    p2->addWidget(ListBoxItem5);
    p2->addStretch(1);
    MainTabControl->addTab(AdresTabItem, QStringLiteral("Ввод адреса компьютера"));

    ConnectTabItem = new QWidget(MainTabControl);
    auto *p3 = new QVBoxLayout(ConnectTabItem);
    LogsMemo = new QPlainTextEdit(ConnectTabItem);
    LogsMemo->setReadOnly(true);
    LogsMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    p3->addWidget(LogsMemo, 1);
    AniIndicator1 = new QProgressBar(ConnectTabItem);
    // An empty range turns the bar into a busy indicator, as the test has no measurable progress.
    AniIndicator1->setRange(0, 0);
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setVisible(false);
    p3->addWidget(AniIndicator1);
    SuccessConnectButton = new QPushButton(QStringLiteral("Подключиться к этому УТМ"), ConnectTabItem);
    SuccessConnectButton->setMinimumHeight(48);
    SuccessConnectButton->setProperty("role", QStringLiteral("ok"));
    SuccessConnectButton->setVisible(false);
    p3->addWidget(SuccessConnectButton);
    MainTabControl->addTab(ConnectTabItem, QStringLiteral("Подключение"));

    connect(ListBoxItem4, &QPushButton::clicked, this, &TStartMasterForm::ListBoxItem4Click);
    connect(ListBoxItem5, &QPushButton::clicked, this, &TStartMasterForm::ListBoxItem5Click);
    connect(SuccessConnectButton, &QPushButton::clicked, this, &TStartMasterForm::SuccessConnectButtonClick);
    connect(DontKnowListBoxItem, &QPushButton::clicked, this, [] { OpenBrowserURL(EGAISHelpUrl()); });
    connect(WhatAdresListBoxItem, &QPushButton::clicked, this, [] {
        OpenBrowserURL(TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("UTMHelpUrl")));
    });
    // The first tab added is already current, so selecting it below changes nothing and emits no
    // signal.
    connect(MainTabControl, &QTabWidget::currentChanged, this, &TStartMasterForm::MainTabControlChange);

    MainTabControl->setCurrentWidget(StartTabItem);
}

TStartMasterForm::~TStartMasterForm()
{
    // The worker may be blocked in OnMain until this thread runs its functor, so one plain wait()
    // would deadlock. Waiting 10 ms at a time with event handling in between lets the worker
    // finish, and the flag, set first, makes its functors leave the widgets alone.
    m_closing = true;
    if (m_test) {
        while (!m_test->wait(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The thread object has no parent to free it, and it may go only once wait() has reported
        // the end.
        delete m_test;
    }
}

void TStartMasterForm::setVisible(bool visible)
{
    // The base goes first, so that showing the button has the last word over what the base does
    // with it.
    TBaseForm::setVisible(visible);
    if (visible)
        CloseButton->setVisible(true);
}

void TStartMasterForm::NextPage()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == StartTabItem) {
        if (LocalRadioButton->isChecked()) {
            // The local path skips the address page, so both fields are set here, over anything
            // left from a remote try. They must be set before the page changes: setCurrentWidget
            // emits currentChanged, and StartTest reads them during that call.
            HostEdit->setCurrentText(QStringLiteral("127.0.0.1"));
            PortEdit->setText(QStringLiteral("8080"));
            MainTabControl->setCurrentWidget(ConnectTabItem);
        } else {
            MainTabControl->setCurrentWidget(AdresTabItem);
        }
    } else if (page == AdresTabItem) {
        MainTabControl->setCurrentWidget(ConnectTabItem);
    }
}

void TStartMasterForm::ListBoxItem4Click()
{
    NextPage();
}

// Stays on the page while a field is empty and puts the focus there, host first. Whether the port
// is a number is settled later, in StartTest.
void TStartMasterForm::ListBoxItem5Click()
{
    if (HostEdit->currentText().isEmpty())
        HostEdit->setFocus();
    else if (PortEdit->text().isEmpty())
        PortEdit->setFocus();
    else
        NextPage();
}

// Retraces the path taken: from the test page to the first page for a local UTM, to the address
// page for a remote one. Leaving the test page does not stop a running test.
void TStartMasterForm::BackButtonClick()
{
    QWidget *page = MainTabControl->currentWidget();
    if (page == StartTabItem)
        close();
    else if (page == ConnectTabItem)
        MainTabControl->setCurrentWidget(LocalRadioButton->isChecked() ? StartTabItem : AdresTabItem);
    else
        MainTabControl->setCurrentWidget(StartTabItem);
}

void TStartMasterForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        // Both are references, so clearing them leaves the caller no key to act on.
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
        return;
    }
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
}

// Each arrival on the test page asks for a test, so going back and forward again is how the user
// repeats one.
void TStartMasterForm::MainTabControlChange()
{
    if (MainTabControl->currentWidget() == ConnectTabItem)
        StartTest();
}

void TStartMasterForm::SuccessConnectButtonClick()
{
    // The pointer is null when no frame was set or the frame has gone; then the wizard just
    // closes. ConnectButtonClick reads the frame's own fields, so they are filled first. It
    // returns without waiting for the result.
    if (UTMConnectFrame) {
        UTMConnectFrame->HostEdit->setCurrentText(HostEdit->currentText());
        UTMConnectFrame->PortEdit->setText(PortEdit->text());
        UTMConnectFrame->ConnectButtonClick();
    }
    close();
}

// Returns only when fn has finished, which is what lets callers capture their locals by reference.
// Called on the main thread it would deadlock, so it is for the worker alone.
void TStartMasterForm::OnMain(const std::function<void()> &fn)
{
    QMetaObject::invokeMethod(this, fn, Qt::BlockingQueuedConnection);
}

void TStartMasterForm::AddLog(const QString &line)
{
    // The flag is tested inside the functor, on the thread that sets it, so it needs no lock.
    OnMain([&] {
        if (!m_closing)
            LogsMemo->appendPlainText(line);
    });
}

void TStartMasterForm::FailureLines(const QString &text)
{
    AddLog(text);
    AddLog(QStringLiteral("Программа не смогла установить связь с УТМ. Читайте наши инструкции по настройке на сайте ") +
           programSite());
}

void TStartMasterForm::StartTest()
{
    if (inConnect)
        return;
    if (m_test) {   // the last test has ended: inConnect is off
        // The flag goes off in the worker's last OnMain call, so the thread only has to return and
        // this wait needs no event handling.
        m_test->wait();
        delete m_test;
        m_test = nullptr;
    }
    inConnect = true;
    AniIndicator1->setVisible(true);
    SuccessConnectButton->setVisible(false);
    // Read here because the worker may not touch widgets; it gets its own copies.
    const QString host = HostEdit->currentText().trimmed();
    bool ok = false;
    int port = PortEdit->text().trimmed().toInt(&ok);
    // Text such as "80a" does not parse, and the test then runs on 8080.
    if (!ok)
        port = 8080;   // the endpoint's initial port
    m_test = QThread::create([this, host, port] {
        bool success = false;
        try {
            TUTMProbe utm(host, port);
            const QString adres = utm.Adres();
            OnMain([this, &adres] {
                if (m_closing)
                    return;
                LogsMemo->clear();
                LogsMemo->appendPlainText(QStringLiteral("Подключение к УТМ по адресу: ") + adres);
            });
            // Two things must hold for success: the UTM answers, and it gives a non-empty id.
            if (!utm.CheckConnection()) {
                FailureLines(QStringLiteral("Нет связи с УТМ по адресу ") + adres);
            } else {
                const QString id = utm.GetFSRARID();
                if (id.isEmpty()) {
                    FailureLines(QStringLiteral("Ошибка получения ФСРАР ID с УТМ по адресу ") + adres);
                } else {
                    // The swap is done on the main thread while the worker waits, so code there
                    // never meets the object between delete and new.
                    OnMain([&] {
                        delete LocalEGAIS;
                        LocalEGAIS = new TEGAIS;
                        TUTM &tested = LocalEGAIS->UTM();
                        tested.host = host;
                        tested.port = port;
                        tested.fFSRARID = id;
                    });
                    AddLog(QStringLiteral("Ваш ФСРАР ID = ") + id);
                    AddLog(QStringLiteral("Успешное подключение к УТМ"));
                    success = true;
                }
            }
        } catch (const std::exception &e) {
            // An exception leaving the thread's function would end the program. Here it becomes
            // log lines, and the cleanup below still runs, with success false.
            FailureLines(QStringLiteral("Ошибка подключения: ") + QString::fromUtf8(e.what()));
        }
        // Reached after success, failure and exception alike. It must stay the last OnMain call of
        // the worker, because StartTest takes a cleared inConnect as leave to wait without
        // handling events. The flag is cleared even when the form is closing.
        OnMain([this, success] {
            inConnect = false;
            if (m_closing)
                return;
            AniIndicator1->setVisible(false);
            SuccessConnectButton->setVisible(success);
        });
    });
    m_test->start();
}
