#pragma once

#include "core/ui/baseform.h"

#include <memory>

class QLineEdit;
class QRadioButton;
class TEDIMain;

// "Регистрация абонента": the subscriber record of the selected
// certificate's organisation, prefilled from the certificate, stored when
// the form closes, and registered with the operator Platforma.
class TEDIRegisterForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TEDIRegisterForm(QWidget *parent = nullptr);
    ~TEDIRegisterForm() override;

    void RegisterButtonClick();
    TEDIMain &EDI() { return *m_edi; }

    QRadioButton *IPRadio = nullptr, *OOORadio = nullptr;
    QLineEdit *NameEdit = nullptr, *INNEdit = nullptr, *KPPEdit = nullptr, *OGRNEdit = nullptr, *TaxBranchEdit = nullptr,
              *LastNameEdit = nullptr, *FirstNameEdit = nullptr, *MiddleNameEdit = nullptr, *PositionEdit = nullptr,
              *PhoneEdit = nullptr, *EmailEdit = nullptr, *ZipEdit = nullptr, *StateEdit = nullptr, *CityEdit = nullptr,
              *StreetEdit = nullptr, *HouseEdit = nullptr, *ApartmentEdit = nullptr;
    QWidget *KPPLine = nullptr;
    class QPushButton *RegisterButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool FormClose() override;

private:
    void fillFields();
    void storeFields();

    std::unique_ptr<TEDIMain> m_edi;
    bool m_filled = false;
    bool m_registering = false;
};
