#pragma once

#include "core/settings/meminifile.h"

#include <QDateTime>
#include <QMutexLocker>
#include <mutex>
#include <QStringList>
#include <utility>
#include <vector>

// The in-memory copy of the settings behind one re-entrant lock: every
// operation holds the lock for exactly one operation on the copy.
class TThreadsafeInifile {
public:
    explicit TThreadsafeInifile(const QString &fileName);
    TThreadsafeInifile(const TThreadsafeInifile &) = delete;
    TThreadsafeInifile &operator=(const TThreadsafeInifile &) = delete;
    ~TThreadsafeInifile();

    // Compound work directly on the copy; every Lock is paired with Unlock.
    TMemIniFile *Lock();
    void Unlock();

    QString FileName() const { return m_fileName; }

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    QString ReadString(const QString &section, const QString &ident, const QString &def) const;
    void WriteString(const QString &section, const QString &ident, const QString &value);
    int ReadInteger(const QString &section, const QString &ident, int def) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    qint64 ReadInt64(const QString &section, const QString &ident, qint64 def) const;
    void WriteInt64(const QString &section, const QString &ident, qint64 value);
    bool ReadBool(const QString &section, const QString &ident, bool def) const;
    void WriteBool(const QString &section, const QString &ident, bool value);
    double ReadFloat(const QString &section, const QString &ident, double def) const;
    void WriteFloat(const QString &section, const QString &ident, double value);
    QTime ReadTime(const QString &section, const QString &ident, const QTime &def) const;
    void WriteTime(const QString &section, const QString &ident, const QTime &value);
    QDateTime ReadDate(const QString &section, const QString &ident, const QDateTime &def) const;
    void WriteDate(const QString &section, const QString &ident, const QDateTime &value);
    QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &def) const;
    void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);

    void ReadSection(const QString &section, QStringList &idents) const;
    void ReadSections(QStringList &sections) const;
    void ReadSectionValues(const QString &section, QStringList &lines) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &ident);

    // Text conversions of the typed values (no lock needed).
    static bool TextToInteger(const QString &text, qint64 &out);
    static bool TextToFloat(const QString &text, double &out);
    static QString FloatToText(double value);

protected:
    // The hot path of typed properties: names lowered once per property.
    QString readKey(const TMemIniFile::Key &key, const QString &def) const;
    bool readKeyText(const TMemIniFile::Key &key, QString &out) const;
    void writeKey(const TMemIniFile::Key &key, const QString &value);

    // Deletions since the last write-back, in order: (section, ident), an empty
    // ident erases the section. The write-back applies and clears them.
    std::vector<std::pair<QString, QString>> m_pendingDeletes;

    // A plain recursive mutex: the lock of every typed read, and half the price of QRecursiveMutex here.
    mutable std::recursive_mutex m_lock;
    TMemIniFile m_ini;

private:
    QString m_fileName;
};
