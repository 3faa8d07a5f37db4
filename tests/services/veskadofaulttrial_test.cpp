#include "veskadofixture.h"

#include "catalog/check.h"

#include <random>

using namespace veskadotest;

namespace {

// A seeded run of shift reports against a back office that fails at random
// (refusals, dropped and cut answers, late answers past the caller's
// time-out, garbage): a shift is marked sent only after an answer that
// delivers it, shifts go oldest first, and in the end every shift is sent.
class VeskadoFaultTrial : public VeskadoTest {};

TEST_P(VeskadoFaultTrial, ShiftReportsSurviveARandomlyFailingBackOffice)
{
    Zone zone("Europe/Moscow");
    {
        TDBKassaDataModule kassa;
        kassa.ConnectDB(false);
        for (int smena = 1; smena <= 5; ++smena) {
            TCheck c;
            c.Smena = smena;
            c.DocNumber = 1;
            c.Status = csDone;
            c.DocDate = now.addDays(-10 + smena);
            c.FRSerialNumber = "FR1";
            c.FNSerialNumber = "FN1";
            auto *row = new TCheckRow;
            row->Product.ShortName = "Хлеб";
            row->SetPrice(Currency::fromString("10"));
            row->SetQuantity(1);
            c.AddRow(row);
            kassa.SaveCheck(c, false);
        }
    }
    std::mt19937 random(20261227);
    std::vector<std::pair<int, bool>> answers;   // shift, delivered
    std::mutex m;
    chain.server(Base::Kkm).on("POST", "/api/inReports", [&](const kit::HttpRecord &r) {
        const int smena = parsed(r.body)["numReport"].get<int>();
        kit::HttpReply reply(200, "ok");
        bool delivered = true;
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0: reply = kit::HttpReply(503, "занят"); delivered = false; break;
        case 1: reply.dropConnection = true; delivered = false; break;
        case 2: reply = kit::HttpReply(200, "{\"ok\":true}"); reply.cutAfterBytes = 3; delivered = false; break;
        case 3: reply.delayMs = 4000; delivered = false; break;
        case 4: reply = kit::HttpReply(200, "\xff\xfe мусор"); break;   // garbage, but a whole 200
        case 5: reply = kit::HttpReply(500, "сбой"); break;
        default: break;
        }
        std::lock_guard lock(m);
        answers.push_back({smena, delivered});
        return reply;
    });
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    int lastSent = 0;
    for (int call = 0; call < 60 && lastSent < 5; ++call) {
        TVeskadoDataModule client;
        // Long enough for the connection under a loaded sanitizer run, so
        // every call reaches the stand-in.
        client.SetTimeout(1500);
        const bool sent = client.SendSmenaData();
        std::pair<int, bool> last;
        {
            std::lock_guard lock(m);
            ASSERT_FALSE(answers.empty());
            last = answers.back();
        }
        EXPECT_EQ(sent, last.second) << "call " << call;
        EXPECT_EQ(last.first, lastSent + 1);   // always the oldest pending one
        EXPECT_EQ(kassa.isSmenaSendedOffice(last.first, {"FR1", "FN1"}), last.second);
        if (sent)
            lastSent = last.first;
    }
    EXPECT_EQ(lastSent, 5);
}

MIRVALT_DB_TEST_SUITE(VeskadoFaultTrial);

} // namespace
