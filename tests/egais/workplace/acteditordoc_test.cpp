/*
 * Checks the document behind the act editor: adding scanned rows, filling from rests, receipts,
 * inventories and files, and the final check before an act is sent. The fixture writes products,
 * rests, parties, marks and receipts straight into the database, and the tests then call
 * TActEditorDoc and look at the rows it holds. The document kind in Rests.DocType steers most of
 * these rules, so tests set it before they add or check rows. The tests at the end need no
 * database: they cover the parsing of delimited files and the table of act kinds.
 */
#include "egais/db/egaisdbtestkit.h"
#include "egais/markarhivdatamodule.h"
#include "egais/workplace/acteditordoc.h"

#include <gtest/gtest.h>

namespace {

using egaisdbtest::EgaisDBTest;

// The rests and receipts below are stored under this id and the document is opened with it; the
// two must match for the loads to find any rows.
const QString Id = QStringLiteral("030000123456");

class ActEditorDocTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before egais is dereferenced.
        if (IsSkipped() || HasFatalFailure())
            return;
        doc = std::make_unique<TActEditorDoc>(*egais, Id);
        // The set is looked up at each call, so a test may change soldMarks after the document is
        // made.
        doc->IsSoldMark = [this](const QString &m) { return soldMarks.contains(m); };
    }
    // A product; vcode 200 is marked, 261 is beer without marks.
    int product(const QString &alc, const QString &vcode = "200", const QString &unit = "Packed")
    {
        // The name is built from the code, so products sorted by name come out in the order of
        // their codes, and messages that quote the name can be predicted.
        edb().exec("insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, UnitType) "
                   "values(:A, :N, '', '0.5', '40', :V, :U)",
                   {{"A", alc}, {"N", "Товар " + alc}, {"V", vcode}, {"U", unit}});
        return edb().query("select Cod from EGAISProducts where AlcCod = '" + alc + "'").scalar().toInt();
    }
    // Register 1 is the warehouse and 2 the shop. The rest is dated with the fixture's day, so a
    // test that loads it first sets the rests date of that register to the same day.
    void rest(int registr, int cod, double q, const QString &formA = {}, const QString &formB = {})
    {
        edb().exec("insert into Rests(FSRARID, ProductCod, RestsDate, Registr, Quantity, FormARegID, FormBRegID) "
                   "values(:F, :P, :D, :R, :Q, :A, :B)",
                   {{"F", Id}, {"P", cod}, {"D", day}, {"R", registr}, {"Q", q}, {"A", formA}, {"B", formB}});
    }
    void party(int cod, const QString &formB, bool marked)
    {
        // The column holds the opposite of the parameter: a marked party is stored with NotMarked
        // false.
        edb().exec("insert into Party(ProductCod, FormARegID, FormBRegID, NotMarked, UpdateDate) values(:P, '', :B, :N, :U)",
                   {{"P", cod}, {"B", formB}, {"N", !marked}, {"U", day}});
    }
    void markOnRests(const QString &formB, const QString &mark)
    {
        edb().exec("insert into Marks(Status, FormBRegID, AlcCod, BoxID, Mark) values(0, :B, '', '', :M)", {{"B", formB}, {"M", mark}});
    }
    void receipt(int cod, const QDateTime &date, double q, const QString &formA, const QString &formB)
    {
        edb().exec("insert into TTN(FSRARID, TTNNum, TTNDate, RegID, ShipperCod, RowCount, StatusCod, Accepted, Notes) "
                   "values(:F, 'N', :D, :R, 0, 1, 1, :A, '')",
                   {{"F", Id}, {"D", date}, {"R", "TTN-" + formB}, {"A", true}});
        // The row needs its header's key; the highest Cod is the header just inserted, since
        // nothing else writes to the table in between.
        const int ttn = edb().query("select max(Cod) from TTN").scalar().toInt();
        edb().exec("insert into TTNRows(TTNCod, ProductCod, Identity, RowNum, Price, Quantity, RealCount, FormARegID, FormBRegID, Checked) "
                   "values(:T, :P, '1', 1, 10, :Q, -1, :A, :B, :C)",
                   {{"T", ttn}, {"P", cod}, {"Q", q}, {"A", formA}, {"B", formB}, {"C", false}});
    }
    // Builds a row as the scanner would deliver it, without adding it to the document. Its marks
    // are flagged as checked, and the quantity stays as given whatever the number of marks, which
    // lets tests make the two disagree.
    std::unique_ptr<TEGAISRow> scanned(int cod, const QString &formB, const QStringList &marks = {}, double q = 1)
    {
        auto r = std::make_unique<TEGAISRow>();
        egais->LoadProduct(cod, r->Product);
        r->BRegID = formB;
        r->Quantity = q;
        for (const QString &m : marks)
            r->AddMark(m, true, QDateTime(), QString());
        return r;
    }
    QDateTime day{QDate(2026, 12, 20), QTime(0, 0)};
    std::unique_ptr<TActEditorDoc> doc;
    QSet<QString> soldMarks;
};

