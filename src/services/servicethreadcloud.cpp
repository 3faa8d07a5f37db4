// The cloud hour of the service thread: the partner's contacts, minimum
// alcohol prices, messages, settings, price actions, sale bans and the
// supplier white list, and the retail chain's reference pulls.
#include "services/servicethread.h"

#include "catalog/dbkassadatamodule.h"
#include "core/log.h"
#include "core/settings/meminifile.h"
#include "core/settings/optionscatalogue.h"
#include "core/settings/options.h"
#include "core/settings/partnerinfo.h"
#include "core/settings/sqliteinifile.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaispartnerhooks.h"
#include "services/cloudrecords.h"
#include "services/syncdatamodule.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

const QString Tag = QStringLiteral("ServiceTh");

// Moves each record into its own heap object, the form the Save calls are given. The passed list
// is left with moved-from records and must not be read afterwards.
template <class R> std::vector<std::unique_ptr<R>> owned(std::vector<R> &list)
{
    std::vector<std::unique_ptr<R>> out;
    out.reserve(list.size());
    for (R &r : list)
        out.push_back(std::make_unique<R>(std::move(r)));
    return out;
}

} // namespace

void TServiceThread::MergeSettingsText(const QString &text, const QString &logTag)
{
    // This parse serves only the log: the loop changes no setting, and the import at the end gets
    // the whole text. The lines are logged first, so they appear even if the import throws.
    TMemIniFile source;
    source.SetText(text);
    QStringList sections, idents;
    source.ReadSections(sections);
    for (const QString &section : sections) {
        // The stripped name is used for the checks and the log, while keys are read under the
        // section name as the text has it.
        const QString target = TSQLiteIniFile::StrippedSection(section);
        if (target.isEmpty())
            continue;
        source.ReadSection(section, idents);
        for (const QString &ident : idents) {
            if (IsImportProtectedOptionKey(target, ident))
                continue;
            const QString value = IsSecretOptionKey(ident) ? QStringLiteral("***")
                                                           : source.ReadString(section, ident, QString());
            Log().Info(QStringLiteral("Настройка [") + target + QStringLiteral("] ") + ident + u'=' + value, logTag);
        }
    }
    // The settings' own import drops what no outside text may set.
    Options->LoadFromText(text);
}

void TServiceThread::UpdatePartnerInfo()
{
    TSyncDataModule cloud;
    cloud.SetTimeout(CloudTimeoutMs);
    TPartnerInfo info;
    // The deployment's master password stays: the cloud's is never taken.
    Options->LoadPartnerInfo(info);
    // The call works on a record already filled from the settings. If it fails, that record is
    // dropped and nothing is saved.
    if (!cloud.GetPartnerInfo(Options->PartnerCod(), info))
        return;
    Options->SavePartnerInfo(info);
    // The shared Options->PartnerInfo is reloaded on the main thread, by a call queued only after
    // the save.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { if (Options && Options->PartnerInfo) Options->LoadPartnerInfo(*Options->PartnerInfo); },
                                  Qt::QueuedConnection);
}

void TServiceThread::UpdatePartnerData()
{
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TSyncDataModule cloud;
    cloud.SetTimeout(CloudTimeoutMs);
    // The price list depends on these two settings alone, so it is updated even when the partner
    // code is empty.
    if (Options->UseEGAIS() && Options->CheckAlcoMRC())
        UpdateAlcoMRC(kassa, cloud);
    CheckStop();
    // Copied before UpdatePartnerOptions merges new settings, so the check after it uses the code
    // this run began with.
    const QString partner = Options->PartnerCod();
    if (partner.isEmpty())
        return;
    UpdatePartnerMessages(kassa, cloud);
    CheckStop();
    UpdatePartnerOptions(cloud);
    // For this partner the run ends after messages and settings; Pass then calls LoadVeskadoData
    // if FSRARID and KassaINN are filled.
    if (partner == QString::fromUtf8(PARTNER_VESKADO))
        return;
    CheckStop();
    UpdatePartnerActions(kassa, cloud);
    CheckStop();
    UpdateSaleRestrictDates(kassa, cloud);
    CheckStop();
    UpdateWhiteFSRARIDList(cloud);
}

