#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_foreign.h"
#include "egais/bindings/wb_doc_single_01.h"

// InvoicePlannedImport: the invoice of special marks for one foreign product
// to be imported. "Importer" of the header is the special-mark organisation
// block; the one inside "Product" is ClientRef_v2's. TotalQuantityDal is text.
// No namespace of its own.

class TXMLHeader_ipiap : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ipiap, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Importer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(CustomsDepartment, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Product, TXMLProductInfoForeign_v2_pref2)
    MV_XML_TEXT(TotalQuantity, xmlInteger)
    MV_XML_TEXT(TotalQuantityDal)
};

class TXMLPositionInvoicePlannedImportType_ipiap : public TXMLNode {
    MV_XML_CLASS(TXMLPositionInvoicePlannedImportType_ipiap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(MarkType)
    MV_XML_TEXT(MarkTypeCode)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Start)
    MV_XML_TEXT(Last)
    MV_XML_TEXT(QuantityRange, xmlInteger)
};

class TXMLContent_ipiap : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ipiap, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionInvoicePlannedImportType_ipiap)
};

class TXMLInvoicePlannedImportType_ipiap : public TXMLNode {
    MV_XML_CLASS(TXMLInvoicePlannedImportType_ipiap, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ipiap)
    MV_XML_CHILD(Content, TXMLContent_ipiap)
};

MV_EGAIS_ROOT_CLASS(InvoicePlannedImport, TXMLInvoicePlannedImportType_ipiap)

using IXMLHeader_ipiap = TXMLHeader_ipiap;
using IXMLPositionInvoicePlannedImportType_ipiap = TXMLPositionInvoicePlannedImportType_ipiap;
using IXMLContent_ipiap = TXMLContent_ipiap;
using IXMLInvoicePlannedImportType_ipiap = TXMLInvoicePlannedImportType_ipiap;
