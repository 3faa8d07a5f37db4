// The status report of the service thread and the retail chain's status and
// task exchange.
#include "services/servicethread.h"

#include "core/datetimeutils.h"
#include "core/fileutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/egaispartnerhooks.h"
#include "services/cloudrecords.h"
#include "services/syncdatamodule.h"

namespace {

// Gives the zero date both for an empty section, as when no register serial number is set, and for
// a key that is missing.
QDateTime dateOf(const QString &section, const char *key)
{
    if (section.isEmpty())
        return DateTimeUtils::zeroDateTime();
    return Options->ReadDateTime(section, QString::fromLatin1(key), DateTimeUtils::zeroDateTime());
}

} // namespace

// Gathers the report from settings alone, apart from the free disk space; no register or UTM is
// asked here. The settings sections are named by the register's serial number or by the FSRARID,
// so each block is read only when its name is known.
bool TServiceThread::SendMonitoringInfo()
{
    TMonitorInfo info;
    const QString fsrarid = Options->FSRARID();
    const QString fr1 = Options->FRSerialNumber();
    const QString fr2 = Options->FRSerialNumber2();
    info.fobjectId = Options->MonitorObjectId();
    info.fpartnerCod = Options->PartnerCod();
    info.fuserCod = Options->UserCod();
    info.ffSRARID = fsrarid;
    // Sales allowed from 10:00 to 22:00 are reported as "10:00-22:00".
    info.falcoSalesPeriod = Options->AlcSaleFrom().toString(QStringLiteral("HH:mm")) + u'-' +
                            Options->AlcSaleTo().toString(QStringLiteral("HH:mm"));
    info.ffirm = Options->KassaName() + QStringLiteral(", ") + Options->KassaAdres();
    info.ffrSerialNumber = fr1;
    info.fversion = QString::fromUtf8(version);
    info.fuserinn = Options->KassaINN();
    info.fuserkpp = Options->KassaKPP();
    info.ffn1SerialNumber = Options->FNSerialNumber();
    info.ffn1WalidUntil = dateOf(fr1, "FNExpireDate");
    if (!fr2.isEmpty()) {
        info.ffrSerialNumber2 = fr2;
        info.ffn2SerialNumber = Options->FNSerialNumber2();
        info.ffn2WalidUntil = dateOf(fr2, "FNExpireDate");
    }
    if (!fsrarid.isEmpty()) {
        info.frsaWalidUntil = dateOf(fsrarid, "UTMPKIDate");
        info.fgostWalidUntil = dateOf(fsrarid, "UTMGOSTDate");
        info.futmVersion = Options->ReadString(fsrarid, QStringLiteral("UTMVersion"), QString());
        info.futmError = Options->ReadBool(fsrarid, QStringLiteral("UTMError"), false);
        info.fegaisRestsDate = dateOf(fsrarid, "RestsDate1");
        info.fegaisRests1 = Options->ReadString(fsrarid, QStringLiteral("Rests1Count"), QStringLiteral("0")).toDouble();
        info.fegaisRests2 = Options->ReadString(fsrarid, QStringLiteral("Rests2Count"), QStringLiteral("0")).toDouble();
        info.fegaisRestsNegative =
            Options->ReadString(fsrarid, QStringLiteral("RestsNegCount"), QStringLiteral("0")).toDouble();
    }
    if (!fr1.isEmpty()) {
        info.ffrError = Options->ReadBool(fr1, QStringLiteral("FRError"), false);
        info.ffrErrorMessage = Options->ReadString(fr1, QStringLiteral("FRErrorMessage"), QString());
    }
    info.fdiscSpace = int(DiskFreeMB(QStringLiteral("c:")));

    TSyncDataModule cloud;
    cloud.SetTimeout(CloudTimeoutMs);
    const bool sent = cloud.SendMonitoring(info);
    // The first report creates the cloud record and puts its id into info. Saving it makes later
    // reports update that record; without it each report would create another.
    if (!info.fobjectId.isEmpty())
        Options->SetMonitorObjectId(info.fobjectId);
    return sent;
}

// Does nothing when no chain module is created. The stop checks stand between the calls, so a stop
// does not have to wait for the whole exchange.
void TServiceThread::ExchangeVeskadoTasks()
{
    std::unique_ptr<IVeskadoDataModule> chain = CreateVeskadoDataModule();
    if (!chain)
        return;
    chain->SendMonitor();
    CheckStop();
    chain->GetTasks();
    CheckStop();
    chain->SendEGAISDocs();
    CheckStop();
    chain->GetMarksFromQueue();
}
