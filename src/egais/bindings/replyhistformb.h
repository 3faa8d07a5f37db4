/*
 * Binds a history reply in three levels: the root names the form B and the history date, and its
 * HistoryB collection yields the operation records.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyHistFormB: the movements of a form B. HistoryB and its operations are
// found and made in ReplyHistFormB.

inline constexpr TXMLNsRef NsReplyHistFormB = Egais("ReplyHistFormB");

// Has the same five fields as the operation type of ReplyHistForm2 but is a separate class, so a
// change to one doesn't reach the other.
class TXMLOperationBType_rfhb : public TXMLNode {
    MV_XML_CLASS(TXMLOperationBType_rfhb, XMLRulesEgais)
    MV_XML_TEXT(DocType)
    MV_XML_TEXT(DocId)
    MV_XML_TEXT(Operation)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(OperDate)
};

class TXMLHistoryB_rfhb : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLHistoryB_rfhb, XMLRulesEgais)
    MV_XML_ITEMS(OperationB, TXMLOperationBType_rfhb)
};

// HistoryB is the one child here that gives a namespace reference; the id and the date go without.
class TXMLReplyHistFormB_rfhb : public TXMLNode {
    MV_XML_CLASS(TXMLReplyHistFormB_rfhb, XMLRulesEgais)
    MV_XML_TEXT(InformBRegId)
    MV_XML_TEXT(HistFormBDate)
    MV_XML_CHILD(HistoryB, TXMLHistoryB_rfhb, ByNs("HistoryB", NsReplyHistFormB))
};

MV_EGAIS_ROOT_CLASS(ReplyHistFormB, TXMLReplyHistFormB_rfhb)

using IXMLOperationBType_rfhb = TXMLOperationBType_rfhb;
using IXMLHistoryB_rfhb = TXMLHistoryB_rfhb;
using IXMLReplyHistFormB_rfhb = TXMLReplyHistFormB_rfhb;
