// The seeded fault trial of the EDI exchange against the operator stand-in:
// passes while content requests answer a maintenance page, a cut frame or
// 5xx and lists fail now and then, then decisions while title answers and
// signatures get lost. Nothing stored is replaced by what is not the
// document, no packet is stored twice or lost, one acceptance title per
// decision. MIRVALT_FAULT_SEED repeats a run.
#include "catalog/dbkassadatamodule.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "edi/edidbdatamodule.h"
#include "edi/edioperatorfixture.h"
#include "edi/ediplatforma.h"
#include "edi/ediupdatethread.h"
#include "edi/edivirtual.h"
#include "edi/updmapping.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>
#include <random>
#include <set>

namespace {

using json = nlohmann::ordered_json;
// Docs is the resource the operator fixture is set up with. Flows is both the route of the list
// handler and the path ending by which the fault hook recognises a list request.
const QByteArray Docs = "document/public/api/v3/documents";
const QByteArray Flows = "document/public/api/v3/document-flows";

// The flow number is part of the bytes, so a file stored under the wrong flow is noticed when
// contents are compared.
QByteArray fileOf(int i)
{
    return UPDTextToBytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"f-%1\"/>").arg(i));
}

} // namespace

class EDIExchangeTrialTest : public EdiStoreTest {
protected:
    void SetUp() override
    {
        EdiStoreTest::SetUp();
        // The base set-up may have skipped or failed the test. Stopping here keeps the rest from
        // working on a half-prepared fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpOperator(Docs, EdiOperatorStandIn::Login::SignedStamp);
        Options->SetEDIOperator(opPlatforma);
        TEDIUserInfo user;
        fillUser(user);
        user.ID = QString::fromLatin1(OwnINN);   // the section it is stored under
        Options->SaveEDIUserInfo(user);
        const char *env = "MIRVALT_FAULT_SEED";
        // A seed from the environment repeats the sequence of random numbers; without one each
        // test draws a new seed.
        seed = qEnvironmentVariableIsSet(env) ? unsigned(qEnvironmentVariableIntValue(env)) : std::random_device()();
        rng.seed(seed);
        api->on("GET", Flows, [this](const kit::HttpRecord &r) { return list(r); });
    }
    // A flow created on its day, open until its acceptance is signed; its
    // titles as the operator made them.
    json flowJson(int i)
    {
        const QByteArray id = "f-" + QByteArray::number(i);
        // The state of a flow is derived from the operator's titles at each request. An acceptance
        // title that exists but is unsigned leaves the flow open, which is what lets an
        // interrupted decision be taken up again.
        bool accepted = false;
        json slaves = json::array();
        for (const auto &t : api->titlesOf(id)) {
            accepted = accepted || (t.kind == "acceptance" && t.isSigned);
            slaves.push_back({{"id", t.id.toStdString()}, {"status", t.isSigned ? "SIGNED" : "NEW"}, {"type", "UPD_501"}});
        }
        // Only flows 0 to 11 start open; the later ones are reported as SIGNED from the beginning
        // and need no decision.
        const bool open = i < OpenFlows && !accepted;
        return {{"id", id.toStdString()},
                {"created", created(i).toString(Qt::ISODateWithMs).toStdString() + "Z"},
                {"status", open ? "DELIVERED" : "SIGNED"},
                {"type", "ON_NSCHFDOPPR"},
                {"slaves", slaves}};
    }
    // Days repeat after 120 flows: flows 0 and 120 both fall on 9 May 2024, and flow 119 is the
    // oldest, on 11 January 2024. A request period starting on 1 January therefore covers every
    // flow.
    QDateTime created(int i) const { return QDateTime(QDate(2024, 5, 9).addDays(-(i % 120)), QTime(9, 0)); }

    kit::HttpReply list(const kit::HttpRecord &r)
    {
        // Held for the whole answer, so that the number of flows can't change while a page is
        // being put together.
        std::lock_guard lock(flowsMutex);
        json out = json::array();
        if (r.queryValue("recipient_id").isEmpty()) {
            // Nothing sent by the shop.
        } else if (!r.queryValue("id").isEmpty()) {
            // Drops the "f-" prefix: "f-17" gives 17. An id past the current count gets an empty
            // list, not an error.
            const int i = r.queryValue("id").mid(2).toInt();
            if (i < flows)
                out.push_back(flowJson(i));
        } else {
            const QDate after = QDate::fromString(QString::fromLatin1(r.queryValue("created_after").left(10)), Qt::ISODate);
            const QDate before = QDate::fromString(QString::fromLatin1(r.queryValue("created_before").left(10)), Qt::ISODate);
            const int page = r.queryValue("page").toInt(), size = r.queryValue("page_size").toInt();
            int seen = 0;
            for (int i = 0; i < flows; ++i) {
                const QDate d = created(i).date();
                if (d < after || d > before)
                    continue;
                // Counts each match, also the skipped ones, so pages start at 0 and follow on
                // without overlap. With a size of 50, page 1 passes over matches 0 to 49 and sends
                // 50 to 99.
                if (seen++ >= page * size && int(out.size()) < size)
                    out.push_back(flowJson(i));
            }
        }
        return kit::HttpReply(200, QByteArray::fromStdString(out.dump()), "application/json");
    }

