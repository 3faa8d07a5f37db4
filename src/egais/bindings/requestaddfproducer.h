/*
 * Models a request that carries the sender's id, a number and a date, and one Content block
 * describing the organisation to add. Content offers two differently typed children, FO and TS,
 * which share their name, code and address members.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// RequestAddFProducer: a request to add a foreign organisation (bound, built
// by no one). Everything by plain name.

class TXMLAddFOType_raddf : public TXMLNode {
    MV_XML_CLASS(TXMLAddFOType_raddf, XMLRulesEgais)
    MV_XML_TEXT(LocalClientCode)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_CHILD(address, TXMLOrgAddressTypeFOTS_oref2)
};

// Differs from TXMLAddFOType_raddf only by TSNUM. The lower-case address is deliberate to keep,
// because XML names are case-sensitive and Address would be another element.
class TXMLAddTSType_raddf : public TXMLNode {
    MV_XML_CLASS(TXMLAddTSType_raddf, XMLRulesEgais)
    MV_XML_TEXT(LocalClientCode)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(TSNUM)
    MV_XML_CHILD(address, TXMLOrgAddressTypeFOTS_oref2)
};

// A plain node, not a collection: FO and TS are each a single named child.
class TXMLOrgInfoForeignAddType_raddf : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoForeignAddType_raddf, XMLRulesEgais)
    MV_XML_CHILD(FO, TXMLAddFOType_raddf)
    MV_XML_CHILD(TS, TXMLAddTSType_raddf)
};

class TXMLRequestAddFProducer_raddf : public TXMLNode {
    MV_XML_CLASS(TXMLRequestAddFProducer_raddf, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_CHILD(Content, TXMLOrgInfoForeignAddType_raddf)
};

MV_EGAIS_ROOT_CLASS(RequestAddFProducer, TXMLRequestAddFProducer_raddf)

using IXMLAddFOType_raddf = TXMLAddFOType_raddf;
using IXMLAddTSType_raddf = TXMLAddTSType_raddf;
using IXMLOrgInfoForeignAddType_raddf = TXMLOrgInfoForeignAddType_raddf;
using IXMLRequestAddFProducer_raddf = TXMLRequestAddFProducer_raddf;
