/*
 * Binds the document as a header beside a collection of positions, each holding one range of
 * marks. Nothing here derives the header's TotalQuantity from the positions' QuantityRange values,
 * so the code that fills the document sets both.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// InvoiceExportFSM: the invoice passing ranges of special marks to an
// importer against a request. No namespace of its own: built inside the
// envelope it takes the Document element's prefix throughout.

class TXMLHeader_ieam : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ieam, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Importer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(ActualShipmentDate)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
};

// Start and Last are bound as plain text; only QuantityRange is given the integer type.
class TXMLPositionInvoiceExportFSMType_ieam : public TXMLNode {
    MV_XML_CLASS(TXMLPositionInvoiceExportFSMType_ieam, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(MarkTypeCode)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
    MV_XML_TEXT(QuantityRange, xmlInteger)
};

class TXMLContent_ieam : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ieam, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionInvoiceExportFSMType_ieam)
};

class TXMLInvoiceExportFSMType_ieam : public TXMLNode {
    MV_XML_CLASS(TXMLInvoiceExportFSMType_ieam, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ieam)
    MV_XML_CHILD(Content, TXMLContent_ieam)
};

// The name and class must match the envelope's root table, otherwise registration throws before
// main runs. The macro defines an inline variable, so including this header in several units
// registers the root once.
MV_EGAIS_ROOT_CLASS(InvoiceExportFSM, TXMLInvoiceExportFSMType_ieam)

using IXMLHeader_ieam = TXMLHeader_ieam;
using IXMLPositionInvoiceExportFSMType_ieam = TXMLPositionInvoiceExportFSMType_ieam;
using IXMLContent_ieam = TXMLContent_ieam;
using IXMLInvoiceExportFSMType_ieam = TXMLInvoiceExportFSMType_ieam;
