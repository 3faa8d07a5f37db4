/*
 * Exercises the services of the EGAIS data module around its documents: the supplier white list,
 * marks from CSV, clearing and repair, barcode queries, filling rows and finding unsent documents,
 * and then the separate archive of sold marks. A test seeds tables by direct SQL or through
 * SaveDoc, calls one service and reads the result back by SQL, so that a service is not checked by
 * its own reader alone. Dates are fixed, and the test that depends on the current time sets the
 * test clock.
 */
#include "egaisdbtestkit.h"

#include "catalog/check.h"
#include "catalog/kassatables.h"
#include "egais/markarhivdatamodule.h"

#include <QDir>

using namespace egaisdbtest;

class EgaisServicesTest : public EgaisDBTest {
protected:
    // Writes the row directly, past SaveWhiteFSRARID. A row without an objectId plays the local
    // entry, which replacing and clearing the cloud list must leave in place.
    void white(const QString &fsrarId, const QString &inn, bool autoAccept, int days, const QString &objectId = QString())
    {
        edb().exec("insert into WhiteFSRARID(FSRARID, INN, AutoAccept, AutoAcceptDays, objectId) values(:F, :I, :A, :D, :O)",
                   {{"F", fsrarId}, {"I", inn}, {"A", autoAccept}, {"D", days}, {"O", objectId}});
    }
};

TEST_P(EgaisServicesTest, WhoPassesTheSupplierWhiteList)
{
    int days = 0;
    EXPECT_TRUE(egais->isShipperInWhiteList("010000000001", "2200", days));
    // -1 means no automatic acceptance. The variable starts at 0, so the value shows that the
    // method wrote it.
    EXPECT_EQ(days, -1);
    EXPECT_TRUE(egais->isShipperInWhiteList("", "", days));   // an empty list lets all pass
    white("010000000001", "", true, 3);
    white("", "2200000000", false, 9);
    // The first case matches by FSRARID and gets its 3 days. The second matches by INN, but
    // AutoAccept is off, so the stored 9 is reported as -1. The third matches neither. The last
    // has empty ids, which must not match the empty FSRARID or INN of the two stored rows.
    const struct {
        const char *fsrarId, *inn;
        bool listed;
        int days;
    } cases[] = {{"010000000001", "", true, 3}, {"099999999999", "2200000000", true, -1}, {"099999999999", "1", false, -1},
                 {"", "", false, -1}};
    for (const auto &c : cases) {
        // Reset on each pass, so that a value left by the case before cannot pass for a fresh one.
        days = 0;
        EXPECT_EQ(egais->isShipperInWhiteList(c.fsrarId, c.inn, days), c.listed) << c.fsrarId << c.inn;
        EXPECT_EQ(days, c.days) << c.fsrarId << c.inn;
    }
}

TEST_P(EgaisServicesTest, TheCloudListIsReplacedWholeOrNotAtAll)
{
    white("LOCAL", "", false, 0);
    egais->SaveWhiteFSRARIDList({{0, "o1", "", "", "C1", "", true, 2}, {0, "o2", "", "", "C2", "", false, 0}});
    // One local entry and two from the cloud.
    EXPECT_EQ(count("select count(*) from WhiteFSRARID"), 3);
    // A failing entry leaves the list as it was: good suppliers are not rejected.
    if (isPostgres())
        edb().execScript("create function refuse_white() returns trigger language plpgsql as $$ begin "
                         "if new.FSRARID = 'BAD' then raise exception 'нет'; end if; return new; end $$;"
                         "create trigger refuse_white before insert on WhiteFSRARID for each row execute function refuse_white();");
    else
        edb().execScript("create trigger refuse_white before insert on WhiteFSRARID when new.FSRARID = 'BAD' "
                         "begin select raise(abort, 'нет'); end;");
    // The good entry comes first and the refused one second, so the failure happens after the
    // replacement has begun. Unless the whole replacement is undone, C1 would be missing below and
    // C3 present.
    EXPECT_THROW(egais->SaveWhiteFSRARIDList({{0, "o3", "", "", "C3", "", true, 1}, {0, "o4", "", "", "BAD", "", true, 1}}),
                 std::exception);
    int days = 0;
    EXPECT_TRUE(egais->isShipperInWhiteList("C1", "", days));
    EXPECT_EQ(days, 2);
    // The two cloud entries go, which brings the count from 3 to 1.
    egais->ClearWhiteFSRARID();
    EXPECT_EQ(count("select count(*) from WhiteFSRARID"), 1);
    TCloudWhiteFSRARIDEntry local;
    // count() serves here to read the key of the one row left, not to count.
    egais->LoadWhiteFSRARID(count("select Cod from WhiteFSRARID"), local);
    EXPECT_EQ(local.fFSRARID, "LOCAL");
    local.fINN = "77";
    egais->SaveWhiteFSRARID(local);
    EXPECT_EQ(edb().query("select INN from WhiteFSRARID").scalar().toString(), "77");
}

