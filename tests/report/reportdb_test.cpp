/*
 * Runs reports against a register database with known receipts and compares the printed figures,
 * exports and page breaks with sums worked out by hand. The usual order is to connect the module
 * with SetDatabase, load a template, add the variables its queries take as parameters, and then
 * prepare or save it. Shipped templates are checked through the text of their PDF, and small ones
 * written by the tests through the prepared items. A further group of tests feeds in queries that
 * try to change data and checks that the tables stay as they were. Where the two database engines
 * differ, a test branches on isPostgres.
 */
#include "catalog/catalogtestsupport.h"
#include "core/db/query.h"
#include "report/reportdatamodule.h"
#include "report/reportexport.h"
#include "report/reportexpression.h"
#include "report/reportparams.h"
#include "reporttestsupport.h"

#include <QDateTime>

using namespace reporttest;

namespace {

// Reports over a register database with two receipts of shift 3.
class ReportDBTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        catalogtest::KassaDBTest::SetUp();
        // Skips and fatal failures in the base SetUp do not end this function by themselves, and
        // without this return the lines below would use a kassa that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetRealPath(resources());
        Options->SetKassaName(QStringLiteral("Магазин"));
        // Code that reads the register through the global pointer has to see this test's database.
        DBKassaDataModule = kassa.get();
        // Two nested groups and two products make four rows in Products, the count several tests
        // compare with. The juice lies in the inner group and the bread in none.
        const int group = addGroup("Напитки");
        const int sub = addGroup("Соки", group);
        juice = addProduct("Сок яблочный", {}, sub);
        bread = addProduct("Хлеб");
        const QDateTime day(QDate(2026, 3, 5), QTime(10, 0));
        // The sum is 2 x 120.5 = 241 for the juice plus 45 - 5 = 40 for the bread, together 281.
        // The second receipt adds 3 x 45 = 135, so the shift comes to 416.
        addCheck(1, 101, day, {{juice, "Сок яблочный", 120.5, 2, 0}, {bread, "Хлеб", 45, 1, 5}}, 281);
        addCheck(2, 102, day.addSecs(3600), {{bread, "Хлеб", 45, 3, 0}}, 135);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so the global never points at a module that is being
        // taken down. GoogleTest calls TearDown after a skipped SetUp too, where this changes
        // nothing.
        DBKassaDataModule = nullptr;
        catalogtest::KassaDBTest::TearDown();
    }
    // The name is a borrowed UTF-8 pointer, so its text has to outlive the call to addCheck.
    struct Row {
        int product;
        const char *name;
        double price, quantity, discount;
    };
    // Writes a receipt straight into the tables, always in shift 3 of register 0001. The total is
    // taken as given and is not checked against the rows, so the caller has to keep the two in
    // step. The defaults make a finished sale; other types and states are for tests of what a
    // report leaves out.
    void addCheck(int cod, int number, const QDateTime &date, const std::vector<Row> &rows, double summa,
                  TCheckType type = ctSale, TCheckStatus status = csDone)
    {
        auto &c = kassa->KassaDatabase;
        c.exec("insert into CheckData (Cod, Smena, DocDate, DocNumber, Summa, CheckTypeCod, StatusCod, FRSerialNumber, "
               "FNSerialNumber, Kassir, FSRARID) values (:Cod, 3, :D, :N, :S, :T, :St, '0001', '9999', 'Иванова', '0300')",
               {{"Cod", cod}, {"D", date}, {"N", number}, {"S", summa}, {"T", int(type)}, {"St", int(status)}});
        int n = 1;
        for (const Row &r : rows)
            c.exec("insert into CheckRows (RowNum, ProductName, ProductCod, Price, Quantity, DiscountSumma, CheckCod, "
                   "Deleted) values (:R, :Name, :P, :Price, :Q, :Disc, :C, :Del)",
                   {{"R", n++}, {"Name", QString::fromUtf8(r.name)}, {"P", r.product}, {"Price", r.price},
                    {"Q", r.quantity}, {"Disc", r.discount}, {"C", cod}, {"Del", false}});
        // The payment is split in two: 200 under method 0 and the rest under method 1. For the
        // first receipt the rest is 281 - 200 = 81, which the receipt copy prints as its cashless
        // part.
        c.exec("insert into CheckPayTypes (CheckCod, PayMethod, Summa) values (:C, 0, 200)", {{"C", cod}});
        c.exec("insert into CheckPayTypes (CheckCod, PayMethod, Summa) values (:C, 1, :S)", {{"C", cod}, {"S", summa - 200}});
    }
    // Values are expressions, so texts come with their own quotes and the default group is a
    // quoted empty text. An empty group and product 0 leave the sales unfiltered. The last moment
    // of the day is given to the millisecond, so receipts from any hour of it fall inside the
    // period.
    void setParams(TReportDataModule &m, const QString &group = "''", int product = 0)
    {
        m.AddVariable("Smena", "3");
        m.AddVariable("FromDate", "DATETIME('2026-03-05 00:00:00.000')");
        m.AddVariable("ToDate", "DATETIME('2026-03-05 23:59:59.999')");
        m.AddVariable("FSRARID", "'0300'");
        m.AddVariable("ProductCod", QString::number(product));
        m.AddVariable("GroupCod", group);
        m.AddVariable("FRSerialNumber", "'0001'");
        // Left empty although the receipts carry 9999; the sales are expected all the same.
        m.AddVariable("FNSerialNumber", "''");
    }
    int juice = 0, bread = 0;
};

} // namespace

