#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// TransferFromShop: a move between the shop's two stock registers. The identity and the
// header fields are "tfs:" names found in TransferFromShop under any prefix; header and
// content by namespace; position fields in the position's namespace.

inline constexpr TXMLNsRef NsTransferFromShop = Egais("TransferFromShop");

class TXMLHeader_tfs : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_tfs, XMLRulesEgais)
    MV_XML_TEXT(TransferNumber, ByName("tfs:TransferNumber", NsTransferFromShop))
    MV_XML_TEXT(TransferDate, ByName("tfs:TransferDate", NsTransferFromShop))
    MV_XML_TEXT(Note, ByName("tfs:Note", NsTransferFromShop))
};

class TXMLTransferFromShopPositionType_tfs : public TXMLNode {
    MV_XML_CLASS(TXMLTransferFromShopPositionType_tfs, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(ProductCode)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItem_pref2)
};

class TXMLContent_tfs : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_tfs, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLTransferFromShopPositionType_tfs)
};

class TXMLTransferFromShopType_tfs : public TXMLNode {
    MV_XML_CLASS(TXMLTransferFromShopType_tfs, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("tfs:Identity", NsTransferFromShop))
    MV_XML_CHILD(Header, TXMLHeader_tfs, ByNs("Header", NsTransferFromShop))
    MV_XML_CHILD(Content, TXMLContent_tfs, ByNs("Content", NsTransferFromShop))
};

MV_EGAIS_ROOT_CLASS(TransferFromShop, TXMLTransferFromShopType_tfs)

using IXMLHeader_tfs = TXMLHeader_tfs;
using IXMLTransferFromShopPositionType_tfs = TXMLTransferFromShopPositionType_tfs;
using IXMLContent_tfs = TXMLContent_tfs;
using IXMLTransferFromShopType_tfs = TXMLTransferFromShopType_tfs;
