/*
 * Gives typed access to an online order as received: the root holds an identity, a header with the
 * applicant and store id, and a content node with the positions. All four classes use the Local
 * rule set, so unprefixed positions are found as well as a prefixed header.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

// ActReceiptOnlineOrder: an online store's order as received. No namespace of
// its own: elements by local name, made with the parent's prefix; positions
// are added unprefixed, in no namespace.

class TXMLHeader_aroo : public TXMLNode {
    // OrderNumber and OrderDateTime stand where the confirmation's header has DocID, ConfirmNumber
    // and ConfirmDateTime.
    MV_XML_CLASS(TXMLHeader_aroo, XMLRulesEgaisLocal)
    MV_XML_CHILD(Applicant, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(OnlineStoreId)
    MV_XML_TEXT(OrderNumber)
    MV_XML_TEXT(OrderDateTime)
    MV_XML_TEXT(Note)
};

// Has no registrations below it; the confirmation's position adds those in F2Detail.
class TXMLActReceiptOnlineOrderPositionType_aroo : public TXMLNode {
    MV_XML_CLASS(TXMLActReceiptOnlineOrderPositionType_aroo, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(SumSale)
};

class TXMLContent_aroo : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_aroo, XMLRulesEgaisLocal)
    MV_XML_ITEMS(Position, TXMLActReceiptOnlineOrderPositionType_aroo)
};

// Has to follow the header and content types it names and precede the root macro that names it.
class TXMLActReceiptOnlineOrderType_aroo : public TXMLNode {
    MV_XML_CLASS(TXMLActReceiptOnlineOrderType_aroo, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_aroo)
    MV_XML_CHILD(Content, TXMLContent_aroo)
};

MV_EGAIS_ROOT_CLASS(ActReceiptOnlineOrder, TXMLActReceiptOnlineOrderType_aroo)

using IXMLHeader_aroo = TXMLHeader_aroo;
using IXMLActReceiptOnlineOrderPositionType_aroo = TXMLActReceiptOnlineOrderPositionType_aroo;
using IXMLContent_aroo = TXMLContent_aroo;
using IXMLActReceiptOnlineOrderType_aroo = TXMLActReceiptOnlineOrderType_aroo;