TEST_P(ActEditorDocTest, OnTheRowsPageAnotherFormBIsANewRowButTheShopWriteOffMergesIt)
{
    const int cod = product("0000000000000000001", "261");
    for (int kind : {11, 19}) {
        SCOPED_TRACE(kind);
        // The document outlives one pass of the loop, so the rows of the first kind must go before
        // the second is tried.
        doc->Rests.Rows.clear();
        doc->Rests.DocType = kind;
        EXPECT_TRUE(doc->AddRow(*scanned(cod, "B1", {}, 2)).ok());
        EXPECT_TRUE(doc->AddRow(*scanned(cod, "B1", {}, 1)).ok());
        EXPECT_TRUE(doc->AddRow(*scanned(cod, "B2", {}, 4)).ok());
        // The shop write-off adds up 2 + 1 + 4 = 7 in one row regardless of Form B. The warehouse
        // write-off joins only the two B1 scans into 3 and gives B2 its own row.
        if (kind == 19) {
            ASSERT_EQ(doc->Rests.Rows.size(), 1u);
            EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 7);
        } else {
            ASSERT_EQ(doc->Rests.Rows.size(), 2u);
            EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 3);
            EXPECT_EQ(doc->Rests.Rows[1]->BRegID, "B2");
        }
    }
}

TEST_P(ActEditorDocTest, ADuplicateMarkRefusesTheWholeMergeAndChangesNothing)
{
    const int cod = product("0000000000000000001");
    party(cod, "B1", true);
    doc->Rests.DocType = 11;
    ASSERT_TRUE(doc->AddRow(*scanned(cod, "B1", {"M1"})).ok());
    // M2 comes before the duplicate and M3 after it. Neither may stay behind, so the marks have to
    // be checked before the first of them is added.
    const TAddRowResult r = doc->AddRow(*scanned(cod, "B1", {"M2", "M1", "M3"}, 3));
    EXPECT_EQ(r.Result, TAddRowResult::Message);
    EXPECT_EQ(r.Text, "Марка уже считана в строке:\nM1");
    ASSERT_EQ(doc->Rests.Rows.size(), 1u);
    EXPECT_EQ(doc->Rests.Rows[0]->Marks().size(), 1u);
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 1);
    // A marked party counts its marks.
    ASSERT_TRUE(doc->AddRow(*scanned(cod, "B1", {"M2", "M3"}, 5)).ok());
    // One mark was there and two came, which makes 3; the scanned quantity of 5 is not used.
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 3);
}

