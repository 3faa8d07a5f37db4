/*
 * Tests static services of TMainDataModule: detecting exchange data, storing window geometry and
 * judging a downloaded UTM update. The fixture opens a settings scope before each test and drops
 * it afterwards, and the tests set up their cases through the global Options. Files that the
 * services look for are written to the test's folder or to the UPDATES folder under WorkPath. Each
 * test then moves through states in order, so later expectations rely on the files and settings
 * left by earlier steps.
 */
#include "core/settings/deviceparams.h"
#include "core/fileutils.h"
#include "program/maindatamodule.h"
#include "core/settings/options.h"
#include "kit/files.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

using kit::writeFile;

class MainDataModuleServices : public ::testing::Test {
protected:
    void SetUp() override { settings = std::make_unique<kit::SettingsScope>(); }
    void TearDown() override { settings.reset(); }

    // Channel n with its files in the folder "ExchangeN".
    TExchangeParams channel(int n, const QString &spravMask = QStringLiteral("sprav*.txt"))
    {
        // The stored parameters are loaded first, so saving changes just the two paths and writes
        // the other fields back as they were.
        TExchangeParams p;
        Options->LoadExchangeParams(n, p);
        const QString folder = dir.filePath(QStringLiteral("Exchange%1").arg(n));
        p.SpravFile = folder + '/' + spravMask;
        p.FlagFile = folder + QStringLiteral("/flag.txt");
        // Saving lets HaveExchangeData, which takes no parameters, find the same paths that the
        // returned copy gives to ChannelHasData.
        Options->SaveExchangeParams(n, p);
        return p;
    }

    kit::TempDir dir;
    std::unique_ptr<kit::SettingsScope> settings;
};

} // namespace

TEST_F(MainDataModuleServices, ExchangeDataNeedsTheFlagFileAndACatalogueFile)
{
    const TExchangeParams c1 = channel(1);
    const TExchangeParams c2 = channel(2);
    Options->SetUseExchange(false);
    Options->SetUseExchange2(true);
    EXPECT_FALSE(TMainDataModule::HaveExchangeData());

    // Catalogue files without the flag file: not yet.
    writeFile(dir.filePath("Exchange2/sprav01.txt"), "x");
    EXPECT_FALSE(TMainDataModule::ChannelHasData(c2));
    EXPECT_FALSE(TMainDataModule::HaveExchangeData());

    // An empty flag file is enough: its presence counts, not its content.
    writeFile(c2.FlagFile, "");
    EXPECT_TRUE(TMainDataModule::HaveExchangeData());   // channel 1 off, channel 2 has data

    // The flag alone, or a folder matching the mask, is no data.
    writeFile(c1.FlagFile, "");
    QDir().mkpath(dir.filePath("Exchange1/sprav_dir.txt"));
    EXPECT_FALSE(TMainDataModule::ChannelHasData(c1));
    // Channel 2 still has its files but is now switched off, so the false below also proves that a
    // disabled channel is not consulted.
    Options->SetUseExchange2(false);
    Options->SetUseExchange(true);
    EXPECT_FALSE(TMainDataModule::HaveExchangeData());
    // The asterisk in "sprav*.txt" may match nothing, so the plain name "sprav.txt" counts as a
    // catalogue file.
    writeFile(dir.filePath("Exchange1/sprav.txt"), "x");
    EXPECT_TRUE(TMainDataModule::HaveExchangeData());

    // Parameters without paths must answer "no data" rather than match something by accident.
    TExchangeParams empty;
    EXPECT_FALSE(TMainDataModule::ChannelHasData(empty));
}

