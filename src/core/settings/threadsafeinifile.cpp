/*
 * Stores each setting as text and turns it into numbers, flags, dates or times only on the way in
 * and out. The typed reads and writes go through ReadString and WriteString, which take the lock,
 * so the conversion itself runs outside it. Text that is missing or does not convert gives the
 * caller's default. Erasing also queues the removed names in m_pendingDeletes under the same lock,
 * for the write-back to apply. Nothing here writes to disk.
 */
#include "core/settings/threadsafeinifile.h"

#include "core/datetimeutils.h"

#include <QFile>
#include <QMutexLocker>
#include <cmath>

TThreadsafeInifile::TThreadsafeInifile(const QString &fileName) : m_fileName(fileName)
{
    // A file that is missing or cannot be opened leaves the copy empty, and no error is reported.
    QFile f(fileName);
    if (f.exists() && f.open(QIODevice::ReadOnly))
        m_ini.SetText(QString::fromUtf8(f.readAll()));
}

TThreadsafeInifile::~TThreadsafeInifile() = default;

// The pointer may be used only until the matching Unlock. The same thread can still call the other
// methods in between, because the mutex is recursive. Removing something directly through the
// pointer queues no deletion, unlike DeleteKey and EraseSection.
TMemIniFile *TThreadsafeInifile::Lock()
{
    m_lock.lock();
    return &m_ini;
}

void TThreadsafeInifile::Unlock()
{
    // Must run on the thread that called Lock; after nested Locks only the last Unlock lets other
    // threads in.
    m_lock.unlock();
}

// On failure out keeps its old value.
bool TThreadsafeInifile::TextToInteger(const QString &text, qint64 &out)
{
    // Plain decimal text is by far the common case: read it without copies.
    const qsizetype n = text.size();
    // Eighteen digits stay below the qint64 limit of about 9.22e18, so the loop needs no overflow
    // check. Longer text goes to toLongLong, which reports overflow as a failure.
    if (n > 0 && n <= 18) {
        const QChar *p = text.constData();
        qsizetype i = p[0] == '-' ? 1 : 0;
        // A lone "-" has no digits and must not read as 0; it falls through and fails below.
        if (i < n) {
            qint64 v = 0;
            for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
                v = v * 10 + (p[i].unicode() - '0');
            // Stopping early, as at the "a" of "12a" or the blank of " 5", drops the partial value
            // and leaves the decision to the slower path: " 5" gives 5, "12a" fails.
            if (i == n) {
                out = p[0] == '-' ? -v : v;
                return true;
            }
        }
    }
    const QString s = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    // Hexadecimal is accepted in two spellings: "0x1F" and "$1F" both give 31.
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toLongLong(&ok, 16);
    else if (s.startsWith('$'))
        v = s.mid(1).toLongLong(&ok, 16);
    else
        v = s.toLongLong(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

bool TThreadsafeInifile::TextToFloat(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);   // C locale: '.' only
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString TThreadsafeInifile::FloatToText(double value)
{
    // Fifteen significant digits keep the text short: 0.1 is "0.1", and the sum 0.1 + 0.2 is
    // written as "0.3".
    return QString::number(value, 'g', 15);
}

// Tells a missing key (false, out untouched) from one stored with empty text, which readKey cannot
// do.
bool TThreadsafeInifile::readKeyText(const TMemIniFile::Key &key, QString &out) const
{
    QMutexLocker lock(&m_lock);
    const QString *v = m_ini.Find(key);
    if (!v)
        return false;
    // Copied while locked, since the pointer leads into the shared copy and another thread's write
    // could change the text.
    out = *v;
    return true;
}

QString TThreadsafeInifile::readKey(const TMemIniFile::Key &key, const QString &def) const
{
    QMutexLocker lock(&m_lock);
    const QString *v = m_ini.Find(key);
    return v ? *v : def;
}

void TThreadsafeInifile::writeKey(const TMemIniFile::Key &key, const QString &value)
{
    QMutexLocker lock(&m_lock);
    m_ini.Write(key, value);
}

bool TThreadsafeInifile::SectionExists(const QString &section) const
{
    QMutexLocker lock(&m_lock);
    return m_ini.SectionExists(section);
}

bool TThreadsafeInifile::ValueExists(const QString &section, const QString &ident) const
{
    QMutexLocker lock(&m_lock);
    return m_ini.ValueExists(section, ident);
}

QString TThreadsafeInifile::ReadString(const QString &section, const QString &ident, const QString &def) const
{
    QMutexLocker lock(&m_lock);
    return m_ini.ReadString(section, ident, def);
}

void TThreadsafeInifile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    QMutexLocker lock(&m_lock);
    m_ini.WriteString(section, ident, value);
}

int TThreadsafeInifile::ReadInteger(const QString &section, const QString &ident, int def) const
{
    return static_cast<int>(ReadInt64(section, ident, def));
}

void TThreadsafeInifile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

qint64 TThreadsafeInifile::ReadInt64(const QString &section, const QString &ident, qint64 def) const
{
    qint64 v = def;
    // The empty text used for a missing key never converts, so missing, empty and malformed values
    // all end in def.
    return TextToInteger(ReadString(section, ident, QString()), v) ? v : def;
}

void TThreadsafeInifile::WriteInt64(const QString &section, const QString &ident, qint64 value)
{
    WriteString(section, ident, QString::number(value));
}

bool TThreadsafeInifile::ReadBool(const QString &section, const QString &ident, bool def) const
{
    qint64 v = 0;
    // Any non-zero integer counts as true, "-1" included; a word such as "true" is not a number
    // and gives def.
    return TextToInteger(ReadString(section, ident, QString()), v) ? v != 0 : def;
}

void TThreadsafeInifile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TThreadsafeInifile::ReadFloat(const QString &section, const QString &ident, double def) const
{
    double v = def;
    return TextToFloat(ReadString(section, ident, QString()), v) ? v : def;
}

void TThreadsafeInifile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, FloatToText(value));
}

