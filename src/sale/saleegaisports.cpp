#include "sale/saleegaisports.h"

#include "catalog/check.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/markarhivdatamodule.h"

TSaleEGAISPorts::TSaleEGAISPorts()
    : m_egais(std::make_unique<TDBEGAISDataModule>()), m_arhiv(std::make_unique<TMarkArhivDataModule>())
{
    m_egais->ConnectDB(false);
    m_arhiv->ConnectDB(false);
}

TSaleEGAISPorts::~TSaleEGAISPorts() = default;

int TSaleEGAISPorts::GetMarksByBoxCount(const QString &BoxCode)
{
    return m_egais->GetMarksByBoxCount(BoxCode);
}

QStringList TSaleEGAISPorts::LoadMarksByBox(const QString &BoxCode)
{
    std::vector<TEGAISMark> marks;
    QStringList codes;
    if (m_egais->LoadMarksByBox(BoxCode, marks))
        for (const TEGAISMark &m : marks)
            codes << m.Mark;
    return codes;
}

bool TSaleEGAISPorts::isMarkChecked(const QString &AM)
{
    return m_egais->isMarkChecked(AM);
}

bool TSaleEGAISPorts::isMarkInMarkedParty(const QString &FSRARID, const QString &AM, const QDateTime &RestsDate)
{
    return m_egais->isMarkInMarkedParty(FSRARID, AM, RestsDate);
}

bool TSaleEGAISPorts::isMarkInNewTTN(const QString &FSRARID, const QString &AM)
{
    return m_egais->isMarkInNewTTN(FSRARID, AM);
}

double TSaleEGAISPorts::GetProductRestInLitres(const QString &FSRARID, const QString &AlcCode, int Register)
{
    return m_egais->GetProductRestInLitres(FSRARID, AlcCode, Register);
}

bool TSaleEGAISPorts::LoadProduct(const QString &AlcCode, TEGAISProduct &Product)
{
    return m_egais->LoadProduct(AlcCode, Product);
}

void TSaleEGAISPorts::SetMarkStatus(const QString &AM, int Status)
{
    m_egais->SetMarkStatus(AM, TMarkStatus(Status));
}

bool TSaleEGAISPorts::ValidateAM(const QString &AM, QString &CheckData)
{
    return m_arhiv->ValidateAM(AM, CheckData);
}

void TSaleEGAISPorts::AddCheckMarksToArhiv(const TCheck &Check, bool WriteOff)
{
    // A sale and an opening write the marks off; a return gives them back.
    const bool remove = !WriteOff && Check.CheckType == ctReturn;
    m_arhiv->AddCheckMarksToArhiv(ptAlcohol, Check, remove);
}

void TSaleEGAISPorts::MoveCheckMarks(const TCheck &Check, bool Remove)
{
    m_arhiv->AddCheckMarksToArhiv(ptAlcohol, Check, Remove);
}
