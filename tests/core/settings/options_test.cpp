/*
 * Checks TOptions, which answers typed settings from an ini copy in memory over an encrypted
 * database file. Setters and WriteString change the memory, UpdateFile carries the changes to the
 * file, and reopening shows what was really stored, so tests of persistence go through all three.
 * Imports follow a path of their own: section names are reduced to the part after the last slash,
 * then protected partner keys are dropped. Later tests cover locking, two stores on one file and
 * values kept in parsed form.
 */
#include "core/settings/deployment.h"
#include "core/settings/encryptedfile.h"
#include "core/settings/options.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/partnerinfo.h"
#include "core/settings/sqliteinifile.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <atomic>
#include <memory>

namespace {

// options is declared after dir and so is destroyed before it, which closes the store while its
// folder object still exists. The folder starts without a database, so a test begins with nothing
// stored.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open() { options = std::make_unique<TOptions>(path(), EncryptedFile::keyFromText(kit::testKeyHex())); }
    // The old store has to be closed first: assigning a new one directly would open the file a
    // second time while the first is alive. Changes not yet written back are lost here.
    void reopen()
    {
        options.reset();
        open();
    }
    QString path() const { return dir.filePath("EgaisOptions.db"); }

    kit::TempDir dir;
    std::unique_ptr<TOptions> options;
};

QString textOf(const TOptions &o, const TOptionInfo &row)
{
    return o.ReadString(row.section, row.key, "<none>");
}

} // namespace

