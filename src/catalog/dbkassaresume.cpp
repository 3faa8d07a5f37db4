// Receipts a closing left between the register's answer and their last effect.
#include "catalog/dbkassadatamodule.h"
#include "core/db/query.h"
#include "core/settings/options.h"

// Receipts with no register number (null or 0) are returned along with this register's own; those
// of another register are left to it. The keys come in ascending order, and an empty result means
// nothing is pending.
std::vector<int> TDBKassaDataModule::GetPrintedChecksWithPendingEffects()
{
    db::Query q(KassaDatabase, QStringLiteral("select Cod from CheckData where StatusCod = :StatusCod and "
                                              "PrintIntent = :PrintIntent and (KassaNumber is null or "
                                              "KassaNumber = 0 or KassaNumber = :KassaNumber) order by Cod"));
    q.bind("StatusCod", int(csDone));
    q.bind("PrintIntent", true);
    q.bind("KassaNumber", Options->KassaNumber());
    std::vector<int> cods;
    while (q.next())
        cods.push_back(q[0].toInt());
    return cods;
}
