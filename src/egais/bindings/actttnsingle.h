#pragma once

#include "egais/bindings/egaisbinding.h"

// ActTTNSingle: the format-1 waybill act. Header and content are found by
// local name in ActTTNSingle under any prefix, so a partner's act under
// another prefix is read; new ones are written "wa:Header", "wa:Content".

inline constexpr TXMLNsRef NsActTTNSingle = Egais("ActTTNSingle");

class TXMLHeader_wa : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wa, XMLRulesEgais)
    MV_XML_TEXT(IsAccept)
    MV_XML_TEXT(ACTNUMBER)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

class TXMLPositionType_wa : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wa, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformBRegId)
    MV_XML_TEXT(RealQuantity)
};

class TXMLContent_wa : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wa, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_wa, ByName("wa:Position"))
};

class TXMLWayBillActType_wa : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillActType_wa, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_wa, ByNs("wa:Header", NsActTTNSingle))
    MV_XML_CHILD(Content, TXMLContent_wa, ByNs("wa:Content", NsActTTNSingle))
};

MV_EGAIS_ROOT_CLASS(WayBillAct, TXMLWayBillActType_wa)

using IXMLHeader_wa = TXMLHeader_wa;
using IXMLPositionType_wa = TXMLPositionType_wa;
using IXMLContent_wa = TXMLContent_wa;
using IXMLWayBillActType_wa = TXMLWayBillActType_wa;
