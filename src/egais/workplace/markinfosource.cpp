/*
 * Answers a lookup of one code through the current marking service, held in a function that
 * callers can replace through the returned reference.
 */
#include "egais/workplace/markinfosource.h"

#include "crpt/markservice.h"

#include <memory>

TMarkInfoSource &MarkInfoSource()
{
    static TMarkInfoSource source = [](const QString &code, TCRPTMark &mark, QString &error) {
        TMarkService *service = MarkService;
        if (!service) {
            error = QStringLiteral("Сервис маркировки не подключен");
            return false;
        }
        // A true result that leaves found empty counts as a failure too, so the copy below has an
        // object to read.
        std::unique_ptr<TCRPTMark> found;
        if (!service->GetMarkInfo(code, found) || !found) {
            error = service->LastErrorMessage;
            return false;
        }
        mark = *found;
        return true;
    };
    return source;
}
