#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ProductRef_v2: the Form 1 and Form 2 reference blocks that waybills,
// write-off acts and transfers share. The registration ids are read by
// namespace and written as "pref:" names; the mark block is a plain child
// of the block, typed in whichever namespace the block lies (so the
// write-off act, whose Form 1 block lies in the act's namespace, reads it).

class TXMLInformF1Type_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1Type_pref2, XMLRulesEgais)
    MV_XML_TEXT(RegId, ByNs("RegId", NsProductRef_v2).WrittenAs("pref:RegId"))
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

class TXMLInformF2TypeItem_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF2TypeItem_pref2, XMLRulesEgais)
    MV_XML_TEXT(F2RegId, ByNs("F2RegId", NsProductRef_v2).WrittenAs("pref:F2RegId"))
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

// Holds one item, not a list.
class TXMLInformF2Type_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF2Type_pref2, XMLRulesEgais)
    MV_XML_CHILD(InformF2Item, TXMLInformF2TypeItem_pref2, ByNs("InformF2Item", NsProductRef_v2))
};

// The metering product block: no producer, every field by plain name.
class TXMLProductInfoAsiiu_v2_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfoAsiiu_v2_pref2, XMLRulesEgais)
    MV_XML_TEXT(UnitType)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(AlcVolume)
    MV_XML_TEXT(ProductVCode)
};

using IXMLInformF1Type_pref2 = TXMLInformF1Type_pref2;
using IXMLInformF2TypeItem_pref2 = TXMLInformF2TypeItem_pref2;
using IXMLInformF2Type_pref2 = TXMLInformF2Type_pref2;
using IXMLProductInfoAsiiu_v2_pref2 = TXMLProductInfoAsiiu_v2_pref2;
