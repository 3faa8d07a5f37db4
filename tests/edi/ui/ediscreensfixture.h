/*
 * Gives the EDI screen tests a complete surrounding without a real operator, certificate or user.
 * A test sets fields of the script; the screen gets its client from the installed factory, and the
 * client logs each request and answers as the script says. The screens reach the certificate and
 * the factory through globals that point into the fixture, so TearDown must end background work
 * and destroy the windows before it takes them away. Helpers build subscribers, packets and UPD
 * texts for the tests to start from.
 */
#pragma once

#include "backoffice/restdoc.h"
#include "catalog/dbkassadatamodule.h"
#include "core/net/neterror.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"
#include "edi/ui/edimainform.h"
#include "kit/dbfixture.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"
#include "kit/waitfor.h"

#include <QApplication>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace editest {

// Serves as the settings section, the certificate's INN and the packets' INN. The buyer in upd()
// has the same digits written out, so both must change together.
inline const QString OwnINN = QStringLiteral("7701234567");

// The selected certificate of the organisation the screens work for.
class TestCert : public TCertService {
public:
    TestCert()
    {
        TCertInfo i;
        i.INN = OwnINN;
        i.OGRN = QStringLiteral("1027700000001");
        i.LastName = QStringLiteral("Иванов");
        i.FirstName = QStringLiteral("Иван");
        i.MiddleName = QStringLiteral("Иванович");
        i.Name = QStringLiteral("ООО \"Ромашка\"");
        i.email = QStringLiteral("shop@example.test");
        SetCertInfo(i);
    }
    // Succeeds without asking anyone; the counter lets a test see how often a selection was
    // requested.
    bool SelectSertificate(const QString &) override
    {
        ++selects;
        return true;
    }
    void setINN(const QString &inn)
    {
        // Starts from the current data, so only the INN changes and the other certificate fields
        // stay available.
        TCertInfo i = CertInfo();
        i.INN = inn;
        SetCertInfo(i);
    }
    QString SelectedSertificateInfo() override { return QStringLiteral("ООО \"Ромашка\", ИНН ") + OwnINN; }
    std::atomic<int> selects{0};
};

// What the scripted operator answers and what it was asked; shared by every
// client the factory makes, on any thread.
struct OperatorScript {
    // The pass: held at GetLicenseInfo until released; a failing one throws there.
    std::atomic<bool> slow{false};
    // Starts with no permits, so a slow pass blocks until a test releases one.
    QSemaphore gate;
    std::atomic<bool> passFails{false};
    QString EDIID = QStringLiteral("2BE-OWN-ID");
    bool tarifActive = true;
    // Decisions and sends: true, false (a stated refusal) or no answer.
    enum class Answer { Yes, No, Lost };
    // Shared by AcceptDoc and SendRequestCorrectionDoc; registration and TTN sending have answers
    // of their own.
    Answer decision = Answer::Yes;
    Answer registration = Answer::Yes;
    Answer sendTTN = Answer::Yes;
    QString refusal = QStringLiteral("Документ уже подписан");
    // A status refresh gives the packet this status (none: no packet back).
    std::optional<TEDIDocStatus> refreshedStatus;
    QString printFile;   // what GetDocPrintForm writes; empty: fails
    // Runs inside a decision's request, as a second tap would.
    std::function<void()> duringDecision;

    QStringList calls() const
    {
        // Returns a copy made under the lock, so the caller can walk through it while other
        // threads go on logging.
        QMutexLocker l(&lock);
        return m_calls;
    }
    void call(const QString &c)
    {
        QMutexLocker l(&lock);
        m_calls << c;
    }
    int count(const QString &prefix) const
    {
        // Matches by prefix, so "AcceptDoc" counts all decisions and "AcceptDoc true" just the
        // acceptances. The lock is taken inside calls(); holding it here as well would deadlock,
        // as QMutex is not recursive.
        int n = 0;
        for (const QString &c : calls())
            n += c.startsWith(prefix);
        return n;
    }

    // Mutable so that const readers can lock it; it covers m_calls alone.
    mutable QMutex lock;
    QStringList m_calls;
};

// Keeps no state of its own beyond what the base class has: everything goes through the referenced
// script, which must outlive the client. Requests are logged before they are answered, so even one
// that throws leaves a trace.
class ScriptedOperator : public TEDIMain {
public:
    explicit ScriptedOperator(OperatorScript &s) : script(s) { OperatorSite = QStringLiteral("https://127.0.0.1/cabinet"); }

