#include "crpt/certservice.h"

#include "core/settings/options.h"
#include "crpt/certnocertservice.h"
#include "crpt/certstoreservice.h"

#include <QFile>

#include <stdexcept>

TCertService *CertService = nullptr;

TCertInfo TCertService::CertInfo() const
{
    QMutexLocker lock(&m_lock);
    return fCertInfo;
}

void TCertService::SetCertInfo(const TCertInfo &info)
{
    QMutexLocker lock(&m_lock);
    fCertInfo = info;
}

bool TCertService::SelectSertificate(const QString &)
{
    return false;
}

QString TCertService::SelectedSertificateInfo()
{
    return QString();
}

QString TCertService::SignData(const QString &, bool, bool, bool)
{
    return QString();
}

QString TCertService::SignFile(const QString &aFileName, bool detached, bool encodeBase64)
{
    QFile f(aFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не удалось открыть файл %1: %2").arg(aFileName, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(aFileName, f.errorString()).toStdString());
    return SignData(QString::fromLatin1(bytes.toBase64()), true, detached, encodeBase64);
}

QString TCertService::SignStream(QIODevice &InputStream, QIODevice *, bool detached, bool encodeBase64)
{
    const QByteArray bytes = InputStream.read(InputStream.size());
    return SignData(QString::fromLatin1(bytes.toBase64()), true, detached, encodeBase64);
}

QString TCertService::SignHash(const QString &, bool)
{
    return QString();
}

QString TCertService::Decrypt(const QString &)
{
    return QString();
}

std::unique_ptr<TCertService> CreateCertService()
{
    if (Options->CryptoKeyType() == -1)
        return std::make_unique<TCertNoCertService>();
    return std::make_unique<TCertStoreService>(Options->CertStoreDir());
}
