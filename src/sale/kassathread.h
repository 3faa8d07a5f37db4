#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>

// What the status thread changes on the sale screen; called on the thread
// of the receiver given to the thread (the main thread).
class IKassaStatusView {
public:
    virtual ~IKassaStatusView() = default;
    virtual bool StatusViewShowed() const = 0;
    virtual void ShowClock(const QString &text) = 0;
    // unsentDays > 0: the purple circle and the days; restsOld: blue violet.
    virtual void ShowUTMUp(int unsentDays, bool restsOld) = 0;
    // The restart button only for a UTM on this computer.
    virtual void ShowUTMDown(bool restartable) = 0;
    virtual void HideUTM() = 0;
    virtual void ShowInternet(bool connected) = 0;
};

// The status thread of the sale screen: the clock, the UTM with the age of
// its oldest unsent cheque, the internet indicator. Slow checks run here; the
// screen is changed only by queued calls on the receiver's thread.
class TKassaThread : public QThread {
    // No signals: the screen is reached by queued calls.
public:
    TKassaThread(QObject *receiver, IKassaStatusView *view, QObject *parent = nullptr);
    ~TKassaThread() override;

    // Tests shorten the tick; the status work runs every StatusTicks ticks.
    int TickMs = 1000;
    int StatusTicks = 30;
    // A UTM that takes the connection but does not answer its "/xml" page in
    // this time shows down.
    int UTMTimeoutMs = 10000;

    // Milliseconds since 1970 (UTC) of "<timestamp>" in a "/xml" reply as local
    // time to the second; invalid when the text has none.
    static QDateTime ParseLastUnsendedCheckDate(const QString &reply);

    // The clock's text on the screen (QDateTime::toString).
    static constexpr const char *ClockFormat = "dd.MM.yy hh:mm";
    // Whether the status round asks the UTM at all, by the present settings.
    static bool UTMWanted();

protected:
    void run() override;

private:
    void statusWork(bool utmWanted, const QString &host, int port, bool portValid);
    template <typename F>
    void onScreen(F f);

    QPointer<QObject> m_receiver;
    IKassaStatusView *m_view;
};
