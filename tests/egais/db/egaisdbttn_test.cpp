/*
 * Follows waybills through the store: saving and saving again, loading and listing, and the way
 * later documents change them. The usual path is SaveDoc for a waybill, SaveDoc for the tickets or
 * acts that answer it under the same registration id, then UpdateTTNStatus, which applies the
 * answers not yet used. A waybill belongs to an organisation, so two organisations can hold copies
 * of one registration id, and several tests check that the copies stay apart. Ready objects from
 * makeTTN serve where possible; XML is used where parsing matters.
 */
#include "egaisdbtestkit.h"

using namespace egaisdbtest;

namespace {

// The base text goes into the header, where the print task test puts its task marker. The XML
// carries no registration id, so the caller sets RegID after parsing.
QString waybillV4(const QString &number, const QString &base)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e:Documents xmlns:e=\"%1\" xmlns:a=\"%2\" xmlns:c3=\"%3\" "
                          "xmlns:o=\"%4\" xmlns:p=\"%5\" Version=\"1.0\"><e:Owner><e:FSRAR_ID>030000000001</e:FSRAR_ID></e:Owner>"
                          "<e:Document><e:WayBill_v4><a:Identity>W1</a:Identity><a:Header><a:NUMBER>%6</a:NUMBER>"
                          "<a:Date>2024-02-29</a:Date><a:Shipper><o:UL><o:ClientRegId>010000000001</o:ClientRegId></o:UL></a:Shipper>"
                          "<a:Consignee><o:UL><o:ClientRegId>030000000001</o:ClientRegId></o:UL></a:Consignee><a:Base>%7</a:Base>"
                          "</a:Header><a:Content><a:Position><a:Product><p:FullName>Водка</p:FullName><p:AlcCode>0300</p:AlcCode>"
                          "<p:UnitType>Packed</p:UnitType></a:Product><a:Identity>1</a:Identity><a:Price>350.5</a:Price>"
                          "<a:Quantity>2</a:Quantity><a:FARegId>FA-1</a:FARegId><a:InformF2><c3:F2RegId>FB-1</c3:F2RegId>"
                          "</a:InformF2></a:Position></a:Content></e:WayBill_v4></e:Document></e:Documents>\n")
        .arg(ns("WB_DOC_SINGLE_01"), ns("TTNSingle_v4"), ns("CommonV3"), ns("ClientRef_v2"), ns("ProductRef_v2"), number, base);
}

struct RecordingVeskado : IVeskadoDataModule {
    // Static, because the store makes the module through the maker and the test has no hold on
    // that instance. The list outlives it and must be cleared before use.
    static inline std::vector<QString> printed;
    void CreateTaskPrintOnTTN(TEGAISTTN &aDoc) override { printed.push_back(aDoc.DocNum); }
};

} // namespace

class EgaisTTNTest : public EgaisDBTest {
protected:
    const QDateTime date{QDate(2024, 5, 1), QTime(10, 0)};
    // Reads the first row found, so it suits tests that keep a single waybill.
    int status(const char *column) { return count(QStringLiteral("select %1 from TTN").arg(column)); }
    // A stored waybill of the given statuses.
    int waybill(int statusCod, int egaisStatus, const QString &regId = "REG-1")
    {
        auto ttn = makeTTN(regId, "T1", date);
        ttn->TTNActStatus = TEGAISActStatus(statusCod);
        ttn->EGAISStatus = TEGAISStatus(egaisStatus);
        // Saved with all data, so that the statuses set on the object are the ones stored.
        egais->SaveDoc("F1", *ttn, true);
        return ttn->TTNCod;
    }
    // Stores a document that answers a waybill and leaves it unprocessed; the waybill changes when
    // UpdateTTNStatus runs. Only a ticket, type 6, needs XML. An act is tied to its waybill by
    // RegID alone.
    void answer(int type, const QString &ticketType, bool accepted, const QString &operation = "Confirm", const QString &regId = "REG-1")
    {
        // Keeps counting across calls and tests, so no two answers share an address or a reply id.
        static int n = 0;
        TEGAISDOCPtr doc = CreateEGAISDocByType(type);
        doc->Adres = QStringLiteral("opt/out/Answer/%1").arg(++n);
        doc->replyId = QStringLiteral("a%1").arg(n);
        doc->RegID = regId;
        if (type == 6)
            doc->XML = ticketXML(regId, ticketType, accepted, operation);
        egais->SaveDoc("F1", *doc, false);
    }
};

