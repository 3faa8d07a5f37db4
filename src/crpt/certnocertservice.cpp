#include "crpt/certnocertservice.h"

#include "core/settings/options.h"

TCertNoCertService::TCertNoCertService()
{
    TCertInfo info;
    info.INN = Options->LastCertificateINN();
    SetCertInfo(info);
}

QString TCertNoCertService::SelectedSertificateInfo()
{
    return QStringLiteral("Без сертификата. ИНН: ") + Options->LastCertificateINN();
}
