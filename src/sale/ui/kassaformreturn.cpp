// The sale screen's side of the receipt type choice, the archive picker and
// the restaurant tables.
#include "sale/ui/kassaform.h"

#include "catalog/check.h"
#include "core/ui/buttonsframe.h"
#include "core/userinteraction.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaformtablesframe.h"

#include <QWidget>

void TKassaForm::ShowTablesFrame()
{
    setActiveFrame(new TKassaFormTablesFrame(*this, FramesTabItem));
    // The tables are chosen by a tap: no OK/Cancel bar and no keypad.
    OkCancelButtonsLayout->hide();
    if (ButtonsFrame)
        ButtonsFrame->hide();
}