TEST_P(EgaisTTNTest, AWaybillIsKeyedByOrganisationAndRegistrationId)
{
    auto ttn = makeTTN("REG-1", "T1", date);
    egais->SaveDoc("F1", *ttn, false);
    EXPECT_GT(ttn->TTNCod, 0);
    EXPECT_EQ(count("select TTNCod from Docs"), ttn->TTNCod);
    auto again = makeTTN("REG-1", "T1", date);
    // Another address makes this a second document, which must still lead to the waybill already
    // stored.
    again->Adres = "opt/out/WayBill_v4/other";
    egais->SaveDoc("F1", *again, false);
    EXPECT_EQ(again->TTNCod, ttn->TTNCod);
    auto elsewhere = makeTTN("REG-1", "T1", date);
    // The same registration id under another organisation is a waybill of its own.
    egais->SaveDoc("F2", *elsewhere, false);
    EXPECT_NE(elsewhere->TTNCod, ttn->TTNCod);
    // Without a registration id or a number the waybill is a document only.
    for (auto [reg, num] : {std::pair<QString, QString>{"", "T9"}, {"REG-9", ""}}) {
        auto bare = makeTTN(reg, num, date);
        bare->Adres = "opt/out/WayBill_v4/bare" + reg;
        // SaveTTN answers 0 for a waybill it does not store, and SaveDoc passes the same 0 on in
        // TTNCod.
        EXPECT_EQ(egais->SaveTTN("F1", 0, *bare, false), 0);
        egais->SaveDoc("F1", *bare, false);
        EXPECT_EQ(bare->TTNCod, 0);
    }
    EXPECT_EQ(count("select count(*) from TTN"), 2);
    EXPECT_EQ(count("select count(*) from EGAISContragents"), 2);   // shipper and consignee once each
}

TEST_P(EgaisTTNTest, ASaveWithoutAllDataKeepsWhatTheUserAndEGAISSet)
{
    auto ttn = makeTTN("REG-1", "T1", date);
    egais->SaveDoc("F1", *ttn, false);
    // A new row starts with RealCount -1, not yet counted, which differs from a counted 0.
    EXPECT_EQ(count("select count(*) from TTNRows where RealCount = -1 and Checked = CAST(0 as BOOL)"), 1);
    // Stands in for the work of the user and the answers of EGAIS between two saves.
    edb().exec("update TTN set StatusCod = 3, EGAISStatusCod = 1, Accepted = CAST(1 as BOOL), Notes = 'заметка'");
    edb().exec("update TTNRows set RealCount = 1, Checked = CAST(1 as BOOL)");
    edb().exec("update TTNMarks set Checked = CAST(1 as BOOL) where Mark = 'M1'");

    // The same waybill arrives again: M2 is gone, M3 is new and the quantity differs. Quantity
    // comes from the document and is updated, while RealCount and the checks belong to the user
    // and stay.
    auto again = makeTTN("REG-1", "T1", date, {{"M1", "M3"}});
    again->Rows[0]->Quantity = 7;
    egais->SaveDoc("F1", *again, false);
    EXPECT_EQ(status("StatusCod"), 3);
    EXPECT_EQ(status("EGAISStatusCod"), 1);
    EXPECT_TRUE(edb().query("select Accepted from TTN").scalar().toBool());
    EXPECT_EQ(edb().query("select Notes from TTN").scalar().toString(), "заметка");
    EXPECT_EQ(edb().query("select RealCount from TTNRows").scalar().toDouble(), 1);
    EXPECT_EQ(edb().query("select Quantity from TTNRows").scalar().toDouble(), 7);
    EXPECT_TRUE(edb().query("select Checked from TTNMarks where Mark = 'M1'").scalar().toBool());
    EXPECT_FALSE(edb().query("select Checked from TTNMarks where Mark = 'M3'").scalar().toBool());
    EXPECT_EQ(count("select count(*) from TTNMarks"), 3);   // a mark the row no longer has stays

    // With all data the document's values replace them and the marks are rebuilt.
    again->TTNActStatus = TEGAISActStatus::New;
    again->Rows[0]->RealQuantity = 2;
    egais->SaveDoc("F1", *again, true);
    EXPECT_EQ(status("StatusCod"), 0);
    EXPECT_EQ(edb().query("select RealCount from TTNRows").scalar().toDouble(), 2);
    // M1 and M3 of the document remain. M2, which the save before had kept, is gone.
    EXPECT_EQ(count("select count(*) from TTNMarks"), 2);
}

