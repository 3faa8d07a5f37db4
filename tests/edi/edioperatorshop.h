#pragma once

// What the operator clients' tests share: a shop with a real signing
// certificate, a captured log and the faults a scripted operator answers with.

#include "core/log.h"
#include "core/net/curlhandle.h"
#include "crpt/certstoreservice.h"
#include "kit/httpstandin.h"
#include "kit/httpstandincerts.h"
#include "kit/tempdir.h"

#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <random>

namespace editest {

using json = nlohmann::ordered_json;

inline kit::HttpReply JsonReply(const json &body, int status = 200)
{
    return kit::HttpReply(status, QByteArray::fromStdString(body.dump()), "application/json");
}

inline json BodyOf(const kit::HttpRecord &r) { return json::parse(r.body.toStdString(), nullptr, false); }

// The selected certificate of the shop's organisation, signing with CMS.
class SigningShop {
public:
    explicit SigningShop(const QString &inn)
    {
        kit::CertificateSubject subject;
        subject.innLE = inn;
        subject.surname = QStringLiteral("Иванов");
        subject.givenName = QStringLiteral("Пётр Сергеевич");
        cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), subject);
        certs = std::make_unique<TCertStoreService>(store.path());
        EXPECT_TRUE(certs->SelectSertificate(cert.serialHex));
        CertService = certs.get();
    }
    ~SigningShop() { CertService = nullptr; }

    // Verifies a detached signature over exactly `content`.
    bool signsDetached(const QByteArray &signatureBase64, const QByteArray &content, QString *why = nullptr) const
    {
        return kit::VerifyCmsSignature(signatureBase64, cert.certPem, &content, nullptr, why);
    }
    // The data an enclosing signature holds, empty when it does not verify.
    QByteArray enclosed(const QByteArray &signatureBase64) const
    {
        QByteArray data;
        return kit::VerifyCmsSignature(signatureBase64, cert.certPem, nullptr, &data) ? data : QByteArray();
    }

    kit::TempDir store;
    kit::SigningCertificate cert;
    std::unique_ptr<TCertStoreService> certs;
};

class LogCapture {
public:
    LogCapture()
    {
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&m_mutex);
            m_lines << tag + u'|' + message;
        });
    }
    ~LogCapture() { SetLogObserver(nullptr); }
    QString text()
    {
        QMutexLocker lock(&m_mutex);
        return m_lines.join(u'\n');
    }

private:
    QMutex m_mutex;
    QStringList m_lines;
};

// The operator's way of failing after it took a request.
enum class Fault { None, Refused, Dropped, Cut, NotJson, ServerError, Count };

inline kit::HttpReply Faulty(Fault fault, kit::HttpReply good, const QByteArray &refusal)
{
    switch (fault) {
    case Fault::Refused: return kit::HttpReply(400, refusal, "application/json");
    case Fault::Dropped: good.dropConnection = true; return good;
    case Fault::Cut: good.cutAfterBytes = 5; return good;
    case Fault::NotJson: return kit::HttpReply(200, "<html>шлюз</html>", "text/html");
    case Fault::ServerError: return kit::HttpReply(502, "Bad Gateway", "text/plain");
    default: return good;
    }
}

inline unsigned FaultSeed()
{
    return qEnvironmentVariableIsSet("MIRVALT_FAULT_SEED") ? unsigned(qEnvironmentVariableIntValue("MIRVALT_FAULT_SEED"))
                                                           : std::random_device()();
}

} // namespace editest
