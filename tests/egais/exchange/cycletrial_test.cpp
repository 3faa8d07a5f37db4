#include "catalog/check.h"
#include "core/critical.h"
#include "core/settings/options.h"
#include "egais/db/egaisdbtestkit.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisservice.h"
#include "egais/updateutmthread.h"
#include "egais/utm.h"
#include "egais/egaisfixture.h"
#include "exchangetestkit.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

using kit::UTMStandIn;
using namespace egaisdbtest;

namespace {

const QString Id = QStringLiteral("030000123456");

// What the UTM's outbox receives between runs, made unique per number from
// the binding fixtures: a waybill with its registration notice, the
// shipper's act on it, a ticket, rests of the warehouse or the shop.
struct Feed {
    QString waybill = egaistest::fixture("waybill_v4_received.xml");
    QString notice = egaistest::fixture("ttninformf2reg.xml");
    QString act = egaistest::fixture("waybillact_v3.xml");
    QString shopRests = egaistest::fixture("replyrestsshop_v2.xml");
    QString miniRests = egaistest::fixture("replyrests_mini.xml");

    QByteArray Waybill(int n) const
    {
        QString x = waybill;
        x.replace("{6F9619FF-8B86-D011-B42D-00C04FC964FF}", QStringLiteral("{6F9619FF-8B86-D011-B42D-%1}").arg(n, 12, 10, QChar('0')));
        // Addressed to this shop: a waybill for another id moves there.
        x.replace("030000000002", Id);
        return x.replace("ТН-0042", QStringLiteral("ТН-%1").arg(n)).toUtf8();
    }
    // The notice that gives the waybill its registration number "TTN-<n>".
    QByteArray Notice(int n) const
    {
        QString x = notice;
        x.replace("<wbr:WBRegId>TTN-1<", QStringLiteral("<wbr:WBRegId>TTN-%1<").arg(n));
        x.replace("<wbr:WBNUMBER>17<", QStringLiteral("<wbr:WBNUMBER>ТН-%1<").arg(n));
        x.replace("2024-03-05", "2024-02-29").replace("030000000001", "010000000001");
        x.replace("<wbr:Identity>2<", "<wbr:Identity>3<");
        return x.toUtf8();
    }
    QByteArray Act(int n) const
    {
        QString x = act;
        return x.replace("<wa:WBRegId>TTN-2<", QStringLiteral("<wa:WBRegId>TTN-%1<").arg(n)).toUtf8();
    }
};

class CycleTrial : public EgaisDBTest {};

// The real cycle, run after run on one data folder against a UTM failing at
// random, while the register queues acts and sends cheques between runs.
TEST_P(CycleTrial, CyclesLoseNothingAgainstAFaultyUTM)
{
    const QByteArray fixed = qgetenv("MIRVALT_UTM_SEED");
    const unsigned seed = fixed.isEmpty() ? unsigned(QDateTime::currentMSecsSinceEpoch()) : fixed.toUInt();
    const QByteArray runsText = qgetenv("MIRVALT_CYCLE_RUNS");
    // MIRVALT_CYCLE_RUNS=1000 for the long trial; the suite runs a short one.
    const int runs = runsText.isEmpty() ? 100 : runsText.toInt();
    std::cout << "UTM fault seed: " << seed << ", runs: " << runs << std::endl;
    RecordProperty("seed", std::to_string(seed));
    Options->SetKassaINN("7700000001");
    Options->SetKassaKPP("770001001");
    Options->SetKassaAdres("Москва, ул. Тестовая, 1");
    Options->SetKassaName("Магазин");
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
    // The register's own facade for its cheques.
    TEGAIS register_;
    register_.UTM().host = stand.host();
    register_.UTM().port = stand.port();
    register_.UTM().fFSRARID = Id;
    register_.SetClock([&now] { return now; });
    std::vector<std::unique_ptr<TCheck>> cheques;
    auto send = [&](TCheck &c) {
        register_.UTM().SetRequestTimeoutMs(timeoutMs);
        Options->SetEGAISChequeNewFormat(c.DocNumber % 2 == 0);
        SendCheckToEGAIS(register_, c, false, QDateTime());
    };
    auto cheque = [&] {
        auto c = std::make_unique<TCheck>();
        c->Smena = 1;
        c->DocNumber = int(cheques.size()) + 1;
        c->CheckType = c->DocNumber % 7 == 0 ? ctReturn : ctSale;
        c->FNSerialNumber = "9960440300000001";
        c->FRSerialNumber = "0001";
        c->DocDate = now;
        auto *r = new TCheckRow;
        r->Product.ShortName = "Вино";
        r->Product.SetProductType(ptAlcohol);
        r->AM = QStringLiteral("22N00001XOPDM8J0PZ71A0B1C2D3E4F5G6H7I8J9K0L1M2N3O4P5Q6R7S8T9U0V%1").arg(c->DocNumber, 7, 10, QChar('0'));
        r->Barcode = "4600682000013";
        r->SetPrice(Currency::fromString("123.45"));
        c->Rows.emplace_back(r);
        send(*c);
        cheques.push_back(std::move(c));
    };

    const Feed feed;
    QStringList pending;   // "Name/id" listed, not yet seen deleted
    int listed = 0, acts = 0, waybills = 0;
    auto add = [&](const QString &name, const QByteArray &xml) {
        pending << name + QLatin1Char('/') + stand.addDocument(name, xml);
        ++listed;
    };
    auto check = [&] {
        // A document once seen deleted and stored stays so; checking only the
        // newly deleted keeps the trial's own cost flat.
        for (auto it = pending.begin(); it != pending.end();) {
            if (!stand.deleted(it->section('/', 1))) {
                ++it;
                continue;
            }
            ASSERT_EQ(count("select count(*) from Docs where Adres = 'opt/out/" + *it + "'"), 1) << it->toStdString();
            it = pending.erase(it);
        }
        const QString twice = egais->CreateQuery("select min(Adres) from (select Adres from Docs where Adres like 'opt/out/%' "
                                                 "group by Adres having count(*) > 1) d").scalar().toString();
        ASSERT_TRUE(twice.isEmpty()) << "stored twice: " << twice.toStdString();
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
        add("Ticket", ticketXML(QString("R%1").arg(run), "WAYBILL", true).toUtf8());
        if (run % 9 == 0)
            stand.listTwice(pending.last().section('/', 1));
        if (run % 3 == 0) {
            ++waybills;
            add("WayBill_v4", feed.Waybill(waybills));
            if (run % 12 == 0)
                stand.relistAfterDelete(pending.last().section('/', 1));
            // The notice now or a run later, as EGAIS may be slow to register.
            if (run % 2 == 0)
                add("FORM2REGINFO", feed.Notice(waybills));
        }
        if (run % 3 == 1 && run % 2 == 0)
            add("FORM2REGINFO", feed.Notice(waybills));
        if (run % 6 == 4)
            add("WayBillAct_v3", feed.Act(waybills));
        if (run % 10 == 5)
            add(run % 20 == 5 ? "ReplyRestsShop_v2" : "ReplyRests_Mini", run % 20 == 5 ? feed.shopRests.toUtf8() : feed.miniRests.toUtf8());
        if (run % 5 == 0) {
            TEGAISDOC act;
            act.FSRARID = Id;
            act.DocType = 11;
            act.XML = QString("<act n=\"%1\"/>").arg(++acts);
            egais->SaveDocToSendQueue(act);
        }
        if (run % 2 == 0)
            cheque();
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
    // Clean runs: everything left goes, the unsent cheques too.
    stand.setRandomFaults(0, seed);
    timeoutMs = 3000;
    Options->WriteBool("MAIN", "ClearDataFromUTM", true);
    for (auto &c : cheques)
        if (!c->SendedEGAIS)
            send(*c);
    // Acts of one type go one per 11 minutes: as many clean runs as the queue needs.
    for (int clean = 0; clean < 3 || (clean < acts + 3 && count("select count(*) from DocsQueue") > 0); ++clean) {
        cycle();
        now = now.addSecs(12 * 60);
    }
    check();
    EXPECT_EQ(stand.outboxCount(), 0);
    EXPECT_TRUE(pending.isEmpty()) << pending.join(' ').toStdString();
    EXPECT_EQ(count("select count(*) from Docs where Adres like 'opt/out/%'"), listed);

    // Everything the register holds as sent is what the UTM gave.
    QHash<QString, UTMStandIn::Issued> given;
    for (const auto &i : stand.issued())
        given.insert(i.url, i);
    for (const auto &c : cheques) {
        ASSERT_TRUE(c->SendedEGAIS) << c->DocNumber;
        ASSERT_TRUE(given.contains(c->url)) << c->DocNumber << " " << c->url.toStdString();
        EXPECT_EQ(given[c->url].sign, c->sign) << c->DocNumber;
        EXPECT_EQ(given[c->url].xml, c->XML.toUtf8()) << c->DocNumber;
    }
    // The mark filter query is answered in its reply: it has no reply id.
    db::Query q = egais->CreateQuery("select replyId from Docs where Adres like '/opt/in/%' and DocType not in (40, 41)");
    int sent = 0;
    while (q.next()) {
        ++sent;
        EXPECT_TRUE(given.contains(q[0].toString())) << q[0].toString().toStdString();
    }
    EXPECT_GT(sent, 0);
    // A queued act left the queue only as the document the UTM took, once.
    QSet<QString> queued, stored;
    for (db::Query r = egais->CreateQuery("select XML from DocsQueue where DocType = 11"); r.next();)
        queued.insert(r[0].toString());
    for (db::Query r = egais->CreateQuery("select XML, replyId from Docs where DocType = 11"); r.next();) {
        const QString xml = r[0].toString();
        EXPECT_FALSE(stored.contains(xml)) << xml.toStdString();
        stored.insert(xml);
        EXPECT_EQ(given.value(r[1].toString()).xml, xml.toUtf8()) << xml.toStdString();
    }
    for (int n = 1; n <= acts; ++n) {
        const QString xml = QString("<act n=\"%1\"/>").arg(n);
        EXPECT_NE(queued.contains(xml), stored.contains(xml)) << xml.toStdString();
    }
    EXPECT_TRUE(queued.isEmpty()) << QStringList(queued.values()).join(' ').toStdString();
    ASSERT_TRUE(Critical->UTMCriticalSection.tryLock());
    Critical->UTMCriticalSection.unlock();
}

INSTANTIATE_TEST_SUITE_P(SQLite, CycleTrial, testing::Values(db::Dialect::SQLite), kit::dialectName);

} // namespace
