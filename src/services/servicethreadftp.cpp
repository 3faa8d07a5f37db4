// The FTP download of the service thread: soft checks, the catalogue and its
// flag, the service flag and "LoadOptions.ini" from each channel's server,
// and the channel's sales file up.
#include "services/servicethread.h"

#include "core/log.h"
#include "core/net/ftpdatamodule.h"
#include "core/settings/options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

bool TServiceThread::CheckFTPExchange()
{
    TFTPDataModule ftp;
    if (FTPTimeoutMs > 0)
        ftp.SetTransferTimeout(FTPTimeoutMs);
    bool result = true;
    for (const TExchangeParams &channel : ExchOptionsArray) {
        // Every channel is fetched; a failed one fails the run.
        if (channel.SendFTP && !LoadFilesFromFTP(ftp, channel))
            result = false;
    }
    return result;
}

bool TServiceThread::LoadFilesFromFTP(TFTPDataModule &ftp, const TExchangeParams &channel)
{
    Log().Info(QStringLiteral("Загрузка файлов с FTP"), QStringLiteral("ServiceTh"));
    // A failed connection fails the transfers that follow.
    ftp.Connect(channel);
    bool result = true;
    const QFileInfo sprav(channel.SpravFile);
    const QDir spravFolder = sprav.absoluteDir();
    // The server's file of a local path, under its base name only.
    auto fetch = [&](const QString &localPath) {
        const QString remote = QFileInfo(localPath).fileName();
        QDir().mkpath(QFileInfo(localPath).absolutePath());
        if (!ftp.LoadFile(remote, localPath))
            return false;
        ftp.DeleteFile(remote);
        return true;
    };
    if (!channel.SpravFile.isEmpty()) {
        const QString soft = spravFolder.filePath(QStringLiteral("SoftCheque"));
        QDir().mkpath(soft);
        ftp.LoadFilesOnMask(QStringLiteral("SoftCheque/*.*"), soft, true);
        // A run-time field the main thread reads: set there.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [soft] { if (Options) Options->LayOffChecksDir = soft; }, Qt::QueuedConnection);
        QDir().mkpath(spravFolder.absolutePath());
        // The catalogue came only when a file of its name did.
        result = ftp.LoadFilesOnMask(sprav.fileName(), spravFolder.absolutePath(), true) && ftp.LastLoadedCount() > 0;
    }
    // The flag only after its catalogue.
    if (result && !channel.FlagFile.isEmpty())
        fetch(channel.FlagFile);
    if (!channel.ServiceFlagFile.isEmpty())
        fetch(channel.ServiceFlagFile);
    if (!channel.ZFile.isEmpty() && QFileInfo::exists(channel.ZFile)) {
        if (ftp.SendFile(channel.ZFile))
            QFile::remove(channel.ZFile);
    }
    if (!channel.SpravFile.isEmpty())
        ftp.LoadFile(QStringLiteral("LoadOptions.ini"), spravFolder.filePath(QStringLiteral("LoadOptions.ini")));
    ftp.Disconnect();
    return result;
}
