/*
 * Opens the form that asks for an unreadable mark and points the scanner at it while the question
 * lasts, then gives the scanner back to the sale screen.
 */
#include "egais/egais.h"
#include "fiscal/scanerthread.h"
#include "sale/saleegaisports.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/querymarksform.h"

#include <QPointer>

bool TKassaForm::QueryUnreadableMark(QString &Code)
{
    Code.clear();
    if (!MarkQueries && KASSAEGAIS) {
        m_ownMarkQueries = std::make_unique<TSaleMarkQueries>(*KASSAEGAIS);
        MarkQueries = m_ownMarkQueries.get();
    }
    if (!MarkQueries) {
        ShowMessageDialog(QStringLiteral("Запрос нечитаемых марок недоступен: ЕГАИС не подключен"));
        return false;
    }
    // The guarded pointer turns null once the form is destroyed, so a late scan finds nothing to
    // call.
    QPointer<TQueryMarksForm> form(new TQueryMarksForm(this, *MarkQueries));
    if (ScanerThread) {
        ScanerThread->SetOnReceiveData([form](const QString &code) {
            if (form)
                form->onReceiveData(code);
        });
        ScanerThread->SetOnError([form](const QString &message) {
            if (form)
                form->onScanerError(message);
        });
    }
    bool ok = false;
    try {
        ok = form->QueryMark(Code);
    } catch (...) {
        // An exception must not leave the scanner bound to the form.
        connectScanner();
        throw;
    }
    connectScanner();
    return ok;
}
