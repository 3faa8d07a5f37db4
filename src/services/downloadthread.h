#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

// Downloads one file over HTTP(S) (certificates verified, no proxy from the
// environment) while holding Critical->UpdateCriticalSection. Created
// suspended: set the fields, then Start(); the thread frees itself when it
// ends. Progress (0..100) and the end (success, error text) reach the
// receiver on its thread and are dropped once the receiver is gone. Success
// means an HTTP status below 300 and the file written. The body streams into
// a temporary file beside the target (at most MaxBytes); with ExpectedMD5
// set it must have that sum (hex, any case), with Signature set it must
// carry that update signature (TUpdatePackage), or nothing is kept. The
// target is replaced only as a whole, never left half written, and a link
// in its place is replaced, never written through. With RequireHTTPS only an
// https:// address is fetched.
class TDownloadThread : public QThread {
    Q_OBJECT
public:
    using TProgressEvent = std::function<void(int progress)>;
    using TEndEvent = std::function<void(bool success, const QString &error)>;

    explicit TDownloadThread(QObject *receiver);

    QString Filename;
    QString url;
    std::optional<QString> ExpectedMD5;
    std::optional<QString> Signature;
    bool RequireHTTPS = false;
    static constexpr qint64 DefaultMaxBytes = qint64(1) << 30;
    qint64 MaxBytes = DefaultMaxBytes;
    TProgressEvent onDownloadProgress;
    TEndEvent onDownloadEnd;

    void Start();

    // The error text of a body whose sum is not ExpectedMD5.
    static QString SumMismatchText();
    static QString TooLargeText(qint64 maxBytes);

signals:
    void Progress(int progress);
    void Ended(bool success, const QString &error);

protected:
    void run() override;

private:
    QString download();
    QObject *m_receiver;
};
