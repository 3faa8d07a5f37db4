#pragma once

#include "core/settings/fdsqliteinifiledb.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TMemIniFile;

enum TStreamCompressionLevel { sclNone, sclFastest, sclDefault, sclMax };

// An ini file (sections of named text values) kept in an encrypted SQLite
// database with the tables SECTIONS and KEYS. Not thread-safe: the settings
// object touches it only under its own lock.
class TSQLiteIniFile {
public:
    TSQLiteIniFile(const QString &fileName, const QByteArray &key);
    TSQLiteIniFile(const QString &fileName, const QByteArray &key, TStreamCompressionLevel level);
    ~TSQLiteIniFile();

    QString FileName() const { return m_fileName; }
    TFDSQLiteIniFileDB &Database() { return *m_db; }

    QString ReadString(const QString &section, const QString &ident, const QString &def);
    void WriteString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int def);
    void WriteInteger(const QString &section, const QString &ident, int value);
    bool ReadBool(const QString &section, const QString &ident, bool def);
    void WriteBool(const QString &section, const QString &ident, bool value);
    QDateTime ReadDate(const QString &section, const QString &ident, const QDateTime &def);
    void WriteDate(const QString &section, const QString &ident, const QDateTime &value);
    QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &def);
    void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);
    double ReadFloat(const QString &section, const QString &ident, double def);
    void WriteFloat(const QString &section, const QString &ident, double value);
    QTime ReadTime(const QString &section, const QString &ident, const QTime &def);
    void WriteTime(const QString &section, const QString &ident, const QTime &value);

    void ReadSection(const QString &section, QStringList &idents);
    void ReadSections(QStringList &sections);
    void ReadSections(const QString &prefix, QStringList &sections);
    void ReadSectionValues(const QString &section, QStringList &lines);
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);
    void UpdateFile() {}   // every write is already in the file
    bool ValueExists(const QString &section, const QString &ident);
    bool SectionExists(const QString &section);

    int ReadStrings(const QString &section, const QString &name, QStringList &strings, bool append);
    void WriteStrings(const QString &section, const QString &name, const QStringList &strings);
    QByteArray ReadStream(const QString &section, const QString &name);
    void WriteStream(const QString &section, const QString &name, const QByteArray &data);
    void SaveToFile(const QString &section, const QString &name, const QString &fileName);
    void LoadFromFile(const QString &section, const QString &name, const QString &fileName);

    // File -> target, adding and overwriting only. With stripPath a section
    // name loses its path (StrippedSection); a section that had a path cannot
    // supply a key that an import may not set (IsImportProtectedOptionKey).
    void Export(TMemIniFile &target, const QString &prefix, bool stripPath);
    void Export(const QString &fileName, const QString &prefix, bool stripPath);
    // Source -> file in one transaction. The deletions (section, ident; an
    // empty ident erases the section) run first, in the same transaction, so a
    // removed key does not come back at the next start.
    using Deletions = std::vector<std::pair<QString, QString>>;
    void Import(const TMemIniFile &source, const QString &prefix, const Deletions &deletions = {});
    void Import(const QString &fileName, const QString &prefix);

    // A section name as a stripping export gives it back: "a/b/KASSA" and
    // "/KASSA" are "KASSA". Whatever writes outside text into the settings
    // reduces names with this first, so a value reads the same after a restart.
    static QString StrippedSection(const QString &section);

private:
    QString m_fileName;
    std::unique_ptr<TFDSQLiteIniFileDB> m_db;
    TStreamCompressionLevel m_level = sclMax;
};
