/*
 * Declares the node classes through which a waybill registration notice is read as typed objects.
 * The registered root leads to one header and one content collection, and the collection yields
 * the positions, each tying an Identity to its InformF2RegId and BottlingDate. The classes stand
 * bottom up, because each parent names the classes of its children.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// TTNInformF2Reg: the waybill registration notice. Header and content by
// namespace; everything below them in their namespace.

inline constexpr TXMLNsRef NsTTNInformF2Reg = Egais("TTNInformF2Reg");

// The parties have different classes: Shipper is TXMLOrgInfoRus_v2_oref2 and Consignee is
// TXMLOrgInfo_v2_oref2, so code shared by both has to allow for either.
class TXMLHeader_wbr2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wbr2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(EGAISFixNumber)
    MV_XML_TEXT(EGAISFixDate)
    MV_XML_TEXT(WBNUMBER)
    MV_XML_TEXT(WBDate)
    MV_XML_CHILD(Shipper, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2)
};

class TXMLInformF2PositionType_wbr2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF2PositionType_wbr2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(BottlingDate)
};

class TXMLContent_wbr2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wbr2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLInformF2PositionType_wbr2)
};

class TXMLWayBillInformF2RegType_wbr2 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillInformF2RegType_wbr2, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_wbr2, ByNs("Header", NsTTNInformF2Reg))
    MV_XML_CHILD(Content, TXMLContent_wbr2, ByNs("Content", NsTTNInformF2Reg))
};

MV_EGAIS_ROOT_CLASS(TTNInformF2Reg, TXMLWayBillInformF2RegType_wbr2)

using IXMLHeader_wbr2 = TXMLHeader_wbr2;
using IXMLInformF2PositionType_wbr2 = TXMLInformF2PositionType_wbr2;
using IXMLContent_wbr2 = TXMLContent_wbr2;
using IXMLWayBillInformF2RegType_wbr2 = TXMLWayBillInformF2RegType_wbr2;
