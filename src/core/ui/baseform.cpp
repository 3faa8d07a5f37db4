#include "core/ui/baseform.h"

#include "core/keymap.h"
#include "program/maindatamodule.h"
#include "core/settings/options.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/touchfont.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *GetParentForm(QWidget *control)
{
    return control ? control->window() : nullptr;
}

TBaseForm::TBaseForm(QWidget *parent) : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags())
{
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(14);
    setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TopToolBar = new QWidget(this);
    TopToolBar->setObjectName(QStringLiteral("TopToolBar"));
    TopToolBar->setAttribute(Qt::WA_StyledBackground);
    m_toolBarLayout = new QHBoxLayout(TopToolBar);
    m_toolBarLayout->setContentsMargins(6, 6, 6, 6);

    BackButton = new QPushButton(QStringLiteral("< Назад"), TopToolBar);
    BackButton->setObjectName(QStringLiteral("BackButton"));
    HeaderLabel = new QLabel(TopToolBar);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setAlignment(Qt::AlignCenter);
    VKButton = new QPushButton(QStringLiteral("ВК"), TopToolBar);
    VKButton->setObjectName(QStringLiteral("VKButton"));
    CloseButton = new QPushButton(QStringLiteral("X"), TopToolBar);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton *b : {BackButton, VKButton, CloseButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(TouchButtonHeight);
        SetPointSize(b);
    }

    m_toolBarLayout->addWidget(BackButton);
    m_toolBarLayout->addWidget(HeaderLabel, 1);
    m_toolBarInsertAt = m_toolBarLayout->count();
    m_toolBarLayout->addWidget(VKButton);
    m_toolBarLayout->addWidget(CloseButton);
    layout->addWidget(TopToolBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_clientLayout = new QVBoxLayout(m_client);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    layout->addWidget(m_client, 1);

    connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    connect(VKButton, &QPushButton::clicked, this, [this] { VKButtonClick(); });

    FormCreate();
}

TBaseForm::~TBaseForm() = default;

void TBaseForm::FormCreate()
{
    // The system keyboard cannot be called up on this platform.
    VKButton->setVisible(false);
    CloseButton->setVisible(Options && Options->FullScreen());
}

void TBaseForm::setVisible(bool visible)
{
    // Styled once the subclass is complete: its name picks the settings section.
    if (visible && !m_styled && isWindow()) {
        m_styled = true;
        SetStyle(this);
        CloseButton->setVisible(windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    QWidget::setVisible(visible);
}

void TBaseForm::AddToolBarButton(QPushButton *button)
{
    button->setParent(TopToolBar);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(TouchButtonHeight);
    SetPointSize(button);
    m_toolBarLayout->insertWidget(m_toolBarInsertAt++, button);
}

void TBaseForm::Click(int Key, QChar KeyChar)
{
    FormKeyDown(Key, KeyChar, Qt::NoModifier);
}

void TBaseForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        BackButtonClick();
    }
}

void TBaseForm::BackButtonClick()
{
    close();
}

void TBaseForm::CloseButtonClick()
{
    close();
}

void TBaseForm::VKButtonClick()
{
    TMainDataModule::ShowVK(this);
}

bool TBaseForm::DispatchKey(QKeyEvent *event)
{
    return TKeyForwarder::Dispatch(event, [this](int &key, QChar &keyChar, Qt::KeyboardModifiers shift) {
        FormKeyDown(key, keyChar, shift);
    });
}

void TBaseForm::RouteKeysFrom(QWidget *control)
{
    new TKeyForwarder(control, [this](QKeyEvent *e) { return DispatchKey(e); });
}

void TBaseForm::keyPressEvent(QKeyEvent *event)
{
    if (DispatchKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
