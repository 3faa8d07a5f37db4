#pragma once

#include <QString>
#include <QThread>
#include <functional>

// One exchange pass with the configured operator in the background: tariff
// and subscriber data, incoming and outgoing packets changed since the
// stored request dates, the status of open incoming waybills (Platforma),
// and the receipts waiting for a signature. Each step's text and the end
// (the error text, or empty) reach the main thread through the callbacks,
// which the pass waits for; the main thread's event loop keeps running. The
// pass frees itself when it ends.
class TEDIUpdateThread : public QThread {
public:
    using TTextProc = std::function<void(const QString &)>;

    TEDIUpdateThread();

    TTextProc onWorkProgress;
    TTextProc onWorkEnd;

protected:
    void run() override;

private:
    void report(const TTextProc &proc, const QString &text);
};
