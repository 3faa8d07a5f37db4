#pragma once

#include <QByteArray>
#include <QString>

namespace kit {

// Who a test signing certificate names.
struct CertificateSubject {
    QString commonName = QStringLiteral("ООО Тестовая торговля");
    QString innLE;       // 1.2.643.100.4, empty: left out
    QString inn;         // 1.2.643.3.131.1.1, empty: left out
    QString ogrn;        // 1.2.643.100.1
    QString surname;
    QString givenName;
    QString email;
    long serial = 4660;  // 0x1234
};

struct SigningCertificate {
    QString certFile;
    QString keyFile;
    QByteArray certPem;
    QString serialHex;
};

// A self-signed RSA certificate "<folder>/<baseName>.crt" and its key
// "<baseName>.key" (owner-only), as a signing certificate store holds them.
SigningCertificate MakeSigningCertificate(const QString &folder, const QString &baseName,
                                          const CertificateSubject &subject);

// Verifies a Base64 CMS signature as the operator would: signed by certPem
// (which need not chain anywhere); with detachedContent the signature must
// not enclose data and must match it; else the enclosed data goes to
// *enclosed. False with *why on any failure.
bool VerifyCmsSignature(const QByteArray &signatureBase64, const QByteArray &certPem,
                        const QByteArray *detachedContent, QByteArray *enclosed, QString *why = nullptr);

} // namespace kit
