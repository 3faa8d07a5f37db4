/*
 * Checks how EDI packets, their documents and waybills are stored in the database and read back.
 * SavePacket finds existing rows by id and updates them, and a failure inside it leaves neither a
 * packet row nor new codes in the objects. SaveTTN has a flag for saving all data, which decides
 * whether the acceptance of a waybill is written or left as stored. The fixture connects the
 * modules in SetUp and captures the log, since a failed waybill save is reported there and by its
 * result, not by an exception.
 */
#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "edi/edidbdatamodule.h"
#include "edi/editables.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QMutex>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Moments in March 2024, so the day must lie between 1 and 31.
QDateTime at(int day, int hour = 10) { return QDateTime(QDate(2024, 3, day), QTime(hour, 0)); }

// Builds a document whose number and content follow from its id, so a row that was mixed up is
// recognised. PacketID is left unset, and it is the saving that ties the document to its packet.
std::unique_ptr<TEDIDoc> document(const QString &id, TEDIDocType type, int day)
{
    auto d = std::make_unique<TEDIDoc>();
    d->id = id;
    d->DocType = type;
    d->DocStatus = edsDelivered;
    d->created_at = at(day);
    d->DocNumber = "N-" + id;
    d->DocDate = at(day);
    d->Content = "<doc " + id + "/>";
    d->total_price = Currency::fromString("10.5");
    return d;
}

// Builds an incoming packet with two documents. Their ids are derived from the packet's, so
// different packets do not share documents unless a test arranges it.
std::unique_ptr<TEDIPacket> packet(const QString &id, int day, TEDIDocStatus status = edsDelivered_need_Sign)
{
    auto p = std::make_unique<TEDIPacket>();
    p->id = id;
    p->INN = "7700000001";
    p->DocNumber = "УПД-" + id;
    p->DocDate = at(day);
    // The hours 8, 9 and 10 differ between the three dates, so swapped columns would be noticed.
    p->created_at = at(day, 8);
    p->modified_at = at(day, 9);
    p->DocStatus = status;
    p->DocStatusName = "своё";
    p->DocType = UPD_500;
    p->PacketType = edtIncomming;
    p->EDIOperator = opXML;
    p->Content = "<Файл/>";
    p->UnLoadPoint = "склад 1";
    // Four decimals, to see that the amount is not rounded to two on its way through the database.
    p->total_price = Currency::fromString("1234.5678");
    p->total_vat_amount = Currency::fromString("205.76");
    p->product_group = 3;
    p->Contragent.INN = "5000000002";
    p->Contragent.FullName = "ООО Поставщик";
    p->Documents.push_back(document(id + "-main", UPD_500, day));
    p->Documents.push_back(document(id + "-rcpt", DP_IZVPOL, day + 1));
    return p;
}

} // namespace

// Holds the data module under test and a captured log of tag and message pairs.
class EDIDBTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        // The settings scope is set up before the database and released after it, so the modules
        // have settings for as long as they live.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // A skip in the base SetUp does not end this function, so it is checked before the
        // database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Installed before the modules connect, so that messages from creating the tables are
        // captured as well.
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            log.push_back({tag, message});
        });
        // Connected before the EDI module and destroyed at the end of SetUp. Only what it did to
        // the database remains for the tests.
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        edi = std::make_unique<TEDIDBDataModule>();
        edi->ConnnectDB(true);
    }
    void TearDown() override
    {
        // The observer refers to this fixture and is removed first. After it the module goes,
        // while its database still exists.
        SetLogObserver(nullptr);
        edi.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }
    // Returns the first value of the first row as an integer, so it also serves to read a single
    // column.
    int count(const QString &sql) { return edi->EDIDatabase.query(sql).scalar().toInt(); }
    bool logged(const QString &tag)
    {
        // The log may be written from another thread while it is searched.
        QMutexLocker lock(&logMutex);
        for (const auto &l : log)
            if (l.first == tag)
                return true;
        return false;
    }

    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TEDIDBDataModule> edi;
    QMutex logMutex;
    std::vector<std::pair<QString, QString>> log;
};

