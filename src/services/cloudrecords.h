#pragma once

#include "catalog/cloudproductinfo.h"
#include "catalog/cloudrecords.h"
#include "catalog/productinfo.h"
#include "core/settings/partnerinfo.h"
#include "services/cloudjson.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

// The records only the cloud client reads and writes; the catalogue keeps
// those the register database stores (catalog/cloudrecords.h).

// A supplier on the white list.
class TCloudWhiteFSRARID {
public:
    void Clear()
    {
        Cod = 0;
        fobjectId.clear();
        fpartnerCod.clear();
        fuserCod.clear();
        fFSRARID.clear();
    }
    int Cod = 0;
    QString fobjectId;
    QString fpartnerCod;
    QString fuserCod;
    QString fFSRARID;
    QString fINN;
    bool fAutoAccept = false;
    int fAutoAcceptDays = 0;
};

// Settings a partner publishes: ini text merged into the settings.
class TPartnerOptions {
public:
    QString fobjectId;
    QString fPartnerCod;
    QString fName;
    QString fUserCod;
    QString fOptions;
};

// The status report of an installation.
class TMonitorInfo {
public:
    QString fobjectId, fpartnerCod, fDistribCod, fuserCod, ffSRARID, falcoSalesPeriod, ffirm;
    QString ffrSerialNumber, ffrSerialNumber2, fversion, fuserinn, fuserkpp, ffn1SerialNumber, ffn2SerialNumber;
    QDateTime ffn1WalidUntil, ffn2WalidUntil, frsaWalidUntil, fgostWalidUntil;
    QString futmVersion;
    bool futmError = false;
    bool ffrError = false;
    QString ffrErrorMessage;
    int fdiscSpace = 0;
    QDateTime fegaisRestsDate;
    double fegaisRests1 = 0, fegaisRests2 = 0, fegaisRestsNegative = 0;
};

// The logged-in cloud user and the rights read at login.
struct TUserInfo {
    QString UserName, email, PartnerCod, DistribCod;
    bool Admin = false, CanEdit = false, CanCreate = false, Messages = false, RestrictSales = false,
         Actions = false;
    bool itsMultiPartner() const { return PartnerCod.isEmpty() || PartnerCod.contains(u';'); }
};

// Cloud records of one run, by object id.
using TProductInfoList = std::map<QString, std::unique_ptr<TProductInfo>>;

// The cloud form of each record.
namespace CloudTables {
const CloudJson::Table<TProductInfo> &ProductInfo();
const CloudJson::Table<TCloudProductInfo> &CloudProductInfo();
const CloudJson::Table<TCloudMessage> &Message();
const CloudJson::Table<TCloudAction> &Action();
const CloudJson::Table<TCloudSaleRestrictDate> &SaleRestrictDate();
const CloudJson::Table<TCloudWhiteFSRARID> &WhiteFSRARID();
const CloudJson::Table<TPartnerOptions> &PartnerOptions();
// Read only; the partner's master password is not among its members: the
// deployment's value stays the only one.
const CloudJson::Table<TPartnerInfo> &PartnerInfo();
const CloudJson::Table<TAlcoMRCInfo> &AlcoMRC();
const CloudJson::Table<TMonitorInfo> &Monitor();
} // namespace CloudTables
