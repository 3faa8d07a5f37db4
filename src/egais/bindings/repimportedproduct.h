#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// RepImportedProduct: an importer's report of products brought in from a
// foreign supplier. The report's own elements go by plain name, so a report
// built inside the envelope takes the Document element's prefix and
// namespace; the importer's kinds are in ClientRef_v2, the supplier's by
// plain name.

class TXMLPositionType_rpi : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpi, XMLRulesEgais)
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
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

class TXMLContent_rpi : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpi, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_rpi)
};

class TXMLHeader_rpi : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpi, XMLRulesEgais)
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

class TXMLRepImportedType_rpi : public TXMLNode {
    MV_XML_CLASS(TXMLRepImportedType_rpi, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpi)
    MV_XML_CHILD(Content, TXMLContent_rpi)
};

MV_EGAIS_ROOT_CLASS(RepImportedProduct, TXMLRepImportedType_rpi)

using IXMLPositionType_rpi = TXMLPositionType_rpi;
using IXMLContent_rpi = TXMLContent_rpi;
using IXMLHeader_rpi = TXMLHeader_rpi;
using IXMLRepImportedType_rpi = TXMLRepImportedType_rpi;
