/*
 * Registers the database connections and makes zip backups of the SQLite files and the settings
 * file. One table of definitions drives the connection names, the list of file names and the order
 * inside the archive. MakeSheduledDBReserv removes old archives, checks the free space and calls
 * MakeDBReserv, which copies the files into TEMP, packs the copies and records the time. Failures
 * on the way are thrown as std::runtime_error, but a scheduled backup returns quietly when its
 * folder cannot be made and only logs when the disk is low. Options must be filled in before any
 * of this runs, since it decides between SQLite and PostgreSQL and gives the folders.
 */
#include "program/maindbdatamodule.h"

#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/db/connection.h"
#include "core/db/connectiondefs.h"
#include "core/db/sqliteengine.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>
#include <zip.h>

TMainDBDataModule *MainDBDataModule = nullptr;

namespace {

struct Definition {
    const char *name;
    // Holds the address of the file name constant and not its value, so the table does not depend
    // on constants of another source file being initialised first.
    const char *const *file;
};

// In the order of the archive.
const Definition definitions[] = {
    {"MIRVALT-EGAIS", &EgaisDB}, {"MIRVALT-KASSA", &KassaDB}, {"MIRVALT-ARHIV", &ArhivDB},
    {"MIRVALT-CRPT", &CRPTDB},   {"MIRVALT-EDI", &EDIDB},
};

// Counts archives from earlier days only; those changed today come on top.
constexpr int KeptArchives = 6;
constexpr qint64 MinFreeMB = 100;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

db::ConnectionDef postgresDef(const QString &database)
{
    return db::ConnectionDef::postgres(Options->SQLServer, Options->SQLPort, Options->SQLUser,
                                       Options->SQLPassword, database);
}

// The copies in TEMP go whatever happens.
class TempCopies {
public:
    ~TempCopies()
    {
        for (const QString &f : m_files)
            QFile::remove(f);
    }
    void add(const QString &file) { m_files.append(file); }

private:
    QStringList m_files;
};

// libzip reads the source files in zip_close, not when they are added, so the copies must stay on
// disk until this function returns.
void writeZipTo(const QString &path, const QString &archiveName, const QStringList &names, const QStringList &files)
{
    int err = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const QString msg = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        fail(QStringLiteral("Ошибка создания архива %1: %2").arg(archiveName, msg));
    }
    auto abandon = [&](const QString &what) {
        // The message is fetched before zip_discard, which frees the archive handle it belongs to.
        const QString msg = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        fail(QStringLiteral("Ошибка записи архива %1 (%2): %3").arg(archiveName, what, msg));
    };
    for (int i = 0; i < names.size(); ++i) {
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(files[i]).constData(), 0, 0);
        if (!source)
            abandon(names[i]);
        const zip_int64_t index =
            zip_file_add(zip, names[i].toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // On success the archive owns the source; it is freed here only because the add
            // failed.
            zip_source_free(source);
            abandon(names[i]);
        }
        if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
            abandon(names[i]);
    }
    // A failed zip_close leaves the handle open, so abandon can still read the error and discard
    // it.
    if (zip_close(zip) < 0)
        abandon(QString());
}

// libzip fills the writer's temporary file by path; the archive is renamed
// into place only when it is whole and synced.
void writeZip(const QString &archiveName, const QStringList &names, const QStringList &files)
{
    // An archive without entries is no file at all for libzip.
    if (names.isEmpty())
        fail(QStringLiteral("Резервная копия не сделана: нет файлов для архива ") + archiveName);
    AtomicFile archive(archiveName);
    archive.writeWith([&](const QString &temporaryName) { writeZipTo(temporaryName, archiveName, names, files); });
    archive.commit();
}

} // namespace

TMainDBDataModule::TMainDBDataModule() = default;

QString TMainDBDataModule::FDSQLiteFunctionCalculate(const QString &value)
{
    return db::SqliteEngine::lowerCase(value);
}

// This is the full list; an archive can hold fewer files, as MakeDBReserv skips some that do not
// exist.
QStringList TMainDBDataModule::ReservFileNames()
{
    QStringList names;
    for (const Definition &d : definitions)
        names << QString::fromUtf8(*d.file);
    names << QString::fromUtf8(OptionsDB);
    return names;
}

void TMainDBDataModule::SetClock(Clock clock)
{
    m_clock = std::move(clock);
}

// Uses the clock given to SetClock, or the system time when none or an empty one was set.
QDateTime TMainDBDataModule::now() const
{
    return m_clock ? m_clock() : DateTimeUtils::Now();
}

