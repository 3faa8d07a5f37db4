#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ActCancelOnlineOrder: the cancellation of an online order. No namespace of
// its own: elements by local name, made with the parent's prefix.

class TXMLHeader_acnoo : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_acnoo, XMLRulesEgaisLocal)
    MV_XML_CHILD(Applicant, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(OnlineStoreId)
    MV_XML_TEXT(DocID)
    MV_XML_TEXT(CancelNumber)
    MV_XML_TEXT(CancelDateTime)
    MV_XML_TEXT(CauseCancel)
};

class TXMLActCancelOnlineOrderType_acnoo : public TXMLNode {
    MV_XML_CLASS(TXMLActCancelOnlineOrderType_acnoo, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_acnoo)
};

MV_EGAIS_ROOT_CLASS(ActCancelOnlineOrder, TXMLActCancelOnlineOrderType_acnoo)

using IXMLHeader_acnoo = TXMLHeader_acnoo;
using IXMLActCancelOnlineOrderType_acnoo = TXMLActCancelOnlineOrderType_acnoo;