    void addFlows(int upTo)
    {
        // The files are put in place before the count is raised, under the lock the list handler
        // takes, so no list names a flow whose content can't be fetched yet.
        std::lock_guard lock(flowsMutex);
        for (int i = flows; i < upTo; ++i)
            api->put("f-" + QByteArray::number(i), fileOf(i));
        flows = upTo;
    }

    // Returns the error text of the pass; an empty string means it went through.
    QString pass() { return RunEDIPass(); }

    // Every flow stored once, each with its own file.
    void expectStoredOnce(int count)
    {
        TEDIPacketList stored;
        store->GetPacketList(QString::fromLatin1(OwnINN), edtIncomming, {}, stored);
        std::map<QString, int> seen;
        for (const auto &p : stored)
            ++seen[p->id];
        // Must come before the loop below: seen[id] inserts a zero for a missing id and would
        // change the size. Together the checks catch missing, foreign and duplicate packets.
        EXPECT_EQ(int(seen.size()), count);
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("f-%1").arg(i);
            EXPECT_EQ(seen[id], 1) << id.toStdString();
        }
        for (const auto &p : stored)
            EXPECT_EQ(p->Content, EDIFileText(fileOf(p->id.mid(2).toInt()))) << p->id.toStdString();
    }

    static constexpr int OpenFlows = 12;
    unsigned seed = 0;
    std::mt19937 rng;
    // The generator is used inside the request hooks and std::mt19937 has no locking of its own,
    // so each draw is made under rngMutex.
    std::mutex flowsMutex, rngMutex;
    int flows = 0;
};

