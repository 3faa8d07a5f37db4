/*
 * Binds an import report as a root with an Identity, a header and a Content list of positions. The
 * header carries the parties, customs and contract data once for the whole report, and each
 * Position carries its own product, quantity and marks.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"

// RepImportedProduct_v3: the format-3 import report with marks (bound, built
// by no one). Everything by plain name.

class TXMLHeader_rpi3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpi3, XMLRulesEgaisMarks)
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
};

// Quantity and the three alcPercent fields are text and need converting before arithmetic. XML
// names are case-sensitive, so the small first letter of alcPercent matters. MarkInfo uses the
// block from commonv3.h, not the range-based one of ProductRef_v2.
class TXMLPositionType_rpi3 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpi3, XMLRulesEgaisMarks)
    MV_XML_TEXT(ProductCode)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Comment1)
    MV_XML_TEXT(Comment2)
    MV_XML_TEXT(Comment3)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

class TXMLContent_rpi3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpi3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_rpi3)
};

class TXMLRepImportedType_v3_rpi3 : public TXMLNode {
    MV_XML_CLASS(TXMLRepImportedType_v3_rpi3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpi3)
    MV_XML_CHILD(Content, TXMLContent_rpi3)
};

MV_EGAIS_ROOT_CLASS(RepImportedProduct_v3, TXMLRepImportedType_v3_rpi3)

using IXMLHeader_rpi3 = TXMLHeader_rpi3;
using IXMLPositionType_rpi3 = TXMLPositionType_rpi3;
using IXMLContent_rpi3 = TXMLContent_rpi3;
using IXMLRepImportedType_v3_rpi3 = TXMLRepImportedType_v3_rpi3;
