#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"

// ProductRef: the format-1 product block, the references to its form A and
// form B certificates and the excise-mark ranges of a form B. Identity and
// Type are looked up in ProductRef under their qualified names, so they are
// found where a document holds them.

inline constexpr TXMLNsRef NsProductRef = Egais("ProductRef");

class TXMLRange_pref : public TXMLNode {
    MV_XML_CLASS(TXMLRange_pref, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
};

class TXMLRanges_pref : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLRanges_pref, XMLRulesEgais)
    MV_XML_ITEMS(Range, TXMLRange_pref)
};

class TXMLMarkInfoType_pref : public TXMLNode {
    MV_XML_CLASS(TXMLMarkInfoType_pref, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_CHILD(Ranges, TXMLRanges_pref)
};

class TXMLInformBTypeItem_pref : public TXMLNode {
    MV_XML_CLASS(TXMLInformBTypeItem_pref, XMLRulesEgais)
    MV_XML_TEXT(BRegId)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref)
};

// A single form B item, not a collection.
class TXMLInformBType_pref : public TXMLNode {
    MV_XML_CLASS(TXMLInformBType_pref, XMLRulesEgais)
    MV_XML_CHILD(InformBItem, TXMLInformBTypeItem_pref, ByNs("InformBItem", NsProductRef))
};

class TXMLInformAType_pref : public TXMLNode {
    MV_XML_CLASS(TXMLInformAType_pref, XMLRulesEgais)
    MV_XML_TEXT(RegId, ByNs("RegId", AnyNs).WrittenAs("pref:RegId", NsProductRef))
};

class TXMLProductInfo_pref : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfo_pref, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("pref:Identity", NsProductRef))
    MV_XML_TEXT(Type, ByName("pref:Type", NsProductRef))
    MV_XML_TEXT(FullName, ByNs("FullName", NsProductRef).WrittenAs("pref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsProductRef).WrittenAs("pref:ShortName"))
    MV_XML_TEXT(AlcCode, ByNs("AlcCode", AnyNs).WrittenAs("pref:AlcCode", NsProductRef))
    MV_XML_TEXT(Capacity, ByNs("Capacity", AnyNs).WrittenAs("pref:Capacity", NsProductRef))
    MV_XML_TEXT(AlcVolume, ByNs("AlcVolume", AnyNs).WrittenAs("pref:AlcVolume", NsProductRef))
    MV_XML_CHILD(Producer, TXMLOrgInfo_oref, ByNs("Producer", NsProductRef))
    MV_XML_CHILD(Importer, TXMLOrgInfo_oref, ByNs("Importer", NsProductRef))
    MV_XML_TEXT(ProductVCode, ByNs("ProductVCode", NsProductRef).WrittenAs("pref:ProductVCode"))
};

using IXMLRange_pref = TXMLRange_pref;
using IXMLRanges_pref = TXMLRanges_pref;
using IXMLMarkInfoType_pref = TXMLMarkInfoType_pref;
using IXMLInformBTypeItem_pref = TXMLInformBTypeItem_pref;
using IXMLInformBType_pref = TXMLInformBType_pref;
using IXMLInformAType_pref = TXMLInformAType_pref;
using IXMLProductInfo_pref = TXMLProductInfo_pref;
