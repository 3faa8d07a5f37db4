#include "crpt/certstoreservice.h"

#include "core/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>

namespace {

std::atomic<ICertChooser *> chooserInstance{nullptr};

// Russian qualified certificates carry these in the subject.
constexpr const char *OidINN = "1.2.643.3.131.1.1";
constexpr const char *OidINNLE = "1.2.643.100.4";
constexpr const char *OidOGRN = "1.2.643.100.1";
constexpr const char *OidOGRNIP = "1.2.643.100.5";

QString opensslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QString();
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

QString subjectField(X509_NAME *name, int nid)
{
    const int pos = X509_NAME_get_index_by_NID(name, nid, -1);
    if (pos < 0)
        return QString();
    ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, pos));
    unsigned char *utf8 = nullptr;
    const int len = ASN1_STRING_to_UTF8(&utf8, data);
    if (len < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), len);
    OPENSSL_free(utf8);
    return text.trimmed();
}

QString subjectOid(X509_NAME *name, const char *oid)
{
    ASN1_OBJECT *obj = OBJ_txt2obj(oid, 1);
    if (!obj)
        return QString();
    const int pos = X509_NAME_get_index_by_OBJ(name, obj, -1);
    ASN1_OBJECT_free(obj);
    if (pos < 0)
        return QString();
    ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, pos));
    unsigned char *utf8 = nullptr;
    const int len = ASN1_STRING_to_UTF8(&utf8, data);
    if (len < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), len);
    OPENSSL_free(utf8);
    return text.trimmed();
}

X509 *readCertificate(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray pem = f.readAll();
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ERR_clear_error();
    return cert;
}

QByteArray derOf(X509 *cert)
{
    unsigned char *buf = nullptr;
    const int len = i2d_X509(cert, &buf);
    if (len <= 0)
        return QByteArray();
    QByteArray der(reinterpret_cast<const char *>(buf), len);
    OPENSSL_free(buf);
    return der;
}

bool keyFileIsPrivate(const QString &file)
{
    const QFileDevice::Permissions p = QFileInfo(file).permissions();
    return !(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                  QFileDevice::WriteOther | QFileDevice::ExeOther));
}

} // namespace

void SetCertChooser(ICertChooser *chooser)
{
    chooserInstance = chooser;
}

ICertChooser *CertChooser()
{
    return chooserInstance;
}

struct TCertStoreService::Entry {
    QString certFile;
    QString keyFile;
    TCertInfo info;
};

struct TCertStoreService::Keys {
    X509 *cert = nullptr;
    EVP_PKEY *key = nullptr;
    ~Keys()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TCertStoreService::TCertStoreService(const QString &storeFolder) : m_folder(storeFolder) {}

TCertStoreService::~TCertStoreService()
{
    delete m_keys;
}

TCertInfo TCertStoreService::InfoOfCertificate(const QByteArray &der)
{
    TCertInfo info;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *cert = d2i_X509(nullptr, &p, long(der.size()));
    if (!cert) {
        ERR_clear_error();
        return info;
    }
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
    if (bn) {
        char *hex = BN_bn2hex(bn);
        info.Serial = QString::fromLatin1(hex).toUpper();
        OPENSSL_free(hex);
        BN_free(bn);
    }
    X509_NAME *subject = X509_get_subject_name(cert);
    // An organisation's INN (10 digits) first; a person's INN field may hold
    // it too, padded with "00".
    info.INN = subjectOid(subject, OidINNLE);
    if (info.INN.isEmpty()) {
        info.INN = subjectOid(subject, OidINN);
        if (info.INN.size() == 12 && info.INN.startsWith(QLatin1String("00")))
            info.INN = info.INN.mid(2);
    }
    info.OGRN = subjectOid(subject, OidOGRN);
    if (info.OGRN.isEmpty())
        info.OGRN = subjectOid(subject, OidOGRNIP);
    info.LastName = subjectField(subject, NID_surname);
    const QStringList given = subjectField(subject, NID_givenName).split(u' ', Qt::SkipEmptyParts);
    info.FirstName = given.value(0);
    info.MiddleName = given.mid(1).join(u' ');
    info.Name = subjectField(subject, NID_commonName);
    info.email = subjectField(subject, NID_pkcs9_emailAddress);
    info.FingerPrint = QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha1).toHex()).toUpper();
    info.CertContainer = QString::fromLatin1(der.toBase64());
    X509_free(cert);
    return info;
}