TEST_P(EgaisServicesTest, MarksFromACSVFile)
{
    const QString file = QDir(folder()).filePath("marks.csv");
    // The first line has no third field and gives an empty FormBRegID. The blank line and the one
    // without a separator are skipped. The second line for МАРКА1 does not replace the first, so
    // АЛКОКОД stays. Two marks remain.
    kit::writeFile(file, "МАРКА1;АЛКОКОД\n\nМАРКА2;АЛК2;FB-2\nМАРКА1;ДРУГОЙ\nбез разделителя\n");
    egais->LoadMarksFromCSV(file);
    db::Query q(edb(), "select Mark, AlcCod, FormBRegID, Status from Marks order by Mark");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["Mark"].toString(), "МАРКА1");
    EXPECT_EQ(q["AlcCod"].toString(), "АЛКОКОД");
    EXPECT_EQ(q["FormBRegID"].toString(), "");
    EXPECT_EQ(q["Status"].toInt(), 0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["FormBRegID"].toString(), "FB-2");
    EXPECT_FALSE(q.next());
    // A missing file is reported by an exception and not taken for an empty list.
    EXPECT_THROW(egais->LoadMarksFromCSV(file + ".none"), std::exception);
}

TEST_P(EgaisServicesTest, ClearingKeepsTheWaybillDocumentsAndLogsItsDay)
{
    const QDateTime old(QDate(2022, 1, 1), QTime(0, 0));
    int n = 0;
    // All nine documents are older than the cut-off, so it is the type alone that decides which
    // ones stay.
    for (int type : {0, 1, 2, 3, 5, 6, 8, 14, 15}) {
        TEGAISDOC doc;
        doc.DocType = type;
        doc.Adres = QStringLiteral("opt/out/X/%1").arg(++n);
        doc.DocDate = old;
        egais->SaveDoc("F1", doc, false);
    }
    // One rests row has no RestsDate, the other is dated after the cut-off of 20 December 2024. A
    // single row is expected to be left.
    edb().exec("insert into Rests(FSRARID, Quantity) values('F1', 1)");
    edb().exec("insert into Rests(FSRARID, RestsDate, Quantity) values('F1', :D, 1)", {{"D", QDate(2025, 1, 1)}});
    const QDateTime to(QDate(2024, 12, 20), QTime(0, 0));
    egais->ClearDocsArhiv(to);
    egais->ClearRestsArhiv(to);
    // The log names the day as dd.MM.yy, and the two methods log under different tags.
    EXPECT_TRUE(logged("ClearRests", "Очистка архива остатков ЕГАИС по 20.12.24"));
    EXPECT_TRUE(logged("ClearDocsArhiv", "Очистка архива документов ЕГАИС по 20.12.24"));
    QList<int> kept;
    db::Query q(edb(), "select DocType from Docs order by DocType");
    while (q.next())
        kept << q[0].toInt();
    // Types 3, 5 and 6 are gone and the other six remain.
    EXPECT_EQ(kept, QList<int>({0, 1, 2, 8, 14, 15}));
    EXPECT_EQ(count("select count(*) from Rests"), 1);
}

