#pragma once

#include "core/ui/baseform.h"

// A titled window until its subsystem brings the screen.
class TInventForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TInventForm(QWidget *parent = nullptr);
};
