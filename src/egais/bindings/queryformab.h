#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryFormAB: the query for a form A or form B certificate; two roots of one type.

class TXMLQueryFormAB_qf : public TXMLNode {
    MV_XML_CLASS(TXMLQueryFormAB_qf, XMLRulesEgais)
    MV_XML_TEXT(FormRegId)
};

MV_EGAIS_ROOT_CLASS(QueryFormA, TXMLQueryFormAB_qf)
MV_EGAIS_ROOT_CLASS(QueryFormB, TXMLQueryFormAB_qf)

using IXMLQueryFormAB_qf = TXMLQueryFormAB_qf;