TEST_P(EgaisServicesTest, RepairsKeepTheMostAdvancedWaybillAndMarkStatusesFollowDocuments)
{
    // The most advanced status is put in the middle, so keeping simply the first or the last row
    // would fail.
    for (int egaisStatus : {0, 2, 1})
        edb().exec("insert into TTN(RegID, EGAISStatusCod, StatusCod) values('R', :E, 0)", {{"E", egaisStatus}});
    edb().exec("insert into TTN(RegID, EGAISStatusCod) values('', 0)");
    egais->FixDB5();
    // Four rows become one: two duplicates of R go, and so does the row with an empty RegID.
    EXPECT_EQ(count("select count(*) from TTN"), 1);
    EXPECT_EQ(count("select EGAISStatusCod from TTN"), 2);

    // The same mark is stored under two parties. The reply names no party, so both rows must take
    // the new status.
    edb().exec("insert into Marks(Mark, FormBRegID, Status) values('M', 'FB1', 0), ('M', 'FB2', 0)");
    TEGAISRests reply;
    reply.DocType = 41;
    auto row = std::make_unique<TEGAISRow>();
    row->AddMark("M", false, DateTimeUtils::zeroDateTime(), QString());
    reply.Rows.push_back(std::move(row));
    egais->SetMarkStatus(reply, msWriteOff);
    EXPECT_EQ(count("select count(*) from Marks where Status = 1"), 2);
    // The overload for a single mark updates and does not insert: an unknown mark leaves the table
    // at two rows.
    egais->SetMarkStatus(QString("NOT-STORED"), msActive);
    EXPECT_EQ(count("select count(*) from Marks"), 2);
}

TEST_P(EgaisServicesTest, BarcodeQueriesShareARowAndTheTicketStoresTheAnswer)
{
    TEGAISQueryBarcode first;
    first.Cod = 0;
    first.MarkType = "1";
    first.Rank = "100";
    first.Number = "123";
    first.replyId = "q-1";
    egais->SaveQueryBarcode("F1", first, false);
    TEGAISQueryBarcode second;
    second.Cod = 0;
    second.MarkType = "1";
    second.Rank = "100";
    second.Number = "123";
    second.replyId = "q-2";
    egais->SaveQueryBarcode("F1", second, false);
    // Type, rank and number are the same, so the second save finds the first row and writes its
    // key back into the object, although Cod was 0 going in.
    EXPECT_EQ(second.Cod, first.Cod);
    EXPECT_EQ(count("select count(*) from QueryBarcodes"), 1);

    TEGAISTicket ticket;
    ticket.DocType = 6;
    ticket.Adres = "opt/out/Ticket/5";
    // The ticket answers the second request. It can reach the shared row only if the second save
    // replaced the reply id q-1.
    ticket.replyId = "q-2";
    ticket.Comment = "марка найдена";
    ticket.XML = ticketXML("", "QueryBarcode", true);
    egais->SaveDoc("F1", ticket, false);
    EXPECT_EQ(edb().query("select Result from QueryBarcodes").scalar().toString(), ticket.Comment);
    EXPECT_TRUE(edb().query("select Parsed from Docs").scalar().toBool());

    // Wildcards in the asked text must count as plain characters. Read as a pattern, "%123" would
    // fit both marks; taken literally it ends just AB%123. Plain "123" ends both marks and gives
    // nothing. "_Z9" occurs in neither.
    edb().exec("insert into Marks(Mark) values('AB%123'), ('ZZ9123')");
    EXPECT_EQ(egais->GetNewMarkOnNumber("%123"), "AB%123");
    EXPECT_EQ(egais->GetNewMarkOnNumber("123"), "");
    EXPECT_EQ(egais->GetNewMarkOnNumber("_Z9"), "");
}

