/*
 * Describes the return of shipped marks with the same fields as the shipment waybill, but in
 * classes of its own that run under XMLRulesEgais. The root registered as TTNShipmentReturnFSM
 * leads to the header and to the collection of mark ranges.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// TTNShipmentReturnFSM: a return waybill of special marks shipped, one range
// of marks per position. No namespace of its own: built inside the envelope it
// takes the Document element's prefix throughout.

class TXMLPositionTTNFSMType_ttnrfsm : public TXMLNode {
    // Only the suffix tells this class from TXMLPositionTTNFSMType_ttnfsm of the shipment waybill.
    // It keeps the two types distinct when both headers are included, which matters because they
    // run under different rules.
    MV_XML_CLASS(TXMLPositionTTNFSMType_ttnrfsm, XMLRulesEgais)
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

class TXMLContent_ttnrfsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ttnrfsm, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionTTNFSMType_ttnrfsm)
};

class TXMLHeader_ttnrfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ttnrfsm, XMLRulesEgais)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Sender, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Consignee, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(ManufacturerShortName)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

// This Identity belongs to the whole return; each position has another of the same name on its own
// node, so setting one leaves the other as it was.
class TXMLTTNShipmentReturnFSMType_ttnrfsm : public TXMLNode {
    MV_XML_CLASS(TXMLTTNShipmentReturnFSMType_ttnrfsm, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ttnrfsm)
    MV_XML_CHILD(Content, TXMLContent_ttnrfsm)
};

MV_EGAIS_ROOT_CLASS(TTNShipmentReturnFSM, TXMLTTNShipmentReturnFSMType_ttnrfsm)

using IXMLPositionTTNFSMType_ttnrfsm = TXMLPositionTTNFSMType_ttnrfsm;
using IXMLContent_ttnrfsm = TXMLContent_ttnrfsm;
using IXMLHeader_ttnrfsm = TXMLHeader_ttnrfsm;
using IXMLTTNShipmentReturnFSMType_ttnrfsm = TXMLTTNShipmentReturnFSMType_ttnrfsm;
