/*
 * Runs one exchange with the operator on a thread of its own and stores what it brings. The
 * subscriber data is refreshed first, then come incoming packets, open ones for Platforma,
 * outgoing packets and finally receipts. One packet list is reused by these steps and cleared
 * between them. The callbacks must be set before start(), since report() reads them from the
 * running thread. A std::exception that leaves a step ends the pass, and its text goes to
 * onWorkEnd.
 */
#include "edi/ediupdatethread.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// A stored date in the future becomes 24 hours before now, and any other passes unchanged. At noon
// on Tuesday a stored Wednesday gives noon on Monday, while a stored Sunday stays.
QDateTime requestDate(const QDateTime &stored)
{
    const QDateTime now = DateTimeUtils::Now();
    // A clock moved back must not hide a day of packets.
    return stored > now ? now.addSecs(-24 * 3600) : stored;
}

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

TEDIUpdateThread::TEDIUpdateThread()
{
    // The object deletes itself after the thread finishes, so it must be made with new, and a
    // plain pointer to it must not be used after that.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Runs the callback on the main thread and returns only after it has run. A blocking queued call
// to one's own thread would deadlock, so on the main thread, or without an application object, the
// callback is called directly. The lambda may capture by reference because the caller waits for
// it.
void TEDIUpdateThread::report(const TTextProc &proc, const QString &text)
{
    if (!proc)
        return;
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { proc(text); }, Qt::BlockingQueuedConnection);
    else
        proc(text);
}

void TEDIUpdateThread::run()
{
    QString error;
    try {
        // This INN keys the stored request dates and the query for open packets, so each
        // organisation keeps its own windows.
        const QString inn = CertService ? CertService->CertInfo().INN : QString();
        const TEDIOperator op = Options->EDIOperator();
        std::unique_ptr<TEDIMain> edi = CreateEDIOperator(op);
        // Nothing is asked without an address; the user learns which setting it is.
        if (edi->AddressMissing())
            throw std::runtime_error(edi->NoAddressMessage().toStdString());
        TEDIDBDataModule db;
        TEDIPacketList list;
        db.ConnnectDB(false);

        report(onWorkProgress, QStringLiteral("Получение обновлений входящих документов"));
        // Neither result is checked: an operator without a tariff or a look-up still has its
        // packets fetched.
        edi->GetLicenseInfo(edi->UserInfo);
        edi->FindContragent(inn, QString(), edi->UserInfo);
        if (!edi->UserInfo.inn.isEmpty())
            edi->UserInfo.ID = edi->UserInfo.inn;
        Options->SaveEDIUserInfo(edi->UserInfo);

        // A date advances only once its packets are stored: a failed request
        // asks again from the end of the last window it read whole.
        const auto requestDocs = [&](bool in, const QString &storing) {
            TEDIRequestDocsFilter filter;
            filter.DateFrom = requestDate(in ? Options->GetEDIIncomingRequestDate(inn)
                                             : Options->GetEDIOutgoingRequestDate(inn));
            const auto setDate = [&](const QDateTime &d) {
                if (in)
                    Options->SetEDIIncomingRequestDate(inn, d);
                else
                    Options->SetEDIOutgoingRequestDate(inn, d);
            };
            // Keeps a partial result: stores what arrived, then moves the date to a day before the
            // end of the part read whole, and only forward. With a stored date of the 10th and
            // windows complete to the 20th the new date is the 19th; without a valid
            // DocsCompleteUntil it stays the 10th.
            const auto keepWindows = [&] {
                if (!list.empty())
                    db.SavePacketList(list);
                const QDateTime until = std::min(edi->DocsCompleteUntil, DateTimeUtils::Now()).addSecs(-24 * 3600);
                if (edi->DocsCompleteUntil.isValid() && until > filter.DateFrom)
                    setDate(until);
            };
            bool answered = false;
            try {
                answered = in ? edi->GetIncomingDocs(filter, list) : edi->GetOutgoingDocs(filter, list);
            } catch (...) {
                keepWindows();
                throw;
            }
            // Taken before report(), which waits for the main thread, and before the save, so
            // neither delay moves the date forward.
            const QDateTime at = DateTimeUtils::Now();
            report(onWorkProgress, storing);
            if (!answered) {
                keepWindows();
                return;
            }
            if (!list.empty())
                db.SavePacketList(list);
            // The last 24 hours are asked for again by the next pass, so packets that surface late
            // are still met.
            setDate(at.addSecs(-24 * 3600));
        };
        requestDocs(true, QStringLiteral("Запись обновлений входящих документов"));

        if (op == opPlatforma) {
            report(onWorkProgress, QStringLiteral("Проверка статуса входящих накладных"));
            // Packets stored as awaiting a signature are asked for one by one by identifier and
            // without a date, since their status may change long after they left the date window.
            std::vector<TEDIDocStatus> open(TEDINeedSignStatuses.begin(), TEDINeedSignStatuses.end());
            db::Query q = db.GetPacketListQuery(inn, edtIncomming, open);
            list.clear();
            while (q.next()) {
                TEDIRequestDocsFilter one;
                one.DocumentID = q["ID"].toString();
                edi->GetIncomingDocs(one, list);
            }
            q.close();
            if (!list.empty())
                db.SavePacketList(list);
        }

        report(onWorkProgress, QStringLiteral("Получение обновлений исходящих документов"));
        // Without this the incoming packets would be saved again with the outgoing ones.
        list.clear();
        requestDocs(false, QStringLiteral("Запись обновлений исходящих документов"));

        report(onWorkProgress, QStringLiteral("Получение списка квитанций для подписи"));
        for (TEDIPacketType direction : {edtIncomming, edtOutgoing}) {
            list.clear();
            edi->GetUnsignedEvents(direction, list);
            // Only receipts and notices, and only when the shop asked for it:
            // a whole document is never signed unseen.
            for (auto &packet : list)
                std::erase_if(packet->Documents,
                              [](const std::unique_ptr<TEDIDoc> &d) { return !EDIDocTypeIsReceipt(d->DocType); });
            // Packets left without documents go too, so the logged count and the signing call
            // cover only packets that hold a receipt.
            std::erase_if(list, [](const std::unique_ptr<TEDIPacket> &p) { return p->Documents.empty(); });
            if (list.empty())
                continue;
            if (Options->AutoSignReceipts())
                edi->SendAcceptUnsignedEvents(list);
            else
                Log().Info(QStringLiteral("Квитанций, ожидающих подписи: %1").arg(list.size()),
                           QStringLiteral("TEDIUpdateThread"));
        }
        list.clear();
    } catch (const std::exception &e) {
        error = errorText(e);
        Log().Error(error, QStringLiteral("TEDIUpdateThread"));
    }
    // Reported after success and failure alike: the screen takes down its wait dialog on this
    // call.
    report(onWorkEnd, error);
}
