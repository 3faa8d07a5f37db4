#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <QString>

#include <memory>

// Who the chosen certificate belongs to.
struct TCertInfo {
    QString Serial;
    QString INN;
    QString OGRN;
    QString LastName;
    QString MiddleName;
    QString FirstName;
    QString Name;
    QString email;
    QString FingerPrint;     // SHA-1 of the DER, upper-case hex
    QString CertContainer;   // Base64 of the DER
};

// The signing service of the marking and EDI clients. A provider overrides
// the seven operations; the bodies here sign nothing. Safe to call from any
// thread: CertInfo is read under a lock.
class TCertService {
public:
    TCertService() = default;
    virtual ~TCertService() = default;
    TCertService(const TCertService &) = delete;
    TCertService &operator=(const TCertService &) = delete;

    TCertInfo CertInfo() const;

    virtual bool SelectSertificate(const QString &aSerial);
    virtual QString SelectedSertificateInfo();
    // itsBASE64: aData is Base64 whose bytes are signed; detached: the
    // signature holds no data; encodeBase64: the result as Base64 text.
    virtual QString SignData(const QString &aData, bool itsBASE64, bool detached, bool encodeBase64);
    // The file's bytes through SignData; a read error raises.
    virtual QString SignFile(const QString &aFileName, bool detached, bool encodeBase64);
    virtual QString SignStream(QIODevice &InputStream, QIODevice *OutputStream, bool detached, bool encodeBase64);
    virtual QString SignHash(const QString &aData, bool itsBASE64);
    virtual QString Decrypt(const QString &aData);

protected:
    void SetCertInfo(const TCertInfo &info);

private:
    mutable QMutex m_lock;
    TCertInfo fCertInfo;
};

// The global service, created by the marking start page; null before.
extern TCertService *CertService;

// CRYPTO/CryptoKeyType -1: TCertNoCertService, else the certificate store
// of CRYPTO/CertStoreDir.
std::unique_ptr<TCertService> CreateCertService();