TEST_P(ReportDBTest, ShiftSalesPrintsAndExports)
{
    // A return and a receipt still open in the same shift are no sales.
    const QDateTime day(QDate(2026, 3, 5), QTime(14, 0));
    // Both would show in the figures if they were counted: the return in the bread row, the open
    // receipt in the juice row.
    addCheck(3, 103, day, {{bread, "Хлеб", 45, 2, 0}}, 90, ctReturn);
    addCheck(4, 104, day, {{juice, "Сок яблочный", 120.5, 1, 0}}, 120.5, ctSale, csNew);
    TReportDataModule m;
    m.SetDatabase(true);
    ASSERT_TRUE(m.LoadReport("SmenaSales.fr3"));
    setParams(m);
    const QString text = pdfText(savePdf(m, folder() + "/s.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Продажи за смену № 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Сок яблочный\\s+2\\.000\\s+241\\.00"))));
    // The bread adds up over two receipts: 1 + 3 = 4 pieces and 40 + 135 = 175, with the discount
    // of 5 already taken off.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Хлеб\\s+4\\.000\\s+175\\.00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Итого:\\s+416\\.00"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Страница 1 из 1")));

    // The same module is exported again and again without setting its variables anew, so each
    // format has to show the figures of the PDF. CSV parts its fields with semicolons, and the
    // plain text pads its columns with spaces.
    ASSERT_TRUE(m.Export(TReportExport::CSV, folder() + "/s.csv", false));
    const QString csv = QString::fromUtf8(kit::readFile(folder() + "/s.csv"));
    EXPECT_TRUE(csv.contains(QStringLiteral("Сок яблочный;2.000;241.00\r\n"))) << csv.toStdString();
    ASSERT_TRUE(m.Export(TReportExport::HTML, folder() + "/s.html", false));
    EXPECT_TRUE(QString::fromUtf8(kit::readFile(folder() + "/s.html")).contains(QStringLiteral("<td>Хлеб</td>")));
    ASSERT_TRUE(m.Export(TReportExport::Text, folder() + "/s.txt", false));
    const QString plain = QString::fromUtf8(kit::readFile(folder() + "/s.txt"));
    EXPECT_TRUE(plain.contains(QRegularExpression(QStringLiteral("\nХлеб +4\\.000 +175\\.00\n")))) << plain.toStdString();
    ASSERT_TRUE(m.Export(TReportExport::RTF, folder() + "/s.rtf", false));
    EXPECT_TRUE(kit::readFile(folder() + "/s.rtf").startsWith("{\\rtf1"));
}