TEST_F(MainDataModuleServices, FormGeometryInTheFormsSection)
{
    UiGeometry::TFormGeometry g{1, 2, 640, 480, false};
    TMainDataModule::LoadFormGeometry("KassaForm", g);   // nothing stored: the defaults stand
    EXPECT_EQ(g, (UiGeometry::TFormGeometry{1, 2, 640, 480, false}));

    TMainDataModule::SaveFormGeometry("KassaForm", {10, 20, 800, 600, false}, false);
    // The fallback -1 differs from the values saved, so a key that was never written fails the
    // check. FormMaximized is read with the fallback true for the same reason.
    EXPECT_EQ(Options->ReadInteger("KassaForm", "MainFormLeft", -1), 10);
    EXPECT_EQ(Options->ReadInteger("KassaForm", "MainFormTop", -1), 20);
    EXPECT_EQ(Options->ReadInteger("KassaForm", "FormWidth", -1), 800);
    EXPECT_EQ(Options->ReadInteger("KassaForm", "FormHeight", -1), 600);
    EXPECT_FALSE(Options->ReadBool("KassaForm", "FormMaximized", true));
    TMainDataModule::LoadFormGeometry("KassaForm", g);
    EXPECT_EQ(g, (UiGeometry::TFormGeometry{10, 20, 800, 600, false}));

    // Maximised, minimised or full screen: only FormMaximized is written.
    const std::pair<UiGeometry::TFormGeometry, bool> keepPlace[] = {
        {{5, 5, 900, 900, true}, false}, {{5, 5, 900, 900, false}, true}};
    for (const auto &[geometry, minimized] : keepPlace) {
        TMainDataModule::SaveFormGeometry("KassaForm", geometry, minimized);
        // The fallback is the opposite of the expected value, so a missing key cannot pass. The
        // width staying 800, not 900, shows that the earlier place was kept.
        EXPECT_EQ(Options->ReadBool("KassaForm", "FormMaximized", !geometry.Maximized), geometry.Maximized);
        EXPECT_EQ(Options->ReadInteger("KassaForm", "FormWidth", -1), 800);
    }
    Options->SetFullScreen(true);
    // A section name not used before lets ReadSection list exactly what this one save wrote.
    TMainDataModule::SaveFormGeometry("FullForm", {5, 5, 900, 900, false}, false);
    QStringList keys;
    Options->ReadSection("FullForm", keys);
    EXPECT_EQ(keys, QStringList{"FormMaximized"});
}

TEST_F(MainDataModuleServices, DownloadedUTMUpdateChecks)
{
    const QString updates = Options->WorkPath() + "UPDATES/";
    EXPECT_FALSE(TMainDataModule::isNewUTMDonloaded());   // no installer
    // The check above created the folder itself, although it found no installer in it.
    EXPECT_TRUE(QDir(updates).exists());
    EXPECT_FALSE(TMainDataModule::ReadyToUpdateUTM("4.2.0", false));

    writeFile(updates + "UTM.exe", "installer");
    const QString md5 = FileMD5(updates + "UTM.exe");
    // Rewrites the whole updates.ini, so each call sets version, AutoUpdate and hash together with
    // nothing left from the previous one.
    auto writeIni = [&](const QString &version, const QString &autoUpdate, const QString &hash) {
        writeFile(updates + "updates.ini",
                  ("[UTM]\nLastVersion=" + version + "\nAutoUpdate=" + autoUpdate + "\nHASH=" + hash + "\n").toUtf8());
    };
    // The hash is tried in lower and then upper case, as the comparison must not depend on letter
    // case.
    writeIni("4.2.1", "0", md5.toLower());
    EXPECT_TRUE(TMainDataModule::isNewUTMDonloaded());
    writeIni("4.2.1", "0", md5.toUpper());
    EXPECT_TRUE(TMainDataModule::isNewUTMDonloaded());
    // The second argument marks an automatic check. With AutoUpdate at 0 a manual check still
    // accepts 4.2.1 over 4.2.0, while the automatic one refuses it.
    EXPECT_TRUE(TMainDataModule::ReadyToUpdateUTM("4.2.0", false));
    EXPECT_FALSE(TMainDataModule::ReadyToUpdateUTM("4.2.0", true));   // automatic check, AutoUpdate off
    writeIni("4.2.1", "1", md5);
    EXPECT_TRUE(TMainDataModule::ReadyToUpdateUTM("4.2.0", true));
    // Equal versions: no update even with a matching hash.
    EXPECT_FALSE(TMainDataModule::ReadyToUpdateUTM("4.2.1", false));
    // A well-formed hash that does not belong to the installer: the newer version number no longer
    // helps, and both checks refuse.
    writeIni("4.2.1", "1", "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(TMainDataModule::isNewUTMDonloaded());
    EXPECT_FALSE(TMainDataModule::ReadyToUpdateUTM("4.2.0", false));
}
