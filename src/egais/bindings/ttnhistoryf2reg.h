/*
 * Exposes the history as two nested collections: Content lists the waybill's positions, and each
 * position's HistF2 lists its steps. A reader takes the waybill's id from the header, then loops
 * over positions and, inside each, over steps.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// TTNHistoryF2Reg: the Form 2 history of a registered waybill's positions.
// The header is found in TTNHistoryF2Reg under any prefix; everything else
// by plain name.

inline constexpr TXMLNsRef NsTTNHistoryF2Reg = Egais("TTNHistoryF2Reg");

class TXMLHeader_wbhr2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wbhr2, XMLRulesEgaisMarks)
    MV_XML_TEXT(WBRegId)
};

// One step links Form2 to parentForm2 and names both parties and the amount. Its WBRegId belongs
// to the step and is separate from the one in the header.
class TXMLStepType_wbhr2 : public TXMLNode {
    MV_XML_CLASS(TXMLStepType_wbhr2, XMLRulesEgaisMarks)
    MV_XML_TEXT(lev, xmlInteger)
    MV_XML_TEXT(Form2)
    MV_XML_TEXT(parentForm2)
    MV_XML_TEXT(Shipper)
    MV_XML_TEXT(Consignee)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(amount)
};

class TXMLHistF2_wbhr2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLHistF2_wbhr2, XMLRulesEgaisMarks)
    MV_XML_ITEMS(step, TXMLStepType_wbhr2)
};

// Identity tells which position the nested steps belong to.
class TXMLInformParentF2Type_wbhr2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformParentF2Type_wbhr2, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(HistF2, TXMLHistF2_wbhr2)
};

class TXMLContent_wbhr2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wbhr2, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLInformParentF2Type_wbhr2)
};

// Header is the only child with an explicit lookup; without ByNs it would fall back to the
// plain-name rule that Content uses.
class TXMLTTNHistoryF2Reg_wbhr2 : public TXMLNode {
    MV_XML_CLASS(TXMLTTNHistoryF2Reg_wbhr2, XMLRulesEgaisMarks)
    MV_XML_CHILD(Header, TXMLHeader_wbhr2, ByNs("Header", NsTTNHistoryF2Reg))
    MV_XML_CHILD(Content, TXMLContent_wbhr2)
};

MV_EGAIS_ROOT_CLASS(TTNHistoryF2Reg, TXMLTTNHistoryF2Reg_wbhr2)

using IXMLHeader_wbhr2 = TXMLHeader_wbhr2;
using IXMLStepType_wbhr2 = TXMLStepType_wbhr2;
using IXMLHistF2_wbhr2 = TXMLHistF2_wbhr2;
using IXMLInformParentF2Type_wbhr2 = TXMLInformParentF2Type_wbhr2;
using IXMLContent_wbhr2 = TXMLContent_wbhr2;
using IXMLTTNHistoryF2Reg_wbhr2 = TXMLTTNHistoryF2Reg_wbhr2;