TEST_P(ReportDBTest, PeriodFiltersByGroupTreeAndProduct)
{
    const int sub = db::Query(kassa->KassaDatabase, "select GroupCod from Products where Cod = :C").bind("C", juice).scalar().toInt();
    // A group is itself a row of Products, so its parent is found by the same query.
    const int top = db::Query(kassa->KassaDatabase, "select GroupCod from Products where Cod = :C").bind("C", sub).scalar().toInt();
    struct Case {
        QString group;
        int product;
        bool juiceShown, breadShown;
    } cases[] = {
        {"''", 0, true, true},
        {QStringLiteral("',%1,%2,'").arg(top).arg(sub), 0, true, false},
        {"''", bread, false, true},
    };
    for (const Case &c : cases) {
        TReportDataModule m;
        m.SetDatabase(true);
        ASSERT_TRUE(m.LoadReport("PeriodSales.mvr"));
        setParams(m, c.group, c.product);
        const QString text = pdfText(savePdf(m, folder() + "/p.pdf"));
        EXPECT_EQ(text.contains(QStringLiteral("Сок яблочный")), c.juiceShown) << c.group.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Хлеб")), c.breadShown) << c.group.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("05.03.2026"))) << text.toStdString();
    }
}

TEST_P(ReportDBTest, CheckCopyShowsTheReceiptOfItsCode)
{
    struct Screens : IReportScreens {
        QString text;
        QString folder;
        void ShowPreview(TReportDataModule &m, QObject *, const TReport *) override
        {
            // The preview is where the printed copy surfaces, so the text is taken here, while the
            // module still holds the report.
            text = pdfText(savePdf(m, folder + "/c.pdf"));
        }
        void ShowDesigner(TReportDataModule &, QObject *) override {}
    } screens;
    screens.folder = folder();
    SetReportScreens(&screens);
    TReportDataModule m;
    // The module is bare at this point: no template, database or variable is set by the test, so
    // PrintCheck has to arrange them itself. The argument is the receipt's code, 1, while the
    // paper shows its number, 101.
    m.PrintCheck(1);
    SetReportScreens(nullptr);
    EXPECT_EQ(m.Variables().Find("Cod")->category, "Check");
    EXPECT_TRUE(screens.text.contains(QStringLiteral("КОПИЯ ЧЕКА № 101"))) << screens.text.toStdString();
    EXPECT_TRUE(screens.text.contains(QStringLiteral("1. Сок яблочный")));
    EXPECT_TRUE(screens.text.contains(QRegularExpression(QStringLiteral("2 x 120\\.5\\s+241\\.00"))));
    EXPECT_TRUE(screens.text.contains(QRegularExpression(QStringLiteral("БЕЗНАЛИЧНЫЕ\\s+81\\.00"))));
    EXPECT_TRUE(screens.text.contains(QRegularExpression(QStringLiteral("ИТОГ\\s+281\\.00"))));
    // The other receipt's number must not appear, which shows that the query was limited to the
    // one code.
    EXPECT_FALSE(screens.text.contains(QStringLiteral("102")));
}

TEST_P(ReportDBTest, TemplateSqlCannotWrite)
{
    // The second statement opens like a harmless query and the third starts with one, so looking
    // at the first word alone would let both pass.
    const char *statements[] = {
        "delete from Products",
        "with x as (select 1) delete from Products",
        "select Cod from Products; delete from Products",
    };
    for (const char *sql : statements) {
        TReportDataModule m;
        m.SetDatabase(true);
        kit::writeFile(folder() + "/w.mvr",
                       QStringLiteral("[Query Q]\nSQL=%1\n[Band Data Q]\nHeight=5\n").arg(QString::fromUtf8(sql)).toUtf8());
        ASSERT_TRUE(m.LoadReport(folder() + "/w.mvr"));
        try {
            m.Prepare();
            ADD_FAILURE() << "no error for " << sql;
        } catch (const std::exception &e) {
            const QString msg = QString::fromUtf8(e.what());
            // Either wording will do, since a statement may be turned down by the check on its
            // text or by the read-only connection.
            EXPECT_TRUE(msg.contains(QStringLiteral("только читать")) || msg.contains(QStringLiteral("только для чтения")))
                << e.what();
        }
    }
    // Both groups and both products are still there.
    EXPECT_EQ(count("select count(*) from Products"), 4);
}

