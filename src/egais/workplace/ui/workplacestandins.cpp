#include "egais/workplace/ui/workplacestandins.h"

#include "egais/egais.h"
#include "egais/egaisdocs.h"


QStringList &WorkplaceStandInCalls()
{
    static QStringList calls;
    return calls;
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

int &TEGAISRestsAddForm::StoredCod()
{
    static int cod = 0;
    return cod;
}

bool TEGAISRestsAddForm::CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *)
{
    LastDocument().reset();
    if (aDoc) {
        LastDocument() = std::make_unique<TEGAISRests>();
        LastDocument()->Assign(*aDoc);
    }
    WorkplaceStandInCalls() << QStringLiteral("TEGAISRestsAddForm.CreateDocument %1 %2")
                                   .arg(aDoc ? QStringLiteral("doc") : QStringLiteral("new"))
                                   .arg(StartPage ? 1 : 0);
    if (Result() && aDoc && StoredCod() != 0)
        aDoc->Cod = StoredCod();
    if (!Result())
        aEGAIS.LastErrorMessage = QStringLiteral("Пользователь отменил создание документа");
    return Result();
}
