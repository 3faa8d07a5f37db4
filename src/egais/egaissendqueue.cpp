/*
 * Sends the queued documents of one FSRARID to the UTM. SendDocsFromQueue reads the whole queue,
 * picks the link by document type, holds back types sent too recently and posts the XML. A reply
 * with an id gets the document saved, the queue row marked and the send time of its type stamped.
 * An outgoing waybill, type 14, may first need goods moved from the shop to the warehouse:
 * PrepareRestDocForTTN works out which, and after such a transfer the waybill waits for a later
 * call.
 */
#include "egais/egais.h"

#include "core/db/query.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include <vector>

namespace {

struct QueueRow {
    int Cod = 0;
    int DocType = 0;
    QString RegID, Comment, TaskID, XML;
    bool TransferSended = false;
};

// Keyed by document type number, so a time stored here holds for all documents of that type, not
// for one queue row.
const QString SendDateSection = QStringLiteral("DocTypeSendDate");

} // namespace

bool TEGAIS::PrepareRestDocForTTN(const TEGAISTTN &aTTN, TEGAISRests &aRestDoc)
{
    TEGAISRests warehouse, shop;
    DBDataModule().LoadRests(FSRARID(), 1, false, warehouse);
    DBDataModule().LoadRests(FSRARID(), 2, false, shop);
    for (const auto &r : aTTN.Rows) {
        // Warehouse stock is looked up by product code and Form B together, so stock under another
        // Form B does not cover the row.
        const double w = warehouse.GetProductQuantity(r->Product.AlcCod, r->BRegID);
        const bool marked = r->Product.isMarked();
        if (marked && r->Quantity <= w)
            continue;
        const double s = shop.GetProductQuantity(r->Product.AlcCod, QString());
        // A shortage is only logged; the row still goes into the transfer with its full amount.
        if (r->Quantity - w > s)
            Log().Info(QStringLiteral(" - ") + r->Product.AlcCod + QStringLiteral("/") + QString::number(r->Quantity),
                       QStringLiteral("недостаточно товара"));
        auto row = std::make_unique<TEGAISRow>();
        row->Product.Assign(r->Product);
        row->BRegID = r->BRegID;
        // With 10 needed and 4 in the warehouse, a marked product moves the missing 6; an unmarked
        // one moves all 10, whatever the warehouse holds.
        row->Quantity = marked ? r->Quantity - w : r->Quantity;
        aRestDoc.Rows.push_back(std::move(row));
    }
    // The result is true in every case; the caller sees from empty Rows that no transfer is
    // needed.
    return true;
}

