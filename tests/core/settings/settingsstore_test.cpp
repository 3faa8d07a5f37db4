/*
 * Drives the settings store from the outside: the ini-style calls over an SQLite database, the
 * sealed file that holds it, and the key that opens the file. Tests that check what was stored
 * close the first store before opening a second on the same path, so the values must come from the
 * file. Tests of names, types and triggers use ":memory:" and need no disk. The start-up tests
 * follow one path: resolve the key, open the file with it, and turn an exception from either step
 * into the message for the user.
 */
#include "core/settings/encryptedfile.h"
#include "core/settings/meminifile.h"
#include "core/settings/optionskey.h"
#include "core/settings/sqliteinifile.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <memory>

namespace {

// The tests count on the same key from each call: a store is closed and opened again with a second
// call, and the start-up cases put the same text into the environment so that both sides arrive at
// one key.
QByteArray testKey()
{
    return EncryptedFile::keyFromText(kit::testKeyHex());
}

// Lists the schema as "type:name" strings, such as "table:KEYS". The sort is on the joined text,
// so indexes come before tables and tables before triggers; an expected list has to be written in
// that order.
QStringList schemaObjects(TSQLiteIniFile &ini)
{
    QStringList names;
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(ini.Database().handle(), "select type || ':' || name from sqlite_master order by 1", -1, &s,
                       nullptr);
    // The text returned for a column belongs to the statement and is valid only until the next
    // step, so each name is copied into a QString at once.
    while (sqlite3_step(s) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return names;
}

} // namespace

// Creates the file, compares its full schema, and opens it a second time. The comparison is exact,
// so adding or renaming a table, index or trigger means changing the list here too.
TEST(SettingsStore, NewFileHasSchemaAndOpensTwice)
{
    kit::TempDir dir;
    const QString path = dir.filePath("EgaisOptions.db");
    {
        // The block ends the life of the first store, so the second one below opens a file that
        // nobody holds.
        TSQLiteIniFile ini(path, testKey());
        EXPECT_EQ(schemaObjects(ini),
                  QStringList({"index:IDX_KEYS_NK", "index:IDX_SECTIONS_NK", "table:KEYS", "table:SECTIONS",
                               "trigger:KEYS_AD", "trigger:SECTIONS_AD", "trigger:SECTIONS_AU"}));
        ini.WriteString("KASSA", "KassaINN", "7701234567");
    }
    TSQLiteIniFile again(path, testKey());   // the schema script runs again without failing
    EXPECT_EQ(again.ReadString("KASSA", "KassaINN", ""), "7701234567");
}

// Looks at the raw bytes on disk first, then tries the file with another key.
TEST(SettingsStore, FileIsSealedAndRefusesWrongKey)
{
    kit::TempDir dir;
    const QString path = dir.filePath("EgaisOptions.db");
    {
        TSQLiteIniFile ini(path, testKey());
        ini.WriteString("SYNC", "SyncPass", "very-secret-text");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // Three different traces of an unsealed database: the text an SQLite file starts with, a
    // stored value, and a table name from the schema.
    EXPECT_FALSE(raw.contains("SQLite format"));
    EXPECT_FALSE(raw.contains("very-secret-text"));
    EXPECT_FALSE(raw.contains("SECTIONS"));

    try {
        // The constructor itself has to throw. A store that opened and failed only at the first
        // read would end in FAIL().
        TSQLiteIniFile wrong(path, EncryptedFile::keyFromText("another key"));
        FAIL() << "a wrong key must not open the file";
    } catch (const std::exception &e) {
        // Only a fragment of the message is compared, so the wording around it may change. The
        // bytes are UTF-8, hence fromUtf8() before the search.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("Неверный ключ"), -1) << e.what();
    }
    // The refused opening must leave no temporary file next to the settings.
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
}

// A file that begins like an ordinary SQLite database is refused as well: the store takes its own
// sealed form only and does not fall back to opening a plain database.
TEST(SettingsStore, NotASettingsFileIsRefused)
{
    kit::TempDir dir;
    const QString path = dir.filePath("EgaisOptions.db");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SQLite format 3\0 some plain bytes that are not ours");
    f.close();
    EXPECT_THROW(TSQLiteIniFile(path, testKey()), std::runtime_error);
}

// Checks both directions. Deleting the only key of A removes section A; erasing section B removes
// its keys One and Two. Afterwards the list of sections is empty.
TEST(SettingsStore, TriggersKeepSectionsInStepWithKeys)
{
    TSQLiteIniFile ini(":memory:", QByteArray());
    ini.WriteString("A", "One", "1");
    ini.WriteString("B", "One", "1");
    ini.WriteString("B", "Two", "2");
    ini.DeleteKey("A", "One");
    EXPECT_FALSE(ini.SectionExists("A"));   // the last key took its section along
    ini.EraseSection("B");
    EXPECT_FALSE(ini.ValueExists("B", "Two"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
}

// A second write to the same name must change the existing row: the id taken before it has to
// match the id after it, while the value goes from "1" to "2". Names are compared with case, so
// "kassa" does not find "KASSA" and the default comes back.
TEST(SettingsStore, UpdateKeepsKeyIdAndNamesAreCaseExact)
{
    TSQLiteIniFile ini(":memory:", QByteArray());
    ini.WriteString("KASSA", "Key", "1");
    const qint64 id = ini.Database().GetKeyID(ini.Database().GetSectionID("KASSA"), "Key");
    ini.WriteString("KASSA", "Key", "2");
    EXPECT_EQ(ini.Database().GetKeyID(ini.Database().GetSectionID("KASSA"), "Key"), id);
    EXPECT_EQ(ini.ReadString("KASSA", "Key", ""), "2");
    EXPECT_EQ(ini.ReadString("kassa", "Key", "none"), "none");
}

// Covers how typed values are turned to text and back. A text that does not parse as the type
// asked for gives the caller's default and no exception.
TEST(SettingsStore, TypedReadsFallBackToDefault)
{
    TSQLiteIniFile ini(":memory:", QByteArray());
    // A default far from the stored dates, so that a fallback cannot be mistaken for a parsed
    // value.
    const QDateTime def(QDate(2000, 1, 1), QTime(0, 0));
    ini.WriteString("S", "Good", "31.12.2021");
    ini.WriteString("S", "Iso", "2021-12-31");
    ini.WriteString("S", "Hex", "0x1F");
    ini.WriteString("S", "Junk", "abc");
    EXPECT_EQ(ini.ReadDate("S", "Good", def), QDateTime(QDate(2021, 12, 31), QTime(0, 0)));
    // Dates are read as day.month.year only; the ISO order is treated as unreadable.
    EXPECT_EQ(ini.ReadDate("S", "Iso", def), def);
    // The 0x prefix is accepted: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "Junk", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "Junk", true));
    ini.WriteDateTime("S", "Moment", QDateTime(QDate(2024, 5, 1), QTime(10, 0, 5)));
    EXPECT_EQ(ini.ReadString("S", "Moment", ""), "01.05.2024 10:00:05");
    // At exactly midnight the time part is dropped, so the stored text has the same form as a
    // plain date.
    ini.WriteDateTime("S", "Midnight", QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(ini.ReadString("S", "Midnight", ""), "01.05.2024");
    // The fraction is written with a point and no grouping: 1234.5678 stays "1234.5678".
    ini.WriteFloat("S", "F", 1234.5678);
    EXPECT_EQ(ini.ReadString("S", "F", ""), "1234.5678");
}

TEST(SettingsStore, StringsAndStreams)
{
    TSQLiteIniFile ini(":memory:", QByteArray());
    ini.WriteStrings("S", "Lines", {"a", "b", "c", "d", "e"});
    // The second list is shorter on purpose. If the old lines were not removed first, "d" and "e"
    // would remain behind the three new ones, and the count would be 5.
    ini.WriteStrings("S", "Lines", {"x", "y", "z"});
    QStringList out;
    EXPECT_EQ(ini.ReadStrings("S", "Lines", out, false), 3);
    EXPECT_EQ(out, QStringList({"x", "y", "z"}));

    // 100000 equal bytes and a distinct end, 100004 in all: a stream cut short or padded on the
    // way would not compare equal.
    QByteArray data(100000, 'q');
    data.append("tail");
    ini.WriteStream("S", "Blob", data);
    EXPECT_EQ(ini.ReadStream("S", "Blob"), data);
    // The same round trip with sclNone, so that reading is covered for both settings of the third
    // constructor argument.
    TSQLiteIniFile raw(":memory:", QByteArray(), sclNone);
    raw.WriteStream("S", "Blob", "plain bytes");
    EXPECT_EQ(raw.ReadStream("S", "Blob"), QByteArray("plain bytes"));
}

TEST(SettingsStore, ExportStripsPathAndImportRollsBackOnFailure)
{
    kit::TempDir dir;
    const QString path = dir.filePath("EgaisOptions.db");
    TSQLiteIniFile ini(path, testKey());
    ini.WriteString("a/b/KASSA", "KassaINN", "1");
    TMemIniFile mem;
    // With the last argument true the path before the section name is dropped: "a/b/KASSA" arrives
    // in the memory file as "KASSA".
    ini.Export(mem, QString(), true);
    EXPECT_EQ(mem.ReadString("KASSA", "KassaINN", ""), "1");

    // A write that fails half-way leaves the file exactly as it was.
    ASSERT_EQ(sqlite3_exec(ini.Database().handle(),
                           "create trigger FAIL_BAD before insert on KEYS when new.KEY_NAME = 'Bad' "
                           "begin select raise(abort, 'disk says no'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The snapshot is taken after the trigger is in place, so that the import is the only thing
    // between the two readings of the file.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytesBefore = before.readAll();
    before.close();

    TMemIniFile source;
    source.WriteString("MAIN", "Good", "1");
    source.WriteString("MAIN", "Bad", "2");
    // The trigger lets "Good" in and aborts on "Bad". In SQLite an abort undoes only the failing
    // statement, so a "Good" inserted earlier disappears only if the import rolls back its whole
    // transaction. The file bytes and the open store are both checked for that.
    EXPECT_THROW(ini.Import(source, QString()), std::runtime_error);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytesBefore);
    EXPECT_FALSE(ini.ValueExists("MAIN", "Good"));
}

// A name of blanks only counts as no name, and the store picks a path of its own that ends in
// "_IniFile.db". That path is not in a temporary folder, so the test removes the file itself.
TEST(SettingsStore, EmptyNameUsesExecutablePath)
{
    TSQLiteIniFile ini("  ", QByteArray(EncryptedFile::KeySize, 'k'));
    EXPECT_TRUE(ini.FileName().endsWith("_IniFile.db")) << ini.FileName().toStdString();
    QFile::remove(ini.FileName());
}

// Walks through the life of the key file: made on first use, readable by its owner only, returned
// unchanged later, and not replaced once a settings file depends on it.
TEST(SettingsKey, MadeOnceOwnerOnlyAndRequiredForAnExistingFile)
{
    kit::TempHome home;
    // A key in the environment would take the place of the key file, and the test would check
    // nothing about it.
    qunsetenv("MIRVALT_OPTIONS_KEY");
    const QString settings = home.home() + "/Mirvalt/EgaisOptions.db";
    const QByteArray first = OptionsKey::Resolve(settings);
    EXPECT_EQ(first.size(), EncryptedFile::KeySize);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(OptionsKey::KeyFilePath()).constData(), &st), 0);
    // st_mode also carries the file type, so the mask keeps the permission bits only. 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(OptionsKey::Resolve(settings), first);

    QFile::remove(OptionsKey::KeyFilePath());
    // QFile does not create missing folders, so the folder has to be there before the file is
    // opened for writing.
    QDir().mkpath(home.home() + "/Mirvalt");
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_THROW(OptionsKey::Resolve(settings), std::runtime_error);   // never a new key for an old file
}

// A key problem is told apart from a damaged file: the start-up message names
// where the key comes from and the remedy, and never proposes deleting the
// settings (which would throw every setting away).
struct StartFailureCase {
    // Does three jobs: selects the branch that prepares the files, labels failures, and becomes
    // the test's name. It must therefore be unique and match a branch in the test body exactly.
    const char *name;
    // True expects the message that tells the user to keep the settings file; false expects the
    // one that suggests deleting it.
    bool keyCause;
    const char *mention;   // a part of the message, after %K (key file) and %S (settings file) are put in
};

// Prepares a temporary home for each case and opens the settings there the way the program does. A
// case puts its files in place first, then calls startMessage() and examines the text.
class SettingsStartFailure : public ::testing::TestWithParam<StartFailureCase> {
protected:
    void SetUp() override
    {
        qunsetenv("MIRVALT_OPTIONS_KEY");
        QDir().mkpath(home.dataPath());
    }
    // The name is appended directly, so this relies on dataPath() ending with a slash.
    QString settings() const { return home.dataPath() + "EgaisOptions.db"; }
    // The store is local, so the file is closed on return and a case may then alter its bytes or
    // its key.
    void makeSettings(const QByteArray &key)
    {
        TSQLiteIniFile ini(settings(), key);
        ini.WriteString("KASSA", "KassaName", "Магазин");
    }
    // The message of opening the settings as the program does at start.
    QString startMessage()
    {
        // Resolving the key stands inside the try too: a missing, empty or widely readable key
        // file has to end up in the same message path as a file that does not open.
        try {
            TSQLiteIniFile ini(settings(), OptionsKey::Resolve(settings()));
        } catch (const std::exception &e) {
            return OptionsKey::StartFailureText(settings(), e);
        }
        // Empty means that the settings opened, which the test treats as a failure.
        return QString();
    }

    kit::TempHome home;
};

TEST_P(SettingsStartFailure, MessageNamesTheCauseAndItsRemedy)
{
    const StartFailureCase c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    // Declared outside the branches so that the variable stays set until the end of the test. A
    // guard local to a branch would be gone before startMessage() reads the environment.
    std::unique_ptr<kit::EnvGuard> env;
    if (name == "key file readable by others") {
        const QByteArray key = OptionsKey::Resolve(settings());
        makeSettings(key);
        // 0644 gives group and others read access; the key itself is still the right one, so the
        // permissions are the only cause.
        ASSERT_EQ(::chmod(QFile::encodeName(OptionsKey::KeyFilePath()).constData(), 0644), 0);
    } else if (name == "key file missing") {
        makeSettings(OptionsKey::Resolve(settings()));
        ASSERT_TRUE(QFile::remove(OptionsKey::KeyFilePath()));
    } else if (name == "key file empty") {
        makeSettings(OptionsKey::Resolve(settings()));
        // A lone line break counts as an empty key file.
        kit::writeFile(OptionsKey::KeyFilePath(), "\n");
    } else if (name == "wrong environment key") {
        makeSettings(testKey());
        env = std::make_unique<kit::EnvGuard>("MIRVALT_OPTIONS_KEY", "not the key of this file");
    } else if (name == "wrong key file") {
        makeSettings(testKey());
        // The path given here has no settings file, so a new key may be made. Asking for
        // settings() would be refused, because that file exists without its key.
        OptionsKey::Resolve(home.home() + "/none.db");   // a new key file with another key
    } else if (name == "damaged file") {
        // The environment gets the same text testKey() is made from, so the key fits and the
        // damage below is the only thing wrong.
        env = std::make_unique<kit::EnvGuard>("MIRVALT_OPTIONS_KEY", kit::testKeyHex());
        makeSettings(testKey());
        QByteArray bytes = kit::readFile(settings());
        // Changes the fifth byte from the end. XOR with a value other than zero always gives a
        // different byte, whatever stood there.
        bytes[bytes.size() - 5] = static_cast<char>(bytes[bytes.size() - 5] ^ 0x55);
        kit::writeFile(settings(), bytes);
    } else if (name == "not a settings file") {
        env = std::make_unique<kit::EnvGuard>("MIRVALT_OPTIONS_KEY", kit::testKeyHex());
        kit::writeFile(settings(), "just some bytes that are not ours");
    } else {
        // A name without a branch fails here instead of running with nothing prepared.
        FAIL() << c.name;
    }

    const QString message = startMessage();
    ASSERT_FALSE(message.isEmpty()) << c.name << ": the settings opened";
    QString mention = QString::fromUtf8(c.mention);
    // The paths lie in a temporary home and differ between runs, so the table holds marks that are
    // filled in here. replace() changes every occurrence; the first case has %K twice.
    mention.replace("%K", OptionsKey::KeyFilePath()).replace("%S", settings());
    EXPECT_TRUE(message.contains(mention)) << c.name << ": " << message.toStdString();
    if (c.keyCause) {
        EXPECT_TRUE(message.startsWith("Ошибка ключа файла настроек. ")) << message.toStdString();
        EXPECT_FALSE(message.contains("удалить")) << message.toStdString();
        EXPECT_TRUE(message.contains("Не удаляйте файл настроек")) << message.toStdString();
    } else {
        EXPECT_TRUE(message.startsWith("Ошибка открытия файла настроек. Попробуйте удалить файл: " + settings() +
                                       "\r. Дальнейшая работа не возможна: "))
            << message.toStdString();
    }
    EXPECT_FALSE(message.contains(QString::fromLatin1(kit::testKeyHex()))) << "a key never reaches a message";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SettingsStartFailure,
    ::testing::Values(
        StartFailureCase{"key file readable by others", true, "доступен другим пользователям: %K. Оставьте доступ к "
                                                              "нему только владельцу (chmod 600 %K)"},
        StartFailureCase{"key file missing", true, "Не найден ключ файла настроек: %K. Файл настроек %S зашифрован "
                                                   "этим ключом: восстановите файл ключа из резервной копии или задайте "
                                                   "ключ в переменной окружения MIRVALT_OPTIONS_KEY."},
        StartFailureCase{"key file empty", true, "Файл ключа настроек пуст: %K."},
        StartFailureCase{"wrong environment key", true, "Ключ из переменной окружения MIRVALT_OPTIONS_KEY не подходит "
                                                        "к файлу настроек %S. Задайте в ней ключ, которым зашифрован "
                                                        "этот файл."},
        StartFailureCase{"wrong key file", true, "Ключ из файла %K не подходит к файлу настроек %S."},
        StartFailureCase{"damaged file", false, "Файл повреждён"},
        StartFailureCase{"not a settings file", false, "Файл не является зашифрованным файлом программы"}),
    [](const ::testing::TestParamInfo<StartFailureCase> &info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "key file
        // empty" becomes "key_file_empty".
        std::string n = info.param.name;
        for (char &ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// Builds a file of the older form by hand, byte for byte, reads it, then writes it again and
// checks that the newer form took its place.
TEST(SettingsStore, FileOfTheFirstFormStillOpens)
{
    // "MVENC1": no key check, the nonce right after the magic, the magic as additional data.
    ASSERT_GE(sodium_init(), 0);
    // The length is given because the text ends in zero bytes; without it the array would stop
    // after the six letters.
    const QByteArray magic("MVENC1\0\0", 8);
    const QByteArray plain("plain bytes");
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, '\0');
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    // The sealed data is longer than the plain data by the authentication tag: 11 bytes here plus
    // 16 make 27.
    QByteArray sealed(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long sealedSize = 0;
    const QByteArray key = testKey();
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char *>(sealed.data()), &sealedSize,
        reinterpret_cast<const unsigned char *>(plain.constData()), static_cast<unsigned long long>(plain.size()),
        reinterpret_cast<const unsigned char *>(magic.constData()), static_cast<unsigned long long>(magic.size()),
        nullptr, reinterpret_cast<const unsigned char *>(nonce.constData()),
        reinterpret_cast<const unsigned char *>(key.constData()));
    kit::TempDir dir;
    const QString path = dir.filePath("old.bin");
    // The order is the file layout: 8 bytes of magic, 24 of nonce, 27 sealed, 59 in all.
    kit::writeFile(path, magic + nonce + sealed.left(static_cast<qsizetype>(sealedSize)));
    EXPECT_EQ(EncryptedFile::read(path, key), plain);
    // Without a key check a wrong key cannot be told from damage.
    try {
        EncryptedFile::read(path, EncryptedFile::keyFromText("other"));
        FAIL() << "a wrong key must not open the file";
    } catch (const EncryptedFile::WrongKey &) {
        FAIL() << "the first form has no key check";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("Неверный ключ"), -1) << e.what();
    }

    // Written again, the file takes the current form with its key check.
    EncryptedFile::write(path, key, plain);
    EXPECT_TRUE(kit::readFile(path).startsWith(QByteArray("MVENC2\0\0", 8)));
    EXPECT_EQ(EncryptedFile::read(path, key), plain);
    // The same wrong key now raises WrongKey, which the first form could not do.
    EXPECT_THROW(EncryptedFile::read(path, EncryptedFile::keyFromText("other")), EncryptedFile::WrongKey);
}
