/*
 * Runs the log for the life of the module and offers static services on top of the global Options:
 * purging old files, exchange files and UTM updates. The constructor already reads Options to open
 * the log, so Options must exist before the module. For the exchange, LoadExchangeFilesFromFTP
 * brings the files into local folders and HaveExchangeData looks for them there. For updates,
 * ReadyToUpdateUTM compares versions from updates.ini and leaves the check of the installer's hash
 * to isNewUTMDonloaded. The static services keep no state in the module, and they read the options
 * or the ini file again on each call.
 */
#include "program/maindatamodule.h"

#include "core/datetimeutils.h"
#include "core/settings/deviceparams.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/settings/meminifile.h"
#include "core/net/ftpdatamodule.h"
#include "core/net/internetdatamodule.h"
#include "core/settings/formgeometrystore.h"
#include "core/settings/options.h"
#include "core/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

// The constructor does not set this pointer; whoever creates the module assigns it.
TMainDataModule *MainDataModule = nullptr;

TMainDataModule::TMainDataModule(QObject *parent) : QObject(parent)
{
    DataModuleCreate();
}

TMainDataModule::~TMainDataModule()
{
    DataModuleDestroy();
}

void TMainDataModule::DataModuleCreate()
{
    const QString logs = Options->WorkPath() + QStringLiteral("Logs");
    // Made before InitLog, so that the log has a folder to go to on a first start.
    QDir().mkpath(logs);
    InitLog(logs);
    Log().Info(QStringLiteral("Запуск МИРВАЛТ/") + QString::fromUtf8(version), QString());
}

void TMainDataModule::DataModuleDestroy()
{
    Log().Info(QStringLiteral("Закрытие МИРВАЛТ/") + QString::fromUtf8(version), QString());
}

void TMainDataModule::OnException(const QString &message)
{
    Log().Error(message, QStringLiteral("ERROR"));
}

// The age comes from the time of last change and must exceed the limit: with 370, a file 370 days
// old stays and one of 371 days goes. Subfolders are not entered, and a missing folder gives an
// empty list.
void TMainDataModule::DeleteOldFiles(const QString &folder, const QString &mask, int maxDays, const QDateTime &now)
{
    const QFileInfoList files = QDir(folder).entryInfoList({mask}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : files) {
        if (fi.isHidden())
            continue;
        if (DateTimeUtils::daysBetween(now, fi.lastModified()) > maxDays)
            QFile::remove(fi.absoluteFilePath());   // a file that stays is simply left
    }
}

void TMainDataModule::DeleteOldLOGFiles()
{
    DeleteOldFiles(Options->WorkPath() + QStringLiteral("Logs"), QStringLiteral("*.*"), 370,
                   DateTimeUtils::Now());
}

void TMainDataModule::DeleteOldXMLFiles()
{
    DeleteOldFiles(Options->WorkPath() + QStringLiteral("XML"), QStringLiteral("*.xml"), 400,
                   DateTimeUtils::Now());
}

