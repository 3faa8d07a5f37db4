/*
 * Turns EGAIS requests into XML, sends them to the UTM and, in the senders that keep a record,
 * saves the document with its reply id once the send has succeeded. SendGivenDoc is the common
 * path for acts on TEGAISRests; senders with their own rules for dates, numbers or replies spell
 * the steps out. Mark queries by form B go into the send queue instead. Act numbers come from
 * Options: some senders draw the next one after the send, others write LastActNumber plus one into
 * the document and use it up on success.
 */
#include "egais/egais.h"

#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"
#include "egais/utm.h"

#include <QThread>
#include <algorithm>

namespace {

// What a demo UTM answers to a waybill act.
const char *const DemoActReply =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><A><url>6f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9</url>"
    "<sign>0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"
    "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF</sign><ver>2</ver></A>";

const QString ResendLimitText = QStringLiteral(
    "ЕГАИС ограничивает частоту запросов документов. Ограничение 1 раз в 10 мин. Документ поставлен в очередь на "
    "отправку и будет отправлен позже автоматически");

} // namespace

// Full minutes since the stored send time of this type, seconds dropped: 659 seconds give 10. A
// type with no stored time gives the largest value, so a "too soon" test lets it through.
qint64 TEGAIS::MinutesSinceTypeSent(int aDocType) const
{
    const QDateTime last = Options->ReadDateTime(QStringLiteral("DocTypeSendDate"), QString::number(aDocType), QDateTime());
    if (!last.isValid())
        return std::numeric_limits<qint64>::max();
    return last.secsTo(Now()) / 60;
}

// Sends ready-made XML and turns aDoc itself into the stored record. The fields are written after
// SendQuery succeeded, so a failed send leaves aDoc unchanged; after success its former DocDate is
// replaced by the send time.
bool TEGAIS::SendGivenDoc(const QString &aLink, const QString &aXML, int aDocType, TEGAISDOC &aDoc,
                          IEGAISFeedback *aOwner)
{
    QString replyId;
    if (!SendQuery(aLink, aXML, aOwner, &replyId))
        return false;
    aDoc.XML = aXML;
    aDoc.replyId = replyId;
    aDoc.DocDate = Now();
    aDoc.Adres = aLink;
    aDoc.DocType = aDocType;
    aDoc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), aDoc, false);
    return true;
}

// Answers a waybill with an act in the format of that waybill, then stores the act as a document
// of its own, tied to the waybill by RegID. aTTN's own status is not touched here; AcceptOldTTN
// sets it after a true result.
bool TEGAIS::SendTTNAct(bool Accept, TEGAISTTN &aTTN, const QString &aComment, IEGAISFeedback *aOwner)
{
    int v = aTTN.FormatVersion();
    // A version 3 waybill dated after midnight of this day is answered with a version 4 act; at
    // exactly midnight it still gets version 3. Other versions are not shifted.
    if (v == 3 && aTTN.DocDate > QDateTime(QDate(2021, 6, 1), QTime(0, 0)))
        v = 4;
    QString xml, path;
    switch (v) {
    case 1: xml = XMLDataModule().CreateTTNAct(FSRARID(), aTTN, Accept); path = QStringLiteral("/opt/in/WayBillAct"); break;
    case 2: xml = XMLDataModule().CreateTTNAct2(FSRARID(), aTTN, Accept); path = QStringLiteral("/opt/in/WayBillAct_v2"); break;
    case 3: xml = XMLDataModule().CreateTTNAct3(FSRARID(), aTTN, Accept); path = QStringLiteral("/opt/in/WayBillAct_v3"); break;
    case 4: xml = XMLDataModule().CreateTTNAct4(FSRARID(), aTTN, Accept); path = QStringLiteral("/opt/in/WayBillAct_v4"); break;
    default: return false;
    }
    QString replyId;
    // In demo mode nothing is sent: the reply id is read from the fixed reply, and the act is
    // still numbered and saved as after a real send.
    if (UTM().Demo)
        replyId = XMLDataModule().GetResultUrl(QString::fromLatin1(DemoActReply));
    else if (!SendQuery(path, xml, aOwner, &replyId))
        return false;
    TEGAISDOC act;
    act.XML = xml;
    act.replyId = replyId;
    // Drawn after the send, so a failed act uses up no number.
    act.DocNum = QString::number(Options->NextLastActNumber());
    act.Comment = aComment + QStringLiteral(" Накладная №") + aTTN.DocNum + QStringLiteral(" от ") +
                  aTTN.DocDate.toString(QStringLiteral("dd.MM.yyyy"));
    act.DocDate = Now();
    act.Adres = path;
    // The address without a version suffix is enough, since the type test looks for
    // "in/waybillact": all four formats are stored as type 1.
    act.DocType = GetEGAISDocType(QStringLiteral("/opt/in/WayBillAct"));
    act.RegID = aTTN.RegID;
    act.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), act, false);
    return true;
}