TEST_P(EgaisServicesTest, RowsFilledByMarkAndByFormB)
{
    auto waybill = makeTTN("REG-W", "T1", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), {{"W1"}});
    waybill->Rows[0]->Price = Currency::fromString("77");
    egais->SaveDoc("F1", *waybill, false);
    // Runs before the second party is inserted, so only the party made by the waybill gets a
    // bottling date.
    edb().exec("update Party set BottlingDate = :B", {{"B", QDate(2023, 5, 5)}});
    edb().exec("insert into Party(ProductCod, FormARegID, FormBRegID) values(:P, 'FA-OFF', 'FB-OFF')", {{"P", waybill->Rows[0]->Product.Cod}});
    // The same mark again, under another party and with status 1, which makes the choice between
    // the two rows matter.
    edb().exec("insert into Marks(Mark, FormBRegID, Status) values('W1', 'FB-OFF', 1)");
    TEGAISRow byMark;
    EXPECT_TRUE(egais->FillRowByMark("W1", byMark));   // the active one of the two parties
    EXPECT_EQ(byMark.BRegID, waybill->Rows[0]->BRegID);
    TEGAISRow unknown;
    EXPECT_FALSE(egais->FillRowByMark("NONE", unknown));
    TEGAISRow byFormB;
    byFormB.Price = Currency::fromString("5");
    EXPECT_TRUE(egais->FillRowByFormB(waybill->Rows[0]->BRegID, byFormB));
    EXPECT_EQ(byFormB.Price, Currency::fromString("5"));   // a set price stays
    EXPECT_EQ(byFormB.TTNNumber, "T1");
    EXPECT_EQ(byFormB.BottlingDate.date(), QDate(2023, 5, 5));
    EXPECT_EQ(byFormB.Product.AlcCod, "ALC1");
    TEGAISRow party;
    // A party that no stored waybill mentions is still found: the form A id comes from the party
    // row and the waybill number stays empty.
    EXPECT_TRUE(egais->FillRowByFormB("FB-OFF", party));
    EXPECT_EQ(party.ARegID, "FA-OFF");
    EXPECT_TRUE(party.TTNNumber.isEmpty());
}

TEST_P(EgaisServicesTest, UnsentDocumentsAndTheOldestUnansweredWaybill)
{
    const QDateTime now(QDate(2024, 6, 10), QTime(12, 0));
    DateTimeUtils::SetTestNow(now);
    int n = 0;
    // With now at 10 June 12:00, R/1 to R/3 fall on 9 June at 11:00, 10:00 and 11:59, R/4 on 8
    // June and R/5 today.
    for (const QDateTime &when : {now.addDays(-1).addSecs(-3600), now.addDays(-1).addSecs(-7200), now.addDays(-1).addSecs(-60),
                                  now.addDays(-2), now}) {
        TEGAISDOC reply;
        reply.DocType = 12;
        reply.Adres = QStringLiteral("opt/out/R/%1").arg(++n);
        reply.DocDate = when;
        egais->SaveDoc("F1", reply, false);
    }
    TEGAISDOCPtr doc;
    EXPECT_TRUE(egais->GetUnsendedRests("F1", 12, doc));
    EXPECT_EQ(doc->Adres, "opt/out/R/3");   // the newest of yesterday
    // The call that returns R/3 also marks R/1 and R/2 as sent, because the newest reply of a day
    // stands for the earlier ones. R/3 itself stays unsent until SetDocSendedOffice.
    EXPECT_EQ(count("select count(*) from Docs where SendedOffice = CAST(1 as BOOL)"), 2);
    egais->SetDocSendedOffice(doc->Cod);
    EXPECT_TRUE(egais->GetUnsendedRests("F1", 12, doc));
    EXPECT_EQ(doc->Adres, "opt/out/R/4");
    egais->SetDocSendedOffice(doc->Cod);
    EXPECT_FALSE(egais->GetUnsendedRests("F1", 12, doc));   // today's never

    // Only replies are stored so far, and these do not count as waybills awaiting an answer.
    EXPECT_EQ(egais->GetNotConfirmedTTNDays("F1"), 0);
    auto waybill = makeTTN("REG-W", "T1", now.addDays(-5));
    egais->SaveDoc("F1", *waybill, false);
    EXPECT_EQ(egais->GetNotConfirmedTTNDays("F1"), 5);
    TEGAISDOCPtr unsent;
    EXPECT_TRUE(egais->GetUnsendedDoc("F1", {0}, unsent, now.addDays(-30), now));
    EXPECT_EQ(unsent->DocType, 0);
    EXPECT_FALSE(egais->GetUnsendedTTN("F1", unsent));   // not done yet
    // GetUnsendedTTN takes a waybill once EGAIS has finished with it, which status 2 expresses.
    // Before this update the same call returned false.
    edb().exec("update TTN set EGAISStatusCod = 2");
    edb().exec("update Docs set DocDate = :D where DocType = 0", {{"D", now.addDays(-5)}});
    EXPECT_TRUE(egais->GetUnsendedTTN("F1", unsent));
    // The clock was set for this test alone and is cleared at its end.
    DateTimeUtils::SetTestNow(QDateTime());
}