namespace {

const QString LoadOptionsFile = QStringLiteral("LoadOptions.ini");

// Creates the folder as a side effect and returns it with a slash at the end, so callers append
// the file name directly.
QString updatesFolder()
{
    const QString folder = Options->WorkPath() + QStringLiteral("UPDATES");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

// A missing or unreadable file gives an empty ini, and callers then get the defaults they pass to
// ReadString.
TMemIniFile readUpdatesIni()
{
    TMemIniFile ini;
    QFile file(updatesFolder() + QStringLiteral("updates.ini"));
    if (file.open(QIODevice::ReadOnly))
        ini.SetText(QString::fromUtf8(file.readAll()));
    return ini;
}

// LoadFile tells a file that is not on the server from a failed transfer
// only by its error text.
bool notOnServer(const TFTPDataModule &ftp)
{
    // The text must match the start of the message TFTPDataModule sets. If the two drift apart, a
    // file that is merely absent will count as a failed transfer.
    return ftp.LastError().startsWith(QStringLiteral("Файл не найден"));
}

} // namespace

void TMainDataModule::LoadFormGeometry(const QString &section, UiGeometry::TFormGeometry &g)
{
    FormGeometryStore::Load(section, g);
}

void TMainDataModule::SaveFormGeometry(const QString &section, const UiGeometry::TFormGeometry &g, bool minimized)
{
    FormGeometryStore::Save(section, g, minimized);
}

bool TMainDataModule::ChannelHasData(const TExchangeParams &channel)
{
    // The download fetches the flag file after the catalogue files, so its presence here means
    // that the catalogue came first.
    if (channel.FlagFile.isEmpty() || channel.SpravFile.isEmpty() || !QFileInfo(channel.FlagFile).isFile())
        return false;
    const QFileInfo sprav(channel.SpravFile);
    // The name part of SpravFile may be a mask, so the folder is listed with it as a filter
    // instead of testing one path.
    return !QDir(sprav.absolutePath()).entryList({sprav.fileName()}, QDir::Files).isEmpty();
}

bool TMainDataModule::HaveExchangeData()
{
    TExchangeParams channel;
    if (Options->UseExchange()) {
        Options->LoadExchangeParams(1, channel);
        if (ChannelHasData(channel))
            return true;
    }
    if (Options->UseExchange2()) {
        Options->LoadExchangeParams(2, channel);
        if (ChannelHasData(channel))
            return true;
    }
    return false;
}

// Loads the catalogue files, then the flag, then LoadOptions.ini, each step only if the one before
// it succeeded. A channel that does not use FTP has nothing to load and counts as a success.
bool TMainDataModule::LoadChannelFilesFromFTP(TFTPDataModule &ftp, int n)
{
    TExchangeParams channel;
    Options->LoadExchangeParams(n, channel);
    if (!channel.SendFTP)
        return true;
    if (!ftp.Connect(channel))
        return false;

    // Two separate answers: result says whether the next step may run, failed says whether the
    // channel is reported as bad. If the flag file is not on the server, result turns false and
    // LoadOptions.ini is skipped, yet failed stays false and the method returns true.
    bool failed = false;
    bool result = false;
    const QFileInfo sprav(channel.SpravFile);
    const QString spravFolder = sprav.absolutePath();
    if (!channel.SpravFile.isEmpty()) {
        QDir().mkpath(spravFolder);
        // Local names are reduced to safe base names inside the folder.
        result = ftp.LoadFilesOnMask(sprav.fileName(), spravFolder, true);
        failed = !result;
    }
    // Each file goes from the server only once it is here.
    auto fetch = [&](const QString &remoteName, const QString &localFile) {
        if (ftp.LoadFile(remoteName, localFile)) {
            // A file that cannot be deleted on the server marks the channel as failed, but it has
            // arrived, so the following steps still run.
            if (!ftp.DeleteFile(remoteName))
                failed = true;
            return true;
        }
        if (!notOnServer(ftp))
            failed = true;
        return false;
    };
    if (result && !channel.FlagFile.isEmpty()) {
        const QFileInfo flag(channel.FlagFile);
        QDir().mkpath(flag.absolutePath());
        result = fetch(flag.fileName(), channel.FlagFile);
    }
    if (result && !channel.SpravFile.isEmpty())
        fetch(LoadOptionsFile, QDir(spravFolder).filePath(LoadOptionsFile));
    // The same ftp object serves the second channel next, which connects with its own parameters.
    ftp.Disconnect();
    return !failed;
}

bool TMainDataModule::LoadExchangeFilesFromFTP()
{
    try {
        TFTPDataModule ftp;
        bool ok = true;
        // The call stands before "&& ok" on purpose: the other way round, a failure of channel 1
        // would keep channel 2 from being loaded at all.
        if (Options->UseExchange())
            ok = LoadChannelFilesFromFTP(ftp, 1) && ok;
        if (Options->UseExchange2())
            ok = LoadChannelFilesFromFTP(ftp, 2) && ok;
        return ok;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("FTP"));
        return false;
    }
}

