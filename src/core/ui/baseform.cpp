#include "core/ui/baseform.h"

#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/uihooks.h"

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
    SetTextRole(this, TTextRole::Body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TopToolBar = new TToolBar(this);
    using Side = TToolBar::TSide;
    BackButton = TopToolBar->AddButton(QStringLiteral("< Назад"), Side::Left, QStringLiteral("BackButton"));
    HeaderLabel = TopToolBar->HeaderLabel;
    SetTextRole(HeaderLabel, TTextRole::Title, true);
    VKButton = TopToolBar->AddButton(QStringLiteral("ВК"), Side::Right, QStringLiteral("VKButton"));
    CloseButton = TopToolBar->AddButton(QStringLiteral("X"), Side::Right, QStringLiteral("CloseButton"));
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

QHBoxLayout *TBaseForm::ToolBarLayout() const
{
    return TopToolBar->SideLayout(TToolBar::TSide::Right);
}

void TBaseForm::AddToolBarButton(QPushButton *button)
{
    TopToolBar->Add(button, TToolBar::TSide::Right, m_toolBarInsertAt++);
}

void TBaseForm::AddToolBarGap()
{
    ToolBarLayout()->insertSpacing(m_toolBarInsertAt++, 24);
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
    ShowVirtualKeyboard(this);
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
