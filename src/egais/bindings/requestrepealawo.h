#pragma once

#include "egais/bindings/egaisbinding.h"

// RequestRepealAWO: a repeal request. Its "qp:" names lie in RequestRepealAWO (qp is not
// QueryParameters here) and are found there again.

inline constexpr TXMLNsRef NsRequestRepealAWO = Egais("RequestRepealAWO");

class TXMLRequestRepealAWO_rrawo : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealAWO_rrawo, XMLRulesEgais)
    MV_XML_TEXT(ClientId, ByName("qp:ClientId", NsRequestRepealAWO))
    MV_XML_TEXT(RequestNumber, ByName("qp:RequestNumber", NsRequestRepealAWO))
    MV_XML_TEXT(RequestDate, ByName("qp:RequestDate", NsRequestRepealAWO))
    MV_XML_TEXT(AWORegId, ByName("qp:AWORegId", NsRequestRepealAWO))
};

MV_EGAIS_ROOT_CLASS(RequestRepealAWO, TXMLRequestRepealAWO_rrawo)

using IXMLRequestRepealAWO_rrawo = TXMLRequestRepealAWO_rrawo;
