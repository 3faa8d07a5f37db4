/*
 * Appends the name of a called screen to one process-wide list. The picker's answer is the static
 * behind SelectedCod(), shared by all instances: SelectItem hands OKProc a null sender, and
 * GetSelectedItemCod then returns that value.
 */
#include "egais/workplace/ui/workplacestandins.h"



QStringList &WorkplaceStandInCalls()
{
    static QStringList calls;
    return calls;
}

void TEGAISInventForm::Show(TEGAIS &, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISInventForm.Show");
}

TEGAISInventForm::TEGAISInventForm(TEGAIS &, QWidget *) {}

int &TEGAISInventForm::SelectedCod()
{
    static int cod = 0;
    return cod;
}

void TEGAISInventForm::SelectItem(const QString &caption, QWidget *, TNotifyEvent OKProc)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISInventForm.SelectItem ") + caption;
    if (SelectedCod() > 0 && OKProc)
        OKProc(nullptr);
}

int TEGAISInventForm::GetSelectedItemCod()
{
    return SelectedCod();
}
