#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// TransferToShop: a move between the shop's two stock registers. The identity and the
// header fields are "tts:" names found in TransferToShop under any prefix; header and
// content by namespace; position fields in the position's namespace.

inline constexpr TXMLNsRef NsTransferToShop = Egais("TransferToShop");

class TXMLHeader_tts : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_tts, XMLRulesEgais)
    MV_XML_TEXT(TransferNumber, ByName("tts:TransferNumber", NsTransferToShop))
    MV_XML_TEXT(TransferDate, ByName("tts:TransferDate", NsTransferToShop))
    MV_XML_TEXT(Note, ByName("tts:Note", NsTransferToShop))
};

class TXMLTransferToShopPositionType_tts : public TXMLNode {
    MV_XML_CLASS(TXMLTransferToShopPositionType_tts, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(ProductCode)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItem_pref2)
};

class TXMLContent_tts : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_tts, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLTransferToShopPositionType_tts)
};

class TXMLTransferToShopType_tts : public TXMLNode {
    MV_XML_CLASS(TXMLTransferToShopType_tts, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("tts:Identity", NsTransferToShop))
    MV_XML_CHILD(Header, TXMLHeader_tts, ByNs("Header", NsTransferToShop))
    MV_XML_CHILD(Content, TXMLContent_tts, ByNs("Content", NsTransferToShop))
};

MV_EGAIS_ROOT_CLASS(TransferToShop, TXMLTransferToShopType_tts)

using IXMLHeader_tts = TXMLHeader_tts;
using IXMLTransferToShopPositionType_tts = TXMLTransferToShopPositionType_tts;
using IXMLContent_tts = TXMLContent_tts;
using IXMLTransferToShopType_tts = TXMLTransferToShopType_tts;
