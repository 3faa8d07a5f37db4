#pragma once

#include "egais/bindings/egaisbinding.h"

// RequestRepealWB: a repeal request. Its "qp:" names lie in RequestRepealWB (qp is not
// QueryParameters here) and are found there again.

inline constexpr TXMLNsRef NsRequestRepealWB = Egais("RequestRepealWB");

class TXMLRequestRepealWB_rrwb : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealWB_rrwb, XMLRulesEgais)
    MV_XML_TEXT(ClientId, ByName("qp:ClientId", NsRequestRepealWB))
    MV_XML_TEXT(RequestNumber, ByName("qp:RequestNumber", NsRequestRepealWB))
    MV_XML_TEXT(RequestDate, ByName("qp:RequestDate", NsRequestRepealWB))
    MV_XML_TEXT(WBRegId, ByName("qp:WBRegId", NsRequestRepealWB))
};

MV_EGAIS_ROOT_CLASS(RequestRepealWB, TXMLRequestRepealWB_rrwb)

using IXMLRequestRepealWB_rrwb = TXMLRequestRepealWB_rrwb;
