#pragma once

#include "core/ui/baseform.h"

// A titled window until its subsystem brings the screen.
class TDeclarantForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TDeclarantForm(QWidget *parent = nullptr);
    ~TDeclarantForm() override;
};
extern TDeclarantForm *DeclarantForm;
