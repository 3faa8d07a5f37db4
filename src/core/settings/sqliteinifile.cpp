/*
 * Keeps settings as section, name and value entries in an SQLite database reached through m_db.
 * Typed values share one path: writers turn them into text for WriteString, readers convert what
 * ReadString returns and fall back to def when the conversion rejects it. Streams bypass that path
 * and are stored as non-text bytes, compressed by the object's level. Export and Import exchange
 * entries with a TMemIniFile, and their file name overloads go through one too.
 */
#include "core/settings/sqliteinifile.h"

#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/settings/meminifile.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/threadsafeinifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>
#include <stdexcept>

namespace {

// Characters up to U+0020 are cut from both ends, then an empty name becomes a file beside the
// program: for /opt/shop/kassa it is /opt/shop/kassa_IniFile.db.
QString normaliseName(const QString &fileName)
{
    QString name = fileName;
    while (!name.isEmpty() && name.front().unicode() <= ' ')
        name.remove(0, 1);
    while (!name.isEmpty() && name.back().unicode() <= ' ')
        name.chop(1);
    if (name.isEmpty()) {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        name = exe.absolutePath() + '/' + exe.completeBaseName() + QStringLiteral("_IniFile");
    }
    // ":memory:" is SQLite's name for an in-memory database; it has no suffix either, so without
    // this test it would become a file called ":memory:.db". A name such as options.ini keeps its
    // own suffix.
    if (name != QLatin1String(":memory:") && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".db");
    return name;
}

int zlibLevel(TStreamCompressionLevel level)
{
    switch (level) {
    case sclFastest: return Z_BEST_SPEED;
    case sclDefault: return Z_DEFAULT_COMPRESSION;
    case sclMax: return Z_BEST_COMPRESSION;
    case sclNone: break;
    }
    return Z_NO_COMPRESSION;
}

// Returns true only when the zlib stream reaches its end. ReadStream takes false to mean data
// stored without compression, so false is a normal outcome; out may then hold a partial result and
// must not be used.
bool inflateAll(const QByteArray &in, QByteArray &out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = static_cast<uInt>(in.size());
    char buf[8192];
    int rc = Z_OK;
    out.clear();
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buf, static_cast<qsizetype>(sizeof buf - zs.avail_out));
        // All input is used and the buffer still has room, so no more output can come. A full
        // buffer is different: inflate may hold more output, and the next pass fetches it.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;   // truncated stream
            break;
        }
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

} // namespace

TSQLiteIniFile::TSQLiteIniFile(const QString &fileName, const QByteArray &key)
    : TSQLiteIniFile(fileName, key, sclMax)
{
}

TSQLiteIniFile::TSQLiteIniFile(const QString &fileName, const QByteArray &key, TStreamCompressionLevel level)
    : m_fileName(normaliseName(fileName)), m_level(level)
{
    m_db = std::make_unique<TFDSQLiteIniFileDB>(m_fileName, key);
}

TSQLiteIniFile::~TSQLiteIniFile() = default;

// def stands in only for a missing entry: a stored empty string is returned as empty.
QString TSQLiteIniFile::ReadString(const QString &section, const QString &ident, const QString &def)
{
    QByteArray v;
    bool isText = true;
    if (!m_db->ReadValue(section, ident, v, isText))
        return def;
    return QString::fromUtf8(v);
}

void TSQLiteIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    m_db->WriteValue(section, ident, value.toUtf8(), true);
}

int TSQLiteIniFile::ReadInteger(const QString &section, const QString &ident, int def)
{
    qint64 v = def;
    return TThreadsafeInifile::TextToInteger(ReadString(section, ident, QString()), v) ? static_cast<int>(v) : def;
}

void TSQLiteIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

// Any non-zero number counts as true, so 2 reads as true although WriteBool writes only 1 and 0.
bool TSQLiteIniFile::ReadBool(const QString &section, const QString &ident, bool def)
{
    qint64 v = 0;
    return TThreadsafeInifile::TextToInteger(ReadString(section, ident, QString()), v) ? v != 0 : def;
}

void TSQLiteIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QDateTime TSQLiteIniFile::ReadDate(const QString &section, const QString &ident, const QDateTime &def)
{
    QDate d;
    return DateTimeUtils::textToDate(ReadString(section, ident, QString()), d) ? QDateTime(d, QTime(0, 0)) : def;
}

void TSQLiteIniFile::WriteDate(const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, DateTimeUtils::dateToText(value.date()));
}

QDateTime TSQLiteIniFile::ReadDateTime(const QString &section, const QString &ident, const QDateTime &def)
{
    QDateTime v;
    return DateTimeUtils::textToDateTime(ReadString(section, ident, QString()), v) ? v : def;
}

void TSQLiteIniFile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    WriteString(section, ident, DateTimeUtils::dateTimeToText(value));
}

double TSQLiteIniFile::ReadFloat(const QString &section, const QString &ident, double def)
{
    double v = def;
    return TThreadsafeInifile::TextToFloat(ReadString(section, ident, QString()), v) ? v : def;
}

void TSQLiteIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, TThreadsafeInifile::FloatToText(value));
}

QTime TSQLiteIniFile::ReadTime(const QString &section, const QString &ident, const QTime &def)
{
    QTime t;
    return DateTimeUtils::textToTime(ReadString(section, ident, QString()), t) ? t : def;
}

void TSQLiteIniFile::WriteTime(const QString &section, const QString &ident, const QTime &value)
{
    WriteString(section, ident, DateTimeUtils::timeToText(value));
}

void TSQLiteIniFile::ReadSection(const QString &section, QStringList &idents)
{
    m_db->ReadSection(section, idents);
}

void TSQLiteIniFile::ReadSections(QStringList &sections)
{
    m_db->ReadSections(QString(), sections);
}

void TSQLiteIniFile::ReadSections(const QString &prefix, QStringList &sections)
{
    m_db->ReadSections(prefix, sections);
}

void TSQLiteIniFile::ReadSectionValues(const QString &section, QStringList &lines)
{
    m_db->ReadSectionValues(section, lines);
}

void TSQLiteIniFile::EraseSection(const QString &section)
{
    m_db->EraseSection(section);
}

void TSQLiteIniFile::DeleteKey(const QString &section, const QString &ident)
{
    m_db->DeleteKey(section, ident);
}

bool TSQLiteIniFile::ValueExists(const QString &section, const QString &ident)
{
    return m_db->ValueExists(section, ident);
}

bool TSQLiteIniFile::SectionExists(const QString &section)
{
    return m_db->SectionExists(section);
}

int TSQLiteIniFile::ReadStrings(const QString &section, const QString &name, QStringList &strings, bool append)
{
    if (!append)
        strings.clear();
    const QStringList values = m_db->ReadValuesLike(section, name);
    strings.append(values);
    return static_cast<int>(values.size());
}

void TSQLiteIniFile::WriteStrings(const QString &section, const QString &name, const QStringList &strings)
{
    // Old entries go first: writing 3 strings over 5 would otherwise leave name3 and name4 behind
    // for ReadStrings. Deleting and writing share one transaction, since a stop in between would
    // lose the list.
    m_db->inTransaction([&] {
        m_db->DeleteKeysLike(section, name);
        for (int i = 0; i < strings.size(); ++i)
            WriteString(section, name + QString::number(i), strings[i]);
    });
}

// Tries to decompress whatever the current level is, so entries written with another level still
// read. Bytes that are not a complete zlib stream come back as stored; a missing entry gives an
// empty array.
QByteArray TSQLiteIniFile::ReadStream(const QString &section, const QString &name)
{
    QByteArray stored;
    bool isText = false;
    if (!m_db->ReadValue(section, name, stored, isText))
        return QByteArray();
    QByteArray out;
    return inflateAll(stored, out) ? out : stored;
}

