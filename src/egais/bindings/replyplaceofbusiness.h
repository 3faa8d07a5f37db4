#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ReplyPlaceOfBusiness: the places of business of an organisation, nothing
// but the list (no identity, no header). Every value is text, the address
// too. No namespace of its own.

class TXMLReplyPlaceOfBusinessType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyPlaceOfBusinessType_oref2, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(INN)
    MV_XML_TEXT(KPP)
    MV_XML_TEXT(RegNumberTS)
    MV_XML_TEXT(address)
};

class TXMLClients_rpb : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLClients_rpb, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Client, TXMLReplyPlaceOfBusinessType_oref2)
};

class TXMLReplyPlaceOfBusiness_rpb : public TXMLNode {
    MV_XML_CLASS(TXMLReplyPlaceOfBusiness_rpb, XMLRulesEgaisMarks)
    MV_XML_CHILD(Clients, TXMLClients_rpb)
};

MV_EGAIS_ROOT_CLASS(ReplyPlaceOfBusiness, TXMLReplyPlaceOfBusiness_rpb)

using IXMLReplyPlaceOfBusinessType_oref2 = TXMLReplyPlaceOfBusinessType_oref2;
using IXMLClients_rpb = TXMLClients_rpb;
using IXMLReplyPlaceOfBusiness_rpb = TXMLReplyPlaceOfBusiness_rpb;
