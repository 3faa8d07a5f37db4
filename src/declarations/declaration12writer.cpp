/*
 * Builds the form 12 declaration as one XML tree in memory and writes it to disk as the last step.
 * Execute first gathers its input: the declarant from the settings and the EGAIS reference, then
 * producers, shippers and turnover rows from TDeclarationQueries. Three helpers then fill the tree
 * in turn: reference lists, declarant, turnover block. The turnover names organisations just by
 * their Cod, which is also their id in the reference lists, so both must keep using the same
 * field. The grouping in addTurnover relies on the sort order of the query.
 */
#include "declarations/declaration12writer.h"

#include "core/settings/options.h"
#include "declarations/_0607_12o.h"
#include "declarations/declarationformat.h"
#include "declarations/declarationqueries.h"
#include "egais/dbegaisdatamodule.h"

#include <optional>
#include <stdexcept>

using namespace decl::_0607_12o;
namespace fmt = DeclarationFormat;

namespace {

// Indexed by the quarter index of the params: 0 gives "3", 1 gives "6", 2 gives "9", 3 gives "0".
// Execute checks the range before it reads here.
const char *const PeriodCodes[] = {"3", "6", "9", "0"};

using TProducer = IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт;

// Ends a producer by adding its movement record, with total as the volume in П100000000008 and
// zero in the other columns. It takes the pointer by reference and clears it, so a second call
// before the next producer opens adds nothing. The total is left alone; addTurnover resets it when
// it opens a producer.
void closeProducer(TProducer *&producer, double total)
{
    if (!producer)
        return;
    auto *move = producer->Get_Движение()->Add();
    move->Set_ПN(1);
    move->Set_П100000000006(QStringLiteral("0"));
    move->Set_П100000000007(QStringLiteral("0"));
    move->Set_П100000000008(fmt::Volume(total));
    const QString zero = QStringLiteral("0");
    move->Set_П100000000009(zero);
    move->Set_П100000000010(zero);
    move->Set_П100000000011(zero);
    move->Set_П100000000012(zero);
    move->Set_П100000000013(zero);
    move->Set_П100000000014(zero);
    move->Set_П100000000015(zero);
    move->Set_П100000000016(zero);
    move->Set_П100000000017(zero);
    move->Set_П100000000018(zero);
    producer = nullptr;
}

// Lists both kinds of organisation under the Cod that addTurnover later writes as ИдПроизвИмп and
// ИдПоставщика. A contractor of type FL gets a ФЛ node with its INN alone; other types get ЮЛ with
// INN and KPP.
void addReferences(IXMLФайл &root, const std::vector<TEGAISContragent> &producers,
                   const std::vector<TEGAISContragent> &shippers)
{
    for (const TEGAISContragent &org : producers) {
        auto *item = root.Get_Справочники()->Get_ПроизводителиИмпортеры()->Add();
        item->Set_ИДПроизвИмп(org.Cod);
        item->Set_П000000000004(fmt::NoQuotes(org.Name()));
        if (org.ContragentType == TContragentType::FL) {
            item->Get_ФЛ()->Set_П000000000005(org.INN);
        } else {
            item->Get_ЮЛ()->Set_П000000000005(org.INN);
            item->Get_ЮЛ()->Set_П000000000006(org.KPP);
        }
    }
    for (const TEGAISContragent &org : shippers) {
        auto *item = root.Get_Справочники()->Get_Поставщики()->Add();
        item->Set_ИдПостав(org.Cod);
        item->Set_П000000000007(fmt::NoQuotes(org.Name()));
        if (org.ContragentType == TContragentType::FL) {
            item->Get_ФЛ()->Set_П000000000009(org.INN);
        } else {
            item->Get_ЮЛ()->Set_П000000000009(org.INN);
            item->Get_ЮЛ()->Set_П000000000010(org.KPP);
        }
    }
}

// An empty KPP marks the declarant as a person: the INN then goes to ФЛ, otherwise INN and KPP go
// to ЮЛ. TDeclarant holds no more than name, INN, KPP and region, so the remaining address,
// contact and officer fields are handed empty strings.
void addDeclarant(IXMLФайл &root, const TDeclarant &declarant)
{
    auto *organisation = root.Get_Документ()->Get_Организация();
    auto *details = organisation->Get_Реквизиты();
    details->Set_Наим(declarant.Name);
    IXMLАдрТип *address = details->Get_АдрОрг();
    address->Set_КодСтраны(QStringLiteral("643"));
    address->Set_КодРегион(declarant.RegionCode);
    address->Set_Район(QString());
    address->Set_Город(QString());
    address->Set_НаселПункт(QString());
    address->Set_Улица(QString());
    address->Set_Дом(QString());
    address->Set_Корпус(QString());
    address->Set_Литера(QString());
    address->Set_Кварт(QString());
    if (!declarant.KPP.isEmpty()) {
        details->Get_ЮЛ()->Set_ИННЮЛ(declarant.INN);
        details->Get_ЮЛ()->Set_КППЮЛ(declarant.KPP);
    } else {
        details->Get_ФЛ()->Set_ИННФЛ(declarant.INN);
    }
    details->Set_EmailОтпр(QString());
    details->Set_ТелОрг(QString());
    auto *persons = organisation->Get_ОтветЛицо();
    auto *head = persons->Get_Руководитель();
    head->Set_Фамилия(QString());
    head->Set_Имя(QString());
    head->Set_Отчество(QString());
    auto *accountant = persons->Get_Главбух();
    accountant->Set_Фамилия(QString());
    accountant->Set_Имя(QString());
    accountant->Set_Отчество(QString());
}

// Walks the sorted rows once and opens a new element whenever kind, producer or shipper changes;
// the row itself becomes a product under the current shipper. For one kind, rows of producer 7
// with shipper 3 and 1.5, then shipper 4 and 2.0, give one producer with two shippers and a
// closing volume of 3.5000. Unsorted rows would split a producer into several elements with
// partial totals.
void addTurnover(IXMLФайл &root, const TDeclarant &declarant, const std::vector<TDeclarationTurnoverRow> &rows)
{
    auto *volume = root.Get_Документ()->Get_ОбъемОборота()->Add();
    volume->Set_Наим(declarant.Name);
    if (!declarant.KPP.isEmpty())
        volume->Set_КППЮЛ(declarant.KPP);
    // With no rows the block is still written, flagged false and without an Оборот.
    volume->Set_НаличиеОборота(!rows.empty());
    volume->Get_АдрОрг()->Set_КодСтраны(QStringLiteral("643"));
    volume->Get_АдрОрг()->Set_КодРегион(declarant.RegionCode);

    // "None" is no code: a product without producer is producer 0, a
    // waybill without shipper shipper 0.
    std::optional<QString> kind;
    std::optional<int> producerCod, shipperCod;
    int kinds = 0, producers = 0, shippers = 0;
    double total = 0;
    IXMLФайл_Документ_ОбъемОборота_Оборот *turnover = nullptr;
    TProducer *producer = nullptr;
    IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик *shipper = nullptr;
    for (const TDeclarationTurnoverRow &row : rows) {
        if (kind != row.ProductVCode) {
            closeProducer(producer, total);
            turnover = volume->Get_Оборот()->Add();
            turnover->Set_ПN(++kinds);
            turnover->Set_П000000000003(row.ProductVCode);
            kind = row.ProductVCode;
            producers = 0;
            // The reset makes the next test succeed even when the new kind starts with the same
            // producer code as the old one ended with.
            producerCod.reset();
        }
        if (producerCod != row.ProducerCod) {
            closeProducer(producer, total);
            producer = turnover->Add();
            producer->Set_ПN(++producers);
            producer->Set_ИдПроизвИмп(row.ProducerCod);
            producerCod = row.ProducerCod;
            shippers = 0;
            shipperCod.reset();
            total = 0;
        }
        if (shipperCod != row.ShipperCod) {
            shipper = producer->Get_Поставщик()->Add();
            shipper->Set_ПN(++shippers);
            shipper->Set_ИдПоставщика(row.ShipperCod);
            shipperCod = row.ShipperCod;
        }
        auto *product = shipper->Add();
        product->Set_П200000000013(fmt::Date(row.TTNDate.date()));
        product->Set_П200000000014(row.TTNNum);
        product->Set_П200000000015(QString());
        product->Set_П200000000016(fmt::Volume(row.Quantity));
        total += row.Quantity;
    }
    // The last producer has no following row to close it.
    closeProducer(producer, total);
}

} // namespace