// For a waybill known by its number alone. The address stands in for the missing document:
// FormatVersion finds "v4" in it, which selects the version 4 act whatever the date.
bool TEGAIS::SendTTNAct(bool Accept, const QString &TTNNumber, const QString &aComment, IEGAISFeedback *aOwner)
{
    TEGAISTTN ttn;
    ttn.RegID = TTNNumber;
    ttn.Adres = QStringLiteral("TTN_v4");
    return SendTTNAct(Accept, ttn, aComment, aOwner);
}

// Asks for a waybill to be sent again. If the last such request is too recent, the prepared
// document goes to the send queue and the result is false with the reason in LastErrorMessage, so
// false does not mean the request is lost.
bool TEGAIS::ResendTTN(const QString &TTNNumber, IEGAISFeedback *aOwner)
{
    LastErrorMessage.clear();
    TEGAISTTN ttn;
    ttn.RegID = TTNNumber;
    ttn.FSRARID = FSRARID();
    ttn.XML = XMLDataModule().CreateResendDoc(FSRARID(), ttn);
    ttn.DocType = GetEGAISDocType(QStringLiteral("/opt/in/QueryResendDoc"));
    // Because the minutes are whole, the first value that passes is 11: after 10 minutes 59
    // seconds the request is still queued. Key 12 must match the one written after the send below.
    if (MinutesSinceTypeSent(12) <= 10) {
        LastErrorMessage += QStringLiteral("\r\n") + ResendLimitText;
        SaveDocToSendQueue(ttn);
        return false;
    }
    const QString path = QStringLiteral("/opt/in/QueryResendDoc");
    QString replyId;
    if (!SendQuery(path, ttn.XML, aOwner, &replyId))
        return false;
    // Written only after a successful send, so a failed attempt does not start the waiting time
    // again.
    Options->WriteDateTime(QStringLiteral("DocTypeSendDate"), QStringLiteral("12"), Now());
    ttn.replyId = replyId;
    ttn.DocDate = Now();
    ttn.Adres = path;
    DBDataModule().SaveDoc(FSRARID(), ttn, false);
    return true;
}

// Sends a waybill in format 4 and stores a separate record for it. The record keeps the waybill's
// own number and date, not the send time; aTTN receives nothing but the record's key.
bool TEGAIS::SendTTN(TEGAISTTN &aTTN, IEGAISFeedback *aOwner)
{
    const QString path = QStringLiteral("/opt/in/WayBill_v4");
    const QString xml = XMLDataModule().CreateTTN4(FSRARID(), aTTN);
    QString replyId;
    if (!SendQuery(path, xml, aOwner, &replyId))
        return false;
    TEGAISDOC doc;
    doc.XML = xml;
    doc.replyId = replyId;
    doc.DocNum = aTTN.DocNum;
    doc.DocDate = aTTN.DocDate;
    doc.Adres = path;
    doc.DocType = 14;
    doc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), doc, false);
    // The caller records the key of the stored waybill.
    aTTN.Cod = doc.Cod;
    return true;
}

