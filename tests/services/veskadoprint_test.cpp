#include "veskadofixture.h"

#include "catalog/check.h"
#include "catalog/cloudrecords.h"
#include "egais/egaisdocs.h"
#include "egais/bindings/egaisnamespace.h"
#include "kit/httpstandinutm.h"

#include <sqlite3.h>

using namespace veskadotest;

namespace {

class VeskadoPrintTest : public VeskadoTest {
protected:
    void SetUp() override
    {
        VeskadoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second connection beside the client's own, used to store checks and to read back what
        // the client saved.
        kassa.ConnectDB(false);
    }
    void TearDown() override
    {
        kassa.KassaDatabase.close();
        VeskadoTest::TearDown();
    }
    // Saves a check with one row at 350.00. A non-empty mark makes the row alcohol and flags the
    // check as sent to EGAIS; an empty one gives an ordinary product and no flag. Without a valid
    // date the check is a day old, 2024-03-04 17:30 by the fixed clock.
    int storeCheck(const QString &taskId, TCheckStatus status, int number, const QString &mark = {}, const QString &alc = {},
                   const QDateTime &date = {})
    {
        TCheck c;
        c.TaskID = taskId;
        c.Status = status;
        c.DocNumber = number;
        c.Smena = 4;
        c.FRSerialNumber = "FR1";
        c.DocDate = date.isValid() ? date : now.addDays(-1);
        c.FSRARID = "030000123456";
        c.SendedEGAIS = !mark.isEmpty();
        auto *r = new TCheckRow;
        r->Product.Cod = 77;
        r->Product.ShortName = "Водка " + alc;
        r->Product.SetProductType(mark.isEmpty() ? ptNotAlcohol : ptAlcohol);
        r->ProductType = r->Product.ProductType();
        r->AM = mark;
        r->AlcCode = alc;
        r->Barcode = "4600000000017";
        r->SetPrice(Currency::fromString("350.00"));
        r->SetQuantity(1);
        c.AddRow(r);
        kassa.SaveCheck(c, false);
        return c.Cod;
    }
    int count(const QString &sql) { return db::Query(kassa.KassaDatabase, sql).scalar().toInt(); }
    TDBKassaDataModule kassa;
};

// Three tasks take three paths: 11 has no check yet and gets a laid-aside one, 12 has a finished
// check and is confirmed to the chain, 13 is still laid aside and is neither created again nor
// confirmed.
TEST_P(VeskadoPrintTest, ANewPrintTaskIsLaidAsideAndADoneOneIsConfirmedByNumber)
{
    Zone zone("Europe/Moscow");
    settings->options().SetLastSmenaNumber(9);
    storeCheck("12", csDone, 41);
    storeCheck("13", csLayOff, 42);
    // Quantity and price come both as text and as numbers, and the text may use a decimal comma:
    // "2,5" has to be stored as 2.5.
    const json tasks = json::array({{{"id", "11"}, {"nameGoods", "Подарочный набор"}, {"quantity", "2,5"}, {"price", "10.50"}},
                                    {{"id", "12"}, {"nameGoods", "x"}, {"quantity", 1}, {"price", 1}},
                                    {{"id", "13"}, {"nameGoods", "y"}, {"quantity", 1}, {"price", 1}}});
    chain.server(Base::Kkm).on("GET", "/api/TaskPrint", jsonReply(200, tasks));
    chain.server(Base::Kkm).on("POST", "/api/TaskPrint", kit::HttpReply(200, "ok"));
    veskado().GetTaskPrint();
    TCheck made;
    ASSERT_TRUE(kassa.LoadCheckByTaskID("11", made));
    EXPECT_EQ(made.Status, csLayOff);
    EXPECT_EQ(made.CheckType, ctSale);
    EXPECT_EQ(made.Smena, 9);
    ASSERT_EQ(made.RowsCount(), 1);
    EXPECT_EQ(made.GetRow(0)->Name(), "Подарочный набор");
    EXPECT_EQ(made.GetRow(0)->Quantity(), 2.5);
    EXPECT_EQ(made.GetRow(0)->Price(), Currency::fromString("10.50"));
    EXPECT_EQ(count("select count(*) from CheckData"), 3);   // none for 12 or 13 again
    const kit::HttpRecord post = chain.server(Base::Kkm).lastRequest();
    ASSERT_EQ(post.method, "POST");
    EXPECT_EQ(post.queryValue("code"), chain.printKey);
    EXPECT_EQ(post.queryValue("FSRARID"), "030000123456");
    const json confirmed = parsed(post.body);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(keys(confirmed[0]), QStringList({"id", "numReceipt", "numReport", "serialNum", "dateReceipt"}));
    // dump() keeps the JSON type visible: the id goes out as the number 12, since a string would
    // dump with quotes, while the receipt and shift numbers are strings.
    EXPECT_EQ(confirmed[0]["id"].dump(), "12");
    EXPECT_EQ(confirmed[0]["numReceipt"], "41");
    EXPECT_EQ(confirmed[0]["numReport"], "4");
    // The check is dated one day before the fixed now, and the Moscow zone set above gives the
    // +03:00.
    EXPECT_EQ(confirmed[0]["dateReceipt"], "2024-03-04T17:30:00.000+03:00");
    const QString all = allLogText();
    EXPECT_TRUE(all.contains(chain.url(Base::Kkm) + "/api/TaskPrint?code=****&FSRARID=030000123456"));
    // Looking for the first 16 characters also catches a key that was logged only in part.
    EXPECT_FALSE(all.contains(QString::fromLatin1(chain.printKey.left(16))));
}

TEST_P(VeskadoPrintTest, AWaybillBecomesChecksOfFiftyRowsPricedUpToTheMinimumOnce)
{
    std::vector<std::unique_ptr<TAlcoMRCInfo>> mrc;
    for (const auto &[alc, price] : {std::pair{"ALC-MRC120", "120"}, std::pair{"ALC-MRC90", "90"}}) {
        auto m = std::make_unique<TAlcoMRCInfo>();
        m->AlcCode = alc;
        m->objectId = QString("mrc-") + alc;
        m->ProductVCode = "";
        m->Price = Currency::fromString(price);
        m->Capacity = 0.5;
        m->AlcVolume = 40;
        m->StartDate = now.addDays(-10);
        mrc.push_back(std::move(m));
    }
    kassa.SaveAlcoMRCList(mrc);
    TEGAISTTN ttn;
    ttn.RegID = "TTN-REG-1";
    for (int i = 0; i < 120; ++i) {
        auto row = std::make_unique<TEGAISRow>();
        row->Product.AlcCod = i == 0 ? "ALC-MRC120" : i == 1 ? "ALC-MRC90" : "ALC-" + QString::number(i);
        row->Product.ProductVCode = "500";   // beer: not marked
        row->Product.Capacity = "0,5";
        row->Product.AlcVolume = "40";
        row->Product.FullName = "Пиво " + QString::number(i);
        row->Price = Currency::fromString("100.00");
        row->Quantity = 2;
        ttn.Rows.push_back(std::move(row));
    }
    veskado().CreateTaskPrintOnTTN(ttn);
    QList<int> sizes;
    db::Query q(kassa.KassaDatabase, "select (select count(*) from CheckRows where CheckRows.CheckCod = CheckData.Cod) "
                                     "from CheckData where TaskID = 'TTN-REG-1' order by Cod");
    while (q.next())
        sizes << q[0].toInt();
    q.close();
    // 120 rows split at 50 a check: 50 + 50 + 20.
    EXPECT_EQ(sizes, QList<int>({50, 50, 20}));
    TCheck first;
    ASSERT_TRUE(kassa.LoadCheckByTaskID("TTN-REG-1", first));
    db::Query prices(kassa.KassaDatabase, "select AlcCode, Price from CheckRows where AlcCode in ('ALC-MRC120', 'ALC-MRC90', 'ALC-5') order by AlcCode");
    QStringList seen;
    while (prices.next())
        seen << prices[0].toString() + "=" + prices[1].toCurrency().toString(2);
    prices.close();
    // The waybill's 100.00 becomes 101.00 in the check. A minimum of 120 lifts that to 120.00; a
    // minimum of 90 is already met and changes nothing.
    EXPECT_EQ(seen, QStringList({"ALC-5=101.00", "ALC-MRC120=120.00", "ALC-MRC90=101.00"}));
    // The first run left checks with the waybill's RegID as their TaskID, so the second stops
    // before creating more and the count stays at 3.
    veskado().CreateTaskPrintOnTTN(ttn);
    EXPECT_EQ(count("select count(*) from CheckData"), 3);
    EXPECT_TRUE(logged(TLogType::Info).contains("Veskado|Чеки уже созданы. Прерываемся"));
}

TEST_P(VeskadoPrintTest, AMarkedRowGivesOneRowPerMarkOverTwoChecks)
{
    TEGAISTTN ttn;
    ttn.RegID = "TTN-REG-2";
    auto row = std::make_unique<TEGAISRow>();
    row->Product.AlcCod = "ALC-W";
    row->Product.ProductVCode = "200";   // marked
    row->Product.FullName = "Вино";
    row->Price = Currency::fromString("300.00");
    row->Quantity = 60;
    // Marks are padded to two digits so that text order equals number order and min(AM) names the
    // first mark of each check. Unpadded, MARK-10 would sort before MARK-2.
    for (int m = 0; m < 60; ++m)
        row->AddMark(QString("MARK-%1").arg(m, 2, 10, QLatin1Char('0')), false, DateTimeUtils::zeroDateTime(), {});
    ttn.Rows.push_back(std::move(row));
    veskado().CreateTaskPrintOnTTN(ttn);
    QStringList checks;
    db::Query q(kassa.KassaDatabase, "select (select count(*) from CheckRows where CheckRows.CheckCod = CheckData.Cod), "
                                     "(select min(AM) from CheckRows where CheckRows.CheckCod = CheckData.Cod), StatusCod "
                                     "from CheckData where TaskID = 'TTN-REG-2' order by Cod");
    while (q.next())
        checks << q[0].toString() + " " + q[1].toString() + " " + q[2].toString();
    q.close();
    // The single waybill row of 60 marks gives 60 check rows, cut after the 50th: the first check
    // starts at mark 00, the second at mark 50.
    EXPECT_EQ(checks, QStringList({"50 MARK-00 3", "10 MARK-50 3"}));
    EXPECT_EQ(count("select count(*) from CheckRows where Quantity <> 1"), 0);
}

TEST_P(VeskadoPrintTest, TheMarksOfADocumentGoForReturnAsEscapedJSON)
{
    TEGAISTTN doc;
    doc.TRANSPORT_REGNUMBER = "А123ВС\t77";
    for (int r = 0; r < 3; ++r) {
        auto row = std::make_unique<TEGAISRow>();
        for (int m = 0; m < 2; ++m)
            row->AddMark(QString("M%1-%2").arg(r).arg(m), false, DateTimeUtils::zeroDateTime(), {});
        doc.Rows.push_back(std::move(row));
    }
    chain.server(Base::Pos).on("POST", "/api/CreateReturnDocs/030000123456", kit::HttpReply(200, "ok"));
    IVeskadoDataModule &hook = veskado();
    EXPECT_TRUE(hook.SendDocToReturn(doc));
    const kit::HttpRecord r = chain.server(Base::Pos).lastRequest();
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // The raw bytes are compared here, as parsing would hide both the key order and the escapes.
    EXPECT_TRUE(r.body.startsWith(R"({"CarNumber":"\u0410123\u0412\u0421\t77","Marks":[{"Marka":"M0-0","Available":true},)"))
        << r.body.constData();
    const json body = parsed(r.body);
    // Three rows of two marks become one flat list in row order, so index 5 is the second mark of
    // the third row.
    ASSERT_EQ(body["Marks"].size(), 6u);
    EXPECT_EQ(body["Marks"][5], json({{"Marka", "M2-1"}, {"Available", true}}));
    // Where char is signed, a byte of 128 or more is negative and would pass the comparison
    // without the cast.
    for (const char c : r.body)
        EXPECT_TRUE(uchar(c) < 128);
}

class VeskadoReturnTest : public VeskadoPrintTest {
protected:
    // Saves a shop rests reply in the client's EGAIS database. The four-argument arg() fills %1 to
    // %4 and each later arg() fills the lowest number left, so quantity must come before alc. A
    // quantity of -3 is written as plain "-3".
    void storeShopRests(const QString &alc, double quantity)
    {
        TEGAISRests shop;
        shop.DocType = 17;
        shop.Adres = "opt/out/ReplyRestsShop_v2/1";
        shop.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:pref=\"%3\"><ns:Document><ns:ReplyRestsShop_v2>"
                                  "<rst:RestsDate>%4</rst:RestsDate><rst:Products><rst:ShopPosition>"
                                  "<rst:Quantity>%5</rst:Quantity><rst:Product><pref:AlcCode>%6</pref:AlcCode>"
                                  "<pref:FullName>Водка</pref:FullName></rst:Product></rst:ShopPosition></rst:Products>"
                                  "</ns:ReplyRestsShop_v2></ns:Document></ns:Documents>")
                       .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("ReplyRestsShop_v2"),
                            EgaisNamespace("ProductRef_v2"), now.toString("yyyy-MM-ddTHH:mm:ss"))
                       .arg(quantity)
                       .arg(alc);
        veskado().EGAISDB().SaveDoc("030000123456", shop, false);
    }
    // The marks file the chain hands out: Id and AlcoCode of each mark.
    QString marksFile(const std::vector<std::pair<QString, QString>> &marks)
    {
        const QString file = settings->filePath("marks.db");
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "create table Marks(Id text, AlcoCode text)", nullptr, nullptr, nullptr);
        for (const auto &[mark, alc] : marks) {
            const QByteArray sql = "insert into Marks values('" + mark.toUtf8() + "', '" + alc.toUtf8() + "')";
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
        return file;
    }
    void pointUTM()
    {
        settings->options().SetUtmHost(utm.host());
        settings->options().SetUtmPort(QString::number(utm.port()));
    }
    kit::UTMStandIn utm;
};

