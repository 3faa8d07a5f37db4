#pragma once

#include <QThread>

#include <functional>

// The goods-catalogue download of the register menu, created suspended, freed
// when it ends. Its progress and end reach the receiver's thread and are
// dropped when the receiver is gone. It holds the exchange lock while it runs
// and skips the run when another exchange job holds it. A stand-in until the
// back-office exchange comes: without the test hook it ends with
// "Загрузка справочника недоступна", so nothing reports a load that never ran.
class TLoadProductThread : public QThread {
    Q_OBJECT
public:
    using TProgressEvent = std::function<void(const QString &Msg, double Progress)>;
    // Msg empty: the catalogue was loaded; else why not.
    using TEndEvent = std::function<void(const QString &Msg)>;

    explicit TLoadProductThread(QObject *receiver);

    TProgressEvent onKassaLoadProgress;
    TEndEvent onKassaLoadEnd;
    void Start();

    // Tests: the load itself, run on the thread, with its progress callback;
    // returns the error text, empty on success.
    static std::function<QString(const TProgressEvent &progress)> TestHook;

signals:
    void Progress(const QString &Msg, double Progress);
    void Ended(const QString &Msg);

protected:
    void run() override;

private:
    QObject *m_receiver;
};
