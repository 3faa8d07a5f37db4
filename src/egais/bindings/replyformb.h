/*
 * Binds a flat certificate in a single root type, with the organisations, product and mark data
 * left to shared format-1 types.
 */
#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplyFormB: a form B certificate. Every element is found and made by name.

class TXMLReplyFormB_rfb : public TXMLNode {
    // Close to the form A binding but not interchangeable with it: this one has ExciseRate and
    // lacks the bottling date and the EGAIS number and date.
    MV_XML_CLASS(TXMLReplyFormB_rfb, XMLRulesEgais)
    MV_XML_TEXT(InformBRegId)
    MV_XML_TEXT(TTNNumber)
    MV_XML_TEXT(TTNDate)
    MV_XML_CHILD(Shipper, TXMLOrgInfo_oref)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_oref)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(ExciseRate)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref)
};

MV_EGAIS_ROOT_CLASS(ReplyFormB, TXMLReplyFormB_rfb)

using IXMLReplyFormB_rfb = TXMLReplyFormB_rfb;
