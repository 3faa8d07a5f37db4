// Organisation and product blocks of format 1.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/clientref.h"
#include "egais/bindings/productref.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisproduct.h"

namespace {

// Format 1 keeps the organisation's fields directly in one element, with no separate block per
// kind. There is nothing to detect, so ContragentType is left as the caller set it.
template <class Org> void readOrgV1(TEGAISContragent &c, Org *org)
{
    c.ClientRegId = org->Get_ClientRegId();
    c.FullName = org->Get_FullName();
    c.ShortName = org->Get_ShortName();
    c.INN = org->Get_INN();
    c.KPP = org->Get_KPP();
    c.AdresCountry = org->Get_address()->Get_Country();
    c.AdresRegionCode = org->Get_address()->Get_RegionCode();
    c.AdresDescription = org->Get_address()->Get_description();
}

} // namespace

// Gives the format 1 type its own ParseContragent overload, so the product reader below can pass
// producer and importer straight from its getters.
void TEGAISXMLDataModule::ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_oref *XMLContragent)
{
    readOrgV1(Contragent, XMLContragent);
}

// The extended type has the same getters as the plain one, and only those shared fields are
// copied.
void TEGAISXMLDataModule::ParseContragentEx(TEGAISContragent &Contragent, TXMLOrgInfoEx_oref *XMLContragent)
{
    readOrgV1(Contragent, XMLContragent);
}

// Writes every partner the same way whatever its ContragentType. Empty short name, INN, KPP and
// region code are skipped. In contrast to the full organisation of format 2, a missing region code
// raises no error here.
void TEGAISXMLDataModule::unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfo_oref *XMLContragent)
{
    XMLContragent->Set_ClientRegId(Contragent.ClientRegId);
    XMLContragent->Set_FullName(Contragent.FullName);
    if (!Contragent.ShortName.isEmpty())
        XMLContragent->Set_ShortName(Contragent.ShortName);
    if (!Contragent.INN.isEmpty())
        XMLContragent->Set_INN(Contragent.INN);
    if (!Contragent.KPP.isEmpty())
        XMLContragent->Set_KPP(Contragent.KPP);
    // The address node is fetched once and filled last, so the organisation's own elements are set
    // before those of its address.
    TXMLOrgAddressType_oref *address = XMLContragent->Get_address();
    address->Set_Country(Contragent.AdresCountry);
    if (!Contragent.AdresRegionCode.isEmpty())
        address->Set_RegionCode(Contragent.AdresRegionCode);
    address->Set_description(Contragent.AdresDescription);
}

void TEGAISXMLDataModule::ParceProduct(TEGAISProduct &Product, TXMLProductInfo_pref *XMLProduct)
{
    Product.ShortName = XMLProduct->Get_ShortName();
    Product.FullName = XMLProduct->Get_FullName();
    Product.AlcCod = XMLProduct->Get_AlcCode();
    Product.Capacity = XMLProduct->Get_Capacity();
    Product.AlcVolume = XMLProduct->Get_AlcVolume();
    Product.ProductVCode = XMLProduct->Get_ProductVCode();
    ParseContragent(Product.Producer, XMLProduct->Get_Producer());
    ParseContragent(Product.Importer, XMLProduct->Get_Importer());
}

// The counterpart of the format 1 reader. It writes no unit type, and an empty short name is
// omitted, not derived from the full name as format 2 does.
void TEGAISXMLDataModule::unParceProduct(const TEGAISProduct &Product, TXMLProductInfo_pref *XMLProduct)
{
    XMLProduct->Set_Type(QStringLiteral("АП"));
    XMLProduct->Set_FullName(Product.FullName);
    if (!Product.ShortName.isEmpty())
        XMLProduct->Set_ShortName(Product.ShortName);
    XMLProduct->Set_AlcCode(Product.AlcCod);
    if (!Product.Capacity.isEmpty())
        XMLProduct->Set_Capacity(Product.Capacity);
    if (!Product.AlcVolume.isEmpty())
        XMLProduct->Set_AlcVolume(Product.AlcVolume);
    XMLProduct->Set_ProductVCode(Product.ProductVCode);
    // Producer and importer are tested separately by registration id, so a product may carry both,
    // one or neither. A partner with a name but no id is not written.
    if (!Product.Producer.ClientRegId.isEmpty())
        unParceContragent(Product.Producer, XMLProduct->Get_Producer());
    if (!Product.Importer.ClientRegId.isEmpty())
        unParceContragent(Product.Importer, XMLProduct->Get_Importer());
}
