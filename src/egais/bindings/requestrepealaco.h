#pragma once

#include "egais/bindings/egaisbinding.h"

// RequestRepealACO: a repeal request of a charge-on act (bound, built by no
// one). Everything by plain name.

class TXMLRequestRepealACO_rraco : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealACO_rraco, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(ACORegId)
};

MV_EGAIS_ROOT_CLASS(RequestRepealACO, TXMLRequestRepealACO_rraco)

using IXMLRequestRepealACO_rraco = TXMLRequestRepealACO_rraco;
