// A received EGAIS document read as the exchange reads it: loaded from its
// bytes, walked through the bindings (a rests reply, a ticket) and saved back.
// No input may crash the reader, and reading leaves the text as it came.
#include "core/xml/xmlerror.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/ticket.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "fuzzkit.h"

#include <libxml/xmlerror.h>

namespace {

void walkRests(TXMLDocuments *docs)
{
    TXMLReplyRests_v2_rst2 *rests = docs->Get_Document()->Get_ReplyRests_v2();
    rests->Get_RestsDate();
    TXMLProducts_rst2 *products = rests->Get_Products();
    const int count = products->Count();
    for (int i = 0; i < count; ++i) {
        TXMLStockPositionType_rst2 *position = products->Get_StockPosition(i);
        position->Get_Quantity();
        position->Get_InformF2RegId();
        TXMLProductInfoReply_v2_pref2 *product = position->Get_Product();
        product->Get_FullName();
        product->Get_AlcCode();
        product->Get_Capacity();
        TXMLOrgInfoReply_v2_oref2 *producer = product->Get_Producer();
        TXMLULReplyType_oref2 *ul = producer->Get_UL();
        ul->Get_ClientRegId();
        ul->Get_address()->Get_description();
    }
}

void walkTicket(TXMLDocuments *docs)
{
    TXMLTicketType_tc *ticket = docs->Get_Document()->Get_Ticket();
    ticket->Get_TicketDate();
    ticket->Get_DocType();
    ticket->Get_RegID();
    ticket->Get_Result()->Get_Conclusion();
    ticket->Get_OperationResult()->Get_OperationComment();
}

template <class Walk> void tryWalk(TXMLDocument &doc, Walk walk)
{
    try {
        walk(GetDocuments(&doc));
    } catch (const EXMLError &) {
        // not this document, or a malformed one: reported, not read
    }
}

void silent(void *, const char *, ...) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // libxml2 prints encoding errors of broken input to stderr; the parse
    // error itself still reaches the reader.
    xmlSetGenericErrorFunc(nullptr, silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TXMLDocument doc;
    try {
        doc.LoadFromBytes(bytes, TXMLDocKind::Received);
    } catch (const EXMLError &) {
        return 0;
    }
    tryWalk(doc, [](TXMLDocuments *docs) { docs->Get_Owner()->Get_FSRAR_ID(); });
    tryWalk(doc, walkRests);
    tryWalk(doc, walkTicket);
    FUZZ_CHECK(doc.SaveToBytes() == bytes, "reading leaves the received text unchanged");
    return 0;
}
