/*
 * Describes the issue waybill for special marks as a tree of typed nodes. Control enters at the
 * root registered as TTNIssueFSM and goes to a header with the two parties and the total, and to a
 * content collection whose items each describe one range of a roll. The classes declared here run
 * under XMLRulesEgaisMarks, and each stands before the parent that names it.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// TTNIssueFSM: the waybill of an issue of special marks, one range of
// marks per position. No namespace of its own: built inside the envelope it
// takes the Document element's prefix throughout.

class TXMLPositionTTNIssueFSMType_issuefsm : public TXMLNode {
    MV_XML_CLASS(TXMLPositionTTNIssueFSMType_issuefsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(SampleFSM)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(RollNumber, xmlInteger)
    MV_XML_TEXT(RangeNumberInRoll, xmlInteger)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
    MV_XML_TEXT(QuantityRange, xmlInteger)
};

class TXMLContent_issuefsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_issuefsm, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionTTNIssueFSMType_issuefsm)
};

// Sender and Consignee share one organisation class, so the same code can handle both.
// TotalQuantity is a value of its own, apart from the positions' QuantityRange: nothing here adds
// the ranges up or compares them.
class TXMLHeader_issuefsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_issuefsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Sender, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(ManufacturerShortName)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

class TXMLTTNIssueFSMType_issuefsm : public TXMLNode {
    MV_XML_CLASS(TXMLTTNIssueFSMType_issuefsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_issuefsm)
    MV_XML_CHILD(Content, TXMLContent_issuefsm)
};

MV_EGAIS_ROOT_CLASS(TTNIssueFSM, TXMLTTNIssueFSMType_issuefsm)

using IXMLPositionTTNIssueFSMType_issuefsm = TXMLPositionTTNIssueFSMType_issuefsm;
using IXMLContent_issuefsm = TXMLContent_issuefsm;
using IXMLHeader_issuefsm = TXMLHeader_issuefsm;
using IXMLTTNIssueFSMType_issuefsm = TXMLTTNIssueFSMType_issuefsm;