void TServiceThread::UpdateAlcoMRC(TDBKassaDataModule &kassa, TSyncDataModule &cloud)
{
    const QString tag = QStringLiteral("UpdateAlcoMRC");
    Log().Info(QStringLiteral("Обновление списка МРЦ на алкоголь"), tag);
    QDateTime server;
    if (!cloud.GetServerParam(QStringLiteral("MRCDate"), server)) {
        Log().Error(QStringLiteral("Не получена дата списка МРЦ!"), tag);
        return;
    }
    server = server.toLocalTime();
    const QDateTime last = Options->LastAlcoMRCUpdate();
    // Compared in whole seconds: 10:00:00.400 and 10:00:00.000 count as the same date. Any other
    // difference, an older server date included, loads the list again, and so does a missing
    // stored date.
    if (last.isValid() && last.toSecsSinceEpoch() == server.toSecsSinceEpoch()) {
        Log().Info(QStringLiteral("Обновление МРЦ на алкоголь не требуется"), tag);
        return;
    }
    Log().Info(QStringLiteral("Есть обновление МРЦ на алкоголь"), tag);
    std::vector<TAlcoMRCInfo> list;
    if (!cloud.GetAlcoMRCInfoList(list) || list.empty())
        return;
    kassa.SaveAlcoMRCList(owned(list));
    Log().Info(QStringLiteral("Обновление МРЦ на алкоголь выполнено"), tag);
    // Stored last, and it is the server's date, not the local clock. A failed or empty list
    // returns before this line, so the next run tries again.
    Options->SetLastAlcoMRCUpdate(server);
}

void TServiceThread::UpdatePartnerMessages(TDBKassaDataModule &kassa, TSyncDataModule &cloud)
{
    Log().Info(QStringLiteral("Обновление списка сообщений от партнера"), Tag);
    std::vector<TCloudMessage> list;
    if (cloud.GetNewCloudMessages(Options->PartnerCod(), Options->UserCod(), list) && !list.empty()) {
        kassa.SaveCloudMessagesList(owned(list));
        Options->SetLastCloudMessagesUpdate(Now());
    }
    // Counted whether or not the fetch brought anything, so messages left unread are announced
    // again on later runs.
    if (kassa.GetMessagesNotReadedCount() > 0)
        Queue(onShowCloudMessages);
}

void TServiceThread::UpdatePartnerOptions(TSyncDataModule &cloud)
{
    Log().Info(QStringLiteral("Обновление настроек партнера"), Tag);
    std::vector<TPartnerOptions> list;
    if (!cloud.GetPartnerOptionsList(Options->PartnerCod(), Options->UserCod(), list))
        return;
    for (const TPartnerOptions &record : list) {
        if (record.fOptions.isEmpty())
            continue;
        // Each record has its own try, so one that fails to merge does not keep the rest from
        // being applied.
        try {
            MergeSettingsText(record.fOptions, Tag);
        } catch (const std::exception &e) {
            Log().Error(QStringLiteral("Ошибка загрузки настроек партнера: ") + QString::fromUtf8(e.what()),
                        QStringLiteral("UpdatePartnerOptions"));
        }
    }
}

void TServiceThread::UpdatePartnerActions(TDBKassaDataModule &kassa, TSyncDataModule &cloud)
{
    Log().Info(QStringLiteral("Обновление списка акций от партнера"), Tag);
    std::vector<TCloudAction> list;
    // An empty list is handed to the save too, unlike messages and minimum prices, where an empty
    // list is skipped.
    if (cloud.GetCloudActions(Options->PartnerCod(), Options->UserCod(), list))
        kassa.SaveCloudActionsList(owned(list));
}

void TServiceThread::UpdateSaleRestrictDates(TDBKassaDataModule &kassa, TSyncDataModule &cloud)
{
    Log().Info(QStringLiteral("Обновление списка запрещенных дат продаж"), Tag);
    std::vector<TCloudSaleRestrictDate> list;
    if (cloud.GetCloudRestrictDateList(Options->PartnerCod(), Options->UserCod(), list))
        kassa.SaveCloudSaleRestrictDateList(owned(list));
}

void TServiceThread::UpdateWhiteFSRARIDList(TSyncDataModule &cloud)
{
    TDBEGAISDataModule egais;
    egais.ConnectDB(false);
    std::vector<TCloudWhiteFSRARID> list;
    if (!cloud.GetCloudWhiteFSRARIDList(Options->PartnerCod(), Options->UserCod(), list))
        return;
    std::vector<TCloudWhiteFSRARIDEntry> entries;
    entries.reserve(list.size());
    // The values are matched by position, so their order must follow the fields of
    // TCloudWhiteFSRARIDEntry.
    for (const TCloudWhiteFSRARID &r : list)
        entries.push_back({r.Cod, r.fobjectId, r.fpartnerCod, r.fuserCod, r.fFSRARID, r.fINN, r.fAutoAccept,
                           r.fAutoAcceptDays});
    egais.SaveWhiteFSRARIDList(entries);
}

void TServiceThread::LoadVeskadoData()
{
    if (Options->FSRARID().isEmpty())
        return;
    std::unique_ptr<IVeskadoDataModule> chain = CreateVeskadoDataModule();
    if (!chain)
        return;
    // An error thrown by one of these calls skips the rest; Pass logs it and comes back in the
    // next cloud hour.
    chain->GetServiceInfo();
    chain->GetPromo();
    chain->GetWhiteList();
    chain->GetShedule();
    chain->GetTaskPrint();
}
