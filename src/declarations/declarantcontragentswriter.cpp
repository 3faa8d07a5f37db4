/*
 * Writes producers and then shippers into one directory file, where each firm becomes a
 * Контрагенты item with a resident or a foreign branch. Both queries run before the document is
 * built and saving comes last. The lists are not merged here: a firm present in both gets two
 * items with the same ИдКонтр.
 */
#include "declarations/declarantcontragentswriter.h"

#include "declarations/declarationformat.h"
#include "declarations/declarationqueries.h"
#include "declarations/import_contr.h"

using namespace decl::import_contr;
using DeclarationFormat::NoQuotes;

namespace {

void addContragent(IXMLСправочники &root, const TEGAISContragent &org, bool producer)
{
    IXMLСправочники_Контрагенты *item = root.Add();
    item->Set_ИдКонтр(org.Cod);
    item->Set_П000000000007(NoQuotes(org.Name()));
    // The type decides the branch; a value outside these four would leave the item with only its
    // id and name.
    switch (org.ContragentType) {
    case TContragentType::UL:
    case TContragentType::FL: {
        IXMLСправочники_Контрагенты_Резидент *resident = item->Get_Резидент();
        IXMLАдрТип *address = resident->Get_П000000000008();
        address->Set_КодСтраны(org.AdresCountry);
        address->Set_КодРегион(org.AdresRegionCode);
        if (org.ContragentType == TContragentType::UL) {
            IXMLСправочники_Контрагенты_Резидент_ЮЛ *ul = resident->Get_ЮЛ();
            // Both branches write the same two values; only the order of the calls differs.
            if (producer) {
                ul->Set_П000000000010(org.KPP);
                ul->Set_П000000000009(org.INN);
            } else {
                ul->Set_П000000000009(org.INN);
                ul->Set_П000000000010(org.KPP);
            }
        } else {
            resident->Get_ФЛ()->Set_П000000000009(org.INN);
        }
        // Passed as text because of the capital letter: XML Schema spells its booleans true and
        // false.
        resident->Get_Производитель()->Set_value(producer ? QStringLiteral("True") : QStringLiteral("False"));
        resident->Get_Перевозчик()->Set_value(QStringLiteral("False"));
        break;
    }
    case TContragentType::FO:
    case TContragentType::TS: {
        IXMLСправочники_Контрагенты_Иностр *foreign = item->Get_Иностр();
        // A foreign firm gets its country and address as text, without INN or KPP.
        foreign->Set_П000000000081(org.AdresCountry);
        foreign->Set_П000000000082(NoQuotes(org.AdresDescription));
        break;
    }
    }
}

} // namespace

void TDeclarantContragentsWriter::Execute()
{
    TDeclarationQueries queries(m_db, m_params);
    const std::vector<TEGAISContragent> producers = queries.Producers();
    const std::vector<TEGAISContragent> shippers = queries.Shippers();
    std::shared_ptr<IXMLСправочники> root = NewImportContrRoot();
    for (const TEGAISContragent &org : producers)
        addContragent(*root, org, true);
    for (const TEGAISContragent &org : shippers)
        addContragent(*root, org, false);
    DeclarationFormat::Save(*root, m_params.FileName);
}
