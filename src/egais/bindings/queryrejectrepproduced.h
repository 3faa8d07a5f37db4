/*
 * Binds the root element QueryRejectRepProduced to a node whose one field, RegId, is text and
 * names the report.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// QueryRejectRepProduced: rejection of a registered production report.

class TXMLQueryRejectRepProduced_qrrp : public TXMLNode {
    MV_XML_CLASS(TXMLQueryRejectRepProduced_qrrp, XMLRulesEgais)
    MV_XML_TEXT(RegId)
};

MV_EGAIS_ROOT_CLASS(QueryRejectRepProduced, TXMLQueryRejectRepProduced_qrrp)

using IXMLQueryRejectRepProduced_qrrp = TXMLQueryRejectRepProduced_qrrp;
