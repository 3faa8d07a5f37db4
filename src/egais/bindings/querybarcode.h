#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryBarcode: the query for the barcodes of unreadable marks. Every value
// is found in QueryBarcode under any prefix and written as a "bk:" name, so
// a second write finds the first (the root lies in the envelope's namespace).

inline constexpr TXMLNsRef NsQueryBarcode = Egais("QueryBarcode");

class TXMLMarkType_qbc : public TXMLNode {
    MV_XML_CLASS(TXMLMarkType_qbc, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByNs("Identity", NsQueryBarcode).WrittenAs("bk:Identity"))
    MV_XML_TEXT(Type, ByNs("Type", NsQueryBarcode).WrittenAs("bk:Type"))
    MV_XML_TEXT(Rank, ByNs("Rank", NsQueryBarcode).WrittenAs("bk:Rank"))
    MV_XML_TEXT(Number, ByNs("Number", NsQueryBarcode).WrittenAs("bk:Number"))
};

class TXMLMarks_qbc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarks_qbc, XMLRulesEgais)
    MV_XML_ITEMS(Mark, TXMLMarkType_qbc)
};

class TXMLQueryBarcode_qbc : public TXMLNode {
    MV_XML_CLASS(TXMLQueryBarcode_qbc, XMLRulesEgais)
    MV_XML_TEXT(QueryNumber, ByNs("QueryNumber", NsQueryBarcode).WrittenAs("bk:QueryNumber"))
    MV_XML_TEXT(Date, ByNs("Date", NsQueryBarcode).WrittenAs("bk:Date"))
    MV_XML_CHILD(Marks, TXMLMarks_qbc, ByNs("Marks", NsQueryBarcode))
};

MV_EGAIS_ROOT_CLASS(QueryBarcode, TXMLQueryBarcode_qbc)

using IXMLMarkType_qbc = TXMLMarkType_qbc;
using IXMLMarks_qbc = TXMLMarks_qbc;
using IXMLQueryBarcode_qbc = TXMLQueryBarcode_qbc;
