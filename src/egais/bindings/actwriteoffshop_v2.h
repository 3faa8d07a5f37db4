/*
 * Binds a write-off act whose positions describe the product itself instead of pointing to form
 * references. The root holds an identity, a header and a content collection, tied to
 * NsActWriteOffShop_v2.
 */
#pragma once

#include "egais/bindings/actchargeon_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ActWriteOffShop_v2: the shop register's write-off act. The identity and
// the header fields are "awr:" names found in ActWriteOffShop_v2 under any
// prefix; header and content by namespace.

inline constexpr TXMLNsRef NsActWriteOffShop_v2 = Egais("ActWriteOffShop_v2");

// All four fields use the same ByName form, whereas the ActWriteOff_v2 header mixes two forms for
// the same kind of names.
class TXMLHeader_awrs2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_awrs2, XMLRulesEgais)
    MV_XML_TEXT(ActNumber, ByName("awr:ActNumber", NsActWriteOffShop_v2))
    MV_XML_TEXT(ActDate, ByName("awr:ActDate", NsActWriteOffShop_v2))
    MV_XML_TEXT(TypeWriteOff, ByName("awr:TypeWriteOff", NsActWriteOffShop_v2))
    MV_XML_TEXT(Note, ByName("awr:Note", NsActWriteOffShop_v2))
};

// Product takes the place that InformF1F2 has in the ActWriteOff_v2 position. The names here have
// no awr: rule, although the header's do, so they follow XMLRulesEgais.
class TXMLActWriteOffShopPositionType_awrs2 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffShopPositionType_awrs2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(SumSale)
    MV_XML_CHILD(MarkCodeInfo, TXMLMarkCodeInfoType_ce)
};

class TXMLContent_awrs2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_awrs2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActWriteOffShopPositionType_awrs2)
};

// Identity uses a prefixed name while Header and Content use ByNs, but the three share one
// namespace constant, so a change of namespace is made in that constant alone.
class TXMLActWriteOffShopType_v2_awrs2 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffShopType_v2_awrs2, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActWriteOffShop_v2))
    MV_XML_CHILD(Header, TXMLHeader_awrs2, ByNs("Header", NsActWriteOffShop_v2))
    MV_XML_CHILD(Content, TXMLContent_awrs2, ByNs("Content", NsActWriteOffShop_v2))
};

MV_EGAIS_ROOT_CLASS(ActWriteOffShop_v2, TXMLActWriteOffShopType_v2_awrs2)

using IXMLHeader_awrs2 = TXMLHeader_awrs2;
using IXMLActWriteOffShopPositionType_awrs2 = TXMLActWriteOffShopPositionType_awrs2;
using IXMLContent_awrs2 = TXMLContent_awrs2;
using IXMLActWriteOffShopType_v2_awrs2 = TXMLActWriteOffShopType_v2_awrs2;
