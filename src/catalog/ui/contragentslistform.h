#pragma once

#include "catalog/contragent.h"
#include "core/ui/baselistform.h"

class QComboBox;
class QLineEdit;

// The partners: a searchable list and a card to create, edit and delete
// one; as a picker (SelectItem) it hands the chosen partner's key back.
class TContragentsListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TContragentsListForm(QWidget *parent = nullptr);
    ~TContragentsListForm() override;

    QLineEdit *ShortNameEdit = nullptr;
    QLineEdit *FullNameEdit = nullptr;
    QLineEdit *INNEdit = nullptr;
    QLineEdit *KPPEdit = nullptr;
    QLineEdit *AdresEdit = nullptr;
    QLineEdit *PhoneEdit = nullptr;
    QLineEdit *emailEdit = nullptr;
    QComboBox *DealNameEdit = nullptr;
    QLineEdit *DealNumberEdit = nullptr;

    TContragent fContragent;

    // The card of a stored partner (-1: an empty card for a new one).
    void EditItem(int Cod) override;
    bool SaveItem(int itemCod) override;
    bool DeleteItem(int Cod) override;
    void NewItem() override;

protected:
    bool AddListItem() override;
    void showEvent(QShowEvent *event) override;
};
