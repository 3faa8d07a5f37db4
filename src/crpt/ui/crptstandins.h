#pragma once

#include "core/ui/baseform.h"

// Stand-ins for the screens of subsystems not built yet, opened by the
// marking start page until the program block installs the real ones
// (TMarkirovkaForm::SetCheckMarksOpener). They only say what
// they stand for.
namespace crptstandin {

// The EGAIS mark check window.
class TCheckMarkForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCheckMarkForm(QWidget *parent = nullptr);
};

} // namespace crptstandin
