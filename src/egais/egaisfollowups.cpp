/*
 * Acts on the content of EGAIS replies, using XMLDataModule() to read them and DBDataModule() to
 * look up and save documents under FSRARID(). Waybills named in a reply are sought in the
 * database, and a missing one is handed by its registration id to another ResendTTN overload.
 */
#include "egais/egais.h"

#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

void TEGAIS::LoadReplyBarcodes(TEGAISDOC &aDoc)
{
    TEGAISDOCList answers;
    XMLDataModule().ParseReplyBarcode(aDoc, answers);
    for (auto &answer : answers)
        if (auto *query = dynamic_cast<TEGAISQueryBarcode *>(answer.get()))
            DBDataModule().SaveQueryBarcode(FSRARID(), *query, true);
}

bool TEGAIS::ResendTTN(TEGAISDOC &aDoc)
{
    if (aDoc.DocType != 16)
        return false;
    TEGAISDOCList listed;
    XMLDataModule().ParseReplyNATTN(aDoc, listed);
    const QDateTime from = Options->EGAISOldTTNLoadDate();
    for (const auto &entry : listed) {
        // The cutoff applies only when the option holds a valid date; a waybill dated exactly at
        // it is still handled.
        if (from.isValid() && entry->DocDate < from)
            continue;
        TEGAISDOCList stored;
        DBDataModule().LoadTTNList(FSRARID(), stored, entry->RegID);
        if (stored.empty()) {
            ResendTTN(entry->RegID, nullptr);
            continue;
        }
        for (auto &doc : stored) {
            if (auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get())) {
                ttn->TTNActStatus = TEGAISActStatus::New;
                ttn->EGAISStatus = TEGAISStatus::Nothing;
                DBDataModule().SaveDoc(FSRARID(), *ttn, true);
            }
        }
    }
    TEGAISDOCList inWork;
    // Queried after the loop above, so the statuses reset there have already gone through SaveDoc.
    DBDataModule().LoadDocsList(FSRARID(), inWork, 0, 1);
    for (auto &doc : inWork) {
        if (auto *ttn = dynamic_cast<TEGAISTTN *>(doc.get())) {
            ttn->EGAISStatus = TEGAISStatus::Done;
            DBDataModule().SaveDoc(FSRARID(), *ttn, true);
        }
    }
    return false;
}

void TEGAIS::ResendTTNFromForm2History(TEGAISDOC &aDoc, IEGAISFeedback *aOwner)
{
    if (aDoc.DocType != 32)
        return;
    TEGAISRests history;
    history.XML = aDoc.XML;
    XMLDataModule().ParseReplyFormBHistory(history);
    // Walks from the end, so the last WayBillAct row decides: with rows A and then B of that type
    // only B is looked up, and the return ends the search even when B is already stored.
    for (auto it = history.Rows.rbegin(); it != history.Rows.rend(); ++it) {
        const auto *row = dynamic_cast<const TEGAISFormBHistoryRow *>(it->get());
        if (!row || row->DocType != QLatin1String("WayBillAct"))
            continue;
        TEGAISDOCList stored;
        DBDataModule().LoadTTNList(FSRARID(), stored, row->DocId);
        if (stored.empty())
            ResendTTN(row->DocId, aOwner);
        return;
    }
}
