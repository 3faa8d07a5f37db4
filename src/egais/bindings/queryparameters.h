/*
 * Binds many query documents to one shared shape, two lists deep. A root is a collection of
 * Parameters nodes, each of these is a collection of Parameter nodes, and each Parameter holds one
 * Name and one Value. A caller goes through both levels to reach a pair: a query with two pairs in
 * one block has one item at the root and two items in that block.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryParameters: the list of named parameters that 24 query roots share.
// The item tags are qualified; they are placed in QueryParameters (declared
// on the item where the document binds no qp to it) and found there under
// any prefix.

inline constexpr TXMLNsRef NsQueryParameters = Egais("QueryParameters");

// Name and Value are bound by plain name, unlike the qualified item tags around them. Both are
// text, and nothing here keeps a Name from occurring twice.
class TXMLParameter_qp : public TXMLNode {
    MV_XML_CLASS(TXMLParameter_qp, XMLRulesEgais)
    MV_XML_TEXT(Name)
    MV_XML_TEXT(Value)
};

class TXMLParameters_qp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLParameters_qp, XMLRulesEgais)
    MV_XML_ITEMS(Parameter, TXMLParameter_qp, ByName("qp:Parameter", NsQueryParameters))
};

class TXMLQueryParameters_qp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLQueryParameters_qp, XMLRulesEgais)
    MV_XML_ITEMS(Parameters, TXMLParameters_qp, ByName("qp:Parameters", NsQueryParameters))
};

// The roots differ in element name only, so the C++ type can't tell one query from another. A
// further query of this shape needs just one more line here.
MV_EGAIS_ROOT_CLASS(QueryAP, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QuerySSP, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QuerySP, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryClients, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryClientVersion, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRests, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryFormBHistory, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryResendDoc, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryAP_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryAP_v3, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QuerySSP_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QuerySP_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryClients_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRests_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryForm2History, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryNATTN, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRestsShop_v2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRests_Mini, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRestsShop_Mini, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryHistoryRestShop, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryWriteOffCheque, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryRestBCode, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryParentHistForm2, TXMLQueryParameters_qp)
MV_EGAIS_ROOT_CLASS(QueryPlaceOfBusiness, TXMLQueryParameters_qp)

using IXMLParameter_qp = TXMLParameter_qp;
using IXMLParameters_qp = TXMLParameters_qp;
using IXMLQueryParameters_qp = TXMLQueryParameters_qp;
