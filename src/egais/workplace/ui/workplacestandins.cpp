#include "egais/workplace/ui/workplacestandins.h"

#include <QLabel>
#include <QVBoxLayout>

QStringList &WorkplaceStandInCalls()
{
    static QStringList calls;
    return calls;
}

void TEGAISSpravForm::Show(TEGAIS &, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISSpravForm.Show");
}

void TEGAISRestsForm::ShowRests(TEGAIS &, int ProductCod, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISRestsForm.ShowRests %1").arg(ProductCod);
}

void TEGAISRestsForm::ShowPartyList(TEGAIS &, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISRestsForm.ShowPartyList");
}

void TEGAISDocInfoForm::ShowDocInfo(TEGAIS &, int DocCod, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISDocInfoForm.ShowDocInfo %1").arg(DocCod);
}

void TEGAISInventForm::Show(TEGAIS &, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISInventForm.Show");
}

bool TEGAISRestsAddForm::CreateDocument(TEGAIS &, TEGAISRests *aDoc, bool StartPage, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISRestsAddForm.CreateDocument %1 %2")
                                   .arg(aDoc ? QStringLiteral("doc") : QStringLiteral("new"))
                                   .arg(StartPage ? 1 : 0);
    return false;
}
