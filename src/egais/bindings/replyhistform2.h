/*
 * Binds a history reply in three levels: the root names the registration and the history date, and
 * its HistoryF2 collection yields one operation record per OperationB element.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyHistForm2: the history of one form-2 registration. HistoryF2 is read
// by namespace, and only OperationB elements of ReplyHistForm2 are items.

inline constexpr TXMLNsRef NsReplyHistForm2 = Egais("ReplyHistForm2");

// Quantity and OperDate are text like the rest, so summing or sorting operations needs a
// conversion by the caller.
class TXMLOperationBType_rfhb2 : public TXMLNode {
    MV_XML_CLASS(TXMLOperationBType_rfhb2, XMLRulesEgais)
    MV_XML_TEXT(DocType)
    MV_XML_TEXT(DocId)
    MV_XML_TEXT(Operation)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(OperDate)
};

class TXMLHistoryF2_rfhb2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLHistoryF2_rfhb2, XMLRulesEgais)
    MV_XML_ITEMS(OperationB, TXMLOperationBType_rfhb2)
};

// The two texts carry no namespace reference, unlike HistoryF2, so the matching rule differs
// between children of the same root.
class TXMLReplyHistForm2_rfhb2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyHistForm2_rfhb2, XMLRulesEgais)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(HistForm2Date)
    MV_XML_CHILD(HistoryF2, TXMLHistoryF2_rfhb2, ByNs("HistoryF2", NsReplyHistForm2))
};

MV_EGAIS_ROOT_CLASS(ReplyHistForm2, TXMLReplyHistForm2_rfhb2)

using IXMLOperationBType_rfhb2 = TXMLOperationBType_rfhb2;
using IXMLHistoryF2_rfhb2 = TXMLHistoryF2_rfhb2;
using IXMLReplyHistForm2_rfhb2 = TXMLReplyHistForm2_rfhb2;