QList<TCertStoreService::Entry> TCertStoreService::entries() const
{
    QList<Entry> out;
    if (m_folder.isEmpty())
        return out;
    const QDir dir(m_folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.crt"), QStringLiteral("*.pem")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : files) {
        const QString certFile = dir.filePath(name);
        X509 *cert = readCertificate(certFile);
        if (!cert)
            continue;
        Entry e;
        e.certFile = certFile;
        e.keyFile = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".key"));
        e.info = InfoOfCertificate(derOf(cert));
        X509_free(cert);
        out << e;
    }
    return out;
}

QList<TCertInfo> TCertStoreService::Certificates() const
{
    QList<TCertInfo> out;
    for (const Entry &e : entries())
        out << e.info;
    return out;
}

QString TCertStoreService::LastError() const
{
    QMutexLocker lock(&m_signLock);
    return m_lastError;
}

bool TCertStoreService::SelectSertificate(const QString &aSerial)
{
    const QList<Entry> all = entries();
    int chosen = -1;
    if (aSerial.trimmed().isEmpty()) {
        ICertChooser *chooser = CertChooser();
        QList<TCertInfo> infos;
        for (const Entry &e : all)
            infos << e.info;
        if (chooser && !infos.isEmpty())
            chosen = chooser->ChooseCertificate(infos);
    } else {
        for (int i = 0; i < all.size(); ++i)
            if (all[i].info.Serial.compare(aSerial.trimmed(), Qt::CaseInsensitive) == 0)
                chosen = i;
    }
    auto fail = [this](const QString &text) {
        QMutexLocker lock(&m_signLock);
        m_lastError = text;
        Log().Error(text, QStringLiteral("CertService"));
        return false;
    };
    if (chosen < 0 || chosen >= all.size())
        return fail(aSerial.isEmpty() ? QStringLiteral("Сертификат не выбран")
                                      : QStringLiteral("Сертификат с серийным номером %1 не найден").arg(aSerial));
    const Entry &e = all[chosen];
    if (!QFileInfo::exists(e.keyFile))
        return fail(QStringLiteral("Не найден закрытый ключ сертификата: %1").arg(e.keyFile));
    if (!keyFileIsPrivate(e.keyFile))
        return fail(QStringLiteral("Закрытый ключ доступен другим пользователям, он не используется: %1").arg(e.keyFile));
    QFile kf(e.keyFile);
    if (!kf.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Не удалось прочитать закрытый ключ: %1").arg(e.keyFile));
    const QByteArray pem = kf.readAll();
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    X509 *cert = readCertificate(e.certFile);
    if (!key || !cert || X509_check_private_key(cert, key) != 1) {
        EVP_PKEY_free(key);
        X509_free(cert);
        ERR_clear_error();
        return fail(QStringLiteral("Закрытый ключ не подходит к сертификату: %1").arg(e.certFile));
    }
    auto *keys = new Keys;
    keys->cert = cert;
    keys->key = key;
    {
        QMutexLocker lock(&m_signLock);
        delete m_keys;
        m_keys = keys;
        m_lastError.clear();
    }
    SetCertInfo(e.info);
    return true;
}

QString TCertStoreService::SelectedSertificateInfo()
{
    const TCertInfo info = CertInfo();
    if (info.Serial.isEmpty())
        return QString();
    return info.Name + QStringLiteral(". ИНН: ") + info.INN;
}

QString TCertStoreService::SignData(const QString &aData, bool itsBASE64, bool detached, bool encodeBase64)
{
    const QByteArray data = itsBASE64 ? QByteArray::fromBase64(aData.toLatin1()) : aData.toUtf8();
    QMutexLocker lock(&m_signLock);
    if (!m_keys)
        return QString();
    BIO *in = BIO_new_mem_buf(data.constData(), int(data.size()));
    unsigned flags = CMS_BINARY;
    if (detached)
        flags |= CMS_DETACHED;
    CMS_ContentInfo *cms = CMS_sign(m_keys->cert, m_keys->key, nullptr, in, flags);
    BIO_free(in);
    if (!cms) {
        m_lastError = QStringLiteral("Ошибка подписи: ") + opensslError();
        return QString();
    }
    BIO *out = BIO_new(BIO_s_mem());
    QByteArray der;
    if (i2d_CMS_bio(out, cms) == 1) {
        char *p = nullptr;
        const long len = BIO_get_mem_data(out, &p);
        der = QByteArray(p, int(len));
    }
    BIO_free(out);
    CMS_ContentInfo_free(cms);
    ERR_clear_error();
    if (der.isEmpty())
        return QString();
    return encodeBase64 ? QString::fromLatin1(der.toBase64()) : QString::fromLatin1(der);
}
