#pragma once

#include "core/ui/baseform.h"

class QLabel;
class QPushButton;
class THeaderFrame;

// "О программе": the version and the program's web resources.
class TAboutForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    THeaderFrame *Header = nullptr;
    QPushButton *VersionListBoxItem = nullptr;
    QLabel *VersionLabel = nullptr;
    QPushButton *DistribListBoxItem = nullptr;
    QPushButton *OrnListBoxItem = nullptr;
    QPushButton *AndroidListBoxItem = nullptr;
    QPushButton *WhatsNewListBoxItem = nullptr;
};

extern TAboutForm *AboutForm;