bool TMainDataModule::isNewUTMDonloaded()
{
    const QString exe = updatesFolder() + QStringLiteral("UTM.exe");
    if (!QFileInfo(exe).isFile())
        return false;
    const QString hash = readUpdatesIni().ReadString(QStringLiteral("UTM"), QStringLiteral("HASH"), QString());
    try {
        // Case and blanks around the stored hash do not matter.
        return FileMD5(exe).toUpper() == hash.trimmed().toUpper();
    } catch (const std::exception &) {
        return false;   // an unreadable installer is no update
    }
}

// The quick checks come first, and the installer is read in full for its hash only when all of
// them pass.
bool TMainDataModule::ReadyToUpdateUTM(const QString &currentVersion, bool checkAuto)
{
    const QString exe = updatesFolder() + QStringLiteral("UTM.exe");
    if (!QFileInfo(exe).isFile())
        return false;
    const TMemIniFile ini = readUpdatesIni();
    const QString section = QStringLiteral("UTM");
    // The current version is also the default, so a missing LastVersion means no update. Versions
    // are compared only for equality: with "1.2" installed, a LastVersion of "1.1" counts as an
    // update too.
    if (ini.ReadString(section, QStringLiteral("LastVersion"), currentVersion) == currentVersion)
        return false;
    bool number = false;
    const int autoValue = ini.ReadString(section, QStringLiteral("AutoUpdate"), QString()).trimmed().toInt(&number);
    // Only a number other than 0 turns automatic updating on; a word such as "true" does not. The
    // setting matters only when checkAuto is set.
    const bool autoUpdate = number && autoValue != 0;
    if (checkAuto && !autoUpdate)
        return false;
    return isNewUTMDonloaded();
}

bool TMainDataModule::RestartUTMMaster()
{
    const bool started =
        RunProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/UTMManager.exe"), QStringLiteral("repair"));
    Log().Info(started ? QStringLiteral("Запущено восстановление УТМ") : QStringLiteral("Перезапуск УТМ недоступен"),
               QStringLiteral("RestartUTM"));
    return started;
}

// Only picks the text for the answer of RestartUTMMaster and starts nothing, so the caller decides
// where to show it.
QString TMainDataModule::RestartUTMMasterResult(bool started)
{
    return started ? QStringLiteral("Запущено восстановление УТМ. Подождите несколько минут, пока УТМ перезапустится")
                   : QStringLiteral("Перезапуск УТМ с этого компьютера недоступен: программа управления УТМ здесь не "
                                    "запускается.\r\nПерезапустите службу УТМ на компьютере, где он установлен");
}

// Auto changes only the parameter passed to the manager. The installer is not checked here; that
// is the work of ReadyToUpdateUTM.
bool TMainDataModule::UpdateUTMMaster(bool Auto)
{
    const bool started = RunProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/UTMManager.exe"),
                                    Auto ? QStringLiteral("update auto") : QStringLiteral("update"));
    Log().Info(started ? QStringLiteral("Запущено обновление УТМ") : QStringLiteral("Обновление УТМ недоступно"),
               QStringLiteral("UpdateUTM"));
    return started;
}

QString TMainDataModule::UpdateUTMMasterResult(bool started)
{
    return started ? QStringLiteral("Запущено обновление УТМ. Подождите несколько минут, пока УТМ обновится")
                   : QStringLiteral("Обновление УТМ с этого компьютера недоступно: программа управления УТМ здесь не "
                                    "запускается.\r\nУстановите загруженное обновление на компьютере, где установлен УТМ");
}

bool TMainDataModule::CheckInternet()
{
    TInternetDataModule http;
    return http.isConnectedToInternet();
}
