#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ActWriteOff: the format-1 write-off act. The root's children are found and
// made in ActWriteOff; a position's form B reference declares pref for
// ProductRef on itself when it is read in a built document.

inline constexpr TXMLNsRef NsActWriteOff = Egais("ActWriteOff");

class TXMLHeader_awr : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_awr, XMLRulesEgais)
    MV_XML_TEXT(ActNumber)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeWriteOff)
    MV_XML_TEXT(Note)
};

class TXMLActWriteOffPositionType_awr : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffPositionType_awr, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(InformB, TXMLInformBTypeItem_pref, ByName("InformB").Declares("pref", NsProductRef))
};

class TXMLContent_awr : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_awr, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActWriteOffPositionType_awr)
};

class TXMLActWriteOffType_awr : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffType_awr, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByNs("Identity", NsActWriteOff))
    MV_XML_CHILD(Header, TXMLHeader_awr, ByNs("Header", NsActWriteOff))
    MV_XML_CHILD(Content, TXMLContent_awr, ByNs("Content", NsActWriteOff))
};

MV_EGAIS_ROOT_CLASS(ActWriteOff, TXMLActWriteOffType_awr)

using IXMLHeader_awr = TXMLHeader_awr;
using IXMLActWriteOffPositionType_awr = TXMLActWriteOffPositionType_awr;
using IXMLContent_awr = TXMLContent_awr;
using IXMLActWriteOffType_awr = TXMLActWriteOffType_awr;
