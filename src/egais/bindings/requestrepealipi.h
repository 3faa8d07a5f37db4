#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestRepealIPI: a request to repeal a registered document. No namespace
// of its own: built inside the envelope it takes the Document element's prefix.

class TXMLRequestRepealIPI_rripi : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealIPI_rripi, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(IPIRegId)
};

MV_EGAIS_ROOT_CLASS(RequestRepealIPI, TXMLRequestRepealIPI_rripi)

using IXMLRequestRepealIPI_rripi = TXMLRequestRepealIPI_rripi;
