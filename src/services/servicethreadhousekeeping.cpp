// The daily housekeeping of the service thread (old XML and log files, the
// scheduled backup) and the retail chain's shift upload.
#include "services/servicethread.h"

#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/egaispartnerhooks.h"
#include "program/maindatamodule.h"
#include "program/maindbdatamodule.h"

void TServiceThread::DoDailyMaintenance()
{
    if (DateTimeUtils::daysBetween(Now(), Options->LastDBReserv()) < 1)
        return;
    const QDateTime now = Now();
    TMainDataModule::DeleteOldFiles(Options->WorkPath() + QStringLiteral("XML"), QStringLiteral("*.xml"), 400, now);
    TMainDataModule::DeleteOldFiles(Options->WorkPath() + QStringLiteral("Logs"), QStringLiteral("*.*"), 370, now);
    // The backup stores the new MAIN/LastDBReserv.
    TMainDBDataModule().MakeSheduledDBReserv(QString());
}

void TServiceThread::SendVeskadoSmenaData()
{
    std::unique_ptr<IVeskadoDataModule> chain = CreateVeskadoDataModule();
    if (chain)
        chain->SendSmenaData();
}
