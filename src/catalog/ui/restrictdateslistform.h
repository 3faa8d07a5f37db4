#pragma once

#include "catalog/cloudrecords.h"
#include "core/ui/baselistform.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

// The periods in which kinds of goods may not be sold ("Ограничения
// продаж"). Periods from the cloud are listed but not edited here.
class TRestrictDatesListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TRestrictDatesListForm(QWidget *parent = nullptr);

    TCloudSaleRestrictDate fRestrictDate;
    QDateEdit *FromDateEdit = nullptr;
    QTimeEdit *FromTimeEdit = nullptr;
    QDateEdit *ToDateEdit = nullptr;
    QTimeEdit *ToTimeEdit = nullptr;
    QLineEdit *AlcCodeEdit = nullptr;
    QCheckBox *AlcCheckBox = nullptr;
    QCheckBox *BeerCheckBox = nullptr;
    QCheckBox *NotAlcCheckBox = nullptr;
    QLineEdit *MessageEdit = nullptr;

protected:
    bool AddListItem() override;
    bool SaveItem(int itemCod) override;
    void EditItem(int itemCod) override;
    bool DeleteItem(int itemCod) override;
    void NewItem() override;
};
