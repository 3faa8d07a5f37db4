/*
 * Checks the UTM and the internet on a worker thread and passes the results, with the clock, to
 * the sale screen. run counts ticks, reads the settings anew for each round and calls statusWork,
 * which blocks on the network and hands each result to onScreen. onScreen queues it to the
 * receiver's thread, the only place where the view is called. The view is a plain pointer watched
 * only through the receiver, so it must live as long as the receiver does.
 */
#include "sale/kassathread.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/internetdatamodule.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "egais/egais.h"
#include "egais/utm.h"

#include <QMetaObject>

#include <optional>

TKassaThread::TKassaThread(QObject *receiver, IKassaStatusView *view, QObject *parent)
    : QThread(parent), m_receiver(receiver), m_view(view)
{
}

TKassaThread::~TKassaThread()
{
    // Destroying a QThread that is still running is fatal, so the destructor waits. run notices
    // the request only between steps, so the wait can last as long as a network call in progress.
    requestInterruption();
    wait();
}

template <typename F>
void TKassaThread::onScreen(F f)
{
    QObject *receiver = m_receiver.data();
    if (!receiver)
        return;
    IKassaStatusView *view = m_view;
    QPointer<QObject> guard(receiver);
    // The receiver may be gone or the screen hidden by the time the call runs, so both are checked
    // then. f is captured by value because the worker's locals no longer exist at that point.
    QMetaObject::invokeMethod(receiver, [guard, view, f] {
        if (guard && view->StatusViewShowed())
            f(*view);
    }, Qt::QueuedConnection);
}

QDateTime TKassaThread::ParseLastUnsendedCheckDate(const QString &reply)
{
    const qsizetype from = reply.indexOf(QLatin1String("<timestamp>"));
    const qsizetype to = reply.indexOf(QLatin1String("</timestamp>"));
    // Also covers a missing closing tag, where to is -1.
    if (from < 0 || to < from)
        return {};
    bool ok = false;
    // 11 is the length of "<timestamp>". With the tag at 0 and 13 digits after it, to is 24 and
    // the length is 24 - 0 - 11 = 13.
    const qint64 ms = reply.mid(from + 11, to - from - 11).trimmed().toLongLong(&ok);
    if (!ok || ms <= 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(ms / 1000).toLocalTime();
}

void TKassaThread::run()
{
    // Starts at 2 so that the first status work comes after one tick instead of a full
    // StatusTicks. StatusTicks must be at least 1, since the countdown acts only on reaching
    // exactly 0.
    int countdown = 2;
    std::optional<QString> badPort;
    while (!isInterruptionRequested() && m_receiver) {
        if (--countdown == 0) {
            countdown = StatusTicks;
            // The settings of each round: a UTM changed on another screen is
            // the one asked next.
            const bool utmWanted = UTMWanted();
            const QString host = Options->UtmHost();
            bool portValid = false;
            const int port = Options->UtmPort().trimmed().toInt(&portValid);
            // badPort keeps the last text reported, so the same wrong port is logged once and a
            // different wrong one again. It starts without a value, which differs even from an
            // empty port text.
            if (!portValid && badPort != Options->UtmPort()) {
                badPort = Options->UtmPort();
                // Reported once; the clock and the internet go on, the UTM shows down.
                Log().Error(QStringLiteral("Неверный порт УТМ: \"") + *badPort + QStringLiteral("\""),
                            QStringLiteral("KassaThread"));
            }
            statusWork(utmWanted, host, port, portValid);
        }
        // Sleeps in slices of 50 ms, so an interruption is noticed within about one slice and not
        // after the whole tick.
        for (int slept = 0; slept < TickMs && !isInterruptionRequested(); slept += 50)
            msleep(50);
    }
}

bool TKassaThread::UTMWanted()
{
    return Options && Options->UseEGAIS() && Options->SendEGAIS();
}

void TKassaThread::statusWork(bool utmWanted, const QString &host, int port, bool portValid)
{
    TInternetDataModule http;
    try {
        // Queued before the network checks, so a slow UTM does not hold up the clock.
        const QString clock = DateTimeUtils::Now().toString(QLatin1String(ClockFormat));
        onScreen([clock](IKassaStatusView &v) { v.ShowClock(clock); });
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaThread"));
        return;
    }
    if (utmWanted) {
        try {
            // An invalid port or blank host skips the connection attempt and shows the UTM down.
            if (portValid && !host.trimmed().isEmpty() && http.CheckConnection(host, port)) {
                const QString base = (host.contains(QLatin1String("://")) ? host : QStringLiteral("http://") + host)
                                     + QStringLiteral(":") + QString::number(port);
                QDateTime oldest;
                bool answered = true;
                http.SetTotalTimeoutMs(UTMTimeoutMs);
                try {
                    oldest = ParseLastUnsendedCheckDate(http.Get(base + QStringLiteral("/xml")));
                } catch (const std::exception &) {
                    // Taken the connection but gave no answer: not usable.
                    answered = !http.LastTransportFailed();
                }
                if (!answered) {
                    if (!isInterruptionRequested()) {
                        const bool local = IsLocalAddress(host);
                        onScreen([local](IKassaStatusView &v) { v.ShowUTMDown(local); });
                    }
                } else {
                    const QDateTime now = DateTimeUtils::Now();
                    // Full periods of 24 hours: 47 hours give 1 day. Without a timestamp the age
                    // is 0.
                    const int days = oldest.isValid() ? int(oldest.secsTo(now) / 86400) : 0;
                    const QDateTime rests = Options->GetRestsDate(Options->FSRARID(), 1);
                    // The rests count as old when their date is missing or at least 48 hours back,
                    // and only with background exchange on.
                    const bool restsOld = Options->UseEGAISBackgroundExchange()
                                          && (!rests.isValid() || rests.secsTo(now) / 86400 >= 2);
                    onScreen([days, restsOld](IKassaStatusView &v) {
                        // The register's EGAIS object learns the age on the main thread.
                        if (KASSAEGAIS && (days > 0 || !restsOld))
                            KASSAEGAIS->UTM().UnsendedCheckDays = days > 0 ? days : 0;
                        v.ShowUTMUp(days, restsOld);
                    });
                }
            } else if (!isInterruptionRequested()) {
                const bool local = IsLocalAddress(host);
                onScreen([local](IKassaStatusView &v) { v.ShowUTMDown(local); });
            }
        } catch (...) {
            // The UTM is tried again at the next status work.
        }
    } else {
        onScreen([](IKassaStatusView &v) { v.HideUTM(); });
    }
    // Still reached when the UTM check threw, because its exceptions end in the catch above.
    if (!isInterruptionRequested()) {
        try {
            const bool connected = http.isConnectedToInternet();
            onScreen([connected](IKassaStatusView &v) { v.ShowInternet(connected); });
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KassaThread"));
        }
    }
}
