/*
 * Binds a parent history as a flat list of steps under one root. Nesting isn't expressed by the
 * XML tree: each step carries its own level and the ids Form2 and parentForm2. All three classes
 * use the XMLRulesEgaisMarks rules.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyParentHistForm2: the parent history of one Form 2 registration
// (bound, read by no one). Everything by plain name.

class TXMLStepBType_rrhb2 : public TXMLNode {
    MV_XML_CLASS(TXMLStepBType_rrhb2, XMLRulesEgaisMarks)
    MV_XML_TEXT(lev, xmlInteger)
    MV_XML_TEXT(Form2)
    MV_XML_TEXT(parentForm2)
    MV_XML_TEXT(Shipper)
    MV_XML_TEXT(Consignee)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(amount)
};

// The item element is lower-case step, and XML names are case-sensitive, so Step would be a
// different element.
class TXMLParentHist_rrhb2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLParentHist_rrhb2, XMLRulesEgaisMarks)
    MV_XML_ITEMS(step, TXMLStepBType_rrhb2)
};

class TXMLReplyParentHistForm2_rrhb2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyParentHistForm2_rrhb2, XMLRulesEgaisMarks)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(HistForm2Date)
    MV_XML_CHILD(ParentHist, TXMLParentHist_rrhb2)
};

MV_EGAIS_ROOT_CLASS(ReplyParentHistForm2, TXMLReplyParentHistForm2_rrhb2)

using IXMLStepBType_rrhb2 = TXMLStepBType_rrhb2;
using IXMLParentHist_rrhb2 = TXMLParentHist_rrhb2;
using IXMLReplyParentHistForm2_rrhb2 = TXMLReplyParentHistForm2_rrhb2;
