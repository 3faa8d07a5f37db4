#pragma once

#include "egais/bindings/egaisbinding.h"

// ConfirmRepealWB: the answer to a waybill repeal request. The header is
// "wt:Header" in ConfirmRepealWB, where the template binds wt, so it is
// found again; its fields take its prefix and namespace.

inline constexpr TXMLNsRef NsConfirmRepealWB = Egais("ConfirmRepealWB");

class TXMLHeader_crwb : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_crwb, XMLRulesEgais)
    MV_XML_TEXT(IsConfirm)
    MV_XML_TEXT(ConfirmNumber)
    MV_XML_TEXT(ConfirmDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

class TXMLConfirmRepealWB_crwb : public TXMLNode {
    MV_XML_CLASS(TXMLConfirmRepealWB_crwb, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_crwb, ByName("wt:Header", NsConfirmRepealWB))
};

MV_EGAIS_ROOT_CLASS(ConfirmRepealWB, TXMLConfirmRepealWB_crwb)

using IXMLHeader_crwb = TXMLHeader_crwb;
using IXMLConfirmRepealWB_crwb = TXMLConfirmRepealWB_crwb;
