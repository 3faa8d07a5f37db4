#include "program/ui/startform.h"

#include "core/keymap.h"
#include "core/settings/options.h"
#include "program/ui/aboutform.h"
#include "core/ui/headerframe.h"
#include "core/ui/mainuiservices.h"
#include "program/ui/startsequence.h"
#include "core/ui/touchfont.h"
#include "egais/workplace/ui/utmconnectframe.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TStartForm *StartForm = nullptr;

TStartForm::TStartForm(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("Запуск"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);

    TopLayout = new QWidget(this);
    auto *top = new QHBoxLayout(TopLayout);
    top->setContentsMargins(0, 0, 0, 0);
    HeaderFrame1 = new THeaderFrame(TopLayout);
    HeaderFrame1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(HeaderFrame1, 1);
    AboutButton = new QPushButton(QStringLiteral("О программе"), TopLayout);
    AboutButton->setMinimumHeight(48);
    AboutButton->setFocusPolicy(Qt::NoFocus);
    top->addWidget(AboutButton);
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), TopLayout);
    CloseButton->setObjectName(QStringLiteral("stoptoolbutton"));
    CloseButton->setFocusPolicy(Qt::NoFocus);
    CloseButton->setMinimumHeight(48);
    top->addWidget(CloseButton);
    layout->addWidget(TopLayout);

    MessageLabel = new QLabel(QStringLiteral("Запуск ....."), this);
    MessageLabel->setAlignment(Qt::AlignCenter);
    MessageLabel->setWordWrap(true);
    SetTextRole(MessageLabel, TTextRole::Title);
    layout->addWidget(MessageLabel);
    StatusProgressBar = new QProgressBar(this);
    StatusProgressBar->setRange(0, 100);
    StatusProgressBar->setValue(0);
    StatusProgressBar->setTextVisible(false);
    layout->addWidget(StatusProgressBar);
    layout->addStretch(1);
    StartAniIndicator = new QProgressBar(this);
    StartAniIndicator->setRange(0, 0);   // busy
    StartAniIndicator->setTextVisible(false);
    StartAniIndicator->setMaximumWidth(240);
    StartAniIndicator->setVisible(false);
    layout->addWidget(StartAniIndicator, 0, Qt::AlignCenter);
    LogoLabel = new QLabel(QStringLiteral("Запуск программы. Ждите..."), this);
    LogoLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(LogoLabel);
    layout->addStretch(1);

    connect(CloseButton, &QPushButton::clicked, this, &TStartForm::CloseButtonClick);
    connect(AboutButton, &QPushButton::clicked, this, &TStartForm::AboutButtonClick);

    TStartSequence::TView view;
    view.Progress = [this](const QString &text, int value) { ShowProgress(text, value); };
    view.Label = [this](const QString &text) { MessageLabel->setText(text); };
    view.KassaStarted = [this](QWidget *) { close(); };
    view.ShowUTMFrame = [this] { ShowUTMFrame(); };
    m_sequence = new TStartSequence(std::move(view), this);

    resize(1024, 768);
    SetStyle(this);
    CloseButton->setVisible(isMaximized());
}

TStartForm::~TStartForm()
{
    StopStartThread();
    if (StartForm == this)
        StartForm = nullptr;
}

void TStartForm::StopStartThread()
{
    if (m_sequence)
        m_sequence->Stop();
}

void TStartForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        CloseButton->setVisible(isMaximized());
    QWidget::changeEvent(event);
}

void TStartForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started && AutoStart) {
        m_started = true;
        FormShow();
    }
}

void TStartForm::FormShow()
{
    MessageLabel->setText(QStringLiteral("Запуск программы"));
    StartAniIndicator->setVisible(true);
    m_sequence->Start();
}

void TStartForm::ShowProgress(const QString &text, int value)
{
    MessageLabel->setText(text);
    StatusProgressBar->setValue(value);
}

void TStartForm::CloseButtonClick()
{
    close();
}

void TStartForm::AboutButtonClick()
{
    auto *about = new TAboutForm(this);
    about->show();
}

void TStartForm::ShowUTMFrame()
{
    if (UTMConnectFrame)
        return;
    UTMConnectFrame = new TUTMConnectFrame(this);
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(1, UTMConnectFrame, 10);
    UTMConnectFrame->setVisible(true);
    if (UTMFrameCreated)
        UTMFrameCreated(*UTMConnectFrame);
    StartAniIndicator->setVisible(false);
    LogoLabel->setVisible(false);
    StatusProgressBar->setVisible(false);
    MessageLabel->setVisible(false);
    // The start's progress is gone: the frame takes the whole height, none of
    // it left to the spaces that centred the progress.
    for (int i = 0; i < column->count(); ++i)
        if (column->itemAt(i)->spacerItem())
            column->setStretch(i, 0);
    if (Options->AutoConnect())
        UTMConnectFrame->ConnectButtonClick();
}

void TStartForm::keyPressEvent(QKeyEvent *event)
{
    const int key = KeyCodeFromQt(event->key());
    if ((key == vk::Escape || key == vk::HardwareBack) && UTMConnectFrame &&
        UTMConnectFrame->ConnectTabControl->currentWidget() == UTMConnectFrame->ConnectTabItem) {
        UTMConnectFrame->ConnectTabControl->setCurrentWidget(UTMConnectFrame->StartTabItem);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
