/*
 * Forwards the sale's calls to the EGAIS and archive modules, adapting arguments and results where
 * the ports use plainer types. TSaleEGAISPorts owns two data modules and connects both in its
 * constructor, so a finished object can be asked at once. TSaleMarkQueries borrows a facade that
 * must outlive it, and reaches the stored requests through that facade's own database module.
 */
#include "sale/saleegaisports.h"

#include "catalog/check.h"
#include "core/db/query.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/markarhivdatamodule.h"

// Both modules are held by unique_ptr members before the first connection is tried, so they are
// freed if a ConnectDB call throws, although the destructor does not run then.
TSaleEGAISPorts::TSaleEGAISPorts()
    : m_egais(std::make_unique<TDBEGAISDataModule>()), m_arhiv(std::make_unique<TMarkArhivDataModule>())
{
    m_egais->ConnectDB(false);
    m_arhiv->ConnectDB(false);
}

// Defined here because the header only forward-declares the module classes, and unique_ptr needs
// their full types to delete them.
TSaleEGAISPorts::~TSaleEGAISPorts() = default;

int TSaleEGAISPorts::GetMarksByBoxCount(const QString &BoxCode)
{
    return m_egais->GetMarksByBoxCount(BoxCode);
}

QStringList TSaleEGAISPorts::LoadMarksByBox(const QString &BoxCode)
{
    std::vector<TEGAISMark> marks;
    QStringList codes;
    // A failed load gives an empty list, the same answer as a box without marks.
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
    // The number is cast as it comes, so the port's 1 and 0 have to agree with the values of
    // TMarkStatus.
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
    // WriteOff outweighs the receipt's type: a ctReturn receipt passed with WriteOff true gives
    // remove = false.
    m_arhiv->AddCheckMarksToArhiv(ptAlcohol, Check, remove);
}

void TSaleEGAISPorts::MoveCheckMarks(const TCheck &Check, bool Remove)
{
    // The caller picks the direction here; the receipt's type is not looked at.
    m_arhiv->AddCheckMarksToArhiv(ptAlcohol, Check, Remove);
}

bool TSaleMarkQueries::UTMOffline()
{
    return m_egais.UTM().Demo || m_egais.UTM().Ofline;
}

QString TSaleMarkQueries::FSRARID()
{
    return m_egais.FSRARID();
}

bool TSaleMarkQueries::queryBarcode(const QString &MarkType, const QString &Rank, const QString &Number)
{
    try {
        return m_egais.queryBarcode(MarkType, Rank, Number);
    } catch (const std::exception &e) {
        // A transport failure is a failed send like any other.
        m_egais.LastErrorMessage = QString::fromUtf8(e.what());
        return false;
    }
}

QString TSaleMarkQueries::LastErrorMessage()
{
    return m_egais.LastErrorMessage;
}

void TSaleMarkQueries::LoadQueryBarcode(TEGAISQueryBarcode &Query, int Cod)
{
    m_egais.DBDataModule().LoadQueryBarcode(Query, Cod);
}

QString TSaleMarkQueries::GetNewMarkOnNumber(const QString &Number)
{
    return m_egais.DBDataModule().GetNewMarkOnNumber(Number);
}

db::Query TSaleMarkQueries::GetQueryBarcodesQuery()
{
    return m_egais.DBDataModule().GetQueryBarcodesQuery(m_egais.FSRARID());
}

QList<QPair<QString, QString>> TSaleEGAISPorts::ProductsOnRests(const QString &FSRARID)
{
    QList<QPair<QString, QString>> products;
    db::Query q = m_egais->GetProductQuery(FSRARID, true);
    while (q.next())
        products.append({q["AlcCod"].toString(), q["FullName"].toString()});
    return products;
}
