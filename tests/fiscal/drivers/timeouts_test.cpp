// Every network client keeps its caller's time-out: against a peer that takes
// the connection and never answers, each call returns within the time-out and
// a small margin, not after the transport's own minute.
#include "catalog/pay.h"
#include "core/settings/options.h"
#include "fiscal/createfr.h"
#include "fiscal/drivers/mercuryautonomefr.h"
#include "fiscal/fiscaltestsupport.h"
#include "fiscal/foodscaner.h"
#include "kit/recordingfr.h"
#include "kit/settingsscope.h"
#include "kit/silentserver.h"
#include "kit/tcpframestandin.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

constexpr int TimeOutMs = 1000;
constexpr int MarginMs = 1500;

void saveParams(TFRTypes type, const QString &adres)
{
    TFRParams p;
    Options->LoadFrParams(1, p);
    p.FRType = type;
    p.ServerAdres = adres;
    p.TimeOut = TimeOutMs;
    p.FRConnectType = ctEthernet;
    Options->SaveFrParams(1, p);
    Options->SetUseFR(true);
}

// Milliseconds the call took; whatever it raised is the expected failure.
qint64 timed(const std::function<void()> &call)
{
    QElapsedTimer watch;
    watch.start();
    try {
        call();
    } catch (const std::exception &) {
    }
    return watch.elapsed();
}

TCheck &sale(TCheck &c)
{
    auto r = fiscaltest::row("10.00", 1);
    r->Product.FullName = QStringLiteral("Хлеб");
    c.AddRow(r.release());
    c.PayList.AddPay(PayMethodCash, fiscaltest::money("10.00"), -1);
    return c;
}

TEST(ClientTimeOuts, EachDriverReturnsWithinItsTimeOutFromASilentPeer)
{
    kit::SettingsScope scope;
    kit::RecordingCheckStore store;
    kit::SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"web register, created", [&] {
             saveParams(frAtolWeb, silent.baseUrl());
             CreateFR(1);
         }},
        {"fiscal module, a sale", [&] {
             saveParams(frUZ, silent.baseUrl() + QStringLiteral("/rpc/api"));
             auto fr = CreateFR(1);
             fr->Status.SessionOpened = true;
             TCheck c;
             fr->PrintCheck(sale(c));
         }},
        {"own driver service, status", [&] {
             saveParams(frMirvalt, silent.baseUrl() + QStringLiteral("/svc/"));
             CreateFR(1)->UpdateFRStatus(true);
         }},
        {"product recognition", [&] {
             Options->SetFoodScanerAdres(silent.baseUrl());
             TFoodScaner fs;
             fs.SetTimeoutMs(TimeOutMs);
             TProductList list;
             fs.Scan(list);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 ms = timed(c.call);
        std::cout << c.name << ": " << ms << " ms with a time-out of " << TimeOutMs << " ms" << std::endl;
        EXPECT_LT(ms, TimeOutMs + MarginMs);
    }
}

TEST(ClientTimeOuts, TheLocalFiscalServiceGivesUpAHangingReplyWithinItsTimeOut)
{
    kit::SettingsScope scope;
    kit::TcpFrameStandIn silent([](const QByteArray &) { return kit::FrameReply::silence(); });
    const int oldPort = TMercuryAutonomeFR::ServicePort;
    TMercuryAutonomeFR::ServicePort = silent.port();
    saveParams(frMerquryAutonome, QStringLiteral("127.0.0.1"));
    const qint64 ms = timed([] { CreateFR(1)->UpdateFRStatus(true); });
    std::cout << "local fiscal service, status: " << ms << " ms with a time-out of " << TimeOutMs << " ms" << std::endl;
    EXPECT_LT(ms, TimeOutMs + MarginMs);
    TMercuryAutonomeFR::ServicePort = oldPort;
}

} // namespace
