// The sale screen's side of the receipt type choice, the archive picker and
// the restaurant tables.
#include "sale/ui/kassaform.h"

#include "catalog/check.h"
#include "core/userinteraction.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassaformtablesframe.h"

#include <QWidget>

int TKassaForm::ChooseFromList(const QString &title, const QStringList &items)
{
    return UserInteraction().Choice(title, items);
}

bool TKassaForm::PickArchiveCheck(int mode, TCheck &check)
{
    auto *arhiv = new TKassaArhivForm(this);
    return arhiv->GetCheck(check, mode == 3 ? csLayOff : csDone, -1);
}

void TKassaForm::ShowTablesFrame()
{
    setActiveFrame(new TKassaFormTablesFrame(*this, FramesTabItem));
    OkCancelButtonsLayout->hide();
}
