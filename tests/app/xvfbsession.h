#pragma once

// A virtual X server for a run of the real program as a cashier sees it:
// Xvfb keeps its screen in a file (-fbdir, XWD format), xdotool sends the
// keys and clicks and finds the program's window.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtEndian>

#include <csignal>
#include <functional>

namespace xvfb {

// The part of the area of a screenshot in exactly this colour.
inline QRect colourArea(const QImage &shot, const QRect &area, QRgb colour)
{
    QRect found;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu))
                found |= QRect(x, y, 1, 1);
    return found;
}

inline bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The XWD image Xvfb keeps its screen in: a big-endian header, a colour
// map, then the rows of 32-bit pixels.
inline QImage readXwd(const QByteArray &data)
{
    auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    if (data.size() < 100)
        return {};
    const quint32 headerSize = field(0), depth = field(3), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (bitsPerPixel != 32 || depth < 24 || width == 0 || height == 0 || width > 8192 || height > 8192
        || start + qint64(bytesPerLine) * height > data.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const uchar *row = reinterpret_cast<const uchar *>(data.constData() + start + qint64(y) * bytesPerLine);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const quint32 p = byteOrder == 0 ? qFromLittleEndian<quint32>(row + 4 * x) : qFromBigEndian<quint32>(row + 4 * x);
            out[x] = 0xFF000000u | (p & 0x00FFFFFFu);
        }
    }
    return image;
}

class Session {
public:
    // display: a free number is looked for from it on.
    explicit Session(QSize size, int display = 91) : m_size(size)
    {
        m_fbdir = QDir::tempPath() + QStringLiteral("/mirvalt-xvfb-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(m_fbdir);
        // Xvfb picks a free display itself and names it on its output, so
        // runs side by side never share one. No reset when its last client
        // goes: each xdotool call is one, and a reset closes a program whose
        // connection it had just taken ("could not connect to display").
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-fbdir"),
                        m_fbdir, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray out;
        waitUntil([&] {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
            return out.contains('\n') || m_server.state() != QProcess::Running;
        }, 10000);
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok && m_server.state() == QProcess::Running) {
            m_display = QStringLiteral(":%1").arg(number);
        } else {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
        Q_UNUSED(display);
    }
    ~Session()
    {
        if (m_server.state() == QProcess::Running) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(2000);
        }
        QDir(m_fbdir).removeRecursively();
    }

    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }
    bool running() const { return !m_display.isEmpty() && m_server.state() == QProcess::Running; }
    // Whether the server still runs, with what it printed, for a failure's message.
    QString serverState()
    {
        const bool ended = m_server.waitForFinished(200);
        const QByteArray printed = m_server.readAllStandardError();
        return (ended ? QStringLiteral("Xvfb %1 ended with %2").arg(m_display).arg(m_server.exitCode())
                      : QStringLiteral("Xvfb %1 runs").arg(m_display))
               + QStringLiteral(", printed: ") + QString::fromUtf8(printed.right(2000));
    }
    QString display() const { return m_display; }

    // xdotool's output, empty on a failure.
    QString xdotool(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // The program's visible window whose title matches, as "id".
    QString findWindow(const QString &titlePattern) const
    {
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         titlePattern})
                                    .split('\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? QString() : ids.last();
    }
    QString windowTitle(const QString &id) const { return xdotool({QStringLiteral("getwindowname"), id}); }
    // Every shown window as «title» at its place, for a failure's message.
    QString shownWindows() const
    {
        QStringList out;
        // By class: the root window has none.
        for (const QString &id : xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                          QStringLiteral(".")})
                                     .split('\n', Qt::SkipEmptyParts)) {
            const QRect r = windowGeometry(id);
            out << QStringLiteral("«%1» %2x%3+%4+%5").arg(windowTitle(id)).arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        }
        return out.isEmpty() ? QStringLiteral("no window shown") : out.join(QStringLiteral(", "));
    }
    QRect windowGeometry(const QString &id) const
    {
        const QString out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QRect r;
        for (const QString &line : out.split('\n')) {
            const QString key = line.section('=', 0, 0), value = line.section('=', 1);
            if (key == QLatin1String("X")) r.moveLeft(value.toInt());
            else if (key == QLatin1String("Y")) r.moveTop(value.toInt());
            else if (key == QLatin1String("WIDTH")) r.setWidth(value.toInt());
            else if (key == QLatin1String("HEIGHT")) r.setHeight(value.toInt());
        }
        return r;
    }
    // Keys as xdotool names them ("Return", "F1", "1"), to the focused window.
    bool key(const QString &id, const QStringList &keys) const
    {
        // Real key events (XTEST) to the focused window: Qt drops sent ones.
        QStringList args{QStringLiteral("windowfocus"), QStringLiteral("--sync"), id, QStringLiteral("key"),
                         QStringLiteral("--delay"), QStringLiteral("80")};
        return !xdotool(args + keys + QStringList{QStringLiteral("getwindowname"), id}).isEmpty();
    }
    bool click(QPoint at) const
    {
        return !xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                         QStringLiteral("1"), QStringLiteral("getmouselocation")})
                    .isEmpty();
    }

    QImage screen() const
    {
        QFile f(m_fbdir + QStringLiteral("/Xvfb_screen0"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return readXwd(f.readAll());
    }

private:
    QSize m_size;
    QString m_fbdir;
    QString m_display;
    QProcess m_server;
};

// The program started on the session's display, with its home and the test
// key of the settings store (and the variables of extra).
inline bool startProgram(QProcess &program, const Session &x, const QString &home, const QByteArray &optionsKey,
                         const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : extra.keys())
        env.insert(name, extra.value(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("MIRVALT_OPTIONS_KEY"), QString::fromLatin1(optionsKey));
    // A sanitized program: the X keyboard library reads its atom names with
    // strndup past their reply's end, which the strict string checks count
    // against the program; everything else stays checked.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(MIRVALT_EXECUTABLE), {});
    return program.waitForStarted(10000);
}

// The program asked to end (SIGTERM), killed when it does not.
inline void stopProgram(QProcess &program)
{
    if (program.state() != QProcess::Running)
        return;
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    if (!program.waitForFinished(20000))
        program.kill();
    program.waitForFinished(5000);
}

// Where each thread of a running program stands, for the message of a test
// that waited on it in vain (empty where gdb cannot look).
inline QString threadStacks(qint64 pid)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-nx"),
                                      QStringLiteral("-ex"), QStringLiteral("thread apply all bt 25")});
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished(2000);
    }
    const QStringList lines = QString::fromUtf8(gdb.readAll()).split('\n');
    QStringList frames;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("Thread ")) || line.startsWith('#'))
            frames << line.left(240);
    // No stacks: what gdb said instead.
    return (frames.isEmpty() ? lines.mid(qMax(0, lines.size() - 10)) : frames).join('\n');
}

// The visible window with exactly this title, once it is shown; empty after ms.
inline QString waitForWindow(const Session &x, const QString &title, int ms)
{
    QString id;
    waitUntil([&] { return !(id = x.findWindow("^" + QRegularExpression::escape(title) + "$")).isEmpty(); }, ms);
    return id;
}

// The screen once it has stood still (or after five seconds).
inline QImage stillScreen(const Session &x)
{
    QImage last = x.screen();
    waitUntil(
        [&] {
            QThread::msleep(250);
            const QImage now = x.screen();
            const bool still = now == last;
            last = now;
            return still;
        },
        5000);
    return last;
}

} // namespace xvfb