TEST_P(EDIExchangeTrialTest, FaultTrialOfTheExchange)
{
    // Adds the seed to the message of each failure in this test, so that the run can be repeated.
    SCOPED_TRACE("MIRVALT_FAULT_SEED=" + std::to_string(seed));
    addFlows(200);
    QElapsedTimer clock;
    clock.start();
    // A pass without faults comes first. It gives the time printed at the end and stores the 200
    // files that the faulty passes must leave unchanged.
    ASSERT_EQ(pass(), QString());
    const qint64 cleanPassMs = clock.elapsed();
    expectStoredOnce(200);

    // The operator's maintenance: content comes as a page, cut or 5xx, and
    // a list fails now and then. Every pass asks again from the start.
    int pages = 0, cuts = 0, errors = 0, failedPasses = 0;
    const QByteArray page = "<!DOCTYPE html><html><body>Ведутся технические работы</body></html>";
    api->fault = [&](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        std::lock_guard lock(rngMutex);
        // One roll decides the request, and the limits below add up: of 1000 content requests
        // about 200 get a page, 50 a 503 and 3 a cut frame. Of 1000 list requests about 30 get a
        // 502.
        const unsigned roll = rng() % 1000;
        if (r.path.endsWith("/content")) {
            if (roll < 200)
                return ++pages, kit::HttpReply(200, page, "text/html; charset=utf-8");
            if (roll < 250)
                return ++errors, kit::HttpReply(503, page, "text/html");
            if (roll < 253) {   // a cut ends the pass: rarer, so most passes get far
                kit::HttpReply cut(200, fileOf(0), "application/xml");
                cut.cutAfterBytes = 20;
                return ++cuts, cut;
            }
        } else if (r.path.endsWith(Flows) && roll < 30) {
            return ++errors, kit::HttpReply(502, "bad gateway", "text/plain");
        }
        return std::nullopt;
    };
    for (int round = 0; round < 4; ++round) {
        addFlows(200 + 5 * (round + 1));   // new flows keep coming
        // Moves the starting date back before the oldest flow, so each round asks for the whole
        // period again and touches files already stored.
        Options->SetEDIIncomingRequestDate(QString::fromLatin1(OwnINN), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        // A failed pass is expected under faults and only counted. What must hold is the state of
        // the store, checked next.
        if (!pass().isEmpty())
            ++failedPasses;
        // A page never replaced a stored file.
        TEDIPacketList stored;
        store->GetPacketList(QString::fromLatin1(OwnINN), edtIncomming, {}, stored);
        for (const auto &p : stored)
            if (p->id.mid(2).toInt() < 200)
                EXPECT_EQ(p->Content, EDIFileText(fileOf(p->id.mid(2).toInt()))) << p->id.toStdString();
    }
    // With the faults gone a single pass must make up for everything missed: 200 flows plus 4
    // rounds of 5 give 220.
    api->fault = nullptr;
    Options->SetEDIIncomingRequestDate(QString::fromLatin1(OwnINN), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ASSERT_EQ(pass(), QString());
    expectStoredOnce(220);

    // Decisions on the open flows, the screen's way: after an unknown
    // outcome the flow is read anew and the decision sent again while open.
    int lostTitles = 0, lostSignatures = 0;
    // About 40 in 100 acceptance titles lose their answer, so the client can't tell whether the
    // title was made. Simply posting again could leave two titles on one flow.
    api->loseAnswer = [&](const kit::HttpRecord &r) {
        std::lock_guard lock(rngMutex);
        if (r.method == "PUT" && r.path.endsWith("/acceptance") && rng() % 100 < 40)
            return ++lostTitles, true;
        return false;
    };
    api->fault = [&](const kit::HttpRecord &r) -> std::optional<kit::HttpReply> {
        std::lock_guard lock(rngMutex);
        if (r.path.contains("/acceptance-") && r.path.endsWith("/signature") && rng() % 100 < 25)
            return ++lostSignatures, kit::HttpReply(502, "bad gateway", "text/plain");
        return std::nullopt;
    };
    TEDIPlatforma client;
    fillUser(client.UserInfo);
    for (int i = 0; i < OpenFlows; ++i) {
        TEDIPacketList one;
        store->GetPacketList(QString::fromLatin1(OwnINN), edtIncomming, {}, one);
        // Finds the store's own key by the operator's id; 0 stays when the packet isn't there.
        int cod = 0;
        for (const auto &p : one)
            if (p->id == QStringLiteral("f-%1").arg(i))
                cod = p->Cod;
        ASSERT_GT(cod, 0);
        TEDIPacket packet;
        ASSERT_TRUE(store->LoadPacket(cod, packet));
        ASSERT_TRUE(packet.CanAccept()) << i;
        bool unknown = false, done = false;
        // The limit ends the loop if the faults never let a decision through. The title and
        // signature checks after it then decide whether the flow passed.
        for (int attempt = 0; attempt < 20 && !done; ++attempt) {
            // Once set, the flag stays set, so each further attempt first reads the flow again.
            // The fresh status travels through the store: GetDocs, SavePacketList, then LoadPacket
            // under the same key.
            if (unknown) {
                TEDIRequestDocsFilter filter;
                filter.DocumentID = packet.id;
                TEDIPacketList fresh;
                ASSERT_TRUE(client.GetDocs(edtIncomming, filter, fresh));
                store->SavePacketList(fresh);
                ASSERT_TRUE(store->LoadPacket(cod, packet));
                if (!packet.CanAccept())
                    break;   // the decision arrived
            }
            try {
                done = client.AcceptDoc(true, packet);
                ASSERT_TRUE(done) << client.LastErrorMessage.toStdString();
            } catch (const TNetError &) {
                unknown = true;
            }
        }
        // Counted at the operator, not in the client: repeated attempts must end in exactly one
        // acceptance title, and that one signed.
        int titles = 0;
        for (const auto &t : api->titlesOf("f-" + QByteArray::number(i)))
            if (t.kind == "acceptance") {
                ++titles;
                EXPECT_TRUE(t.isSigned) << i;
            }
        EXPECT_EQ(titles, 1) << "flow " << i;
    }
    EXPECT_TRUE(api->badSignatures().isEmpty());
    std::printf("EDI exchange trial (seed %u): clean pass of 200 flows %lld ms; %d pages, %d cuts, %d errors, "
                "%d failed passes; %d title answers and %d signatures lost\n",
                seed, cleanPassMs, pages, cuts, errors, failedPasses, lostTitles, lostSignatures);
}

// A TEST_P body runs only in an instantiated suite, so the trial depends on this line.
MIRVALT_DB_TEST_SUITE(EDIExchangeTrialTest);
