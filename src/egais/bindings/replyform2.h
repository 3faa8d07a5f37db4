/*
 * Binds a flat reply: one root type holds the texts itself and hands the organisations, the
 * product and the mark data to shared types.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ReplyForm2: the data of one form-2 registration, every element by plain
// name.

class TXMLReplyForm2_rfb2 : public TXMLNode {
    // Shipper and Consignee have different types, so code written for one organisation block can't
    // take the other unchanged.
    MV_XML_CLASS(TXMLReplyForm2_rfb2, XMLRulesEgais)
    MV_XML_TEXT(InformF2RegId)
    MV_XML_TEXT(TTNNumber)
    MV_XML_TEXT(TTNDate)
    MV_XML_CHILD(Shipper, TXMLOrgInfoRusReply_v2_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfoReply_v2_oref2)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Product, TXMLProductInfoReply_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(ExciseRate)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

MV_EGAIS_ROOT_CLASS(ReplyForm2, TXMLReplyForm2_rfb2)

using IXMLReplyForm2_rfb2 = TXMLReplyForm2_rfb2;
