/*
 * Binds a write-off act as a root with identity, header and a collection of positions, where a
 * position names its goods through form references and may carry mark codes. Most names are tied
 * to NsActWriteOff_v2 one by one, because XMLRulesEgais is the rule set for the classes as a
 * whole.
 */
#pragma once

#include "egais/bindings/actchargeon_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// ActWriteOff_v2: the format-2 write-off act (bound, built by no one). Its
// "awr:" names are found in ActWriteOff_v2 under any prefix.

inline constexpr TXMLNsRef NsActWriteOff_v2 = Egais("ActWriteOff_v2");

// The first three fields search by bare name and namespace and give the awr: name for writing;
// Note states the prefixed name and the namespace in one ByName rule.
class TXMLHeader_awr2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_awr2, XMLRulesEgais)
    MV_XML_TEXT(ActNumber, ByNs("ActNumber", NsActWriteOff_v2).WrittenAs("awr:ActNumber"))
    MV_XML_TEXT(ActDate, ByNs("ActDate", NsActWriteOff_v2).WrittenAs("awr:ActDate"))
    MV_XML_TEXT(TypeWriteOff, ByNs("TypeWriteOff", NsActWriteOff_v2).WrittenAs("awr:TypeWriteOff"))
    MV_XML_TEXT(Note, ByName("awr:Note", NsActWriteOff_v2))
};

// The wrapper is bound as awr:InformF1F2 by the position, but its two children have no such rule
// and follow XMLRulesEgais.
class TXMLInformF1F2_awr2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1F2_awr2, XMLRulesEgais)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItem_pref2)
    MV_XML_CHILD(InformF1, TXMLInformF1Type_pref2)
};

// MarkCodeInfo is a TXMLMarkCodeInfoType_ce here and a TXMLAMCforDocType_cev in format 3, so code
// that fills marks can't be shared between the two positions unchanged.
class TXMLActWriteOffPositionType_awr2 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffPositionType_awr2, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActWriteOff_v2))
    MV_XML_TEXT(Quantity, ByName("awr:Quantity", NsActWriteOff_v2))
    MV_XML_CHILD(InformF1F2, TXMLInformF1F2_awr2, ByName("awr:InformF1F2", NsActWriteOff_v2))
    MV_XML_CHILD(MarkCodeInfo, TXMLMarkCodeInfoType_ce, ByName("awr:MarkCodeInfo", NsActWriteOff_v2))
};

class TXMLContent_awr2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_awr2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActWriteOffPositionType_awr2)
};

class TXMLActWriteOffType_v2_awr2 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffType_v2_awr2, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActWriteOff_v2))
    MV_XML_CHILD(Header, TXMLHeader_awr2, ByNs("Header", NsActWriteOff_v2))
    MV_XML_CHILD(Content, TXMLContent_awr2, ByNs("Content", NsActWriteOff_v2))
};

MV_EGAIS_ROOT_CLASS(ActWriteOff_v2, TXMLActWriteOffType_v2_awr2)

using IXMLHeader_awr2 = TXMLHeader_awr2;
using IXMLInformF1F2_awr2 = TXMLInformF1F2_awr2;
using IXMLActWriteOffPositionType_awr2 = TXMLActWriteOffPositionType_awr2;
using IXMLContent_awr2 = TXMLContent_awr2;
using IXMLActWriteOffType_v2_awr2 = TXMLActWriteOffType_v2_awr2;
