#include "core/ui/application.h"

#include "core/ui/touchfont.h"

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

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Every widget starts from the body size of the type scale.
    QFont body = font();
    body.setPointSize(TextPointSize(TTextRole::Body));
    setFont(body);
    g_previousHandler = qInstallMessageHandler(quietHeadless);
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
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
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

void TApplication::CloseAllWindows()
{
    const QWidgetList windows = topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible())
            (*it)->close();
    quit();
}

void TApplication::onSignal()
{
    char c;
    [[maybe_unused]] const ssize_t n = ::read(g_signalFds[1], &c, 1);
    CloseAllWindows();
}