void TEGAIS::SendDocsFromQueue()
{
    const QString tag = QStringLiteral("SendDocsFromQueue");
    std::vector<QueueRow> rows;
    {
        // The rows are copied out and the query ends with this block, before the loop below starts
        // changing the queue.
        db::Query q = DBDataModule().GetQueueQuery(FSRARID());
        while (q.next()) {
            QueueRow r;
            r.Cod = q["Cod"].toInt();
            r.DocType = q["DocType"].toInt();
            r.RegID = q["RegID"].toString();
            r.Comment = q["Comment"].toString();
            r.TaskID = q["TaskID"].toString();
            r.XML = q["XML"].toString();
            r.TransferSended = q["TransferFromShopSended"].toBool();
            rows.push_back(r);
        }
    }
    for (const QueueRow &r : rows) {
        TEGAISDOC doc;
        doc.Cod = 0;
        doc.DocDate = Now();
        doc.FSRARID = FSRARID();
        doc.RegID = r.RegID;
        doc.DocType = r.DocType;
        doc.TaskID = r.TaskID;
        doc.XML = r.XML;
        doc.Comment = (r.Comment.isEmpty() ? QString() : r.Comment + QStringLiteral(". ")) +
                      QStringLiteral("Отправлен из очереди обработки");
        QString path;
        // Set for types 12 and 28: a reply without an id is then recorded as a failed result on
        // the queue row. For the other types the row is left untouched.
        bool countEmptyReply = false;
        switch (r.DocType) {
        case 11: path = QStringLiteral("/opt/in/ActWriteOff_v3"); break;
        case 12: path = QStringLiteral("/opt/in/QueryResendDoc"); countEmptyReply = true; break;
        case 19: path = QStringLiteral("/opt/in/ActWriteOffShop_v2"); break;
        case 28: path = QStringLiteral("/opt/in/QueryRestBCode"); countEmptyReply = true; break;
        // The waybill's link depends on its format version and is chosen further down.
        case 14: break;
        default: continue;
        }
        const QString key = QString::number(r.DocType);
        if (r.DocType == 14) {
            const QDateTime last = Options->ReadDateTime(SendDateSection, key, QDateTime());
            // Waits for two full minutes, since 119 seconds divide to 1. A stored time still in
            // the future also blocks, which the transfer branch below relies on.
            if (last.isValid() && !(Now() > last && last.secsTo(Now()) / 60 >= 2))
                continue;
            if (!r.TransferSended) {
                Log().Info(QStringLiteral("Есть накладная исходящая в очереди"), tag);
                TEGAISTTN ttn;
                ttn.DocType = 14;
                ttn.XML = r.XML;
                ttn.Parse();
                TEGAISRests transfer;
                PrepareRestDocForTTN(ttn, transfer);
                if (!transfer.Rows.empty()) {
                    Log().Info(QStringLiteral("Необходимо перемещение алкоголя на склад"), tag);
                    transfer.DocDate = Now();
                    transfer.DocNum = QString::number(Options->LastActNumber() + 1);
                    transfer.Comment = QStringLiteral("Автоматическое перемещение для отправки накладной");
                    const bool sent = SendTransferFromShop(transfer, nullptr);
                    // Stamped ten minutes ahead whether or not the transfer went out. With the two
                    // minutes required above, the next waybill attempt comes after 12 minutes at
                    // the earliest.
                    Options->WriteDateTime(SendDateSection, key, Now().addSecs(600));
                    if (sent) {
                        Log().Info(QStringLiteral("Успешно отправили перемещение алкоголя на склад"), tag);
                        Options->NextLastActNumber();
                        // With this flag set, a later call skips the stock check and sends the
                        // waybill itself, instead of making a second transfer.
                        DBDataModule().SetQueueTransferSended(r.Cod);
                    } else {
                        Log().Error(QStringLiteral("Ошибка отправки перемещение алкоголя на склад:") + LastErrorMessage, tag);
                    }
                    // The waybill is not posted in this pass, even after a successful transfer;
                    // its queue row stays for a later call.
                    continue;
                }
                Log().Info(QStringLiteral("Не нужно перемещение алкоголя на склад"), tag);
            }
            // Changes the document's copy of the XML, so the text posted and saved carries the new
            // date while the queue row read above keeps the old one.
            XMLDataModule().SetTTNXMLDate(Now(), doc.XML);
            path = doc.FormatVersion() == 4 ? QStringLiteral("/opt/in/WayBill_v4") : QStringLiteral("/opt/in/WayBill_v3");
        } else if (MinutesSinceTypeSent(r.DocType) < 11) {
            // For types other than 14, a result of 10 minutes skips the row and 11 lets it
            // through.
            continue;
        }
        QString reply;
        if (!SendXMLData(path, doc.XML, reply, nullptr))
            continue;   // the UTM refused over HTTP: tried again next cycle
        QString error;
        const bool refused = XMLDataModule().ParseResporseError(reply, error);
        const QString replyId = refused ? QString() : XMLDataModule().GetResultUrl(reply);
        if (replyId.isEmpty()) {
            if (countEmptyReply)
                DBDataModule().SetQueueDocResult(r.Cod, false);
            continue;
        }
        doc.replyId = replyId;
        doc.Adres = path;
        DBDataModule().SaveDoc(FSRARID(), doc, false);
        // Marked only after the document with its reply id has been saved, so a failure raised
        // while saving leaves the row unmarked.
        DBDataModule().SetQueueDocResult(r.Cod, true);
        // For waybills this also holds back the next type 14 row of this same loop.
        Options->WriteDateTime(SendDateSection, key, Now());
    }
}
