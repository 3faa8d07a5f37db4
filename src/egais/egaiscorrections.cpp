/*
 * Generates corrective documents from the stored rests: transfers to the shop, write-offs and a
 * charge-on for negative shop rests. Most jobs pick rows, copy them with copyRow and pass them to
 * SendInBatches, which cuts them into documents for SendGenerated. That method builds, sends and
 * stores one document and raises a shared counter, from which the job decides its result. The
 * charge-on goes out as a single act through SendActChargeOnShop instead.
 */
#include "egais/egais.h"

#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include <QThread>

namespace {

// The values index Kinds, so both lists must keep the same order.
enum Kind { Transfer, WriteOffShop, WriteOff };

struct KindDef {
    const char *path;
    int docType;
};
const KindDef Kinds[] = {
    {"/opt/in/TransferToShop", 20},
    {"/opt/in/ActWriteOffShop_v2", 19},
    {"/opt/in/ActWriteOff_v3", 11},
};

// Carries over just the fields set here, with a quantity that may be a part of the source's. Marks
// loaded on the source row are not copied.
std::unique_ptr<TEGAISRow> copyRow(const TEGAISRow &r, double quantity)
{
    auto row = std::make_unique<TEGAISRow>();
    row->Product.Assign(r.Product);
    row->Price = r.Price;
    row->Registr = r.Registr;
    row->ARegID = r.ARegID;
    row->BRegID = r.BRegID;
    row->Quantity = quantity;
    return row;
}

} // namespace

// Sends one generated document. False means the data could not be sent; a refusal by the UTM or a
// reply without an id gives true with LastErrorMessage set. Real success shows only in aStored,
// which goes up after the document was saved.
bool TEGAIS::SendGenerated(TEGAISRests &aDoc, const QString &aOperationType, const QString &aComment, int aKind,
                           IEGAISFeedback *aOwner, int &aStored)
{
    // aKind is not range-checked and must be one of the Kind values.
    const KindDef &kind = Kinds[aKind];
    // A proposed number: it is taken by NextLastActNumber only after the document was stored, so a
    // refused one leaves it for the next document.
    aDoc.DocNum = QString::number(Options->LastActNumber() + 1);
    aDoc.DocDate = Now();
    // An empty operation type, as the transfers pass, keeps the one the document already has.
    if (!aOperationType.isEmpty())
        aDoc.OperationType = aOperationType;
    aDoc.Comment = aComment;
    QString xml;
    switch (aKind) {
    case Transfer: xml = XMLDataModule().CreateTransferToShop(FSRARID(), aDoc); break;
    case WriteOffShop: xml = XMLDataModule().CreateActWriteOffShop(FSRARID(), aDoc); break;
    default: xml = XMLDataModule().CreateActWriteOff(FSRARID(), aDoc); break;
    }
    const QString path = QString::fromLatin1(kind.path);
    QString reply;
    if (!SendXMLData(path, xml, reply, aOwner))
        return false;
    aDoc.XML = xml;
    QString error;
    // A refusal answered 2xx stores nothing, like a reply without id.
    const bool refused = XMLDataModule().ParseResporseError(reply, error);
    aDoc.replyId = refused ? QString() : XMLDataModule().GetResultUrl(reply);
    if (aDoc.replyId.isEmpty()) {
        LastErrorMessage = refused ? error : QStringLiteral("УТМ не вернул идентификатор документа: ") + reply;
        return true;
    }
    // Replaces the date put into the XML by the moment the reply was accepted.
    aDoc.DocDate = Now();
    aDoc.Adres = path;
    aDoc.DocType = GetEGAISDocType(path);
    aDoc.FSRARID = FSRARID();
    DBDataModule().SaveDoc(FSRARID(), aDoc, false);
    Options->NextLastActNumber();
    if (aKind == Transfer)
        Stamp(QStringLiteral("LastTransferToShop"));
    ++aStored;
    return true;
}

// Splits rows into documents of 100: 250 rows go out as 100, 100 and 50. It takes the rows over
// and leaves aRows empty.
void TEGAIS::SendInBatches(std::vector<std::unique_ptr<TEGAISRow>> &aRows, const QString &aOperationType, const QString &aComment, int aKind,
                           IEGAISFeedback *aOwner, int &aStored)
{
    auto doc = std::make_unique<TEGAISRests>();
    for (auto &row : aRows) {
        if (doc->Rows.size() >= 100) {
            // A new document is begun only when this one reached the UTM, refused or not. After a
            // failed send the rows are kept, the next row joins them, and the send is tried again
            // with 101.
            if (SendGenerated(*doc, aOperationType, aComment, aKind, aOwner, aStored)) {
                QThread::msleep(m_batchPauseMs);
                doc = std::make_unique<TEGAISRests>();
            }
        }
        // Moving leaves a null pointer in aRows, so the list must not be read again before it is
        // cleared.
        doc->Rows.push_back(std::move(row));
    }
    aRows.clear();
    if (!doc->Rows.empty())
        SendGenerated(*doc, aOperationType, aComment, aKind, aOwner, aStored);
}

