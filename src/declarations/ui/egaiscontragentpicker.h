#pragma once

#include <functional>
#include <memory>

class QWidget;
class TEGAIS;
class TEGAISContragent;

// Picks one EGAIS organisation, as the EGAIS reference book does in choosing
// mode: true and the organisation loaded when the user confirms one; false,
// the object as it was, on cancel.
class IEGAISContragentPicker {
public:
    virtual ~IEGAISContragentPicker() = default;
    virtual bool GetContragent(TEGAISContragent &Contragent) = 0;
};

// The reference book's organisation picker over a screen's EGAIS object. The
// book's screens link above this library, so the program sets it; unset, no
// organisation can be picked.
using TEGAISContragentPickerMaker = std::function<std::unique_ptr<IEGAISContragentPicker>(QWidget *Owner, TEGAIS &EGAIS)>;
TEGAISContragentPickerMaker &EGAISContragentPickerMaker();
