/*
 * Starts the log when the module is built, notes the program's start and end in it, and deletes
 * aged files from folders under the work path. Options must be set before the module is built,
 * since the log folder comes from it. The destructor writes the closing line but leaves the log
 * running; ShutdownLog is a separate step that has to come later.
 */
#include "core/maindatamodule.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Age is counted from the last change, not from the file's name, and must exceed the limit: with
// maxDays 370, a file of 370 days stays and one of 371 goes. Sub-folders are not entered.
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
                   QDateTime::currentDateTime());
}

void TMainDataModule::DeleteOldXMLFiles()
{
    DeleteOldFiles(Options->WorkPath() + QStringLiteral("XML"), QStringLiteral("*.xml"), 400,
                   QDateTime::currentDateTime());
}
