#include "egais/workplace/ui/workplacestandins.h"

#include "egais/egaisdocs.h"

#include <QLabel>
#include <QVBoxLayout>

QStringList &WorkplaceStandInCalls()
{
    static QStringList calls;
    return calls;
}

TEGAISTTNFrame::TEGAISTTNFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TTNInfoFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Накладная"), this));
    layout->addStretch(1);
}

void TEGAISTTNFrame::ShowTTNInfo(int TTNCod, std::function<void()> onCloseFrame)
{
    fonCloseFrame = std::move(onCloseFrame);
    WorkplaceStandInCalls() << QStringLiteral("TEGAISTTNFrame.ShowTTNInfo %1").arg(TTNCod);
}

void TEGAISTTNFrame::onReceiveData(const QString &Code)
{
    WorkplaceStandInCalls() << QStringLiteral("TEGAISTTNFrame.onReceiveData ") + Code;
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
