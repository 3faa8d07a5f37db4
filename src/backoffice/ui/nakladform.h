#pragma once

#include "core/ui/baseform.h"

// A titled window until its subsystem brings the screen.
class TNakladForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TNakladForm(QWidget *parent = nullptr);
};
