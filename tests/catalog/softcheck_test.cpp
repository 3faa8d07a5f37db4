/*
 * Checks how soft-check JSON becomes a deferred receipt, first through the parser alone and then
 * through the import of a whole folder into the database. The parser has three outcomes: true with
 * a filled receipt, false for input that is not an addSoftCheck command, and an exception for
 * broken input. The folder test relies on this difference, because it decides which files are
 * removed and which are logged as errors.
 */
#include "catalog/softcheckjson.h"
#include "catalogtestsupport.h"
#include "core/log.h"
#include "kit/files.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <tuple>

using catalogtest::money;

namespace {

// Ends with a slash, since the tests append bare file names.
const QString Fixtures = QStringLiteral(MIRVALT_SOURCE_DIR "/tests/catalog/data/softchecks/");

// Extra members follow creationDate, so a non-empty fragment must begin with its own comma:
// passing , "SNO": 1 puts it right after the date. The second argument replaces the whole command
// member, key included.
QByteArray softCheck(const QByteArray &softcheck, const QByteArray &command = R"("command": "addSoftCheck")")
{
    return "{" + command + R"(, "softcheck": {"creationDate": "2024-12-25T15:30:00")" + softcheck + "}}";
}

class SoftCheckTest : public testing::Test {
protected:
    catalogtest::OptionsScope settings;
};

TEST_F(SoftCheckTest, TheFixtureBecomesADeferredReceipt)
{
    TCheck c;
    ASSERT_TRUE(ParseSoftCheckJSON(c, Fixtures + "softcheck.json"));   // byte-order mark, "command" beside "Command"
    EXPECT_EQ(c.Status, csLayOff);
    EXPECT_EQ(c.DocDate, QDateTime(QDate(2024, 12, 25), QTime(15, 30)));
    EXPECT_EQ(c.ContragentName, "ООО Ромашка");
    EXPECT_EQ(c.ContragentINN, "7700000001");
    EXPECT_EQ(c.ClientContact, "client@example.com");
    EXPECT_EQ(c.SNO, 0);
    ASSERT_EQ(c.Rows.size(), 2u);   // a number and a string among the positions are skipped
    const TCheckRow &bread = *c.Rows[0];
    EXPECT_EQ(bread.Product.ShortName, "Хлебный");   // "---" removed
    EXPECT_EQ(bread.Price(), money("100"));
    EXPECT_EQ(bread.Quantity(), 2);
    EXPECT_EQ(bread.DiscountSumma(), money("20"));
    // The discount applies to the whole row, not to one unit: 100 * 2 - 20 = 180.
    EXPECT_EQ(bread.Summa(), money("180"));
    EXPECT_EQ(bread.ExtCod, "A-1");
    // The code from the file is kept on the row and also on the product.
    EXPECT_EQ(bread.Product.ExchangeCod, "A-1");
    EXPECT_EQ(bread.Product.Department, 3);
    EXPECT_EQ(bread.Product.Nalog, 2);
    EXPECT_TRUE(bread.Product.Barcodes.contains("4600682000013"));
    const TCheckRow &cheese = *c.Rows[1];
    EXPECT_EQ(cheese.Price(), money("50.5"));
    EXPECT_EQ(cheese.Quantity(), 1.5);
    EXPECT_EQ(cheese.DiscountSumma(), Currency());   // summa 0: no discount
    EXPECT_EQ(cheese.Product.Nalog, 3);
}

TEST_F(SoftCheckTest, CommandSNOAndTaxes)
{
    TCheck other;
    EXPECT_FALSE(ParseSoftCheckText(other, softCheck("", R"("Command": "other")")));
    TCheck notObject;
    EXPECT_FALSE(ParseSoftCheckText(notObject, "[1, 2]"));
    TCheck noSoft;
    EXPECT_FALSE(ParseSoftCheckText(noSoft, R"({"command": "addSoftCheck", "softcheck": 5})"));

    // The file counts tax systems from 1 and the receipt from 0, so 6 becomes 5. Numbers outside 1
    // to 6 and text that is no number give -1, while a quoted "3" is read as a number and gives 2.
    for (const auto &[sno, expected] : std::vector<std::tuple<QByteArray, int>>{
             {"1", 0}, {"6", 5}, {"7", -1}, {"0", -1}, {"\"x\"", -1}, {"\"3\"", 2}}) {
        TCheck c;
        ASSERT_TRUE(ParseSoftCheckText(c, softCheck(R"(, "SNO": )" + sno)));
        EXPECT_EQ(c.SNO, expected) << sno.toStdString();
    }
    // Set to 4, which none of the recognised tax texts gives, so the empty text in the last case
    // is seen to take the default.
    Options->SetDefaultNalog(4);
    for (const auto &[taxes, expected] : std::vector<std::tuple<QByteArray, int>>{
             {"\"НДС 20%\"", 2}, {"\"18\"", 2}, {"\"НДС 10%\"", 1}, {"\"0\"", 0}, {"0", 0}, {"\"без НДС\"", 3}, {"\"\"", 4}}) {
        TCheck c;
        ASSERT_TRUE(ParseSoftCheckText(c, softCheck(R"(, "positions": [{"name": "x", "taxes": )" + taxes + "}]")));
        ASSERT_EQ(c.Rows.size(), 1u);
        EXPECT_EQ(c.Rows[0]->Product.Nalog, expected) << taxes.toStdString();
    }
    TCheck empty;
    // No positions is still a valid receipt, only without rows.
    EXPECT_TRUE(ParseSoftCheckText(empty, softCheck(R"(, "positions": [])")));
    EXPECT_TRUE(empty.Rows.empty());
    // Values that do not convert leave the row's own.
    TCheck bad;
    // A bad value does not drop the position: the row stays with price 0, quantity 1 and the
    // default product kind.
    ASSERT_TRUE(ParseSoftCheckText(bad, softCheck(R"(, "positions": [{"price": "abc", "quantity": "x", "deptNumber": "y", "productType": 9}])")));
    ASSERT_EQ(bad.Rows.size(), 1u);
    EXPECT_EQ(bad.Rows[0]->Price(), Currency());
    EXPECT_EQ(bad.Rows[0]->Quantity(), 1);
    EXPECT_EQ(bad.Rows[0]->Product.ProductType(), TProduct().ProductType());
}

TEST_F(SoftCheckTest, BadFilesRaise)
{
    for (const char *name : {"notjson.json", "baddate.json"}) {
        TCheck c;
        EXPECT_THROW(ParseSoftCheckJSON(c, Fixtures + name), std::runtime_error) << name;
    }
    TCheck missing;
    // The command is right but creationDate is absent; the date is required, so this raises
    // instead of returning false.
    EXPECT_THROW(ParseSoftCheckText(missing, R"({"command": "addSoftCheck", "softcheck": {}})"), std::runtime_error);
    TCheck other;
    EXPECT_FALSE(ParseSoftCheckJSON(other, Fixtures + "othercommand.json"));
}

class SoftCheckDirTest : public catalogtest::KassaDBTest {};

TEST_P(SoftCheckDirTest, ImportsGoodFilesAndLeavesBadOnes)
{
    // A folder that does not exist gives false, not an exception.
    EXPECT_FALSE(kassa->LoadChecksFromDir(folder() + "/missing"));
    const QString dir = folder() + "/soft";
    QDir().mkpath(dir);
    for (const char *name : {"softcheck.json", "notjson.json", "baddate.json", "othercommand.json"})
        ASSERT_TRUE(QFile::copy(Fixtures + name, dir + "/" + name));
    // Carries the barcode of the second position, so the import must link to this product instead
    // of making another.
    const int known = addProduct("Сыр", {"4600682000020"});

    QStringList infos, errors;
    // The observer holds references to the local lists and must be removed before they go out of
    // scope. Messages with other tags are ignored, so the counts below cover the import only.
    SetLogObserver([&](TLogType level, const QString &message, const QString &tag) {
        if (tag != "LoadChecksFromDir")
            return;
        (level == TLogType::Error ? errors : infos) << message;
    });
    const bool imported = kassa->LoadChecksFromDir(dir);
    SetLogObserver(nullptr);
    EXPECT_TRUE(imported);
    // One message per file. Only the broken JSON and the bad date are errors; a foreign command is
    // passed over without one.
    EXPECT_EQ(infos.size(), 4);
    EXPECT_TRUE(infos.contains("Загрузка файла софт чека: " + QDir(dir).absoluteFilePath("softcheck.json")));
    EXPECT_EQ(errors.size(), 2);
    // Only the imported file is removed, so a second run would not load it twice; the three others
    // stay.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"baddate.json", "notjson.json", "othercommand.json"}));

    EXPECT_EQ(count("select count(*) from CheckData where StatusCod = 3"), 1);
    TCheck back;
    ASSERT_TRUE(kassa->LoadCheck(count("select max(Cod) from CheckData"), back, "111", false));
    ASSERT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Rows[1]->Product.Cod, known);   // found by its barcode
    EXPECT_GT(back.Rows[0]->Product.Cod, 0);       // made anew
    // The product made during the import is read back from the database to show that name, price
    // and outside code were stored with it, not only on the receipt row.
    TProduct made;
    kassa->LoadProduct(back.Rows[0]->Product.Cod, made);
    EXPECT_EQ(made.ShortName, "Хлебный");
    EXPECT_EQ(made.Price, money("100"));
    EXPECT_EQ(made.ExtCod, "A-1");
    EXPECT_EQ(back.Rows[0]->DiscountSumma(), money("20"));
}

MIRVALT_DB_TEST_SUITE(SoftCheckDirTest);

} // namespace
