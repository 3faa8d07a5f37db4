#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// TTNSingle: the format-1 waybill. Most header values are read in TTNSingle
// under any prefix and written by plain name, so a new one takes the
// header's prefix. The waybill's own identity is looked up in TTNSingle (the
// WayBill element lies in the envelope's namespace); a position's identity
// is the bare Identity of the position.

inline constexpr TXMLNsRef NsTTNSingle = Egais("TTNSingle");

class TXMLTransportType_wb : public TXMLNode {
    MV_XML_CLASS(TXMLTransportType_wb, XMLRulesEgais)
    MV_XML_TEXT(TRAN_TYPE)
    MV_XML_TEXT(TRAN_COMPANY)
    MV_XML_TEXT(TRAN_CAR)
    MV_XML_TEXT(TRAN_TRAILER)
    MV_XML_TEXT(TRAN_CUSTOMER)
    MV_XML_TEXT(TRAN_DRIVER)
    MV_XML_TEXT(TRAN_LOADPOINT)
    MV_XML_TEXT(TRAN_UNLOADPOINT)
    MV_XML_TEXT(TRAN_REDIRECT)
    MV_XML_TEXT(TRAN_FORWARDER)
};

class TXMLHeader_wb : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wb, XMLRulesEgais)
    MV_XML_TEXT(Type, ByNs("Type", NsTTNSingle).WrittenByName())
    MV_XML_TEXT(UnitType, ByNs("UnitType", NsTTNSingle).WrittenByName())
    MV_XML_TEXT(NUMBER, ByNs("NUMBER", NsTTNSingle).WrittenByName())
    MV_XML_TEXT(Date, ByNs("Date", NsTTNSingle).WrittenByName())
    MV_XML_TEXT(ShippingDate, ByNs("ShippingDate", NsTTNSingle).WrittenByName())
    MV_XML_CHILD(Transport, TXMLTransportType_wb, ByNs("Transport", NsTTNSingle))
    MV_XML_CHILD(Shipper, TXMLOrgInfo_oref)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_oref, ByNs("Consignee", NsTTNSingle))
    MV_XML_CHILD(Supplier, TXMLOrgInfo_oref, ByNs("Supplier", NsTTNSingle))
    MV_XML_TEXT(Base)
    MV_XML_TEXT(Note, ByNs("Note", NsTTNSingle).WrittenByName())
};

class TXMLPositionType_wb : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wb, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(Pack_ID)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(Price)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(InformA, TXMLInformAType_pref)
    MV_XML_CHILD(InformB, TXMLInformBType_pref)
};

class TXMLContent_wb : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wb, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_wb)
};

class TXMLWayBillType_wb : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillType_wb, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("wb:Identity", NsTTNSingle))
    MV_XML_CHILD(Header, TXMLHeader_wb, ByNs("Header", NsTTNSingle))
    MV_XML_CHILD(Content, TXMLContent_wb, ByNs("Content", NsTTNSingle))
};

MV_EGAIS_ROOT_CLASS(WayBill, TXMLWayBillType_wb)

using IXMLTransportType_wb = TXMLTransportType_wb;
using IXMLHeader_wb = TXMLHeader_wb;
using IXMLPositionType_wb = TXMLPositionType_wb;
using IXMLContent_wb = TXMLContent_wb;
using IXMLWayBillType_wb = TXMLWayBillType_wb;
