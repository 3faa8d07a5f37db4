/*
 * Binds a reply whose root holds one Products list of shared format-1 product records; the shape
 * equals that of ReplyAP, but the list classes are distinct types.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplySpirit: the answer to QuerySP, a list of format-1 products.

class TXMLProducts_rs : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rs, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfo_pref)
};

class TXMLReplySpirit_rs : public TXMLNode {
    MV_XML_CLASS(TXMLReplySpirit_rs, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rs)
};

MV_EGAIS_ROOT_CLASS(ReplySpirit, TXMLReplySpirit_rs)

using IXMLProducts_rs = TXMLProducts_rs;
using IXMLReplySpirit_rs = TXMLReplySpirit_rs;