TEST_P(EgaisServicesTest, SoldMarksArchive)
{
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(true);
    // The text is shift and document number, then dd.MM.yy and HH.mm. ValidateAM later hands it
    // back to say where a mark was sold.
    EXPECT_EQ(TMarkArhivDataModule::CheckDataText(3, 7, QDateTime(QDate(2024, 1, 5), QTime(9, 5))), "3-7 05.01.24 09.05");
    EXPECT_EQ(MarksArhivTableName(arhiv.ArhivDatabase.dialect()), isPostgres() ? "MarksArhiv" : "Marks");
    QString ref = "untouched";
    // True means that the mark may be sold. An empty mark passes, and the reference is written
    // only for a mark found in the archive.
    EXPECT_TRUE(arhiv.ValidateAM("", ref));
    EXPECT_EQ(ref, "untouched");
    EXPECT_FALSE(arhiv.AddMarkToArhiv("", false, "x"));
    EXPECT_TRUE(arhiv.AddMarkToArhiv("AM1", false, "1-1 01.01.24 10.00"));
    // Adding a mark again succeeds but keeps the first text, so the reference still names the
    // first sale.
    EXPECT_TRUE(arhiv.AddMarkToArhiv("AM1", false, "2-2 02.01.24 10.00"));
    EXPECT_FALSE(arhiv.ValidateAM("AM1", ref));
    EXPECT_EQ(ref, "1-1 01.01.24 10.00");

    TCheck check;
    check.Smena = 3;
    check.DocNumber = 7;
    check.DocDate = QDateTime(QDate(2024, 1, 5), QTime(9, 5));
    // Of these rows only S1 may reach the archive. S2 is deleted, S3 has another product type than
    // the one asked for, and the last has no mark.
    const struct {
        const char *am;
        TProductTypes type;
        bool deleted;
    } rows[] = {{"S1", ptAlcohol, false}, {"S2", ptAlcohol, true}, {"S3", ptBeer, false}, {"", ptAlcohol, false}};
    for (const auto &r : rows) {
        auto row = std::make_unique<TCheckRow>();
        row->AM = r.am;
        row->Deleted = r.deleted;
        row->Product.SetProductType(r.type);
        check.Rows.push_back(std::move(row));
    }
    // Has nothing but the Check member that the overload for registers reads. As a local type it
    // can be accepted only by a template.
    struct FakeFR {
        std::unique_ptr<TCheck> Check;
    };
    std::vector<std::unique_ptr<FakeFR>> registers;
    registers.push_back(std::make_unique<FakeFR>());
    registers[0]->Check = std::make_unique<TCheck>();
    registers[0]->Check->Smena = 9;
    registers[0]->Check->DocDate = check.DocDate;
    auto row = std::make_unique<TCheckRow>();
    row->AM = "FR1";
    row->Product.SetProductType(ptAlcohol);
    registers[0]->Check->Rows.push_back(std::move(row));
    arhiv.AddCheckMarksToArhiv(ptAlcohol, check, false);
    arhiv.AddCheckMarksToArhiv(ptAlcohol, registers, false);
    for (const auto &[am, sellable] : {std::pair<QString, bool>{"S1", false}, {"S2", true}, {"S3", true}, {"FR1", false}})
        EXPECT_EQ(arhiv.ValidateAM(am, ref), sellable) << am.toStdString();
    arhiv.ValidateAM("S1", ref);
    EXPECT_EQ(ref, "3-7 05.01.24 09.05");
    // The flag true takes the marks of the check out again, as for a return, so S1 may be sold
    // once more.
    arhiv.AddCheckMarksToArhiv(ptAlcohol, check, true);
    EXPECT_TRUE(arhiv.ValidateAM("S1", ref));
    // Taking out a mark that was never archived counts as success.
    EXPECT_TRUE(arhiv.AddMarkToArhiv("NEVER", true, ""));
}

MIRVALT_DB_TEST_SUITE(EgaisServicesTest);
