#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryFormF1F2: the query for a Form 1 or Form 2 certificate; two roots of one type.

class TXMLQueryFormF1F2_qf2 : public TXMLNode {
    MV_XML_CLASS(TXMLQueryFormF1F2_qf2, XMLRulesEgais)
    MV_XML_TEXT(FormRegId)
};

MV_EGAIS_ROOT_CLASS(QueryFormF1, TXMLQueryFormF1F2_qf2)
MV_EGAIS_ROOT_CLASS(QueryFormF2, TXMLQueryFormF1F2_qf2)

using IXMLQueryFormF1F2_qf2 = TXMLQueryFormF1F2_qf2;
