/*
 * Resets a restriction period to its blank state.
 */
#include "catalog/cloudsalerestrictdate.h"

void TCloudSaleRestrictDate::Clear()
{
    Cod = 0;
    fobjectId.clear();
    // One clock reading keeps both ends equal.
    const QDateTime now = QDateTime::currentDateTime();
    fFromDate = now;
    fToDate = now;
    fProductTypes = QStringLiteral("000");
    falcCode.clear();
    fMessage.clear();
}
