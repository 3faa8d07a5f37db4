#include "fiscal/scanerthread.h"

#include "core/settings/options.h"

#include <QCoreApplication>
#include <QMetaObject>

TScanerThread *ScanerThread = nullptr;

namespace {
constexpr int MaxCodeLength = 4096;   // a code never grows without an end
}

TScanerThread::~TScanerThread()
{
    Terminate();
}

void TScanerThread::Start()
{
    if (Started())
        return;
    m_terminated = false;
    m_thread = std::thread([this] { Execute(); });
}

void TScanerThread::Terminate()
{
    if (!Started())
        return;
    m_terminated = true;
    Stop();
    m_thread.join();
}

void TScanerThread::SetOnReceiveData(TonReceiveData handler)
{
    std::lock_guard g(m_handlers->lock);
    m_handlers->onReceiveData = std::move(handler);
}

TonReceiveData TScanerThread::OnReceiveData() const
{
    std::lock_guard g(m_handlers->lock);
    return m_handlers->onReceiveData;
}

void TScanerThread::SetOnError(TonError handler)
{
    std::lock_guard g(m_handlers->lock);
    m_handlers->onError = std::move(handler);
}

void TScanerThread::ReceiveChars(const QByteArray &chars)
{
    for (char c : chars) {
        if (c == '\r' || c == '\n') {
            if (fInputText.isEmpty())
                continue;
            const QString code = fInputText;
            fInputText.clear();
            // Queued: the handler is the shown screen's, looked up when it runs.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h = m_handlers, code] {
                TonReceiveData handler;
                {
                    std::lock_guard g(h->lock);
                    handler = h->onReceiveData;
                }
                if (handler)
                    handler(code);
            }, Qt::QueuedConnection);
        } else if (fInputText.size() < MaxCodeLength) {
            fInputText += QChar::fromLatin1(c);
        }
    }
}

void TScanerThread::ReportError(const QString &text)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [h = m_handlers, text] {
        TonError handler;
        {
            std::lock_guard g(h->lock);
            handler = h->onError;
        }
        if (handler)
            handler(text);
    }, Qt::QueuedConnection);
}

void StartScanerThread()
{
    StopScanerThread();
    ScanerThread = new TScanerThread;
    if (Options->UseComScaner()) {
        ScanerThread->PortNum = Options->ScanerComPort();
        ScanerThread->PortSpeed = Options->ScanerComSpeed();
        ScanerThread->Start();
    }
}

void StopScanerThread()
{
    if (!ScanerThread)
        return;
    ScanerThread->Terminate();
    delete ScanerThread;
    ScanerThread = nullptr;
}

void CreateTablo(std::unique_ptr<TTablo> &Tablo)
{
    Tablo.reset();
}
