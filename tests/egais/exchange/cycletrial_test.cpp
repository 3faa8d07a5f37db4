#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/updateutmthread.h"
#include "egais/utm.h"
#include "exchangetestkit.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <iostream>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

const QString Id = QStringLiteral("030000123456");

class CycleTrial : public EgaisDBTest {};

// The real cycle, run after run on one data folder against a UTM failing at random.
TEST_P(CycleTrial, CyclesLoseNothingAgainstAFaultyUTM)
{
    const QByteArray fixed = qgetenv("MIRVALT_UTM_SEED");
    const unsigned seed = fixed.isEmpty() ? unsigned(QDateTime::currentMSecsSinceEpoch()) : fixed.toUInt();
    const QByteArray runsText = qgetenv("MIRVALT_CYCLE_RUNS");
    // MIRVALT_CYCLE_RUNS=1000 for the long trial; the suite runs a short one.
    const int runs = runsText.isEmpty() ? 300 : runsText.toInt();
    std::cout << "UTM fault seed: " << seed << ", runs: " << runs << std::endl;
    RecordProperty("seed", std::to_string(seed));
    UTMStandIn stand(Id);
    stand.setLateMs(25);
    int timeoutMs = 15;   // the late answer comes after it
    QDateTime now(QDate(2026, 12, 20), QTime(8, 0));
    auto cycle = [&] {
        TUpdateUTMThread thread(stand.host(), stand.port());
        thread.SetFreeOnTerminate(false);
        thread.SetClock([&now] { return now; });
        thread.onFacadeCreated = [&timeoutMs](TEGAIS &egais) { egais.UTM().SetRequestTimeoutMs(timeoutMs); };
        thread.Execute();
    };
    QStringList ids;   // not yet seen deleted
    int added = 0, acts = 0;
    auto check = [&] {
        // A document once seen deleted and stored stays so; checking only the
        // newly deleted keeps the trial's own cost flat.
        for (auto it = ids.begin(); it != ids.end();) {
            if (!stand.deleted(*it)) {
                ++it;
                continue;
            }
            ASSERT_EQ(count("select count(*) from Docs where Adres = 'opt/out/Ticket/" + *it + "'"), 1) << it->toStdString();
            it = ids.erase(it);
        }
        ASSERT_EQ(count("select count(*) from (select Adres from Docs where Adres like 'opt/out/%' group by Adres "
                        "having count(*) > 1) d"),
                  0);
    };
    stand.setRandomFaults(0.2, seed);
    // The cost of a cycle must not grow with the runs before it.
    QElapsedTimer timer;
    qint64 firstMs = 0, lastMs = 0;
    const int window = std::max(1, runs / 10);
    for (int run = 0; run < runs; ++run) {
        if (run == window)
            firstMs = timer.restart();
        if (run == runs - window)
            timer.restart();
        if (run == 0)
            timer.start();
        Options->WriteBool("MAIN", "ClearDataFromUTM", run % 4 != 0);
        ids << stand.addDocument("Ticket", ticketXML(QString("R%1").arg(++added), "WAYBILL", true).toUtf8());
        if (run % 9 == 0)
            stand.listTwice(ids.last());
        if (run % 5 == 0) {
            TEGAISDOC act;
            act.FSRARID = Id;
            act.DocType = 11;
            act.XML = QString("<act n=\"%1\"/>").arg(++acts);
            egais->SaveDocToSendQueue(act);
        }
        cycle();
        now = now.addSecs(300);
        check();
        if (HasFatalFailure())
            return;
    }
    lastMs = timer.elapsed();
    std::cout << "first " << window << " runs: " << firstMs << " ms, last " << window << " runs: " << lastMs << " ms" << std::endl;
    // Generous for a busy machine; a UTM outbox that never drains costs tenfold.
    EXPECT_LT(lastMs, 5 * firstMs + 1000);
    // Clean runs: everything left goes.
    stand.setRandomFaults(0, seed);
    timeoutMs = 3000;
    Options->WriteBool("MAIN", "ClearDataFromUTM", true);
    for (int clean = 0; clean < 3; ++clean) {
        cycle();
        now = now.addSecs(12 * 60);
    }
    check();
    EXPECT_EQ(stand.outboxCount(), 0);
    EXPECT_EQ(count("select count(*) from Docs where Adres like 'opt/out/Ticket/%'"), added);
    // Every stored reply id of an outgoing document is one the UTM gave.
    QSet<QString> given;
    for (const auto &i : stand.issued())
        given.insert(i.url);
    db::Query q = egais->CreateQuery("select replyId from Docs where Adres like '/opt/in/%'");
    int sent = 0;
    while (q.next()) {
        ++sent;
        EXPECT_TRUE(given.contains(q[0].toString())) << q[0].toString().toStdString();
    }
    EXPECT_EQ(count("select count(*) from Docs where DocType = 11"), acts - count("select count(*) from DocsQueue where DocType = 11"));
    EXPECT_GT(sent, 0);
    ASSERT_TRUE(Critical->UTMCriticalSection.tryLock());
    Critical->UTMCriticalSection.unlock();
}

INSTANTIATE_TEST_SUITE_P(SQLite, CycleTrial, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
