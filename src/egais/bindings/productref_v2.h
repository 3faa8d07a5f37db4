#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// ProductRef_v2: the product block of version-2 to version-4 documents and
// of the retail cheque, its reply variants, and the mark block with its
// ranges. Product values are read by namespace and written as "pref:" names,
// so a document built through them declares pref for ProductRef_v2 on an
// ancestor. The mark block uses plain names throughout.

inline constexpr TXMLNsRef NsProductRef_v2 = Egais("ProductRef_v2");

class TXMLProductInfo_v2_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfo_v2_pref2, XMLRulesEgais)
    MV_XML_TEXT(UnitType, ByNs("UnitType", NsProductRef_v2).WrittenAs("pref:UnitType"))
    MV_XML_TEXT(Type, ByNs("Type", NsProductRef_v2).WrittenAs("pref:Type"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsProductRef_v2).WrittenAs("pref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsProductRef_v2).WrittenAs("pref:ShortName"))
    MV_XML_TEXT(AlcCode, ByNs("AlcCode", NsProductRef_v2).WrittenAs("pref:AlcCode"))
    MV_XML_TEXT(Capacity, ByNs("Capacity", NsProductRef_v2).WrittenAs("pref:Capacity"))
    MV_XML_TEXT(AlcVolume, ByNs("AlcVolume", NsProductRef_v2).WrittenAs("pref:AlcVolume"))
    MV_XML_CHILD(Producer, TXMLOrgInfo_v2_oref2, ByNs("Producer", NsProductRef_v2))
    MV_XML_TEXT(ProductVCode, ByNs("ProductVCode", NsProductRef_v2).WrittenAs("pref:ProductVCode"))
};

class TXMLRange_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLRange_pref2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
};

class TXMLRanges_pref2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLRanges_pref2, XMLRulesEgais)
    MV_XML_ITEMS(Range, TXMLRange_pref2)
};

class TXMLMarkInfoType_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLMarkInfoType_pref2, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_CHILD(Ranges, TXMLRanges_pref2)
};

// --- reply variants ---

class TXMLProductInfoReply_v2_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfoReply_v2_pref2, XMLRulesEgais)
    MV_XML_TEXT(UnitType, ByNs("UnitType", NsProductRef_v2).WrittenAs("pref:UnitType"))
    MV_XML_TEXT(Type, ByNs("Type", NsProductRef_v2).WrittenAs("pref:Type"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsProductRef_v2).WrittenAs("pref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsProductRef_v2).WrittenAs("pref:ShortName"))
    MV_XML_TEXT(AlcCode, ByNs("AlcCode", NsProductRef_v2).WrittenAs("pref:AlcCode"))
    MV_XML_TEXT(Capacity, ByNs("Capacity", NsProductRef_v2).WrittenAs("pref:Capacity"))
    MV_XML_TEXT(AlcVolume, ByNs("AlcVolume", NsProductRef_v2).WrittenAs("pref:AlcVolume"))
    MV_XML_CHILD(Producer, TXMLOrgInfoReply_v2_oref2, ByNs("Producer", NsProductRef_v2))
    MV_XML_TEXT(ProductVCode, ByNs("ProductVCode", NsProductRef_v2).WrittenAs("pref:ProductVCode"))
};

// The version-3 product of ReplyAP_v3: every element by plain name.
class TXMLProductInfoReply_v3_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfoReply_v3_pref2, XMLRulesEgais)
    MV_XML_TEXT(UnitType)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(AlcVolume)
    MV_XML_CHILD(Producer, TXMLOrgInfoReply_v2_oref2)
    MV_XML_TEXT(ProductVCode)
    MV_XML_TEXT(Package_Type_Code)
};

using IXMLProductInfo_v2_pref2 = TXMLProductInfo_v2_pref2;
using IXMLRange_pref2 = TXMLRange_pref2;
using IXMLRanges_pref2 = TXMLRanges_pref2;
using IXMLMarkInfoType_pref2 = TXMLMarkInfoType_pref2;
using IXMLProductInfoReply_v2_pref2 = TXMLProductInfoReply_v2_pref2;
using IXMLProductInfoReply_v3_pref2 = TXMLProductInfoReply_v3_pref2;