bool TEGAIS::SendActWriteOff(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    return SendGivenDoc(QStringLiteral("/opt/in/ActWriteOff_v3"), XMLDataModule().CreateActWriteOff(FSRARID(), aRests), 11,
                        aRests, aOwner);
}

bool TEGAIS::SendActWriteOffShop(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    return SendGivenDoc(QStringLiteral("/opt/in/ActWriteOffShop_v2"),
                        XMLDataModule().CreateActWriteOffShop(FSRARID(), aRests), 19, aRests, aOwner);
}

bool TEGAIS::SendRequestRepealAWO(const QString &aRegId, IEGAISFeedback *aOwner)
{
    const QString path = QStringLiteral("/opt/in/RequestRepealAWO");
    const QString xml = XMLDataModule().CreateRequestRepealAWO(FSRARID(), aRegId);
    QString replyId;
    if (!SendQuery(path, xml, aOwner, &replyId))
        return false;
    TEGAISDOC doc;
    doc.XML = xml;
    doc.replyId = replyId;
    doc.DocNum = QString::number(Options->NextLastActNumber());
    doc.DocDate = Now();
    doc.Adres = path;
    // Set by hand: the type table has no entry for this address, and GetEGAISDocType would return
    // 10 for it.
    doc.DocType = 26;
    doc.RegID = aRegId;
    doc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), doc, false);
    return true;
}

// Unlike SendGivenDoc, this sets the address and type before the XML is built, so they stay on
// aBalance even when the send fails.
bool TEGAIS::SendActChargeOn(TEGAISRests &aBalance, IEGAISFeedback *aOwner)
{
    const QString path = QStringLiteral("/opt/in/ActChargeOn_v2");
    aBalance.Adres = path;
    aBalance.DocType = 13;
    const QString xml = XMLDataModule().CreateActChargeOn(FSRARID(), aBalance);
    QString replyId;
    if (!SendQuery(path, xml, aOwner, &replyId))
        return false;
    // Date and owner stay as the caller set them.
    aBalance.XML = xml;
    aBalance.replyId = replyId;
    DBDataModule().SaveDoc(FSRARID(), aBalance, false);
    return true;
}

bool TEGAIS::SendActChargeOnShop(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    return SendGivenDoc(QStringLiteral("/opt/in/ActChargeOnShop_v2"),
                        XMLDataModule().CreateActChargeOnShop(FSRARID(), aRests), 18, aRests, aOwner);
}

bool TEGAIS::SendTransferToShop(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    return SendGivenDoc(QStringLiteral("/opt/in/TransferToShop"), XMLDataModule().CreateTransferToShop(FSRARID(), aRests),
                        20, aRests, aOwner);
}

bool TEGAIS::SendTransferFromShop(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    if (!SendGivenDoc(QStringLiteral("/opt/in/TransferFromShop"),
                      XMLDataModule().CreateTransferFromShop(FSRARID(), aRests), 21, aRests, aOwner))
        return false;
    if (Options->AutoTransferToShop())
        Stamp(QStringLiteral("LastTransferToShop"));
    return true;
}

// Reverses an earlier transfer to the shop: its XML is parsed into a fresh document, which then
// goes out as a transfer from the shop. aDoc is only read.
bool TEGAIS::SendTransferBackFromShop(const TEGAISDOC &aDoc, IEGAISFeedback *aOwner)
{
    TEGAISRests back;
    back.XML = aDoc.XML;
    XMLDataModule().ParseTranferToShop(back);
    back.DocDate = Now();
    // The number is shown in the act but not yet taken. It is used up after a successful send, so
    // a failed attempt leaves it for the next act; both steps must stay paired.
    back.DocNum = QString::number(Options->LastActNumber() + 1);
    if (!SendTransferFromShop(back, aOwner))
        return false;
    Options->NextLastActNumber();
    return true;
}

