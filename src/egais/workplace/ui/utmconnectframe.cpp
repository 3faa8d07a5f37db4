#include "egais/workplace/ui/utmconnectframe.h"

#include "core/net/utmprobe.h"
#include "core/settings/options.h"
#include "egais/workplace/ui/startmasterform.h"
#include "core/ui/touchfont.h"
#include "egais/utm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TUTMConnectFrame::~TUTMConnectFrame() = default;

TUTMConnectFrame::TUTMConnectFrame(QWidget *parent) : TMyBaseFrame(parent), m_connected(std::make_unique<TUTM>())
{
    setObjectName(QStringLiteral("UTMConnectFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ConnectTabControl = new QTabWidget(this);
    ConnectTabControl->tabBar()->hide();
    layout->addWidget(ConnectTabControl);

    StartTabItem = new QWidget(ConnectTabControl);
    auto *start = new QVBoxLayout(StartTabItem);
    auto *title = new QLabel(QStringLiteral("Подключение к УТМ"), StartTabItem);
    SetTextRole(title, TTextRole::Title, true);
    start->addWidget(title);
    auto *form = new QFormLayout;
    HostEdit = new QComboBox(StartTabItem);
    HostEdit->setEditable(true);
    HostEdit->setMinimumHeight(48);
    HostEdit->addItem(Options->UtmHost());
    HostEdit->setCurrentText(Options->UtmHost());
    form->addRow(QStringLiteral("Адрес УТМ"), HostEdit);
    PortEdit = new QLineEdit(Options->UtmPort(), StartTabItem);
    PortEdit->setMinimumHeight(48);
    form->addRow(QStringLiteral("Порт"), PortEdit);
    start->addLayout(form);
    AutoConnectCheckBox = new QCheckBox(QStringLiteral("Подключаться автоматически"), StartTabItem);
    AutoConnectCheckBox->setMinimumHeight(48);
    AutoConnectCheckBox->setChecked(Options->AutoConnect());
    start->addWidget(AutoConnectCheckBox);
    ConnectButton = new QPushButton(QStringLiteral("Подключиться"), StartTabItem);
    ConnectButton->setMinimumHeight(48);
    ConnectButton->setProperty("role", QStringLiteral("ok"));
    start->addWidget(ConnectButton);
    ConnectMasterButton = new QPushButton(QStringLiteral("Мастер первоначальной настройки"), StartTabItem);
    ConnectMasterButton->setMinimumHeight(48);
    start->addWidget(ConnectMasterButton);
    start->addStretch(1);
    ConnectTabControl->addTab(StartTabItem, QStringLiteral("УТМ"));

    ConnectTabItem = new QWidget(ConnectTabControl);
    auto *page = new QVBoxLayout(ConnectTabItem);
    ConnectLabel = new QLabel(ConnectTabItem);
    ConnectLabel->setWordWrap(true);
    page->addWidget(ConnectLabel, 1);
    ConnectBackButton = new QPushButton(QStringLiteral("Назад"), ConnectTabItem);
    ConnectBackButton->setMinimumHeight(48);
    page->addWidget(ConnectBackButton);
    ConnectTabControl->addTab(ConnectTabItem, QStringLiteral("Подключение"));

    connect(ConnectButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectButtonClick);
    connect(ConnectMasterButton, &QPushButton::clicked, this, &TUTMConnectFrame::ConnectMasterButtonClick);
    connect(ConnectBackButton, &QPushButton::clicked, this,
            [this] { ConnectTabControl->setCurrentWidget(StartTabItem); });
}

void TUTMConnectFrame::ConnectButtonClick()
{
    const QString host = HostEdit->currentText().trimmed();
    bool ok = false;
    int port = PortEdit->text().trimmed().toInt(&ok);
    if (!ok)
        port = 8080;
    Options->SetUtmHost(host);
    Options->SetUtmPort(QString::number(port));
    Options->SetAutoConnect(AutoConnectCheckBox->isChecked());
    ConnectTabControl->setCurrentWidget(ConnectTabItem);
    TUTMProbe utm(host, port);
    QString text = QStringLiteral("Подключение к УТМ по адресу: ") + utm.Adres() + '\n';
    if (!utm.CheckConnection()) {
        text += QStringLiteral("Нет связи с УТМ по адресу ") + utm.Adres();
    } else {
        const QString id = utm.GetFSRARID();
        if (id.isEmpty())
            text += QStringLiteral("Ошибка получения ФСРАР ID с УТМ по адресу ") + utm.Adres();
        else
            text += QStringLiteral("Ваш ФСРАР ID = ") + id + '\n' + QStringLiteral("Успешное подключение к УТМ");
        m_connected->host = host;
        m_connected->port = port;
        m_connected->fFSRARID = id;
        if (onConnected) {
            ConnectLabel->setText(text);
            onConnected();
            return;
        }
    }
    ConnectLabel->setText(text);
}

void TUTMConnectFrame::ConnectMasterButtonClick()
{
    auto *master = new TStartMasterForm(window());
    master->UTMConnectFrame = this;
    master->show();
}
