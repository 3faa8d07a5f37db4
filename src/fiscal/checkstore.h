#pragma once

class TCheck;

// Where the registers store their receipts: the register database's
// SaveCheck. The program installs it; without one nothing is stored and
// the save reports false, so no receipt passes for stored.
class ICheckStore {
public:
    virtual ~ICheckStore() = default;
    virtual bool SaveCheck(TCheck &check, bool onlyStatus) = 0;
};

ICheckStore *CheckStore();
// Returns the store it replaces; null removes it.
ICheckStore *SetCheckStore(ICheckStore *store);
