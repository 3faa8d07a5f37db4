#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"

// ActUnFixBarCode: the act that releases marks from their Form 2 registrations. Header, content
// and a position's marks by namespace; the identity is "awr:Identity", read
// and written in ActUnFixBarCode (the root lies in the envelope's namespace).

inline constexpr TXMLNsRef NsActUnFixBarCode = Egais("ActUnFixBarCode");

class TXMLHeader_aufbc : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_aufbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(Note)
};

class TXMLActUnFixBarCodePositionType_aufbc : public TXMLNode {
    MV_XML_CLASS(TXMLActUnFixBarCodePositionType_aufbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Inform2RegId)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev, ByNs("MarkInfo", NsActUnFixBarCode))
};

class TXMLContent_aufbc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_aufbc, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLActUnFixBarCodePositionType_aufbc)
};

class TXMLActUnFixBarCode_aufbc : public TXMLNode {
    MV_XML_CLASS(TXMLActUnFixBarCode_aufbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActUnFixBarCode))
    MV_XML_CHILD(Header, TXMLHeader_aufbc, ByNs("Header", NsActUnFixBarCode))
    MV_XML_CHILD(Content, TXMLContent_aufbc, ByNs("Content", NsActUnFixBarCode))
};

MV_EGAIS_ROOT_CLASS(ActUnFixBarCode, TXMLActUnFixBarCode_aufbc)

using IXMLHeader_aufbc = TXMLHeader_aufbc;
using IXMLActUnFixBarCodePositionType_aufbc = TXMLActUnFixBarCodePositionType_aufbc;
using IXMLContent_aufbc = TXMLContent_aufbc;
using IXMLActUnFixBarCode_aufbc = TXMLActUnFixBarCode_aufbc;
