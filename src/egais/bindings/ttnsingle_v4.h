#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

// WayBill_v4: the version-4 waybill. Header and Content are found and made in
// TTNSingle_v4 with the prefix declared for it (the template's "wb"); what
// lies below them goes by plain name in their namespace, whatever prefix a
// sender bound to it. The form-2 block and the marks are CommonV3's.

inline constexpr TXMLNsRef NsTTNSingle_v4 = Egais("TTNSingle_v4");

class TXMLTransportType_wb4 : public TXMLNode {
    MV_XML_CLASS(TXMLTransportType_wb4, XMLRulesEgais)
    MV_XML_TEXT(ChangeOwnership)
    MV_XML_TEXT(TRAN_TYPE)
    MV_XML_TEXT(TRAN_COMPANY)
    MV_XML_TEXT(TRANSPORT_TYPE)
    MV_XML_TEXT(TRANSPORT_REGNUMBER)
    MV_XML_TEXT(TRAN_TRAILER)
    MV_XML_TEXT(TRAN_CUSTOMER)
    MV_XML_TEXT(TRAN_DRIVER)
    MV_XML_TEXT(TRAN_LOADPOINT)
    MV_XML_TEXT(TRAN_UNLOADPOINT)
    MV_XML_TEXT(TRAN_REDIRECT)
    MV_XML_TEXT(TRAN_FORWARDER)
};

class TXMLHeader_wb4 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wb4, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Transport, TXMLTransportType_wb4)
    MV_XML_CHILD(Shipper, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2)
    MV_XML_TEXT(Base)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(VarField1)
    MV_XML_TEXT(VarField2)
    MV_XML_TEXT(VarField3)
};

// The boxes of a position: box trees in boxInfo's namespace.
class TXMLBoxInfo_wb4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLBoxInfo_wb4, XMLRulesEgais)
    MV_XML_ITEMS(boxtree, TXMLBoxtype_cev)
};

class TXMLPositionType_wb4 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wb4, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Pack_ID)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Price)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(EXCISE_NUMBER)
    MV_XML_TEXT(EXCISE_DATE)
    MV_XML_TEXT(EXCISE_SUM)
    MV_XML_TEXT(EXCISE_BS)
    MV_XML_TEXT(EAN13)
    MV_XML_TEXT(FARegId)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItemBC_cev)
    MV_XML_CHILD(boxInfo, TXMLBoxInfo_wb4)
};

class TXMLContent_wb4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wb4, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_wb4)
};

// The root lies in the envelope's namespace; its identity is found by local
// name in TTNSingle_v4 (any prefix) and made as "wb:Identity", so a stored
// waybill yields its identity and nothing is appended.
class TXMLWayBillType_v4_wb4 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillType_v4_wb4, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("wb:Identity", NsTTNSingle_v4))
    MV_XML_CHILD(Header, TXMLHeader_wb4, ByNs("Header", NsTTNSingle_v4))
    MV_XML_CHILD(Content, TXMLContent_wb4, ByNs("Content", NsTTNSingle_v4))
};

MV_EGAIS_ROOT_CLASS(WayBill_v4, TXMLWayBillType_v4_wb4)

using IXMLTransportType_wb4 = TXMLTransportType_wb4;
using IXMLHeader_wb4 = TXMLHeader_wb4;
using IXMLBoxInfo_wb4 = TXMLBoxInfo_wb4;
using IXMLPositionType_wb4 = TXMLPositionType_wb4;
using IXMLContent_wb4 = TXMLContent_wb4;
using IXMLWayBillType_v4_wb4 = TXMLWayBillType_v4_wb4;
