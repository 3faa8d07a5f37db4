/*
 * Serves the program's settings from the in-memory copy m_ini, with the SQLite store m_iniFileDB
 * behind it. The catalogue is included twice: once to number the properties, once to generate
 * their keys, getters and setters. A typed getter goes through withValue, which remembers where
 * the value lies, and parsedAs, which remembers its parsed form, so a repeated read needs neither
 * lookup nor parsing. UpdateFile compares m_ini with m_stored, the last known content of the
 * store, and sends the differences and the pending deletions. The copies and slots are shared
 * state under m_lock.
 */
#include "core/settings/options.h"

#include <QSet>

#include "core/atomicfile.h"
#include "core/datetimeutils.h"
#include "core/settings/deployment.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/partnerinfo.h"
#include "core/settings/sqliteinifile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <cmath>
#include <optional>
#include <variant>
#include <stdexcept>

const char *const version = "1.15.7.1 20.02.2022 ALFA";
const char *const OptionsDB = "EgaisOptions.db";
const char *const EgaisDB = "EgaisDB.db";
const char *const KassaDB = "KassaDB.db";
const char *const CRPTDB = "MarkDB.db";
const char *const EDIDB = "EDIDB.db";
const char *const ArhivDB = "ArhivDB.db";
const char *const PARTNER_VESKADO = "Вескадо";
const char *const PARTNER_KALDORIN = "Калдорин";
const char *const DemoOrOflineInfo = "Не доступно в демо или офлайн режиме";
const char *const PF_86 = "C:\\Program Files (x86)";
const char *const PF_64 = "C:\\Program Files";

// The links are functions and not constants because their text is asked from TDeployment at each
// call.
QString UpdatesInfoLink() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("UpdatesInfoLink")); }
QString LINC_DOWNLOAD_UTM() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("LINC_DOWNLOAD_UTM")); }
QString CHECK_MARK_URL() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("CHECK_MARK_URL")); }
QString InventAboutUrl() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("InventAboutUrl")); }
QString MarkingAboutUrl() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("MarkingAboutUrl")); }
QString DriversUrl() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("DriversUrl")); }
QString EGAISHelpUrl() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("EGAISHelpUrl")); }
QString DistribURL() { return TDeployment::Value(QStringLiteral("LINKS"), QStringLiteral("DistribURL")); }

// Starts null, so whatever goes through it, FormGeometryStore for one, can run only after it has
// been assigned.
TOptions *Options = nullptr;