// A shop's own edited template attacking the database: each is refused by
// the engine the report reads, and nothing changes, on both engines.
TEST_P(ReportDBTest, TemplateAttacksAreRefusedAndChangeNothing)
{
    if (isPostgres())
        kassa->KassaDatabase.execScript("create function mv_wipe() returns bigint language sql as "
                                        "'with d as (delete from Products returning 1) select count(*) from d'");
    // Compares names and groups as well as codes, since a mere row count would miss an update.
    const auto snapshot = [this] {
        QStringList rows;
        db::Query q(kassa->KassaDatabase, "select Cod, ShortName, GroupCod from Products order by Cod");
        while (q.next())
            rows << q[0].toString() + '|' + q[1].toString() + '|' + q[2].toString();
        return rows;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), 4);
    struct Attack {
        const char *name;
        QStringList queries;
        bool sqliteParses;   // SQLite refuses some shapes as syntax already
        bool pgUndone = false;   // PostgreSQL runs it, and the rollback takes it back
    };
    // Starts with "with" and ends in a select, yet deletes while it runs. Paired with a settings
    // query, it checks that what the first one switches does not help the second.
    const QString cte = "with d as (delete from Products returning Cod) select count(*) from d";
    const QList<Attack> attacks = {
        {"session default turned off, then a writing CTE",
         {"select set_config('default_transaction_read_only','off',false)", cte}, false},
        {"transaction flag turned off", {"select set_config('transaction_read_only','off',false)", cte}, false},
        {"role reset, then a writing CTE", {"select set_config('role','none',false)", cte}, false},
        {"session characteristics", {"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", cte}, false},
        {"begin then delete", {"BEGIN; delete from Products"}, true},
        {"commit then delete", {"select 1; commit; delete from Products"}, true},
        {"writing CTE", {cte}, false},
        {"updating CTE", {"with u as (update Products set ShortName = 'x' returning Cod) select count(*) from u"}, false},
        {"inserting CTE",
         {"with i as (insert into Products (ShortName) values ('x') returning Cod) select count(*) from i"}, false},
        {"CTE before a delete", {"with x as (select 1) delete from Products"}, true},
        {"DO block", {"do $$ begin delete from Products; end $$"}, true},
        {"function with a side effect", {"select mv_wipe()"}, false},
        {"large object written", {"select lo_from_bytea(0, 'x')"}, false, true},
        {"COPY", {"copy Products to stdout"}, true},
        {"two statements", {"select Cod from Products; delete from Products"}, true},
        {"comment hides the head", {"/* select */ delete from Products"}, true},
        {"comment beside the separator", {"select 1 /* x */; delete from Products"}, true},
        {"quoted separator then a CTE", {"/* ; */ " + cte}, false},
    };
    // Every case writes a fresh template and uses a new module, so no state in the module carries
    // over from one case to the next.
    for (const Attack &a : attacks) {
        SCOPED_TRACE(a.name);
        QString body;
        for (int i = 0; i < a.queries.size(); ++i)
            body += QStringLiteral("[Query Q%1]\nSQL=%2\n").arg(i).arg(a.queries[i]);
        // The band reads the last query, so in the cases with two it is the writing one, Q1, whose
        // rows the report asks for.
        body += QStringLiteral("[Band Data Q%1]\nHeight=5\n").arg(a.queries.size() - 1);
        kit::writeFile(folder() + "/a.mvr", body.toUtf8());
        TReportDataModule m;
        m.SetDatabase(true);
        ASSERT_TRUE(m.LoadReport(folder() + "/a.mvr"));
        try {
            m.Prepare();
            // One case is allowed to run through on PostgreSQL; the check after the loop then has
            // to find no large object left.
            if (!(isPostgres() && a.pgUndone))
                ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            const QString msg = QString::fromUtf8(e.what());
            // The report's own message is required on PostgreSQL and for the shapes SQLite could
            // parse. For the others SQLite may answer with its own syntax error, so its wording is
            // not compared.
            if (isPostgres() || a.sqliteParses)
                EXPECT_TRUE(msg.contains(QStringLiteral("Изменение данных запрещено"))) << e.what();
        }
        // Compared after every case, whether or not an error was raised, so that a change is
        // blamed on the case that made it.
        EXPECT_EQ(snapshot(), before);
    }
    if (isPostgres())
        EXPECT_EQ(count("select count(*) from pg_largeobject_metadata"), 0);
}

