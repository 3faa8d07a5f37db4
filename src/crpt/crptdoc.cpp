/*
 * Carries a received document entry into the program in two steps: FromJSON reads the operator's
 * object into plain text and dates, then Assign turns the texts into enumeration values on a
 * TCRPTDoc. Values that are absent or of the wrong type become empty on the way instead of
 * raising.
 */
#include "crpt/crptdoc.h"
#include "core/datetimeutils.h"

namespace {

using json = nlohmann::ordered_json;

QString textOf(const json &o, const char *key)
{
    auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

TCRPTJSONDoc TCRPTJSONDoc::FromJSON(const json &o)
{
    TCRPTJSONDoc d;
    if (!o.is_object())
        return d;
    d.fdocDate = CRPTDateFromISO(textOf(o, "docDate"));
    d.ftype = textOf(o, "type");
    d.fstatus = textOf(o, "status");
    d.fnumber = textOf(o, "number");
    d.fdownloadDesc = textOf(o, "downloadDesc");
    d.fdownloadStatus = textOf(o, "downloadStatus");
    d.fpdfFile = textOf(o, "pdfFile");
    d.freceivedAt = CRPTDateFromISO(textOf(o, "receivedAt"));
    d.freceiverName = textOf(o, "receiverName");
    d.fsenderName = textOf(o, "senderName");
    return d;
}

// PrimaryDocumentDate copies DocDate, which works because DocDate is declared earlier in the class
// and so is initialised first.
TCRPTDoc::TCRPTDoc()
    : DocDate(DateTimeUtils::Now()), PrimaryDocumentDate(DocDate)
{
}

// Overwrites only the fields a list entry brings; INN, Comment, Cod and Marks stay. The operator's
// number becomes ID, the value SaveDoc searches by.
void TCRPTDoc::Assign(const TCRPTJSONDoc &j)
{
    DocType = GetCRPTDocType(j.ftype);
    DocStatus = GetCRPTDocStatus(j.fstatus);
    downloadStatus = GetCRPTDocStatus(j.fdownloadStatus);
    ID = j.fnumber;
    DocDate = j.fdocDate;
    downloadDesc = j.fdownloadDesc;
    pdfFile = j.fpdfFile;
    receivedAt = j.freceivedAt;
    receiverName = j.freceiverName;
    senderName = j.fsenderName;
}

void TCRPTDoc::Assign(const TCRPTDoc &d)
{
    DocType = d.DocType;
    DocStatus = d.DocStatus;
    downloadStatus = d.downloadStatus;
    ID = d.ID;
    INN = d.INN;
    DocDate = d.DocDate;
    downloadDesc = d.downloadDesc;
    pdfFile = d.pdfFile;
    receivedAt = d.receivedAt;
    receiverName = d.receiverName;
    senderName = d.senderName;
    Comment = d.Comment;
    // Appends, so assigning the same document twice lists its codes twice.
    Marks.Assign(d.Marks);
}
