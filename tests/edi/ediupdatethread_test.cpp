/*
 * Runs whole EDI update passes through RunEDIPass against a scripted operator and a real database,
 * then checks the progress texts, stored packets, request dates and log lines. SetUp installs the
 * operator maker, the fixed clock, the log observer and the certificate service; TearDown takes
 * them out again. A test fills Options and Script first, calls pass(), and afterwards reads what
 * was recorded. The operators made for a pass hold a reference to the fixture's Script, so what
 * they were asked outlives them. Time stands at 10 March 2024, 12:00, because a completed request
 * moves its stored date to 24 hours before now.
 */
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/edipass.h"
#include "edi/ediupdatethread.h"
#include "kit/dbfixture.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <gtest/gtest.h>
#include <atomic>
#include <stdexcept>

namespace {

// Used by the certificate, the packets and the request dates alike. The dates in Options are kept
// per INN, so with a different number in one place a test would read another organisation's dates.
const QString Inn = "7700000001";

class OrgCertificate : public TCertService {
public:
    OrgCertificate()
    {
        TCertInfo info;
        info.INN = Inn;
        SetCertInfo(info);
    }
};

// What the scripted operator answers and what it was asked, shared with the test.
struct Script {
    // The operator takes it around its access to these fields; the tests read them without it,
    // after pass() has returned.
    QMutex lock;
    QList<QDateTime> incomingFrom, outgoingFrom;
    QStringList documentIds;
    bool incomingAnswer = true;
    bool failOutgoing = false;
    // The incoming list reads one window whole, then fails (raising or not).
    int incomingFailsAfterWindow = 0;   // 1: raises, 2: answers false
    // Handed out as DocsCompleteUntil. An end of 10 July 2023, 12:00 should leave the stored
    // request date at 9 July 2023, 12:00.
    QDateTime windowEnd;
    int signCalls = 0;
    QStringList signedIds;
};

std::unique_ptr<TEDIPacket> packet(const QString &id, TEDIPacketType type)
{
    auto p = std::make_unique<TEDIPacket>();
    p->id = id;
    p->INN = Inn;
    p->PacketType = type;
    // Still waiting for a signature, so a stored IN-1 counts as open and the status check asks
    // about it again.
    p->DocStatus = edsDelivered_need_Sign;
    p->DocDate = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    p->Contragent.Cod = 1;
    return p;
}

class ScriptedOperator : public TEDIMain {
public:
    explicit ScriptedOperator(Script &s) : script(s) {}
    bool GetDocs(TEDIPacketType type, TEDIRequestDocsFilter f, TEDIPacketList &list) override
    {
        QMutexLocker l(&script.lock);
        // A question about one document is recorded apart and returns first, so that a status
        // check neither counts as a list request nor adds a packet.
        if (!f.DocumentID.isEmpty()) {
            script.documentIds << f.DocumentID;
            return true;
        }
        if (type == edtOutgoing) {
            // The date is noted before the failure is raised, and the packet is added after it, so
            // a failing outgoing request leaves its list empty.
            script.outgoingFrom << f.DateFrom;
            if (script.failOutgoing)
                throw std::runtime_error("Сеть недоступна");
            list.push_back(packet("OUT-1", edtOutgoing));
            return true;
        }
        script.incomingFrom << f.DateFrom;
        list.push_back(packet("IN-1", edtIncomming));
        if (script.incomingFailsAfterWindow) {
            // The mark is set between the two packets: IN-1 belongs to the finished window (count
            // 1) and IN-2 is read beyond it. Both are expected in the database, while the date may
            // move by the finished window alone.
            DocsCompleteUntil = script.windowEnd;
            DocsCompleteCount = list.size();
            list.push_back(packet("IN-2", edtIncomming));
            if (script.incomingFailsAfterWindow == 1)
                throw std::runtime_error("Ошибка получения списка документов: 502");
            return false;
        }
        return script.incomingAnswer;
    }
    bool GetUnsignedEvents(TEDIPacketType type, TEDIPacketList &list) override
    {
        if (type != edtIncomming)
            return true;
        auto p = packet("IN-1", edtIncomming);
        // A UPD and a receipt in one packet: the pass must count one receipt, and automatic
        // signing must pick "rcpt" and leave "upd".
        for (auto [id, kind] : {std::pair{"upd", UPD_500}, std::pair{"rcpt", DP_IZVPOL}}) {
            p->Documents.push_back(std::make_unique<TEDIDoc>());
            p->Documents.back()->id = id;
            p->Documents.back()->DocType = kind;
        }
        list.push_back(std::move(p));
        return true;
    }
    bool SignEvent(TEDIPacket &, const QString &id) override
    {
        QMutexLocker l(&script.lock);
        ++script.signCalls;
        script.signedIds << id;
        return true;
    }
    Script &script;
};

} // namespace

