/*
 * Binds a registration report as a small tree: the root holds one header and one content list, and
 * the list yields positions that pair a Form 1 id with a Form 2 id. The organisation block in the
 * header is a type from clientref_v2.h, so a change there reaches this report too. The IXML names
 * at the end are aliases, the very same types as the TXML classes.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// RepInformF1Reg: a report of Form 1 and Form 2 ids of one organisation
// (bound, built and read by no one). Everything by plain name.

class TXMLHeader_ripf1 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ripf1, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(RepRegId)
    MV_XML_CHILD(Client, TXMLOrgInfoRusReply_v2_oref2)
};

// Both registration ids stay text, so no numeric form is imposed on them.
class TXMLInformF1PositionType_ripf1 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1PositionType_ripf1, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF1RegId)
    MV_XML_TEXT(InformF2RegId)
};

class TXMLContent_ripf1 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ripf1, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLInformF1PositionType_ripf1)
};

class TXMLRepPIInformF1RegType_ripf1 : public TXMLNode {
    MV_XML_CLASS(TXMLRepPIInformF1RegType_ripf1, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_ripf1)
    MV_XML_CHILD(Content, TXMLContent_ripf1)
};

MV_EGAIS_ROOT_CLASS(RepInformF1Reg, TXMLRepPIInformF1RegType_ripf1)

using IXMLHeader_ripf1 = TXMLHeader_ripf1;
using IXMLInformF1PositionType_ripf1 = TXMLInformF1PositionType_ripf1;
using IXMLContent_ripf1 = TXMLContent_ripf1;
using IXMLRepPIInformF1RegType_ripf1 = TXMLRepPIInformF1RegType_ripf1;
