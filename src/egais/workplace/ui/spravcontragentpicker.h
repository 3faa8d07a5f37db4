#pragma once

#include "declarations/ui/egaiscontragentpicker.h"

#include <QPointer>

class QWidget;
class TEGAIS;
class TEGAISSpravForm;

// The declaration screen's shipper picker: the EGAIS reference book on its
// organisation list, in choosing mode, over the screen's EGAIS object.
class TSpravContragentPicker : public IEGAISContragentPicker {
public:
    TSpravContragentPicker(QWidget *Owner, TEGAIS &EGAIS);
    ~TSpravContragentPicker() override;
    bool GetContragent(TEGAISContragent &Contragent) override;

private:
    QPointer<TEGAISSpravForm> m_form;
};
