#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyNoAnswerTTN: the waybills not yet answered. The list and the reply
// date are read in ReplyNoAnswerTTN under any prefix (the date written by
// plain name); Consignee is found in any namespace.

inline constexpr TXMLNsRef NsReplyNoAnswerTTN = Egais("ReplyNoAnswerTTN");

class TXMLNoAnswerType_nattn : public TXMLNode {
    MV_XML_CLASS(TXMLNoAnswerType_nattn, XMLRulesEgais)
    MV_XML_TEXT(WbRegID)
    MV_XML_TEXT(ttnNumber)
    MV_XML_TEXT(ttnDate)
    MV_XML_TEXT(Shipper)
};

class TXMLTtnlist_nattn : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLTtnlist_nattn, XMLRulesEgais)
    MV_XML_ITEMS(NoAnswer, TXMLNoAnswerType_nattn)
};

class TXMLNoAnswerTTN_nattn : public TXMLNode {
    MV_XML_CLASS(TXMLNoAnswerTTN_nattn, XMLRulesEgais)
    MV_XML_TEXT(Consignee, ByNs("Consignee", AnyNs).WrittenAs("ttn:Consignee"))
    MV_XML_TEXT(ReplyDate, ByNs("ReplyDate", NsReplyNoAnswerTTN).WrittenByName())
    MV_XML_CHILD(ttnlist, TXMLTtnlist_nattn, ByNs("ttnlist", NsReplyNoAnswerTTN))
};

MV_EGAIS_ROOT_CLASS(ReplyNoAnswerTTN, TXMLNoAnswerTTN_nattn)

using IXMLNoAnswerType_nattn = TXMLNoAnswerType_nattn;
using IXMLTtnlist_nattn = TXMLTtnlist_nattn;
using IXMLNoAnswerTTN_nattn = TXMLNoAnswerTTN_nattn;
