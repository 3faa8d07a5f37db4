/*
 * Makes self-signed RSA certificates with OpenSSL and checks CMS signatures against such a
 * certificate. The two halves share no state and meet only in the PEM text: the certPem that
 * making returns is what verifying takes. Making throws when the key, a subject field or a file
 * fails, while verifying answers false and explains itself through *why. OpenSSL objects are
 * released by hand, so the order of the release calls and who holds a reference matter here.
 */
#include "kit/httpstandincerts.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace kit {

namespace {

// The field may be a short name or a dotted OID; OpenSSL takes both. The trailing -1 and 0 append
// the entry as a new one, so the order of calls is the order within the subject.
void addEntry(X509_NAME *name, const char *field, const QString &value)
{
    if (value.isEmpty())
        return;
    const QByteArray utf8 = value.toUtf8();
    if (!X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                    int(utf8.size()), -1, 0))
        throw std::runtime_error(std::string("subject field ") + field);
}

// The pointer belongs to the BIO, so the bytes are copied out and the result outlives BIO_free.
QByteArray bioText(BIO *bio)
{
    char *p = nullptr;
    const long len = BIO_get_mem_data(bio, &p);
    return QByteArray(p, int(len));
}

void writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions perms)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    f.close();
    f.setPermissions(perms);
}

} // namespace

SigningCertificate MakeSigningCertificate(const QString &folder, const QString &baseName,
                                          const CertificateSubject &subject)
{
    EVP_PKEY *key = EVP_RSA_gen(2048);
    if (!key)
        throw std::runtime_error("RSA key");
    X509 *cert = X509_new();
    // X.509 counts versions from zero, so 2 means v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), subject.serial);
    // Starting an hour in the past keeps the certificate valid for a reader whose clock is
    // slightly behind. The end is 365 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    addEntry(name, "CN", subject.commonName);
    addEntry(name, "SN", subject.surname);
    addEntry(name, "GN", subject.givenName);
    addEntry(name, "emailAddress", subject.email);
    addEntry(name, "1.2.643.100.4", subject.innLE);
    addEntry(name, "1.2.643.3.131.1.1", subject.inn);
    addEntry(name, "1.2.643.100.1", subject.ogrn);
    // Issuer equal to subject is what makes it self-signed. The name is copied, so the entries
    // must be in by now, and the signature comes last because it covers everything set before it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());

    BIO *certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    BIO *keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);

    SigningCertificate out;
    out.certPem = bioText(certBio);
    out.certFile = QDir(folder).filePath(baseName + QStringLiteral(".crt"));
    out.keyFile = QDir(folder).filePath(baseName + QStringLiteral(".key"));
    // The default serial 4660 gives "1234": upper-case hex with no prefix and no padding.
    out.serialHex = QString::number(subject.serial, 16).toUpper();
    writeFile(out.certFile, out.certPem, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
    writeFile(out.keyFile, bioText(keyBio), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    BIO_free(certBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

bool VerifyCmsSignature(const QByteArray &signatureBase64, const QByteArray &certPem,
                        const QByteArray *detachedContent, QByteArray *enclosed, QString *why)
{
    auto fail = [why](const QString &text) {
        if (why) {
            char buf[256] = {};
            ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
            *why = text + QStringLiteral(": ") + QString::fromUtf8(buf);
        }
        // Emptied even when why is null, so that a later call doesn't report an error left over
        // from this one.
        ERR_clear_error();
        return false;
    };
    const QByteArray der = QByteArray::fromBase64(signatureBase64);
    BIO *in = BIO_new_mem_buf(der.constData(), int(der.size()));
    CMS_ContentInfo *cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    if (!cms)
        return fail(QStringLiteral("not CMS"));
    const bool isDetached = CMS_is_detached(cms) == 1;
    // Refuses both mismatches: a detached signature with no content given, and an enclosing one
    // when content was given.
    if (isDetached != (detachedContent != nullptr)) {
        CMS_ContentInfo_free(cms);
        return fail(isDetached ? QStringLiteral("detached, data expected inside") : QStringLiteral("encloses data"));
    }
    BIO *certBio = BIO_new_mem_buf(certPem.constData(), int(certPem.size()));
    X509 *cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    X509_STORE *store = X509_STORE_new();
    // Being in the store makes the certificate its own trust anchor. The store takes its own
    // reference but the signers stack doesn't, which is why only the stack itself is freed below
    // and cert once more separately.
    X509_STORE_add_cert(store, cert);
    STACK_OF(X509) *signers = sk_X509_new_null();
    sk_X509_push(signers, cert);
    BIO *content = detachedContent ? BIO_new_mem_buf(detachedContent->constData(), int(detachedContent->size())) : nullptr;
    BIO *out = BIO_new(BIO_s_mem());
    const int ok = CMS_verify(cms, signers, store, content, out, CMS_BINARY);
    // Written on success only; for a detached signature it receives the detached content that was
    // checked.
    if (ok == 1 && enclosed)
        *enclosed = bioText(out);
    BIO_free(out);
    BIO_free(content);
    sk_X509_free(signers);
    X509_STORE_free(store);
    X509_free(cert);
    CMS_ContentInfo_free(cms);
    if (ok != 1)
        return fail(QStringLiteral("does not verify"));
    return true;
}

} // namespace kit