TEST_P(EDIDBTest, APacketSavedTwiceUpdatesItsRowsAndLoadsBack)
{
    auto p = packet("P1", 5);
    ASSERT_TRUE(edi->SavePacket(*p));
    EXPECT_GT(p->Cod, 0);
    EXPECT_GT(p->Contragent.Cod, 0);
    EXPECT_GT(p->Documents[0]->Cod, 0);
    EXPECT_NE(p->Documents[0]->Cod, p->Documents[1]->Cod);
    const int cod = p->Cod, contragent = p->Contragent.Cod;

    // A new object with the same id and no Cod, so the stored packet can be recognised only by its
    // id.
    auto again = packet("P1", 5, edsSigned);
    again->Contragent.Cod = contragent;   // a stored partner is not stored again
    ASSERT_TRUE(edi->SavePacket(*again));
    EXPECT_EQ(again->Cod, cod);
    EXPECT_EQ(count("select count(*) from EDIPackets"), 1);
    // The documents are matched by their ids as well, so there are still two rows and not four.
    EXPECT_EQ(count("select count(*) from EDIDocs"), 2);
    EXPECT_EQ(count("select ContragentCod from EDIPackets"), contragent);

    TEDIPacket loaded;
    loaded.INN = "чужой";
    loaded.UnLoadPoint = "до загрузки";
    ASSERT_TRUE(edi->LoadPacket(cod, loaded));
    EXPECT_EQ(loaded.id, "P1");
    EXPECT_EQ(loaded.DocStatus, edsSigned);
    EXPECT_EQ(loaded.DocStatusName, "своё");
    EXPECT_EQ(loaded.DocType, UPD_500);
    EXPECT_EQ(loaded.EDIOperator, opXML);
    EXPECT_EQ(loaded.DocNumber, "УПД-P1");
    EXPECT_EQ(loaded.DocDate, at(5));
    EXPECT_EQ(loaded.modified_at, at(5, 9));
    EXPECT_EQ(loaded.total_price, Currency::fromString("1234.5678"));
    EXPECT_EQ(loaded.product_group, 3);
    EXPECT_EQ(loaded.Contragent.Cod, contragent);
    EXPECT_EQ(loaded.Contragent.FullName, "ООО Поставщик");
    // INN and UnLoadPoint are the caller's.
    EXPECT_EQ(loaded.INN, "чужой");
    EXPECT_EQ(loaded.UnLoadPoint, "до загрузки");
    ASSERT_EQ(loaded.Documents.size(), 2u);
    EXPECT_EQ(loaded.Documents[0]->id, "P1-main");
    EXPECT_EQ(loaded.Documents[1]->DocType, DP_IZVPOL);
    EXPECT_EQ(loaded.Documents[1]->PacketID, "P1");
    EXPECT_EQ(loaded.Documents[0]->Content, "<doc P1-main/>");

    // No packet has this code. The call reports it by its result and leaves the object as the
    // previous load filled it.
    EXPECT_FALSE(edi->LoadPacket(cod + 100, loaded));
    EXPECT_EQ(loaded.id, "P1");   // untouched
}

TEST_P(EDIDBTest, EmptyNumberZeroDateAndEmptyContentKeepTheStoredValues)
{
    auto p = packet("P1", 5);
    edi->SavePacket(*p);
    auto bare = packet("P1", 5);
    // Without the code the partner would count as a new one.
    bare->Contragent.Cod = p->Contragent.Cod;
    bare->DocNumber.clear();
    bare->DocDate = QDateTime();
    bare->Content.clear();
    bare->Documents[0]->DocNumber.clear();
    bare->Documents[0]->DocDate = QDateTime();
    bare->Documents[0]->Content.clear();
    // A zero amount is a value like others and replaces the stored one, in contrast to the empty
    // fields cleared above.
    bare->total_price = Currency();
    edi->SavePacket(*bare);

    TEDIPacket loaded;
    ASSERT_TRUE(edi->LoadPacket(p->Cod, loaded));
    EXPECT_EQ(loaded.DocNumber, "УПД-P1");
    EXPECT_EQ(loaded.DocDate, at(5));
    EXPECT_EQ(loaded.Content, "<Файл/>");
    EXPECT_EQ(loaded.total_price, Currency());   // every other column is overwritten
    EXPECT_EQ(loaded.Documents[0]->DocNumber, "N-P1-main");
    EXPECT_EQ(loaded.Documents[0]->DocDate, at(5));
    EXPECT_EQ(loaded.Documents[0]->Content, "<doc P1-main/>");
}