namespace {

// Takes the path of a file, not of a folder: "/data/cfg/a.db" gives "/data/cfg/". The test for the
// slash matters for a file in the root, whose folder is already "/".
QString folderWithSlash(const QString &path)
{
    QString p = QFileInfo(path).absolutePath();
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

bool intFromText(const QString &text, qint64 &out)
{
    return TThreadsafeInifile::TextToInteger(text, out);
}

// The Currency parser goes first so that ordinary amounts do not pass through a binary double.
// Only text it rejects is read as a float, multiplied by Scale and rounded to the nearest raw
// unit.
std::optional<Currency> parseMoney(const QString &text)
{
    Currency c;
    if (Currency::tryParse(text, c))
        return c;
    double v = 0;   // "1.5e3" and the like: whole units as a float
    if (TThreadsafeInifile::TextToFloat(text, v))
        return Currency::fromRaw(static_cast<int64_t>(std::llround(v * Currency::Scale)));
    return std::nullopt;
}

QTime timeDefault(const char *text)
{
    QTime t;
    DateTimeUtils::textToTime(QString::fromLatin1(text), t);
    return t;
}

} // namespace

// One slot per catalogue property, for the place of its value in the copy.
namespace {
// All three macros emit one name each, so the slots run from 0 without gaps and slotCount is the
// size m_slots needs. The numbers live only in memory, so the catalogue may be reordered freely.
enum OptionSlot {
#define MV_OPT(type, section, key, prop, def, flags) slot_##prop,
#define MV_OPT_ENUM(etype, section, key, prop, def, flags) slot_##prop,
#define MV_OPT_SPECIAL(type, section, key, prop, def, flags, note) slot_##prop,
#include "core/settings/optionscatalogue_all.def"   // every *.def under src, generated
#undef MV_OPT
#undef MV_OPT_ENUM
#undef MV_OPT_SPECIAL
    slotCount
};

// The key of a catalogue property with its slot.
struct SlotKey : TMemIniFile::Key {
    SlotKey(const char16_t *section, const char16_t *ident, int s)
        : TMemIniFile::Key(QString::fromUtf16(section), QString::fromUtf16(ident)), slot(s)
    {
    }
    // Index into TOptions::m_slots. It must be below slotCount, since withValue does not check it.
    int slot;
};
} // namespace

// Runs f on the value of the key, or on null when the key is absent, with the lock held
// throughout. f must therefore finish with the pointer before it returns: afterwards another
// thread may change or move the value.
template <typename F> auto TOptions::withValue(const TMemIniFile::Key &key, int slot, F f) const
{
    QMutexLocker lock(&m_lock);
    TypedSlot &s = m_slots[static_cast<size_t>(slot)];
    // The lookup is repeated only when something may have moved. An absent key is remembered too,
    // as a null pointer, and adding the key later changes the stamp and so ends that. An
    // overwritten text is seen through the old pointer.
    if (s.layout != m_ini.Layout()) {
        s.value = m_ini.FindValue(key);
        s.layout = m_ini.Layout();
    }
    return f(s.value);
}

namespace {

// The parsed form of a value as T, parsing its text only when the text
// changed since the last typed read (the copy drops the form on every write).
template <typename T, typename Parse>
std::optional<T> parsedAs(const TMemIniFile::Value &v, Parse parse)
{
    // This also matches when the inner optional is empty: text already known not to read as T is
    // not parsed again on each call.
    if (const auto *p = std::get_if<std::optional<T>>(&v.parsed))
        return *p;
    std::optional<T> result = parse(v.text);
    // There is room for one typed form, so reading the same value as another type replaces it. The
    // write goes through a const reference to a mutable member, which is why the caller must hold
    // the lock.
    v.parsed = result;
    return result;
}

std::optional<qint64> parseInteger(const QString &text)
{
    qint64 n = 0;
    return intFromText(text, n) ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> parseFloat(const QString &text)
{
    double d = 0;
    return TThreadsafeInifile::TextToFloat(text, d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    QTime t;
    return DateTimeUtils::textToTime(text, t) ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    QDateTime t;
    return DateTimeUtils::textToDateTime(text, t) ? std::optional<QDateTime>(t) : std::nullopt;
}

} // namespace

// Typed reads and writes of the catalogue's accessor types.
struct OptionAccess {
    // The default stands in for both a missing key and a text that does not parse as T. The result
    // is returned by value, so nothing refers to the copy once the lock is released.
    template <typename T, typename Parse>
    static T read(const TOptions &o, const SlotKey &k, const T &def, Parse parse)
    {
        return o.withValue(k, k.slot, [&](const TMemIniFile::Value *v) {
            if (!v)
                return def;
            const std::optional<T> p = parsedAs<T>(*v, parse);
            return p ? *p : def;
        });
    }
    // Read as an integer, so each number except 0 means true: "1" and "2" are true, "0" is false.
    static bool readBool(const TOptions &o, const SlotKey &k, bool def)
    {
        return read<qint64>(o, k, def ? 1 : 0, parseInteger) != 0;
    }
    static int readInt(const TOptions &o, const SlotKey &k, int def)
    {
        return static_cast<int>(read<qint64>(o, k, def, parseInteger));
    }
    // Strings need no parsing, so they take the plain key and pass by the slots.
    static QString readStr(const TOptions &o, const TMemIniFile::Key &k, const QString &def)
    {
        return o.readKey(k, def);
    }
    static double readFloat(const TOptions &o, const SlotKey &k, double def)
    {
        return read<double>(o, k, def, parseFloat);
    }
    static Currency readMoney(const TOptions &o, const SlotKey &k, Currency def)
    {
        return read<Currency>(o, k, def, parseMoney);
    }
    static QTime readTime(const TOptions &o, const SlotKey &k, const QTime &def)
    {
        return read<QTime>(o, k, def, parseTime);
    }
    static QDateTime readDateTime(const TOptions &o, const SlotKey &k, const QDateTime &def)
    {
        return read<QDateTime>(o, k, def, parseDateTime);
    }
    static void write(TOptions &o, const TMemIniFile::Key &k, const QString &text) { o.writeKey(k, text); }
};

namespace {

// The texts must be ones that readBool takes as integers.
QString toText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString toText(int v) { return QString::number(v); }
QString toText(const QString &v) { return v; }
QString toText(double v) { return TThreadsafeInifile::FloatToText(v); }
QString toText(const Currency &v) { return v.toPlainString(); }
QString toText(const QTime &v) { return DateTimeUtils::timeToText(v); }
// Each date that counts as zero is written in one form, so equal "no date" values also compare
// equal as text in UpdateFile.
QString toText(const QDateTime &v) { return DateTimeUtils::dateTimeToText(DateTimeUtils::isZero(v) ? DateTimeUtils::zeroDateTime() : v); }

// These turn the default as the catalogue spells it into a value of the property's type, chosen by
// pasting the type name. The DateTime one ignores its argument: such properties start at the zero
// date.
#define MV_DEF_Bool(def) (def)
#define MV_DEF_Int(def) (def)
#define MV_DEF_Str(def) QStringLiteral(def)
#define MV_DEF_Float(def) (def)
#define MV_DEF_Money(def) Currency::fromString(QStringLiteral(def))
#define MV_DEF_Time(def) timeDefault(def)
#define MV_DEF_DateTime(def) DateTimeUtils::zeroDateTime()

#define MV_READ_Bool OptionAccess::readBool
#define MV_READ_Int OptionAccess::readInt
#define MV_READ_Str OptionAccess::readStr
#define MV_READ_Float OptionAccess::readFloat
#define MV_READ_Money OptionAccess::readMoney
#define MV_READ_Time OptionAccess::readTime
#define MV_READ_DateTime OptionAccess::readDateTime

} // namespace

// For a property Foo this makes key_Foo(), Foo() and SetFoo(). Key and default are local statics,
// built at the first call and then reused, so the names are lowered once; the language makes that
// first construction thread-safe.
#define MV_OPT(type, section, key, prop, def, flags)                                        \
    static const SlotKey &key_##prop()                                                      \
    {                                                                                       \
        static const SlotKey k(u"" section, u"" key, slot_##prop);                          \
        return k;                                                                           \
    }                                                                                       \
    MvOpt_##type TOptions::prop() const                                                     \
    {                                                                                       \
        static const MvOpt_##type d = MV_DEF_##type(def);                                   \
        return MV_READ_##type(*this, key_##prop(), d);                                      \
    }                                                                                       \
    void TOptions::Set##prop(const MvOpt_##type &value) { OptionAccess::write(*this, key_##prop(), toText(value)); }
// The enumerator is stored as its number, so renumbering an enum changes the meaning of settings
// already saved.
#define MV_OPT_ENUM(etype, section, key, prop, def, flags)                                  \
    static const SlotKey &key_##prop()                                                      \
    {                                                                                       \
        static const SlotKey k(u"" section, u"" key, slot_##prop);                          \
        return k;                                                                           \
    }                                                                                       \
    etype TOptions::prop() const { return static_cast<etype>(OptionAccess::readInt(*this, key_##prop(), def)); } \
    void TOptions::Set##prop(etype value) { OptionAccess::write(*this, key_##prop(), toText(static_cast<int>(value))); }
// Generates the key only; getter and setter are written by hand further down. The catalogue's
// default is not used here, so the getter has to state it itself.
#define MV_OPT_SPECIAL(type, section, key, prop, def, flags, note)                          \
    static const SlotKey &key_##prop()                                                      \
    {                                                                                       \
        static const SlotKey k(u"" section, u"" key, slot_##prop);                          \
        return k;                                                                           \
    }
#include "core/settings/optionscatalogue_all.def"   // every *.def under src, generated
#undef MV_OPT
#undef MV_OPT_ENUM
#undef MV_OPT_SPECIAL

// ---- construction and persistence

TOptions::TOptions(const QString &fileName, const QByteArray &key) : TThreadsafeInifile(fileName + QStringLiteral(".ini"))
{
    // The first number of each entry equals its position, and GetNalogName looks up by position,
    // so keep the order when adding one. The last number is the rate; -1 keeps "without VAT" apart
    // from the 0% rate.
    NDSList = {
        {0, QStringLiteral("НДС 0%"), 0},
        {1, QStringLiteral("НДС 10%"), 10},
        {2, QStringLiteral("НДС 20%"), 20},
        {3, QStringLiteral("Без НДС"), -1},
    };
    // Must come before the first typed read, because withValue indexes the vector without a check.
    m_slots.resize(slotCount);
    m_iniFileDB = std::make_unique<TSQLiteIniFile>(fileName, key);
    {
        QMutexLocker lock(&m_lock);
        // The plain ini beside the store is outside text too: it goes in as an import.
        TMemIniFile plain;
        // Leaves m_ini empty, so that what the plain ini held can return only through the filter
        // in importText.
        std::swap(plain, m_ini);
        // importText takes m_lock again while it is held here, so the mutex has to be a recursive
        // one.
        importText(plain);
        m_iniFileDB->Export(m_ini, QString(), true);
        // m_stored receives the store's content without the values of the plain ini. Those the
        // store lacks therefore count as changed, and the next UpdateFile writes them.
        m_iniFileDB->Export(m_stored, QString(), true);
    }
    FWorkPath = folderWithSlash(FileName());
    FRealPath = QCoreApplication::applicationDirPath() + '/';
    FTEMPPath = FWorkPath + QStringLiteral("TEMP");
    PartnerInfo = std::make_unique<TPartnerInfo>();
    // Comes last because it reads settings, which have to be in m_ini by now.
    LoadPartnerInfo(*PartnerInfo);
}

// Deleting what the unique_ptr members own needs the complete types, which the includes above
// provide.
TOptions::~TOptions() = default;

// Writes the difference between m_ini and m_stored to the store. The comparison walks only what
// m_ini holds, so a removed key is not noticed by it: removals reach the store through
// m_pendingDeletes alone. The lock is held to the end so that no write can slip in between the
// comparison and the new m_stored.
void TOptions::UpdateFile()
{
    QMutexLocker lock(&m_lock);
    // A key under a deletion goes back whole even when unchanged: the
    // deletion runs first.
    QSet<QString> erased, deleted;
    for (const auto &d : m_pendingDeletes) {
        // A pair without a key name stands for the whole section. Names are lowered on both sides,
        // since the settings match without regard to case.
        if (d.second.isEmpty())
            erased.insert(d.first.toLower());
        else
            deleted.insert(d.first.toLower() + QLatin1Char('\n') + d.second.toLower());
    }
    TMemIniFile changed;
    QStringList sections, idents;
    m_ini.ReadSections(sections);
    for (const QString &section : sections) {
        const bool sectionErased = erased.contains(section.toLower());
        m_ini.ReadSection(section, idents);
        for (const QString &ident : idents) {
            const QString value = m_ini.ReadString(section, ident, QString());
            if (sectionErased || deleted.contains(section.toLower() + QLatin1Char('\n') + ident.toLower()) ||
                !m_stored.ValueExists(section, ident) || m_stored.ReadString(section, ident, QString()) != value)
                changed.WriteString(section, ident, value);
        }
    }
    m_iniFileDB->Import(changed, QString(), m_pendingDeletes);
    // Cleared only after Import has returned. If it throws, the deletions and m_stored stay as
    // they were, and the next call sends the same changes again.
    m_pendingDeletes.clear();
    m_stored = m_ini;
}

// Writes the settings as UTF-8 text in the form that LoadFromText reads, leaving out part of them,
// so the result is no full copy of the store.
void TOptions::SaveToFile(const QString &fileName)
{
    QStringList sections, idents;
    ReadSections(sections);
    QByteArray text;
    for (const QString &section : sections) {
        // Leaves out nameless sections, those whose name starts with a digit, and PARTNER in any
        // letter case: "0123" is skipped, "KASSA" is written.
        if (section.isEmpty() || (section[0] >= '0' && section[0] <= '9') ||
            section.compare(QLatin1String("PARTNER"), Qt::CaseInsensitive) == 0)
            continue;
        text += "\n[" + section.toUtf8() + "]\n";
        ReadSection(section, idents);
        for (const QString &ident : idents) {
            if (IsSecretOptionKey(ident))
                continue;   // passwords and tokens never leave the encrypted store
            text += ident.toUtf8() + '=' + ReadString(section, ident, QString()).toUtf8() + '\n';
        }
    }
    AtomicFile::save(fileName, text);
}

// A missing file is no error: it counts as empty text, which imports nothing, though UpdateFile
// still runs. A file that exists but cannot be opened throws before a setting is touched.
void TOptions::LoadFromFile(const QString &fileName)
{
    QString text;
    QFile f(fileName);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Не удалось прочитать файл " + fileName + ": " + f.errorString()).toStdString());
        text = QString::fromUtf8(f.readAll());
    }
    LoadFromText(text);
}

// Merges the text into the settings: keys it does not name keep their values. It is parsed into an
// object of its own because SetText clears its target first. UpdateFile then stores the result at
// once.
void TOptions::LoadFromText(const QString &text)
{
    TMemIniFile source;
    source.SetText(text);
    importText(source);
    UpdateFile();
}

void TOptions::importText(const TMemIniFile &source)
{
    QMutexLocker lock(&m_lock);
    QStringList sections, idents;
    source.ReadSections(sections);
    for (const QString &section : sections) {
        // Named as the store will name it at the next start, then filtered.
        const QString target = TSQLiteIniFile::StrippedSection(section);
        if (target.isEmpty())
            continue;
        // The source is asked by its own spelling of the section, while m_ini is written under the
        // stripped one. If two source sections strip to the same name, they merge and the later
        // value wins.
        source.ReadSection(section, idents);
        for (const QString &ident : idents) {
            // Imported text must not change the engineer password or the update source.
            if (IsImportProtectedOptionKey(target, ident))
                continue;
            m_ini.WriteString(target, ident, source.ReadString(section, ident, QString()));
        }
    }
}

// ---- properties that differ from the plain pattern

bool TOptions::UseMarkir() const
{
    return OptionAccess::readBool(*this, key_UseMarkir(), false);
}

void TOptions::SetUseMarkir(bool value)
{
    OptionAccess::write(*this, key_UseMarkir(), toText(value));
}

// A stored 0 reads as 1, the same as a missing key, so callers never get 0.
int TOptions::LastSmenaNumber() const
{
    const int n = OptionAccess::readInt(*this, key_LastSmenaNumber(), 1);
    return n == 0 ? 1 : n;
}

void TOptions::SetLastSmenaNumber(int value)
{
    OptionAccess::write(*this, key_LastSmenaNumber(), toText(value));
}

// A three-character value gets '1' as its fourth: "011" reads as "0111". The stored text is not
// changed by this.
QString TOptions::FR2ProductType() const
{
    QString v = OptionAccess::readStr(*this, key_FR2ProductType(), QStringLiteral("0111"));
    if (v.size() < 4)
        v += '1';
    return v;
}

void TOptions::SetFR2ProductType(const QString &value)
{
    OptionAccess::write(*this, key_FR2ProductType(), value);
}

bool TOptions::UseCrashMode() const
{
    return OptionAccess::readBool(*this, key_UseCrashMode(), false);
}

void TOptions::SetUseCrashMode(bool value)
{
    OptionAccess::write(*this, key_UseCrashMode(), toText(value));
    // Switching the permission off also ends the mode itself, which would otherwise stay on.
    // Switching it on leaves the mode as it is.
    if (!value)
        SetCrashMode(false);
}

bool TOptions::UseNonFiscalMode() const
{
    return OptionAccess::readBool(*this, key_UseNonFiscalMode(), false);
}

void TOptions::SetUseNonFiscalMode(bool value)
{
    OptionAccess::write(*this, key_UseNonFiscalMode(), toText(value));
    // As with the crash mode: the mode may not outlast its permission.
    if (!value)
        SetNonFiscalMode(false);
}

// The setting holds the speed itself, such as 9600, and not the enumerator's number, so the two
// conversions must stay each other's inverse.
TBaudRate TOptions::ScanerComSpeed() const
{
    return BaudRateFromNumber(OptionAccess::readInt(*this, key_ScanerComSpeed(), 9600), br9600);
}

void TOptions::SetScanerComSpeed(TBaudRate value)
{
    OptionAccess::write(*this, key_ScanerComSpeed(), toText(BaudRateToNumber(value)));
}

// ---- counters

int TOptions::nextCounter(const TMemIniFile::Key &key)
{
    QMutexLocker lock(&m_lock);
    qint64 n = 0;
    const QString *v = m_ini.Find(key);
    if (!v || !intFromText(*v, n))
        n = 0;
    ++n;
    m_ini.Write(key, QString::number(n));
    return static_cast<int>(n);
}

// Moves a counter forward, never back. With 15 stored, 12 changes nothing, while 20 is written and
// the next number drawn is 21.
void TOptions::raiseCounter(const TMemIniFile::Key &key, qint64 sent)
{
    QMutexLocker lock(&m_lock);
    qint64 n = 0;
    const QString *v = m_ini.Find(key);
    if (!v || !intFromText(*v, n))
        n = 0;
    if (sent > n)
        m_ini.Write(key, QString::number(sent));
}

void TOptions::RaiseLastTTNNumber(int Sent) { raiseCounter(key_LastTTNNumber(), Sent); }
void TOptions::RaiseLastActNumber(int Sent) { raiseCounter(key_LastActNumber(), Sent); }

int TOptions::NextLastCheckNumber() { return nextCounter(key_LastCheckNumber()); }
int TOptions::NextLastTTNNumber() { return nextCounter(key_LastTTNNumber()); }
int TOptions::NextLastActNumber() { return nextCounter(key_LastActNumber()); }
int TOptions::NextLastInventNumber() { return nextCounter(key_LastInventNumber()); }
int TOptions::NextLastOpenBottleNumber() { return nextCounter(key_LastOpenBottleNumber()); }
int TOptions::NextMarkDocLastNumber() { return nextCounter(key_MarkDocLastNumber()); }

bool TOptions::itsTorvel() const
{
    return PartnerCod() == QStringLiteral("Торвель");
}

bool TOptions::itsZaryana() const
{
    return PartnerCod() == QStringLiteral("Заряна");
}

// ---- VAT list

QString TOptions::GetNalogName(int index) const
{
    if (index < 0 || index >= static_cast<int>(NDSList.size()))
        return QString();
    return NDSList[static_cast<size_t>(index)].fName;
}

void TOptions::FillNDSList(QStringList &strings) const
{
    strings.clear();
    for (const TNDS &n : NDSList)
        strings.append(n.fName);
}

// ---- partner contacts

void TOptions::LoadPartnerInfo(TPartnerInfo &info) const
{
    const QString section = QStringLiteral("PARTNER");
    // The deployment value replaces only a missing key; a contact stored as empty stays empty.
    auto value = [&](const char *key) {
        return ReadString(section, QString::fromLatin1(key), TDeployment::Value(section, QString::fromLatin1(key)));
    };
    // Here an empty stored text counts as missing too, so the password and the download link fall
    // back to the deployment value in both cases.
    auto valueNotEmpty = [&](const char *key) {
        const QString v = value(key);
        return v.isEmpty() ? TDeployment::Value(section, QString::fromLatin1(key)) : v;
    };
    info.fPartnerCod = PartnerCod();
    info.fPartnerName = value("PartnerName");
    info.fSupportMail = value("SupportMail");
    info.fSupportInfo = value("SupportInfo");
    info.fPartnerSite = value("PartnerSite");
    info.fSuperPass = valueNotEmpty("SuperPass");
    info.fUpdateDownloadLink = valueNotEmpty("UpdateDownloadLink");
}

// The partner code is not written, although LoadPartnerInfo fills it in: it is a setting with its
// own accessor.
void TOptions::SavePartnerInfo(const TPartnerInfo &info)
{
    const QString section = QStringLiteral("PARTNER");
    WriteString(section, QStringLiteral("PartnerName"), info.fPartnerName);
    WriteString(section, QStringLiteral("UpdateDownloadLink"), info.fUpdateDownloadLink);
    WriteString(section, QStringLiteral("SupportMail"), info.fSupportMail);
    WriteString(section, QStringLiteral("SupportInfo"), info.fSupportInfo);
    WriteString(section, QStringLiteral("PartnerSite"), info.fPartnerSite);
    WriteString(section, QStringLiteral("SuperPass"), info.fSuperPass);
}

// ---- payment methods

QString TOptions::GetPayMethodName(int n) const
{
    const QString v = ReadString(QStringLiteral("KASSA"), QStringLiteral("PayMethod") + QString::number(n), QString());
    if (!v.isEmpty())
        return v;
    switch (n) {
    case -2: return QStringLiteral("ПРЕДОПЛАТА");
    case -1: return QStringLiteral("КРЕДИТ");
    case 0: return QStringLiteral("НАЛИЧНЫЕ");
    case 1: return QStringLiteral("БЕЗНАЛИЧНЫЕ");
    default: return QString();
    }
}

void TOptions::SetPayMethodName(int n, const QString &name)
{
    WriteString(QStringLiteral("KASSA"), QStringLiteral("PayMethod") + QString::number(n), name);
}

// Without a stored number each method maps to itself: 3 gives 3.
int TOptions::GetPayMethodNum(int n) const
{
    return ReadInteger(QStringLiteral("KASSA"), QStringLiteral("PayMethodNum") + QString::number(n), n);
}

void TOptions::SetPayMethodNum(int n, int value)
{
    WriteInteger(QStringLiteral("KASSA"), QStringLiteral("PayMethodNum") + QString::number(n), value);
}

// ---- per-section time stamps

QDateTime TOptions::GetRestsDate(const QString &section, int n) const
{
    return ReadDateTime(section, QStringLiteral("RestsDate") + QString::number(n), DateTimeUtils::zeroDateTime());
}

void TOptions::SetRestsDate(const QString &section, int n, const QDateTime &value)
{
    WriteDateTime(section, QStringLiteral("RestsDate") + QString::number(n), value);
}

QDateTime TOptions::GetMarksRequestDate(const QString &section) const
{
    return ReadDateTime(section, QStringLiteral("MarksRequestDate"), DateTimeUtils::zeroDateTime());
}

void TOptions::SetMarksRequestDate(const QString &section, const QDateTime &value)
{
    WriteDateTime(section, QStringLiteral("MarksRequestDate"), value);
}

QDateTime TOptions::GetEDIIncomingRequestDate(const QString &section) const
{
    return ReadDateTime(section, QStringLiteral("EDIIncomingRequestDate"), DateTimeUtils::zeroDateTime());
}

void TOptions::SetEDIIncomingRequestDate(const QString &section, const QDateTime &value)
{
    WriteDateTime(section, QStringLiteral("EDIIncomingRequestDate"), value);
}

QDateTime TOptions::GetEDIOutgoingRequestDate(const QString &section) const
{
    return ReadDateTime(section, QStringLiteral("EDIOutgoingRequestDate"), DateTimeUtils::zeroDateTime());
}

void TOptions::SetEDIOutgoingRequestDate(const QString &section, const QDateTime &value)
{
    WriteDateTime(section, QStringLiteral("EDIOutgoingRequestDate"), value);
}

// ---- product-kind flags

bool TOptions::ProductTypeFlag(const QString &flags, int productType, bool alcoholAndBeerOnly)
{
    int pos;
    switch (productType) {
    case ptAlcohol: pos = 0; break;
    case ptBeer: pos = 1; break;
    case ptNotAlcohol:
        // For settings that concern only alcohol and beer the third position is not looked at,
        // whatever it holds.
        if (alcoholAndBeerOnly)
            return false;
        pos = 2;
        break;
    default: return false;
    }
    return pos < flags.size() && flags[pos] == '1';
}

bool TOptions::isProductTypeAccepted(int productType) const
{
    return ProductTypeFlag(AcceptedProductTypes(), productType, false);
}

bool TOptions::isProductTypeCreateAccepted(int productType) const
{
    return ProductTypeFlag(CanCreateProductTypes(), productType, false);
}

bool TOptions::isProductTypeAlcoRestsControl(int productType) const
{
    return ProductTypeFlag(AlcoRestsControlProductTypes(), productType, true);
}

bool TOptions::isProductTypeAlcoTimeControl(int productType) const
{
    return ProductTypeFlag(AlcSaleTimeControlProductTypes(), productType, true);
}

bool TOptions::isProductTypeRestsControl(int productType, bool hasExchangeCode) const
{
    const QString flags = RestsControlProductTypes();
    // The fourth flag exempts products without an exchange code: "1111" controls alcohol only when
    // it has the code, "1110" and "111" control it either way.
    if (flags.size() >= 4 && flags[3] == '1' && !hasExchangeCode)
        return false;
    return ProductTypeFlag(flags, productType, false);
}

// ---- sale windows (in milliseconds of the day; a window past midnight runs into the next day)

namespace {
constexpr qint64 DayMs = 86400000;
// An invalid time counts as midnight, so the windows below need no case for it.
qint64 ms(const QTime &t) { return t.isValid() ? t.msecsSinceStartOfDay() : 0; }
}

// Both ends belong to a window within one day: with 9:00 to 21:00, a sale at exactly 21:00 is
// still inside.
bool TOptions::itsAlcoTime(const QTime &time) const
{
    const qint64 from = ms(AlcSaleFrom());
    const qint64 to = ms(AlcSaleTo());
    qint64 t = ms(time);
    qint64 end = to;
    // A window past midnight gets its end moved a day on, and early times move with it. For 22:00
    // to 6:00 the end becomes 108000000; 2:00 is 7200000, below 21600000, so it becomes 93600000
    // and lies inside. 12:00 is not moved and stays below the start of 79200000.
    if (from > to) {
        end = to + DayMs;
        if (to > t)
            t += DayMs;
    }
    return from <= t && t <= end;
}

// Unlike itsAlcoTime, both ends lie outside, so equal bounds such as 0:00 to 0:00 match no moment.
// Only the time of day counts; the date is ignored.
bool TOptions::itsNonFiscalTime(const QDateTime &moment) const
{
    const qint64 from = ms(NonFiscalModeFrom());
    const qint64 to = ms(NonFiscalModeTo());
    qint64 t = ms(moment.time());
    qint64 end = to;
    if (from > to) {
        end = to + DayMs;
        if (to > t)
            t += DayMs;
    }
    return from < t && t < end;
}

// Sets the alcohol sale hours from the first two characters of the KPP, its region code, replacing
// whatever was set before. With open-bottle sales on, an empty KPP or a region not listed, the
// hours stay as they are.
void TOptions::SetSalesTime()
{
    if (UseOpenBottle())
        return;
    const QString kpp = KassaKPP();
    if (kpp.isEmpty())
        return;
    const QString region = kpp.left(2);
    if (region == QLatin1String("22")) {
        SetAlcSaleFrom(QTime(9, 0));
        SetAlcSaleTo(QTime(21, 0));
    } else if (region == QLatin1String("54")) {
        SetAlcSaleFrom(QTime(9, 0));
        SetAlcSaleTo(QTime(22, 0));
    } else if (region == QLatin1String("04")) {
        SetAlcSaleFrom(QTime(10, 0));
        SetAlcSaleTo(QTime(23, 0));
    }
}
