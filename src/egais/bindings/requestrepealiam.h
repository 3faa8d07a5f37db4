#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestRepealIAM: a request to repeal a registered document. No namespace
// of its own: built inside the envelope it takes the Document element's prefix.

class TXMLRequestRepealIAM_rriam : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealIAM_rriam, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(IAMRegId)
};

MV_EGAIS_ROOT_CLASS(RequestRepealIAM, TXMLRequestRepealIAM_rriam)

using IXMLRequestRepealIAM_rriam = TXMLRequestRepealIAM_rriam;
