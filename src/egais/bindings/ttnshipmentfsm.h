/*
 * Describes the shipment waybill for special marks as a tree of typed nodes. From the root
 * registered as TTNShipmentFSM one branch holds the header with sender, consignee and total, the
 * other the ranges of marks. Roll number, range number and the quantities are declared as
 * xmlInteger, while Rank, Start and Last are declared without a type argument.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// TTNShipmentFSM: the waybill of a shipment of special marks, one range
// of marks per position. No namespace of its own: built inside the envelope
// it takes the Document element's prefix throughout.

class TXMLPositionTTNFSMType_ttnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLPositionTTNFSMType_ttnfsm, XMLRulesEgaisMarks)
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

// The collection is itself the Content element and the Position elements are its items, so a range
// is reached in two steps from the root, with no list node in between.
class TXMLContent_ttnfsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ttnfsm, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionTTNFSMType_ttnfsm)
};

class TXMLHeader_ttnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ttnfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Sender, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(ManufacturerShortName)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

class TXMLTTNShipmentFSMType_ttnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLTTNShipmentFSMType_ttnfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ttnfsm)
    MV_XML_CHILD(Content, TXMLContent_ttnfsm)
};

MV_EGAIS_ROOT_CLASS(TTNShipmentFSM, TXMLTTNShipmentFSMType_ttnfsm)

using IXMLPositionTTNFSMType_ttnfsm = TXMLPositionTTNFSMType_ttnfsm;
using IXMLContent_ttnfsm = TXMLContent_ttnfsm;
using IXMLHeader_ttnfsm = TXMLHeader_ttnfsm;
using IXMLTTNShipmentFSMType_ttnfsm = TXMLTTNShipmentFSMType_ttnfsm;
