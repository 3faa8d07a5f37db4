#include "core/ui/baseform.h"

#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/keyforwarder.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/overlayform.h"
#include "core/ui/scanburst.h"
#include "core/ui/ownedwindows.h"
#include "core/ui/toolbar.h"
#include "core/ui/touchfont.h"
#include "core/ui/uihooks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget *GetParentForm(QWidget *control)
{
    return control ? control->window() : nullptr;
}

namespace {

bool tracked(const QWidget *w)
{
    return w && w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
           && !qobject_cast<const TOverlayForm *>(w);
}

// The shown windows, the one last activated or shown last: with no window
// manager nobody else knows which one the user sees on top, nor gives the
// keyboard to a window that opens or back to its opener when it closes.
class TWindowOrder : public QObject {
public:
    static TWindowOrder &instance()
    {
        static auto *order = new TWindowOrder(qApp);
        return *order;
    }
    QWidget *top()
    {
        for (qsizetype i = m_windows.size() - 1; i >= 0; --i)
            if (QWidget *w = m_windows[i]; w && w->isVisible() && !w->isMinimized())
                return w;
        return nullptr;
    }
    QList<QWidget *> shown()
    {
        QList<QWidget *> out;
        for (qsizetype i = m_windows.size() - 1; i >= 0; --i)
            if (QWidget *w = m_windows[i]; w && w->isVisible())
                out << w;
        return out;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
            return QObject::eventFilter(watched, event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (!tracked(w))
            return QObject::eventFilter(watched, event);
        m_windows.removeAll(nullptr);
        if (type == QEvent::Show && !event->spontaneous()) {
            // Its keyboard goes back, when it closes, to its owner, else to
            // the window on top when it opened.
            QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : top();
            m_openers.insert(w, owner != w ? owner : nullptr);
            m_windows.removeAll(w);
            m_windows.append(w);
            GiveKeyboardTo(w);
        } else if (type == QEvent::WindowActivate) {
            m_windows.removeAll(w);
            m_windows.append(w);
        } else if (type == QEvent::Hide && !event->spontaneous()) {
            m_windows.removeAll(w);
            const QPointer<QWidget> opener = m_openers.take(w);
            // Only the window that held the keyboard (or, gone with it,
            // nobody) hands it on; one closing behind another leaves it.
            const QWidget *active = QApplication::activeWindow();
            if (!active || active == w)
                GiveKeyboardTo(opener && opener->isVisible() ? opener.data() : top());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit TWindowOrder(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }
    QList<QPointer<QWidget>> m_windows;
    QHash<QWidget *, QPointer<QWidget>> m_openers;
};

} // namespace

QWidget *TopShownWindow()
{
    return qApp ? TWindowOrder::instance().top() : nullptr;
}

QList<QWidget *> ShownWindows()
{
    return qApp ? TWindowOrder::instance().shown() : QList<QWidget *>();
}

void GiveKeyboardTo(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    // The headless platform of the tests cannot raise a window, and says so.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    if (!window->focusWidget())
        window->setFocus(Qt::ActiveWindowFocusReason);
}

TBaseForm::TBaseForm(QWidget *parent) : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags())
{
    if (qApp)
        TWindowOrder::instance();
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

void TBaseForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery() || !CloseOwnedWindows(this) || !FormClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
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

void TBaseForm::TakeTypedScans(std::function<void(const QString &code)> onCode, QWidget *root)
{
    new TScanBurst(root ? root : this, std::move(onCode));
}

void TBaseForm::keyPressEvent(QKeyEvent *event)
{
    if (DispatchKey(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
