/*
 * Binds a reply whose root holds one Products list of shared format-1 product records, the same
 * item type that ReplyAP and ReplySpirit use.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplySSP: the answer to QuerySSP, a list of format-1 products.

class TXMLProducts_rssp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rssp, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfo_pref)
};

class TXMLReplySSP_rssp : public TXMLNode {
    MV_XML_CLASS(TXMLReplySSP_rssp, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rssp)
};

MV_EGAIS_ROOT_CLASS(ReplySSP, TXMLReplySSP_rssp)

using IXMLProducts_rssp = TXMLProducts_rssp;
using IXMLReplySSP_rssp = TXMLReplySSP_rssp;
