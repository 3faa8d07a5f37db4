#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyRests_Mini: the short warehouse rests. RestsDate and Products are
// read by namespace (RestsDate written by plain name); the positions and
// their fields in the namespace of Products.

inline constexpr TXMLNsRef NsReplyRests_Mini = Egais("ReplyRests_Mini");

class TXMLStockPositionType_rstm : public TXMLNode {
    MV_XML_CLASS(TXMLStockPositionType_rstm, XMLRulesEgais)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(Inform1RegId)
    MV_XML_TEXT(Inform2RegId)
};

class TXMLProducts_rstm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLProducts_rstm, XMLRulesEgais)
    MV_XML_ITEMS(StockPosition, TXMLStockPositionType_rstm)
};

class TXMLReplyRests_Mini_rstm : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRests_Mini_rstm, XMLRulesEgais)
    MV_XML_TEXT(RestsDate, ByNs("RestsDate", NsReplyRests_Mini).WrittenByName())
    MV_XML_CHILD(Products, TXMLProducts_rstm, ByNs("Products", NsReplyRests_Mini))
};

MV_EGAIS_ROOT_CLASS(ReplyRests_Mini, TXMLReplyRests_Mini_rstm)

using IXMLStockPositionType_rstm = TXMLStockPositionType_rstm;
using IXMLProducts_rstm = TXMLProducts_rstm;
using IXMLReplyRests_Mini_rstm = TXMLReplyRests_Mini_rstm;
