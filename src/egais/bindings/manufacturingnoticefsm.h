#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ManufacturingNoticeFSM: a notice on the manufacturing of special marks, a
// header only. No namespace of its own: built inside the envelope it takes
// the Document element's prefix.

class TXMLHeader_mnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_mnfsm, XMLRulesEgais)
    MV_XML_TEXT(NoticeNumber)
    MV_XML_TEXT(NoticeDate)
    MV_XML_TEXT(DecisionNumber)
    MV_XML_TEXT(DecisionDate)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(NUMBERIssueFSM)
    MV_XML_TEXT(DateIssueFSM)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
};

class TXMLManufacturingNoticeFSM_mnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLManufacturingNoticeFSM_mnfsm, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_mnfsm)
};

MV_EGAIS_ROOT_CLASS(ManufacturingNoticeFSM, TXMLManufacturingNoticeFSM_mnfsm)

using IXMLHeader_mnfsm = TXMLHeader_mnfsm;
using IXMLManufacturingNoticeFSM_mnfsm = TXMLManufacturingNoticeFSM_mnfsm;
