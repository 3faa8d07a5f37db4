/*
 * Sets up what a test of an EDI operator client runs in, and puts the process-wide parts back
 * afterwards. setUpOperator() makes a certificate in a temporary store, publishes it through the
 * global CertService, starts an EdiOperatorStandIn that knows the same certificate, and points the
 * deployment settings, trusted TLS certificate, clock and log observer at the test.
 * tearDownOperator() resets those globals. EdiStoreTest adds the databases, but leaves the call of
 * setUpOperator() to the test, which picks the operator's routes and login.
 */
#pragma once

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/curlhandle.h"
#include "core/settings/deployment.h"
#include "catalog/dbkassadatamodule.h"
#include "crpt/certstoreservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edipass.h"
#include "kit/dbfixture.h"
#include "edi/edioperatorstandin.h"
#include "kit/httpstandincerts.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QFile>
#include <QMutex>
#include <gtest/gtest.h>

#include <memory>

// The register and EDI databases of a test, tables made; the EDI module stays connected.
inline std::unique_ptr<TEDIDBDataModule> CreateEDIStores()
{
    // This module is local, so it goes when the function returns; the EDI module passes to the
    // caller.
    TDBKassaDataModule kassa;
    kassa.ConnectDB(true);
    auto store = std::make_unique<TEDIDBDataModule>();
    store->ConnnectDB(true);
    return store;
}

// What the operator tests share: the shop's signing certificate, the
// deployment pointing at the stand-in, a set clock and the log.
class EdiOperatorTestBase {
protected:
    static constexpr const char *OwnINN = "7701234567";

    // ASSERT_* returns from this function only, so a caller must check HasFatalFailure() before it
    // uses api or certs.
    void setUpOperator(const QByteArray &documents, EdiOperatorStandIn::Login login)
    {
        kit::CertificateSubject subject;
        subject.innLE = QString::fromLatin1(OwnINN);
        subject.surname = QStringLiteral("Иванов");
        subject.givenName = QStringLiteral("Пётр");
        cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), subject);
        certs = std::make_unique<TCertStoreService>(store.path());
        ASSERT_TRUE(certs->SelectSertificate(cert.serialHex));
        // A plain pointer into certs, which keeps ownership; tearDownOperator() clears it before
        // the members are destroyed.
        CertService = certs.get();

        api = std::make_unique<EdiOperatorStandIn>(cert.certPem, documents, login);
        api->certificate = certs->CertInfo().CertContainer.toLatin1();
        api->integratorId = "Integrator_0F8FAD5B-D9CB-469F-A165-70867728950E";
        TCurlHandle::SetTestTrustedCertificate(api->http.certificatePem());

        QFile ini(home.filePath(QStringLiteral("deployment.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[EDI]\nPlatformaURL=" + api->apiUrl().toUtf8() + "/\nPlatformaSite=https://cabinet.invalid/web/auth/documents/edo\n"
                  "TaxcomURL=" + api->apiUrl().toUtf8() + "\nTaxcomSite=https://site.invalid\nTaxcomIntegratorId="
                  + api->integratorId + "\n");
        ini.close();
        TDeployment::SetFileName(ini.fileName());
        // Expected windows, dates and stamps in the tests are counted from this moment.
        DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 5, 10), QTime(12, 30)));
        SetLogObserver([this](TLogType, const QString &message, const QString &tag) {
            QMutexLocker lock(&logMutex);
            logged << tag + u'|' + message;
        });
    }
    void tearDownOperator()
    {
        // The observer captured this, so it has to go before the fixture does.
        SetLogObserver(nullptr);
        DateTimeUtils::SetTestNow(QDateTime());
        TDeployment::SetFileName(QString());
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        CertService = nullptr;
    }
    QString logText()
    {
        QMutexLocker lock(&logMutex);
        return logged.join(u'\n');
    }
    static void fillUser(TEDIUserInfo &u)
    {
        u.EDIID = QStringLiteral("our-gid");
        u.inn = QString::fromLatin1(OwnINN);
        u.LastName = QStringLiteral("Иванов");
        u.FirstName = QStringLiteral("Пётр");
        u.position = QStringLiteral("Директор");
    }

    kit::SettingsScope settings;
    kit::TempDir home;
    kit::TempDir store;
    kit::SigningCertificate cert;
    std::unique_ptr<TCertStoreService> certs;
    std::unique_ptr<EdiOperatorStandIn> api;
    QMutex logMutex;
    QStringList logged;
};

// An operator test on both engines with the EDI store open.
class EdiStoreTest : public kit::DBFixture, protected EdiOperatorTestBase {
protected:
    void SetUp() override
    {
        kit::DBFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() ends only that function, so it is checked
        // here before the databases are opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        store = CreateEDIStores();
    }
    void TearDown() override
    {
        // The EDI module is closed before the base fixture takes its database down.
        store.reset();
        tearDownOperator();
        kit::DBFixture::TearDown();
    }

    // Hides the certificate directory of the same name in EdiOperatorTestBase: in this class and
    // those derived from it, store is the database module.
    std::unique_ptr<TEDIDBDataModule> store;
};
