/*
 * Binds the write-off act with a sale sum and a mark list in its positions. The root reaches
 * Header and Content through NsActWriteOff_v3, and the classes name XMLRulesEgaisMarks, so the
 * header and most position fields need no rule of their own.
 */
#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// ActWriteOff_v3: the format-3 write-off act. Header, content and a
// position's mark list by namespace; the identity is "awr:Identity", read
// and written in ActWriteOff_v3 (the root lies in the envelope's namespace).

inline constexpr TXMLNsRef NsActWriteOff_v3 = Egais("ActWriteOff_v3");

class TXMLHeader_awr3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_awr3, XMLRulesEgaisMarks)
    MV_XML_TEXT(ActNumber)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeWriteOff)
    MV_XML_TEXT(Note)
};

// Has the same two children as the format-2 wrapper but is a separate class, because it names the
// marks rule set instead of XMLRulesEgais.
class TXMLInformF1F2_awr3 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1F2_awr3, XMLRulesEgaisMarks)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItem_pref2)
    MV_XML_CHILD(InformF1, TXMLInformF1Type_pref2)
};

// Adds SumSale to the format-2 fields. MarkCodeInfo is the one member with an explicit namespace;
// its siblings follow the rule set, so a new member should be given a rule if its element must be
// tied to the act's namespace.
class TXMLActWriteOffPositionType_awr3 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffPositionType_awr3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(SumSale)
    MV_XML_CHILD(InformF1F2, TXMLInformF1F2_awr3)
    MV_XML_CHILD(MarkCodeInfo, TXMLAMCforDocType_cev, ByNs("MarkCodeInfo", NsActWriteOff_v3))
};

class TXMLContent_awr3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_awr3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLActWriteOffPositionType_awr3)
};

class TXMLActWriteOffType_v3_awr3 : public TXMLNode {
    MV_XML_CLASS(TXMLActWriteOffType_v3_awr3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity, ByName("awr:Identity", NsActWriteOff_v3))
    MV_XML_CHILD(Header, TXMLHeader_awr3, ByNs("Header", NsActWriteOff_v3))
    MV_XML_CHILD(Content, TXMLContent_awr3, ByNs("Content", NsActWriteOff_v3))
};

MV_EGAIS_ROOT_CLASS(ActWriteOff_v3, TXMLActWriteOffType_v3_awr3)

using IXMLHeader_awr3 = TXMLHeader_awr3;
using IXMLInformF1F2_awr3 = TXMLInformF1F2_awr3;
using IXMLActWriteOffPositionType_awr3 = TXMLActWriteOffPositionType_awr3;
using IXMLContent_awr3 = TXMLContent_awr3;
using IXMLActWriteOffType_v3_awr3 = TXMLActWriteOffType_v3_awr3;
