/*
 * Binds the waybill act whose positions can carry marks: the root leads to a header and a content
 * collection, and a position leads on to its MarkInfo. The classes name XMLRulesEgaisMarks, where
 * the format-2 act names XMLRulesEgais.
 */
#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"

// ActTTNSingle_v3: the format-3 waybill act. Header and content by
// namespace; the identity is plain (the envelope's namespace); a position's
// marks are a CommonV3 list in the act's namespace.

inline constexpr TXMLNsRef NsActTTNSingle_v3 = Egais("ActTTNSingle_v3");

class TXMLHeader_wa3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wa3, XMLRulesEgaisMarks)
    MV_XML_TEXT(IsAccept)
    MV_XML_TEXT(ACTNUMBER)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

class TXMLPositionType_wa3 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wa3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(RealQuantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

// Position has no name rule here, so it follows the rule set; the format-4 content instead spells
// out that new items are written as wa:Position.
class TXMLContent_wa3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wa3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_wa3)
};

// This Identity belongs to the act as a whole; a position has a separate Identity, and nothing in
// the classes links the two.
class TXMLWayBillActType_v3_wa3 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillActType_v3_wa3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_wa3, ByNs("Header", NsActTTNSingle_v3))
    MV_XML_CHILD(Content, TXMLContent_wa3, ByNs("Content", NsActTTNSingle_v3))
};

MV_EGAIS_ROOT_CLASS(WayBillAct_v3, TXMLWayBillActType_v3_wa3)

using IXMLHeader_wa3 = TXMLHeader_wa3;
using IXMLPositionType_wa3 = TXMLPositionType_wa3;
using IXMLContent_wa3 = TXMLContent_wa3;
using IXMLWayBillActType_v3_wa3 = TXMLWayBillActType_v3_wa3;