    bool GetLicenseInfo(TEDIUserInfo &info) override
    {
        // Logged before the wait, so a test can see that the pass has begun while it is still
        // held. passFails is read after the wait, so the outcome can still be chosen during it.
        script.call(QStringLiteral("GetLicenseInfo"));
        if (script.slow)
            script.gate.acquire();
        if (script.passFails)
            throw std::runtime_error("Ошибка получения токена авторизации");
        info.EDIID = script.EDIID;
        info.TarifActive = script.tarifActive;
        info.TarifName = QStringLiteral("Базовый");
        return true;
    }
    bool GetDocs(TEDIPacketType type, TEDIRequestDocsFilter filter, TEDIPacketList &list) override
    {
        script.call(QStringLiteral("GetDocs ") + filter.DocumentID);
        // A packet comes back only when one document is asked for and a status is scripted.
        // Otherwise the list is left as it was and the call still succeeds, as for an operator
        // with nothing new.
        if (!filter.DocumentID.isEmpty() && script.refreshedStatus) {
            auto p = std::make_unique<TEDIPacket>();
            p->id = filter.DocumentID;
            p->INN = editest::OwnINN;
            p->PacketType = type;
            p->DocStatus = *script.refreshedStatus;
            p->DocType = UPD_500;
            p->EDIOperator = opPlatforma;
            list.push_back(std::move(p));
        }
        return true;
    }
    bool GetIncomingDocs(const TEDIRequestDocsFilter &f, TEDIPacketList &list) override { return GetDocs(edtIncomming, f, list); }
    bool GetOutgoingDocs(const TEDIRequestDocsFilter &f, TEDIPacketList &list) override { return GetDocs(edtOutgoing, f, list); }
    bool AcceptDoc(bool accept, TEDIPacket &p) override
    {
        script.call(QStringLiteral("AcceptDoc %1 %2").arg(accept ? "true" : "false", p.id));
        // Runs after the logging and before the answer, while the screen is still waiting. A
        // second decision let through at that moment would show up as another AcceptDoc entry.
        if (script.duringDecision)
            script.duringDecision();
        return answer(script.decision);
    }
    bool SendRequestCorrectionDoc(TEDIPacket &p, const QString &message) override
    {
        script.call(QStringLiteral("SendRequestCorrectionDoc %1 %2").arg(p.id, message));
        return answer(script.decision);
    }
    bool RegisterNewUser(TEDIUserInfo &info) override
    {
        // Logs the values as the screen passed them, which is how tests check the cleaned phone
        // number.
        script.call(QStringLiteral("RegisterNewUser ") + info.inn + QStringLiteral(" ") + info.phone);
        const bool ok = answer(script.registration);
        // The new ID is written only on success: a refusal skips it and a lost answer throws one
        // line earlier.
        if (ok)
            info.EDIID = QStringLiteral("2BE-NEW-ID");
        return ok;
    }
    bool SendTTN(TRestDoc &doc) override
    {
        script.call(QStringLiteral("SendTTN ") + doc.TTNNumber);
        return answer(script.sendTTN);
    }
    bool GetDocPrintForm(TEDIPacket &, QString &fileName) override
    {
        script.call(QStringLiteral("GetDocPrintForm"));
        if (script.printFile.isEmpty()) {
            // Sets its own error text, not the script's refusal. On success only the path is
            // handed over, so a test that needs the file must create it.
            LastErrorMessage = QStringLiteral("Нет печатной формы");
            return false;
        }
        fileName = script.printFile;
        return true;
    }

private:
    // Turns the scripted answer into the three outcomes a screen must tell apart: Yes returns
    // true, No returns false with the refusal in LastErrorMessage, and Lost throws TNetError,
    // leaving LastErrorMessage untouched.
    bool answer(OperatorScript::Answer a)
    {
        if (a == OperatorScript::Answer::Lost)
            throw TNetError("Соединение разорвано");
        if (a == OperatorScript::Answer::No)
            LastErrorMessage = script.refusal;
        return a == OperatorScript::Answer::Yes;
    }
    OperatorScript &script;
};