// On the row page scans go into the selected row instead of searching the document. The first scan
// after StartNewRow fills and selects a row; later ones must agree with its product and, for the
// warehouse write-off, with its Form B.
TEST_P(ActEditorDocTest, TheRowEditorTakesOnlyItsOwnProductAndFormB)
{
    const int one = product("0000000000000000001");
    const int two = product("0000000000000000002");
    doc->Rests.DocType = 11;
    doc->Page = TAddRowPage::RowInfo;
    doc->StartNewRow();
    ASSERT_TRUE(doc->AddRow(*scanned(one, "B1", {"M1"})).ok());
    ASSERT_EQ(doc->Rests.Rows.size(), 1u);
    EXPECT_EQ(doc->SelectedRow, doc->Rests.Rows[0].get());
    struct Case {
        int cod;
        QString formB, mark;
        TAddRowResult::Kind kind;
        QString text;
    } cases[] = {
        {two, "B1", "M2", TAddRowResult::ScanError, "Считанный код не соответствует товару в строке!"},
        {one, "B9", "M2", TAddRowResult::Message, "Номер справки Б не соответствует выбранной строке"},
        {one, "B1", "M1", TAddRowResult::ScanError, "Марка уже считана "},
    };
    for (const Case &c : cases) {
        const TAddRowResult r = doc->AddRow(*scanned(c.cod, c.formB, {c.mark}));
        EXPECT_EQ(r.Result, c.kind) << c.text.toStdString();
        EXPECT_EQ(r.Text, c.text);
    }
    EXPECT_EQ(doc->SelectedRow->Marks().size(), 1u);
    // An empty Form B is no contradiction: the mark is accepted and the quantity grows from 1 to
    // 2.
    ASSERT_TRUE(doc->AddRow(*scanned(one, "", {"M2"})).ok());
    EXPECT_EQ(doc->SelectedRow->Quantity, 2);
    EXPECT_TRUE(doc->SelectedRow->isMarkChecked("M2"));
    // A warehouse write-off of another Form B is refused, a shop write-off is not.
    doc->Rests.DocType = 19;
    EXPECT_TRUE(doc->AddRow(*scanned(one, "B9", {"M3"})).ok());
}

