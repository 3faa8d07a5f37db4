// Organisation and product blocks.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/productref_v2.h"
#include "egais/egaiscontragent.h"
#include "egais/egaisproduct.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Reads the two partner kinds that have tax numbers and a region code. The target is overwritten
// field by field, and a field that is not read keeps its earlier value.
template <class Kind> void readULFL(TEGAISContragent &c, Kind *kind, bool withKPP)
{
    c.ClientRegId = kind->Get_ClientRegId();
    c.FullName = kind->Get_FullName();
    c.ShortName = kind->Get_ShortName();
    c.INN = kind->Get_INN();
    // The requires test lets one template serve binding types with and without a KPP: for a type
    // lacking the getter, the block is discarded at compile time. For types that have it, withKPP
    // still decides at run time.
    if constexpr (requires { kind->Get_KPP(); })
        if (withKPP)
            c.KPP = kind->Get_KPP();
    c.AdresCountry = kind->Get_address()->Get_Country();
    c.AdresRegionCode = kind->Get_address()->Get_RegionCode();
    c.AdresDescription = kind->Get_address()->Get_description();
}

// The two remaining kinds are read without INN, KPP or region code, so those fields of c stay
// untouched.
template <class Kind> void readFOTS(TEGAISContragent &c, Kind *kind)
{
    c.ClientRegId = kind->Get_ClientRegId();
    c.FullName = kind->Get_FullName();
    c.ShortName = kind->Get_ShortName();
    c.AdresCountry = kind->Get_address()->Get_Country();
    c.AdresDescription = kind->Get_address()->Get_description();
}

} // namespace

