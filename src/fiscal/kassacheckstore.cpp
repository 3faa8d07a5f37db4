#include "fiscal/kassacheckstore.h"

#include "catalog/dbkassadatamodule.h"
#include "core/log.h"

bool TKassaCheckStore::SaveCheck(TCheck &check, bool onlyStatus)
{
    TDBKassaDataModule *kassa = m_kassa ? m_kassa : DBKassaDataModule;
    if (!kassa) {
        Log().Error(QStringLiteral("Чек не сохранён: база данных кассы не открыта"), QStringLiteral("SaveCheck"));
        return false;
    }
    return kassa->SaveCheck(check, onlyStatus);
}
