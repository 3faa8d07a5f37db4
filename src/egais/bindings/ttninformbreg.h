#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"

// TTNInformBReg: EGAIS's notice of a format-1 waybill's registration and the
// form B identifiers of its positions. Header and content are found and
// typed by local name in TTNInformBReg under any prefix.

inline constexpr TXMLNsRef NsTTNInformBReg = Egais("TTNInformBReg");

class TXMLHeader_wbr : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wbr, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(EGAISFixNumber)
    MV_XML_TEXT(EGAISFixDate)
    MV_XML_TEXT(WBNUMBER)
    MV_XML_TEXT(WBDate)
    MV_XML_CHILD(Shipper, TXMLOrgInfo_oref)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_oref)
    MV_XML_CHILD(Supplier, TXMLOrgInfo_oref)
};

class TXMLInformBPositionType_wbr : public TXMLNode {
    MV_XML_CLASS(TXMLInformBPositionType_wbr, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformBRegId)
};

class TXMLContent_wbr : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wbr, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLInformBPositionType_wbr)
};

class TXMLWayBillInformBRegType_wbr : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillInformBRegType_wbr, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_wbr, ByNs("Header", NsTTNInformBReg))
    MV_XML_CHILD(Content, TXMLContent_wbr, ByNs("Content", NsTTNInformBReg))
};

MV_EGAIS_ROOT_CLASS(TTNInformBReg, TXMLWayBillInformBRegType_wbr)

using IXMLHeader_wbr = TXMLHeader_wbr;
using IXMLInformBPositionType_wbr = TXMLInformBPositionType_wbr;
using IXMLContent_wbr = TXMLContent_wbr;
using IXMLWayBillInformBRegType_wbr = TXMLWayBillInformBRegType_wbr;
