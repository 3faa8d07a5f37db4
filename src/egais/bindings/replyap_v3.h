/*
 * Binds a reply made of a root and one Products list. The item type is the v3 product record,
 * though it comes from productref_v2.h, so edits to that header touch this reply as well.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyAP_v3: the version-3 alcohol products reply; Products by plain name.

class TXMLProducts_rap3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rap3, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfoReply_v3_pref2)
};

class TXMLReplyAP_v3_rap3 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyAP_v3_rap3, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rap3)
};

MV_EGAIS_ROOT_CLASS(ReplyAP_v3, TXMLReplyAP_v3_rap3)

using IXMLProducts_rap3 = TXMLProducts_rap3;
using IXMLReplyAP_v3_rap3 = TXMLReplyAP_v3_rap3;
