/*
 * Stores documents of several types through SaveDoc, then reads the tables, the XML folder and the
 * log to see what one call leaves behind. A stored document is found again by organisation, path
 * and reply id, while a different registration id makes a new row. The failure cases check that a
 * document is stored whole or not at all, alone or inside a caller's transaction. Party inserts
 * are made to fail only after the documents that must succeed are in. The last case runs two
 * connections in two threads.
 */
#include "egaisdbtestkit.h"

#include "core/db/transaction.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

using namespace egaisdbtest;

class EgaisDocStoreTest : public EgaisDBTest {
protected:
    // Path and reply id are fixed, so two tickets from here are the same document unless the
    // registration id or the organisation differs. regId goes into the object's field and xmlRegId
    // only into the XML text; they may disagree, as in ticket(""), where the field is empty and
    // the XML says R1.
    std::unique_ptr<TEGAISTicket> ticket(const QString &regId, const QString &xmlRegId = "R1")
    {
        auto t = std::make_unique<TEGAISTicket>();
        t->DocType = 6;
        t->Adres = "opt/out/Ticket/77";
        t->replyId = "reply-1";
        t->RegID = regId;
        t->XML = ticketXML(xmlRegId, "WAYBILL", true);
        return t;
    }
    QString xmlFolder() const { return QDir(Options->WorkPath()).filePath("XML"); }
};

TEST_P(EgaisDocStoreTest, TheSameDocumentTwiceIsOneRowAndTheSecondIsNoInsert)
{
    auto first = ticket("");
    EXPECT_TRUE(egais->SaveDoc("F1", *first, false));
    EXPECT_GT(first->Cod, 0);
    // The table holds a single row here, so the highest key must be the one SaveDoc wrote back
    // into the object.
    EXPECT_EQ(first->Cod, count("select max(Cod) from Docs"));
    // The new row's XML has its file; the same document again updates the row.
    EXPECT_TRUE(QFile::exists(first->GetXMLFileName()));
    // A fresh object rather than the saved one: its Cod can only come from the row SaveDoc found,
    // not from the first call.
    auto second = ticket("");
    EXPECT_FALSE(egais->SaveDoc("F1", *second, false));
    EXPECT_EQ(second->Cod, first->Cod);
    EXPECT_EQ(count("select count(*) from Docs"), 1);
    // Another organisation's document is another row.
    auto other = ticket("");
    EXPECT_TRUE(egais->SaveDoc("F2", *other, false));
}

