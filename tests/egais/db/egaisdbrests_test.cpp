/*
 * Feeds stock replies, waybills and hand-written records into the database and asks the queries
 * for stock, parties and marks what they make of them. Stock rows belong to an organisation, a
 * register and a day, and a stored date per register tells readers which day is current. Types 5
 * and 17 fill registers 1 and 2, and register 0 asks for both. Parties are decided by the latest
 * document, while marks carry a status of 0 when active and 1 when not.
 */
#include "egaisdbtestkit.h"

#include <functional>

using namespace egaisdbtest;

class EgaisRestsTest : public EgaisDBTest {
protected:
    // The counter gives the replies their own paths, so a second call is a new document and not an
    // update of the first. Whatever it replaces in Rests, it replaces because of organisation,
    // register and day.
    void storeRests(int type, const QString &date, const std::vector<std::pair<QString, double>> &positions,
                    const QString &unit = "Packed")
    {
        static int n = 0;
        TEGAISRests reply;
        reply.DocType = type;
        reply.Adres = QStringLiteral("opt/out/ReplyRests_v2/%1").arg(++n);
        reply.XML = restsXML(date, positions, unit);
        egais->SaveDoc("F1", reply, false);
    }
    QDateTime restsDate(int registr) { return Options->GetRestsDate("F1", registr); }
};

TEST_P(EgaisRestsTest, ASecondReplyOfADayReplacesTheFirstAndTheDateOnlyMovesForward)
{
    storeRests(5, "2024-03-05T10:00:00", {{"A1", 3}, {"A2", 4}});
    // Same day, later hour: A2 is missing from this reply and must go, leaving A1 with 7 as the
    // only row.
    storeRests(5, "2024-03-05T12:30:00", {{"A1", 7}});
    EXPECT_EQ(count("select count(*) from Rests"), 1);
    EXPECT_EQ(restsDate(1), QDateTime(QDate(2024, 3, 5), QTime(12, 30)));
    storeRests(5, "2024-03-01T09:00:00", {{"A1", 1}, {"A2", 1}});   // older: under its own day
    // One row of 5 March plus two of 1 March. The late arrival is kept under its own day but must
    // not pull the current date back.
    EXPECT_EQ(count("select count(*) from Rests"), 3);
    EXPECT_EQ(restsDate(1), QDateTime(QDate(2024, 3, 5), QTime(12, 30)));
    TEGAISRests current;
    egais->LoadRests("F1", 1, false, current);
    ASSERT_EQ(current.Rows.size(), 1u);
    EXPECT_EQ(current.Rows[0]->Quantity, 7);
    EXPECT_EQ(current.Rows[0]->Product.FullName, "Вино A1");
    EXPECT_EQ(current.Rows[0]->Product.Producer.FullName, "Завод");
    // A reply without positions empties its day.
    storeRests(5, "2024-03-06T08:00:00", {});
    TEGAISRests empty;
    egais->LoadRests("F1", 1, false, empty);
    EXPECT_TRUE(empty.Rows.empty());
    // The date moves on even though the reply brought no rows; otherwise readers would still see
    // the stock of 5 March.
    EXPECT_EQ(restsDate(1).date(), QDate(2024, 3, 6));
}

TEST_P(EgaisRestsTest, AnUnknownCodeOfAMiniReplyBecomesAPlaceholderProduct)
{
    QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/replyrests_mini.xml")));
    // The fixture holds schema names in braces where the namespace addresses belong; they are
    // filled in before parsing.
    for (const char *schema : {"WB_DOC_SINGLE_01", "ReplyRests_Mini"})
        text.replace(QStringLiteral("{%1}").arg(schema), ns(schema));
    TEGAISRests mini;
    mini.DocType = 37;
    mini.Adres = "opt/out/ReplyRests_Mini/1";
    mini.XML = text;
    egais->SaveDoc("F1", mini, false);
    TEGAISProduct p;
    ASSERT_TRUE(egais->LoadProduct(QString("0150320000003"), p));
    // The mini reply names a code the product table lacks. A product with this waiting text is
    // created, so that the stock row has a key to point at.
    EXPECT_EQ(p.FullName, "Новый товар. Ждет обновления справочника ЕГАИС");
    EXPECT_EQ(count("select ProductCod from Rests"), p.Cod);
}

