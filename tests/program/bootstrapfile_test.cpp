/*
 * Checks how the bootstrap file's text becomes settings. Three tests call Parse on a text in place
 * and read the fields of the result; the first instead runs Apply on scoped options whose program
 * folder is empty. The deployment file supplies a fallback password, and its name is set through a
 * static call, so the test that uses it sets the name again at the end to keep its own file from
 * reaching other tests.
 */
#include "core/settings/deployment.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "program/bootstrapfile.h"

#include <gtest/gtest.h>

namespace {

TEST(BootstrapFile, MissingFileKeepsTheDataFolderSQLiteAndTheBuiltInVATList)
{
    kit::SettingsScope settings;
    kit::TempDir exe;
    TOptions &o = settings.options();
    o.SetRealPath(exe.path());
    o.BaseDir = o.WorkPath();
    const size_t builtIn = o.NDSList.size();
    // Set to the opposite beforehand, so the later check proves that Apply() itself turns
    // PostgreSQL off.
    o.itsPGSQL = true;
    TBootstrapFile::Apply(o);
    EXPECT_FALSE(o.itsPGSQL);
    EXPECT_EQ(o.BaseDir, o.WorkPath());
    EXPECT_EQ(o.NDSList.size(), builtIn);
    EXPECT_GT(builtIn, 0u);
    EXPECT_EQ(o.ExchangeFTPPeriod, 1800);
}

TEST(BootstrapFile, UsePGSQLAloneGivesTheServerDefaultsAndNoBuiltInPassword)
{
    kit::TempDir dir;
    kit::writeFile(dir.filePath("deployment.ini"), "[LINKS]\nX=1\n");
    TDeployment::SetFileName(dir.filePath("deployment.ini"));
    const TBootstrapFile b = TBootstrapFile::Parse("[PGSQL]\nUsePGSQL=1\n");
    TDeployment::SetFileName(QString());
    EXPECT_TRUE(b.UsePGSQL);
    EXPECT_EQ(b.SQLServer, "127.0.0.1");
    EXPECT_EQ(b.SQLPort, "5432");
    EXPECT_EQ(b.SQLUser, "postgres");
    EXPECT_EQ(b.SQLDBName, "Mirvalt");
    EXPECT_EQ(b.SQLPassword, "");

    kit::writeFile(dir.filePath("deployment.ini"), "[PGSQL]\nSQLPassword=from deployment\n");
    TDeployment::SetFileName(dir.filePath("deployment.ini"));
    EXPECT_EQ(TBootstrapFile::Parse("[PGSQL]\nUsePGSQL=1\n").SQLPassword, "from deployment");
    // The file's own password wins over the one from the deployment file.
    EXPECT_EQ(TBootstrapFile::Parse("[PGSQL]\nUsePGSQL=1\nSQLPassword=own\n").SQLPassword, "own");
    // Without UsePGSQL the server keys are not read.
    EXPECT_EQ(TBootstrapFile::Parse("[PGSQL]\nSQLPassword=own\n").SQLPassword, "");
    TDeployment::SetFileName(QString());
}

TEST(BootstrapFile, VATSectionReplacesTheListInKeyOrder)
{
    // The codes count from 0 in file order, not by key name: z comes first and gets 0. Each value
    // splits into name and rate at its own '=', so m gives "Льготный" and 10.5; a missing rate (a)
    // or an unreadable one (q) becomes 0.
    const TBootstrapFile b = TBootstrapFile::Parse(
        "[NDS]\nz=НДС 20%=20\na=Без НДС\nm=Льготный=10.5\nq=Кривой=abc\n");
    ASSERT_TRUE(b.HasNDS);
    struct Row {
        int cod;
        const char *name;
        double value;
    };
    const Row rows[] = {{0, "НДС 20%", 20}, {1, "Без НДС", 0}, {2, "Льготный", 10.5}, {3, "Кривой", 0}};
    ASSERT_EQ(b.NDSList.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(b.NDSList[i].fCod, rows[i].cod);
        EXPECT_EQ(b.NDSList[i].fName, QString::fromUtf8(rows[i].name));
        EXPECT_DOUBLE_EQ(b.NDSList[i].fValue, rows[i].value);
    }
}

TEST(BootstrapFile, OptionsAndDepartmentKeys)
{
    const TBootstrapFile b = TBootstrapFile::Parse(
        "[OPTIONS]\r\nSecurePass=1\r\nExchangeFTPPeriod=60\r\nExchangeSpravCheckPeriod=x\r\nLanguage=en\r\n"
        "UserAdres=ул. Ленина, 1\r\nDepartment=3\r\n");
    EXPECT_TRUE(b.SecurePass);
    EXPECT_EQ(b.ExchangeFTPPeriod, 60);
    // The unreadable "x" gives 5 rather than 0 or an error.
    EXPECT_EQ(b.ExchangeSpravCheckPeriod, 5);
    EXPECT_EQ(b.Language, "en");
    EXPECT_EQ(b.Department, 3);
    EXPECT_EQ(b.UserAdres, "ул. Ленина, 1");
    // With UserAdres as the section's only key, the address stays empty.
    EXPECT_EQ(TBootstrapFile::Parse("[OPTIONS]\nUserAdres=x\n").UserAdres, "");
}

} // namespace
