#pragma once

// The records the program's own screen checks write (MIRVALT_SCREEN_CHECKS,
// src/ui/screenchecks/shownwindowchecks.h) and the steps of a pass that
// waits for them: a step is taken once the window it opened or changed has
// stood still and been checked, never after a fixed sleep.

#include "../xvfbsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

namespace xvfb {

struct CheckRecord {
    int n = 0;
    QString window;   // the window's object or class name
    QString title;
    QRect place;      // the frame's corner and the window's size
    int findings = 0;
    bool same = false;   // the window as its last record left it
    QString name() const { return window + QStringLiteral(" «") + title + QStringLiteral("»"); }
};

class ScreenRecords {
public:
    explicit ScreenRecords(QString folder) : m_folder(std::move(folder)) {}
    const QString &folder() const { return m_folder; }

    QList<CheckRecord> all() const
    {
        QList<CheckRecord> out;
        QFile f(QDir(m_folder).filePath(QStringLiteral("index.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray data = f.readAll();
        const qsizetype end = data.lastIndexOf('\n');   // a line being written is not read
        if (end < 0)
            return out;
        for (const QString &line : QString::fromUtf8(data.left(end)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 4)
                continue;
            CheckRecord r;
            r.n = f[0].toInt();
            r.window = f[1];
            r.title = f[2];
            if (f[3] == QLatin1String("same")) {
                r.same = true;
            } else if (f.size() >= 5) {
                static const QRegularExpression place(QStringLiteral("^(-?\\d+),(-?\\d+) (\\d+)x(\\d+)$"));
                if (const auto m = place.match(f[3]); m.hasMatch())
                    r.place = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                    m.captured(4).toInt());
                r.findings = f[4].toInt();
            }
            out << r;
        }
        return out;
    }
    int last() const
    {
        const QList<CheckRecord> records = all();
        return records.isEmpty() ? 0 : records.last().n;
    }

    // The number of the last record once no record has come for quietMs
    // (longer than the program waits after an event before it checks): a
    // check of what was before the next step can no longer come after it.
    int lastWhenQuiet(int quietMs = 450, int ms = 10000) const
    {
        QElapsedTimer spent;
        spent.start();
        int n = last();
        while (spent.elapsed() < ms) {
            QThread::msleep(quietMs);
            const int now = last();
            if (now == n)
                break;
            n = now;
        }
        return n;
    }

    // The first record after the record numbered after of a window whose
    // name or title matches, once it is written; none after ms.
    std::optional<CheckRecord> waitFor(const QRegularExpression &window, int after, int ms = 30000) const
    {
        std::optional<CheckRecord> found;
        waitUntil([&] {
            for (const CheckRecord &r : all())
                if (r.n > after && (window.match(r.window).hasMatch() || window.match(r.title).hasMatch())) {
                    found = r;
                    return true;
                }
            return false;
        }, ms);
        return found;
    }

    // The last full record of the window (not "same").
    std::optional<CheckRecord> latest(const QString &window) const
    {
        std::optional<CheckRecord> found;
        for (const CheckRecord &r : all())
            if (!r.same && r.window == window)
                found = r;
        return found;
    }

    QStringList findings(const CheckRecord &r) const
    {
        QFile f(file(r, QStringLiteral(".txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();   // the window itself
        return lines;
    }

    struct Tap {
        QRect at;   // on the screen
        QString kind;   // button, tab or row
        QString text;
    };
    QList<Tap> taps(const CheckRecord &r) const
    {
        QList<Tap> out;
        QFile f(file(r, QStringLiteral(".taps")));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList n = line.section(QLatin1Char('\t'), 0, 0).split(QLatin1Char(' '));
            if (n.size() == 4)
                out << Tap{QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()),
                           line.section(QLatin1Char('\t'), 1, 1), line.section(QLatin1Char('\t'), 2)};
        }
        return out;
    }
    // Where the text's button, tab or list row shows on the screen in the
    // record: the first target whose text is exactly it, else one that starts with it.
    QRect tapTarget(const CheckRecord &r, const QString &text) const
    {
        QRect prefix;
        for (const Tap &t : taps(r)) {
            if (t.text == text)
                return t.at;
            if (prefix.isEmpty() && t.text.startsWith(text))
                prefix = t.at;
        }
        return prefix;
    }

    QString file(const CheckRecord &r, const QString &suffix) const
    {
        return QDir(m_folder).filePath(QStringLiteral("%1").arg(r.n, 4, 10, QLatin1Char('0')) + suffix);
    }

private:
    QString m_folder;
};

} // namespace xvfb
