#pragma once

class TCheck;
class TCheckRow;
class TPayList;

// Where the registers store their receipts: the register database's
// SaveCheck. The program installs it; without one nothing is stored and
// the save reports false, so no receipt passes for stored.
class ICheckStore {
public:
    virtual ~ICheckStore() = default;
    virtual bool SaveCheck(TCheck &check, bool onlyStatus) = 0;
    // The receipt after one of its rows was added or changed: a store that
    // can writes the header and that row only, else the whole receipt.
    virtual bool SaveCheckRow(TCheck &check, TCheckRow &) { return SaveCheck(check, false); }
    // The stored payments of the receipt with that key; false when the
    // store cannot read them.
    virtual bool LoadPayList(int, TPayList &) { return false; }
};

ICheckStore *CheckStore();
// Returns the store it replaces; null removes it.
ICheckStore *SetCheckStore(ICheckStore *store);
