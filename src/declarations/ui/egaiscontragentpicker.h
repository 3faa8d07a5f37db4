#pragma once

#include <memory>

class TDBEGAISDataModule;
class TEGAISContragent;

// Picks one EGAIS organisation, as the EGAIS reference book does in choosing
// mode: true and the organisation loaded when the user confirms one; false,
// the object as it was, on cancel.
class IEGAISContragentPicker {
public:
    virtual ~IEGAISContragentPicker() = default;
    virtual bool GetContragent(TEGAISContragent &Contragent) = 0;
};

// Until the reference-book screen comes: a choice over the stored
// organisations by name, INN and KPP.
std::unique_ptr<IEGAISContragentPicker> NewEGAISContragentChoice(TDBEGAISDataModule &db);
