// Waybill confirmation tickets, repeals and tickets.
#include "egais/egaisxmldatamodule.h"

#include "core/settings/options.h"
#include "egais/bindings/actttnsingle_v4.h"
#include "egais/bindings/confirmrepealwb.h"
#include "egais/bindings/confirmticket.h"
#include "egais/bindings/requestrepealwb.h"
#include "egais/bindings/ticket.h"
#include "egais/bindings/wb_doc_single_01.h"
#include "egais/egaisdocs.h"

#include <QFile>

// The result goes through CreateConfirm, which uses the same string to pick the template and to
// choose which header to fill. The literal here must therefore match, letter for letter, the one
// CreateConfirm compares against.
QString TEGAISXMLDataModule::CreateTTNConfirmTicket(const QString &FSRARID, const QString &TTNRegId, bool Accept)
{
    return CreateConfirm("CreateTTNConfirmTicket", FSRARID, TTNRegId, Accept);
}

// Any builder name other than the waybill ticket's takes the second branch of CreateConfirm, so
// this name matters only for choosing the template given to BeginBuild.
QString TEGAISXMLDataModule::CreateConfirmRepealWB(const QString &FSRARID, const QString &TTNRegId, bool Accept)
{
    return CreateConfirm("CreateConfirmRepealWB", FSRARID, TTNRegId, Accept);
}

// Shared body of the two confirmations. They carry the same four values, but under different
// element names and binding types, so the values are prepared once and the branch only places
// them. Each call uses up one act number, even when the answer is a rejection.
QString TEGAISXMLDataModule::CreateConfirm(const char *Builder, const QString &FSRARID, const QString &TTNRegId, bool Accept)
{
    // BeginBuild leaves the open document in XMLDocument1, and EndBuild turns that same document
    // into text. No other build or parse on this module may run between the two.
    TXMLDocBody *body = BeginBuild(QLatin1String(Builder), FSRARID)->Get_Document();
    const QString confirm = Accept ? QStringLiteral("Accepted") : QStringLiteral("Rejected");
    // One locked increment: two facades never send one number twice.
    const QString number = QString::number(Options->NextLastActNumber());
    const QString today = DateText(Now());
    // Builder is a C string, so == would compare addresses; qstrcmp compares the characters.
    if (qstrcmp(Builder, "CreateTTNConfirmTicket") == 0) {
        TXMLHeader_ctc *header = body->Get_ConfirmTicket()->Get_Header();
        header->Set_IsConfirm(confirm);
        header->Set_TicketDate(today);
        header->Set_TicketNumber(number);
        header->Set_WBRegId(TTNRegId);
    } else {
        TXMLHeader_crwb *header = body->Get_ConfirmRepealWB()->Get_Header();
        header->Set_IsConfirm(confirm);
        header->Set_ConfirmDate(today);
        header->Set_ConfirmNumber(number);
        header->Set_WBRegId(TTNRegId);
    }
    return EndBuild();
}

// Asks for an already sent waybill act to be repealed. The organisation's id goes to BeginBuild
// and again into the request as ClientId. The number comes from the same counter as the
// confirmations, so requests and confirmations share one sequence. Unlike them, the date is
// written with its time.
QString TEGAISXMLDataModule::CreateTTNActRepealRequest(const QString &FSRARID, const QString &TTNRegId)
{
    TXMLRequestRepealWB_rrwb *request = BeginBuild(QStringLiteral("CreateTTNActRepealRequest"), FSRARID)
                                            ->Get_Document()->Get_RequestRepealWB();
    request->Set_ClientId(FSRARID);
    request->Set_RequestNumber(QString::number(Options->NextLastActNumber()));
    request->Set_RequestDate(DateTimeText(Now()));
    request->Set_WBRegId(TTNRegId);
    return EndBuild();
}