// The EDI and register databases of both engines, the certificate, the
// scripted operator and the scripted user.
class Screens : public kit::DBFixture {
protected:
    void SetUp() override
    {
        // Opened before the database set-up and closed after its tear-down, so setting changes
        // made in between fall within the scope.
        settings = std::make_unique<kit::SettingsScope>();
        kit::DBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TDBKassaDataModule kassa;
        kassa.ConnectDB(true);
        db = std::make_unique<TEDIDBDataModule>();
        db->ConnnectDB(true);
        // A plain pointer to a member, with no ownership passed; TearDown must clear it before the
        // fixture is destroyed.
        CertService = &cert;
        Options->SetCryptoKeyType(0);
        Options->SetEDIOperator(opPlatforma);
        // Each request makes a new client over the same script, whichever operator is named. The
        // lambda captures the fixture, so it must not stay installed after the test.
        SetEDIOperatorMaker([this](TEDIOperator) { return std::make_unique<ScriptedOperator>(script); });
        si = std::make_unique<kit::ScriptedInteraction>();
    }
    void TearDown() override
    {
        // GoogleTest calls this even when SetUp stopped early, so the members may be null. The
        // flag is cleared before the permits are released, so a pass that starts late does not
        // block again.
        script.slow = false;
        script.gate.release(100);
        // A running pass still uses the script, so nothing may be dismantled until it has ended.
        EXPECT_TRUE(kit::waitUntil([] { return !TEDIMainForm::PassRunning(); }));
        // Deleting one window can destroy others in the list. QPointer then turns null and the
        // delete does nothing, where a raw pointer would dangle.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        // Objects left to deleteLater are destroyed now, while the database, the certificate and
        // the scripted user still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        si.reset();
        SetEDIOperatorMaker(nullptr);
        CertService = nullptr;
        db.reset();
        kit::DBFixture::TearDown();
        settings.reset();
    }

    // A registered subscriber, so the main screen starts without prompts.
    void registered(bool yes = true)
    {
        TEDIUserInfo info;
        // The ID names the section stored under, the same one a test reads back by OwnINN. Passing
        // false keeps the data but leaves the subscriber unregistered.
        info.ID = OwnINN;
        info.inn = OwnINN;
        info.state = QStringLiteral("77");
        info.LastName = QStringLiteral("Иванов");
        info.registered = yes;
        Options->SaveEDIUserInfo(info);
    }

    // Builds the packet in memory only; store() puts it into the database. An id of "42" gives the
    // number "N-42", and the three dates are equal and fixed, so results do not depend on the day
    // of the run.
    std::unique_ptr<TEDIPacket> packet(const QString &id, TEDIDocStatus status, TEDIPacketType type = edtIncomming)
    {
        auto p = std::make_unique<TEDIPacket>();
        p->id = id;
        p->INN = OwnINN;
        p->DocNumber = QStringLiteral("N-") + id;
        p->DocDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        p->created_at = p->DocDate;
        p->modified_at = p->DocDate;
        p->DocStatus = status;
        p->DocType = UPD_500;
        p->PacketType = type;
        p->EDIOperator = opPlatforma;
        return p;
    }
    int store(TEDIPacket &p)
    {
        // A fatal ASSERT would not compile here, as it needs a function returning void. After a
        // failed save the test therefore goes on with whatever Cod holds.
        EXPECT_TRUE(db->SavePacket(p));
        return p.Cod;
    }

    std::unique_ptr<kit::SettingsScope> settings;
    std::unique_ptr<TEDIDBDataModule> db;
    TestCert cert;
    OperatorScript script;
    std::unique_ptr<kit::ScriptedInteraction> si;
};

// A UPD with a seller, a buyer and the given rows (СведТов elements).
inline QString upd(const QString &number, const QString &rows)
{
    // Both values go in through one arg call, so a "%1" or "%2" inside them is not replaced in
    // turn, as it could be with chained calls. They are inserted unescaped and must already be
    // valid XML. The header declares windows-1251, so a caller turning the text into bytes has to
    // encode it that way.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"F1\"><Документ>"
                          "<СвСчФакт НомерСчФ=\"%1\" ДатаСчФ=\"01.02.2024\">"
                          "<СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО Поставщик\" ИННЮЛ=\"5000000002\"/></ИдСв></СвПрод>"
                          "<СвПокуп><ИдСв><СвЮЛУч НаимОрг=\"ООО Ромашка\" ИННЮЛ=\"7701234567\"/></ИдСв></СвПокуп>"
                          "</СвСчФакт><ТаблСчФакт>%2</ТаблСчФакт></Документ></Файл>")
        .arg(number, rows);
}

} // namespace editest
