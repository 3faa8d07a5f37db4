#pragma once

#include "egais/bindings/egaisbinding.h"

// ReplyBarcode: the barcodes of the queried marks. Marks by namespace; the
// items and their fields in the namespace of Marks.

inline constexpr TXMLNsRef NsReplyBarcode = Egais("ReplyBarcode");

class TXMLBarcodeType_rbc : public TXMLNode {
    MV_XML_CLASS(TXMLBarcodeType_rbc, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(Rank)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(Barcode)
};

class TXMLMarks_rbc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarks_rbc, XMLRulesEgais)
    MV_XML_ITEMS(Mark, TXMLBarcodeType_rbc)
};

class TXMLReplyBarcode_rbc : public TXMLNode {
    MV_XML_CLASS(TXMLReplyBarcode_rbc, XMLRulesEgais)
    MV_XML_TEXT(QueryNumber)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Marks, TXMLMarks_rbc, ByNs("Marks", NsReplyBarcode))
};

MV_EGAIS_ROOT_CLASS(ReplyBarcode, TXMLReplyBarcode_rbc)

using IXMLBarcodeType_rbc = TXMLBarcodeType_rbc;
using IXMLMarks_rbc = TXMLMarks_rbc;
using IXMLReplyBarcode_rbc = TXMLReplyBarcode_rbc;
