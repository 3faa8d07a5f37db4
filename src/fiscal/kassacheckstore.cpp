/*
 * Passes the registers' saves and payment lookups to the register database, choosing the module
 * anew on each call.
 */
#include "fiscal/kassacheckstore.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/log.h"

TDBKassaDataModule *TKassaCheckStore::module() const
{
    TDBKassaDataModule *kassa = m_kassa ? m_kassa : DBKassaDataModule;
    if (!kassa)
        Log().Error(QStringLiteral("Чек не сохранён: база данных кассы не открыта"), QStringLiteral("SaveCheck"));
    return kassa;
}

bool TKassaCheckStore::SaveCheck(TCheck &check, bool onlyStatus)
{
    TDBKassaDataModule *kassa = module();
    // module() has already logged a missing database, so this just returns false.
    return kassa && kassa->SaveCheck(check, onlyStatus);
}

bool TKassaCheckStore::SaveCheckRow(TCheck &check, TCheckRow &row)
{
    TDBKassaDataModule *kassa = module();
    return kassa && kassa->SaveCheckRow(check, row);
}

bool TKassaCheckStore::LoadPayList(int cod, TPayList &payList)
{
    // Repeats the lookup rather than calling module(), whose log message speaks of a failed save.
    TDBKassaDataModule *kassa = m_kassa ? m_kassa : DBKassaDataModule;
    if (!kassa)
        return false;
    TCheck stored;
    stored.Cod = cod;
    kassa->LoadCheckPayList(stored);
    // Replaces the caller's list entirely, even with an empty one; without a database it stays
    // untouched.
    payList = stored.PayList;
    return true;
}
