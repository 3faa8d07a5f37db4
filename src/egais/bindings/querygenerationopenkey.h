#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// QueryGenerationOpenKey: a query for the generation of a key. The
// certificate request is carried as the text it is, neither checked nor
// converted. No namespace of its own.

class TXMLQueryGenerationOpenKeyType_qgok : public TXMLNode {
    MV_XML_CLASS(TXMLQueryGenerationOpenKeyType_qgok, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(CertificateRequest)
};

MV_EGAIS_ROOT_CLASS(QueryGenerationOpenKey, TXMLQueryGenerationOpenKeyType_qgok)

using IXMLQueryGenerationOpenKeyType_qgok = TXMLQueryGenerationOpenKeyType_qgok;
