#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ReplyGenerationOpenKey: the issued certificate, carried as the text it is,
// neither checked nor converted. No namespace of its own.

class TXMLReplyGenerationOpenKeyType_rgok : public TXMLNode {
    MV_XML_CLASS(TXMLReplyGenerationOpenKeyType_rgok, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(Certificate)
};

MV_EGAIS_ROOT_CLASS(ReplyGenerationOpenKey, TXMLReplyGenerationOpenKeyType_rgok)

using IXMLReplyGenerationOpenKeyType_rgok = TXMLReplyGenerationOpenKeyType_rgok;
