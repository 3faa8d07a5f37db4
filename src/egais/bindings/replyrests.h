/*
 * Binds a stock reply: the root holds the date and one Products collection, whose items are stock
 * positions rather than bare products. Each position wraps a shared format-1 product record and
 * adds the quantity and the A and B registration ids.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplyRests: the format-1 stock rests as of a date.

class TXMLStockPositionType_rst : public TXMLNode {
    MV_XML_CLASS(TXMLStockPositionType_rst, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(InformARegId)
    MV_XML_TEXT(InformBRegId)
};

// To reach a product, go through its StockPosition item first.
class TXMLProducts_rst : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rst, XMLRulesEgais)
    MV_XML_ITEMS(StockPosition, TXMLStockPositionType_rst)
};

class TXMLReplyRests_rst : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRests_rst, XMLRulesEgais)
    MV_XML_TEXT(RestsDate)
    MV_XML_CHILD(Products, TXMLProducts_rst)
};

MV_EGAIS_ROOT_CLASS(ReplyRests, TXMLReplyRests_rst)

using IXMLStockPositionType_rst = TXMLStockPositionType_rst;
using IXMLProducts_rst = TXMLProducts_rst;
using IXMLReplyRests_rst = TXMLReplyRests_rst;