TEST_P(EgaisDocStoreTest, WaybillsOfOnePathWithTwoRegistrationIdsAreTwoRows)
{
    auto a = makeTTN("REG-A", "N1", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    auto b = makeTTN("REG-B", "N2", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    // With path, reply id and organisation equal, the registration id is all that keeps the two
    // waybills apart; matching without it would overwrite the first.
    b->Adres = a->Adres;
    b->replyId = a->replyId;
    EXPECT_TRUE(egais->SaveDoc("F1", *a, false));
    EXPECT_TRUE(egais->SaveDoc("F1", *b, false));
    EXPECT_EQ(count("select count(*) from Docs"), 2);
    EXPECT_EQ(count("select count(*) from TTN"), 2);
    // An unknown type is recognised from the path.
    TEGAISDOC doc;
    // DocType is left unset on purpose. SaveDoc has to derive 6 from the Ticket part of the path
    // and write it back into the object.
    doc.Adres = "opt/out/Ticket/9";
    doc.replyId = "x";
    egais->SaveDoc("F1", doc, false);
    EXPECT_EQ(doc.DocType, 6);
}

TEST_P(EgaisDocStoreTest, AWaybillListedAgainWithoutItsNoticeIsTheStoredOne)
{
    auto registered = makeTTN("REG-A", "N1", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    ASSERT_TRUE(egais->SaveDoc("F1", *registered, false));
    // The empty registration id must not count as a different one. The stored row is matched by
    // path and reply id, its REG-A is copied into the object, and the update must not blank the
    // column.
    auto again = makeTTN("", "N1", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    again->Adres = registered->Adres;
    again->replyId = registered->replyId;
    EXPECT_FALSE(egais->SaveDoc("F1", *again, false));
    EXPECT_EQ(again->Cod, registered->Cod);
    EXPECT_EQ(again->RegID, "REG-A");
    EXPECT_EQ(count("select count(*) from Docs"), 1);
    EXPECT_EQ(count("select count(*) from TTN"), 1);
    EXPECT_EQ(count("select count(*) from Docs where RegID = 'REG-A'"), 1);
}

TEST_P(EgaisDocStoreTest, ATicketWithoutRegistrationIdTakesTheStoredOne)
{
    auto stored = ticket("R1");
    egais->SaveDoc("F1", *stored, false);
    // A plain TEGAISDOC with no XML and no registration id, so the R1 expected below can only come
    // from the stored row.
    TEGAISDOC plain;
    plain.DocType = 6;
    plain.Adres = stored->Adres;
    plain.replyId = stored->replyId;
    EXPECT_FALSE(egais->SaveDoc("F1", plain, false));
    EXPECT_EQ(plain.RegID, "R1");
}

TEST_P(EgaisDocStoreTest, ARestsReplyKeepsNoXMLAndItsRowsReachRests)
{
    // Type 5 fills register 1. The two positions become rows of Rests, while the XML column stays
    // null and Parsed is set.
    TEGAISRests reply;
    reply.DocType = 5;
    reply.Adres = "opt/out/ReplyRests_v2/1";
    reply.XML = restsXML("2024-03-05T10:11:12", {{"A1", 3}, {"A2", 4.5}});
    egais->SaveDoc("F1", reply, false);
    EXPECT_EQ(count("select count(*) from Rests where FSRARID = 'F1' and Registr = 1"), 2);
    EXPECT_TRUE(edb().query("select XML from Docs").scalar().isNull());
    EXPECT_TRUE(edb().query("select Parsed from Docs").scalar().toBool());
    // Without a date SaveRests takes nothing: the reply stays not parsed.
    TEGAISRests undated;
    undated.DocType = 5;
    undated.Adres = "opt/out/ReplyRests_v2/2";
    undated.XML = restsXML("", {{"A1", 1}});
    egais->SaveDoc("F1", undated, false);
    EXPECT_FALSE(edb().query("select Parsed from Docs where Adres = 'opt/out/ReplyRests_v2/2'").scalar().toBool());
}

TEST_P(EgaisDocStoreTest, AFailingPartyUndoesTheWholeDocument)
{
    // From here a new party is refused with the text looked for below, which must reach both the
    // exception and the log.
    failPartyInserts();
    auto ttn = makeTTN("REG-1", "T1", QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    // Gives the document some XML, so that the empty folder checked at the end means the file was
    // held back, not that there was nothing to write.
    ttn->XML = "<Documents/>";
    try {
        egais->SaveDoc("F1", *ttn, false);
        // FAIL returns from the test function instead of throwing, so the catch below does not
        // swallow it.
        FAIL() << "stored past a failing party";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка сохранения документа в БД: ")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Партия отклонена")) << e.what();
    }
    for (const char *table : {"Docs", "TTN", "TTNRows", "TTNMarks", "EGAISProducts"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), 0) << table;
    EXPECT_TRUE(logged("SaveDoc", "Партия отклонена"));
    // Nothing was stored, so no file either.
    EXPECT_TRUE(QDir(xmlFolder()).entryList(QDir::Files).isEmpty());
    // A transaction left open here would swallow the next work on this connection.
    EXPECT_FALSE(edb().inTransaction());
}

TEST_P(EgaisDocStoreTest, AFailedRestsReplyLeavesTheReadersOnTheirDay)
{
    TEGAISRests first;
    first.DocType = 5;
    first.Adres = "opt/out/ReplyRests_v2/1";
    first.XML = restsXML("2024-03-05T10:11:12", {{"A1", 3}});
    egais->SaveDoc("F1", first, false);
    // Switched on only after the first reply is in; that reply brings a party of its own and must
    // be stored.
    failPartyInserts();
    TEGAISRests second;
    second.DocType = 5;
    second.Adres = "opt/out/ReplyRests_v2/2";
    second.XML = restsXML("2024-03-06T10:11:12", {{"A2", 4}, {"A3", 5}});   // a new party: refused
    EXPECT_THROW(egais->SaveDoc("F1", second, false), std::runtime_error);
    // The date and the rows have to be undone together. If the date stayed on 6 March while the
    // rows were rolled back, LoadRests would look at a day without rows and show no stock at all.
    EXPECT_EQ(Options->GetRestsDate("F1", 1).date(), QDate(2024, 3, 5));
    TEGAISRests current;
    egais->LoadRests("F1", 1, false, current);
    EXPECT_EQ(current.Rows.size(), 1u);
}

TEST_P(EgaisDocStoreTest, StockDocumentRowsAreReplacedWithTheirMarks)
{
    TEGAISRests act;
    act.DocType = 11;
    act.Adres = "opt/in/ActWriteOff_v3";
    auto row = std::make_unique<TEGAISRow>();
    row->Product.AlcCod = "A1";
    // Saved first so that the row refers to a product that already has a key.
    egais->SaveProduct(row->Product, false);
    row->Quantity = 2;
    row->AddMark("M1", false, DateTimeUtils::zeroDateTime(), QString());
    row->AddMark("M2", false, DateTimeUtils::zeroDateTime(), QString());
    act.Rows.push_back(std::move(row));
    egais->SaveDoc("F1", act, false);
    // The same object again: its row and marks must replace the stored ones. Adding instead would
    // leave 2 rows and 4 marks.
    egais->SaveDoc("F1", act, false);
    EXPECT_EQ(count("select count(*) from EGAISDocRows"), 1);
    EXPECT_EQ(count("select count(*) from EGAISDocMarks"), 2);   // none left of the replaced row
}

TEST_P(EgaisDocStoreTest, InsideAnOpenTransactionTheStoreIsASavepoint)
{
    edb().exec("insert into UTM(Name) values('before')");
    {
        db::Transaction outer(edb());
        auto good = ticket("R1");
        egais->SaveDoc("F1", *good, false);
        // Comes after the good ticket and inside the outer transaction, so only the waybill below
        // meets the failure.
        failPartyInserts();
        auto bad = makeTTN("REG-2", "T2", QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        EXPECT_THROW(egais->SaveDoc("F1", *bad, false), std::runtime_error);
        // The failed SaveDoc may roll back just its own part. Had it ended the outer transaction,
        // the ticket would be lost and the commit below would have nothing to commit.
        EXPECT_TRUE(edb().inTransaction());
        outer.commit();
    }
    EXPECT_EQ(count("select count(*) from Docs"), 1);
    EXPECT_EQ(count("select count(*) from TTN"), 0);
}

namespace {
// The returned value is the error number the step reports; 0 lets it go on. Only the write itself
// fails here, as on a full disk.
int failWrites(AtomicFile::Step step, const QString &)
{
    return step == AtomicFile::Step::Write ? ENOSPC : 0;
}
} // namespace

TEST_P(EgaisDocStoreTest, AFullDiskKeepsTheStoredDocumentAndSaysSo)
{
    AtomicFile::setFaultHook(failWrites);
    auto t = ticket("R1");
    // The result is kept in a variable so that the hook, which is shared by the whole process, is
    // taken off before anything is checked.
    const bool added = egais->SaveDoc("F1", *t, false);
    AtomicFile::setFaultHook(nullptr);
    EXPECT_TRUE(added);
    EXPECT_EQ(count("select count(*) from Docs"), 1);
    EXPECT_TRUE(logged("SaveDoc", ""));
}

TEST_P(EgaisDocStoreTest, LoadedDocumentsLoseOnlyTheTwoOldDeclarations)
{
    // The match is on exact text: the two forms with single quotes and spaces around the equals
    // sign are cut off, while the usual one with double quotes stays in the loaded XML.
    const struct {
        QString prefix;
        bool removed;
    } cases[] = {{"<?xml version = '1.0' encoding = 'UTF-8'?>", true},
                 {"<?xml version = '1.0' encoding = 'UTF-8' standalone = 'no'?>", true},
                 {"<?xml version=\"1.0\"?>", false}};
    int n = 0;
    for (const auto &c : cases) {
        TEGAISDOC doc;
        doc.DocType = 12;
        doc.Adres = QStringLiteral("opt/out/Other/%1").arg(++n);
        doc.XML = c.prefix + "<A/>";
        egais->SaveDoc("F1", doc, false);
        TEGAISDOCPtr loaded;
        egais->LoadDoc(doc.Cod, loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->XML, c.removed ? QString("<A/>") : doc.XML);
        EXPECT_EQ(loaded->Adres, doc.Adres);
    }
    TEGAISDOCPtr none;
    // An unknown key is no error: the pointer simply stays empty.
    egais->LoadDoc(9999, none);
    EXPECT_FALSE(none);
}

TEST_P(EgaisDocStoreTest, AnswersOfASentDocument)
{
    TEGAISDOC act;
    act.DocType = 1;
    act.Adres = "opt/in/WayBillAct_v4";
    act.replyId = "rep-1";
    act.RegID = "REG-1";
    egais->SaveDoc("F1", act, false);
    auto answer = ticket("REG-1", "REG-1");
    answer->replyId = "rep-1";
    egais->SaveDoc("F1", *answer, false);
    // The consignee's act shares only the registration id with the sent one; its reply id differs,
    // so the two ways of matching can be told apart.
    TEGAISDOC consignee;
    consignee.DocType = 15;
    consignee.Adres = "opt/out/WayBillAct_v4/5";
    consignee.replyId = "other";
    consignee.RegID = "REG-1";
    egais->SaveDoc("F1", consignee, false);

    TEGAISDOCList list;
    // A registration id without a reply id finds nothing, although the ticket and the consignee's
    // act both carry REG-1.
    egais->LoadTicketList("F1", act.Cod, list, "", "REG-1");
    EXPECT_TRUE(list.empty());
    egais->LoadTicketList("F1", act.Cod, list, "rep-1", "");
    // The sent act has the reply id rep-1 too, so a size of 1 also shows that it is not listed as
    // its own answer.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->DocType, 6);
    EXPECT_TRUE(dynamic_cast<TEGAISTicket &>(*list[0]).TicketResult);
    // Emptied so that the size below counts the rows of one call: the ticket by reply id plus the
    // consignee's act by registration id.
    list.clear();
    egais->LoadTicketList("F1", act.Cod, list, "rep-1", "REG-1");
    EXPECT_EQ(list.size(), 2u);
}

TEST_P(EgaisDocStoreTest, TwoThreadsStoreAndReadOneFileAtOnce)
{
    if (isPostgres())
        GTEST_SKIP() << "the file lock is SQLite's";
    std::atomic<int> failures{0};
    std::string firstError;
    std::mutex m;
    auto work = [&](int id) {
        try {
            // A connection per thread; the two meet only in the database file, which is where the
            // waiting for the lock is tested.
            TDBEGAISDataModule own;
            own.ConnectDB(false);
            for (int i = 0; i < 40; ++i) {
                TEGAISRests reply;
                reply.DocType = 5;
                reply.Adres = QStringLiteral("opt/out/ReplyRests_v2/%1-%2").arg(id).arg(i);
                // Thread 1 writes A1 for F1 and thread 2 writes A2 for F2, so they never replace
                // one another's rows. The 40 replies of a thread fall on one day but have their
                // own paths, which gives 80 documents in total.
                reply.XML = restsXML("2024-03-05T10:11:12", {{QStringLiteral("A%1").arg(id), double(i)}});
                own.SaveDoc(QStringLiteral("F%1").arg(id), reply, false);
                TEGAISRests read;
                own.LoadRests(QStringLiteral("F%1").arg(id), 1, false, read);
            }
        } catch (const std::exception &e) {
            std::lock_guard lock(m);
            // Counted under the lock, so exactly one thread sees 0 and keeps its message. The main
            // thread reads it after both joins and needs no lock.
            if (failures++ == 0)
                firstError = e.what();
        }
    };
    std::thread a(work, 1), b(work, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0) << firstError;
    EXPECT_EQ(count("select count(*) from Docs"), 80);
}

MIRVALT_DB_TEST_SUITE(EgaisDocStoreTest);
