/*
 * Holds one process-wide store pointer, swapped atomically; the store is not owned here.
 */
#include "fiscal/checkstore.h"

#include <atomic>

namespace {
std::atomic<ICheckStore *> g_store{nullptr};
}

ICheckStore *CheckStore()
{
    return g_store.load();
}

ICheckStore *SetCheckStore(ICheckStore *store)
{
    return g_store.exchange(store);
}
