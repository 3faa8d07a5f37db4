#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisfixture.h"
#include "egais/utm.h"
#include "exchangetestkit.h"

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

const QString Id = QStringLiteral("030000123456");

// What follows a newly stored reply, and the corrections built from the stored rests.
class CorrectionsTest : public EgaisDBTest {
protected:
    void SetUp() override
    {
        EgaisDBTest::SetUp();
        facade.UTM().host = stand.host();
        facade.UTM().port = stand.port();
        facade.UTM().fFSRARID = Id;
        // The lambda reads now at each call, so a test that changes now moves the facade's time at
        // once. With no pause between batches, a transfer split into several documents does not
        // slow the test.
        facade.SetClock([this] { return now; });
        facade.SetBatchPauseMs(0);
    }
    // The condition goes into the SQL as it is, so callers put quotes around text values
    // themselves, and a % in a like pattern works as a wildcard.
    int docs(const QString &where) { return count("select count(*) from Docs where " + where); }
    // A warehouse rests reply stored through the facade, so that its follow-up runs.
    bool storeWarehouse(const std::vector<std::pair<QString, double>> &positions, bool marked, int n = 1)
    {
        TEGAISRests reply;
        reply.DocType = 5;
        reply.FSRARID = Id;
        // n changes only the address. Repeating the default 1 offers the same reply again, while 2
        // and 3 stand for new replies.
        reply.Adres = QStringLiteral("opt/out/ReplyRests_v2/%1").arg(n);
        reply.XML = restsXML(now.toString("yyyy-MM-ddTHH:mm:ss"), positions);
        // Every occurrence is replaced, so the positions of one reply are either all marked or all
        // unmarked.
        if (!marked)
            reply.XML.replace("<p:ProductVCode>200</p:ProductVCode>", "<p:ProductVCode>500</p:ProductVCode>");
        return facade.SaveDoc(reply, false);
    }
    void storeShop(const QString &alc, double quantity)
    {
        TEGAISRests shop;
        shop.DocType = 17;
        shop.Adres = "opt/out/ReplyRestsShop_v2/1";
        // The order of the arg calls matters: the first fills %1 to %4 together, then each further
        // call takes the lowest number left, quantity for %5 and alc for %6.
        shop.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:rst=\"%2\" xmlns:pref=\"%3\"><ns:Document><ns:ReplyRestsShop_v2>"
                                  "<rst:RestsDate>%4</rst:RestsDate><rst:Products><rst:ShopPosition>"
                                  "<rst:Quantity>%5</rst:Quantity><rst:Product><pref:AlcCode>%6</pref:AlcCode>"
                                  "</rst:Product></rst:ShopPosition></rst:Products>"
                                  "</ns:ReplyRestsShop_v2></ns:Document></ns:Documents>")
                       .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyRestsShop_v2"), ns("ProductRef_v2"),
                            now.toString("yyyy-MM-ddTHH:mm:ss"))
                       .arg(quantity)
                       .arg(alc);
        egais->SaveDoc(Id, shop, false);
    }
    QList<QByteArray> paths()
    {
        QList<QByteArray> out;
        for (const auto &i : stand.issued())
            out << i.path;
        return out;
    }

    QDateTime now{QDate(2026, 12, 20), QTime(10, 0)};
    UTMStandIn stand;
    TEGAIS facade;
};

