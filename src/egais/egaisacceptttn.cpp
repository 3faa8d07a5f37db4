/*
 * Answers waiting waybills without a user: it accepts old ones from white-listed shippers and, if
 * the option is on, rejects those from other shippers. Each loaded document passes a filter, then
 * a decision, then SendTTNAct; its new status is saved only after the act was sent, so a failed
 * send leaves the stored waybill as it was.
 */
#include "egais/egais.h"

#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"

#include <cstdlib>

void TEGAIS::AcceptOldTTN(int aDays)
{
    TEGAISDOCList waiting;
    DBDataModule().LoadDocsList(FSRARID(), waiting, 0, 0);
    const QDateTime now = Now();
    for (auto &doc : waiting) {
        auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get());
        if (!ttn || ttn->RegID.isEmpty() || !(ttn->DocDate < now))
            continue;
        // Whole days, the remainder dropped: a waybill 3 days and 5 hours old has age 3, which
        // meets a limit of 3 but not of 4.
        const qint64 age = std::llabs(ttn->DocDate.secsTo(now)) / 86400;
        int days = -1;
        bool answer = false, accept = false;
        QString comment;
        // A limit of the white-list entry wins over aDays; days below 0 means the entry has none.
        // A negative aDays then switches acceptance off. The rejection branch has no age test.
        if (DBDataModule().isShipperInWhiteList(ttn->Shipper.ClientRegId, ttn->Shipper.INN, days)) {
            if (days >= 0 && age >= days) {
                answer = accept = true;
                comment = QStringLiteral("Автоматическое подтверждение по белому списку.");
            } else if (days < 0 && aDays >= 0 && age >= aDays) {
                answer = accept = true;
                comment = QStringLiteral("Автоматическое подтверждение.");
            }
        } else if (Options->AutoEGAISTTNCancel()) {
            answer = true;
            comment = QStringLiteral("Автоматическое отклонение. Поставщик не разрешен администратором.");
        }
        if (!answer || !SendTTNAct(accept, *ttn, comment, nullptr))
            continue;
        ttn->TTNActStatus = accept ? TEGAISActStatus::ConfirmSended : TEGAISActStatus::RejectSended;
        ttn->EGAISStatus = TEGAISStatus::Nothing;
        DBDataModule().SaveDoc(FSRARID(), *ttn, true);
    }
}