TEST_F(OptionsTest, CatalogueRowsAreUniqueAndFreshInstallReadsDefaults)
{
    QSet<QString> keys, props;
    for (const TOptionInfo &row : OptionsCatalogue()) {
        // Lookups ignore case, so two rows that differ only in case would share one stored value;
        // the names are lowered before they are compared.
        const QString key = QString(row.section).toLower() + '/' + QString(row.key).toLower();
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        EXPECT_FALSE(props.contains(row.property)) << row.property;
        keys.insert(key);
        props.insert(row.property);
        EXPECT_EQ(textOf(*options, row), "<none>") << "a fresh store holds no " << row.key;
    }
    EXPECT_EQ(options->UtmHost(), "127.0.0.1");
    EXPECT_EQ(options->UtmPort(), "8080");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 150);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(100000));
    EXPECT_EQ(options->TobacoEMC(), Currency::fromUnits(112));
    // Raw currency units are ten-thousandths, so 100 is 0.01.
    EXPECT_EQ(options->RoundTo(), Currency::fromRaw(100));
    EXPECT_EQ(options->RoundToMethod(), -1);
    EXPECT_EQ(options->ProductWeightBarcodeShablon(), "PPBBBBBWWWWW");
    EXPECT_EQ(options->SummaTowarName(), "Товар на сумму");
    EXPECT_EQ(options->DefaultNalog(), 3);
    EXPECT_EQ(options->DefaultMarkedType(), mtFootWear);
    EXPECT_EQ(options->EDIOperator(), opPlatforma);
    EXPECT_EQ(options->AlcSaleFrom(), QTime(8, 0));
    EXPECT_TRUE(options->StartKassa());
    EXPECT_TRUE(options->UseEDI());
    EXPECT_EQ(options->LastSmenaNumber(), 1);
    EXPECT_EQ(options->LastDBReserv(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(options->ScanerComPort(), 3);
    EXPECT_EQ(options->EGAISNamespaceBase(), "http://fsrar.ru");
    EXPECT_EQ(options->GetPayMethodName(0), "НАЛИЧНЫЕ");
    EXPECT_EQ(options->GetPayMethodName(-2), "ПРЕДОПЛАТА");
    // A number outside the table gives an empty name instead of an error, while -2 above is a
    // valid one.
    EXPECT_EQ(options->GetPayMethodName(2), "");
    EXPECT_EQ(options->GetPayMethodNum(3), 3);
    EXPECT_EQ(options->GetNalogName(3), "Без НДС");
    EXPECT_EQ(options->GetNalogName(4), "");
    EXPECT_EQ(options->GetNalogName(-1), "");
}

TEST_F(OptionsTest, SpecialReadsAndWrites)
{
    // A stored zero reads as 1, the same as a key that is not there.
    options->WriteString("CHECK", "LastSmenaNumber", "0");
    EXPECT_EQ(options->LastSmenaNumber(), 1);
    options->SetLastSmenaNumber(5);
    EXPECT_EQ(options->LastSmenaNumber(), 5);

    EXPECT_EQ(options->FR2ProductType(), "0111");
    // A three-character value has no effect on the reading, which stays at 0111; the
    // four-character one below is taken.
    options->SetFR2ProductType("011");
    EXPECT_EQ(options->FR2ProductType(), "0111");
    options->SetFR2ProductType("0110");
    EXPECT_EQ(options->FR2ProductType(), "0110");

    options->SetCrashMode(true);
    options->SetUseCrashMode(false);
    EXPECT_FALSE(options->CrashMode());
    options->SetNonFiscalMode(true);
    options->SetUseNonFiscalMode(false);
    EXPECT_FALSE(options->NonFiscalMode());

    options->SetUseMarkir(true);
    EXPECT_EQ(options->ReadString("OPTIONS", "UseMarkir", ""), "1");
    EXPECT_TRUE(options->UseMarkir());   // the marking page reads it

    options->SetScanerComSpeed(br115200);
    EXPECT_EQ(options->ReadString("SCANER", "ComSpeed", ""), "115200");
    EXPECT_EQ(options->ScanerComSpeed(), br115200);
    options->SetScanerComSpeed(br256000);
    EXPECT_EQ(options->ReadString("SCANER", "ComSpeed", ""), "128000");   // both tables end with 128000
    EXPECT_EQ(options->ScanerComSpeed(), br128000);
    options->WriteString("SCANER", "ComSpeed", "256000");   // written before
    EXPECT_EQ(options->ScanerComSpeed(), br256000);

    options->SetUseEDI(false);
    EXPECT_EQ(options->ReadString("EDI", "UseEDI", ""), "0");
    EXPECT_FALSE(options->UseEDI());

    options->SetUseMvPay(true);
    EXPECT_EQ(options->ReadString("MvPay", "UseMvPay", ""), "1");

    options->SetKassaMaxSumm(Currency::fromString("1234.5678"));
    EXPECT_EQ(options->ReadString("KASSA", "KassaMaxSumm", ""), "1234.5678");
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromRaw(12345678));

    options->WriteString("MAIN", "LastDBReserv", "2021-12-31");
    EXPECT_EQ(options->LastDBReserv(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_F(OptionsTest, ProductTypeFlags)
{
    // Flags are characters looked up by product type. A type beyond the end of the string, like 7
    // in a string of two, reads as off.
    options->SetAcceptedProductTypes("10");
    EXPECT_TRUE(options->isProductTypeAccepted(ptAlcohol));
    EXPECT_FALSE(options->isProductTypeAccepted(ptBeer));
    EXPECT_FALSE(options->isProductTypeAccepted(ptNotAlcohol));
    EXPECT_FALSE(options->isProductTypeAccepted(7));
    // The two strings differ in the fourth character alone. With 1 there, ptNotAlcohol is
    // controlled only when the second argument is true; with 0 it is controlled although the
    // argument is false.
    options->SetRestsControlProductTypes("1111");
    EXPECT_FALSE(options->isProductTypeRestsControl(ptNotAlcohol, false));
    EXPECT_TRUE(options->isProductTypeRestsControl(ptNotAlcohol, true));
    options->SetRestsControlProductTypes("1110");
    EXPECT_TRUE(options->isProductTypeRestsControl(ptNotAlcohol, false));
    EXPECT_FALSE(options->isProductTypeAlcoTimeControl(ptNotAlcohol));
    EXPECT_TRUE(options->isProductTypeAlcoTimeControl(ptBeer));
}

TEST_F(OptionsTest, SaleWindows)
{
    struct Case { QTime from, to, at; bool alco; };
    // A window within one day includes both ends: 08:00 and 23:00 are in, 07:59 and 23:01 are out.
    // A window over midnight, where from is later than to, includes its start but not its end:
    // 22:00 and 05:59 are in, 06:00 is out.
    const Case cases[] = {
        {QTime(8, 0), QTime(23, 0), QTime(7, 59), false}, {QTime(8, 0), QTime(23, 0), QTime(8, 0), true},
        {QTime(8, 0), QTime(23, 0), QTime(23, 0), true},  {QTime(8, 0), QTime(23, 0), QTime(23, 1), false},
        {QTime(22, 0), QTime(6, 0), QTime(22, 0), true},  {QTime(22, 0), QTime(6, 0), QTime(3, 0), true},
        {QTime(22, 0), QTime(6, 0), QTime(5, 59), true},  {QTime(22, 0), QTime(6, 0), QTime(6, 0), false},
        {QTime(22, 0), QTime(6, 0), QTime(12, 0), false},
    };
    for (const Case &c : cases) {
        options->SetAlcSaleFrom(c.from);
        options->SetAlcSaleTo(c.to);
        EXPECT_EQ(options->itsAlcoTime(c.at), c.alco) << c.at.toString().toStdString();
    }

    // Non-fiscal time leaves out both ends: with 22:00 to 06:00 set, 22:00 is still outside, 22:01
    // is in and 06:00 is outside again.
    options->SetNonFiscalModeFrom(QTime(22, 0));
    options->SetNonFiscalModeTo(QTime(6, 0));
    const QDate d(2024, 5, 1);
    EXPECT_FALSE(options->itsNonFiscalTime(QDateTime(d, QTime(22, 0))));
    EXPECT_TRUE(options->itsNonFiscalTime(QDateTime(d, QTime(22, 1))));
    EXPECT_TRUE(options->itsNonFiscalTime(QDateTime(d, QTime(3, 0))));
    EXPECT_FALSE(options->itsNonFiscalTime(QDateTime(d, QTime(6, 0))));

    // The last case left 22:00 to 06:00 behind, so the 09:00 and 22:00 expected here come from
    // SetSalesTime, which works them out from KassaKPP.
    options->SetKassaKPP("540101001");
    options->SetSalesTime();
    EXPECT_EQ(options->AlcSaleFrom(), QTime(9, 0));
    EXPECT_EQ(options->AlcSaleTo(), QTime(22, 0));
    options->SetKassaKPP("220101001");
    options->SetUseOpenBottle(true);
    options->SetSalesTime();
    EXPECT_EQ(options->AlcSaleTo(), QTime(22, 0));
}

TEST_F(OptionsTest, WriteBackPersistsAndAppliesDeletions)
{
    options->SetKassaINN("7701234567");
    options->WriteString("PinPad1", "PinPadName", "Терминал");
    reopen();
    EXPECT_EQ(options->KassaINN(), "");   // nothing reaches the file without UpdateFile

    options->SetKassaINN("7701234567");
    options->WriteString("PinPad1", "PinPadName", "Терминал");
    options->WriteString("PinPad1", "PinPadUser", "u");
    // The keys have to be in the file before they are removed, otherwise the second UpdateFile
    // would have no stored key to delete.
    options->UpdateFile();
    options->DeleteKey("PinPad1", "PinPadUser");
    // Section names ignore case, so this erases KASSA, and KassaINN with it. KassaName is set
    // after the erase and so survives it.
    options->EraseSection("kassa");
    options->SetKassaName("Магазин");
    options->UpdateFile();
    reopen();
    EXPECT_EQ(options->ReadString("PinPad1", "PinPadName", ""), "Терминал");
    EXPECT_FALSE(options->ValueExists("PinPad1", "PinPadUser"));   // a removed key stays removed
    EXPECT_EQ(options->KassaINN(), "");
    EXPECT_EQ(options->KassaName(), "Магазин");
}

TEST_F(OptionsTest, FailedWriteBackKeepsFileAndMemoryAndReleasesLock)
{
    options->SetKassaName("Старое");
    options->UpdateFile();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // The trigger makes one insert fail during the write-back, on the database the store writes
    // through. KassaName changes in the same write-back, yet the file bytes read before are still
    // expected afterwards: the file takes all of the changes or none.
    ASSERT_EQ(sqlite3_exec(options->IniFileDB()->Database().handle(),
                           "create trigger FAIL_BAD before insert on KEYS when new.KEY_NAME = 'Bad' "
                           "begin select raise(abort, 'disk full'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    options->SetKassaName("Новое");
    options->WriteString("MAIN", "Bad", "1");
    EXPECT_THROW(options->UpdateFile(), std::runtime_error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(options->KassaName(), "Новое");

    // Another thread does the reading, because a lock left held by this one might not stop this
    // thread itself. The wait is bounded so that a held lock shows as a failure and not as a hang.
    std::atomic<bool> read{false};
    QThread *t = QThread::create([&] { read = options->KassaName() == "Новое"; });
    t->start();
    ASSERT_TRUE(t->wait(5000)) << "the settings lock was left held";
    delete t;
    EXPECT_TRUE(read);
}

TEST_F(OptionsTest, SaveToFileLeavesOutPartnerNumberedSectionsAndSecrets)
{
    options->SetKassaName("Магазин");
    options->SetSyncPass("cloud-secret");
    // The export filters by key here: FTPPass is left out while FTPHost of the same section stays.
    // The sections PARTNER and 030000000001 are left out whole.
    options->WriteString("FTP2", "FTPPass", "ftp-secret");
    options->WriteString("FTP2", "FTPHost", "ftp.local");
    options->WriteString("030000000001", "RestsDate1", "01.05.2024");
    options->WriteString("PARTNER", "SupportMail", "a@b");
    const QString file = dir.filePath("export.ini");
    options->SaveToFile(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("\n["));
    EXPECT_TRUE(text.contains("KassaName=Магазин"));
    EXPECT_TRUE(text.contains("FTPHost=ftp.local"));
    for (const char *absent : {"cloud-secret", "ftp-secret", "030000000001", "PARTNER", "a@b"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    reopen();
    // SuperPass is set before the import, so its unchanged value shows that the imported one was
    // dropped. UpdateDownloadLink is not taken from the import either, while PartnerName from the
    // same section is.
    options->WriteString("PARTNER", "SuperPass", "111111");
    options->LoadFromText(QString::fromUtf8(text) + "\n[PARTNER]\nSuperPass=000000\nUpdateDownloadLink=http://evil\n"
                                                   "PartnerName=Партнёр\n");
    EXPECT_EQ(options->KassaName(), "Магазин");
    EXPECT_EQ(options->ReadString("FTP2", "FTPHost", ""), "ftp.local");
    EXPECT_EQ(options->ReadString("PARTNER", "SuperPass", ""), "111111");
    EXPECT_EQ(options->ReadString("PARTNER", "UpdateDownloadLink", "none"), "none");
    EXPECT_EQ(options->ReadString("PARTNER", "PartnerName", ""), "Партнёр");
}

TEST_F(OptionsTest, PartnerInfoComesFromDeploymentNotBinary)
{
    kit::TempDir d;
    const QString dep = d.filePath("deployment.ini");
    QFile f(dep);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PARTNER]\nSuperPass=408937\nSupportMail=help@shop\n[FR]\nFRAdminPass=30\n");
    f.close();
    // The file name is static and outlives the test, hence the reset in the last line; without it
    // later tests would read this deployment file.
    TDeployment::SetFileName(dep);
    TPartnerInfo info;
    options->WriteString("PARTNER", "SuperPass", "");
    options->LoadPartnerInfo(info);
    EXPECT_EQ(info.fSuperPass, "408937");
    EXPECT_EQ(info.fSupportMail, "help@shop");
    TFRParams fr;
    options->LoadFrParams(1, fr);
    EXPECT_EQ(fr.FRAdminPass, "30");
    TDeployment::SetFileName(QString());
}

TEST_F(OptionsTest, CountersNeverRepeatAcrossThreads)
{
    // Two threads take 500 numbers each. Were reading and adding one not a single locked step,
    // both could get the same number and the set would hold fewer than 1000. Each list belongs to
    // one thread and is read only after wait, so the lists need no lock.
    constexpr int perThread = 500;
    QList<int> a, b;
    QThread *t1 = QThread::create([&] { for (int i = 0; i < perThread; ++i) a << options->NextLastCheckNumber(); });
    QThread *t2 = QThread::create([&] { for (int i = 0; i < perThread; ++i) b << options->NextLastCheckNumber(); });
    t1->start();
    t2->start();
    t1->wait();
    t2->wait();
    delete t1;
    delete t2;
    QSet<int> all(a.begin(), a.end());
    all.unite(QSet<int>(b.begin(), b.end()));
    EXPECT_EQ(all.size(), 2 * perThread);
    EXPECT_EQ(options->LastCheckNumber(), 2 * perThread);
}

TEST_F(OptionsTest, TryEnterAndCrossThreadVisibility)
{
    options->SetKassaName("A");
    std::atomic<bool> seen{false};
    QThread *t = QThread::create([&] { seen = options->KassaName() == "A"; });
    t->start();
    t->wait();
    delete t;
    EXPECT_TRUE(seen);
}

TEST_F(OptionsTest, DeviceGroups)
{
    TFRParams fr;
    options->LoadFrParams(1, fr);
    EXPECT_EQ(fr.FRNumber, 1);
    EXPECT_EQ(fr.FRType, frATOL);
    EXPECT_EQ(fr.FRComPort, 1);
    EXPECT_EQ(fr.TimeOut, 30000);
    EXPECT_EQ(fr.FontName, "Lucida Console");
    EXPECT_EQ(fr.FontSize, 40);
    EXPECT_EQ(fr.QRSize, 200);
    EXPECT_EQ(fr.RibbonWidth, 32);
    EXPECT_EQ(fr.CheckHeaderText, "КОПИЯ ЧЕКА");
    EXPECT_EQ(fr.FRNalog, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(fr.FRPayMethods, (std::array<int, 8>{0, 0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fr.FRComSpeed, br9600);

    fr.FRComSpeed = br115200;
    fr.FRType = frVirtual;
    // The number picks the section: register 2 is stored in KASSA2. FRComSpeed goes in as the text
    // of the speed, not as the enum value.
    options->SaveFrParams(2, fr);
    EXPECT_EQ(options->ReadString("KASSA2", "FRComSpeed", ""), "115200");
    TFRParams back;
    options->LoadFrParams(2, back);
    EXPECT_EQ(back.FRComSpeed, br115200);
    EXPECT_EQ(back.FRType, frVirtual);
    EXPECT_TRUE(back.isVirtual());
    EXPECT_FALSE(back.isHardwareFR());

    TExchangeParams ex;
    options->LoadExchangeParams(2, ex);
    EXPECT_EQ(ex.SalesDocsShablon, "[фсрарид]_FR[фр]_[дата]_[смена].txt");
    EXPECT_EQ(ex.FTPPort, 21);
    ex.ZFile = "/tmp/x/report.txt";
    ex.FTPHost = "ftp.local";
    // FTPHost goes to FTP2, while other fields share KASSA2 with the register, so saving must
    // touch only the channel's own keys.
    options->SaveExchangeParams(2, ex);
    options->LoadFrParams(2, back);
    EXPECT_EQ(back.FRType, frVirtual);   // the channel shares KASSA2 without overwriting the register
    options->LoadExchangeParams(2, ex);
    EXPECT_EQ(ex.ZFile, "/tmp/x/report.txt");
    EXPECT_EQ(ex.ZFileDir(), "/tmp/x");
    EXPECT_EQ(options->ReadString("FTP2", "FTPHost", ""), "ftp.local");

    options->SetLabelScalesCount(2);
    QStringList names;
    options->GetLabelScalesNamesList(names);
    EXPECT_EQ(names, QStringList({"Весы №1", "Весы №2"}));
    TScalesParams sc;
    sc.Name = "Весы в зале";
    // Index 0 uses the HARDWARE section, with no number in its name, while index 1 below goes to
    // LABELSCALES1.
    options->SaveLabelScalesParams(0, sc);
    EXPECT_EQ(options->ReadString("HARDWARE", "LabelScalesName", ""), "Весы в зале");
    options->SaveLabelScalesParams(1, sc);
    EXPECT_TRUE(options->ValueExists("LABELSCALES1", "LabelScalesName"));

    TPinPadParams pp;
    options->LoadPinPadParams(0, pp);
    EXPECT_EQ(pp.PinPadSlipCount, 2);
    EXPECT_EQ(pp.PinPadCutSymbol, "126");
    EXPECT_TRUE(pp.PinPadSummaInKop);
}

TEST(EDIUserInfo, TariffLine)
{
    TEDIUserInfo info;
    info.TarifActive = true;
    info.TarifName = "Базовый";
    info.DocLimit = 100;
    info.DocBalance = 7;
    EXPECT_EQ(info.GetTarifInfoString(), "ТАРИФ: АКТИВЕН. Базовый. Остаток документов 7 из 100 ");
    TEDIUserInfo off;
    EXPECT_EQ(off.GetTarifInfoString(), "ТАРИФ: НЕ АКТИВЕН.");
}

// Imported text names its sections as the store names them after a restart
// (the path stripped), and only then is it filtered: a value reads the same in
// the run and after reopening the store.
struct ImportedSection {
    // The section as the text spells it, path included: a/b/PARTNER sets partner, X/KASSA sets
    // kassa.
    const char *name;
    bool partner;   // reduces to PARTNER
    bool kassa;     // reduces to KASSA
};

class OptionsImportTest : public ::testing::TestWithParam<ImportedSection> {
protected:
    void SetUp() override
    {
        QDir().mkpath(home.dataPath());
        open();
        options->WriteString("PARTNER", "SuperPass", "408937");
        options->WriteString("PARTNER", "UpdateDownloadLink", "https://updates.local/");
        options->UpdateFile();
    }
    void open() { options = std::make_unique<TOptions>(path(), EncryptedFile::keyFromText(kit::testKeyHex())); }
    void reopen()
    {
        options.reset();
        open();
    }
    QString path() const { return home.dataPath() + "EgaisOptions.db"; }

    // The two protected keys must keep their stored values for every section name. PartnerName is
    // taken when the section reduces to PARTNER, otherwise the deployment value shows;
    // MaxRowsCountInCheck is taken when it reduces to KASSA. For X/KASSA that means 777 rows and
    // the deployment's partner name, for PARTNER 150 rows and the imported name.
    void expectSafe(const char *when)
    {
        const ImportedSection c = GetParam();
        TPartnerInfo info;
        options->LoadPartnerInfo(info);
        EXPECT_EQ(info.fSuperPass, "408937") << c.name << ", " << when;
        EXPECT_EQ(info.fUpdateDownloadLink, "https://updates.local/") << c.name << ", " << when;
        EXPECT_EQ(info.fPartnerName, c.partner ? QStringLiteral("Импорт") : TDeployment::Value("PARTNER", "PartnerName")) << c.name << ", " << when;
        EXPECT_EQ(options->MaxRowsCountInCheck(), c.kassa ? 777 : 150) << c.name << ", " << when;
    }

    static QString importText(const char *section)
    {
        return QStringLiteral("[%1]\nSuperPass=000000\nUpdateDownloadLink=http://evil.example/\n"
                              "PartnerName=Импорт\nMaxRowsCountInCheck=777\n")
            .arg(QString::fromUtf8(section));
    }

    kit::TempHome home;
    std::unique_ptr<TOptions> options;
};

TEST_P(OptionsImportTest, LoadFromTextReadsTheSameInTheRunAndAfterARestart)
{
    // UpdateFile is not called before the reopen, so the import has to reach the file by itself.
    options->LoadFromText(importText(GetParam().name));
    expectSafe("in the run");
    reopen();
    expectSafe("after a restart");
}

TEST_P(OptionsImportTest, LoadFromFileReadsTheSameInTheRunAndAfterARestart)
{
    const QString file = home.home() + "/LoadOptions.ini";
    kit::writeFile(file, importText(GetParam().name).toUtf8());
    options->LoadFromFile(file);
    expectSafe("in the run");
    reopen();
    expectSafe("after a restart");
}

TEST_P(OptionsImportTest, PlainIniBesideTheStoreIsAnImportToo)
{
    // The ini is read while the store opens, so the store is closed before the ini is put beside
    // it.
    options.reset();
    kit::writeFile(path() + ".ini", importText(GetParam().name).toUtf8());
    open();
    expectSafe("at the start that reads the ini");
    options->UpdateFile();
    // Without the ini the last check can only read the store; left in place, it could supply the
    // values again at the reopen.
    QFile::remove(path() + ".ini");
    reopen();
    expectSafe("after a restart");
}

TEST_P(OptionsImportTest, StoredSectionReadsAsAStrippingExportGivesIt)
{
    // A section already in the store under a path (an earlier import) is read
    // with the path stripped, and it cannot supply the protected keys; the
    // store's own PARTNER section can.
    const ImportedSection c = GetParam();
    const bool hasPath = QString::fromUtf8(c.name).contains('/');
    TSQLiteIniFile *store = options->IniFileDB();
    store->WriteString(c.name, "SuperPass", "000000");
    store->WriteString(c.name, "PartnerName", "Импорт");
    store->WriteString(c.name, "MaxRowsCountInCheck", "777");
    reopen();
    TPartnerInfo info;
    options->LoadPartnerInfo(info);
    // For PARTNER and partner the store's own section was overwritten, so the new value shows.
    // X/PARTNER may give PartnerName but not SuperPass, and in the KASSA rows SuperPass was not in
    // a partner section at all.
    EXPECT_EQ(info.fSuperPass, hasPath || !c.partner ? "408937" : "000000") << c.name;
    EXPECT_EQ(info.fPartnerName, c.partner ? QStringLiteral("Импорт") : TDeployment::Value("PARTNER", "PartnerName"))
        << c.name;
    EXPECT_EQ(options->MaxRowsCountInCheck(), c.kassa ? 777 : 150) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sections, OptionsImportTest,
                         ::testing::Values(ImportedSection{"PARTNER", true, false}, ImportedSection{"partner", true, false},
                                           ImportedSection{"X/PARTNER", true, false},
                                           ImportedSection{"a/b/PARTNER", true, false},
                                           ImportedSection{"X/KASSA", false, true}, ImportedSection{"/KASSA", false, true}),
                         [](const ::testing::TestParamInfo<ImportedSection> &info) {
                             // Test names cannot hold a slash and must be unique. X/KASSA becomes
                             // X_KASSA, and /KASSA becomes Root_KASSA so that the name does not
                             // start with an underscore.
                             QString n = QString::fromUtf8(info.param.name);
                             n.replace('/', '_');
                             return (n.startsWith('_') ? "Root" + n : n).toStdString();
                         });

TEST(SqliteIniFile, StrippedSectionIsTheNameAfterTheLastSlash)
{
    EXPECT_EQ(TSQLiteIniFile::StrippedSection("KASSA"), "KASSA");
    EXPECT_EQ(TSQLiteIniFile::StrippedSection("X/KASSA"), "KASSA");
    EXPECT_EQ(TSQLiteIniFile::StrippedSection("a/b/PARTNER"), "PARTNER");
    EXPECT_EQ(TSQLiteIniFile::StrippedSection("/KASSA"), "KASSA");
    EXPECT_EQ(TSQLiteIniFile::StrippedSection("X/"), "");
}

// The parsed form of a value lives beside its text: every write path drops it.
TEST_F(OptionsTest, TypedReadFollowsEveryWritePath)
{
    // Reading first leaves a parsed value behind, so the writes below have something stale to
    // replace. An integer and a currency are followed side by side.
    EXPECT_EQ(options->MaxRowsCountInCheck(), 150);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(100000));

    options->SetMaxRowsCountInCheck(10);
    options->SetKassaMaxSumm(Currency::fromUnits(5));
    EXPECT_EQ(options->MaxRowsCountInCheck(), 10);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(5));

    options->WriteString("kassa", "maxrowscountincheck", "11");
    options->WriteString("KASSA", "KassaMaxSumm", "6.50");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 11);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromString("6.5"));

    // Lock hands out the memory copy itself, so these writes go past the methods of TOptions, and
    // the reads after Unlock still have to see them.
    TMemIniFile *copy = options->Lock();
    copy->WriteString("KASSA", "MaxRowsCountInCheck", "12");
    copy->WriteString("KASSA", "KassaMaxSumm", "1e3");
    options->Unlock();
    EXPECT_EQ(options->MaxRowsCountInCheck(), 12);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(1000));

    options->LoadFromText("[KASSA]\nMaxRowsCountInCheck=13\nKassaMaxSumm=7\n");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 13);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(7));

    // Text that does not parse leaves the typed getter at its built-in default, 150, while
    // ReadInteger returns the default of its caller, 5.
    options->WriteString("KASSA", "MaxRowsCountInCheck", "not a number");
    options->WriteString("KASSA", "KassaMaxSumm", "not money");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 150);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(100000));
    EXPECT_EQ(options->ReadInteger("KASSA", "MaxRowsCountInCheck", 5), 5);

    options->SetMaxRowsCountInCheck(14);
    options->SetKassaMaxSumm(Currency::fromUnits(8));
    EXPECT_EQ(options->NextLastCheckNumber(), 1);
    EXPECT_EQ(options->LastCheckNumber(), 1);
    EXPECT_EQ(options->NextLastCheckNumber(), 2);
    EXPECT_EQ(options->LastCheckNumber(), 2);
    options->UpdateFile();

    // The removals come after the last UpdateFile and stay in memory, which is why the reopen
    // below brings back 14, 8 and 2.
    options->DeleteKey("KASSA", "MaxRowsCountInCheck");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 150);
    options->EraseSection("KASSA");
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(100000));

    reopen();   // the stored values, as the store gives them back
    EXPECT_EQ(options->MaxRowsCountInCheck(), 14);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(8));
    EXPECT_EQ(options->LastCheckNumber(), 2);

    // New keys move values in memory, and a replaced copy holds other ones: a
    // remembered place is looked up again.
    for (int i = 0; i < 200; ++i)
        options->WriteString("KASSA", QStringLiteral("Extra%1").arg(i), "x");
    EXPECT_EQ(options->MaxRowsCountInCheck(), 14);
    // The assignment swaps the whole content under the lock. The new copy has no KassaMaxSumm, so
    // that falls back to its default and not to the 8 read before.
    TMemIniFile *whole = options->Lock();
    TMemIniFile replacement;
    replacement.WriteString("KASSA", "MaxRowsCountInCheck", "21");
    *whole = replacement;
    options->Unlock();
    EXPECT_EQ(options->MaxRowsCountInCheck(), 21);
    EXPECT_EQ(options->KassaMaxSumm(), Currency::fromUnits(100000));

    // One value read as two types keeps each reading right.
    options->WriteString("KASSA", "TablesCount", "2.5");
    // 2.5 is no integer, so the getter gives its default 5, while ReadFloat gets 2.5 from the same
    // text. The third read makes sure the float reading did not take the integer's place.
    EXPECT_EQ(options->TablesCount(), 5);
    EXPECT_DOUBLE_EQ(options->ReadFloat("KASSA", "TablesCount", 0), 2.5);
    EXPECT_EQ(options->TablesCount(), 5);
}