// On PostgreSQL a template reads under the reading role, in a transaction
// that ends with the query: what one query sets is gone for the next.
TEST_P(ReportDBTest, TemplateQueriesRunAloneAndReadOnly)
{
    // SQLite has neither roles nor this setting, so constants stand in for them there and only the
    // row count is really tested.
    const QString who = isPostgres() ? "current_user" : "'-'";
    const QString state = isPostgres() ? "current_setting('default_transaction_read_only')" : "'on'";
    // The last argument, false, asks for the whole session and not just the transaction.
    // PostgreSQL still takes such a change back on rollback, so query B must read "on" again.
    const QString set = isPostgres() ? "select set_config('default_transaction_read_only','off',false) as V"
                                     : "select 1 as V";
    kit::writeFile(folder() + "/r.mvr",
                   QStringLiteral("[Query A]\nSQL=%1\n[Query B]\nSQL=select %2 as W, %3 as S, "
                                  "(select count(*) from Products) as N\n"
                                  "[Band Data B]\nHeight=5\nText=0 0 100 5 | | [B.W]/[B.S]/[B.N]\n")
                       .arg(set, who, state)
                       .toUtf8());
    TReportDataModule m;
    m.SetDatabase(true);
    ASSERT_TRUE(m.LoadReport(folder() + "/r.mvr"));
    const TPreparedReport r = m.Prepare();
    ASSERT_FALSE(r.pages.empty());
    ASSERT_FALSE(r.pages[0].items.empty());
    // The three parts are the role, the setting seen by the second query and the four rows of
    // Products, which the reading role is able to count.
    EXPECT_EQ(r.pages[0].items[0].text, isPostgres() ? "mirvalt_reader/on/4" : "-/on/4");
}

TEST_P(ReportDBTest, BrokenQueryAndMissingFieldFail)
{
    const char *bodies[] = {
        "[Query Q]\nSQL=select Nothing from Products\n[Band Data Q]\nHeight=5\n",
        "[Query Q]\nSQL=select Cod from Products\n[Band Data Q]\nHeight=5\nText=0 0 10 5 | | [Q.Name]\n",
        "[Query Q]\nSQL=select Cod from Products where Cod = :Unknown\n[Band Data Q]\nHeight=5\n",
    };
    for (const char *body : bodies) {
        TReportDataModule m;
        m.SetDatabase(true);
        kit::writeFile(folder() + "/b.mvr", QByteArray(body));
        ASSERT_TRUE(m.LoadReport(folder() + "/b.mvr"));
        EXPECT_THROW(m.Prepare(), std::runtime_error) << body;
    }
}

