/*
 * Repairs a rests document from the tickets stored for it and sends queries to the UTM.
 * CheckAndRepairDoc reads the comment of each ticket without a positive result and takes out of
 * the document the row or the mark it names. CheckAndRequestProductsInDoc asks for products whose
 * kind code is unknown. Its queries go through queryProduct to SendQuery, which succeeds only when
 * the reply yields a document id.
 */
#include "egais/egais.h"

#include "core/barcodeutils.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include <QRegularExpression>

namespace {

// The text after the marker up to the next blank or the end.
QString Word(const QString &text, const QString &marker)
{
    // With the marker "ШК ", the text "ШК 123 abc" gives "123"; a missing marker gives an empty
    // string.
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return QString();
    const QString rest = text.mid(at + marker.size());
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? rest : rest.left(blank);
}

} // namespace

void TEGAIS::CheckAndRepairDoc(TEGAISRests &aDoc)
{
    TEGAISDOCList tickets;
    DBDataModule().LoadTicketList(FSRARID(), aDoc.Cod, tickets, aDoc.replyId, aDoc.RegID);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+"));
    for (const auto &entry : tickets) {
        auto *ticket = dynamic_cast<TEGAISTicket *>(entry.get());
        if (!ticket || ticket->DocType != 6)
            continue;
        // TicketResult and Comment are read below, so a ticket that still has unparsed XML is
        // parsed first.
        if (!ticket->fParsed && !ticket->XML.isEmpty())
            ticket->Parse();
        if (ticket->TicketResult)
            continue;
        const QString t = ticket->Comment;
        if (t.contains(QStringLiteral("Не найдена продукция на складе по форме 2")) ||
            t.contains(QStringLiteral("имеют необеспеченный расход"))) {
            const qsizetype at = t.indexOf(QStringLiteral("FB-"));
            if (at < 0)
                continue;
            // Only the digits after "FB-" count, so "FB-000123, ..." gives "FB-000123", which must
            // equal the row's BRegID exactly.
            const QString number = digits.match(t.mid(at + 3)).captured(0);
            if (number.isEmpty())
                continue;
            const QString formB = QStringLiteral("FB-") + number;
            for (auto row = aDoc.Rows.begin(); row != aDoc.Rows.end(); ++row) {
                if ((*row)->BRegID == formB) {
                    // The erase invalidates the iterator, so the loop must end here; one ticket
                    // removes one row at most.
                    aDoc.Rows.erase(row);
                    break;
                }
            }
            continue;
        }
        // "ШК: " does not contain "ШК ", because the colon comes before the blank, so the two
        // spellings need separate look-ups.
        QString mark = Word(t, QStringLiteral("ШК "));
        if (!t.contains(QStringLiteral("ШК ")))
            mark = t.contains(QStringLiteral("ШК: ")) ? Word(t, QStringLiteral("ШК: "))
                                                      : Word(t, QStringLiteral("Найден повтор марки: "));
        if (mark.isEmpty() || !IsAlcoExciseMark(mark))
            continue;
        for (auto &row : aDoc.Rows) {
            // The quantity follows the marks left: a row with three marks that loses one gets 2.
            // Rows without the mark keep their quantity.
            if (row->DeleteMark(mark))
                row->Quantity = double(row->Marks().size());
        }
    }
}

void TEGAIS::CheckAndRequestProductsInDoc(TEGAISRests &aRests)
{
    for (const auto &row : aRests.Rows) {
        // The result is not checked, so a refused query does not keep the remaining rows from
        // being asked for.
        if (!row->Product.AlcCod.isEmpty() && row->Product.ProductVCode.isEmpty())
            queryProduct(false, row->Product.AlcCod, nullptr);
    }
}

bool TEGAIS::queryProduct(bool isINN, const QString &INN, IEGAISFeedback *aOwner)
{
    return SendQuery(QStringLiteral("/opt/in/QueryAP_v2"), XMLDataModule().CreateProductRequest(FSRARID(), isINN, INN),
                     aOwner);
}

bool TEGAIS::SendQuery(const QString &aLink, const QString &aXML, IEGAISFeedback *aOwner, QString *aReplyId)
{
    QString reply;
    if (!SendXMLData(aLink, aXML, reply, aOwner))
        return false;
    QString error;
    const bool refused = XMLDataModule().ParseResporseError(reply, error);
    // An id is looked for only in a reply that states no error; without one, LastErrorMessage gets
    // the stated error or the raw reply.
    const QString replyId = refused ? QString() : XMLDataModule().GetResultUrl(reply);
    if (replyId.isEmpty()) {
        LastErrorMessage = refused ? error : QStringLiteral("УТМ не вернул идентификатор документа: ") + reply;
        return false;
    }
    if (aReplyId)
        *aReplyId = replyId;
    return true;
}
