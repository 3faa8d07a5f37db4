#pragma once

#include "fiscal/checkstore.h"

class TDBKassaDataModule;

// The registers' receipt store over the register database. Made without a
// module it uses the program's DBKassaDataModule, looked up at each save: a
// register saving while that database is not open (start-up, shutdown)
// stores nothing and reports false.
class TKassaCheckStore : public ICheckStore {
public:
    explicit TKassaCheckStore(TDBKassaDataModule *kassa = nullptr) : m_kassa(kassa) {}
    bool SaveCheck(TCheck &check, bool onlyStatus) override;
    bool SaveCheckRow(TCheck &check, TCheckRow &row) override;
    bool LoadPayList(int cod, TPayList &payList) override;

private:
    TDBKassaDataModule *module() const;
    TDBKassaDataModule *m_kassa;
};

// A store over one module, installed for its lifetime; the store before it
// comes back afterwards (tests, tools).
class TInstalledKassaCheckStore : public TKassaCheckStore {
public:
    explicit TInstalledKassaCheckStore(TDBKassaDataModule *kassa) : TKassaCheckStore(kassa), m_previous(SetCheckStore(this)) {}
    ~TInstalledKassaCheckStore() override { SetCheckStore(m_previous); }
    TInstalledKassaCheckStore(const TInstalledKassaCheckStore &) = delete;
    TInstalledKassaCheckStore &operator=(const TInstalledKassaCheckStore &) = delete;

private:
    ICheckStore *m_previous;
};
