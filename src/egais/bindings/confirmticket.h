#pragma once

#include "egais/bindings/egaisbinding.h"

// ConfirmTicket: the shipper's confirmation or rejection of an act with
// differences. "wt:Header" is the header in ConfirmTicket (the namespace the
// template binds wt to), so the header a builder writes is typed and found
// again under any prefix.

inline constexpr TXMLNsRef NsConfirmTicket = Egais("ConfirmTicket");

class TXMLHeader_ctc : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ctc, XMLRulesEgais)
    MV_XML_TEXT(IsConfirm)
    MV_XML_TEXT(TicketNumber)
    MV_XML_TEXT(TicketDate)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Note)
};

class TXMLConfirmTicketType_ctc : public TXMLNode {
    MV_XML_CLASS(TXMLConfirmTicketType_ctc, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ctc, ByNs("wt:Header", NsConfirmTicket))
};

MV_EGAIS_ROOT_CLASS(ConfirmTicket, TXMLConfirmTicketType_ctc)

using IXMLHeader_ctc = TXMLHeader_ctc;
using IXMLConfirmTicketType_ctc = TXMLConfirmTicketType_ctc;
