#pragma once

#include "core/ui/baselistform.h"
#include "egais/egaispartnerhooks.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class TDBEGAISDataModule;

// The cloud's white-list entry until the cloud sync names its own class.
using TCloudWhiteFSRARID = TCloudWhiteFSRARIDEntry;

// The suppliers whose incoming waybills are accepted ("Разрешенные
// поставщики"); entries synchronised from the cloud are listed, not edited.
class TWhiteFSRARIDListForm : public TBaseListForm {
    Q_OBJECT
public:
    explicit TWhiteFSRARIDListForm(QWidget *parent = nullptr);
    ~TWhiteFSRARIDListForm() override;

    void ClearButtonClick();

    TCloudWhiteFSRARID fWhiteFSRARID;
    std::unique_ptr<TDBEGAISDataModule> DBDM;
    QPushButton *ClearButton = nullptr;
    QLineEdit *FSRARIDEdit = nullptr;
    QLineEdit *INNEdit = nullptr;
    QCheckBox *AutoAcceptSwitch = nullptr;
    QLineEdit *AutoAcceptDaysEdit = nullptr;

protected:
    bool AddListItem() override;
    bool SaveItem(int itemCod) override;
    void EditItem(int itemCod) override;
    bool DeleteItem(int itemCod) override;
    void NewItem() override;
};
