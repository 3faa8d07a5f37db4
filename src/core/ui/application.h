#pragma once

#include <QApplication>
#include <functional>

class QSocketNotifier;

// The application object: hands exceptions that escape an event handler of
// the main thread to the exception handler (the program goes on), and turns
// SIGTERM and SIGINT into an orderly close of every window, newest first.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    using ExceptionHandler = std::function<void(const QString &message)>;
    void SetExceptionHandler(ExceptionHandler handler) { m_onException = std::move(handler); }

    // Closes the visible top-level windows, newest first, then ends the event loop.
    void CloseAllWindows();
    // True from then on: windows close without asking.
    bool ClosingAllWindows() const { return m_closingAll; }

private:
    void onSignal();

    ExceptionHandler m_onException;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_closingAll = false;
};