// Reads EGAISTicket.XML and writes the findings back into the same object. A ticket has one of two
// result blocks, and TicketResultType records which one was used, so callers can tell the texts
// apart.
void TEGAISXMLDataModule::ParseTicket(TEGAISTicket &EGAISTicket)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(EGAISTicket.XML, TXMLDocKind::Received);
    TXMLTicketType_tc *ticket = GetDocuments(&XMLDocument1)->Get_Document()->Get_Ticket();
    TryReadDateTime(ticket->Get_TicketDate(), EGAISTicket.DocDate);
    EGAISTicket.DocNum = ticket->Get_DocId();
    EGAISTicket.RegID = ticket->Get_RegID();
    EGAISTicket.TicketType = ticket->Get_DocType();
    // The operation block is looked up by name and namespace before any getter touches it, and it
    // wins if present. Otherwise the conclusion block is read, and OperationName keeps whatever
    // value it had on entry.
    if (ticket->FindNode(QStringLiteral("OperationResult"), EgaisNamespace(QStringLiteral("Ticket")))) {
        TXMLOperationResultType_tc *result = ticket->Get_OperationResult();
        EGAISTicket.TicketResultType = QStringLiteral("OperationResult");
        EGAISTicket.OperationName = result->Get_OperationName();
        EGAISTicket.TicketResultText = result->Get_OperationResult();
        EGAISTicket.Comment = result->Get_OperationComment();
    } else {
        TXMLTicketResultType_tc *result = ticket->Get_Result();
        EGAISTicket.TicketResultType = QStringLiteral("ResultConclusion");
        EGAISTicket.TicketResultText = result->Get_Conclusion();
        EGAISTicket.Comment = result->Get_Comments();
    }
    // The flag is derived from the text of whichever block was read. The comparison is exact and
    // case-sensitive: "Accepted" gives true, while "Rejected", "accepted" or an empty text gives
    // false.
    EGAISTicket.TicketResult = EGAISTicket.TicketResultText == QLatin1String("Accepted");
    XMLDocument1.Close();
}

// Builds the query by extending the template as text instead of through bindings, then loads it
// into XMLDocument1 so that EndBuild can finish it as usual.
QString TEGAISXMLDataModule::CreateNATTNQuery(const QString &FSRARID)
{
    QString text = TemplateText(QStringLiteral("CreateNATTNQuery"));
    // Cuts the closing root tag, 15 characters, so that the owner and document blocks can be
    // placed inside the root; the tag is added again at the end. The template must end exactly
    // with that tag: a trailing newline would shift the cut and leave broken XML.
    text.chop(int(qstrlen("</ns:Documents>")));
    text += QStringLiteral("<ns:Owner><ns:FSRAR_ID></ns:FSRAR_ID></ns:Owner><ns:Document><ns:QueryNATTN><qp:Parameters><qp:Parameter>"
                           "<qp:Name>КОД</qp:Name><qp:Value>")
            + FSRARID.toHtmlEscaped()
            + QStringLiteral("</qp:Value></qp:Parameter></qp:Parameters></ns:QueryNATTN></ns:Document></ns:Documents>");
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(text, TXMLDocKind::Built);
    // The owner element was added empty above and gets its value through the binding, once the
    // document is loaded.
    GetDocuments(&XMLDocument1)->Get_Owner()->Set_FSRAR_ID(FSRARID);
    return EndBuild();
}

// Format 4 fills the same act fields as formats 1 to 3. The owner comes from the envelope, the
// rest from the act's header. Everything is copied out before the closing Close, because the node
// pointers belong to the open document.
void TEGAISXMLDataModule::ParseWayBillAct4(TEGAISWayBillAct &WayBillAct)
{
    XMLDocument1.Close();
    XMLDocument1.LoadFromXML(WayBillAct.XML, TXMLDocKind::Received);
    TXMLDocuments *docs = GetDocuments(&XMLDocument1);
    WayBillAct.OwnerRegId = docs->Get_Owner()->Get_FSRAR_ID();
    TXMLHeader_wa4 *header = docs->Get_Document()->Get_WayBillAct_v4()->Get_Header();
    WayBillAct.RegID = header->Get_WBRegId();
    WayBillAct.Status = header->Get_IsAccept();
    WayBillAct.DocNum = header->Get_ACTNUMBER();
    TryReadDateTime(header->Get_ActDate(), WayBillAct.DocDate);
    WayBillAct.Note = header->Get_Note();
    XMLDocument1.Close();
}
