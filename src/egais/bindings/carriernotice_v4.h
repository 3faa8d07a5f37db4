/*
 * Binds the shipment notice with a choice of transport. The root leads to a header and a content
 * collection as in CarrierNotice, but the header's ClientTransport is now a level of its own with
 * Car or Railway below it. The position has the same fields as before in a class of its own.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// CarrierNotice_v4: the carrier's notice whose client transport is a car or
// a railway transport (bound, built by no one). Everything by plain name;
// nothing keeps Car and Railway apart.

class TXMLRailwayType_wbhcn4 : public TXMLNode {
    // Describes railway transport by three text fields, with no organisation data, in contrast to
    // Car.
    MV_XML_CLASS(TXMLRailwayType_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_TEXT(RailwayModel)
    MV_XML_TEXT(RailwayVid)
    MV_XML_TEXT(RailwayNumber)
};

// Car takes the organisation type that ClientTransport itself has in CarrierNotice, so code moving
// from that format must go one level deeper. A caller that fills one branch should leave the other
// untouched, and a reader should be ready to find either.
class TXMLClientTransportType_wbhcn4 : public TXMLNode {
    MV_XML_CLASS(TXMLClientTransportType_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_CHILD(Car, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Railway, TXMLRailwayType_wbhcn4)
};

// Apart from the type of ClientTransport, the members match the CarrierNotice header in name, type
// and order.
class TXMLHeader_wbhcn4 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientIdentity)
    MV_XML_TEXT(Serial)
    MV_XML_CHILD(Shipper, TXMLOrgInfo_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2)
    MV_XML_CHILD(Carrier, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(ClientTransport, TXMLClientTransportType_wbhcn4)
    MV_XML_TEXT(ShipmentOutDate)
    MV_XML_TEXT(ShipmentInDate)
    MV_XML_TEXT(EGAISFixNumberTTN)
    MV_XML_TEXT(NotifNumber)
    MV_XML_TEXT(NotifDate)
};

class TXMLPositionType_wbhcn4 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_TEXT(PosIdentity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity20)
    MV_XML_TEXT(AlcPerc20)
};

class TXMLContent_wbhcn4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_wbhcn4)
};

class TXMLCarrierNotice_v4_wbhcn4 : public TXMLNode {
    MV_XML_CLASS(TXMLCarrierNotice_v4_wbhcn4, XMLRulesEgaisMarks)
    MV_XML_CHILD(Header, TXMLHeader_wbhcn4)
    MV_XML_CHILD(Content, TXMLContent_wbhcn4)
};

MV_EGAIS_ROOT_CLASS(CarrierNotice_v4, TXMLCarrierNotice_v4_wbhcn4)

using IXMLHeader_wbhcn4 = TXMLHeader_wbhcn4;
using IXMLPositionType_wbhcn4 = TXMLPositionType_wbhcn4;
using IXMLContent_wbhcn4 = TXMLContent_wbhcn4;
using IXMLCarrierNotice_v4_wbhcn4 = TXMLCarrierNotice_v4_wbhcn4;

using IXMLRailwayType_wbhcn4 = TXMLRailwayType_wbhcn4;
using IXMLClientTransportType_wbhcn4 = TXMLClientTransportType_wbhcn4;
