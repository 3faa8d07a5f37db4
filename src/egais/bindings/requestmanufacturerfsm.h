#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestManufacturerFSM: a producer's request for special marks, one kind of
// marks per position. No namespace of its own: built inside the envelope it
// takes the Document element's prefix throughout.

class TXMLHeader_rmfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rmfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RequestFSM)
    MV_XML_CHILD(Client, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
};

class TXMLPositionReportType_rmfsm : public TXMLNode {
    MV_XML_CLASS(TXMLPositionReportType_rmfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(VidAP171fz)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(Quantity, xmlInteger)
};

class TXMLContent_rmfsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rmfsm, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionReportType_rmfsm)
};

class TXMLRequestManufacturerFSMType_rmfsm : public TXMLNode {
    MV_XML_CLASS(TXMLRequestManufacturerFSMType_rmfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rmfsm)
    MV_XML_CHILD(Content, TXMLContent_rmfsm)
};

MV_EGAIS_ROOT_CLASS(RequestManufacturerFSM, TXMLRequestManufacturerFSMType_rmfsm)

using IXMLHeader_rmfsm = TXMLHeader_rmfsm;
using IXMLPositionReportType_rmfsm = TXMLPositionReportType_rmfsm;
using IXMLContent_rmfsm = TXMLContent_rmfsm;
using IXMLRequestManufacturerFSMType_rmfsm = TXMLRequestManufacturerFSMType_rmfsm;
