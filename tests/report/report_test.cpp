/*
 * Checks the report module without a register database: the catalogue of reports, template
 * loading, variables, expressions, page layout, export and barcodes. Most tests write a small
 * template to a temporary folder, load it into a TReportDataModule and look either at the prepared
 * pages or at the text and codes that outside tools read from the saved PDF or image. Variables
 * hold expressions, not plain values, so a text has to be quoted before it is stored. Options, the
 * report screens and DBUsersDataModule are shared by the whole process, so a test that points one
 * of the latter two at a local object sets it back to null before it ends.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/check.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/userrights.h"
#include "report/reportdatamodule.h"
#include "report/reportengine.h"
#include "report/reportexport.h"
#include "report/reportlist.h"
#include "report/reportrender.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"
#include "reporttestsupport.h"

#include <QDir>
#include <QRegularExpression>

using namespace reporttest;

namespace {

class ReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Created before the first change to Options, so the scope already covers the resource
        // path and whatever a test sets later.
        settings = std::make_unique<kit::SettingsScope>();
        Options->SetRealPath(resources());
    }
    // A template text as a loaded report.
    void load(TReportDataModule &m, const QString &text)
    {
        // Each call overwrites the same file, which is fine as long as the earlier report is
        // already loaded. The ASSERT below leaves only this helper, not the calling test, and an
        // exception from LoadReport passes through to the caller.
        const QString file = dir.path() + QStringLiteral("/t.mvr");
        kit::writeFile(file, text.toUtf8());
        ASSERT_TRUE(m.LoadReport(file));
    }
    QString pdf(TReportDataModule &m, const QString &name = QStringLiteral("out.pdf"))
    {
        return pdfText(savePdf(m, dir.path() + '/' + name));
    }
    kit::TempDir dir;
    std::unique_ptr<kit::SettingsScope> settings;
};

// The four numbers are left, top, width and height within the band, then come the options and the
// text. The constant goes through fromLatin1, so it must stay plain ASCII; Cyrillic belongs in the
// argument put in place of %1.
const char *titleOnly = "[Report]\nName=T\n[Band Title]\nHeight=10\nText=0 0 190 6 | | %1\n";

} // namespace

TEST_F(ReportTest, CatalogueReadsBothFilesInOrder)
{
    // Covers the defaults and conversions of an entry: a divider in place of a path, a backslash
    // turned into a slash, and a section without a name, which comes out as "Empty".
    kit::writeFile(dir.path() + "/Reports.ini",
                   QStringLiteral("[a]\nReportPath=divider\nReportName=Кассы\n[b]\nReportName=A\nReportPath=sub\\A.mvr\n"
                                  "ChoiceSmena=1\n[c]\nReportPath=B.mvr\nReportType=1\n")
                       .toUtf8());
    kit::writeFile(dir.path() + "/ReportsUser.ini", QByteArray("[x]\nReportName=C\nReportPath=C.mvr\nLevel=2\n"));
    TReportList list;
    list.LoadFromFile(dir.path() + "/Reports.ini");
    // A file that does not exist adds no entry and raises no error, so the user's catalogue may be
    // absent.
    list.LoadFromFile(dir.path() + "/missing.ini");
    list.LoadFromFile(dir.path() + "/ReportsUser.ini");
    // Three sections of the first file and one of the second: loading appends to the list and does
    // not replace it. FileName ends up as the file loaded last.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list[0]->IsDivider());
    EXPECT_EQ(list[1]->ReportPath, "sub/A.mvr");
    EXPECT_TRUE(list[1]->ChoiceSmena && list[1]->HasChoice());
    EXPECT_EQ(list[2]->ReportName, "Empty");
    EXPECT_EQ(list[2]->ReportType, 1);
    EXPECT_FALSE(list[2]->HasChoice());
    EXPECT_EQ(list[3]->ReportName, "C");
    EXPECT_EQ(list[3]->Level, 2);
    EXPECT_EQ(list.FileName, dir.path() + "/ReportsUser.ini");
}

TEST_F(ReportTest, ShippedCatalogueUsesEveryParameterAndHasAnEgaisReport)
{
    TReportList list;
    list.LoadFromFile(resources() + "REPORTS/Reports.ini");
    bool period = false, fr = false, smena = false, fsrarid = false, product = false, egais = false, divider = false;
    for (const auto &r : list) {
        // The flags gather over the whole catalogue, so each parameter has to be used by at least
        // one report, not by all. A nonzero ReportType is what counts as an EGAIS report here.
        divider |= r->IsDivider();
        egais |= r->ReportType != 0;
        period |= r->ChoicePeriod, fr |= r->ChoiceFR, smena |= r->ChoiceSmena;
        fsrarid |= r->ChoiceFSRARID, product |= r->ChoiceProduct;
        // A divider has no template behind it, so only the other entries are loaded.
        if (!r->IsDivider()) {
            TReportDataModule m;
            EXPECT_TRUE(m.LoadReport(r->ReportPath)) << r->ReportPath.toStdString();
        }
    }
    EXPECT_TRUE(period && fr && smena && fsrarid && product && egais && divider);
}

TEST_F(ReportTest, StandardVariablesAreQuotedTextLiterals)
{
    Options->SetKassaName(QStringLiteral("ООО 'Вега'"));
    Options->SetKassaINN(QStringLiteral("7701234567"));
    Options->SetUseUsers(false);
    TReportDataModule m;
    load(m, QString::fromLatin1(titleOnly).arg(QStringLiteral("[KassaName]|[INN]|[UserName]|[FRSerialNumber]|")));
    // Inner quotes are doubled and the whole is wrapped in a pair, because the value is later
    // evaluated as an expression. Printing it gives the name back with its single quotes.
    EXPECT_EQ(m.Variables().Find("KassaName")->value, "'ООО ''Вега'''");
    EXPECT_EQ(m.Variables().Find("UserName")->value, "''");
    // A name that starts with a space is a category heading in the variable list and carries no
    // value.
    EXPECT_EQ(m.Variables().Find(" Mirvalt")->value, "");
    // The user name and the register number are both empty, so the INN is followed by three bars
    // in a row.
    EXPECT_TRUE(pdf(m).contains(QStringLiteral("ООО 'Вега'|7701234567|||")));
}

TEST_F(ReportTest, AddVariableReplacesAnExistingName)
{
    TReportDataModule m;
    load(m, QString::fromLatin1(titleOnly).arg("[Cod]"));
    const size_t before = m.Variables().Items().size();
    // Names are compared without regard to case, so "cod" hits the entry made as "Cod" and the
    // list grows by one, not two. The second call passes no category and the first one's stays.
    m.AddVariable("Cod", "5", "Check");
    m.AddVariable("cod", "7");
    EXPECT_EQ(m.Variables().Items().size(), before + 1);
    EXPECT_EQ(m.Variables().Find("Cod")->value, "7");
    EXPECT_EQ(m.Variables().Find("Cod")->category, "Check");
}

TEST_F(ReportTest, LoadReportFindsNamesUnderReportsOrTakesAPath)
{
    TReportDataModule m;
    EXPECT_TRUE(m.LoadReport("CheckCopy.mvr"));
    EXPECT_EQ(m.ReportFileName(), resources() + "REPORTS/CheckCopy.mvr");
    // The old extension is accepted and mapped to the .mvr template of the same name, so callers
    // may go on passing .fr3 names.
    EXPECT_TRUE(m.LoadReport("PrintPDF417.fr3"));
    EXPECT_EQ(m.ReportFileName(), resources() + "REPORTS/PrintPDF417.mvr");
    kit::writeFile(dir.path() + "/own.mvr", QString::fromLatin1(titleOnly).arg("own").toUtf8());
    EXPECT_TRUE(m.LoadReport(dir.path() + "/own.mvr"));
    EXPECT_EQ(m.ReportFileName(), dir.path() + "/own.mvr");
    // A failed load returns false and leaves the name of the report loaded before it in place.
    EXPECT_FALSE(m.LoadReport("Nothing.mvr"));
    EXPECT_EQ(m.ReportFileName(), dir.path() + "/own.mvr");
}

TEST_F(ReportTest, MissingTemplatePrintsNothing)
{
    // Stands in for the real windows and counts previews. With no template loaded, neither form of
    // PrintReport may reach it.
    struct Screens : IReportScreens {
        int shown = 0;
        void ShowPreview(TReportDataModule &, QObject *, const TReport *) override { ++shown; }
        void ShowDesigner(TReportDataModule &, QObject *) override {}
    } screens;
    SetReportScreens(&screens);
    TReportDataModule m;
    m.PrintReport("Nothing.fr3", true, nullptr);
    TReport r;
    r.ReportPath = "Nothing.mvr";
    m.PrintReport(r, nullptr);
    EXPECT_EQ(screens.shown, 0);
    // The global pointer refers to a local object, so it is cleared before that object goes out of
    // scope.
    SetReportScreens(nullptr);
}

TEST_F(ReportTest, ExpressionsAndFunctions)
{
    Options->SetFirmName(QStringLiteral("Вега"));
    struct Case {
        const char *text;
        QString printed;
    } cases[] = {
        {"['a''b' + 'c']", "a'bc"},
        {"[2 + 3 * 4]", "14"},
        {"[7 / 0]", "0"},
        {"[((((((((((((((((((((((((((((((((((((((((1 + 1))))))))))))))))))))))))))))))))))))))))]", "2"},
        // Whole numbers past their range go on as fractional ones, never wrapped.
        {"[9223372036854775807 + 1]", "9.22337203685478e+18"},
        {"[-464444444442 * 232222222222202]", "-1.07854320987077e+26"},
        {"[-(-9223372036854775807 - 1)]", "9.22337203685478e+18"},
        {"[9223372036854775806 + 1]", "9223372036854775807"},
        {"[GETPAYTYPENAME(1)]", "БЕЗНАЛИЧНЫЕ"},
        {"[GETCHECKTYPENAME(1)]", CheckTypeDisplayName(ctReturn)},
        {"[[x]", "[x]"},
        // A stored moment, as SQLite's text or empty.
        {"[DATETIME('2024-01-01 00:00:00')]", "01.01.2024"},
        {"[DATETIME('2024-01-01 10:30:00')]", "01.01.2024 10:30:00"},
        {"[DATETIME('')]", ""},
    };
    for (const Case &c : cases) {
        TReportDataModule m;
        // The sum 9223372036854775806 + 1 lands exactly on the largest 64-bit whole number and so
        // stays whole, while one more turns the result into a fractional number printed with 15
        // significant digits. A moment at midnight prints as the date alone.
        load(m, QString::fromLatin1(titleOnly).arg(QString::fromUtf8(c.text)));
        const TPreparedReport r = m.Prepare();
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(r.pages[0].items[0].text, c.printed) << c.text;
    }
}

// A stretched text takes the lines it needs: the framed cell beside it grows
// with it, what lies under it and the next band move down by as much, and a
// short text changes nothing.
TEST_F(ReportTest, StretchedTextGrowsItsBand)
{
    // The first two texts share the row at the top and the third lies under it at 7 mm. The
    // summary band shows how far the title band has pushed what comes after it.
    const QString tmpl = QStringLiteral("[Report]\nName=T\n[Band Title]\nHeight=12\n"
                                        "Text=0 0 60 6 | frame stretch | %1\n"
                                        "Text=60 0 30 6 | frame right | 1.000\n"
                                        "Text=0 7 90 4 | | под строкой\n"
                                        "[Band Summary]\nHeight=6\nText=0 0 90 5 | | Итого\n");
    const struct {
        // The three texts cover one that fits, one that breaks between words, and one that offers
        // no space and has to break inside the word.
        QString text;
        bool grows;
    } cases[] = {
        {QStringLiteral("Сок"), false},
        {QStringList(12, QStringLiteral("Вино столовое")).join(' '), true},
        {QString(120, u'7'), true},   // one word longer than the line
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TReportDataModule m;
        load(m, tmpl.arg(c.text));
        const TPreparedReport r = m.Prepare();
        ASSERT_EQ(r.pages.size(), 1u);
        const auto &items = r.pages[0].items;
        ASSERT_EQ(items.size(), 4u);
        const TPreparedItem &name = items[0], &qty = items[1], &below = items[2], &total = items[3];
        // The cell is declared 6 mm high, so anything above that is what the stretch added.
        const double growth = name.rect.height() - 6;
        EXPECT_EQ(growth > 0.1, c.grows) << growth;
        // Spaces are left out of the comparison because a line break may take the place of one;
        // every other character has to survive in order.
        EXPECT_EQ(name.lines.join(QString()).remove(' '), QString(c.text).remove(' '));
        // The small allowance covers rounding in the line height sum.
        EXPECT_GE(name.rect.height() + 1e-6, double(name.lines.size()) * name.lineHeight);
        EXPECT_DOUBLE_EQ(qty.rect.top(), name.rect.top());
        EXPECT_DOUBLE_EQ(qty.rect.bottom(), name.rect.bottom());   // the row's frames stay even
        // With the top margin of 10 the third text starts at 17 and the summary at 10 + 12 = 22
        // while nothing grows; both shift by the full growth otherwise.
        EXPECT_NEAR(below.rect.top(), 10 + 7 + growth, 1e-6);
        EXPECT_NEAR(total.rect.top(), 10 + 12 + growth, 1e-6);
    }
}

TEST_F(ReportTest, BrokenTemplatesFailWithTheirError)
{
    const auto text = [](const std::string &expression) { return "[Band Title]\nHeight=5\nText=0 0 10 5 | | [" + expression + "]\n"; };
    std::string sum = "1";
    // A flat chain of a thousand additions has no brackets, yet it has to meet the same depth
    // limit as nested brackets and repeated minus signs.
    for (int i = 0; i < 1000; ++i)
        sum += "+1";
    // The later cases give whole-number options a huge value, a fraction and nan. Converting a
    // double outside the range of int is undefined in C++, so such a value has to be refused
    // before it is narrowed.
    struct Case {
        std::string text;
        const char *error;
    } cases[] = {
        // Nested past what the stack holds: an error, not a crash.
        {text(std::string(150, '(') + "1" + std::string(150, ')')), "слишком глубокая вложенность"},
        {text(std::string(150, '-') + "1"), "слишком глубокая вложенность"},
        {text(sum), "слишком глубокая вложенность"},
        {"[Band Title]\nHeight=x\n", "строка 2"},
        {"[Band Title]\nHeight=5\nText=0 0 10 | | a\n", "строка 3"},
        {"[Band Title]\nHeight=5\nText=0 0 10 5 | | [Missing]\n", "Неизвестное имя в отчете: Missing"},
        {"[Band Title]\nHeight=5\nText=0 0 10 5 | | [NOSUCH(1)]\n", "Неизвестная функция"},
        {"[Band Data Rows]\nHeight=5\n", "Неизвестный набор данных"},
        {"[Query Q]\nSQL=select 1\n[Band Title]\nHeight=5\n", "нет подключения"},
        {"[Band Title]\nHeight=5\nText=0 0 10 5 | decimals=1e70 | a\n", "строка 3: ожидается целое число от 0 до 15"},
        {"[Band Title]\nHeight=5\nText=0 0 10 5 | decimals=2.5 | a\n", "строка 3: ожидается целое число"},
        {"[Band Title]\nHeight=5\nColumns=nan\n", "строка 3: ожидается целое число от 1 до 50"},
        {"[Band Title]\nHeight=5\nColumns=-3e40\n", "строка 3: ожидается целое число"},
    };
    // Loading and preparing both stand inside the try, so it does not matter which of the two
    // steps notices the mistake. Reaching the line after Prepare counts as a failure.
    for (const Case &c : cases) {
        try {
            TReportDataModule m;
            load(m, QString::fromStdString(c.text));
            m.Prepare();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.error))) << e.what();
        }
    }
}

TEST_F(ReportTest, PdfEmbedsItsFontsAndNamesItsCreator)
{
    TReportDataModule m;
    load(m, QString::fromLatin1(titleOnly).arg(QStringLiteral("Привет")));
    const QString file = savePdf(m, dir.path() + "/f.pdf");
    // The first two lines of pdffonts are its column titles and a rule, so they are cut off. In
    // the rows the first yes/no column tells whether the font is embedded and has to be yes; the
    // next two may be either.
    const QStringList fonts = run("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &line : fonts)
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")))) << line.toStdString();
    EXPECT_TRUE(run("pdfinfo", {file}).contains(QStringLiteral("МИРВАЛТ")));
}

TEST_F(ReportTest, ExportAsksBeforeReplacingAFile)
{
    TReportDataModule m;
    load(m, QString::fromLatin1(titleOnly).arg("x"));
    const QString file = dir.path() + "/x.csv";
    kit::writeFile(file, "old");
    {
        // Export asks because the file already exists. Cancelling returns false and leaves the old
        // content untouched; the block ends this script before the next one starts.
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::answer(QString(), "Отмена")});
        EXPECT_FALSE(m.Export(TReportExport::CSV, file));
    }
    EXPECT_EQ(kit::readFile(file), "old");
    {
        kit::ScriptedInteraction ui({kit::ScriptedInteraction::answer(QString(), "Заменить")});
        EXPECT_TRUE(m.Export(TReportExport::CSV, file));
    }
    EXPECT_EQ(kit::readFile(file), "x\r\n");
}

TEST_F(ReportTest, BarcodesDecodeToTheirText)
{
    TReportDataModule m;
    // The three kinds are placed apart on one page and decoded together. The QR text holds
    // Cyrillic, a comma and spaces, so it also checks that the encoding survives.
    load(m, QStringLiteral("[Report]\nName=B\n[Band Title]\nHeight=120\n"
                           "Barcode=10 0 60 30 | EAN13 | 4601234567893\n"
                           "Barcode=10 40 50 50 | QR | Привет, QR 123\n"
                           "Barcode=100 0 80 30 | CODE128 | ABC-123\n"));
    const QStringList codes = zbarCodes(savePdf(m, dir.path() + "/b.pdf"), dir.path());
    EXPECT_TRUE(codes.contains("EAN-13:4601234567893")) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("QR-Code:Привет, QR 123")) << codes.join(' ').toStdString();
    EXPECT_TRUE(codes.contains("CODE-128:ABC-123")) << codes.join(' ').toStdString();
}

TEST_F(ReportTest, PrintPDF417ClearsVariablesAndDrawsTheText)
{
    TReportDataModule m;
    // A variable left from earlier use has to be gone afterwards: the two items expected below are
    // the category heading and the barcode text itself.
    m.AddVariable("Other", "1");
    // The apostrophe in the text would end a literal early if it were not doubled on the way into
    // the variable.
    ASSERT_TRUE(m.PrintPDF417(QStringLiteral("22N0000123456789'01")));
    ASSERT_EQ(m.Variables().Items().size(), 2u);
    EXPECT_EQ(m.Variables().Items()[0].name, " Barcode");
    EXPECT_EQ(m.Variables().Items()[1].category, "Barcode");
    // These codes are checked on a page image, since the tool that reads them is given a PNG.
    const QImage page = TReportRender::PageImage(m.Prepare(), 0, 300);
    ASSERT_TRUE(page.save(dir.path() + "/pdf417.png"));
    EXPECT_EQ(zxingText(dir.path() + "/pdf417.png"), QStringLiteral("22N0000123456789'01"));
}

TEST_F(ReportTest, DataMatrixDecodes)
{
    TReportDataModule m;
    // The page is 50 mm wide with margins of 5, which leaves 40; the code starts at 5 and is 30
    // wide, so it keeps clear space around it.
    load(m, QString::fromLatin1("[Report]\nPageWidth=50\nPageHeight=50\nMargins=5 5 5 5\n[Band Title]\nHeight=40\nBarcode=5 5 30 30 | DATAMATRIX | 010460123456789021abc\n"));
    ASSERT_TRUE(TReportRender::PageImage(m.Prepare(), 0, 300).save(dir.path() + "/dm.png"));
    EXPECT_EQ(zxingText(dir.path() + "/dm.png"), "010460123456789021abc");
}

TEST(ReportSql, OnlyOneReadingStatementAndItsParameters)
{
    // One closing semicolon and a leading comment are allowed. A second statement is refused, but
    // a semicolon inside a literal does not count as a separator.
    EXPECT_TRUE(TReportEngine::IsReadingStatement("select 1;"));
    EXPECT_TRUE(TReportEngine::IsReadingStatement(" -- x\n with a as (select 1) select * from a"));
    EXPECT_FALSE(TReportEngine::IsReadingStatement("delete from Products"));
    EXPECT_FALSE(TReportEngine::IsReadingStatement("select 1; delete from Products"));
    EXPECT_FALSE(TReportEngine::IsReadingStatement("PRAGMA query_only=0"));
    EXPECT_TRUE(TReportEngine::IsReadingStatement("select ';' || 'x'"));
    // Names are taken only where they are real parameters: not in a literal, after a double-colon
    // cast or in a comment. The repeated A is listed once, in order of first use.
    EXPECT_EQ(TReportEngine::ParameterNames("select ':No', x::text from t where a = :A and b = :b2 or a = :A -- :C"),
              (QStringList{"A", "b2"}));
}

TEST(ReportRights, UsersOffAllowsEverythingElseTheLoggedInUser)
{
    kit::SettingsScope settings;
    TDBUsersDataModule users;
    DBUsersDataModule = &users;
    Options->SetUseUsers(true);
    // With users on, the answer follows the admin flag of the logged-in user; with users off, it
    // is true whatever that flag says.
    EXPECT_FALSE(UserIsAdmin());
    users.User.admin = true;
    EXPECT_TRUE(UserIsAdmin());
    users.User.admin = false;
    Options->SetUseUsers(false);
    EXPECT_TRUE(UserIsAdmin());
    DBUsersDataModule = nullptr;
}