// Moves all unmarked warehouse goods to the shop, then at intervals moves marked goods to cover
// negative shop rests. It returns true if at least one document of either step was stored.
bool TEGAIS::SendTransferAllToShop(bool TransferAll, IEGAISFeedback *aOwner)
{
    TEGAISRests warehouse;
    DBDataModule().LoadRests(FSRARID(), 1, false, warehouse);
    int stored = 0;
    const QString prefix = QStringLiteral("Автоматическое перемещение остатков. ");
    TEGAISRowList unmarked;
    for (const auto &r : warehouse.Rows)
        if (!r->Product.isMarked())
            unmarked.push_back(copyRow(*r, r->Quantity));
    SendInBatches(unmarked, QString(), prefix + QStringLiteral("Перемещение немаркированной продукции"), Transfer, aOwner,
                  stored);

    const QDateTime last = Options->ReadDateTime(QStringLiteral("EGAIS"), QStringLiteral("LastTransferNegatives"), QDateTime());
    // The second step runs when asked for, when it has never run, or after 24 full hours; at 23
    // hours 59 minutes the division gives 23 and it is skipped.
    if (TransferAll || !last.isValid() || last.secsTo(Now()) / 3600 >= 24) {
        TEGAISRests negative;
        DBDataModule().LoadRests(FSRARID(), 2, true, negative);
        TEGAISRowList cover;
        for (const auto &n : negative.Rows) {
            // Turns the shortage into a positive amount and fills it from warehouse rows in their
            // order. For a rest of -5 and lots of 3 and 4, it moves 3 and then 2, and 2 stay in
            // the second lot.
            double need = -n->Quantity;
            for (auto &w : warehouse.Rows) {
                if (need <= 0)
                    break;
                // Unmarked goods are left out because the first step has handled them. Lots whose
                // form B is marked are left out too.
                if (w->Product.Cod != n->Product.Cod || w->Quantity <= 0 || !w->Product.isMarked() ||
                    DBDataModule().isFormBMarked(w->BRegID, true))
                    continue;
                const double moved = std::min(need, w->Quantity);
                cover.push_back(copyRow(*w, moved));
                // Lowers the copy in memory, so that another negative row of the same product
                // cannot claim the same goods again.
                w->Quantity -= moved;
                need -= moved;
            }
        }
        SendInBatches(cover, QString(), prefix + QStringLiteral("Перемещение для устранения минусовых остатков"), Transfer,
                      aOwner, stored);
        // Written whenever the step ran, even if it found nothing to move, so the next 24 hours
        // count from here.
        Options->WriteDateTime(QStringLiteral("EGAIS"), QStringLiteral("LastTransferNegatives"), Now());
    }
    if (stored > 0)
        return true;
    LastErrorMessage = QStringLiteral("Нет товара для перемещения в магазин");
    return false;
}

bool TEGAIS::SendActChargeOnShopForNegativeRests(IEGAISFeedback *aOwner)
{
    TEGAISRests act;
    act.DocNum = QString::number(Options->LastActNumber() + 1);
    act.DocDate = Now();
    act.OperationType = QStringLiteral("Излишки");
    DBDataModule().LoadRests(FSRARID(), 2, true, act);
    if (act.Rows.empty()) {
        LastErrorMessage = QStringLiteral("Нет отрицательных остатков на остатках магазина");
        return false;
    }
    // The charge-on needs positive amounts: a shop rest of -3 becomes a row of 3, which brings the
    // rest to zero.
    for (auto &row : act.Rows)
        row->Quantity = -row->Quantity;
    // Only an act the UTM took uses up its number and counts as a charge-on.
    if (!SendActChargeOnShop(act, aOwner))
        return false;
    Options->NextLastActNumber();
    Stamp(QStringLiteral("LastChargeOnToShop"));
    return true;
}

// Writes off every marked shop row with a positive rest, without looking at its form B.
bool TEGAIS::SendWriteOfShopOldMarks(IEGAISFeedback *aOwner)
{
    TEGAISRests shop;
    DBDataModule().LoadRests(FSRARID(), 2, false, shop);
    TEGAISRowList rows;
    for (const auto &r : shop.Rows)
        if (r->Quantity > 0 && r->Product.isMarked())
            rows.push_back(copyRow(*r, r->Quantity));
    int stored = 0;
    SendInBatches(rows, QStringLiteral("Недостача"), QStringLiteral("Автоматическое списание остатков 2 регистра. "),
                  WriteOffShop, aOwner, stored);
    if (stored > 0)
        return true;
    LastErrorMessage = QStringLiteral("Нет товара для автосписания в магазине");
    return false;
}

bool TEGAIS::SendWriteOffOldMarks(IEGAISFeedback *aOwner)
{
    TEGAISRests warehouse;
    DBDataModule().LoadRests(FSRARID(), 1, false, warehouse);
    TEGAISRowList rows;
    // Here the form B decides as well: a lot counts as old marks only if its product is marked and
    // its form B is not.
    for (const auto &r : warehouse.Rows)
        if (r->Quantity > 0 && r->Product.isMarked() && !DBDataModule().isFormBMarked(r->BRegID, true))
            rows.push_back(copyRow(*r, r->Quantity));
    int stored = 0;
    SendInBatches(rows, QStringLiteral("Иные цели"), QStringLiteral("Автоматическое списание партионных остатков 1 регистра. "),
                  WriteOff, aOwner, stored);
    if (stored > 0)
        return true;
    LastErrorMessage = QStringLiteral("Нет товара для списания старых марок 1 регистра");
    return false;
}
