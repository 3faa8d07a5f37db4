// Waybill acts of formats 1 to 3 read back, the resend request and the
// unanswered-waybills reply.
#include "egais/egaisxmldatamodule.h"

#include "egais/bindings/actttnsingle.h"
#include "egais/bindings/actttnsingle_v2.h"
#include "egais/bindings/actttnsingle_v3.h"
#include "egais/bindings/queryparameters.h"
#include "egais/bindings/replynoanswerttn.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

namespace {

// Works for the header type of each format because they share getter names; a header without one
// of these getters fails to compile. The owner is passed separately since it sits in the envelope,
// outside the header. Only header values are read, so the act's positions are not carried into the
// object.
template <class Header> void readActHeader(TEGAISWayBillAct &act, const QString &owner, Header *header)
{
    act.OwnerRegId = owner;
    act.RegID = header->Get_WBRegId();
    act.Status = header->Get_IsAccept();
    act.DocNum = header->Get_ACTNUMBER();
    TEGAISXMLDataModule::TryReadDateTime(header->Get_ActDate(), act.DocDate);
    act.Note = header->Get_Note();
}

} // namespace

// The caller must already know the format: this method goes straight to the format 1 element and
// does not look at the others. The input text and the results live in the same object.
void TEGAISXMLDataModule::ParseWayBillAct(TEGAISWayBillAct &WayBillAct)
{
    // XMLDocument1 is shared by the module's methods, so whatever an earlier call left open is
    // closed before loading.
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(WayBillAct.XML, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    const QString owner = docs->Get_Owner()->Get_FSRAR_ID();
    readActHeader(WayBillAct, owner, docs->Get_Document()->Get_WayBillAct()->Get_Header());
    XMLDocument1.Close();
}

// Same path as format 1, differing only in the binding getter, whose return type selects the
// readActHeader instantiation.
void TEGAISXMLDataModule::ParseWayBillAct2(TEGAISWayBillAct &WayBillAct)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(WayBillAct.XML, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    const QString owner = docs->Get_Owner()->Get_FSRAR_ID();
    readActHeader(WayBillAct, owner, docs->Get_Document()->Get_WayBillAct_v2()->Get_Header());
    XMLDocument1.Close();
}

// The header has to be read before the last Close, since docs and the nodes below it are part of
// the loaded document.
void TEGAISXMLDataModule::ParseWayBillAct3(TEGAISWayBillAct &WayBillAct)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(WayBillAct.XML, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    const QString owner = docs->Get_Owner()->Get_FSRAR_ID();
    readActHeader(WayBillAct, owner, docs->Get_Document()->Get_WayBillAct_v3()->Get_Header());
    XMLDocument1.Close();
}

// Asks for a waybill to be sent again, identified only by its registration id; nothing else of
// EGAISTTN is used.
QString TEGAISXMLDataModule::CreateResendDoc(const QString &FSRARID, const TEGAISTTN &EGAISTTN)
{
    // The nodes are added by hand under the root element, so the prefixes and nesting are spelled
    // out here: Parameters holds one Parameter, which holds a Name and a Value.
    TXMLNode *query = BeginBuild(QStringLiteral("CreateResendDoc"), FSRARID)->Get_Document()->Root(QStringLiteral("QueryResendDoc"));
    // AddChild returns the new child, so the chain descends one level per call and parameter ends
    // up as the innermost node.
    TXMLNode *parameter = query->AddChild(QStringLiteral("qp:Parameters"))->AddChild(QStringLiteral("qp:Parameter"));
    parameter->AddChild(QStringLiteral("qp:Name"))->SetText(QStringLiteral("WBREGID"));
    parameter->AddChild(QStringLiteral("qp:Value"))->SetText(EGAISTTN.RegID);
    return EndBuild();
}

// Turns the reply into a list of short waybill objects holding the registration id, number and
// date; their rows and partners stay at their defaults. It returns true whenever it reaches the
// end, including for a reply with no entries, which yields an empty list.
bool TEGAISXMLDataModule::ParseReplyNATTN(TEGAISDOC &aDoc, TEGAISDOCList &aDocList)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(aDoc.XML, TXMLDocKind::Received);
    // The old entries are dropped only after the load has returned, so an exception while loading
    // leaves the caller's list as it was.
    aDocList.clear();
    TXMLTtnlist_nattn *list = GetDocuments(&XMLDocument1)->Get_Document()->Get_ReplyNoAnswerTTN()->Get_ttnlist();
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        TXMLNoAnswerType_nattn *item = list->Get_NoAnswer(i);
        // Each entry is a new object whose ownership moves into the list. After the push_back, ttn
        // is empty and must not be used.
        auto ttn = std::make_unique<TEGAISTTN>();
        ttn->RegID = item->Get_WbRegID();
        ttn->DocNum = item->Get_ttnNumber();
        TryReadDateTime(item->Get_ttnDate(), ttn->DocDate);
        aDocList.push_back(std::move(ttn));
    }
    XMLDocument1.Close();
    return true;
}
