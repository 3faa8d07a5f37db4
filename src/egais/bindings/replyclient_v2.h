#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// ReplyClient_v2: the organisations reply to QueryClients_v2. The clients'
// records belong to ClientRef_v2.

inline constexpr TXMLNsRef NsReplyClient_v2 = Egais("ReplyClient_v2");

class TXMLOrgAddressType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgAddressType_oref2, XMLRulesEgais)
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

class TXMLAddresslist_oref2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLAddresslist_oref2, XMLRulesEgais)
    MV_XML_ITEMS(address, TXMLOrgAddressType_oref2)
};

// VersionWB is matched by local name and namespace, so a partner's version
// under another prefix for ClientRef_v2 is read; a new one is "oref:VersionWB".
// isLicense lies in ClientRef_v2 too, where the replies put it.
class TXMLOrgInfoEx_v2_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoEx_v2_oref2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(OrgInfoV2, TXMLOrgInfoReply_v2_oref2, ByNs("OrgInfoV2", NsClientRef_v2))
    MV_XML_CHILD(addresslist, TXMLAddresslist_oref2)
    MV_XML_TEXT(State, ByNs("State", NsClientRef_v2).WrittenAs("oref:State"))
    MV_XML_TEXT(VersionWB, ByNs("oref:VersionWB", NsClientRef_v2))
    MV_XML_TEXT(isLicense, xmlBoolean, ByNs("isLicense", NsClientRef_v2).WrittenAs("oref:isLicense"))
};

class TXMLClients_rc2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLClients_rc2, XMLRulesEgais)
    MV_XML_ITEMS(Client, TXMLOrgInfoEx_v2_oref2)
};

class TXMLReplyClient_v2_rc2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyClient_v2_rc2, XMLRulesEgais)
    MV_XML_CHILD(Clients, TXMLClients_rc2, ByNs("Clients", NsReplyClient_v2))
};

MV_EGAIS_ROOT_CLASS(ReplyClient_v2, TXMLReplyClient_v2_rc2)

using IXMLOrgAddressType_oref2 = TXMLOrgAddressType_oref2;
using IXMLAddresslist_oref2 = TXMLAddresslist_oref2;
using IXMLOrgInfoEx_v2_oref2 = TXMLOrgInfoEx_v2_oref2;
using IXMLClients_rc2 = TXMLClients_rc2;
using IXMLReplyClient_v2_rc2 = TXMLReplyClient_v2_rc2;
