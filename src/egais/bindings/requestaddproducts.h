/*
 * Binds a product request in two levels: the root identifies the sender and the request, and its
 * Content child holds the product's own fields directly.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// RequestAddProducts: a request to add a product (bound, built by no one).
// Everything by plain name.

class TXMLRequestAddSSPPositionType_raddp : public TXMLNode {
    // Unpacked_Flag is the only member typed as xmlInteger; Capacity and the PERCENT_ALC values
    // are not.
    MV_XML_CLASS(TXMLRequestAddSSPPositionType_raddp, XMLRulesEgais)
    MV_XML_TEXT(Producer)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(VidCode)
    MV_XML_TEXT(CountryCode)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(Unpacked_Flag, xmlInteger)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(PERCENT_ALC)
    MV_XML_TEXT(PERCENT_ALC_min)
    MV_XML_TEXT(PERCENT_ALC_max)
    MV_XML_TEXT(FRAPID)
    MV_XML_TEXT(Brand)
    MV_XML_TEXT(PackageType)
};

// Content is a child node and not a collection, so one request describes one product; several
// products need several requests.
class TXMLRequestAddProducts_raddp : public TXMLNode {
    MV_XML_CLASS(TXMLRequestAddProducts_raddp, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_CHILD(Content, TXMLRequestAddSSPPositionType_raddp)
};

MV_EGAIS_ROOT_CLASS(RequestAddProducts, TXMLRequestAddProducts_raddp)

using IXMLRequestAddSSPPositionType_raddp = TXMLRequestAddSSPPositionType_raddp;
using IXMLRequestAddProducts_raddp = TXMLRequestAddProducts_raddp;
