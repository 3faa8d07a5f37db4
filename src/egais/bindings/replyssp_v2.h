#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplySSP_v2: Products by plain name; its Product items lie in
// ProductRef_v2, and only those are items.

class TXMLProducts_rssp2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rssp2, XMLRulesEgais)
    MV_XML_ITEMS(Product, TXMLProductInfoReply_v2_pref2, ByNs("Product", NsProductRef_v2))
};

class TXMLReplySSP_v2_rssp2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplySSP_v2_rssp2, XMLRulesEgais)
    MV_XML_CHILD(Products, TXMLProducts_rssp2)
};

MV_EGAIS_ROOT_CLASS(ReplySSP_v2, TXMLReplySSP_v2_rssp2)

using IXMLProducts_rssp2 = TXMLProducts_rssp2;
using IXMLReplySSP_v2_rssp2 = TXMLReplySSP_v2_rssp2;
