/*
 * Binds a shop stock reply: the root holds a date and a Products collection of positions, each of
 * which gives a product code instead of a product record.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyRestsShop_Mini: the short shop rests, shaped as ReplyRests_Mini.

inline constexpr TXMLNsRef NsReplyRestsShop_Mini = Egais("ReplyRestsShop_Mini");

// Unlike the warehouse position, this one has no registration ids, so stock can't be traced to a
// form from here.
class TXMLShopPositionType_rstsm : public TXMLNode {
    MV_XML_CLASS(TXMLShopPositionType_rstsm, XMLRulesEgais)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(Quantity)
};

// The items are ShopPosition elements; the warehouse replies use StockPosition.
class TXMLProducts_rstsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rstsm, XMLRulesEgais)
    MV_XML_ITEMS(ShopPosition, TXMLShopPositionType_rstsm)
};

class TXMLReplyRestsShop_Mini_rstsm : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRestsShop_Mini_rstsm, XMLRulesEgais)
    MV_XML_TEXT(RestsDate, ByNs("RestsDate", NsReplyRestsShop_Mini).WrittenByName())
    MV_XML_CHILD(Products, TXMLProducts_rstsm, ByNs("Products", NsReplyRestsShop_Mini))
};

MV_EGAIS_ROOT_CLASS(ReplyRestsShop_Mini, TXMLReplyRestsShop_Mini_rstsm)

using IXMLShopPositionType_rstsm = TXMLShopPositionType_rstsm;
using IXMLProducts_rstsm = TXMLProducts_rstsm;
using IXMLReplyRestsShop_Mini_rstsm = TXMLReplyRestsShop_Mini_rstsm;