// Two running copies of the program on one data folder (one copy at a time
// switched off): each writes back only what it changed, so neither puts back
// a value the other changed, and opening a store writes nothing.
TEST_F(OptionsTest, TwoCopiesOnOneFileKeepEachOthersChanges)
{
    options->WriteString("KASSA", "Shared", "start");
    options->WriteString("KASSA", "Gone", "x");
    options->UpdateFile();
    const QByteArray sealed = kit::readFile(path());
    TOptions second(path(), EncryptedFile::keyFromText(kit::testKeyHex()));
    EXPECT_EQ(kit::readFile(path()), sealed) << "opening the store rewrote the file";

    options->WriteString("KASSA", "First", "1");
    options->UpdateFile();
    // second loaded the file before First was added and does not hold it; writing back its whole
    // copy would lose that key.
    second.WriteString("KASSA", "Second", "2");
    second.WriteString("KASSA", "Shared", "by the second");
    second.UpdateFile();
    // options still holds the old text of Shared, but has not changed it since its last write, so
    // it must not write it.
    options->WriteString("KASSA", "Third", "3");
    options->DeleteKey("KASSA", "Gone");
    options->UpdateFile();
    // Gone was in the file when second loaded it, and this write must not bring it back.
    second.WriteString("MAIN", "Fourth", "4");
    second.UpdateFile();

    reopen();
    EXPECT_EQ(options->ReadString("KASSA", "First", ""), "1");
    EXPECT_EQ(options->ReadString("KASSA", "Second", ""), "2");
    EXPECT_EQ(options->ReadString("KASSA", "Third", ""), "3");
    EXPECT_EQ(options->ReadString("MAIN", "Fourth", ""), "4");
    EXPECT_EQ(options->ReadString("KASSA", "Shared", ""), "by the second");
    EXPECT_FALSE(options->ValueExists("KASSA", "Gone"));
}