TEST_P(CorrectionsTest, UnmarkedWarehouseRestsMoveToTheShopInDocumentsOf100)
{
    // 250 products, BEER000 to BEER249, with quantities 1, 2 and 3 in turn. At 100 to a document
    // they make documents of 100, 100 and 50 positions.
    std::vector<std::pair<QString, double>> positions;
    for (int i = 0; i < 250; ++i)
        positions.push_back({QStringLiteral("BEER%1").arg(i, 3, 10, QLatin1Char('0')), 1.0 + i % 3});
    Options->WriteInteger("TTN", "LastActNumber", 20);
    Options->WriteDateTime("EGAIS", "LastTransferNegatives", now);   // no negatives run today
    ASSERT_TRUE(storeWarehouse(positions, false));
    ASSERT_EQ(paths(), QList<QByteArray>(3, "/opt/in/TransferToShop"));
    const auto issued = stand.issued();
    // How often one position mentions its code is not assumed, only that it is the same
    // throughout. So the second document must equal the first and the third, with 50 positions,
    // must have half as many mentions.
    const int first = issued[0].xml.count("BEER");
    EXPECT_GT(first, 0);
    EXPECT_EQ(issued[1].xml.count("BEER"), first);
    EXPECT_EQ(issued[2].xml.count("BEER") * 2, first);
    // Counting started from 20, so the three documents take 21, 22 and 23, and the last one used
    // is what stays stored.
    EXPECT_EQ(Options->LastActNumber(), 23);
    for (int n : {21, 22, 23})
        EXPECT_EQ(docs(QString("DocType = 20 and DocNumber = '%1' and Comment = 'Автоматическое перемещение остатков. "
                               "Перемещение немаркированной продукции'")
                           .arg(n)),
                  1);
    EXPECT_EQ(Options->ReadDateTime(Id, "LastTransferToShop", QDateTime()), now);

    // Stored again, or a new reply within 3 hours: nothing moves.
    EXPECT_FALSE(storeWarehouse(positions, false));
    // One minute short of 3 hours after the transfer. The reply itself is new and is stored, hence
    // true, but the number of issued documents stays at 3.
    now = now.addSecs(2 * 3600 + 59 * 60);
    EXPECT_TRUE(storeWarehouse(positions, false, 2));
    EXPECT_EQ(stand.issued().size(), 3);
    // Off, nothing moves either.
    now = now.addSecs(3600);
    // By now 3 hours 59 minutes have passed since the transfer, so the time limit no longer holds
    // it back and the switch alone is tested.
    Options->WriteBool("MAIN", "AutoTransferToShop", false);
    EXPECT_TRUE(storeWarehouse(positions, false, 3));
    EXPECT_EQ(stand.issued().size(), 3);
}

TEST_P(CorrectionsTest, ANegativeShopRestIsCoveredFromUnmarkedParties)
{
    // With the automatic transfer off, storing the warehouse reply sends nothing, and the one path
    // expected below comes from the explicit call.
    Options->WriteBool("MAIN", "AutoTransferToShop", false);
    // One marked product in two parties of 3 and 4; neither party is marked.
    storeWarehouse({{"VODKA", 3}, {"VODKA", 4}}, true);
    // The statuses are set after the reply is stored, because storing it is what creates the
    // parties: FB-0 with 3 and FB-1 with 4.
    egais->SavePartyStatus("FB-0", false);
    egais->SavePartyStatus("FB-1", false);
    storeShop("VODKA", -5);
    EXPECT_TRUE(facade.SendTransferAllToShop(false));
    ASSERT_EQ(paths(), QList<QByteArray>({"/opt/in/TransferToShop"}));
    const QByteArray xml = stand.issued()[0].xml;
    // The shortage of 5 is met by all 3 of the first party and 2 of the 4 in the second. A
    // quantity of 4 in the document would mean that more was moved than the shop lacks.
    EXPECT_TRUE(xml.contains(">3<")) << xml.constData();
    EXPECT_TRUE(xml.contains(">2<")) << xml.constData();
    EXPECT_FALSE(xml.contains(">4<")) << xml.constData();
    EXPECT_EQ(docs("DocType = 20 and Comment like '%минусовых остатков'"), 1);
    EXPECT_EQ(Options->ReadDateTime("EGAIS", "LastTransferNegatives", QDateTime()), now);

    // Within a day only when asked; the marked kind is never moved otherwise.
    now = now.addSecs(23 * 3600);
    // 23 hours after the stamp is still within the day, so the unforced call is turned down, with
    // the same message as when there is nothing to move. The forced call ignores the stamp and
    // finds goods again.
    EXPECT_FALSE(facade.SendTransferAllToShop(false));
    EXPECT_EQ(facade.LastErrorMessage, QString("Нет товара для перемещения в магазин"));
    EXPECT_TRUE(facade.SendTransferAllToShop(true));
    EXPECT_EQ(stand.issued().size(), 2);
}

