/*
 * Gives the return of issued marks the same shape as the issue waybill: a root with an identity, a
 * header with both parties and the total, and a collection of roll ranges. The classes are
 * separate from those of the issue and run under XMLRulesEgais, where the issue uses
 * XMLRulesEgaisMarks, so a field added to one waybill does not appear in the other.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// TTNIssueReturnFSM: a return waybill of special marks issued, one range of
// marks per position. No namespace of its own: built inside the envelope it
// takes the Document element's prefix throughout.

class TXMLPositionTTNIssueReturnFSMType_issuerfsm : public TXMLNode {
    MV_XML_CLASS(TXMLPositionTTNIssueReturnFSMType_issuerfsm, XMLRulesEgais)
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

class TXMLContent_issuerfsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_issuerfsm, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionTTNIssueReturnFSMType_issuerfsm)
};

class TXMLHeader_issuerfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_issuerfsm, XMLRulesEgais)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Sender, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(ManufacturerShortName)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

class TXMLTTNIssueReturnFSMType_issuerfsm : public TXMLNode {
    MV_XML_CLASS(TXMLTTNIssueReturnFSMType_issuerfsm, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_issuerfsm)
    MV_XML_CHILD(Content, TXMLContent_issuerfsm)
};

// Links the root class into the registry under its element name. TXMLDocBody::Root looks the class
// up there and throws the interface-cast error when a known root name has no class linked.
MV_EGAIS_ROOT_CLASS(TTNIssueReturnFSM, TXMLTTNIssueReturnFSMType_issuerfsm)

using IXMLPositionTTNIssueReturnFSMType_issuerfsm = TXMLPositionTTNIssueReturnFSMType_issuerfsm;
using IXMLContent_issuerfsm = TXMLContent_issuerfsm;
using IXMLHeader_issuerfsm = TXMLHeader_issuerfsm;
using IXMLTTNIssueReturnFSMType_issuerfsm = TXMLTTNIssueReturnFSMType_issuerfsm;
