/*
 * Binds the root element QueryRejectRepImported to a node whose one field, RegId, is text and
 * names the report.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryRejectRepImported: rejection of a registered import report.

class TXMLQueryRejectRepImported_qrri : public TXMLNode {
    MV_XML_CLASS(TXMLQueryRejectRepImported_qrri, XMLRulesEgais)
    MV_XML_TEXT(RegId)
};

MV_EGAIS_ROOT_CLASS(QueryRejectRepImported, TXMLQueryRejectRepImported_qrri)

using IXMLQueryRejectRepImported_qrri = TXMLQueryRejectRepImported_qrri;
