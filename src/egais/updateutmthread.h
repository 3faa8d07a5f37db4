#pragma once

#include <QDateTime>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class IEGAISIndicators;
class TEGAIS;
class TInternetDataModule;

using TGetStrProc = std::function<void(const QString &)>;

// One whole exchange with one UTM, under the program's UTM lock (a busy lock
// skips the run). Frees itself when started as a thread.
class TUpdateUTMThread : public QThread {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    TUpdateUTMThread(const QString &aHost, int aPort, QObject *parent = nullptr);
    ~TUpdateUTMThread() override;

    TGetStrProc onWorkProgress;
    // The error text; empty when the cycle ended normally or did not run.
    TGetStrProc onWorkEnd;
    // Tests run cycles on their own thread and set the time.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetFreeOnTerminate(bool v) { m_freeOnTerminate = v; }
    // Made for each cycle, before it connects (tests shorten time-outs).
    std::function<void(TEGAIS &)> onFacadeCreated;

    // One cycle on the calling thread; the end text.
    QString Execute();
    QString ErrorMessage() const { return fErrorMessage; }

protected:
    void run() override;

private:
    void Progress(const QString &text);
    void Cycle(TEGAIS &egais);
    QDateTime Now() const;

    QString fErrorMessage;
    int fPort;
    QString fHost;
    Clock m_clock;
    bool m_freeOnTerminate = true;
};

// Every 10 seconds: is the internet there, does the UTM answer.
class TEGAISThread : public QThread {
    Q_OBJECT
public:
    explicit TEGAISThread(IEGAISIndicators *aIndicators, QObject *parent = nullptr);

    int UTMPort = 0;
    QString UTMHost;
    // Seconds between two probes and the tick (tests shorten them).
    int PeriodTicks = 10;
    int TickMs = 1000;
    // The internet probe; the HTTP module's own when not set.
    std::function<bool()> InternetProbe;
    void Stop() { requestInterruption(); }

protected:
    void run() override;

private:
    IEGAISIndicators *m_indicators;
};