TEST_P(EgaisTTNTest, TwoRowsOfOneIdentityWriteOneStoredRow)
{
    auto ttn = makeTTN("REG-1", "T1", date, {{"M1"}, {"M2"}});
    ttn->Rows[1]->Identity = ttn->Rows[0]->Identity;
    egais->SaveDoc("F1", *ttn, false);
    EXPECT_EQ(count("select count(*) from TTNRows"), 1);
    // The shared key is written into both row objects, so later code can reach the stored row from
    // either.
    EXPECT_EQ(ttn->Rows[0]->Cod, ttn->Rows[1]->Cod);
}

TEST_P(EgaisTTNTest, AStoredWaybillLoadsBackWithRowsAndMarks)
{
    auto ttn = makeTTN("REG-1", "T1", date, {{"M1", "M2"}, {}});
    // This text describes no waybill, so the names, rows and marks that load back must come from
    // the tables.
    ttn->XML = "<x/>";
    egais->SaveDoc("F1", *ttn, false);
    TEGAISDOCList list;
    egais->LoadTTNList("F1", list, "REG-1");
    ASSERT_EQ(list.size(), 1u);
    // The cast to a reference throws if the list holds a plain document instead of a waybill.
    auto &loaded = dynamic_cast<TEGAISTTN &>(*list[0]);
    EXPECT_EQ(loaded.DocNum, "T1");
    EXPECT_EQ(loaded.DocDate, date);
    EXPECT_EQ(loaded.Shipper.ShortName, "Поставщик");
    ASSERT_EQ(loaded.Rows.size(), 2u);
    EXPECT_EQ(loaded.Rows[0]->Product.AlcCod, "ALC1");
    EXPECT_EQ(loaded.Rows[0]->Marks().size(), 2u);
    EXPECT_EQ(loaded.Rows[0]->Price, Currency::fromString("100.5"));
    TEGAISDOCPtr byCod;
    EXPECT_TRUE(egais->LoadTTNDoc(ttn->TTNCod, byCod));
    // An unknown key is answered by false, not by an exception.
    EXPECT_FALSE(egais->LoadTTNDoc(ttn->TTNCod + 100, byCod));
    db::Query q = egais->GetTTNDocsQuery("F1", 0, 0, {}, {}, {}, false);
    ASSERT_TRUE(q.next());
    // The query gives one row per waybill, with the number of its documents beside it.
    EXPECT_EQ(q["DocsCount"].toInt(), 1);
    EXPECT_EQ(q["ShipperName"].toString(), "Поставщик");
    EXPECT_FALSE(q.next());
}

TEST_P(EgaisTTNTest, AWaybillBetweenTwoOrganisationsOfOneDatabaseIsListedOnceInEachWithItsOwnStatus)
{
    // The shipper F2 stored its copy first and EGAIS closed it there.
    auto sent = makeTTN("REG-1", "T1", date);
    sent->DocType = 14;
    sent->Adres = "/opt/in/WayBill_v4";
    sent->EGAISStatus = TEGAISStatus::Done;
    egais->SaveDoc("F2", *sent, true);
    // The consignee F1 has not answered it yet.
    auto received = makeTTN("REG-1", "T1", date);
    egais->SaveDoc("F1", *received, true);
    ASSERT_EQ(count("select count(*) from TTN where RegID = 'REG-1'"), 2);

    // -1 sets no limit on type or group. The copy of F1 is unanswered, so it is listed in group 0
    // and not in group 2. Matching documents to waybills by registration id alone would list it
    // twice or show it with the status of F2.
    const struct {
        const char *fsrarId;
        int type, group;
        int listed;
    } lists[] = {
        {"F1", 0, -1, 1}, {"F1", 0, 0, 1}, {"F1", 0, 2, 0}, {"F2", 14, -1, 1}, {"F1", -1, -1, 1},
    };
    for (const auto &l : lists) {
        TEGAISDOCList list;
        egais->LoadDocsList(l.fsrarId, list, l.type, l.group);
        ASSERT_EQ(int(list.size()), l.listed) << l.fsrarId << " " << l.type << " " << l.group;
        for (const auto &doc : list) {
            if (auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get()); ttn && doc->DocType == 0) {
                EXPECT_EQ(ttn->EGAISStatus, TEGAISStatus::Nothing);
            }
        }
    }
    // The waybill is loaded once by its document key and once by its own key. Both ways must pick
    // the copy of F1 and not the closed one of F2, which was stored first.
    for (const bool byWaybill : {false, true}) {
        TEGAISDOCPtr doc;
        if (byWaybill) {
            ASSERT_TRUE(egais->LoadTTNDoc(received->TTNCod, doc));
        } else {
            egais->LoadDoc(received->Cod, doc);
        }
        ASSERT_NE(doc, nullptr);
        auto &ttn = dynamic_cast<TEGAISTTN &>(*doc);
        EXPECT_EQ(ttn.TTNActStatus, TEGAISActStatus::New) << byWaybill;
        EXPECT_EQ(ttn.EGAISStatus, TEGAISStatus::Nothing) << byWaybill;
    }
    // Answered by F1: F2's copy, unanswered as a shipper's is, does not count.
    EXPECT_GT(egais->GetNotConfirmedTTNDays("F1"), 0);
    // Changes the copy of F1 only, so the 0 that follows shows that the copy of F2 is not counted.
    edb().exec("update TTN set StatusCod = 1 where FSRARID = 'F1'");
    EXPECT_EQ(egais->GetNotConfirmedTTNDays("F1"), 0);
}

