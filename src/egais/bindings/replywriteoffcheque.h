#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyWriteOffCheque: write-off and return counts of one product (bound,
// read by no one). Everything by plain name; the counts are integers.

class TXMLReplyWOCheque_rwoc : public TXMLNode {
    MV_XML_CLASS(TXMLReplyWOCheque_rwoc, XMLRulesEgais)
    MV_XML_TEXT(ReplyDate)
    MV_XML_TEXT(monthReport)
    MV_XML_TEXT(yearReport)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(WriteOffCh, xmlInteger)
    MV_XML_TEXT(ReturnCh, xmlInteger)
};

MV_EGAIS_ROOT_CLASS(ReplyWriteOffCheque, TXMLReplyWOCheque_rwoc)

using IXMLReplyWOCheque_rwoc = TXMLReplyWOCheque_rwoc;