// The rests are short by 3, so the chain is asked for 3 marks, and it answers with 4. longMark has
// no sale in the archive and other belongs to another product, which leaves m2 and m1: two
// returns, and one unit left uncovered.
TEST_P(VeskadoReturnTest, EachSoldMarkIsReturnedAgainstItsOwnSale)
{
    pointUTM();
    const QString alc = "0000000000000ALC01";
    const QString m1 = "22N0000MARK0001" + QString(25, 'A'), m2 = "22N0000MARK0002" + QString(25, 'B');
    const QString other = "22N0000MARK0003" + QString(25, 'C');   // of another product
    const QString longMark = QString(150, 'X');
    veskado().LoadMarksData(marksFile({{m1, alc}, {m2, alc}, {other, "0000000000000ALC99"}, {longMark, alc}}));
    veskado().LoadMarksData(marksFile({{m1, alc}}));   // nothing twice
    storeShopRests(alc, -3);
    storeCheck("", csDone, 5, m1, alc, now.addDays(-2));
    storeCheck("", csDone, 6, m2, alc, now.addDays(-1));
    chain.server(Base::Pos).on("GET", "/api/soldMarks/030000123456/" + alc.toUtf8() + "/3",
                               jsonReply(200, json::array({longMark.toStdString(), other.toStdString(), m2.toStdString(),
                                                           m1.toStdString()})));
    QList<int> pauses;
    // Records the wait instead of sleeping, so the test can check its length.
    veskado().Pause = [&](int ms) { pauses << ms; };
    veskado().SendReturnChecksToNegatives();
    EXPECT_EQ(db::Query(veskado().EGAISDB().Database, "select count(*) from Marks").scalar().toInt(), 4);
    ASSERT_EQ(utm.issued().size(), 2);
    // Each goes to EGAIS as a return (its number moved by 10000), not as another sale.
    for (const auto &posted : utm.issued()) {
        const QString xml = QString::fromUtf8(posted.xml);
        // The number 9000 moved by 10000 is 19000, and 9001 becomes 19001; both start with 1900.
        EXPECT_TRUE(xml.contains("Возврат") || xml.contains("number=\"1900")) << xml.toStdString();
        EXPECT_FALSE(xml.contains("Продажа")) << xml.toStdString();
    }
    db::Query q(kassa.KassaDatabase, "select CheckData.DocNumber, CheckRows.AM, CheckRows.Price from CheckData join CheckRows "
                                     "on CheckRows.CheckCod = CheckData.Cod where CheckData.CheckTypeCod = 1 order by CheckData.DocNumber");
    QStringList returns;
    while (q.next())
        returns << q[0].toString() + " " + q[1].toString().left(15);
    q.close();
    // Returns are numbered from 9000 in the order of the chain's answer, not by sale date: m2
    // comes first though m1 was sold earlier.
    EXPECT_EQ(returns, QStringList({"9000 22N0000MARK0002", "9001 22N0000MARK0001"}));
    // One pause of 1000 ms for two returns: it falls between them.
    EXPECT_EQ(pauses, QList<int>({1000}));
    const QString all = allLogText();
    EXPECT_TRUE(all.contains("  ! НЕ РАСПРЕДЕДЕНО: 1")) << all.toStdString();
    EXPECT_TRUE(all.contains("Необходимо отправить чеков:2"));
}

