#pragma once

#include "fiscal/checkstore.h"

class TDBKassaDataModule;

// The registers' receipts go to the register database; installed for as
// long as the object lives, the previous store restored afterwards.
class TDBKassaCheckStore : public ICheckStore {
public:
    explicit TDBKassaCheckStore(TDBKassaDataModule &kassa);
    ~TDBKassaCheckStore() override;
    TDBKassaCheckStore(const TDBKassaCheckStore &) = delete;
    TDBKassaCheckStore &operator=(const TDBKassaCheckStore &) = delete;

    bool SaveCheck(TCheck &check, bool onlyStatus) override;

private:
    TDBKassaDataModule &m_kassa;
    ICheckStore *m_previous = nullptr;
};