TEST_P(CorrectionsTest, CorrectionsWithNothingToDoSayWhy)
{
    // No rests are stored in this test, so each correction has to stop before it sends anything,
    // and even the forced transfer returns false. The messages must differ by correction, except
    // that a transfer held back by its daily limit shares the first one.
    struct Case {
        std::function<bool()> run;
        const char *message;
    } cases[] = {
        {[&] { return facade.SendTransferAllToShop(true); }, "Нет товара для перемещения в магазин"},
        {[&] { return facade.SendActChargeOnShopForNegativeRests(); }, "Нет отрицательных остатков на остатках магазина"},
        {[&] { return facade.SendWriteOfShopOldMarks(); }, "Нет товара для автосписания в магазине"},
        {[&] { return facade.SendWriteOffOldMarks(); }, "Нет товара для списания старых марок 1 регистра"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(c.run());
        EXPECT_EQ(facade.LastErrorMessage, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(stand.http().requestCount(), 0);
}

TEST_P(CorrectionsTest, OldPartiesAndNegativeShopRestsAreWrittenOffAndChargedOn)
{
    Options->WriteBool("MAIN", "AutoTransferToShop", false);
    // The first position becomes party FB-0 and the second FB-1. Only the party whose status is
    // false belongs in the write-off.
    storeWarehouse({{"VODKA", 3}, {"WINE", 2}}, true);
    egais->SavePartyStatus("FB-0", false);   // old party; FB-1's marks are known
    egais->SavePartyStatus("FB-1", true);
    // This shortage is not for the write-off but gives the charge-on calls further down something
    // to do.
    storeShop("VODKA", -2);
    EXPECT_TRUE(facade.SendWriteOffOldMarks());
    EXPECT_TRUE(stand.issued().last().xml.contains("FB-0"));
    EXPECT_FALSE(stand.issued().last().xml.contains("FB-1"));
    EXPECT_EQ(docs("DocType = 11 and Comment = 'Автоматическое списание партионных остатков 1 регистра. '"), 1);
    // A refusal answered 200 stores nothing and takes no number.
    const int number = Options->LastActNumber();
    // The number to compare with was read after the successful write-off, so it already includes
    // that document.
    stand.failNext("POST", UTMStandIn::Fault::Refuse200);
    EXPECT_FALSE(facade.SendWriteOffOldMarks());
    EXPECT_EQ(Options->LastActNumber(), number);
    // A refused charge-on, in either form, takes no number and leaves no stamp.
    for (UTMStandIn::Fault refusal : {UTMStandIn::Fault::Refuse200, UTMStandIn::Fault::Refuse500}) {
        stand.failNext("POST", refusal);
        EXPECT_FALSE(facade.SendActChargeOnShopForNegativeRests());
        EXPECT_EQ(facade.LastErrorMessage, QString("Документ отклонён УТМ"));
        EXPECT_EQ(Options->LastActNumber(), number);
        // An invalid default is passed in, so an invalid result means that no stamp was written. A
        // stamp left by a refusal would record a charge-on that never took place.
        EXPECT_FALSE(Options->ReadDateTime(Id, "LastChargeOnToShop", QDateTime()).isValid());
        EXPECT_EQ(docs("DocType = 18"), 0);
    }
    // Neither refusal used up a number, so the first accepted charge-on gets number + 1, and it is
    // also the one that sets the stamp.
    EXPECT_TRUE(facade.SendActChargeOnShopForNegativeRests());
    EXPECT_EQ(stand.issued().last().path, QByteArray("/opt/in/ActChargeOnShop_v2"));
    EXPECT_EQ(docs(QStringLiteral("DocType = 18 and DocNumber = '%1'").arg(number + 1)), 1);
    EXPECT_EQ(Options->LastActNumber(), number + 1);
    EXPECT_EQ(Options->ReadDateTime(Id, "LastChargeOnToShop", QDateTime()), now);
}

TEST_P(CorrectionsTest, RepliesOfMarksNotAnsweredWaybillsAndFormBHistoryAskOrReset)
{
    // Mark query answers fill the barcode of the query they answer.
    TEGAISQueryBarcode query;
    // The query has to be stored before its answer, because the answer fills in a row that already
    // exists and is matched to it by the mark's details.
    query.MarkType = "131";
    query.Rank = "100";
    query.Number = "123456789";
    egais->SaveQueryBarcode(Id, query, false);
    TEGAISDOC barcodes;
    barcodes.DocType = 24;
    barcodes.Adres = "opt/out/ReplyBarcode/1";
    barcodes.XML = egaistest::fixture("replybarcode.xml");
    facade.SaveDoc(barcodes, false);
    EXPECT_EQ(count("select count(*) from QueryBarcodes where Number = '123456789' and Barcode = '22N000'"), 1);

    // Not answered: TTN-1 is older than the load date, TTN-2 stored, TTN-3 not.
    Options->WriteDateTime("EGAIS", "EGAISOldTTNLoadDate", QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    auto listed = makeTTN("TTN-2", "2", QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    // Saved as if its act had been sent and confirmed. The reply still lists this waybill as not
    // answered, so both statuses have to go back.
    listed->TTNActStatus = TEGAISActStatus::ConfirmSended;
    listed->EGAISStatus = TEGAISStatus::ActConfirmed;
    egais->SaveDoc(Id, *listed, true);
    auto answered = makeTTN("TTN-9", "9", QDateTime(QDate(2024, 2, 2), QTime(0, 0)));
    answered->TTNActStatus = TEGAISActStatus::ConfirmSended;
    egais->SaveDoc(Id, *answered, true);
    TEGAISDOC nattn;
    nattn.DocType = 16;
    nattn.Adres = "opt/out/ReplyNATTN/1";
    nattn.XML = egaistest::fixture("replynoanswerttn.xml");
    facade.SaveDoc(nattn, false);
    ASSERT_EQ(paths(), QList<QByteArray>({"/opt/in/QueryResendDoc"}));
    EXPECT_TRUE(stand.issued()[0].xml.contains("TTN-3"));
    // One query checks two columns: with no negative codes, the sum is 0 only if both are 0. Codes
    // 1 and 2, for example, would give 12.
    EXPECT_EQ(count("select StatusCod * 10 + EGAISStatusCod from TTN where RegID = 'TTN-2'"), 0);
    // TTN-9 was answered and is not in the list, so it moves on to 2 instead of being reset.
    EXPECT_EQ(count("select EGAISStatusCod from TTN where RegID = 'TTN-9'"), 2);

    // Form B history: only the last waybill act counts, asked again when its waybill is not stored.
    const QString ops = "<h:OperationB><h:DocType>WayBillAct</h:DocType><h:DocId>TTN-7</h:DocId></h:OperationB>"
                        "<h:OperationB><h:DocType>WayBillAct</h:DocType><h:DocId>TTN-8</h:DocId></h:OperationB>"
                        "<h:OperationB><h:DocType>WayBill</h:DocType><h:DocId>TTN-6</h:DocId></h:OperationB>";
    TEGAISRests history;
    history.DocType = 32;
    history.Adres = "opt/out/ReplyHistForm2/1";
    history.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\" xmlns:h=\"%2\"><ns:Document><ns:ReplyHistForm2><h:HistoryF2>%3"
                                 "</h:HistoryF2></ns:ReplyHistForm2></ns:Document></ns:Documents>")
                      .arg(ns("WB_DOC_SINGLE_01"), ns("ReplyHistForm2"), ops);
    now = now.addSecs(11 * 60);
    facade.SaveDoc(history, false);
    ASSERT_EQ(stand.issued().size(), 2);
    // TTN-8 is the second of the two waybill acts. TTN-6 stands after it in the history but has
    // the type WayBill, so being last in the list is not enough to be chosen.
    EXPECT_TRUE(stand.issued()[1].xml.contains("TTN-8"));
    EXPECT_FALSE(stand.issued()[1].xml.contains("TTN-7"));
}

// TEST_P bodies run only once their suite is instantiated, so without this line the tests above
// would not run.
MIRVALT_DB_TEST_SUITE(CorrectionsTest);

} // namespace
