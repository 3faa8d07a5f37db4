/*
 * Makes itself the current check store and restores the earlier one on destruction, so nested
 * stores must be destroyed in reverse order.
 */
#include "sale/dbkassacheckstore.h"

#include "catalog/dbkassadatamodule.h"

TDBKassaCheckStore::TDBKassaCheckStore(TDBKassaDataModule &kassa) : m_kassa(kassa)
{
    m_previous = SetCheckStore(this);
}

TDBKassaCheckStore::~TDBKassaCheckStore()
{
    SetCheckStore(m_previous);
}

bool TDBKassaCheckStore::SaveCheck(TCheck &check, bool onlyStatus)
{
    return m_kassa.SaveCheck(check, onlyStatus);
}
