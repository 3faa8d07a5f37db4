#pragma once

#include "egais/bindings/egaisbinding.h"

// InfoVersionTTN: the waybill type the shop takes. Its "qp:" names lie in
// InfoVersionTTN (qp is not QueryParameters here) and are found there again.

inline constexpr TXMLNsRef NsInfoVersionTTN = Egais("InfoVersionTTN");

class TXMLInfoVersionTTN_wbfu : public TXMLNode {
    MV_XML_CLASS(TXMLInfoVersionTTN_wbfu, XMLRulesEgais)
    MV_XML_TEXT(ClientId, ByName("qp:ClientId", NsInfoVersionTTN))
    MV_XML_TEXT(WBTypeUsed, ByName("qp:WBTypeUsed", NsInfoVersionTTN))
};

MV_EGAIS_ROOT_CLASS(InfoVersionTTN, TXMLInfoVersionTTN_wbfu)

using IXMLInfoVersionTTN_wbfu = TXMLInfoVersionTTN_wbfu;
