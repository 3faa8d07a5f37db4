// Organisation and product blocks.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/productref_v2.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisproduct.h"

namespace {

template <class Kind> void readULFL(TEGAISContragent &c, Kind *kind, bool withKPP)
{
    c.ClientRegId = kind->Get_ClientRegId();
    c.FullName = kind->Get_FullName();
    c.ShortName = kind->Get_ShortName();
    c.INN = kind->Get_INN();
    if constexpr (requires { kind->Get_KPP(); })
        if (withKPP)
            c.KPP = kind->Get_KPP();
    c.AdresCountry = kind->Get_address()->Get_Country();
    c.AdresRegionCode = kind->Get_address()->Get_RegionCode();
    c.AdresDescription = kind->Get_address()->Get_description();
}

template <class Kind> void readFOTS(TEGAISContragent &c, Kind *kind)
{
    c.ClientRegId = kind->Get_ClientRegId();
    c.FullName = kind->Get_FullName();
    c.ShortName = kind->Get_ShortName();
    c.AdresCountry = kind->Get_address()->Get_Country();
    c.AdresDescription = kind->Get_address()->Get_description();
}

} // namespace

void TEGAISXMLDataModule::ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent)
{
    if (!XMLContragent->Get_UL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::UL;
    else if (!XMLContragent->Get_FL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::FL;
    else if (!XMLContragent->Get_FO()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::FO;
    else if (!XMLContragent->Get_TS()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::TS;
    switch (Contragent.ContragentType) {
    case TContragentType::UL: readULFL(Contragent, XMLContragent->Get_UL(), true); break;
    case TContragentType::FL: readULFL(Contragent, XMLContragent->Get_FL(), false); break;
    case TContragentType::FO: readFOTS(Contragent, XMLContragent->Get_FO()); break;
    case TContragentType::TS: readFOTS(Contragent, XMLContragent->Get_TS()); break;
    }
}

void TEGAISXMLDataModule::ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent)
{
    if (!XMLContragent->Get_UL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::UL;
    else if (!XMLContragent->Get_FL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::FL;
    if (Contragent.ContragentType == TContragentType::UL)
        readULFL(Contragent, XMLContragent->Get_UL(), true);
    else if (Contragent.ContragentType == TContragentType::FL)
        readULFL(Contragent, XMLContragent->Get_FL(), false);
}

void TEGAISXMLDataModule::ParceProduct(TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct)
{
    Product.UnitType = XMLProduct->Get_UnitType();
    Product.ShortName = XMLProduct->Get_ShortName();
    Product.FullName = XMLProduct->Get_FullName();
    Product.AlcCod = XMLProduct->Get_AlcCode();
    Product.Capacity = XMLProduct->Get_Capacity();
    Product.AlcVolume = XMLProduct->Get_AlcVolume();
    Product.ProductVCode = XMLProduct->Get_ProductVCode();
    ParseContragent(Product.Producer, XMLProduct->Get_Producer());
}