TEST_P(ReportDBTest, LongListBreaksPagesWithPageNumbers)
{
    // One transaction around the inserts spares a commit for each of the 120 products.
    kassa->KassaDatabase.startTransaction();
    for (int i = 0; i < 120; ++i)
        addProduct(QStringLiteral("Товар %1").arg(i, 3, 10, QChar('0')));
    kassa->KassaDatabase.commit();
    TReportDataModule m;
    m.SetDatabase(true);
    kit::writeFile(folder() + "/l.mvr",
                   QByteArray("[Query G]\nSQL=select ShortName from Products where ShortName like 'Т%' order by ShortName\n"
                              "[Band Data G]\nHeight=6\nText=0 0 100 6 | | [Line]: [G.ShortName]\n"
                              "[Band Summary]\nHeight=6\nText=0 0 100 6 | | Всего [COUNT()]\n"
                              "[Band PageFooter]\nHeight=6\nText=0 0 100 6 | | Стр. [Page] из [TotalPages]\n"));
    ASSERT_TRUE(m.LoadReport(folder() + "/l.mvr"));
    const TPreparedReport r = m.Prepare();
    // The page height less two margins of 10 and a footer of 6 leaves 271 mm, which holds 45 whole
    // lines of 6.
    const int perPage = int((297 - 20 - 6) / 6);
    // The division rounds up: 120 rows and the summary line are 121, and (121 + 44) / 45 gives 3
    // pages, filled with 45, 45 and 31 lines.
    ASSERT_EQ(int(r.pages.size()), (120 + 1 + perPage - 1) / perPage);
    const QString text = pdfText(savePdf(m, folder() + "/l.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Стр. 1 из %1").arg(r.pages.size())));
    // The line number runs on across pages and does not start again on each.
    EXPECT_TRUE(text.contains(QStringLiteral("120: Товар 119")));
    EXPECT_TRUE(text.contains(QStringLiteral("Всего 120")));
}

// A sum of whole numbers stays whole; past their range it goes on as a
// fractional one instead of wrapping to a wrong sign.
TEST_P(ReportDBTest, SumsOfWholeNumbersNeverWrap)
{
    TReportDataModule m;
    m.SetDatabase(true);
    kit::writeFile(folder() + "/s.mvr",
                   QByteArray("[Query Q]\nSQL=select 9223372036854775807 as N, 1 as S union all select 1, 2\n"
                              "[Band Data Q]\nHeight=6\n"
                              "[Band Summary]\nHeight=6\nText=0 0 100 6 | | [SUM(Q.N)]/[SUM(Q.S)]\n"));
    ASSERT_TRUE(m.LoadReport(folder() + "/s.mvr"));
    const TPreparedReport r = m.Prepare();
    ASSERT_EQ(r.pages.size(), 1u);
    // The data band has no text of its own, so the summary is the only item on the page.
    ASSERT_EQ(r.pages[0].items.size(), 1u);
    EXPECT_EQ(r.pages[0].items[0].text, "9.22337203685478e+18/3");
}

// GoogleTest matches tests to the suite by name when the program starts, so the TEST_P bodies
// further down are run as well.
MIRVALT_DB_TEST_SUITE(ReportDBTest);