TEST_P(EgaisTTNTest, TicketsAndActsMoveTheStatus)
{
    // An accepted act ticket moves status 0 to 4 and the EGAIS status to 1; a waybill already at 1
    // is left alone and the ticket stays unparsed. A WAYBILL ticket ends at EGAIS status 2:
    // Confirm gives status 1, UnConfirm gives 2, and Accepted is set for both. Status 3 is kept
    // while the EGAIS status moves on. A rejected ticket changes nothing, nor does UnConfirm at
    // status 5. An own act moves status 0 to 4 and leaves the EGAIS status.
    const struct {
        int status, egais;
        int type;   // 6 ticket, 1 own act
        const char *ticketType;
        bool positive;
        const char *operation;
        int wantStatus, wantEgais;
        bool wantAccepted, wantParsed;
    } cases[] = {
        {0, 0, 6, "WayBillAct_v4", true, "Confirm", 4, 1, false, true},
        {3, 0, 6, "WayBillAct_v4", true, "Confirm", 3, 1, false, true},
        {0, 1, 6, "WayBillAct_v4", true, "Confirm", 0, 1, false, false},
        {0, 0, 6, "WAYBILL", true, "Confirm", 1, 2, true, true},
        {4, 1, 6, "WAYBILL", true, "UnConfirm", 2, 2, true, true},
        {3, 1, 6, "WAYBILL", true, "Confirm", 3, 2, true, true},
        {5, 0, 6, "WAYBILL", true, "UnConfirm", 5, 0, false, false},
        {0, 0, 6, "WAYBILL", false, "Confirm", 0, 0, false, false},
        {0, 0, 1, "", true, "", 4, 0, false, true},
        {2, 0, 1, "", true, "", 2, 0, false, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Waybills and unused answers of earlier cases stay in the database and are seen by each
        // later UpdateTTNStatus, so every case has its own id and reads back by it.
        const QString reg = QStringLiteral("REG-%1").arg(++n);
        waybill(c.status, c.egais, reg);
        answer(c.type, c.ticketType, c.positive, c.operation, reg);
        egais->UpdateTTNStatus("F1");
        db::Query q(edb(), "select StatusCod, EGAISStatusCod, Accepted from TTN where RegID = :R");
        q.bind("R", reg);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q["StatusCod"].toInt(), c.wantStatus) << n;
        EXPECT_EQ(q["EGAISStatusCod"].toInt(), c.wantEgais) << n;
        EXPECT_EQ(q["Accepted"].toBool(), c.wantAccepted) << n;
        // The waybill document has the same RegID, so the type is needed to find the answer.
        // Parsed tells whether the answer was used.
        db::Query d(edb(), "select Parsed from Docs where RegID = :R and DocType = :T");
        d.bind("R", reg).bind("T", c.type);
        ASSERT_TRUE(d.next());
        EXPECT_EQ(d["Parsed"].toBool(), c.wantParsed) << n;
    }
}

