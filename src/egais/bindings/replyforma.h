/*
 * Binds a flat certificate: a single root type holds the texts and passes the two organisations,
 * the product and the mark data to shared format-1 types.
 */
#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ReplyFormA: a form A certificate. Every element is found and made by name.

class TXMLReplyFormA_rfa : public TXMLNode {
    // Shipper and Consignee share one type here, so the same code can handle both. Quantity and
    // the dates are text, and a caller that calculates must convert them.
    MV_XML_CLASS(TXMLReplyFormA_rfa, XMLRulesEgais)
    MV_XML_TEXT(InformARegId)
    MV_XML_TEXT(TTNNumber)
    MV_XML_TEXT(TTNDate)
    MV_XML_CHILD(Shipper, TXMLOrgInfo_oref)
    MV_XML_CHILD(Consignee, TXMLOrgInfo_oref)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(BottlingDate)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(EGAISNumber)
    MV_XML_TEXT(EGAISDate)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref)
};

MV_EGAIS_ROOT_CLASS(ReplyFormA, TXMLReplyFormA_rfa)

using IXMLReplyFormA_rfa = TXMLReplyFormA_rfa;
