#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// TicketRMCheck: the result of checking a special-mark request. No namespace
// of its own: elements by local name, made with the parent's prefix.

class TXMLHeader_tcrmc : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_tcrmc, XMLRulesEgaisLocal)
    MV_XML_TEXT(TicketDate)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(CheckResult)
    MV_XML_TEXT(Comments)
};

class TXMLTicketRMCheckType_tcrmc : public TXMLNode {
    MV_XML_CLASS(TXMLTicketRMCheckType_tcrmc, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_tcrmc)
};

MV_EGAIS_ROOT_CLASS(TicketRMCheck, TXMLTicketRMCheckType_tcrmc)

using IXMLHeader_tcrmc = TXMLHeader_tcrmc;
using IXMLTicketRMCheckType_tcrmc = TXMLTicketRMCheckType_tcrmc;