TEST_P(EgaisTTNTest, AnAcceptedChainWaybillWithTheTaskBaseMakesPrintTasks)
{
    // The maker is global. It is taken out again before the final check, so later tests do not get
    // the recording module.
    SetVeskadoDataModuleMaker([] { return std::make_unique<RecordingVeskado>(); });
    RecordingVeskado::printed.clear();
    Options->SetPartnerCod("Вескадо");
    // The two waybills differ in their base text and are otherwise treated alike, so the base
    // alone decides that just the one with #TASK=2# is printed.
    for (const auto &[reg, base] : {std::pair<QString, QString>{"REG-T", "#TASK=2#"}, {"REG-O", "#TASK=1#"}}) {
        auto ttn = std::make_unique<TEGAISTTN>();
        ttn->DocType = 0;
        ttn->Adres = "opt/out/WayBill_v4/" + reg;
        ttn->XML = waybillV4("N-" + reg, base);
        // Parse fills the number and the base from the XML. The registration id is set afterwards,
        // as the XML has none to give.
        ttn->Parse();
        ttn->RegID = reg;
        egais->SaveDoc("F1", *ttn, false);
        answer(6, "WAYBILL", true, "Confirm", reg);
    }
    egais->UpdateTTNStatus("F1");
    SetVeskadoDataModuleMaker(nullptr);
    EXPECT_EQ(RecordingVeskado::printed, std::vector<QString>{"N-REG-T"});
}

TEST_P(EgaisTTNTest, AWaybillFindsItsStoredFormBNoticeOnlyWhenEverythingMatches)
{
    QString text = QString::fromUtf8(kit::readFile(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/egais/bindings/fixtures/ttninformf2reg.xml")));
    // The fixture names its namespaces as placeholders such as {ClientRef_v2}, which have to be
    // replaced before the notice is stored.
    for (const char *schema : {"WB_DOC_SINGLE_01", "TTNInformF2Reg", "ClientRef_v2"})
        text.replace(QStringLiteral("{%1}").arg(schema), ns(schema));
    const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
    // The first case has the right day but 10:00 instead of midnight, the second has three rows
    // instead of two, and the third matches in full. The match comes last, because it marks the
    // notice as used.
    const struct {
        QDateTime date;
        int rows;
        bool linked;
    } cases[] = {{day.addSecs(36000), 2, false}, {day, 3, false}, {day, 2, true}};
    for (const auto &c : cases) {
        TEGAISInformB notice;
        notice.DocType = 8;
        notice.Adres = "opt/out/FORM2REGINFO/1";
        notice.XML = text;
        egais->SaveDoc("F1", notice, false);   // stored with TTNCod 0: not yet used
        auto ttn = makeTTN("", "17", c.date, std::vector<QStringList>(size_t(c.rows), QStringList{}));
        // FillTTNRegID gets nothing but the waybill, so the organisation must be set on it.
        // SaveDoc takes it as an argument instead.
        ttn->FSRARID = "F1";
        ttn->Shipper.ClientRegId = "030000000001";
        egais->FillTTNRegID(*ttn);
        // Without a match the waybill stays as made: an empty RegID, and FB--2 from makeTTN. With
        // one it takes TTN-1 and the form B ids of the notice.
        EXPECT_EQ(ttn->RegID, c.linked ? "TTN-1" : "") << c.rows;
        EXPECT_EQ(ttn->Rows[1]->BRegID, c.linked ? "FB-2" : "FB--2") << c.rows;
        // TTNCod turns from 0 to 1 on the link although no waybill was saved here, so the 1 only
        // marks the notice as used.
        EXPECT_EQ(count("select TTNCod from Docs where DocType = 8"), c.linked ? 1 : 0);
    }
}



TEST_P(EgaisTTNTest, AnIncomingWaybillMakesItsPartiesAndActiveMarks)
{
    auto ttn = makeTTN("REG-1", "T1", date, {{"M1", "M2"}, {}});
    egais->SaveDoc("F1", *ttn, false);
    EXPECT_EQ(count("select count(*) from Party"), 2);
    // The second argument is the opposite of the expected answer both times, so a method that just
    // handed it back would fail.
    EXPECT_FALSE(egais->isFormBMarked(ttn->Rows[1]->BRegID, true));
    EXPECT_TRUE(egais->isFormBMarked(ttn->Rows[0]->BRegID, false));
    // Both marks of the first row are stored as active, status 0. The second row has none to add,
    // yet it still gets its party.
    EXPECT_EQ(count("select count(*) from Marks where Status = 0"), 2);
}
MIRVALT_DB_TEST_SUITE(EgaisTTNTest);