// A return whose answer was lost may be in EGAIS: it is kept and nothing
// more goes out in that run.
TEST_P(VeskadoReturnTest, ALostAnswerKeepsTheReturnAndStopsTheRun)
{
    pointUTM();
    const QString alc = "0000000000000ALC01";
    const QString m1 = "22N0000MARK0001" + QString(25, 'A'), m2 = "22N0000MARK0002" + QString(25, 'B');
    veskado().LoadMarksData(marksFile({{m1, alc}, {m2, alc}}));
    storeShopRests(alc, -2);
    storeCheck("", csDone, 5, m1, alc, now.addDays(-2));
    storeCheck("", csDone, 6, m2, alc, now.addDays(-1));
    chain.server(Base::Pos).on("GET", "/api/soldMarks/030000123456/" + alc.toUtf8() + "/2",
                               jsonReply(200, json::array({m2.toStdString(), m1.toStdString()})));
    veskado().Pause = [](int) {};
    utm.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    try {
        veskado().SendReturnChecksToNegatives();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), LostReturnText("9000"));
    }
    EXPECT_EQ(utm.issued().size(), 1);   // the one return, its answer cut
    db::Query q(kassa.KassaDatabase, "select CheckData.DocNumber, CheckRows.AM from CheckData join CheckRows "
                                     "on CheckRows.CheckCod = CheckData.Cod where CheckData.CheckTypeCod = 1");
    QStringList kept;
    while (q.next())
        kept << q[0].toString() + " " + q[1].toString().left(15);
    // The return made for m2 stays saved under 9000, and none was started for m1.
    EXPECT_EQ(kept, QStringList({"9000 22N0000MARK0002"}));
}