// CheckDocument returns the first error it meets, or an empty message when the act may go. Which
// fields it demands depends on the document kind and on the write-off reason.
TEST_P(ActEditorDocTest, CheckDocumentInOrderCountingOnlyRowsWithAQuantity)
{
    const int beer = product("0000000000000000001", "261");
    const int vodka = product("0000000000000000002");
    party(vodka, "BP", false);
    party(vodka, "BM", true);
    const auto row = [&](int cod, double q, const char *price, const QString &formA, const QString &formB, int marks = 0) {
        auto r = scanned(cod, formB, {}, q);
        r->Price = Currency::fromString(price);
        r->ARegID = formA;
        for (int i = 0; i < marks; ++i)
            r->AddMark(QStringLiteral("M%1").arg(i), true, QDateTime(), QString());
        return r;
    };
    struct Case {
        int kind;
        QString writeOff;
        // Functions that make rows, not rows: a unique_ptr cannot be copied out of an initializer
        // list, and the document takes ownership of what it is given.
        std::vector<std::function<std::unique_ptr<TEGAISRow>()>> rows;
        QString message;
    };
    const QString beerName = "\rТовар 0000000000000000001";
    const QString vodkaName = "\rТовар 0000000000000000002";
    // In the first case the empty row is skipped both in checking and in numbering, so the third
    // row is reported as row 2. For kind 11 the party decides about marks: 3 bottles with 1 mark
    // pass in the unmarked BP and fail in the marked BM. For kind 19 the reason decides: the same
    // 3 and 1 pass as spoilage and fail as a sale. A sale also needs a price where the other
    // reasons shown do not.
    const std::vector<Case> cases{
        {14, "", {[&] { return row(beer, 0, "0", "", ""); }, [&] { return row(beer, 1, "5", "A", "B"); }, [&] { return row(beer, 2, "0", "A", "B"); }},
         "Ошибка:\rНеобходимо указать цену товара по строке 2" + beerName},
        {14, "", {[&] { return row(beer, 1, "5", "", "B"); }}, "Ошибка:\rНе указан номер справки A(1) в строке 1" + beerName},
        {20, "", {[&] { return row(beer, 1, "0", "", ""); }}, "Ошибка:\rНе указан номер справки Б(2) в строке 1" + beerName},
        {13, "", {[&] { return row(beer, 1, "0", "A", ""); }},
         "Ошибка:\rНе указан номер накладной или акта фиксации в ЕГАИС в строке 1" + beerName},
        {11, "Недостача", {[&] { return row(vodka, 3, "0", "", "BP", 1); }}, ""},
        {11, "Недостача", {[&] { return row(vodka, 3, "0", "", "BM", 1); }},
         "Ошибка:\rКоличество марок не соответвует количеству по строке 1" + vodkaName},
        {11, "Реализация", {[&] { return row(vodka, 1, "0", "", "BP", 1); }},
         "Ошибка:\rНеобходимо указать цену товара по строке 1" + vodkaName},
        {19, "Порча", {[&] { return row(vodka, 3, "0", "", "", 1); }}, ""},
        {19, "Реализация", {[&] { return row(vodka, 3, "0", "", "", 1); }},
         "Ошибка:\rКоличество марок не соответвует количеству по строке 1" + vodkaName},
        {19, "Порча", {[&] { return row(vodka, 0, "0", "", "", 1); }}, "Ошибка:\rВ документе нет ненулевых строк"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        doc->Rests.Rows.clear();
        doc->Rests.DocType = c.kind;
        for (const auto &make : c.rows)
            doc->Rests.Rows.push_back(make());
        EXPECT_EQ(doc->CheckDocument(c.writeOff, "Излишки", "").Message, c.message);
    }
    doc->Rests.DocType = 18;
    // A number made of blanks counts as missing, and the result asks for the focus to move to that
    // field.
    const TDocumentCheck resort = doc->CheckDocument("", "Пересортица", " ");
    EXPECT_EQ(resort.Message, "Для постановки на баланс с типом \"Пересортица\" необходимо указать номер акта списания с "
                              "соответствующим количеством");
    EXPECT_TRUE(resort.FocusActWriteOff);
}

TEST_P(ActEditorDocTest, RestsInPartsCountRecordsBeforeFiltersAndALoadAgainReplaces)
{
    Options->SetRestsDate(Id, 1, day);
    std::vector<int> cods;
    for (int i = 1; i <= 8; ++i) {
        // Names keep the query's order; 6 is beer without marks.
        cods.push_back(product(QStringLiteral("%1").arg(i, 19, 10, QChar('0')), i == 6 ? "261" : "200"));
        rest(1, cods.back(), i, "A" + QString::number(i), "B" + QString::number(i));
    }
    doc->Rests.DocType = 11;
    // The last two arguments bound the part, here records 5 to 7. Record 6 falls to the filter
    // after counting, which leaves two rows; counting after the filter would have brought in B8 as
    // a third.
    doc->LoadRests(1, 0, 1, 0, false, false, 0, 5, 7);
    ASSERT_EQ(doc->Rests.Rows.size(), 2u);
    EXPECT_EQ(doc->Rests.Rows[0]->BRegID, "B5");
    EXPECT_EQ(doc->Rests.Rows[1]->BRegID, "B7");
    edb().exec("update Rests set Quantity = Quantity * 10");
    // With both bounds 0 everything is loaded. The B5 row already present takes the new 50 instead
    // of adding up to 55, and the total is 10 * (1 + ... + 8) = 360.
    doc->LoadRests(1, 0, 0, 0, false, false, 0, 0, 0);
    ASSERT_EQ(doc->Rests.Rows.size(), 8u);
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 50);
    EXPECT_EQ(doc->Rests.Quantity(), 360);
}

TEST_P(ActEditorDocTest, ARestOverReceiptsTakesTheNewestFirstAndLeavesTheExcessOut)
{
    Options->SetRestsDate(Id, 1, day);
    const int cod = product("0000000000000000001", "261");
    receipt(cod, day.addDays(-5), 6, "A-old", "B-old");
    receipt(cod, day.addDays(-1), 8, "A-new", "B-new");
    // This rest names no forms, so they have to come from the receipts: 8 from the newer one, then
    // the remaining 2 of the older one's 6.
    rest(1, cod, 10);
    doc->Rests.DocType = 11;
    doc->LoadRests(1, 0, 0, 0, true, false, 0, 0, 0);
    ASSERT_EQ(doc->Rests.Rows.size(), 2u);
    EXPECT_EQ(doc->Rests.Rows[0]->BRegID, "B-new");
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 8);
    EXPECT_EQ(doc->Rests.Rows[1]->ARegID, "A-old");
    EXPECT_EQ(doc->Rests.Rows[1]->Quantity, 2);
    doc->Rests.Rows.clear();
    // The receipts hold 8 + 6 = 14, so 6 of the 20 find no receipt and get no row.
    doc->DistributeOverReceipts(20, cod, 0, QString());
    EXPECT_EQ(doc->Rests.Quantity(), 14);
}