class EDIUpdateThreadTest : public kit::DBFixture {
protected:
    void SetUp() override
    {
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        // The base SetUp can skip or fail without leaving early from here, so the state is asked
        // before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        TEDIDBDataModule edi;
        edi.ConnnectDB(true);
        CertService = &certificate;
        SetEDIOperatorMaker([this](TEDIOperator) { return std::make_unique<ScriptedOperator>(script); });
        DateTimeUtils::SetTestNow(now);
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            // Log lines can come from the thread of the pass as well as from the main one.
            QMutexLocker lock(&logMutex);
            log << tag + u'|' + message;
        });
    }
    void TearDown() override
    {
        // The observer and the maker capture this, so both are removed before the fixture's
        // members are destroyed.
        SetLogObserver(nullptr);
        DateTimeUtils::SetTestNow(QDateTime());
        SetEDIOperatorMaker(nullptr);
        CertService = nullptr;
        kit::DBFixture::TearDown();
        settings.reset();
    }
    // Runs one pass; the main thread keeps its event loop running meanwhile.
    QString pass()
    {
        // The result is the error text of the pass, empty when it ended well. The callback is
        // expected on the main thread, which is why progress has no lock.
        return RunEDIPass(20000, [this](const QString &t) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            progress << t;
        });
    }
    int stored(const QString &sql)
    {
        // Uses a data module of its own, so the number comes from the database and not from
        // objects the pass worked with.
        TEDIDBDataModule edi;
        edi.ConnnectDB(false);
        return edi.EDIDatabase.query(sql).scalar().toInt();
    }
    bool logged(const QString &part)
    {
        QMutexLocker lock(&logMutex);
        // Each entry reads tag|message, so a part that starts with "TEDIUpdateThread|" checks the
        // tag as well as the text.
        return log.join(u'\n').contains(part);
    }

    std::unique_ptr<kit::SettingsScope> settings;
    OrgCertificate certificate;
    Script script;
    QStringList progress;
    const QDateTime now{QDate(2024, 3, 10), QTime(12, 0)};
    QMutex logMutex;
    QStringList log;
};

TEST_P(EDIUpdateThreadTest, APlatformaPassReportsSixStepsStoresAndAdvancesBothDates)
{
    Options->SetEDIOperator(opPlatforma);
    // 13 March lies after now, 10 March. The request must not start in the future: 9 March, 12:00
    // is expected instead, the same date that is stored afterwards.
    Options->SetEDIIncomingRequestDate(Inn, now.addDays(3));   // the clock went back
    EXPECT_EQ(pass(), QString());
    EXPECT_EQ(progress, QStringList({"Получение обновлений входящих документов", "Запись обновлений входящих документов",
                                     "Проверка статуса входящих накладных", "Получение обновлений исходящих документов",
                                     "Запись обновлений исходящих документов", "Получение списка квитанций для подписи"}));
    ASSERT_EQ(script.incomingFrom.size(), 1);
    EXPECT_EQ(script.incomingFrom[0], now.addSecs(-24 * 3600));
    EXPECT_TRUE(DateTimeUtils::isZero(script.outgoingFrom[0]));   // a first pass asks from 0
    EXPECT_EQ(script.documentIds, QStringList({"IN-1"}));   // the open waybill re-checked
    EXPECT_EQ(stored("select count(*) from EDIPackets"), 2);
    EXPECT_EQ(Options->GetEDIIncomingRequestDate(Inn), now.addSecs(-24 * 3600));
    EXPECT_EQ(Options->GetEDIOutgoingRequestDate(Inn), now.addSecs(-24 * 3600));
    // Nothing signed unseen: the setting is off.
    EXPECT_EQ(script.signCalls, 0);
    EXPECT_TRUE(logged("TEDIUpdateThread|Квитанций, ожидающих подписи: 1"));
}

