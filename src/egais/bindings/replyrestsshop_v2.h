/*
 * Binds a shop stock reply: the root's Products collection yields positions, each pairing a shared
 * version-2 product record with a quantity.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyRestsShop_v2: the shop register's rests. RestsDate and Products are
// read by namespace; RestsDate is written by plain name.

inline constexpr TXMLNsRef NsReplyRestsShop_v2 = Egais("ReplyRestsShop_v2");

// No form ids or strength values are bound at this level, unlike the position of ReplyRests_v2.
class TXMLShopPositionType_rsts2 : public TXMLNode {
    MV_XML_CLASS(TXMLShopPositionType_rsts2, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfoReply_v2_pref2)
    MV_XML_TEXT(Quantity)
};

class TXMLProducts_rsts2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rsts2, XMLRulesEgais)
    MV_XML_ITEMS(ShopPosition, TXMLShopPositionType_rsts2)
};

// Both children are matched in this reply's own namespace constant; a list from ReplyRests_v2 lies
// in another namespace and isn't matched here.
class TXMLReplyRestsShop_v2_rsts2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRestsShop_v2_rsts2, XMLRulesEgais)
    MV_XML_TEXT(RestsDate, ByNs("RestsDate", NsReplyRestsShop_v2).WrittenByName())
    MV_XML_CHILD(Products, TXMLProducts_rsts2, ByNs("Products", NsReplyRestsShop_v2))
};

MV_EGAIS_ROOT_CLASS(ReplyRestsShop_v2, TXMLReplyRestsShop_v2_rsts2)

using IXMLShopPositionType_rsts2 = TXMLShopPositionType_rsts2;
using IXMLProducts_rsts2 = TXMLProducts_rsts2;
using IXMLReplyRestsShop_v2_rsts2 = TXMLReplyRestsShop_v2_rsts2;