TEST_P(EDIDBTest, ADocumentSeenUnderAnotherPacketMovesThere)
{
    auto a = packet("A", 5);
    edi->SavePacket(*a);
    auto b = packet("B", 6);
    // The first document of B takes the id of a document already stored for A, so the save updates
    // that row and changes its packet.
    b->Documents[0]->id = "A-main";
    edi->SavePacket(*b);
    EXPECT_EQ(b->Documents[0]->Cod, a->Documents[0]->Cod);
    // A keeps only A-rcpt, while B now has A-main and B-rcpt.
    EXPECT_EQ(count("select count(*) from EDIDocs where PacketID = 'A'"), 1);
    EXPECT_EQ(count("select count(*) from EDIDocs where PacketID = 'B'"), 2);
}

TEST_P(EDIDBTest, AFailingDocumentLeavesNoHalfPacket)
{
    auto p = packet("P1", 5);
    // Makes writes to the documents table fail, so the packet's own row can be accepted and the
    // save still break off.
    kit::RefuseWrites(edi->EDIDatabase, "EDIDocs");
    EXPECT_THROW(edi->SavePacket(*p), std::exception);
    EXPECT_EQ(count("select count(*) from EDIPackets"), 0);
    // The codes are left at 0 in the objects too, so they do not refer to rows that were rolled
    // back.
    EXPECT_EQ(p->Cod, 0);
    EXPECT_EQ(p->Documents[0]->Cod, 0);
    // The list stops at the first failure.
    TEDIPacketList list;
    list.push_back(packet("Q1", 5));
    list.push_back(packet("Q2", 6));
    EXPECT_THROW(edi->SavePacketList(list), std::exception);
    EXPECT_EQ(count("select count(*) from EDIPackets"), 0);
}

TEST_P(EDIDBTest, PacketListsFilterByStatusesNewestFirst)
{
    TEDIPacketList list;
    // The days 3, 7, 9 and 1 are out of order on purpose, so the sorting has to come from the
    // query.
    list.push_back(packet("S5", 3, edsDelivered_need_Sign));
    list.push_back(packet("S6", 7, edsSeen_need_Sign));
    list.push_back(packet("S7", 9, edsSigned));
    list.push_back(packet("S0", 1, edsDraf));
    auto outgoing = packet("OUT", 4, edsDelivered_need_Sign);
    // This packet and the next each miss the first query by one condition: here the direction,
    // there the INN.
    outgoing->PacketType = edtOutgoing;
    list.push_back(std::move(outgoing));
    auto other = packet("OTHER", 4, edsDelivered_need_Sign);
    other->INN = "7700000009";
    list.push_back(std::move(other));
    ASSERT_TRUE(edi->SavePacketList(list));

    TEDIPacketList got;
    // Two statuses are asked for. S6 of day 7 comes before S5 of day 3.
    edi->GetPacketList("7700000001", edtIncomming, {edsDelivered_need_Sign, edsSeen_need_Sign}, got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->id, "S6");
    EXPECT_EQ(got[1]->id, "S5");
    EXPECT_EQ(got[0]->Documents.size(), 2u);

    got.clear();
    // An empty list of statuses means no filter by status, so the draft is returned as well: S7,
    // S6, S5, S0.
    edi->GetPacketList("7700000001", edtIncomming, {}, got);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0]->id, "S7");
    EXPECT_EQ(got[3]->id, "S0");

    // A draft is in no group.
    got.clear();
    const std::vector<TEDIDocStatus> needSign(TEDINeedSignStatuses.begin(), TEDINeedSignStatuses.end());
    edi->GetPacketList("7700000001", edtIncomming, needSign, got);
    EXPECT_EQ(got.size(), 2u);

    // Takes the id of a packet and removes its documents along with it.
    edi->DeleteDoc("S6");
    EXPECT_EQ(count("select count(*) from EDIPackets where id = 'S6'"), 0);
    EXPECT_EQ(count("select count(*) from EDIDocs where PacketID = 'S6'"), 0);
    // Six packets with two documents each made 12, and two went with S6.
    EXPECT_EQ(count("select count(*) from EDIDocs"), 10);
}

