/*
 * Declares the typed tree of the format-2 waybill. The root leads to a header, with transport and
 * the two parties, and to a collection of positions, each of which brings together a product, its
 * quantity and price, and the references to forms F1 and F2. Organisation and product classes come
 * from the included reference headers, so a change there reaches this waybill too.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/productref_v2_forms.h"

// TTNSingle_v2: the format-2 waybill. Header, content, product and the form
// references are found by namespace under any prefix; the plain fields lie
// in their parent's namespace. The waybill's identity is "wb:Identity" in
// TTNSingle_v2 below a root of the envelope's namespace, found again there.

inline constexpr TXMLNsRef NsTTNSingle_v2 = Egais("TTNSingle_v2");

class TXMLTransportType_wb2 : public TXMLNode {
    MV_XML_CLASS(TXMLTransportType_wb2, XMLRulesEgais)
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

class TXMLHeader_wb2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wb2, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Transport, TXMLTransportType_wb2)
    MV_XML_CHILD(Shipper, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2)
    MV_XML_TEXT(Base)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(VarField1)
    MV_XML_TEXT(VarField2)
    MV_XML_TEXT(VarField3)
};

// Product, InformF1 and InformF2 name NsTTNSingle_v2 outright: their classes come from the product
// reference headers, but the elements themselves lie in the waybill's namespace.
class TXMLPositionType_wb2 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wb2, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2, ByNs("Product", NsTTNSingle_v2))
    MV_XML_TEXT(Pack_ID)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Price)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(InformF1, TXMLInformF1Type_pref2, ByNs("InformF1", NsTTNSingle_v2))
    MV_XML_CHILD(InformF2, TXMLInformF2Type_pref2, ByNs("InformF2", NsTTNSingle_v2))
};

class TXMLContent_wb2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wb2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_wb2)
};

// Identity is the one plain field here with a namespace of its own. By the usual rule it would be
// sought in the namespace of its parent, which for this root is the envelope's, and would be
// missed.
class TXMLWayBillType_v2_wb2 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillType_v2_wb2, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("wb:Identity", NsTTNSingle_v2))
    MV_XML_CHILD(Header, TXMLHeader_wb2, ByNs("Header", NsTTNSingle_v2))
    MV_XML_CHILD(Content, TXMLContent_wb2, ByNs("Content", NsTTNSingle_v2))
};

MV_EGAIS_ROOT_CLASS(WayBill_v2, TXMLWayBillType_v2_wb2)

using IXMLTransportType_wb2 = TXMLTransportType_wb2;
using IXMLHeader_wb2 = TXMLHeader_wb2;
using IXMLPositionType_wb2 = TXMLPositionType_wb2;
using IXMLContent_wb2 = TXMLContent_wb2;
using IXMLWayBillType_v2_wb2 = TXMLWayBillType_v2_wb2;