void TSQLiteIniFile::WriteStream(const QString &section, const QString &name, const QByteArray &data)
{
    QByteArray value = data;
    if (m_level != sclNone) {
        // size goes in as the capacity and comes out as the length used. compressBound covers the
        // worst case, when data grows, and the second resize cuts off the unused tail.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        value.resize(static_cast<qsizetype>(size));
        if (compress2(reinterpret_cast<Bytef *>(value.data()), &size,
                      reinterpret_cast<const Bytef *>(data.constData()), static_cast<uLong>(data.size()),
                      zlibLevel(m_level)) != Z_OK)
            throw std::runtime_error("Ошибка сжатия данных");
        value.resize(static_cast<qsizetype>(size));
    }
    m_db->WriteValue(section, name, value, false);
}

void TSQLiteIniFile::SaveToFile(const QString &section, const QString &name, const QString &fileName)
{
    AtomicFile::save(fileName, ReadStream(section, name));
}

void TSQLiteIniFile::LoadFromFile(const QString &section, const QString &name, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Не удалось открыть файл " + fileName + ": " + f.errorString()).toStdString());
    WriteStream(section, name, f.readAll());
}

// With stripPath, shops/1/KASSA is written as KASSA; sections that differ only in their path
// therefore land in one target section.
void TSQLiteIniFile::Export(TMemIniFile &target, const QString &prefix, bool stripPath)
{
    QStringList sections;
    ReadSections(prefix, sections);
    for (const QString &section : sections) {
        const QString targetSection = stripPath ? StrippedSection(section) : section;
        const bool hadPath = targetSection != section;
        QStringList lines;
        m_db->ReadSectionValues(section, lines);
        for (const QString &line : lines) {
            // Splits at the first '=', so a value may contain more of them: Link=a=b gives Link
            // and a=b.
            const int eq = line.indexOf('=');
            const QString ident = line.left(eq);
            // Protected options are held back only if a path was really cut off; a section without
            // '/' is exported whole even with stripPath.
            if (hadPath && IsImportProtectedOptionKey(targetSection, ident))
                continue;
            target.WriteString(targetSection, ident, line.mid(eq + 1));
        }
    }
}

// The text is built completely before the save, so an exception while reading leaves the target
// file as it was.
void TSQLiteIniFile::Export(const QString &fileName, const QString &prefix, bool stripPath)
{
    TMemIniFile ini;
    Export(ini, prefix, stripPath);
    QStringList sections, lines;
    ini.ReadSections(sections);
    QByteArray text;
    for (const QString &s : sections) {
        text += '[' + s.toUtf8() + "]\n";
        ini.ReadSectionValues(s, lines);
        for (const QString &l : lines)
            text += l.toUtf8() + '\n';
        text += '\n';
    }
    AtomicFile::save(fileName, text);
}

// The prefixes shops/1 and shops/1/ both put KASSA into shops/1/KASSA; an empty prefix keeps the
// section names as they are.
void TSQLiteIniFile::Import(const TMemIniFile &source, const QString &prefix, const Deletions &deletions)
{
    QString p = prefix.trimmed();
    if (!p.isEmpty() && !p.endsWith('/'))
        p += '/';
    m_db->inTransaction([&] {
        // Deletions come before the writes, so an entry named in both ends up with the source's
        // value. A pair with an empty second part removes the whole section.
        for (const auto &d : deletions) {
            if (d.second.isEmpty())
                m_db->EraseSection(p + d.first);
            else
                m_db->DeleteKey(p + d.first, d.second);
        }
        QStringList sections, idents;
        source.ReadSections(sections);
        for (const QString &section : sections) {
            source.ReadSection(section, idents);
            for (const QString &ident : idents)
                WriteString(p + section, ident, source.ReadString(section, ident, QString()));
        }
    });
}

// Keeps what follows the last '/': a/b/KASSA gives KASSA, and a/ gives an empty name.
QString TSQLiteIniFile::StrippedSection(const QString &section)
{
    const qsizetype slash = section.lastIndexOf('/');
    return slash >= 0 ? section.mid(slash + 1) : section;
}

// Reads the file as UTF-8, the encoding Export writes.
void TSQLiteIniFile::Import(const QString &fileName, const QString &prefix)
{
    TMemIniFile ini;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        ini.SetText(QString::fromUtf8(f.readAll()));
    Import(ini, prefix);
}
