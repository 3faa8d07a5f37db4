/*
 * Binds a reply made of a root, one Products list and product records whose type comes from
 * productref_v2.h.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyAP_v2: the alcohol products reply; Products by namespace.

inline constexpr TXMLNsRef NsReplyAP_v2 = Egais("ReplyAP_v2");

class TXMLProducts_rap2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rap2, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfoReply_v2_pref2)
};

// The namespace reference is given for the list element alone; the Product items are declared
// without one of their own.
class TXMLReplyAP_v2_rap2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyAP_v2_rap2, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rap2, ByNs("Products", NsReplyAP_v2))
};

MV_EGAIS_ROOT_CLASS(ReplyAP_v2, TXMLReplyAP_v2_rap2)

using IXMLProducts_rap2 = TXMLProducts_rap2;
using IXMLReplyAP_v2_rap2 = TXMLReplyAP_v2_rap2;
