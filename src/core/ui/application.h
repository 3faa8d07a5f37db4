#pragma once

#include <QApplication>
#include <functional>

class QSocketNotifier;

// True once the program closes its windows on a stop signal of the system:
// nobody is there to answer a question.
bool ProgramClosing();

// The application object: hands exceptions that escape an event handler of
// the main thread to the exception handler (the program goes on), and turns
// SIGTERM and SIGINT into an orderly close of every window.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    using ExceptionHandler = std::function<void(const QString &message)>;
    void SetExceptionHandler(ExceptionHandler handler) { m_onException = std::move(handler); }

    // Closes every open window, each once, an owner before the windows it
    // opened (which it closes first itself), then ends the event loops.
    void CloseAllWindows();
    // True from then on, until the loop has ended: windows close without asking.
    bool ClosingAllWindows() const { return m_closingAll; }

private:
    void onSignal();

    ExceptionHandler m_onException;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_closingAll = false;
};
