#include "core/ui/application.h"

#include "core/ui/baseform.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform (headless runs, tests, the render tool) warns once
// per window that it ignores size hints: nothing anybody can act on.
void quietHeadless(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")) &&
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

void onUnixSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &c, 1);
}

// Qt draws a field's hint (placeholder) in its text colour at half strength,
// too faint on a white field: each field, once styled, gets the hint in a
// shade of its text colour that can be read on the field.
class TReadablePlaceholders : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show too: a style sheet polished after our fix gives the hint its
        // half-strength colour back.
        if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange ||
             event->type() == QEvent::Show) &&
            watched->isWidgetType())
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                fix(edit);
        return QObject::eventFilter(watched, event);
    }

private:
    static void fix(QLineEdit *edit)
    {
        QPalette palette = edit->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        QColor hint = QColor::fromRgbF((text.redF() + base.redF()) / 2, (text.greenF() + base.greenF()) / 2,
                                       (text.blueF() + base.blueF()) / 2);
        hint = ReadableOn(hint, base);
        if (palette.color(QPalette::Active, QPalette::PlaceholderText) == hint)
            return;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::PlaceholderText, hint);
        edit->setPalette(palette);
    }
};

// A drop-down list draws its items as menu entries, which no style sheet
// makes higher: each list takes the item delegate the style books' item
// height applies to, so its items are a finger high.
class TTouchDropDowns : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) && watched->isWidgetType())
            if (auto *combo = qobject_cast<QComboBox *>(watched))
                if (QAbstractItemDelegate *d = combo->itemDelegate();
                    d && QLatin1String(d->metaObject()->className()) == QLatin1String("QComboMenuDelegate"))
                    combo->setItemDelegate(new QStyledItemDelegate(combo));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Every widget starts from the body size of the type scale.
    QFont body = font();
    body.setPointSize(TextPointSize(TTextRole::Body));
    setFont(body);
    g_previousHandler = qInstallMessageHandler(quietHeadless);
    installEventFilter(new TReadablePlaceholders(this));
    installEventFilter(new TTouchDropDowns(this));
    // Starts the window order: kiosks have no window manager to hand the
    // keyboard on from a window that opens or closes.
    TopShownWindow();
    // The closing pass ends with the loop it ended.
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { m_closingAll = false; });
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) == 0) {
        m_signalNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(m_signalNotifier, &QSocketNotifier::activated, this, &TApplication::onSignal);
        struct sigaction sa {};
        sa.sa_handler = onUnixSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    }
}

TApplication::~TApplication()
{
    qInstallMessageHandler(g_previousHandler);
    // The program is ending already: a stop signal that comes now (a second
    // one) lets it end as it is, with its own exit code.
    signal(SIGTERM, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    delete m_signalNotifier;
    for (int &fd : g_signalFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (m_onException)
            m_onException(QString::fromUtf8(e.what()));
    } catch (...) {
        if (m_onException)
            m_onException(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

namespace {

bool openScreen(const QWidget *w)
{
    return w && w->isWindow() && w->isVisible() &&
           (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

QWidget *ownerOf(const QWidget *w)
{
    return w->parentWidget() ? w->parentWidget()->window() : nullptr;
}

} // namespace

void TApplication::CloseAllWindows()
{
    // A second signal while the windows close ends the loops at once.
    if (m_closingAll) {
        exit(0);
        return;
    }
    m_closingAll = true;
    // A close frees other windows (an owner frees the ones it opened) and may
    // run events meanwhile: the list is asked again after each close, so a
    // window freed meanwhile is never touched. The outermost first, the one
    // on top before the rest: an owner closes what it opened itself, so each
    // window does its closing work into its owner still whole. One still open
    // afterwards (its owner refused) gets a close of its own, once.
    QList<QPointer<QWidget>> asked;
    const auto open = [&asked](QWidget *w) { return openScreen(w) && !asked.contains(QPointer<QWidget>(w)); };
    for (;;) {
        QWidgetList order = ShownWindows();
        for (QWidget *w : topLevelWidgets())
            if (!order.contains(w))
                order << w;
        QWidget *next = nullptr;
        for (QWidget *w : std::as_const(order)) {
            if (!open(w))
                continue;
            next = w;
            for (QWidget *owner = ownerOf(w); owner; owner = ownerOf(owner))
                if (open(owner))
                    next = owner;
            break;
        }
        if (!next)
            break;
        asked << QPointer<QWidget>(next);
        next->close();
    }
    // The loops end even when a window refused: the system asked the program to end.
    exit(0);
}

bool ProgramClosing()
{
    auto *app = qobject_cast<TApplication *>(QCoreApplication::instance());
    return app && app->ClosingAllWindows();
}

void TApplication::onSignal()
{
    char c;
    [[maybe_unused]] const ssize_t n = ::read(g_signalFds[1], &c, 1);
    CloseAllWindows();
}