void TMainDBDataModule::CreateConnectionDefs()
{
    // Every SQLite definition carries the busy time-out, so writers wait for
    // a lock instead of failing at once.
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    const bool pg = Options->itsPGSQL;
    const QDir baseDir(Options->BaseDir);
    for (const Definition &d : definitions) {
        const QString name = QString::fromLatin1(d.name);
        // With PostgreSQL each name leads to the same database, so code that asks for a connection
        // by name works unchanged in both modes.
        if (pg)
            defs.add(name, postgresDef(Options->SQLDBName));
        else
            defs.add(name, db::ConnectionDef::sqlite(baseDir.filePath(QString::fromUtf8(*d.file))));
    }
    if (pg) {
        // This definition goes to the server's standard "postgres" database, so it can be used
        // even when the program's own database does not exist yet.
        db::ConnectionDef server = postgresDef(QStringLiteral("postgres"));
        server.createFunctions = false;
        defs.add(QStringLiteral("MIRVALT"), server);
    }
}

void TMainDBDataModule::MakeDBReserv(const QString &archiveName)
{
    const QString temp = Options->TEMPPath();
    if (!QDir().mkpath(temp))
        fail(QStringLiteral("Резервная копия не сделана: не удалось создать папку ") + temp);

    const bool pg = Options->itsPGSQL;
    const QDir baseDir(Options->BaseDir);
    const QDir tempDir(temp);
    // Declared outside the loop and before writeZip, so the copies last until the archive is
    // written and are removed on an exception as well.
    TempCopies copies;
    QStringList names, files;
    bool leftOut = false;
    for (const Definition &d : definitions) {
        const QString name = QString::fromUtf8(*d.file);
        const QString source = baseDir.filePath(name);
        // With PostgreSQL the SQLite files may not exist; they are not made.
        if (pg && !QFileInfo::exists(source)) {
            leftOut = true;
            continue;
        }
        const QString copy = tempDir.filePath(name);
        // Registered before the backup starts, so a copy that breaks off halfway is removed too.
        copies.add(copy);
        db::Connection connection(db::ConnectionDef::sqlite(source));
        connection.backupTo(copy);
        names << name;
        files << copy;
    }

    const QString options = QString::fromUtf8(OptionsDB);
    const QString optionsSource = Options->WorkPath() + options;
    if (QFileInfo::exists(optionsSource)) {
        // The settings store replaces its file by rename, so one read of
        // the file is one whole version of it.
        const QString copy = tempDir.filePath(options);
        copies.add(copy);
        // QFile::copy does not overwrite, so a copy left from an earlier run would make it fail.
        QFile::remove(copy);
        QFile source(optionsSource);
        if (!source.copy(copy))
            fail(QStringLiteral("Ошибка копирования файла %1: %2").arg(optionsSource, source.errorString()));
        names << options;
        files << copy;
    }

    writeZip(archiveName, names, files);
    if (leftOut)
        Log().Warn(QStringLiteral("Базы данных PostgreSQL не входят в резервную копию ") + archiveName,
                   QStringLiteral("MakeDBReserv"));
    // Reached only when the archive is in place; each failure above throws, and the recorded time
    // stays that of the last good backup.
    Options->SetLastDBReserv(now());
}

void TMainDBDataModule::MakeSheduledDBReserv(const QString &suffix)
{
    // Taken once, so the date that spares today's archives and the name of the new one agree even
    // when the run passes midnight.
    const QDateTime started = now();
    const QString arhiv = Options->WorkPath() + QStringLiteral("ARHIV");
    if (!QDir().mkpath(arhiv))
        return;

    QDir dir(arhiv);
    dir.setNameFilters({QStringLiteral("*.zip")});
    dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive);
    QStringList dated;
    for (const QFileInfo &fi : dir.entryInfoList()) {
        const QString name = fi.fileName();
        // Accepts names shaped like yyyy-MM-dd, with dashes at positions 4 and 7; the length test
        // comes first so that both positions exist. Other zip files in the folder are left alone,
        // and so are archives changed today.
        if (name.size() > 12 && name[4] == u'-' && name[7] == u'-' && fi.lastModified().date() != started.date())
            dated << name;
    }
    // Names that begin with year, month and day sort by age, oldest first. With 8 names the loop
    // removes those at 0 and 1 and stops at 2, because 2 + 6 is not below 8.
    std::sort(dated.begin(), dated.end());
    for (qsizetype i = 0; i + KeptArchives < dated.size(); ++i)
        if (!dir.remove(dated[i]))
            fail(QStringLiteral("Не удалось удалить старую резервную копию ") + dir.filePath(dated[i]));

    // Measured after the old archives are gone, so the space they freed counts.
    if (DiskFreeMB(arhiv) < MinFreeMB) {
        Log().Error(QStringLiteral("Резервная копия не сделана. На диске С менее 100МБ"),
                    QStringLiteral("MakeSheduledDBReserv"));
        return;
    }
    // The suffix goes after the date and time, which keeps the beginning of the name in the shape
    // that the cleanup above recognises.
    MakeDBReserv(dir.filePath(started.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + suffix +
                              QStringLiteral(".zip")));
}
