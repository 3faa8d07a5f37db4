/*
 * Gives typed access to the confirmation's XML tree: root, header, content, positions, and below a
 * position the registrations its goods are served from. Two collections are nested, Position in
 * the content and Form2 in F2Detail. Because matching is by local name, prefixed nodes and
 * unprefixed items can be read from the same tree.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

// ActConfirmOnlineOrder: the confirmation of an online order with the form-2
// registrations it is served from. No namespace of its own: elements by
// local name, made with the parent's prefix; positions and form-2 items are
// added unprefixed, in no namespace.

class TXMLF2DetailType_acoo : public TXMLNode {
    // Price stands here, beside the quantity for one registration, while SumSale is declared on
    // the position above.
    MV_XML_CLASS(TXMLF2DetailType_acoo, XMLRulesEgaisLocal)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItemBC_cev)
    MV_XML_TEXT(QuantityF2)
    MV_XML_TEXT(Price)
};

// A position served from two registrations has one F2Detail holding two Form2 items.
class TXMLF2Detail_acoo : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLF2Detail_acoo, XMLRulesEgaisLocal)
    MV_XML_ITEMS(Form2, TXMLF2DetailType_acoo)
};

// DocID and ConfirmNumber are separate fields; the cancellation header pairs DocID with
// CancelNumber in the same way.
class TXMLHeader_acoo : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_acoo, XMLRulesEgaisLocal)
    MV_XML_CHILD(Applicant, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(OnlineStoreId)
    MV_XML_TEXT(DocID)
    MV_XML_TEXT(ConfirmNumber)
    MV_XML_TEXT(ConfirmDateTime)
    MV_XML_TEXT(Note)
};

// Adds F2Detail to what the position of ActReceiptOnlineOrder has; the other four members match it
// in name and type.
class TXMLActConfirmOnlineOrderPositionType_acoo : public TXMLNode {
    MV_XML_CLASS(TXMLActConfirmOnlineOrderPositionType_acoo, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(SumSale)
    MV_XML_CHILD(F2Detail, TXMLF2Detail_acoo)
};

class TXMLContent_acoo : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_acoo, XMLRulesEgaisLocal)
    MV_XML_ITEMS(Position, TXMLActConfirmOnlineOrderPositionType_acoo)
};

class TXMLActConfirmOnlineOrderType_acoo : public TXMLNode {
    MV_XML_CLASS(TXMLActConfirmOnlineOrderType_acoo, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_acoo)
    MV_XML_CHILD(Content, TXMLContent_acoo)
};

MV_EGAIS_ROOT_CLASS(ActConfirmOnlineOrder, TXMLActConfirmOnlineOrderType_acoo)

using IXMLF2DetailType_acoo = TXMLF2DetailType_acoo;
using IXMLF2Detail_acoo = TXMLF2Detail_acoo;
using IXMLHeader_acoo = TXMLHeader_acoo;
using IXMLActConfirmOnlineOrderPositionType_acoo = TXMLActConfirmOnlineOrderPositionType_acoo;
using IXMLContent_acoo = TXMLContent_acoo;
using IXMLActConfirmOnlineOrderType_acoo = TXMLActConfirmOnlineOrderType_acoo;