TEST_P(EgaisRestsTest, RestsInLitresAndEachRegisterOnItsOwnDay)
{
    storeRests(5, "2024-03-04T10:00:00", {{"BEER", 2.5}, {"WINE", 12}}, "Unpacked");
    // The reply has one unit type for its positions, so WINE is switched afterwards. The litres
    // must follow the unit type stored with the product.
    edb().exec("update EGAISProducts set UnitType = 'Packed' where AlcCod = 'WINE'");
    TEGAISRests shop;
    shop.DocType = 17;
    shop.Adres = "opt/out/ReplyRestsShop_v2/1";
    shop.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:pref=\"%3\"><ns:Document><ns:ReplyRestsShop_v2>"
                              "<rst:RestsDate>2024-03-05T10:00:00</rst:RestsDate><rst:Products><rst:ShopPosition>"
                              "<rst:Quantity>1</rst:Quantity><rst:Product><pref:AlcCode>BEER</pref:AlcCode>"
                              "<pref:UnitType>Unpacked</pref:UnitType></rst:Product></rst:ShopPosition></rst:Products>"
                              "</ns:ReplyRestsShop_v2></ns:Document></ns:Documents>")
                   .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRestsShop_v2"), ns("ProductRef_v2"));
    egais->SaveDoc("F1", shop, false);
    // Unpacked goods are counted in tens of litres: 2.5 gives 25. The shop's 1 belongs to register
    // 2 and would make it 35.
    EXPECT_DOUBLE_EQ(egais->GetProductRestInLitres("F1", "BEER", 1), 25);
    EXPECT_DOUBLE_EQ(egais->GetProductRestInLitres("F1", "WINE", 1), 12);
    EXPECT_DOUBLE_EQ(egais->GetProductRestInLitres("F1", "NONE", 1), 0);
    // Register 0 adds both registers, in the reply's own unit: 2.5 + 1 = 3.5.
    EXPECT_DOUBLE_EQ(egais->GetProductRest("F1", QString("BEER"), 0, QString()), 3.5);
    // Both registers: the warehouse rows of their day are not lost to the shop's day.
    TEGAISRests both;
    egais->LoadRests("F1", 0, false, both);
    // Two warehouse rows of 4 March and one shop row of 5 March. Taking one common latest day
    // would leave just the shop row.
    EXPECT_EQ(both.Rows.size(), 3u);
    TEGAISRests product;
    egais->LoadProductRests("F1", QString("BEER"), product, 0, QString());
    ASSERT_EQ(product.Rows.size(), 2u);
    EXPECT_EQ(product.Rows[0]->Registr, 2);   // shop rows first
    db::Query q = egais->GetProductQuery("F1", true);
    int products = 0;
    while (q.next()) {
        ++products;
        // The query gives one row per product, so BEER appears once with its two registers summed.
        if (q["AlcCod"].toString() == "BEER")
            EXPECT_DOUBLE_EQ(q["aQuantity"].toDouble(), 3.5);
    }
    EXPECT_EQ(products, 2);
}

// A shop rests reply of one position.
QString shopRestsXML(const QString &date, const QString &alc, double quantity)
{
    return QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:pref=\"%3\"><ns:Document><ns:ReplyRestsShop_v2>"
                          "<rst:RestsDate>%4</rst:RestsDate><rst:Products><rst:ShopPosition><rst:Quantity>%6</rst:Quantity>"
                          "<rst:Product><pref:FullName>Вино %5</pref:FullName><pref:AlcCode>%5</pref:AlcCode>"
                          "<pref:UnitType>Packed</pref:UnitType></rst:Product></rst:ShopPosition></rst:Products>"
                          "</ns:ReplyRestsShop_v2></ns:Document></ns:Documents>")
        .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRestsShop_v2"), ns("ProductRef_v2"), date, alc)
        .arg(quantity);
}

