// A received EGAIS document read as the exchange reads it: loaded from its
// bytes, walked through the bindings (a rests reply, a ticket, an incoming
// version-4 waybill with its marks and box trees, a form B notice, the
// unanswered-waybills reply, a special-mark claim with its calculation of
// demand, a planned-import invoice) and saved back.
// No input may crash the reader, and reading leaves the text as it came.
#include "core/xml/xmlerror.h"
#include "egais/bindings/claimissuefsm.h"
#include "egais/bindings/invoiceplannedimport.h"
#include "egais/bindings/replyrests_v2.h"
#include "egais/bindings/ticket.h"
#include "egais/bindings/replynoanswerttn.h"
#include "egais/bindings/ttninformf2reg.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "fuzzkit.h"

#include <libxml/xmlerror.h>

namespace {

// Loads one input into a single document and runs a walker for each document kind over it,
// whatever kind the input really is. The walkers call getters and drop the values, since only a
// crash or a changed text matters. tryWalk turns an XML error into the end of that one walk, so
// the next walker still starts from the root. After the last walk the document is saved and
// compared with the input bytes.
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

// Result and OperationResult are both asked for, without testing which one the ticket has. An XML
// error at the first ends the walk before the second.
void walkTicket(TXMLDocuments *docs)
{
    TXMLTicketType_tc *ticket = docs->Get_Document()->Get_Ticket();
    ticket->Get_TicketDate();
    ticket->Get_DocType();
    ticket->Get_RegID();
    ticket->Get_Result()->Get_Conclusion();
    ticket->Get_OperationResult()->Get_OperationComment();
}

// Goes from the header down to the single marks. Lists and counts are fetched anew on each pass,
// so repeated look-ups of the same node are exercised as well as the values.
void walkWayBill(TXMLDocuments *docs)
{
    TXMLWayBillType_v4_wb4 *waybill = docs->Get_Document()->Get_WayBill_v4();
    waybill->Get_Identity();
    TXMLHeader_wb4 *header = waybill->Get_Header();
    header->Get_NUMBER();
    header->Get_Date();
    header->Get_Shipper()->Get_UL()->Get_INN();
    header->Get_Transport()->Get_TRAN_LOADPOINT();
    for (int i = 0; i < waybill->Get_Content()->Count(); ++i) {
        TXMLPositionType_wb4 *position = waybill->Get_Content()->Get_Position(i);
        position->Get_Product()->Get_AlcCode();
        position->Get_Quantity();
        position->Get_InformF2()->Get_F2RegId();
        TXMLMarkInfoTypeBC_cev *boxes = position->Get_InformF2()->Get_MarkInfo();
        // Marks lie two levels down: each box position has its own list, so the inner count
        // belongs to box b.
        for (int b = 0; b < boxes->Count(); ++b) {
            boxes->Get_boxpos(b)->Get_boxnumber();
            for (int m = 0; m < boxes->Get_boxpos(b)->Get_amclist()->Count(); ++m)
                boxes->Get_boxpos(b)->Get_amclist()->Get_amc(m);
        }
        // The box trees are a separate branch of the position, walked even when the mark boxes
        // above were empty.
        for (int b = 0; b < position->Get_boxInfo()->Count(); ++b) {
            TXMLBoxtype_cev *tree = position->Get_boxInfo()->Get_boxtree(b);
            tree->Get_boxnum();
            for (int l = 0; l < tree->Get_bl()->Count(); ++l)
                tree->Get_bl()->Get_Item(l)->Get_boxnum();
        }
    }
}

// The header is read first, so an XML error there leaves the positions of this notice unread.
void walkFormB(TXMLDocuments *docs)
{
    TXMLWayBillInformF2RegType_wbr2 *notice = docs->Get_Document()->Get_TTNInformF2Reg();
    notice->Get_Header()->Get_WBRegId();
    notice->Get_Header()->Get_Shipper()->Get_UL()->Get_ClientRegId();
    TXMLContent_wbr2 *content = notice->Get_Content();
    for (int i = 0; i < content->Count(); ++i) {
        content->Get_Position(i)->Get_Identity();
        content->Get_Position(i)->Get_InformF2RegId();
        content->Get_Position(i)->Get_BottlingDate();
    }
}

void walkNoAnswer(TXMLDocuments *docs)
{
    TXMLNoAnswerTTN_nattn *reply = docs->Get_Document()->Get_ReplyNoAnswerTTN();
    reply->Get_ReplyDate();
    for (int i = 0; i < reply->Get_ttnlist()->Count(); ++i)
        reply->Get_ttnlist()->Get_NoAnswer(i)->Get_WbRegID();
}

// Covers two separate parts of a claim: its positions, then the calculation of demand with its
// three lists. They share one walk, so an XML error in the positions also skips the calculation.
void walkClaim(TXMLDocuments *docs)
{
    TXMLClaimIssueFSMType_cifsm *claim = docs->Get_Document()->Get_ClaimIssueFSM();
    TXMLHeader_cifsm *header = claim->Get_Header();
    header->Get_NUMBER();
    header->Get_Declarer()->Get_UL()->Get_address()->Get_Country();
    header->Get_TypeClaimM()->Get_TypeClaim2()->Get_SHIPPER()->Get_FO()->Get_FullName();
    for (int i = 0; i < claim->Get_Content()->Count(); ++i)
        claim->Get_Content()->Get_Position(i)->Get_Quantity();
    TXMLCalculationDemandType_cifsm *demand = claim->Get_CalculationDemand();
    for (int i = 0; i < demand->Get_Spirit()->Count(); ++i) {
        TXMLSpiritType_cifsm *spirit = demand->Get_Spirit()->Get_Item(i);
        spirit->Get_VolumeUsedRaw()->Get_VolumeToAgingRaw()->Get_Volume20C();
        spirit->Get_ClaimRaw()->Get_ClaimNumber();
    }
    for (int i = 0; i < demand->Get_MarkedAP()->Count(); ++i)
        demand->Get_MarkedAP()->Get_Item(i)->Get_RequestFSM()->Get_AmountFSM();
    for (int i = 0; i < demand->Get_WinemakingAPSTP()->Count(); ++i)
        demand->Get_WinemakingAPSTP()->Get_Item(i)->Get_VolumeToAgingRaw();
}

// The importer is reached by two paths, from the header and from the product, so both bindings are
// exercised.
void walkPlannedImport(TXMLDocuments *docs)
{
    TXMLInvoicePlannedImportType_ipiap *invoice = docs->Get_Document()->Get_InvoicePlannedImport();
    TXMLHeader_ipiap *header = invoice->Get_Header();
    header->Get_Importer()->Get_UL()->Get_INN();
    header->Get_Product()->Get_Importer()->Get_UL()->Get_INN();
    header->Get_Product()->Get_Producer()->Get_FO()->Get_FullName();
    header->Get_TotalQuantityDal();
    header->Get_TotalQuantity();
    for (int i = 0; i < invoice->Get_Content()->Count(); ++i)
        invoice->Get_Content()->Get_Position(i)->Get_QuantityRange();
}

// Takes a plain function or a lambda. GetDocuments is called inside the try, so an XML error at
// the root is handled like one deeper down. Any other exception type passes through and stops the
// fuzzer as a finding.
template <class Walk> void tryWalk(TXMLDocument &doc, Walk walk)
{
    try {
        walk(GetDocuments(&doc));
    } catch (const EXMLError &) {
        // not this document, or a malformed one: reported, not read
    }
}

// Has the variadic signature libxml2 requires of a generic error handler, and discards the
// message.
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
        // A refused input ends here, because there is no loaded document to walk or save.
        return 0;
    }
    // Reads only the owner, a node beside the document body that the named walkers do not visit.
    tryWalk(doc, [](TXMLDocuments *docs) { docs->Get_Owner()->Get_FSRAR_ID(); });
    tryWalk(doc, walkRests);
    tryWalk(doc, walkTicket);
    tryWalk(doc, walkWayBill);
    tryWalk(doc, walkFormB);
    tryWalk(doc, walkNoAnswer);
    tryWalk(doc, walkClaim);
    tryWalk(doc, walkPlannedImport);
    // Must stay after all the walks, since they share this document: a getter that added a missing
    // node or altered a value would show here. The comparison is byte for byte, so spacing and
    // encoding must survive too.
    FUZZ_CHECK(doc.SaveToBytes() == bytes, "reading leaves the received text unchanged");
    return 0;
}
