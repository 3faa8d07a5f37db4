#pragma once

#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisbinding.h"

// ReplyClient: the format-1 organisation reply, a list of extended
// organisation records.

class TXMLClients_rc : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLClients_rc, XMLRulesEgais)
    MV_XML_ITEMS(Client, TXMLOrgInfoEx_oref)
};

class TXMLReplyClient_rc : public TXMLNode {
    MV_XML_CLASS(TXMLReplyClient_rc, XMLRulesEgais)
    MV_XML_CHILD(Clients, TXMLClients_rc)
};

MV_EGAIS_ROOT_CLASS(ReplyClient, TXMLReplyClient_rc)

using IXMLClients_rc = TXMLClients_rc;
using IXMLReplyClient_rc = TXMLReplyClient_rc;
