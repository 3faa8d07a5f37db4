#include "services/downloadthread.h"

#include "core/atomicfile.h"
#include "core/critical.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/net/restdatamodule.h"

#include <QCryptographicHash>

#include <algorithm>

TDownloadThread::TDownloadThread(QObject *receiver) : m_receiver(receiver)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TDownloadThread::Start()
{
    // The handlers are copied: the thread object may be gone when they run.
    if (TProgressEvent progress = onDownloadProgress)
        connect(this, &TDownloadThread::Progress, m_receiver, [progress](int value) { progress(value); });
    if (TEndEvent end = onDownloadEnd)
        connect(this, &TDownloadThread::Ended, m_receiver,
                [end](bool success, const QString &error) { end(success, error); });
    start();
}

QString TDownloadThread::SumMismatchText()
{
    return QStringLiteral("контрольная сумма загруженного файла не совпадает с указанной в списке обновлений");
}

void TDownloadThread::run()
{
    QString error;
    if (!Critical->UpdateCriticalSection.tryLock()) {
        error = QStringLiteral("Загрузка обновления уже выполняется");
    } else {
        try {
            error = download();
        } catch (const TNetError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        Critical->UpdateCriticalSection.unlock();
    }
    if (!error.isEmpty())
        Log().Error(url + QStringLiteral(": ") + error, QStringLiteral("TDownloadThread"));
    emit Ended(error.isEmpty(), error);
}

QString TDownloadThread::download()
{
    TRestDataModule http;
    int last = -1;
    http.SetProgressHandler([this, &last](qint64 received, qint64 total) {
        const int progress = total > 0 ? int(std::clamp<qint64>(received * 100 / total, 0, 100)) : 0;
        if (progress != last) {
            last = progress;
            emit Progress(progress);
        }
    });
    http.ExecuteHTTP("GET", url);
    if (http.StatusCode() >= 300 || http.StatusCode() <= 0)
        return QString::number(http.StatusCode()) + u' ' + http.StatusText();
    const QByteArray body = http.RawBytes();
    if (ExpectedMD5) {
        const QByteArray sum = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().toUpper();
        if (ExpectedMD5->trimmed().toUpper().toLatin1() != sum)
            return SumMismatchText();
    }
    AtomicFile::save(Filename, body);
    if (last != 100)
        emit Progress(100);
    return QString();
}
