#pragma once

#include "egais/bindings/egaisbinding.h"

// Ticket: EGAIS's receipt for a document sent. The values the exchange reads
// are found by local name in any namespace. Result and OperationResult are
// typed only where they lie in Ticket; a reader tests for OperationResult
// with FindNode before it reads the block.

inline constexpr TXMLNsRef NsTicket = Egais("Ticket");

class TXMLTicketResultType_tc : public TXMLNode {
    MV_XML_CLASS(TXMLTicketResultType_tc, XMLRulesEgais)
    MV_XML_TEXT(Conclusion)
    MV_XML_TEXT(ConclusionDate)
    MV_XML_TEXT(Comments)
};

class TXMLOperationResultType_tc : public TXMLNode {
    MV_XML_CLASS(TXMLOperationResultType_tc, XMLRulesEgais)
    MV_XML_TEXT(OperationName)
    MV_XML_TEXT(OperationResult)
    MV_XML_TEXT(OperationComment)
    MV_XML_TEXT(OperationDate)
};

class TXMLTicketType_tc : public TXMLNode {
    MV_XML_CLASS(TXMLTicketType_tc, XMLRulesEgais)
    MV_XML_TEXT(TicketDate, ByNs("TicketDate", AnyNs).WrittenByName())
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(DocId, ByNs("DocId", AnyNs).WrittenByName())
    MV_XML_TEXT(TransportId)
    MV_XML_TEXT(RegID, ByNs("RegID", AnyNs).WrittenByName())
    MV_XML_TEXT(DocHash)
    MV_XML_TEXT(DocType, ByNs("DocType", AnyNs).WrittenByName())
    MV_XML_CHILD(Result, TXMLTicketResultType_tc, ByNs("Result", AnyNs).RegisteredIn(NsTicket))
    MV_XML_CHILD(OperationResult, TXMLOperationResultType_tc, ByNs("OperationResult", AnyNs).RegisteredIn(NsTicket))
};

MV_EGAIS_ROOT_CLASS(Ticket, TXMLTicketType_tc)

using IXMLTicketResultType_tc = TXMLTicketResultType_tc;
using IXMLOperationResultType_tc = TXMLOperationResultType_tc;
using IXMLTicketType_tc = TXMLTicketType_tc;