QString TDeclaration12Writer::OwnRegionCode(TDBEGAISDataModule &db)
{
    const QString fsrarId = Options->FSRARID().trimmed();
    TEGAISContragent own;
    if (!fsrarId.isEmpty() && db.LoadContragent(fsrarId, own))
        return own.AdresRegionCode.trimmed();
    return {};
}

TDeclarant TDeclaration12Writer::LoadDeclarant(TDBEGAISDataModule &db)
{
    TDeclarant declarant;
    declarant.Name = Options->KassaName();
    declarant.INN = Options->KassaINN();
    declarant.KPP = Options->KassaKPP();
    declarant.RegionCode = OwnRegionCode(db);
    if (declarant.RegionCode.isEmpty())
        declarant.RegionCode = Options->DeclarantRegionCode().trimmed();
    if (declarant.RegionCode.isEmpty())
        throw std::runtime_error(QStringLiteral("Не задан код региона организации для декларации").toStdString());
    return declarant;
}

void TDeclaration12Writer::Execute()
{
    // Comes first so that a missing region stops the run before the reference and turnover
    // queries.
    const TDeclarant declarant = LoadDeclarant(m_db);
    TDeclarationQueries queries(m_db, m_params);
    const std::vector<TEGAISContragent> producers = queries.Producers();
    const std::vector<TEGAISContragent> shippers = queries.Shippers();
    // Without producer details: the names are already in the reference lists, and products with no
    // producer stay in the turnover.
    const std::vector<TDeclarationTurnoverRow> rows = queries.Turnover(false);

    std::shared_ptr<IXMLФайл> root = NewDeclaration12Root();
    root->Set_ДатаДок(fmt::Date(m_params.Today));
    root->Set_НаимПрог(QStringLiteral("МИРВАЛТ:ЕГАИС"));
    root->Set_ВерсФорм(QStringLiteral("4.31"));

    IXMLФайл_ФормаОтч *form = root->Get_ФормаОтч();
    form->Set_НомФорм(QStringLiteral("12"));
    if (m_params.Period >= 0 && m_params.Period <= 3)
        form->Set_ПризПериодОтч(QString::fromLatin1(PeriodCodes[m_params.Period]));
    form->Set_ГодПериодОтч(m_params.YearText);
    form->AddChild(QStringLiteral("Первичная"));

    addReferences(*root, producers, shippers);
    addDeclarant(*root, declarant);
    addTurnover(*root, declarant, rows);
    fmt::Save(*root, m_params.FileName);
}