namespace {

// The format-2 organisation and its reply form read alike.
template <class Org> void readOrgV2(TEGAISContragent &Contragent, Org *XMLContragent)
{
    // The kind is recognised by a filled registration id, not by the presence of a block. The
    // order decides if several are filled: with ids in both FL and FO, FL is taken.
    if (!XMLContragent->Get_UL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::UL;
    else if (!XMLContragent->Get_FL()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::FL;
    else if (!XMLContragent->Get_FO()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::FO;
    else if (!XMLContragent->Get_TS()->Get_ClientRegId().isEmpty())
        Contragent.ContragentType = TContragentType::TS;
    // The switch runs on the stored type. If no block had an id, that is the type the caller
    // passed in.
    switch (Contragent.ContragentType) {
    case TContragentType::UL: readULFL(Contragent, XMLContragent->Get_UL(), true); break;
    case TContragentType::FL: readULFL(Contragent, XMLContragent->Get_FL(), false); break;
    case TContragentType::FO: readFOTS(Contragent, XMLContragent->Get_FO()); break;
    case TContragentType::TS: readFOTS(Contragent, XMLContragent->Get_TS()); break;
    }
}

// The module is passed in because this is a free function and the producer has to go through the
// class's ParseContragent. The overload is chosen by the type Get_Producer returns. Only the
// producer is read in this format, so target.Importer is not changed.
template <class Product> void readProductV2(TEGAISXMLDataModule &module, TEGAISProduct &target, Product *XMLProduct)
{
    target.UnitType = XMLProduct->Get_UnitType();
    target.ShortName = XMLProduct->Get_ShortName();
    target.FullName = XMLProduct->Get_FullName();
    target.AlcCod = XMLProduct->Get_AlcCode();
    target.Capacity = XMLProduct->Get_Capacity();
    target.AlcVolume = XMLProduct->Get_AlcVolume();
    target.ProductVCode = XMLProduct->Get_ProductVCode();
    module.ParseContragent(target.Producer, XMLProduct->Get_Producer());
}

} // namespace

// The overloads differ only in the binding type of the second argument, so callers pass whatever
// their getter returns and the compiler selects the reader.
void TEGAISXMLDataModule::ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent)
{
    readOrgV2(Contragent, XMLContragent);
}

void TEGAISXMLDataModule::ParseContragent(TEGAISContragent &Contragent, TXMLOrgInfoReply_v2_oref2 *XMLContragent)
{
    readOrgV2(Contragent, XMLContragent);
}

void TEGAISXMLDataModule::ParceProduct(TEGAISProduct &Product, TXMLProductInfoReply_v2_pref2 *XMLProduct)
{
    readProductV2(*this, Product, XMLProduct);
}

// This organisation type is read only as UL or FL, so it cannot share readOrgV2, which also needs
// the FO and TS blocks. If the type is neither after the check, no other field is changed.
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

// Takes the same path as the reply form; the two product types are unrelated bindings with equal
// getter names.
void TEGAISXMLDataModule::ParceProduct(TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct)
{
    readProductV2(*this, Product, XMLProduct);
}

namespace {

// Kept apart so that the early check and the writer raise the same error. The message includes the
// partner's registration id, so the user can tell which directory entry to refresh.
[[noreturn]] void noRegionCode(const TEGAISContragent &c)
{
    throw std::runtime_error(
        ("Ошибка формирования информации о партнере. Запросите обновление справочника. Код партнера: " + c.ClientRegId).toStdString());
}

// Writes a UL or FL block. Short name, INN and KPP are left out when empty, so no blank elements
// are produced, while id, full name, country and description are written unconditionally.
// refuseNoRegion decides whether a missing region code is an error or just an omitted element.
template <class Kind> void writeULFL(const TEGAISContragent &c, Kind *kind, bool refuseNoRegion)
{
    kind->Set_ClientRegId(c.ClientRegId);
    kind->Set_FullName(c.FullName);
    if (!c.ShortName.isEmpty())
        kind->Set_ShortName(c.ShortName);
    if (!c.INN.isEmpty())
        kind->Set_INN(c.INN);
    // Here too the KPP step exists only for binding types that have the setter.
    if constexpr (requires { kind->Set_KPP(c.KPP); })
        if (!c.KPP.isEmpty())
            kind->Set_KPP(c.KPP);
    kind->Get_address()->Set_Country(c.AdresCountry);
    if (!c.AdresRegionCode.isEmpty())
        kind->Get_address()->Set_RegionCode(c.AdresRegionCode);
    else if (refuseNoRegion)
        noRegionCode(c);
    kind->Get_address()->Set_description(c.AdresDescription);
}

// These kinds are written without tax numbers or region code, mirroring what readFOTS reads.
template <class Kind> void writeFOTS(const TEGAISContragent &c, Kind *kind)
{
    kind->Set_ClientRegId(c.ClientRegId);
    kind->Set_FullName(c.FullName);
    if (!c.ShortName.isEmpty())
        kind->Set_ShortName(c.ShortName);
    kind->Get_address()->Set_Country(c.AdresCountry);
    kind->Get_address()->Set_description(c.AdresDescription);
}

} // namespace

// A UL or FL partner without a region code is refused with an exception, which also ends the build
// that called this. FO and TS need no region code and pass the check.
void TEGAISXMLDataModule::unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfo_v2_oref2 *XMLContragent)
{
    // The region code is checked before anything is written.
    if ((Contragent.ContragentType == TContragentType::UL || Contragent.ContragentType == TContragentType::FL)
        && Contragent.AdresRegionCode.isEmpty())
        noRegionCode(Contragent);
    switch (Contragent.ContragentType) {
    case TContragentType::UL: writeULFL(Contragent, XMLContragent->Get_UL(), true); break;
    case TContragentType::FL: writeULFL(Contragent, XMLContragent->Get_FL(), true); break;
    case TContragentType::FO: writeFOTS(Contragent, XMLContragent->Get_FO()); break;
    case TContragentType::TS: writeFOTS(Contragent, XMLContragent->Get_TS()); break;
    }
}

// For this type a missing region code is simply left out. Partners of kind FO or TS write nothing,
// as the type is only used here for UL and FL.
void TEGAISXMLDataModule::unParceContragent(const TEGAISContragent &Contragent, TXMLOrgInfoRus_v2_oref2 *XMLContragent)
{
    if (Contragent.ContragentType == TContragentType::UL)
        writeULFL(Contragent, XMLContragent->Get_UL(), false);
    else if (Contragent.ContragentType == TContragentType::FL)
        writeULFL(Contragent, XMLContragent->Get_FL(), false);
}

// Writes a product in format 2. Empty capacity and strength are omitted, an empty unit type
// becomes "Packed", and a missing short name is taken from the full name.
void TEGAISXMLDataModule::unParceProduct(const TEGAISProduct &Product, TXMLProductInfo_v2_pref2 *XMLProduct)
{
    XMLProduct->Set_Type(QStringLiteral("АП"));
    XMLProduct->Set_UnitType(Product.UnitType.isEmpty() ? QStringLiteral("Packed") : Product.UnitType);
    XMLProduct->Set_FullName(Product.FullName);
    if (!Product.ShortName.isEmpty()) {
        XMLProduct->Set_ShortName(Product.ShortName);
    } else {
        // 64 characters, a surrogate pair counting as one.
        const QList<uint> chars = Product.FullName.toUcs4();
        // A full name of 70 characters gives its first 64, and one of 10 is used whole, because
        // min takes the smaller count. Cutting in UCS-4 cannot split a surrogate pair, which a cut
        // in UTF-16 units could. The explicit qsizetype is needed because 64 is an int.
        XMLProduct->Set_ShortName(QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), std::min<qsizetype>(64, chars.size())));
    }
    XMLProduct->Set_AlcCode(Product.AlcCod);
    if (!Product.Capacity.isEmpty())
        XMLProduct->Set_Capacity(Product.Capacity);
    if (!Product.AlcVolume.isEmpty())
        XMLProduct->Set_AlcVolume(Product.AlcVolume);
    XMLProduct->Set_ProductVCode(Product.ProductVCode);
    // A producer without a registration id counts as not given, so its block is not requested and
    // its region code is not checked.
    if (!Product.Producer.ClientRegId.isEmpty())
        unParceContragent(Product.Producer, XMLProduct->Get_Producer());
}