QTime TThreadsafeInifile::ReadTime(const QString &section, const QString &ident, const QTime &def) const
{
    QTime t;
    return DateTimeUtils::textToTime(ReadString(section, ident, QString()), t) ? t : def;
}

void TThreadsafeInifile::WriteTime(const QString &section, const QString &ident, const QTime &value)
{
    WriteString(section, ident, DateTimeUtils::timeToText(value));
}

QDateTime TThreadsafeInifile::ReadDate(const QString &section, const QString &ident, const QDateTime &def) const
{
    QDate d;
    return DateTimeUtils::textToDate(ReadString(section, ident, QString()), d) ? QDateTime(d, QTime(0, 0)) : def;
}

void TThreadsafeInifile::WriteDate(const QString &section, const QString &ident, const QDateTime &value)
{
    // The time of day is dropped, so ReadDate returns the same day at midnight.
    WriteString(section, ident, DateTimeUtils::dateToText(value.date()));
}

QDateTime TThreadsafeInifile::ReadDateTime(const QString &section, const QString &ident, const QDateTime &def) const
{
    QDateTime v;
    return DateTimeUtils::textToDateTime(ReadString(section, ident, QString()), v) ? v : def;
}

void TThreadsafeInifile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, DateTimeUtils::dateTimeToText(value));
}

void TThreadsafeInifile::ReadSection(const QString &section, QStringList &idents) const
{
    QMutexLocker lock(&m_lock);
    m_ini.ReadSection(section, idents);
}

void TThreadsafeInifile::ReadSections(QStringList &sections) const
{
    QMutexLocker lock(&m_lock);
    m_ini.ReadSections(sections);
}

void TThreadsafeInifile::ReadSectionValues(const QString &section, QStringList &lines) const
{
    QMutexLocker lock(&m_lock);
    m_ini.ReadSectionValues(section, lines);
}

void TThreadsafeInifile::EraseSection(const QString &section)
{
    QMutexLocker lock(&m_lock);
    QString stored, unused;
    // The names are looked up before the erase, while the section can still be found, and queued
    // as StoredNames returns them.
    if (m_ini.StoredNames(section, QString(), stored, unused))
        m_pendingDeletes.emplace_back(stored, QString());
    m_ini.EraseSection(section);
}

void TThreadsafeInifile::DeleteKey(const QString &section, const QString &ident)
{
    QMutexLocker lock(&m_lock);
    QString storedSection, storedIdent;
    // A later write of the same key need not cancel this entry: TSQLiteIniFile::Import runs its
    // deletions before it adds values, so the new value survives.
    if (m_ini.StoredNames(section, ident, storedSection, storedIdent))
        m_pendingDeletes.emplace_back(storedSection, storedIdent);
    m_ini.DeleteKey(section, ident);
}
