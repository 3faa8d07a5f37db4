#pragma once

#include "core/settings/settingstypes.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using TonReceiveData = std::function<void(const QString &)>;
using TonError = std::function<void(const QString &)>;

// The reader of a serial barcode scanner. One exists in the process at a
// time (StartScanerThread / StopScanerThread). The base reads nothing; a
// driver's Execute hands the characters it reads to ReceiveChars, which
// delivers each code ended by CR or LF to onReceiveData on the main thread.
class TScanerThread {
public:
    TScanerThread() = default;
    virtual ~TScanerThread();
    TScanerThread(const TScanerThread &) = delete;
    TScanerThread &operator=(const TScanerThread &) = delete;

    void Start();
    // Terminates a started thread and waits for it.
    void Terminate();
    bool Started() const { return m_thread.joinable(); }
    virtual void Stop() {}

    void SetOnReceiveData(TonReceiveData handler);
    // The current receiver, so that a screen lending the scanner out can restore it.
    TonReceiveData OnReceiveData() const;
    void SetOnError(TonError handler);

    int PortNum = 0;
    TBaudRate PortSpeed = br9600;

protected:
    // The reading loop; the base ends at once.
    virtual void Execute() {}
    bool Terminated() const { return m_terminated; }
    void ReceiveChars(const QByteArray &chars);
    void ReportError(const QString &text);

private:
    // Shared with the queued deliveries, which may run after the thread is freed.
    struct Handlers {
        std::mutex lock;
        TonReceiveData onReceiveData;
        TonError onError;
    };
    QString fInputText;
    std::shared_ptr<Handlers> m_handlers = std::make_shared<Handlers>();
    std::thread m_thread;
    std::atomic<bool> m_terminated{false};
};

extern TScanerThread *ScanerThread;
void StartScanerThread();
void StopScanerThread();

// The customer display; the base shows nothing.
class TTablo {
public:
    virtual ~TTablo() = default;
    virtual void DisplayText(const QString &) {}
    virtual void ClearText() {}
    int DeviceColumns() const { return fDeviceColumns; }
    int DeviceRows() const { return fDeviceRows; }

protected:
    int fDeviceColumns = 0;
    int fDeviceRows = 0;
};

// No display driver exists in this build: the creator makes none.
void CreateTablo(std::unique_ptr<TTablo> &Tablo);
