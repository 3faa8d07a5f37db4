#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// What every local database shares: the named connection definitions, the
// SQL function LowerCase (registered by the database layer on every SQLite
// connection) and the zip backups in the folder ARHIV of the data folder.
// Reads Options on every call.
class TMainDBDataModule {
public:
    TMainDBDataModule();

    // The five definitions "MIRVALT-EGAIS", "MIRVALT-KASSA", "MIRVALT-ARHIV",
    // "MIRVALT-CRPT", "MIRVALT-EDI": SQLite files in Options->BaseDir, or,
    // with Options->itsPGSQL, the PostgreSQL database Options->SQLDBName,
    // plus "MIRVALT" for the server's maintenance database. Called once per
    // process; a second call raises.
    void CreateConnectionDefs();

    // Writes a zip of the five databases and "EgaisOptions.db" to the path
    // (through AtomicFile: an old archive of that name stays whole until the
    // new one is) and then sets Options LastDBReserv. Raises on failure; no
    // copy stays in TEMP either way.
    void MakeDBReserv(const QString &archiveName);
    // Prunes old dated archives in ARHIV (six of earlier days stay), checks
    // the free space and writes "YYYY-MM-DD_HH-MM" + suffix + ".zip".
    void MakeSheduledDBReserv(const QString &suffix);

    // The lower case of LowerCase(x): Unicode rules, Cyrillic included.
    static QString FDSQLiteFunctionCalculate(const QString &value);

    // The files of an archive, in their order.
    static QStringList ReservFileNames();

    // Tests: the clock that stamps archives and LastDBReserv.
    using Clock = std::function<QDateTime()>;
    void SetClock(Clock clock);

private:
    QDateTime now() const;

    Clock m_clock;
};

extern TMainDBDataModule *MainDBDataModule;
