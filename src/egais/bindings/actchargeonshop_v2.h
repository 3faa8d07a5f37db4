/*
 * Gives typed access to the XML tree of a shop charge-on act. The root leads to a header and a
 * content node, and the content is a collection of positions that reach their goods through a
 * format-2 product type. Types are declared from the leaves up, because a child or item
 * declaration names a class that must already be declared.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ActChargeOnShop_v2: the shop register's charge-on act. Header, content and
// a position's product are typed by namespace (ActChargeOnShop_v2 under any
// prefix), not by the prefix "ainp"; the identity is "ainp:Identity" there.

inline constexpr TXMLNsRef NsActChargeOnShop_v2 = Egais("ActChargeOnShop_v2");

// Holds the same five fields as TXMLHeader_ainp2 but is a type of its own, so a field added to one
// does not reach the other.
class TXMLHeader_ains2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ains2, XMLRulesEgais)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeChargeOn)
    MV_XML_TEXT(ActWriteOff)
    MV_XML_TEXT(Note)
};

// Unlike the position of ActChargeOn_v2, it has no alcPercent fields, InformF1F2 or MarkCodeInfo.
class TXMLActChargeOnShopPositionType_ains2 : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnShopPositionType_ains2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
};

class TXMLContent_ains2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ains2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActChargeOnShopPositionType_ains2)
};

// The three lookups here pass NsActChargeOnShop_v2 explicitly; the fields further down leave the
// lookup to their class's rule set.
class TXMLActChargeOnShopType_v2_ains2 : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnShopType_v2_ains2, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("ainp:Identity", NsActChargeOnShop_v2))
    MV_XML_CHILD(Header, TXMLHeader_ains2, ByNs("Header", NsActChargeOnShop_v2))
    MV_XML_CHILD(Content, TXMLContent_ains2, ByNs("Content", NsActChargeOnShop_v2))
};

MV_EGAIS_ROOT_CLASS(ActChargeOnShop_v2, TXMLActChargeOnShopType_v2_ains2)

using IXMLHeader_ains2 = TXMLHeader_ains2;
using IXMLActChargeOnShopPositionType_ains2 = TXMLActChargeOnShopPositionType_ains2;
using IXMLContent_ains2 = TXMLContent_ains2;
using IXMLActChargeOnShopType_v2_ains2 = TXMLActChargeOnShopType_v2_ains2;
