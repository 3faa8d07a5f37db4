/*
 * Binds a stock reply in which the root's Products collection yields positions, each wrapping a
 * shared version-2 product record with its quantity, form ids and strength values.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyRests_v2: the stock rests reply to QueryRests_v2. RestsDate and
// Products are read by namespace; RestsDate is written by plain name.

inline constexpr TXMLNsRef NsReplyRests_v2 = Egais("ReplyRests_v2");

// The strength and its two bounds are three independent texts; nothing in this type checks that
// the value lies between them.
class TXMLStockPositionType_rst2 : public TXMLNode {
    MV_XML_CLASS(TXMLStockPositionType_rst2, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfoReply_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(InformF1RegId)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
};

class TXMLProducts_rst2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rst2, XMLRulesEgais)
    MV_XML_ITEMS(StockPosition, TXMLStockPositionType_rst2)
};

// RestsDate needs both halves of its reference: the namespace finds it under whatever prefix the
// sender chose, and WrittenByName governs only writing. Products has no such override.
class TXMLReplyRests_v2_rst2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRests_v2_rst2, XMLRulesEgais)
    MV_XML_TEXT(RestsDate, ByNs("RestsDate", NsReplyRests_v2).WrittenByName())
    MV_XML_CHILD(Products, TXMLProducts_rst2, ByNs("Products", NsReplyRests_v2))
};

MV_EGAIS_ROOT_CLASS(ReplyRests_v2, TXMLReplyRests_v2_rst2)

using IXMLStockPositionType_rst2 = TXMLStockPositionType_rst2;
using IXMLProducts_rst2 = TXMLProducts_rst2;
using IXMLReplyRests_v2_rst2 = TXMLReplyRests_v2_rst2;
