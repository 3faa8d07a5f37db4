/*
 * Binds a reply whose root holds one Products list of version-2 product records. It needs no
 * namespace constant, since neither the list nor its items give a reference.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplySpirit_v2: Products by plain name.

class TXMLProducts_rs2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rs2, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfoReply_v2_pref2)
};

class TXMLReplySpirit_v2_rs2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplySpirit_v2_rs2, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rs2)
};

MV_EGAIS_ROOT_CLASS(ReplySpirit_v2, TXMLReplySpirit_v2_rs2)

using IXMLProducts_rs2 = TXMLProducts_rs2;
using IXMLReplySpirit_v2_rs2 = TXMLReplySpirit_v2_rs2;
