#pragma once

#include "core/db/connectiondefs.h"
#include "core/net/curlhandle.h"
#include "core/settings/options.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/certstoreservice.h"
#include "kit/httpstandincerts.h"
#include "kit/httpstandincrpt.h"
#include "kit/scriptedinteraction.h"
#include "kit/settingsscope.h"
#include "kit/tempdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

namespace crpttest {

inline const QString OwnINN = QStringLiteral("7701234567");

// The marking API stand-in, a marking database and a certificate store with
// one certificate, wired through the settings the screens read.
class Screens : public testing::Test {
protected:
    void SetUp() override
    {
        TCurlHandle::SetTestTrustedCertificate(api.certificatePem());
        db::ConnectionDefs::instance().clear();
        // The definition has to be in the list before ConnnectDB below opens the database.
        db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-CRPT"),
                                           db::ConnectionDef::sqlite(home.filePath(QStringLiteral("MarkDB.db"))));
        Options->itsPGSQL = false;
        TCRPTDBDataModule().ConnnectDB(true);
        Options->SetCRPTApiURL(api.apiUrl());
        Options->SetCRPTTimeout(5000);
        Options->SetCertStoreDir(store.path());
        kit::CertificateSubject subject;
        subject.innLE = OwnINN;
        cert = kit::MakeSigningCertificate(store.path(), QStringLiteral("shop"), subject);
    }
    void TearDown() override
    {
        // Deleting a window also deletes its child windows, which may be in this list too; their
        // QPointers then turn null and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        TCurlHandle::SetTestTrustedCertificate(QByteArray());
        db::ConnectionDefs::instance().clear();
    }

    kit::SettingsScope settings;
    kit::TempDir home;
    kit::TempDir store;
    kit::CrptStandIn api;
    kit::SigningCertificate cert;
};

// Waits for the condition with the event loop running.
template <class F>
bool waitFor(F condition, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any events.
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct FirstChooser : ICertChooser {
    int asked = 0;
    int ChooseCertificate(const QList<TCertInfo> &) override
    {
        ++asked;
        // Index 0 is the store's single certificate.
        return 0;
    }
};

} // namespace crpttest
