/*
 * Turns flat turnover rows into the nested import file. Each row is compared only with the group
 * opened last, so the grouping relies on Turnover returning the rows ordered by product kind and
 * then by producer; a kind that came back later would open a second Оборот.
 */
#include "declarations/declarant12writer.h"

#include "declarations/declarationformat.h"
#include "declarations/declarationqueries.h"
#include "declarations/import_decl_12.h"

#include <optional>

using namespace decl::import_decl_12;
namespace fmt = DeclarationFormat;

void TDeclarant12Writer::Execute()
{
    const std::vector<TDeclarationTurnoverRow> rows = TDeclarationQueries(m_db, m_params).Turnover(true);

    std::shared_ptr<IXMLФайл> root = NewImportDecl12Root();
    root->Set_ДатаДок(fmt::Date(m_params.Today));
    root->Set_НаимПрог(QStringLiteral("МИРВАЛТ:ЕГАИС"));
    root->Set_ВерсФорм(QStringLiteral("4.33"));

    // "None" is no code: a product without producer is producer 0.
    std::optional<QString> kind;
    std::optional<int> producer;
    int kinds = 0;
    IXMLФайл_Документ_Оборот *turnover = nullptr;
    IXMLФайл_Документ_Оборот_СведПроизвИмпорт *producerItem = nullptr;
    for (const TDeclarationTurnoverRow &row : rows) {
        // An empty optional equals no value, so the first row opens both levels before either
        // pointer is used.
        if (kind != row.ProductVCode) {
            ++kinds;
            turnover = root->Get_Документ()->Add();
            turnover->Set_ПN(kinds);
            turnover->Set_П000000000003(row.ProductVCode);
            kind = row.ProductVCode;
            // Forgets the producer with the old kind. For rows (kind A, producer 7) and (kind B,
            // producer 7) the second would otherwise land in the item under A.
            producer.reset();
        }
        if (producer != row.ProducerCod) {
            producerItem = turnover->Add();
            producerItem->Set_INN(row.Producer.INN);
            producerItem->Set_KPP(row.Producer.KPP);
            producerItem->Set_NameOrg(fmt::NoQuotes(row.Producer.Name()));
            producer = row.ProducerCod;
        }
        IXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция *product = producerItem->Add();
        product->Set_П200000000013(fmt::Date(row.TTNDate.date()));
        product->Set_П200000000014(row.TTNNum);
        product->Set_П200000000015(QString());
        product->Set_П200000000016(fmt::Volume(row.Quantity));
    }
    fmt::Save(*root, m_params.FileName);
}
