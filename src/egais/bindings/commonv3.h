#pragma once

#include "egais/bindings/egaisbinding.h"

// CommonV3: excise marks grouped by box, shared by format-3 and format-4
// documents.

inline constexpr TXMLNsRef NsCommonV3 = Egais("CommonV3");

// A list of excise marks, each the text of one "ce:amc" item. Add declares
// "ce" on every new item, so it stays in CommonV3 whatever the root binds.
class TXMLAMCforDocType_cev : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLAMCforDocType_cev, XMLRulesEgaisMarks)
    MV_XML_TEXT_ITEMS(amc, ByName("ce:amc", NsCommonV3).Declares("ce", NsCommonV3))
};

// One box with its marks.
class TXMLBoxamcType_cev : public TXMLNode {
    MV_XML_CLASS(TXMLBoxamcType_cev, XMLRulesEgaisMarks)
    MV_XML_TEXT(boxnumber)
    MV_XML_CHILD(amclist, TXMLAMCforDocType_cev)
};

// The boxes of a form-2 registration.
class TXMLMarkInfoTypeBC_cev : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarkInfoTypeBC_cev, XMLRulesEgaisMarks)
    MV_XML_ITEMS(boxpos, TXMLBoxamcType_cev)
};

// A form-2 registration with its marks.
class TXMLInformF2TypeItemBC_cev : public TXMLNode {
    MV_XML_CLASS(TXMLInformF2TypeItemBC_cev, XMLRulesEgaisMarks)
    MV_XML_TEXT(F2RegId, ByNs("F2RegId", NsCommonV3).WrittenAs("ce:F2RegId"))
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoTypeBC_cev, ByNs("MarkInfo", NsCommonV3))
};

class TXMLBoxtype_cevList;

// A node of the box tree: a box with the boxes packed in it.
class TXMLBoxtype_cev : public TXMLNode {
    MV_XML_CLASS(TXMLBoxtype_cev, XMLRulesEgaisMarks)
    MV_XML_TEXT(boxnum)
    MV_XML_LIST(bl, TXMLBoxtype_cevList, TXMLBoxtype_cev)
};

class TXMLBoxtype_cevList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLBoxtype_cevList, XMLRulesEgaisMarks)
    MV_XML_LIST_ITEMS(TXMLBoxtype_cev)
};

using IXMLAMCforDocType_cev = TXMLAMCforDocType_cev;
using IXMLBoxamcType_cev = TXMLBoxamcType_cev;
using IXMLMarkInfoTypeBC_cev = TXMLMarkInfoTypeBC_cev;
using IXMLInformF2TypeItemBC_cev = TXMLInformF2TypeItemBC_cev;
using IXMLBoxtype_cev = TXMLBoxtype_cev;
using IXMLBoxtype_cevList = TXMLBoxtype_cevList;
