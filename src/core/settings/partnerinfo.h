#pragma once

#include <QString>

// A partner's contacts: filled from the settings section PARTNER or from the
// cloud's partner records.
class TPartnerInfo {
public:
    QString fPartnerCod;
    QString fPartnerName;
    QString fPayLink;
    QString fUpdateDownloadLink;
    QString fSupportMail;
    QString fSupportInfo;
    QString fPartnerSite;
    QString fSuperPass;
};
