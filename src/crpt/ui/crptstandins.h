#pragma once

#include "core/ui/baseform.h"

// What the marking start page opens when the program block has installed no
// real screen (TMarkirovkaForm::SetCheckMarksOpener): the screen tests run the
// page alone. They only say what they stand for.
namespace crptstandin {

// The EGAIS mark check window.
class TCheckMarkForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCheckMarkForm(QWidget *parent = nullptr);
};

} // namespace crptstandin
