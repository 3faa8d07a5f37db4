/*
 * Binds a shipment notice as a header with the parties, dates and numbers, and a content
 * collection of product positions. The root has no identity of its own; ClientIdentity lies in the
 * header, and PosIdentity in a position.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// CarrierNotice: a carrier's notice of a shipment (bound, built by no one).
// Everything by plain name.

class TXMLHeader_wbhcn : public TXMLNode {
    // Shipper and Consignee use the general organisation type, Carrier and ClientTransport the Rus
    // one. ClientTransport is an organisation directly here; in CarrierNotice_v4 it is a wrapper,
    // so the same path leads to a different type.
    MV_XML_CLASS(TXMLHeader_wbhcn, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientIdentity)
    MV_XML_TEXT(Serial)
    MV_XML_CHILD(Shipper, TXMLOrgInfo_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2)
    MV_XML_CHILD(Carrier, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(ClientTransport, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(ShipmentOutDate)
    MV_XML_TEXT(ShipmentInDate)
    MV_XML_TEXT(EGAISFixNumberTTN)
    MV_XML_TEXT(NotifNumber)
    MV_XML_TEXT(NotifDate)
};

class TXMLPositionType_wbhcn : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wbhcn, XMLRulesEgaisMarks)
    MV_XML_TEXT(PosIdentity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity20)
    MV_XML_TEXT(AlcPerc20)
};

class TXMLContent_wbhcn : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wbhcn, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_wbhcn)
};

class TXMLCarrierNotice_wbhcn : public TXMLNode {
    MV_XML_CLASS(TXMLCarrierNotice_wbhcn, XMLRulesEgaisMarks)
    MV_XML_CHILD(Header, TXMLHeader_wbhcn)
    MV_XML_CHILD(Content, TXMLContent_wbhcn)
};

MV_EGAIS_ROOT_CLASS(CarrierNotice, TXMLCarrierNotice_wbhcn)

using IXMLHeader_wbhcn = TXMLHeader_wbhcn;
using IXMLPositionType_wbhcn = TXMLPositionType_wbhcn;
using IXMLContent_wbhcn = TXMLContent_wbhcn;
using IXMLCarrierNotice_wbhcn = TXMLCarrierNotice_wbhcn;
