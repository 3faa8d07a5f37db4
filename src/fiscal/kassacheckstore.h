#pragma once

#include "fiscal/checkstore.h"

// The program's receipt store: the register database's SaveCheck. A register
// saving while the database is not open (start-up, shutdown) stores nothing
// and reports false.
class TKassaCheckStore : public ICheckStore {
public:
    bool SaveCheck(TCheck &check, bool onlyStatus) override;
};
