#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestBalanceTransfer: a request to transfer the balance to another
// participant. The header is found and made in RequestBalanceTransfer with
// the prefix declared for it (the template's "rpp"); its values take the
// header's prefix. The root has no identity.

inline constexpr TXMLNsRef NsRequestBalanceTransfer = Egais("RequestBalanceTransfer");

class TXMLHeader_rbt : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rbt, XMLRulesEgaisLocal)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(Sender)
    MV_XML_TEXT(Recipient)
};

class TXMLRequestBalanceTransfer_rbt : public TXMLNode {
    MV_XML_CLASS(TXMLRequestBalanceTransfer_rbt, XMLRulesEgaisLocal)
    MV_XML_CHILD(Header, TXMLHeader_rbt, ByNs("Header", NsRequestBalanceTransfer))
};

MV_EGAIS_ROOT_CLASS(RequestBalanceTransfer, TXMLRequestBalanceTransfer_rbt)

using IXMLHeader_rbt = TXMLHeader_rbt;
using IXMLRequestBalanceTransfer_rbt = TXMLRequestBalanceTransfer_rbt;