TEST_P(ActEditorDocTest, MarksFromRestsKeepTheSoldOnesFirst)
{
    const int cod = product("0000000000000000001");
    for (const char *m : {"M1", "M2", "M3", "M4", "M5"})
        markOnRests("B1", m);
    soldMarks = {"M2", "M4", "M5"};
    auto row = scanned(cod, "B1", {}, 3);
    // Five marks for a quantity of 3 means two must go, and the unsold M1 and M3 are the ones.
    doc->FillMarksFromRests(*row);
    QStringList kept;
    for (const TEGAISMark *m : row->Marks())
        kept << m->Mark;
    EXPECT_EQ(kept, (QStringList{"M2", "M4", "M5"}));
    // Without enough unsold marks to drop, the first ones go.
    soldMarks = {"M1", "M2", "M3", "M4", "M5"};
    row->Quantity = 2;
    doc->FillMarksFromRests(*row);
    EXPECT_EQ(row->Marks().size(), 2u);
    EXPECT_EQ(row->Marks().front()->Mark, "M4");
}

TEST_P(ActEditorDocTest, InventoryAndOldMarksFillOnlyRowsWithRoom)
{
    const int cod = product("0000000000000000001");
    doc->Rests.DocType = 19;
    // Quantity 2 with one mark leaves room for exactly one more, so S1 goes in and the sold S2 and
    // S3 stay out.
    doc->Rests.Rows.push_back(scanned(cod, "", {"OLD"}, 2));
    TEGAISInvent invent;
    auto inv = scanned(cod, "", {"S1", "X1", "S2", "S3"}, 4);
    // The inventory row is given the shop's register to go with the shop write-off of kind 19.
    inv->Registr = 2;
    invent.Rows.push_back(std::move(inv));
    soldMarks = {"S1", "S2", "S3"};
    doc->LoadInventoryMarks(invent);
    ASSERT_EQ(doc->Rests.Rows[0]->Marks().size(), 2u);
    EXPECT_EQ(doc->Rests.Rows[0]->Marks()[1]->Mark, "S1");
    // A mark taken from the inventory was not scanned in this document, so it stays unchecked.
    EXPECT_FALSE(doc->Rests.Rows[0]->isMarkChecked("S1"));

    doc->Rests.Rows[0]->Quantity = 4;
    // There is room for two. OLD is already in the row, NOALC yields no product code, Z1 and Z2
    // fill the room, and Z3 finds none left. The result counts only the marks put in.
    const int put = doc->LoadOldMarks({"OLD", "Z1", "NOALC", "Z2", "Z3"},
                                      [](const QString &m) { return m == "NOALC" ? QString() : QStringLiteral("0000000000000000001"); });
    EXPECT_EQ(put, 2);
    EXPECT_EQ(doc->Rests.Rows[0]->Marks().size(), 4u);
    doc->Rests.Rows[0]->Quantity = 9;
    // The quantity follows the marks downwards too: 9 becomes 4.
    doc->SetQuantitiesByMarks();
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 4);
}

