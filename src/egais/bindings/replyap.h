/*
 * Binds a reply whose root holds a single Products list. Its items are the product type of
 * productref.h, shared with other format-1 replies, so a change to that type reaches them all.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplyAP: the answer to QueryAP, a list of format-1 products.

class TXMLProducts_rap : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rap, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfo_pref)
};

class TXMLReplyAP_rap : public TXMLNode {
    MV_XML_CLASS(TXMLReplyAP_rap, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rap)
};

MV_EGAIS_ROOT_CLASS(ReplyAP, TXMLReplyAP_rap)

using IXMLProducts_rap = TXMLProducts_rap;
using IXMLReplyAP_rap = TXMLReplyAP_rap;
