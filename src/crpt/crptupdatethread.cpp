#include "crpt/crptupdatethread.h"

#include "core/db/error.h"
#include "core/log.h"
#include "crpt/crptdbdatamodule.h"
#include "crpt/crptdoc.h"
#include "crpt/markservice.h"

#include <QCoreApplication>
#include <QMetaObject>

void TCRPTUpdateThread::report(const TWorkHandler &handler, const QString &text)
{
    if (!handler)
        return;
    QObject *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        handler(text);
        return;
    }
    QMetaObject::invokeMethod(app, [&handler, &text] { handler(text); }, Qt::BlockingQueuedConnection);
}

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
        if (!MarkService->GetDocList(filter, list))
            throw std::runtime_error(MarkService->LastErrorMessage.toStdString());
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
