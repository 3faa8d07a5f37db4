#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// InvoiceIssueAM: the invoice of an issue of excise marks to an importer, one
// range of marks per position. No namespace of its own: built inside the
// envelope it takes the Document element's prefix throughout.

class TXMLHeader_iiam : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_iiam, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Importer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(CustomsDepartment, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestAM)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

class TXMLPositionInvoiceIssueAMType_iiam : public TXMLNode {
    MV_XML_CLASS(TXMLPositionInvoiceIssueAMType_iiam, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(MarkTypeCode)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
    MV_XML_TEXT(QuantityRange, xmlInteger)
};

class TXMLContent_iiam : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_iiam, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionInvoiceIssueAMType_iiam)
};

class TXMLInvoiceIssueAMType_iiam : public TXMLNode {
    MV_XML_CLASS(TXMLInvoiceIssueAMType_iiam, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_iiam)
    MV_XML_CHILD(Content, TXMLContent_iiam)
};

MV_EGAIS_ROOT_CLASS(InvoiceIssueAM, TXMLInvoiceIssueAMType_iiam)

using IXMLHeader_iiam = TXMLHeader_iiam;
using IXMLPositionInvoiceIssueAMType_iiam = TXMLPositionInvoiceIssueAMType_iiam;
using IXMLContent_iiam = TXMLContent_iiam;
using IXMLInvoiceIssueAMType_iiam = TXMLInvoiceIssueAMType_iiam;