namespace {

// A fixation act needs a row to fix: an empty one is refused by the UTM.
bool hasRowToFix(const TEGAISRests &aRests)
{
    // One positive row is enough: quantities 0 and 2 pass, while 0 alone or an empty list does
    // not. The other rows are left in the act.
    return std::any_of(aRests.Rows.begin(), aRests.Rows.end(), [](const auto &r) { return r->Quantity > 0; });
}

const QString NoRowToFix = QStringLiteral("В акте нет позиций с количеством больше нуля. Акт не отправлен");

} // namespace

bool TEGAIS::SendActFixBarCode(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    // Checked before any XML is built, so the user gets a clear reason and aRests stays unchanged.
    if (!hasRowToFix(aRests)) {
        LastErrorMessage = NoRowToFix;
        return false;
    }
    return SendGivenDoc(QStringLiteral("/opt/in/ActFixBarCode"), XMLDataModule().CreateActFixBarCode(FSRARID(), aRests), 33,
                        aRests, aOwner);
}

bool TEGAIS::SendActUnFixBarCode(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    if (!hasRowToFix(aRests)) {
        LastErrorMessage = NoRowToFix;
        return false;
    }
    return SendGivenDoc(QStringLiteral("/opt/in/ActUnFixBarCode"), XMLDataModule().CreateActUnFixBarCode(FSRARID(), aRests),
                        34, aRests, aOwner);
}

// Reads the raw reply itself, so that a refusal text or a reply without an id can be put into
// LastErrorMessage. The request is stored only when a reply id was found.
bool TEGAIS::RequestBalanceTransfer(const QString &RecipientFSRARID, IEGAISFeedback *aOwner)
{
    const QString path = QStringLiteral("/opt/in/RequestBalanceTransfer");
    const QString xml = XMLDataModule().CreateRequestBalanceTransfer(FSRARID(), RecipientFSRARID);
    QString reply;
    if (!SendXMLData(path, xml, reply, aOwner))
        return false;
    // The number went out with the request, whatever the reply says.
    Options->NextLastActNumber();
    QString error;
    const bool refused = XMLDataModule().ParseResporseError(reply, error);
    // The id is sought only in a reply that is not a refusal; an empty id then stands for both
    // failures, and refused picks the message.
    const QString replyId = refused ? QString() : XMLDataModule().GetResultUrl(reply);
    if (replyId.isEmpty()) {
        LastErrorMessage = refused ? error : QStringLiteral("УТМ не вернул идентификатор документа: ") + reply;
        return false;
    }
    TEGAISDOC doc;
    doc.XML = xml;
    doc.replyId = replyId;
    doc.DocDate = Now();
    doc.Adres = path;
    doc.DocType = 39;
    doc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), doc, false);
    return true;
}

bool TEGAIS::SendInfoVersionTTN(IEGAISFeedback *aOwner)
{
    return SendQuery(QStringLiteral("/opt/in/InfoVersionTTN"), XMLDataModule().CreateInfoVersionTTN(FSRARID()), aOwner);
}

bool TEGAIS::queryBarcode(const QString &MarkType, const QString &Rank, const QString &Number, IEGAISFeedback *aOwner)
{
    TEGAISQueryBarcode query;
    query.MarkType = MarkType;
    query.Rank = Rank;
    query.Number = Number;
    // Same scheme as in the other numbered queries: last number plus one goes into the XML, and
    // NextLastActNumber takes it after the query has been sent and saved.
    query.DocNum = QString::number(Options->LastActNumber() + 1);
    query.DocDate = Now();
    const QString path = QStringLiteral("/opt/in/QueryBarcode");
    const QString xml = XMLDataModule().CreateQueryBarcode(FSRARID(), query);
    QString replyId;
    if (!SendQuery(path, xml, aOwner, &replyId))
        return false;
    query.XML = xml;
    query.replyId = replyId;
    query.Adres = path;
    query.DocType = 23;
    query.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), query, false);
    // The query is saved twice: SaveDoc stores it as a document, this call stores it as a barcode
    // query. Both need the reply id set above.
    DBDataModule().SaveQueryBarcode(FSRARID(), query, false);
    Options->NextLastActNumber();
    return true;
}

