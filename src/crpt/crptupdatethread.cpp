/*
 * Fetches the document list page by page on a worker thread, then saves it in one call. Any
 * failure inside run becomes text in fErrorMessage, which is logged and handed to onWorkEnd; an
 * empty text means success.
 */
#include "crpt/crptupdatethread.h"

#include "core/db/error.h"
#include "core/log.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/crptmark.h"
#include "crpt/markservice.h"

#include <QCoreApplication>
#include <QSet>
#include <QMetaObject>

void TCRPTUpdateThread::report(const TWorkHandler &handler, const QString &text)
{
    if (!handler)
        return;
    QObject *app = QCoreApplication::instance();
    // On the main thread a blocking queued call would wait for itself forever, so the handler is
    // called directly there, as it is without an application object.
    if (!app || QThread::currentThread() == app->thread()) {
        handler(text);
        return;
    }
    // Capturing by reference works because this call returns only after the handler has run.
    QMetaObject::invokeMethod(app, [&handler, &text] { handler(text); }, Qt::BlockingQueuedConnection);
}

namespace {
// A guard against an operator that keeps saying there is more.
constexpr int MaxPages = 10000;
} // namespace

void TCRPTUpdateThread::run()
{
    fErrorMessage.clear();
    try {
        TCRPTDocList list;
        TCRPTDBDataModule module;
        module.ConnnectDB(false);
        if (!MarkService)
            throw std::runtime_error("Обмен с ЦРПТ не запущен");
        TCRPTRequestDocsFilter filter;
        filter.pg = MarkService->Group;
        report(onWorkProgress, QStringLiteral("Запускаем обмен с ЦРПТ"));
        // Page after page, each from the last document of the one before,
        // until the operator has no more or a page brings nothing new.
        QSet<QString> seen;
        for (int page = 0; page < MaxPages; ++page) {
            // Documents from this index on belong to the new page: with 50 listed before, the
            // check starts at list[50].
            const int before = list.Count();
            if (!MarkService->GetDocList(filter, list))
                throw std::runtime_error(MarkService->LastErrorMessage.toStdString());
            bool fresh = false;
            for (int i = before; i < list.Count(); ++i)
                if (!seen.contains(list[i]->ID)) {
                    seen.insert(list[i]->ID);
                    fresh = true;
                }
            if (!fresh || !MarkService->DocsNextPage)
                break;
            // A fresh page added at least one document, so the list can't be empty here.
            const TCRPTDoc *last = list[list.Count() - 1];
            filter.did = last->ID;
            filter.orderedColumnValue = CRPTDateText(last->DocDate);
            filter.pageDir = QStringLiteral("NEXT");
        }
        // Reached only after the paging ended without an exception; a failed page means nothing is
        // saved.
        if (!list.isEmpty()) {
            report(onWorkProgress, QStringLiteral("Запись документов ЦРПТ"));
            module.SaveDocList(list);
        }
    } catch (const db::Error &e) {
        fErrorMessage = e.message();
    } catch (const std::exception &e) {
        fErrorMessage = QString::fromUtf8(e.what());
    }
    if (!fErrorMessage.isEmpty())
        Log().Error(fErrorMessage, QStringLiteral("TCRPTUpdateThread"));
    report(onWorkEnd, fErrorMessage);
}
