/*
 * Binds a shop history reply: the root carries the reply date, the reported period and the product
 * code, and its History collection yields one DocData record per document entry.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyHistoryShop: the shop register's document history of one product
// (bound, read by no one). Everything by plain name.

class TXMLDocDataType_rhrs : public TXMLNode {
    MV_XML_CLASS(TXMLDocDataType_rhrs, XMLRulesEgais)
    MV_XML_TEXT(DocType)
    MV_XML_TEXT(DocId)
    MV_XML_TEXT(OperDate)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(RegForm2)
};

// The items are DocData elements, not the OperationB of the form histories.
class TXMLHistory_rhrs : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLHistory_rhrs, XMLRulesEgais)
    MV_XML_ITEMS(DocData, TXMLDocDataType_rhrs)
};

// The period is two separate texts, month and year, so comparing periods means converting and
// combining both.
class TXMLReplyHistoryTransferShop_rhrs : public TXMLNode {
    MV_XML_CLASS(TXMLReplyHistoryTransferShop_rhrs, XMLRulesEgais)
    MV_XML_TEXT(ReplyDate)
    MV_XML_TEXT(monthReport)
    MV_XML_TEXT(yearReport)
    MV_XML_TEXT(AlcCode)
    MV_XML_CHILD(History, TXMLHistory_rhrs)
};

MV_EGAIS_ROOT_CLASS(ReplyHistoryShop, TXMLReplyHistoryTransferShop_rhrs)

using IXMLDocDataType_rhrs = TXMLDocDataType_rhrs;
using IXMLHistory_rhrs = TXMLHistory_rhrs;
using IXMLReplyHistoryTransferShop_rhrs = TXMLReplyHistoryTransferShop_rhrs;