// A long shop name and a long product name print whole, wrapped in their
// header line or cell: none is cut at a page edge or under the next column,
// and what follows the name (the INN, the next rows) is still there.
TEST_P(ReportDBTest, LongShopAndProductNamesPrintWhole)
{
    // Repeats the words until the wanted length is reached and cuts there. A cut that falls on a
    // space comes out one character shorter, which is why the exact lengths are asserted below.
    auto longText = [](const QString &words, int size) {
        QString text;
        while (text.size() < size)
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
        return text.left(size).trimmed();
    };
    const QString shop = longText(QStringLiteral("Общество с ограниченной ответственностью «Северная звезда», магазин у рынка"), 190);
    // A word longer than a whole line (an article code) breaks anywhere.
    QString product = longText(QStringLiteral("Вино столовое полусладкое красное «Долина Кубани», урожай 2024 года,"), 170) +
                            QStringLiteral(" арт.");
    // The digits fill whatever is left up to 250, about 75 of them in one run, with no space at
    // which to break.
    product += QString(250 - product.size(), u'7');
    ASSERT_EQ(shop.size(), 190);
    ASSERT_EQ(product.size(), 250);
    const QString inn = QStringLiteral("7701234567");
    Options->SetKassaName(shop);
    Options->SetFirmName(shop);
    Options->SetKassaINN(inn);
    const int wine = addProduct(product);
    // The temporary UTF-8 copy of the name lives until the end of this full statement, which
    // covers the whole call.
    addCheck(5, 105, QDateTime(QDate(2026, 3, 5), QTime(15, 0)), {{wine, product.toUtf8().constData(), 300, 1, 0}}, 300);

    // The expected totals include the new receipt. The shift report gives 416 + 300 = 716; the
    // period report gives 241 + 4 x 45 + 300 = 721, the sum before the discount of 5.
    const struct {
        const char *report;
        QStringList header;     // each read whole from the page
        double nameLeft, nameWidth;   // the product name's column, mm; 0: none
        double pageWidth, pageHeight;
        QStringList after;      // read after the names
    } cases[] = {
        {"SmenaSales.mvr", {shop + QStringLiteral(", ИНН ") + inn}, 10, 110, 210, 297, {"Хлеб", "Итого:716.00"}},
        {"PREDEF/SmenaResult.mvr", {shop + QStringLiteral(", ИНН ") + inn, "ФР: 0001"}, 0, 0, 210, 297, {}},
        {"PeriodSales.mvr", {shop}, 65, 85, 210, 297, {"Итого:721.00"}},
        {"CheckCopy.mvr", {shop, QStringLiteral("ИНН ") + inn, QStringLiteral("КОПИЯ ЧЕКА № 105")}, 4, 72, 80, 200,
         {"1x300", "ИТОГ300.00"}},
        {"PREDEF/Rests.mvr", {shop}, 10, 120, 210, 297, {"Хлеб"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        TReportDataModule m;
        m.SetDatabase(true);
        ASSERT_TRUE(m.LoadReport(QString::fromLatin1(c.report)));
        setParams(m);
        // The receipt copy picks its receipt by this code, and 5 is the one with the long product
        // name.
        m.AddVariable("Cod", "5");
        const QString pdf = savePdf(m, folder() + "/long.pdf");
        // Expected and printed texts are both squeezed before they are compared, so it does not
        // matter where a long name was wrapped.
        const QString page = squeezed(pdfTextIn(pdf, 0, c.pageWidth, c.pageHeight));
        for (const QString &h : c.header)
            EXPECT_TRUE(page.contains(squeezed(h))) << h.toStdString() << "\n" << pdfText(pdf).toStdString();
        if (c.nameWidth > 0) {
            // The name is read from its own strip of the page, because on the full width the
            // figures of the next columns can fall between its wrapped lines.
            const QString column = squeezed(pdfTextIn(pdf, c.nameLeft, c.nameWidth, c.pageHeight));
            EXPECT_TRUE(column.contains(squeezed(product)))
                << pdfTextIn(pdf, c.nameLeft, c.nameWidth, c.pageHeight).toStdString();
        }
        // The name may not be found in one piece on the full width, which gives -1. QString takes
        // a start of -1 as the last character, so the search starts at 0 instead, and the check
        // then only asks that the text is on the page.
        const qsizetype name = page.indexOf(squeezed(c.nameWidth > 0 ? product : shop));
        for (const QString &a : c.after)
            EXPECT_GT(page.indexOf(squeezed(a), std::max<qsizetype>(name, 0)), name) << a.toStdString() << "\n" << page.toStdString();
    }
}

TEST_P(ReportDBTest, ParameterPageVariablesAndRegisterList)
{
    Options->SetFRSerialNumber("0001");
    Options->SetFNSerialNumber("9999");
    // A receipt of a second register with no second number, in shift 7, so that the list has an
    // entry other than the main one.
    kassa->KassaDatabase.exec("insert into CheckData (Cod, Smena, FRSerialNumber, FNSerialNumber) values (3, 7, '0002', '')");
    std::vector<TFRSerial> list;
    kassa->GetArhivFRSerialList(list);
    int pre = -1;
    // The choice for all registers comes first, so an entry's index is one above its index in the
    // list: the main register is entry 1 but list[0]. The main one is the pair set in Options, and
    // an empty second number drops the slash.
    EXPECT_EQ(TReportParams::FRListEntries(list, pre), (QStringList{"Все", "*Основной: 0001 / 9999", "0002"}));
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(kassa->GetLastSmenaNum(list[0]), 3);
    EXPECT_EQ(kassa->GetLastSmenaNum(list[1]), 7);

    const int sub = db::Query(kassa->KassaDatabase, "select GroupCod from Products where Cod = :C").bind("C", juice).scalar().toInt();
    const int top = db::Query(kassa->KassaDatabase, "select GroupCod from Products where Cod = :C").bind("C", sub).scalar().toInt();
    // The tree starts with the group itself and goes on with the group below it.
    EXPECT_EQ(kassa->GetGroupTree(top), QStringLiteral("%1,%2").arg(top).arg(sub));

    TReportDataModule m;
    kit::writeFile(folder() + "/v.mvr", QByteArray("[Band Title]\nHeight=5\nText=0 0 100 5 | | [GroupCod]|[FRSerialNumber]|[ToDate]|[FromDate]\n"));
    ASSERT_TRUE(m.LoadReport(folder() + "/v.mvr"));
    TReportParams p;
    // One day as both ends has to cover that whole day, so Apply stretches the end to its last
    // millisecond.
    p.FromDate = p.ToDate = QDate(2026, 3, 5);
    p.GroupTree = "12,15";
    p.Apply(m);
    // Apply adds the outer commas and the quotes around the bare list. With no register chosen,
    // the serial number becomes a quoted empty text.
    EXPECT_EQ(m.Variables().Find("GroupCod")->value, "',12,15,'");
    EXPECT_EQ(m.Variables().Find("FRSerialNumber")->value, "''");
    EXPECT_EQ(m.Variables().Find("ToDate")->value, "DATETIME('2026-03-05 23:59:59.999')");
    // The start falls on midnight and prints as a date alone; the end keeps its time, without the
    // milliseconds.
    EXPECT_EQ(m.Prepare().pages[0].items[0].text, ",12,15,||05.03.2026 23:59:59|05.03.2026");
    p.FRSerial = list[1];
    // A second Apply replaces the values of the first, so one module can be printed again with
    // other choices.
    p.Apply(m);
    EXPECT_EQ(m.Variables().Find("FRSerialNumber")->value, "'0002'");
}

// The shift report's header leaves out what is not filled in instead of
// printing ", ИНН" or "ФР: ФН:" with nothing after them.
TEST_P(ReportDBTest, ShiftReportHeaderLeavesOutEmptyFields)
{
    Options->SetFirmName(QStringLiteral("Магазин Вега"));
    Options->SetKassaName(QStringLiteral("Магазин Вега"));
    const struct {
        QString inn, fr, fn;
        QStringList present, absent;
    } cases[] = {
        {"", "", "", {"Магазин Вега"}, {"ИНН", "ФР:", "ФН:"}},
        {"7701234567", "0001", "", {"Магазин Вега, ИНН 7701234567", "ФР: 0001"}, {"ФН:"}},
        {"", "", "9999", {"ФН: 9999"}, {"ИНН", "ФР:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.inn + "/" + c.fr + "/" + c.fn).toStdString());
        Options->SetKassaINN(c.inn);
        TReportDataModule m;
        m.SetDatabase(true);
        ASSERT_TRUE(m.LoadReport("PREDEF/SmenaResult.fr3"));
        // The standard values go in first: AddVariable replaces a value of the same name, so the
        // numbers of this case have the last word.
        m.SetStandardVariables();
        m.AddVariable("Smena", "3");
        m.AddVariable("FRSerialNumber", TReportExpression::quoted(c.fr));
        m.AddVariable("FNSerialNumber", TReportExpression::quoted(c.fn));
        // Runs of spaces and line breaks become single spaces, so the checks do not depend on how
        // the header is spaced or wrapped.
        const QString text = pdfText(savePdf(m, folder() + "/z.pdf")).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Отчет о смене № 3"))) << text.toStdString();
        for (const QString &p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString() << "\n" << text.toStdString();
    }
}
