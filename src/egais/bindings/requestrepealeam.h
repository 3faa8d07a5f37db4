#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestRepealEAM: a request to repeal a registered document. No namespace
// of its own: built inside the envelope it takes the Document element's prefix.

class TXMLRequestRepealEAM_rream : public TXMLNode {
    MV_XML_CLASS(TXMLRequestRepealEAM_rream, XMLRulesEgais)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(EAMRegId)
};

MV_EGAIS_ROOT_CLASS(RequestRepealEAM, TXMLRequestRepealEAM_rream)

using IXMLRequestRepealEAM_rream = TXMLRequestRepealEAM_rream;