TEST_P(EDIDBTest, TheScriptMakesFiveTablesAndTheirIndexesAndTheKeyFollowsTheEngine)
{
    const QString sql = EDIPacketsTable().createSql(dialect());
    EXPECT_TRUE(sql.contains(isPostgres() ? "  Cod SERIAL primary key," : "  Cod integer primary key,")) << sql.toStdString();
    for (const char *t : {"EDIDocs", "EDIPackets", "EDITTN", "EDITTNRows", "EDITTNMarks"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0) << t;
    // PostgreSQL folds unquoted names to lower case, hence the lower-case pattern for it.
    const QString indexes = isPostgres()
                                ? "select count(*) from pg_indexes where indexname like 'indedi%'"
                                : "select count(*) from sqlite_master where type = 'index' and name like 'indEDI%'";
    // The terms are the numbers of indexes per table, 22 in all. A new index means changing this
    // sum.
    EXPECT_EQ(count(indexes), 6 + 6 + 5 + 3 + 2);
    // Run twice (as every start does): nothing fails.
    CreateEDITables(edi->EDIDatabase);
    // A failure while creating the tables would be found in the log under this tag.
    EXPECT_FALSE(logged("CreateEDITables"));
}

TEST_P(EDIDBTest, AnOlderFileGainsTheThreeColumnsWhileTheVersionIsNot206)
{
    edi->EDIDatabase.execScript("drop table EDIPackets;");
    // Recreates the packets table without the three columns that are looked for below.
    edi->EDIDatabase.execScript(QStringLiteral("create table EDIPackets(Cod %1 primary key, id text, INN text, created_at TIMESTAMP, "
                                "DocNumber text, DocDate TIMESTAMP, group_id text, DocStatus integer, total_price real, "
                                "total_vat_amount real, DocType integer, PacketType integer, create_time_stamp TIMESTAMP, "
                                "export_time_stamp TIMESTAMP, product_group integer, Content text, ContragentCod integer);")
                                    .arg(isPostgres() ? "SERIAL" : "integer"));
    // With the current version stored the upgrade is not carried out, so the column is still
    // missing after the call.
    Options->SetLastVersionCod(EDIVersionCod);
    CreateEDITables(edi->EDIDatabase);
    EXPECT_EQ(edi->EDIDatabase.query("select * from EDIPackets").fieldIndex("UnLoadPoint"), -1);
    // With 205 stored the next connection carries out the upgrade and adds the columns to the
    // existing table.
    Options->SetLastVersionCod(205);
    edi->ConnnectDB(true);
    db::Query q = edi->EDIDatabase.query("select * from EDIPackets");
    q.next();
    for (const char *c : {"DocStatusName", "EDIOperator", "UnLoadPoint"})
        EXPECT_GE(q.fieldIndex(c), 0) << c;
    // The query is finished before the same table is written to.
    q.close();
    auto p = packet("P1", 5);
    // Saving a full packet shows that the upgraded table has the columns SavePacket needs.
    EXPECT_TRUE(edi->SavePacket(*p));
}

TEST_P(EDIDBTest, AWaybillKeepsItsAcceptanceUnlessAllDataIsSaved)
{
    auto p = packet("P1", 5);
    TRestDoc ttn;
    ttn.TTNNumber = "Т-1";
    ttn.TTNDate = at(5);
    ttn.supplier.INN = "5000000002";
    ttn.supplier.FullName = "ООО Поставщик";
    // Gives products 40 and 41, quantities 2 and 3, and the marks M0A and M1A.
    for (int i = 0; i < 2; ++i) {
        auto row = std::make_unique<TRestDocRow>();
        row->Product.Cod = 40 + i;
        row->Quantity = 2 + i;
        row->PriceZak = Currency::fromString("99.9");
        row->Marks.push_back({QStringLiteral("M%1A").arg(i), QString(), false});
        ttn.Rows.push_back(std::move(row));
    }
    // The packet has no row of its own in the database here. SaveTTN takes what it needs from the
    // object.
    const int cod = edi->SaveTTN(*p, ttn, false);
    ASSERT_GT(cod, 0);
    EXPECT_EQ(ttn.Cod, cod);
    // Saved without all data, a new row gets -1 as its real count, which tells it from a row
    // counted as 0.
    EXPECT_EQ(count("select count(*) from EDITTNRows where RealCount = -1"), 2);
    // RowNum starts at 0, so 1 is the second row, with product 41.
    EXPECT_EQ(count("select ProductCod from EDITTNRows where RowNum = 1"), 41);

    // Counted and accepted...
    ttn.Accepted = true;
    ttn.Notes = "всё пришло";
    // Only the first row is counted. The second keeps its default count, to show what a full save
    // writes for it.
    ttn.Rows[0]->RealQuantity = 2;
    ttn.Rows[0]->Checked = true;
    ttn.Rows[0]->Marks[0].Checked = true;
    ttn.Rows[0]->Marks.push_back({"M0B", QString(), true});
    // The same code comes back, so the stored waybill was updated and not added again.
    EXPECT_EQ(edi->SaveTTN(*p, ttn, true), cod);
    // ...then saved again without all data (a status change): the acceptance stays.
    ttn.Accepted = false;
    ttn.Notes.clear();
    // The mark is scanned in the object, but this save does not write acceptance data, so it is
    // expected back as unscanned.
    ttn.Rows[1]->Marks.push_back({"M1C", QString(), true});
    EXPECT_EQ(edi->SaveTTN(*p, ttn, false), cod);
    EXPECT_EQ(count("select count(*) from EDITTN"), 1);
    EXPECT_EQ(count("select count(*) from EDITTN where Accepted and Notes = 'всё пришло'"), 1);

    TRestDoc back;
    // The code is all that is set before loading, so the rows are found by it alone.
    back.Cod = cod;
    edi->LoadTTNRows(back);
    ASSERT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Rows[0]->RealQuantity, 2);
    EXPECT_TRUE(back.Rows[0]->Checked);
    EXPECT_EQ(back.Rows[1]->RealQuantity, 0);   // the full save wrote the uncounted row's count
    EXPECT_EQ(back.Rows[1]->Product.Cod, 41);
    EXPECT_EQ(back.Rows[1]->PriceZak, Currency::fromString("99.9"));
    ASSERT_EQ(back.Rows[0]->Marks.size(), 2u);
    EXPECT_TRUE(back.Rows[0]->Marks[0].Checked);
    // Without all data a new mark is added unscanned.
    ASSERT_EQ(back.Rows[1]->Marks.size(), 2u);
    EXPECT_FALSE(back.Rows[1]->Marks[1].Checked);
}

TEST_P(EDIDBTest, AFailedWaybillSaveIsLoggedAndKeepsNothing)
{
    auto p = packet("P1", 5);
    TRestDoc ttn;
    ttn.TTNNumber = "Т-1";
    ttn.Rows.push_back(std::make_unique<TRestDocRow>());
    // The header could still be written, but its rows are refused, so the save breaks off in the
    // middle.
    kit::RefuseWrites(edi->EDIDatabase, "EDITTNRows");
    // Unlike SavePacket this call does not throw. The caller learns of the failure from the result
    // 0, and the reason goes to the log.
    EXPECT_EQ(edi->SaveTTN(*p, ttn, true), 0);
    EXPECT_EQ(ttn.Cod, 0);
    EXPECT_EQ(count("select count(*) from EDITTN"), 0);
    EXPECT_TRUE(logged("SaveTTN"));
}

// Creates the runs of the TEST_P cases above, which would otherwise not be executed.
MIRVALT_DB_TEST_SUITE(EDIDBTest);
