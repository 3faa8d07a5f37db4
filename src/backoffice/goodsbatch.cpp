/*
 * Writes go between Begin and Written, and a final Commit closes an incomplete batch.
 */
#include "backoffice/goodsbatch.h"

#include "core/critical.h"

TGoodsBatch::TGoodsBatch(db::Connection &aConnection, int aSize) : Connection(aConnection), Size(aSize)
{
}

void TGoodsBatch::Begin()
{
    if (!Tx) {
        Lock.emplace(&Critical->DBKassaCriticalSection);
        Tx.emplace(Connection);
    }
}

void TGoodsBatch::Written()
{
    if (++Count >= Size)
        Commit();
}

void TGoodsBatch::Commit()
{
    if (Tx)
        Tx->commit();
    // Reset before the lock, so the transaction object is gone when others enter.
    Tx.reset();
    Lock.reset();
    Count = 0;
}
