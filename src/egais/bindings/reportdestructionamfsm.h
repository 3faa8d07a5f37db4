/*
 * Binds a destruction report: the root joins a header, with the client and a total, to a content
 * collection of positions, each describing one range of marks. Counts and roll numbers are typed
 * as integers, the range bounds as text.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ReportDestructionAMFSM: ranges of destroyed special marks. No namespace of
// its own: built inside the envelope it takes the Document element's prefix.

class TXMLPositionAMFSMType_rdm : public TXMLNode {
    // Start and Last stay text, which keeps leading zeros: 000100 read as an integer would come
    // back as 100.
    MV_XML_CLASS(TXMLPositionAMFSMType_rdm, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(CauseOfDestruction)
    MV_XML_TEXT(SampleFSM)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(RollNumber, xmlInteger)
    MV_XML_TEXT(RangeNumberInRoll, xmlInteger)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
    MV_XML_TEXT(QuantityRange, xmlInteger)
};

class TXMLContent_rdm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rdm, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionAMFSMType_rdm)
};

// TotalQuantity is a field of its own, not derived from the QuantityRange values of the positions,
// so code that builds the report sets it separately.
class TXMLHeader_rdm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rdm, XMLRulesEgais)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Client, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

class TXMLReportDestructionAMFSMType_rdm : public TXMLNode {
    MV_XML_CLASS(TXMLReportDestructionAMFSMType_rdm, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rdm)
    MV_XML_CHILD(Content, TXMLContent_rdm)
};

MV_EGAIS_ROOT_CLASS(ReportDestructionAMFSM, TXMLReportDestructionAMFSMType_rdm)

using IXMLPositionAMFSMType_rdm = TXMLPositionAMFSMType_rdm;
using IXMLContent_rdm = TXMLContent_rdm;
using IXMLHeader_rdm = TXMLHeader_rdm;
using IXMLReportDestructionAMFSMType_rdm = TXMLReportDestructionAMFSMType_rdm;
