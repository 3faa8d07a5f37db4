#include "egais/workplace/ui/workplacestandins.h"

#include "egais/egaisdocs.h"


QStringList &WorkplaceStandInCalls()
{
    static QStringList calls;
    return calls;
}

void TEGAISInventForm::Show(TEGAIS &, QWidget *)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISInventForm.Show");
}

std::unique_ptr<TEGAISRests> &TEGAISRestsAddForm::LastDocument()
{
    static std::unique_ptr<TEGAISRests> doc;
    return doc;
}

bool &TEGAISRestsAddForm::Result()
{
    static bool result = false;
    return result;
}

bool TEGAISRestsAddForm::CreateDocument(TEGAIS &, TEGAISRests *aDoc, bool StartPage, QWidget *)
{
    LastDocument().reset();
    if (aDoc) {
        LastDocument() = std::make_unique<TEGAISRests>();
        LastDocument()->Assign(*aDoc);
    }
    WorkplaceStandInCalls() << QStringLiteral("TEGAISRestsAddForm.CreateDocument %1 %2")
                                   .arg(aDoc ? QStringLiteral("doc") : QStringLiteral("new"))
                                   .arg(StartPage ? 1 : 0);
    return Result();
}
