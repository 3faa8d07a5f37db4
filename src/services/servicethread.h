#pragma once

#include <QThread>

#include <atomic>

// The background service thread the register menu owns. A stand-in until the
// background services come: it idles until it is stopped, so the menu's rules
// already hold (started when the main menu shows, replaced around the
// settings, stopped and waited for before the program ends).
class TServiceThread : public QThread {
    Q_OBJECT
public:
    explicit TServiceThread(QObject *parent = nullptr);
    ~TServiceThread() override;

    // Asks the thread to end and waits for it with the caller's events running.
    void Stop();

    // How many service threads run now, and the most that ever ran at once.
    static int Running() { return s_running; }
    static int MostRunning() { return s_most; }
    static void ResetMostRunning() { s_most = s_running.load(); }

protected:
    void run() override;

private:
    static std::atomic<int> s_running;
    static std::atomic<int> s_most;
};
