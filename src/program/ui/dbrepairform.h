#pragma once

#include "core/ui/baseform.h"

#include <functional>

class QLabel;
class QPushButton;

// Database care: a backup, then VACUUM of each SQLite file (a file repair
// when that fails), then the program ends.
class TDBRepairForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDBRepairForm(QWidget *parent = nullptr);

    void StartButtonClick();
    // The file in the database folder; true when it is still there.
    static bool RepairDBFile(const QString &name);

    QPushButton *StartButton = nullptr;
    QLabel *InfoLabel = nullptr;
    QPushButton *ArhivButton = nullptr;
    QLabel *FreeSpaceLabel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TDBRepairForm *DBRepairForm;