TEST_P(EgaisRestsTest, TheLastRestsAreEachRegistersOwnReplyAndADayItsOwnRows)
{
    // "code:register=quantity" of a grouped rests query, in its order.
    auto read = [](db::Query q) {
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2=%3").arg(q["AlcCod"].toString()).arg(q["Registr"].toInt()).arg(q["Quantity"].toDouble());
        return out;
    };
    const QDateTime today(QDate(2026, 12, 23), QTime(0, 0));
    storeRests(5, "2026-12-20T09:00:00", {{"A1", 3}});
    storeRests(5, "2026-12-21T09:00:00", {{"A1", 5}, {"A2", -2}});
    // Only the warehouse has answered: the shop register is read on the day asked.
    EXPECT_EQ(read(egais->GetLastRestsQuery("F1", today, true, false)), QStringList({"A1:1=5", "A2:1=-2"}));
    // Asking for a day is strict: nothing was reported on 23 December, so nothing comes back,
    // whereas the last-rests query above falls back to 21 December.
    EXPECT_EQ(read(egais->GetRestsQuery("F1", today, 0, true, false)), QStringList());
    TEGAISRests shop;
    shop.DocType = 17;
    shop.Adres = "opt/out/ReplyRestsShop_v2/1";
    shop.XML = shopRestsXML("2026-12-22T10:00:00", "A1", -1);
    egais->SaveDoc("F1", shop, false);
    // The hour does not matter: 15:00 finds the reply of 09:00. An empty QTime in a valid date
    // means midnight. The 20 December rows must also survive the reply of the 21st.
    const QDateTime warehouseDay(QDate(2026, 12, 20), QTime(15, 0)), shopDay(QDate(2026, 12, 22), QTime());
    const struct {
        const char *name;
        // Held as functions so that a query is built and run only when its case comes up.
        std::function<db::Query()> query;
        QStringList rows;
    } cases[] = {
        {"each register on its own day", [&] { return egais->GetLastRestsQuery("F1", today, true, false); },
         {"A1:1=5", "A1:2=-1", "A2:1=-2"}},
        {"negative only", [&] { return egais->GetLastRestsQuery("F1", today, true, true); }, {"A1:2=-1", "A2:1=-2"}},
        {"a day of the warehouse", [&] { return egais->GetRestsQuery("F1", warehouseDay, 0, true, false); }, {"A1:1=3"}},
        {"the shop's day", [&] { return egais->GetRestsQuery("F1", shopDay, 0, true, false); }, {"A1:2=-1"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.query()), c.rows) << c.name;
    // Ungrouped, the same stock comes as single rows: two from the warehouse and one from the
    // shop.
    db::Query rows = egais->GetLastRestsQuery("F1", today, false, false);
    int n = 0;
    while (rows.next())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST_P(EgaisRestsTest, AMarksReplyDecidesThePartyByTheWaybillDate)
{
    // One row without marks; its Form B links the replies below to a waybill of October 2020.
    auto waybill = makeTTN("REG-W", "T1", QDateTime(QDate(2020, 10, 15), QTime(0, 0)), {{}});
    egais->SaveDoc("F1", *waybill, false);
    const QString formB = waybill->Rows[0]->BRegID;
    // With the waybill known, bottling on 30 June 2018 means not marked and 2 July 2018 means
    // marked. The last case has the later bottling date but no waybill for its Form B, and stays
    // not marked.
    const struct {
        QString formB;
        QDate bottling;
        bool notMarked;
    } cases[] = {{formB, QDate(2018, 6, 30), true}, {formB, QDate(2018, 7, 2), false}, {"FB-NONE", QDate(2018, 7, 2), true}};
    int n = 0;
    for (const auto &c : cases) {
        TEGAISRests reply;
        reply.DocType = 29;
        reply.FSRARID = "F1";
        reply.Adres = QStringLiteral("opt/out/ReplyFormBRests/%1").arg(++n);
        // A day later per case: the second case decides the same Form B as the first, and an older
        // document would not be allowed to change it.
        reply.DocDate = QDateTime(QDate(2024, 1, n), QTime(0, 0));
        auto row = std::make_unique<TEGAISRow>();
        row->BRegID = c.formB;
        row->BottlingDate = QDateTime(c.bottling, QTime(0, 0));
        reply.Rows.push_back(std::move(row));
        egais->SaveParty(reply, false);
        db::Query q(edb(), "select NotMarked from Party where FormBRegID = :B");
        q.bind("B", c.formB);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q["NotMarked"].toBool(), c.notMarked) << n;
    }
}

TEST_P(EgaisRestsTest, AnOlderDocumentLeavesADecidedPartyUnlessRefreshed)
{
    // Dated with the current time, hence newer than the document of 2020 below.
    egais->SavePartyStatus("FB-1", true);   // decided now
    TEGAISRests reply;
    reply.DocType = 0;
    reply.DocDate = QDateTime(QDate(2020, 3, 1), QTime(0, 0));
    auto row = std::make_unique<TEGAISRow>();
    row->BRegID = "FB-1";
    row->ARegID = "FA-9";
    reply.Rows.push_back(std::move(row));
    egais->SaveParty(reply, false);
    // The default passed is the opposite of the expected answer, so the answer must come from the
    // party. The check after the refresh does the same the other way round.
    EXPECT_TRUE(egais->isFormBMarked("FB-1", false));
    // The older document is passed over as a whole: its Form A is not taken either.
    EXPECT_TRUE(edb().query("select FormARegID from Party").scalar().toString().isEmpty());
    egais->SaveParty(reply, true);
    EXPECT_FALSE(egais->isFormBMarked("FB-1", true));
    EXPECT_EQ(edb().query("select FormARegID from Party").scalar().toString(), "FA-9");
}

TEST_P(EgaisRestsTest, ALongDocumentWritesItsPartiesAsOneByOne)
{
    egais->SavePartyStatus("FB-1", true);   // decided after the document
    // Has no decision date, so a document that names FB-2 may overwrite it.
    edb().exec("insert into Party(FormBRegID, FormARegID) values('FB-2', 'OLD')");
    // A short and a long document must follow the same rules, however the rows are written.
    for (int rows : {3, 60}) {
        TEGAISRests reply;
        reply.DocType = 5;
        reply.DocDate = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_unique<TEGAISRow>();
            // The remainder wraps only for the last row. With 3 rows the codes are FB-0, FB-1,
            // FB-0; with 60 they run from FB-0 to FB-58 and end on FB-0 again.
            row->BRegID = QStringLiteral("FB-%1").arg(i % (rows - 1));   // the first Form B twice
            row->ARegID = QStringLiteral("FA-%1-%2").arg(rows).arg(i);
            reply.Rows.push_back(std::move(row));
        }
        egais->SaveParty(reply, false);
        // After 3 rows there are FB-0, FB-1 and the FB-2 put in by hand, hence the lower bound of
        // 3; after 60 rows there are 59.
        EXPECT_EQ(count("select count(*) from Party"), std::max(rows - 1, 3)) << rows;
        db::Query q(edb(), "select FormBRegID, FormARegID from Party where FormBRegID in ('FB-0', 'FB-1', 'FB-2') order by FormBRegID");
        QStringList got;
        while (q.next())
            got << q[0].toString() + "=" + q[1].toString();
        // For the repeated Form B the last row wins: FA-3-2, then FA-60-59, the latter over a
        // party of the same document date. FB-1 stays empty because it was decided later, and FB-2
        // changes only when the long document names it.
        EXPECT_EQ(got, QStringList({QStringLiteral("FB-0=FA-%1-%2").arg(rows).arg(rows - 1), "FB-1=",
                                    rows == 3 ? QStringLiteral("FB-2=OLD") : QStringLiteral("FB-2=FA-60-2")}))
            << rows;
    }
}

