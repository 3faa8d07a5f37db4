#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/wb_doc_single_01.h"

// WayBillAct_v4: the recipient's acceptance, rejection or differences of a
// format-4 waybill. Elements are found by local name in any namespace. New
// positions are "wa:Position", so they and what is written into them (plain
// names take the position's prefix) lie in ActTTNSingle_v4, where the schema
// puts them; received positions are read with or without the namespace.

inline constexpr TXMLNsRef NsActTTNSingle_v4 = Egais("ActTTNSingle_v4");

class TXMLHeader_wa4 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wa4, XMLRulesEgaisLocal)
    MV_XML_TEXT(IsAccept)
    MV_XML_TEXT(ACTNUMBER)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

class TXMLPositionType_wa4 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wa4, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(RealQuantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

class TXMLContent_wa4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wa4, XMLRulesEgaisLocal)
    MV_XML_ITEMS(Position, TXMLPositionType_wa4, ByName("Position").WrittenAs("wa:Position", NsActTTNSingle_v4))
};

class TXMLTransportActType_wa4 : public TXMLNode {
    MV_XML_CLASS(TXMLTransportActType_wa4, XMLRulesEgaisLocal)
    MV_XML_TEXT(ChangeOwnership)
};

class TXMLWayBillActType_v4_wa4 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillActType_v4_wa4, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_wa4, ByNs("Header", NsActTTNSingle_v4))
    MV_XML_CHILD(Content, TXMLContent_wa4, ByNs("Content", NsActTTNSingle_v4))
    MV_XML_CHILD(Transport, TXMLTransportActType_wa4, ByNs("Transport", NsActTTNSingle_v4))
};

MV_EGAIS_ROOT_CLASS(WayBillAct_v4, TXMLWayBillActType_v4_wa4)

using IXMLHeader_wa4 = TXMLHeader_wa4;
using IXMLPositionType_wa4 = TXMLPositionType_wa4;
using IXMLContent_wa4 = TXMLContent_wa4;
using IXMLTransportActType_wa4 = TXMLTransportActType_wa4;
using IXMLWayBillActType_v4_wa4 = TXMLWayBillActType_v4_wa4;
