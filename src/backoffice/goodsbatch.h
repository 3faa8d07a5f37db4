#pragma once

#include "core/db/transaction.h"

#include <QMutexLocker>
#include <QRecursiveMutex>
#include <optional>

namespace db {
class Connection;
}

// Goods written to the register database in transactions of a batch's size:
// the register's lock is held from a batch's first write to its commit, so no
// other writer waits on the database while holding it. What was committed
// stays after an error; an open batch not committed is rolled back.
class TGoodsBatch {
public:
    TGoodsBatch(db::Connection &aConnection, int aSize);

    // Before a write: the lock taken and a transaction begun when none is open.
    void Begin();
    // After a write: a full batch is committed.
    void Written();
    void Commit();

private:
    db::Connection &Connection;
    int Size;
    std::optional<QMutexLocker<QRecursiveMutex>> Lock;
    std::optional<db::Transaction> Tx;
    int Count = 0;
};
