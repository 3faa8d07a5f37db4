#pragma once

#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"

// ReplyRestBCode: the marks on rest under one Form 2 registration. Read in
// ReplyRestBCode under any prefix; the texts are written by plain name.

inline constexpr TXMLNsRef NsReplyRestBCode = Egais("ReplyRestBCode");

class TXMLReplyRestBCode_rsbc : public TXMLNode {
    MV_XML_CLASS(TXMLReplyRestBCode_rsbc, XMLRulesEgaisMarks)
    MV_XML_TEXT(RestsDate, ByNs("RestsDate", NsReplyRestBCode).WrittenByName())
    MV_XML_TEXT(Inform2RegId, ByNs("Inform2RegId", NsReplyRestBCode).WrittenByName())
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev, ByNs("MarkInfo", NsReplyRestBCode))
};

MV_EGAIS_ROOT_CLASS(ReplyRestBCode, TXMLReplyRestBCode_rsbc)

using IXMLReplyRestBCode_rsbc = TXMLReplyRestBCode_rsbc;