bool TEGAIS::QueryFormF1F2(const QString &Form1, IEGAISFeedback *aOwner)
{
    return SendQuery(QStringLiteral("/opt/in/QueryFormF1"), XMLDataModule().CreateQueryFormF1(FSRARID(), Form1), aOwner);
}

// Sends nothing itself: the query is put into the queue, and true says no more than that this was
// done.
bool TEGAIS::SendRestBCodeQuery(const QString &Inform2RegId)
{
    TEGAISDOC doc;
    doc.RegID = Inform2RegId;
    doc.FSRARID = FSRARID();
    doc.XML = XMLDataModule().CreateRestBCodeQuery(FSRARID(), Inform2RegId);
    doc.DocType = 28;
    SaveDocToSendQueue(doc);
    return true;
}

// Tells whether the marks stored for the row's form B account for its quantity, so that no query
// is needed. It also changes data: it can save the party status, set marks active and replace the
// marks held in aRow.
bool TEGAIS::MarksComplete(TEGAISRow &aRow)
{
    const QString &formB = aRow.BRegID;
    const int n = DBDataModule().GetMarksCount(formB, true);
    // Stored marks show that the form B is a marked one, so its status is saved if that was not
    // yet known. This happens even when the counts below do not agree.
    if (n > 0 && !DBDataModule().isFormBMarked(formB, false))
        DBDataModule().SavePartyStatus(formB, true);
    if (n == 0)
        return false;
    aRow.ClearMarks();
    DBDataModule().LoadProductMarksOnRests(formB, aRow, false);
    const int active = int(aRow.Marks().size());
    // The stored marks match the quantity, but the narrower load found a different number. With
    // quantity 5, 5 stored and 3 loaded, all 5 are loaded and set active, and the row is complete.
    // With quantity 5, 7 stored and 5 loaded, the last line returns true without a change.
    if (aRow.Quantity == n && n != active) {
        aRow.ClearMarks();
        DBDataModule().LoadProductMarksOnRests(formB, aRow, true);
        DBDataModule().SetMarkStatus(aRow, msActive);
        return true;
    }
    return aRow.Quantity == active;
}

// Queues one mark query for each marked warehouse row whose marks do not add up. An empty
// warehouse is an error; a warehouse with complete marks queues nothing and still returns true
// with a new stamp.
bool TEGAIS::QueryMarksOnRests()
{
    TEGAISRests rests;
    DBDataModule().LoadRests(FSRARID(), 1, false, rests);
    if (rests.Rows.empty()) {
        LastErrorMessage = QStringLiteral("Нет товаров на остатках склада. Запрос марок отменен");
        return false;
    }
    TEGAISDOC doc;
    doc.FSRARID = FSRARID();
    doc.DocType = 28;
    // Two passes set the queue order: rows whose form B is already known as marked come first, the
    // others after them.
    for (const bool knownMarked : {true, false}) {
        for (const auto &row : rests.Rows) {
            if (!row->Product.isMarked() || DBDataModule().isFormBMarked(row->BRegID, true) != knownMarked)
                continue;
            if (MarksComplete(*row))
                continue;
            // One document object serves all rows, so RegID and XML must both be renewed before
            // each queueing.
            doc.RegID = row->BRegID;
            doc.XML = XMLDataModule().CreateRestBCodeQuery(FSRARID(), row->BRegID);
            SaveDocToSendQueue(doc);
        }
    }
    Stamp(QStringLiteral("RestBCodeQuery"));
    return true;
}