TEST_P(ActEditorDocTest, TheShopRestsSpreadOverTheWaybillFileRows)
{
    Options->SetRestsDate(Id, 2, day);
    const int cod = product("0000000000000000001", "261");
    rest(2, cod, 5);
    // Quantity and price accept a decimal comma, and a line with too few fields is passed over
    // without an error.
    const TWaybillRowsFile file = ReadWaybillRowsFile("1;x;x;x;0000000000000000001;FA1;FB1;x;4,0;100,5\n"
                                                      "2;x;x;x;0000000000000000001;FA2;FB2;x;3;90\n"
                                                      "short;line\n");
    ASSERT_TRUE(file.Error.isEmpty());
    ASSERT_EQ(file.Rows.size(), 2u);
    // The rest of 5 is laid over the file from its last line backwards: FB2 takes its full 3 and
    // FB1 gets the remaining 2 of its 4. The sum is 3 * 90 + 2 * 100.5 = 471.
    doc->FillFromShopRestsAndFile(file.Rows);
    ASSERT_EQ(doc->Rests.Rows.size(), 2u);
    EXPECT_EQ(doc->Rests.Rows[0]->BRegID, "FB2");
    EXPECT_EQ(doc->Rests.Rows[0]->Quantity, 3);
    EXPECT_EQ(doc->Rests.Rows[1]->Quantity, 2);
    EXPECT_EQ(doc->Rests.Rows[1]->Price, Currency::fromString("100.5"));
    EXPECT_EQ(doc->Summary(), "ИТОГО: строк = 2. кол-во = 5. сумма = 471.00");
}

// The raise calls only move a counter up, so a lower number from an older act cannot cause numbers
// to be given out twice. Acts and waybills have separate counters.
TEST_P(ActEditorDocTest, TheNumberSettingsNeverMoveBack)
{
    Options->RaiseLastActNumber(17);
    Options->RaiseLastActNumber(5);
    EXPECT_EQ(Options->LastActNumber(), 17);
    Options->RaiseLastTTNNumber(3);
    EXPECT_EQ(Options->LastTTNNumber(), 3);
}

MIRVALT_DB_TEST_SUITE(ActEditorDocTest);

TEST(ActEditorFiles, FieldsSplitAtSemicolonsBlanksAndQuotes)
{
    // A blank separates like a semicolon outside quotes, while two semicolons in a row keep an
    // empty field. Inside quotes both are plain text and a doubled quote stands for one. Lines of
    // blanks vanish, and a closing semicolon leaves an empty last field.
    const auto lines = ReadDelimitedLines("a;b c;\"d e\";;f\r\n\n   \n  x  \n\"q;\"\"w\";\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (QStringList{"a", "b", "c", "d e", "", "f"}));
    EXPECT_EQ(lines[1], QStringList{"x"});
    EXPECT_EQ(lines[2], (QStringList{"q;\"w", ""}));
    EXPECT_EQ(ReadFirstFields("M1;x\n\nM2\n"), (QStringList{"M1", "M2"}));
}

TEST(ActEditorFiles, ABadQuantityOrPriceNamesItsLine)
{
    // "nan" needs its own case because Qt's number conversion accepts it as a valid double.
    for (const char *bad : {"1;x;x;x;A;FA;FB;x;много;1\n", "1;x;x;x;A;FA;FB;x;1;nan\n"}) {
        const TWaybillRowsFile file = ReadWaybillRowsFile(QByteArray("1;2;3;4;5;6;7;8;9;10\n") + bad);
        EXPECT_EQ(file.Error, "Неверное количество или цена в строке 2") << bad;
        // The first line is well formed, yet its row is not handed over either: one bad line
        // rejects the whole file.
        EXPECT_TRUE(file.Rows.empty());
    }
}

TEST(ActEditorKinds, NineKindsAndTheirFields)
{
    std::vector<int> types;
    for (const TActKind &k : ActKinds())
        types.push_back(k.DocType);
    // The comparison is ordered, so moving a kind within the table fails here just as adding or
    // removing one does.
    EXPECT_EQ(types, (std::vector<int>{19, 11, 21, 20, 18, 13, 14, 33, 34}));
    EXPECT_TRUE(KindHasFormA(13) && KindHasFormA(14) && !KindHasFormA(11));
    EXPECT_TRUE(KindHasPrice(19) && !KindHasPrice(20));
    EXPECT_EQ(TransportTypeCode(0), "car");
    EXPECT_EQ(TransportTypeCode(4), "other");
    EXPECT_EQ(TTNTypeCode("Реализация"), "WBInvoiceFromMe");
    EXPECT_EQ(TTNTypeCode("Возврат"), "WBReturnFromMe");
}

} // namespace
