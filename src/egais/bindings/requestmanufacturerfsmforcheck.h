/*
 * Binds a mark request for checking as an identity, a header with two organisations and a
 * collection of positions. Its members match those of RequestManufacturerFSM, but the classes here
 * follow XMLRulesEgaisLocal instead of XMLRulesEgaisMarks, so elements are looked up and made
 * differently.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestManufacturerFSMforCheck: a special-mark request sent for checking.
// No namespace of its own: elements by local name, made with the parent's
// prefix; positions are added unprefixed, in no namespace.

class TXMLHeader_rmfsmc : public TXMLNode {
    // Client and TerrOrganRAR share one organisation type, so only the element name tells them
    // apart.
    MV_XML_CLASS(TXMLHeader_rmfsmc, XMLRulesEgaisLocal)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RequestFSM)
    MV_XML_CHILD(Client, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
};

// Quantity is typed as a whole number, unlike the production report's Quantity.
class TXMLPositionReportType_rmfsmc : public TXMLNode {
    MV_XML_CLASS(TXMLPositionReportType_rmfsmc, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(VidAP171fz)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(Quantity, xmlInteger)
};

// The collection's rule set also governs how a new Position is named, so changing it would alter
// the written document.
class TXMLContent_rmfsmc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rmfsmc, XMLRulesEgaisLocal)
    MV_XML_ITEMS(Position, TXMLPositionReportType_rmfsmc)
};

class TXMLRequestManufacturerFSMforCheckType_rmfsmc : public TXMLNode {
    MV_XML_CLASS(TXMLRequestManufacturerFSMforCheckType_rmfsmc, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rmfsmc)
    MV_XML_CHILD(Content, TXMLContent_rmfsmc)
};

MV_EGAIS_ROOT_CLASS(RequestManufacturerFSMforCheck, TXMLRequestManufacturerFSMforCheckType_rmfsmc)

using IXMLHeader_rmfsmc = TXMLHeader_rmfsmc;
using IXMLPositionReportType_rmfsmc = TXMLPositionReportType_rmfsmc;
using IXMLContent_rmfsmc = TXMLContent_rmfsmc;
using IXMLRequestManufacturerFSMforCheckType_rmfsmc = TXMLRequestManufacturerFSMforCheckType_rmfsmc;