bool TEGAIS::QueryTTNOnRests(IEGAISFeedback *aOwner)
{
    TEGAISRests rests;
    DBDataModule().LoadRests(FSRARID(), 1, false, rests);
    if (rests.Rows.empty()) {
        LastErrorMessage = QStringLiteral("Нет товаров на остатках склада. Запрос ТТН отменен");
        return false;
    }
    for (const auto &row : rests.Rows) {
        if (!row->Product.isMarked())
            continue;
        // The result is not looked at: one failed query does not stop the rest, and the method
        // still returns true. The pause after it spaces the requests.
        SendFormBHistoryQuery(row->BRegID, aOwner);
        QThread::msleep(m_queryPauseMs);
    }
    Stamp(QStringLiteral("RestBCodeQuery"));
    return true;
}

// The UTM answers this query at once, so two records are saved: the query as type 40 and its
// parsed answer as type 41. aRests.XML is set before the send and stays set after a failure.
bool TEGAIS::SendQueryFilter(TEGAISRests &aRests, IEGAISFeedback *aOwner)
{
    const QString path = QStringLiteral("/opt/in/QueryFilter");
    aRests.XML = XMLDataModule().CreateQueryFilter(FSRARID(), aRests);
    QString reply;
    if (!SendXMLData(path, aRests.XML, reply, aOwner))
        return false;
    aRests.DocDate = Now();
    // The send time takes the place of a reply id. The answer gets the same text, which is what
    // links the two records.
    aRests.replyId = aRests.DocDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    aRests.Adres = path;
    aRests.DocType = 40;
    aRests.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), aRests, false);
    TEGAISRests answer;
    answer.DocDate = Now();
    answer.XML = reply;
    answer.replyId = aRests.replyId;
    answer.Adres = path;
    answer.DocType = 41;
    answer.FSRARID = FSRARID();
    XMLDataModule().ParseReplyFilter(answer);
    DBDataModule().SaveDoc(FSRARID(), answer, false);
    return true;
}

// Sends the warehouse rows whose quantity differs from their stored marks, in batches counted by
// marks rather than rows. The result and the stamp follow the last batch; with nothing to send the
// result is false.
bool TEGAIS::SendAllMarksQueryFilter(IEGAISFeedback *aOwner)
{
    TEGAISRests rests;
    DBDataModule().LoadRests(FSRARID(), 1, false, rests);
    auto batch = std::make_unique<TEGAISRests>();
    bool sent = false, last = false;
    // The finished batch is replaced whether or not it was sent, so its rows do not appear in the
    // next one.
    auto send = [&] {
        sent = true;
        last = SendQueryFilter(*batch, aOwner);
        batch = std::make_unique<TEGAISRests>();
    };
    for (const auto &row : rests.Rows) {
        // A copy is filled, since the batch takes ownership of its rows while rests keeps its own.
        auto copy = std::make_unique<TEGAISRow>();
        copy->Assign(*row);
        copy->ClearMarks();
        DBDataModule().LoadProductMarksOnRests(row->BRegID, *copy, true);
        if (copy->Quantity == double(copy->Marks().size()))
            continue;
        batch->Rows.push_back(std::move(copy));
        // The limit is tested after a row has been added, and a row is not split: 1990 marks plus
        // a row of 50 go out as 2040.
        if (batch->MarksCount() >= 2000)
            send();
    }
    // Rows without marks can travel in a batch but do not cause one: a remainder with no marks at
    // all is not sent.
    if (batch->MarksCount() > 0)
        send();
    if (sent && last)
        Stamp(QStringLiteral("QueryFilter"));
    return last;
}

bool TEGAIS::SaveDocToSendQueue(const TEGAISDOC &aDoc)
{
    return DBDataModule().SaveDocToSendQueue(aDoc);
}
