#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// ReplyClientVersion: the version date and the organisation in the
// version-2 reference. Found and made by name.

class TXMLReplyClientVersion_orefv : public TXMLNode {
    MV_XML_CLASS(TXMLReplyClientVersion_orefv, XMLRulesEgais)
    MV_XML_TEXT(VersionDate)
    MV_XML_CHILD(Client, TXMLOrgInfo_v2_oref2)
};

MV_EGAIS_ROOT_CLASS(ReplyClientVersion, TXMLReplyClientVersion_orefv)

using IXMLReplyClientVersion_orefv = TXMLReplyClientVersion_orefv;