// Two refusals in one test: first no rests are stored at all, then the rest is negative but the
// archive holds no sale of the mark.
TEST_P(VeskadoReturnTest, WithoutNegativeRestsOrMatchingSalesNothingIsSent)
{
    pointUTM();
    try {
        veskado().SendReturnChecksToNegatives();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Нет отрицательных остатков ЕГАИС");
    }
    const QString alc = "0000000000000ALC01";
    const QString mark = "22N0000MARK0001" + QString(25, 'A');
    veskado().LoadMarksData(marksFile({{mark, alc}}));
    storeShopRests(alc, -1);
    // Same product, different mark: a match by AlcCode alone would find this sale and send a
    // return.
    storeCheck("", csDone, 5, "22N0000MARK0009" + QString(25, 'Z'), alc);   // a sale of another mark
    chain.server(Base::Pos).on("GET", "/api/soldMarks/030000123456/" + alc.toUtf8() + "/1",
                               jsonReply(200, json::array({mark.toStdString()})));
    try {
        veskado().SendReturnChecksToNegatives();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Не удалось найти чеки продажи марок в архиве чеков");
    }
    EXPECT_EQ(utm.issued().size(), 0);
}

// A TEST_P suite runs only when instantiated, and VeskadoReturnTest is a suite of its own that
// doesn't inherit the tests of its base, so each needs its line.
MIRVALT_DB_TEST_SUITE(VeskadoPrintTest);
MIRVALT_DB_TEST_SUITE(VeskadoReturnTest);

} // namespace
