#pragma once

#include "egais/bindings/egaisbinding.h"

// ClientRef: the format-1 organisation block with its address, and the
// extended organisation record of the format-1 organisation reply.
// Identity, UNP and RNN are looked up in ClientRef under their qualified
// names, so they are found where a waybill holds them (the organisation
// element itself lies in the document's schema).

inline constexpr TXMLNsRef NsClientRef = Egais("ClientRef");

class TXMLOrgAddressType_oref : public TXMLNode {
    MV_XML_CLASS(TXMLOrgAddressType_oref, XMLRulesEgais)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(Index)
    MV_XML_TEXT(RegionCode)
    MV_XML_TEXT(area)
    MV_XML_TEXT(city)
    MV_XML_TEXT(place)
    MV_XML_TEXT(street)
    MV_XML_TEXT(house)
    MV_XML_TEXT(building)
    MV_XML_TEXT(liter)
    MV_XML_TEXT(description)
};

class TXMLOrgInfo_oref : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfo_oref, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("oref:Identity", NsClientRef))
    MV_XML_TEXT(ClientRegId, ByNs("ClientRegId", NsClientRef).WrittenAs("oref:ClientRegId"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsClientRef).WrittenAs("oref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsClientRef).WrittenAs("oref:ShortName"))
    MV_XML_TEXT(INN, ByNs("INN", NsClientRef).WrittenAs("oref:INN"))
    MV_XML_TEXT(KPP, ByNs("KPP", NsClientRef).WrittenAs("oref:KPP"))
    MV_XML_TEXT(UNP, ByName("oref:UNP", NsClientRef))
    MV_XML_TEXT(RNN, ByName("oref:RNN", NsClientRef))
    MV_XML_CHILD(address, TXMLOrgAddressType_oref, ByNs("address", NsClientRef))
};

// The further addresses of a reply's organisation record.
class TXMLAddresslist_oref : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLAddresslist_oref, XMLRulesEgais)
    MV_XML_ITEMS(address, TXMLOrgAddressType_oref)
};

class TXMLOrgInfoEx_oref : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoEx_oref, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(INN)
    MV_XML_TEXT(KPP)
    MV_XML_TEXT(UNP)
    MV_XML_TEXT(RNN)
    MV_XML_CHILD(address, TXMLOrgAddressType_oref)
    MV_XML_CHILD(addresslist, TXMLAddresslist_oref)
    MV_XML_TEXT(State)
};

using IXMLOrgAddressType_oref = TXMLOrgAddressType_oref;
using IXMLOrgInfo_oref = TXMLOrgInfo_oref;
using IXMLAddresslist_oref = TXMLAddresslist_oref;
using IXMLOrgInfoEx_oref = TXMLOrgInfoEx_oref;
