#include "services/downloadthread.h"

#include "core/atomicfile.h"
#include "core/critical.h"
#include "core/log.h"
#include "core/net/neterror.h"
#include "core/net/restdatamodule.h"
#include "services/updatepackage.h"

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

QString TDownloadThread::TooLargeText(qint64 maxBytes)
{
    const QString limit = maxBytes >= 1024 * 1024 ? QStringLiteral("%1 МБ").arg(maxBytes / (1024 * 1024))
                                                  : QStringLiteral("%1 байт").arg(maxBytes);
    return QStringLiteral("файл больше допустимых %1, загрузка прервана").arg(limit);
}

QString TDownloadThread::download()
{
    if (RequireHTTPS && !url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("адрес загрузки должен быть защищённым (https://): %1").arg(url.section(u'?', 0, 0));
    TRestDataModule http;
    int last = -1;
    bool sized = false;   // a length was announced: only then is there a percentage
    http.SetProgressHandler([this, &last, &sized](qint64 received, qint64 total) {
        sized = sized || total > 0;
        const int progress = total > 0 ? int(std::clamp<qint64>(received * 100 / total, 0, 100)) : 0;
        if (progress != last) {
            last = progress;
            emit Progress(progress);
        }
    });
    AtomicFile file(Filename, AtomicFile::Access::Keep, AtomicFile::Links::Replace);
    QCryptographicHash md5(QCryptographicHash::Md5);
    qint64 received = 0;
    bool tooLarge = false;
    QString writeError;
    http.SetBodySink([&](const char *data, qint64 size) {
        received += size;
        if (received > MaxBytes) {
            tooLarge = true;
            return false;
        }
        md5.addData(QByteArrayView(data, size));
        try {   // nothing may be thrown through the transfer library
            file.write(data, size);
        } catch (const std::exception &e) {
            writeError = QString::fromUtf8(e.what());
            return false;
        }
        return !isInterruptionRequested();
    });
    try {
        http.ExecuteHTTP("GET", url);
    } catch (const TNetError &) {
        if (tooLarge)
            return TooLargeText(MaxBytes);
        if (!writeError.isEmpty())
            return writeError;
        throw;
    }
    if (http.StatusCode() >= 300 || http.StatusCode() <= 0)
        return QString::number(http.StatusCode()) + u' ' + http.StatusText();
    if (ExpectedMD5 && ExpectedMD5->trimmed().toUpper().toLatin1() != md5.result().toHex().toUpper())
        return SumMismatchText();
    if (Signature) {
        const QString refused = TUpdatePackage::Verify(file.temporaryName(), *Signature);
        if (!refused.isEmpty())
            return refused;
    }
    file.commit();
    if (sized && last != 100)
        emit Progress(100);
    return QString();
}
