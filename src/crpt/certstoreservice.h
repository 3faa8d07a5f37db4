#pragma once

#include "crpt/certservice.h"

#include <QList>
#include <QMutex>
#include <QString>

// Lets the user pick one certificate when none is named; the screens
// install theirs. -1: none chosen.
class ICertChooser {
public:
    virtual ~ICertChooser() = default;
    virtual int ChooseCertificate(const QList<TCertInfo> &certificates) = 0;
};
void SetCertChooser(ICertChooser *chooser);
ICertChooser *CertChooser();

// Signs with CMS (OpenSSL 3) by a certificate of a store folder: each
// "<name>.crt" or "<name>.pem" (PEM) with its key "<name>.key" (PEM), chosen
// by serial. A key readable or writable by anyone but its owner is refused.
// The platform's GOST provider would take this class's place; it is not
// built here.
class TCertStoreService : public TCertService {
public:
    explicit TCertStoreService(const QString &storeFolder);
    ~TCertStoreService() override;

    bool SelectSertificate(const QString &aSerial) override;
    QString SelectedSertificateInfo() override;
    QString SignData(const QString &aData, bool itsBASE64, bool detached, bool encodeBase64) override;

    // The certificates of the store, in file name order.
    QList<TCertInfo> Certificates() const;
    // Why the last choice failed.
    QString LastError() const;

    // The identity a certificate (DER) carries.
    static TCertInfo InfoOfCertificate(const QByteArray &der);

private:
    struct Entry;
    QList<Entry> entries() const;

    QString m_folder;
    mutable QMutex m_signLock;
    struct Keys;
    Keys *m_keys = nullptr;
    QString m_lastError;
};
