/*
 * Binds a waybill act as a root with an identity, one header and a collection of positions. Header
 * and Content are looked up through NsActTTNSingle_v2; the names below them carry no rule of their
 * own and so rest on XMLRulesEgais. The root macro ties the root type to the name WayBillAct_v2.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ActTTNSingle_v2: the format-2 waybill act. Header and content by namespace;
// the act's identity is plain, so it lies in the envelope's namespace.

inline constexpr TXMLNsRef NsActTTNSingle_v2 = Egais("ActTTNSingle_v2");

class TXMLHeader_wa2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wa2, XMLRulesEgais)
    MV_XML_TEXT(IsAccept)
    MV_XML_TEXT(ACTNUMBER)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

// Unlike the format-3 position, this one has no MarkInfo child, so code written for both formats
// must not expect marks here.
class TXMLPositionType_wa2 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wa2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(RealQuantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
};

class TXMLContent_wa2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wa2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_wa2)
};

class TXMLWayBillActType_v2_wa2 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillActType_v2_wa2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_wa2, ByNs("Header", NsActTTNSingle_v2))
    MV_XML_CHILD(Content, TXMLContent_wa2, ByNs("Content", NsActTTNSingle_v2))
};

MV_EGAIS_ROOT_CLASS(WayBillAct_v2, TXMLWayBillActType_v2_wa2)

using IXMLHeader_wa2 = TXMLHeader_wa2;
using IXMLPositionType_wa2 = TXMLPositionType_wa2;
using IXMLContent_wa2 = TXMLContent_wa2;
using IXMLWayBillActType_v2_wa2 = TXMLWayBillActType_v2_wa2;
