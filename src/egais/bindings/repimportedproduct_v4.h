/*
 * Binds an import report whose root leads to one header and a Content list of positions. It is
 * close to the version-3 binding but a separate set of types, so a node of one can't stand in for
 * a node of the other. It differs in having PlannedImport on each position, IDInvoicePlannedImport
 * in the header, and XMLRulesEgais as its rule set.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RepImportedProduct_v4: an import with its customs and contract data and the
// positions imported with their marks. No namespace of its own, as the
// version-4 production report.

class TXMLPositionType_rpi4 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpi4, XMLRulesEgais)
    MV_XML_TEXT(ProductCode)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(PlannedImport)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Comment1)
    MV_XML_TEXT(Comment2)
    MV_XML_TEXT(Comment3)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

class TXMLContent_rpi4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpi4, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_rpi4)
};

// Importer and Supplier have different organisation types, so code written for one block doesn't
// fit the other. The dates are text, with no format checked here.
class TXMLHeader_rpi4 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpi4, XMLRulesEgais)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ImportedDate)
    MV_XML_CHILD(Importer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Supplier, TXMLOrgInfoForeign_v2_oref2)
    MV_XML_TEXT(GTDNUMBER)
    MV_XML_TEXT(GTDDate)
    MV_XML_TEXT(ContractNUMBER)
    MV_XML_TEXT(ContractDate)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(IDInvoicePlannedImport)
};

// A change to the fields shared with version 3 has to be made in both files, as neither set of
// types derives from the other.
class TXMLRepImportedType_v4_rpi4 : public TXMLNode {
    MV_XML_CLASS(TXMLRepImportedType_v4_rpi4, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpi4)
    MV_XML_CHILD(Content, TXMLContent_rpi4)
};

MV_EGAIS_ROOT_CLASS(RepImportedProduct_v4, TXMLRepImportedType_v4_rpi4)

using IXMLPositionType_rpi4 = TXMLPositionType_rpi4;
using IXMLContent_rpi4 = TXMLContent_rpi4;
using IXMLHeader_rpi4 = TXMLHeader_rpi4;
using IXMLRepImportedType_v4_rpi4 = TXMLRepImportedType_v4_rpi4;
