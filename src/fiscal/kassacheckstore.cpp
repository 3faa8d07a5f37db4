#include "fiscal/kassacheckstore.h"

#include "catalog/dbkassadatamodule.h"
#include "core/log.h"

bool TKassaCheckStore::SaveCheck(TCheck &check, bool onlyStatus)
{
    if (!DBKassaDataModule) {
        Log().Error(QStringLiteral("Чек не сохранён: база данных кассы не открыта"), QStringLiteral("SaveCheck"));
        return false;
    }
    return DBKassaDataModule->SaveCheck(check, onlyStatus);
}