TEST_P(EDIUpdateThreadTest, AnotherOperatorSkipsTheStatusCheckAndSignsOnlyReceiptsWhenAsked)
{
    Options->SetEDIOperator(opPotok);
    Options->SetAutoSignReceipts(true);
    EXPECT_EQ(pass(), QString());
    EXPECT_FALSE(progress.contains("Проверка статуса входящих накладных"));
    // The six steps of an opPlatforma pass less the status check.
    EXPECT_EQ(progress.size(), 5);
    EXPECT_TRUE(script.documentIds.isEmpty());
    EXPECT_EQ(script.signedIds, QStringList({"rcpt"}));
}

TEST_P(EDIUpdateThreadTest, AFailureEndsThePassWithItsTextAndKeepsWhatWasStored)
{
    Options->SetEDIOperator(opPotok);
    script.failOutgoing = true;
    EXPECT_EQ(pass(), "Сеть недоступна");
    EXPECT_TRUE(logged("TEDIUpdateThread|Сеть недоступна"));
    // The incoming half was finished before the outgoing request raised: its packet stays stored
    // and its date has moved, while the outgoing date is still zero and the receipts are not
    // reached.
    EXPECT_EQ(stored("select count(*) from EDIPackets where id = 'IN-1'"), 1);
    EXPECT_EQ(Options->GetEDIIncomingRequestDate(Inn), now.addSecs(-24 * 3600));
    EXPECT_TRUE(DateTimeUtils::isZero(Options->GetEDIOutgoingRequestDate(Inn)));
    EXPECT_FALSE(progress.contains("Получение списка квитанций для подписи"));
}

TEST_P(EDIUpdateThreadTest, ARequestAnsweringFalseDoesNotAdvanceItsDate)
{
    Options->SetEDIOperator(opPotok);
    const QDateTime before(QDate(2024, 3, 1), QTime(0, 0));
    Options->SetEDIIncomingRequestDate(Inn, before);
    script.incomingAnswer = false;
    // A plain false is not an error of the pass. No finished window is reported either, so the
    // incoming date stays put while the outgoing one moves on.
    EXPECT_EQ(pass(), QString());
    EXPECT_EQ(script.incomingFrom[0], before);
    EXPECT_EQ(Options->GetEDIIncomingRequestDate(Inn), before);
    EXPECT_EQ(Options->GetEDIOutgoingRequestDate(Inn), now.addSecs(-24 * 3600));
}

TEST_P(EDIUpdateThreadTest, AFailedListKeepsWhatItReadAndItsDateMovesToTheLastWholeWindow)
{
    Options->SetEDIOperator(opPotok);
    const QDateTime before(QDate(2022, 3, 10), QTime(12, 0));
    script.windowEnd = QDateTime(QDate(2023, 7, 10), QTime(12, 0));
    for (const int failure : {1, 2}) {
        SCOPED_TRACE(failure);
        // Put back in each round, since the round before has moved it to 9 July 2023.
        Options->SetEDIIncomingRequestDate(Inn, before);
        script.incomingFailsAfterWindow = failure;
        const QString error = pass();
        EXPECT_EQ(error, failure == 1 ? "Ошибка получения списка документов: 502" : QString());
        // Still 2 after the second round: the same two ids arrive again and gain no second rows.
        EXPECT_EQ(stored("select count(*) from EDIPackets where id in ('IN-1', 'IN-2')"), 2);
        EXPECT_EQ(Options->GetEDIIncomingRequestDate(Inn), script.windowEnd.addSecs(-24 * 3600));
    }
    // A window end before the stored date never moves it back.
    Options->SetEDIIncomingRequestDate(Inn, script.windowEnd.addDays(10));
    // The script still answers false after its window. The window gives 9 July 2023, earlier than
    // the stored 20 July 2023, so the later date must win.
    pass();
    EXPECT_EQ(Options->GetEDIIncomingRequestDate(Inn), script.windowEnd.addDays(10));
}

// TEST_P cases run only for a suite that is instantiated with parameters.
MIRVALT_DB_TEST_SUITE(EDIUpdateThreadTest);
