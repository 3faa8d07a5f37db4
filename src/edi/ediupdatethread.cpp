#include "edi/ediupdatethread.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "crpt/certservice.h"
#include "edi/edidbdatamodule.h"
#include "edi/edimain.h"

#include <QCoreApplication>
#include <exception>
#include <stdexcept>

namespace {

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
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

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
        edi->GetLicenseInfo(edi->UserInfo);
        edi->FindContragent(inn, QString(), edi->UserInfo);
        if (!edi->UserInfo.inn.isEmpty())
            edi->UserInfo.ID = edi->UserInfo.inn;
        Options->SaveEDIUserInfo(edi->UserInfo);

        // A date advances only once its packets are stored: a failed request
        // asks for the same period again next time.
        TEDIRequestDocsFilter filter;
        filter.DateFrom = requestDate(Options->GetEDIIncomingRequestDate(inn));
        const bool incoming = edi->GetIncomingDocs(filter, list);
        const QDateTime incomingAt = DateTimeUtils::Now();
        report(onWorkProgress, QStringLiteral("Запись обновлений входящих документов"));
        if (!list.empty())
            db.SavePacketList(list);
        if (incoming)
            Options->SetEDIIncomingRequestDate(inn, incomingAt.addSecs(-24 * 3600));

        if (op == opPlatforma) {
            report(onWorkProgress, QStringLiteral("Проверка статуса входящих накладных"));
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
        list.clear();
        TEDIRequestDocsFilter out;
        out.DateFrom = requestDate(Options->GetEDIOutgoingRequestDate(inn));
        const bool outgoing = edi->GetOutgoingDocs(out, list);
        const QDateTime outgoingAt = DateTimeUtils::Now();
        report(onWorkProgress, QStringLiteral("Запись обновлений исходящих документов"));
        if (!list.empty())
            db.SavePacketList(list);
        if (outgoing)
            Options->SetEDIOutgoingRequestDate(inn, outgoingAt.addSecs(-24 * 3600));

        report(onWorkProgress, QStringLiteral("Получение списка квитанций для подписи"));
        for (TEDIPacketType direction : {edtIncomming, edtOutgoing}) {
            list.clear();
            edi->GetUnsignedEvents(direction, list);
            // Only receipts and notices, and only when the shop asked for it:
            // a whole document is never signed unseen.
            for (auto &packet : list)
                std::erase_if(packet->Documents,
                              [](const std::unique_ptr<TEDIDoc> &d) { return !EDIDocTypeIsReceipt(d->DocType); });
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
    report(onWorkEnd, error);
}
