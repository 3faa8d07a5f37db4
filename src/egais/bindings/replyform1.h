#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyForm1: the data of one form-1 registration. The six values the
// exchange reads are found by namespace and written by plain name; the rest
// go by plain name.

inline constexpr TXMLNsRef NsReplyForm1 = Egais("ReplyForm1");

class TXMLReplyForm1_rfa2 : public TXMLNode {
    MV_XML_CLASS(TXMLReplyForm1_rfa2, XMLRulesEgais)
    MV_XML_TEXT(InformF1RegId, ByNs("InformF1RegId", NsReplyForm1).WrittenByName())
    MV_XML_CHILD(OriginalClient, TXMLOrgInfoRusReply_v2_oref2)
    MV_XML_TEXT(OriginalDocNumber, ByNs("OriginalDocNumber", NsReplyForm1).WrittenByName())
    MV_XML_TEXT(OriginalDocDate, ByNs("OriginalDocDate", NsReplyForm1).WrittenByName())
    MV_XML_CHILD(Product, TXMLProductInfoReply_v2_pref2)
    MV_XML_TEXT(BottlingDate, ByNs("BottlingDate", NsReplyForm1).WrittenByName())
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(EGAISNumber, ByNs("EGAISNumber", NsReplyForm1).WrittenByName())
    MV_XML_TEXT(EGAISDate, ByNs("EGAISDate", NsReplyForm1).WrittenByName())
    MV_XML_TEXT(GTDNUMBER)
    MV_XML_TEXT(GTDDate)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

MV_EGAIS_ROOT_CLASS(ReplyForm1, TXMLReplyForm1_rfa2)

using IXMLReplyForm1_rfa2 = TXMLReplyForm1_rfa2;