TEST_P(EgaisRestsTest, FormBMarkedFromPartyOrWaybillMarks)
{
    // 21 leading digits and 129 letters make 150 characters, against the 68 of the mark in the
    // other row.
    const QString mark150 = QStringLiteral("100200" "00000001" "05" "24" "001") + QString(129, u'Z');
    auto waybill = makeTTN("REG-W", "T1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {{QString(68, u'B')}, {mark150}});
    // SaveTTN instead of SaveDoc, so the Party table stays empty and the answer has to come from
    // the waybill's marks.
    egais->SaveTTN("F1", 0, *waybill, false);   // marks only, no parties
    // For the unknown Form B the default comes back. For the two waybill rows the default is the
    // opposite of the wanted answer, so returning it would fail.
    const struct {
        QString formB;
        bool def, want;
    } cases[] = {{"FB-NONE", true, true}, {"FB-NONE", false, false}, {waybill->Rows[0]->BRegID, true, false},
                 {waybill->Rows[1]->BRegID, false, true}};
    for (const auto &c : cases)
        EXPECT_EQ(egais->isFormBMarked(c.formB, c.def), c.want) << c.formB.toStdString();
    // A party marked but never decided gives way to the default.
    edb().exec("insert into Party(FormBRegID, NotMarked) values('FB-P', CAST(0 as BOOL))");
    EXPECT_FALSE(egais->isFormBMarked("FB-P", false));
    EXPECT_TRUE(egais->isFormBMarked("FB-P", true));
}

TEST_P(EgaisRestsTest, MarksOfARowBecomeTheOnlyActiveOnesOfTheFormB)
{
    auto row = std::make_unique<TEGAISRow>();
    row->BRegID = "FB-1";
    for (const char *m : {"A", "B", "C"})
        row->AddMark(m, false, DateTimeUtils::zeroDateTime(), "BOX1");
    // Here the saved marks become the active ones of their Form B, whatever their flag says.
    egais->SaveMarks(*row, false, true);
    TEGAISRow next;
    next.BRegID = "FB-1";
    next.AddMark("A", false, DateTimeUtils::zeroDateTime(), QString());
    next.AddMark("D", true, DateTimeUtils::zeroDateTime(), QString());
    egais->SaveMarks(next, false, true);
    db::Query q(edb(), "select Mark, Status, BoxID from Marks order by Mark");
    QStringList got;
    while (q.next())
        got << q[0].toString() + q[1].toString() + q[2].toString();
    // A and D are in the new row and get 0, D in spite of its flag; B and C are not and drop to 1.
    // A keeps BOX1 although the new row names no box.
    EXPECT_EQ(got, QStringList({"A0BOX1", "B1BOX1", "C1BOX1", "D0"}));
    // Only checked: the flag decides.
    egais->SaveMarks(next, true, false);
    // Now the flag is turned into the status: A was added with false and becomes 1, D with true
    // and becomes 0. B and C are untouched.
    EXPECT_EQ(count("select Status from Marks where Mark = 'A'"), 1);
    EXPECT_EQ(count("select Status from Marks where Mark = 'D'"), 0);
    // Only D is still active; with true the inactive marks count too, which makes 4. The box count
    // takes A, B and C though none of them is active.
    EXPECT_EQ(egais->GetMarksCount("FB-1", false), 1);
    EXPECT_EQ(egais->GetMarksCount("FB-1", true), 4);
    EXPECT_EQ(egais->GetMarksByBoxCount("BOX1"), 3);
}

TEST_P(EgaisRestsTest, AlcoholCodeOfAMarkFromPartyThenWaybillThenMark)
{
    TEGAISProduct p1, p2;
    p1.AlcCod = "ALC-ACTIVE";
    p2.AlcCod = "ALC-OFF";
    egais->SaveProduct(p1, false);
    egais->SaveProduct(p2, false);
    edb().exec("insert into Party(ProductCod, FormBRegID) values(:P1, 'FB-B'), (:P2, 'FB-A')",
               {{"P1", p1.Cod}, {"P2", p2.Cod}});
    // One mark with two Form Bs. The active record must win, and FB-A is the inactive one, so
    // picking the first by name would give ALC-OFF.
    edb().exec("insert into Marks(Mark, FormBRegID, Status) values('M', 'FB-B', 0), ('M', 'FB-A', 1)");
    EXPECT_EQ(egais->GetAlcCodeByMark("M"), "ALC-ACTIVE");
    auto waybill = makeTTN("REG-W", "T1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {{"W"}});
    // Stores the waybill without parties, so the code of W is found through the waybill row's
    // product.
    egais->SaveTTN("F1", 0, *waybill, false);
    EXPECT_EQ(egais->GetAlcCodeByMark("W"), "ALC1");
    // No Form B at all: the code kept with the mark itself is the last resort.
    edb().exec("insert into Marks(Mark, AlcCod) values('CSV', 'ALC-CSV')");
    EXPECT_EQ(egais->GetAlcCodeByMark("CSV"), "ALC-CSV");
    EXPECT_EQ(egais->GetAlcCodeByMark("NONE"), "");
    // The decoding asks the database for marks it cannot read by arithmetic.
    EXPECT_EQ(AlcCodeFromMark(QString(150, u'X'), egais.get()), "");
}

TEST_P(EgaisRestsTest, ThePartyFilterIgnoresLetterCaseAndWildcards)
{
    // Two rows under one number: a filter on the number finds both, one on a product finds its
    // single row.
    auto waybill = makeTTN("REG-W", "ТН-77", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {{}, {}});
    waybill->Rows[0]->Product.FullName = "ВОДКА СТОЛИЧНАЯ";
    waybill->Rows[1]->Product.FullName = "Вино 100%";
    egais->SaveDoc("F1", *waybill, false);
    // Letter case is ignored in the product name but not in the waybill number: the lower-case
    // тн-77 finds nothing. A percent sign matches only the name that contains one, and an
    // underscore matches nothing, so neither works as a wildcard. The product code and the Form B
    // are searched as well.
    const struct {
        const char *filter;
        int rows;
    } cases[] = {{"столичная", 1}, {"ВОДКА", 1}, {"ТН-77", 2}, {"тн-77", 0}, {"ALC2", 1}, {"FB-REG-W-1", 1}, {"%", 1}, {"_", 0}, {"", 2}};
    for (const auto &c : cases) {
        db::Query q = egais->GetPartyQuery("F1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), false, c.filter);
        int rows = 0;
        while (q.next())
            ++rows;
        EXPECT_EQ(rows, c.rows) << c.filter;
    }
}

MIRVALT_DB_TEST_SUITE(EgaisRestsTest);
