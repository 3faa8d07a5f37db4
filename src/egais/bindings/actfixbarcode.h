#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"

// ActFixBarCode: the act that ties marks to Form 2 registrations. Header, content
// and a position's marks by namespace; the identity is "awr:Identity", read
// and written in ActFixBarCode (the root lies in the envelope's namespace).

inline constexpr TXMLNsRef NsActFixBarCode = Egais("ActFixBarCode");

class TXMLHeader_afbc : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_afbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(Note)
};

class TXMLActFixBarCodePositionType_afbc : public TXMLNode {
    MV_XML_CLASS(TXMLActFixBarCodePositionType_afbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Inform2RegId)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev, ByNs("MarkInfo", NsActFixBarCode))
};

class TXMLContent_afbc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_afbc, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLActFixBarCodePositionType_afbc)
};

class TXMLActFixBarCode_afbc : public TXMLNode {
    MV_XML_CLASS(TXMLActFixBarCode_afbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActFixBarCode))
    MV_XML_CHILD(Header, TXMLHeader_afbc, ByNs("Header", NsActFixBarCode))
    MV_XML_CHILD(Content, TXMLContent_afbc, ByNs("Content", NsActFixBarCode))
};

MV_EGAIS_ROOT_CLASS(ActFixBarCode, TXMLActFixBarCode_afbc)

using IXMLHeader_afbc = TXMLHeader_afbc;
using IXMLActFixBarCodePositionType_afbc = TXMLActFixBarCodePositionType_afbc;
using IXMLContent_afbc = TXMLContent_afbc;
using IXMLActFixBarCode_afbc = TXMLActFixBarCode_afbc;
