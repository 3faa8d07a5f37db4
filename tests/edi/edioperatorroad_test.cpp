#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "edi/edidbdatamodule.h"
#include "edi/edioperatorfixture.h"
#include "edi/ediplatforma.h"
#include "edi/editaxcom.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"

namespace {

using json = nlohmann::ordered_json;

QByteArray goldenUPD()
{
    QFile f(QStringLiteral(MIRVALT_SOURCE_DIR "/tests/edi/golden/upd_create.xml"));
    // An unreadable file gives an empty array, which road() reports as a failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// One whole road per operator: list, store, load, parse, accept; the
// operator then holds signatures that verify over what it served.
class EDIOperatorRoadTest : public EdiStoreTest {
protected:
    void road(TEDIPlatforma &client, const QByteArray &flows, TEDIOperator op)
    {
        const QByteArray upd = goldenUPD();
        ASSERT_FALSE(upd.isEmpty());
        // The same bytes serve as the flow's content and as the document under it, whose signature
        // is checked at the end.
        api->put("f-1", upd);
        api->put("d-1", upd);
        const json f{{"id", "f-1"},
                     {"created", "2024-05-08T09:15:00.000Z"},
                     {"status", "DELIVERED"},
                     {"type", "ON_NSCHFDOPPR"},
                     {"slaves", json::array({{{"id", "d-1"}, {"status", "DELIVERED"}, {"type", "ON_NSCHFDOPPR"}}})}};
        api->on("GET", flows, [f](const kit::HttpRecord &r) {
            // The flow is given on page 0 only, and not to a window starting on 10 May, the set
            // clock's today. Later pages are empty, which ends the paging.
            const bool first = r.queryValue("page") == "0" && !r.queryValue("created_after").startsWith("2024-05-10");
            return kit::HttpReply(200, QByteArray::fromStdString((first ? json::array({f}) : json::array()).dump()),
                                  "application/json");
        });
        fillUser(client.UserInfo);
        TEDIRequestDocsFilter filter;
        filter.DateFrom = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        TEDIPacketList list;
        ASSERT_TRUE(client.GetIncomingDocs(filter, list));
        ASSERT_FALSE(list.empty());
        ASSERT_TRUE(store->SavePacketList(list));

        TEDIPacketList stored;
        store->GetPacketList(QString::fromLatin1(OwnINN), edtIncomming, {}, stored);
        // The downloaded list need only be non-empty, but the store must hold exactly one packet.
        ASSERT_EQ(stored.size(), 1u);
        TEDIPacket &p = *stored[0];
        EXPECT_EQ(p.id, "f-1");
        EXPECT_EQ(p.EDIOperator, op);
        ASSERT_EQ(p.Documents.size(), 1u);
        TRestDoc ttn;
        ASSERT_TRUE(client.ParseTTN(p, ttn));
        EXPECT_EQ(ttn.TTNNumber, "Т-15");
        EXPECT_FALSE(ttn.supplier.INN.isEmpty());

        ASSERT_TRUE(client.AcceptDoc(true, p));
        EXPECT_TRUE(api->verifiedSignatures().contains("d-1"));
        EXPECT_TRUE(api->badSignatures().isEmpty());
        // Besides d-1, at least two more signatures must verify; for Platforma these are the
        // notification and acceptance titles.
        EXPECT_GE(api->verifiedSignatures().size(), 3);
    }
};

TEST_P(EDIOperatorRoadTest, Platforma)
{
    setUpOperator("document/public/api/v3/documents", EdiOperatorStandIn::Login::SignedStamp);
    ASSERT_FALSE(HasFatalFailure());
    TEDIPlatforma client;
    road(client, "document/public/api/v3/document-flows", opPlatforma);
}

TEST_P(EDIOperatorRoadTest, Taxcom)
{
    setUpOperator("v2/documents", EdiOperatorStandIn::Login::Certificate);
    ASSERT_FALSE(HasFatalFailure());
    TEDITaxcom client;
    road(client, "v2/document-flows", opTaxcom);
}

MIRVALT_DB_TEST_SUITE(EDIOperatorRoadTest);
