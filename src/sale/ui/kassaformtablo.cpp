/*
 * Drives the customer display of the sale screen and runs the wizard that creates goods. A
 * standard exception from the display is logged and goes no further, while the wizard borrows the
 * scanner and returns it on every way out.
 */
#include "catalog/ui/productcreatemasterform.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "fiscal/scanerthread.h"
#include "sale/ui/kassaform.h"

#include <QPointer>

void TKassaForm::RestartTablo()
{
    // The old display is released first, before a new one is made, and also when the option has
    // been switched off.
    Tablo.reset();
    if (!Options->UseTablo())
        return;
    try {
        if (TabloFactory)
            TabloFactory(Tablo);
        else
            CreateTablo(Tablo);
    } catch (const std::exception &e) {
        // The sale goes on without the display.
        Tablo.reset();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("KASSA"));
        ShowMessageDialog(QStringLiteral("Ошибка подключения табло покупателя: ") + text);
    }
}

void TKassaForm::ShowTabloText(const QString &text)
{
    if (!Options->UseTablo() || !Tablo)
        return;
    try {
        if (text.isEmpty())
            Tablo->ClearText();
        else
            Tablo->DisplayText(text);
    } catch (const std::exception &e) {
        // A failing display never stops the sale.
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("KASSA"));
    }
}

bool TKassaForm::CreateProduct(TProduct &product)
{
    QPointer<TProductCreateMasterForm> wizard(new TProductCreateMasterForm(this));
    wizard->setWindowFlag(Qt::Window);
    if (ScanerThread)
        ScanerThread->SetOnReceiveData([wizard](const QString &code) {
            // The pointer is null if a scan comes after the wizard is gone.
            if (wizard)
                wizard->onReceiveData(code);
        });
    bool done = false;
    try {
        // Only the first callback sets done; the second is empty, so any other ending returns
        // false.
        wizard->GetProduct(QString(), product, [&done] { done = true; }, TProductCreateMasterForm::TProc());
    } catch (...) {
        connectScanner();
        throw;
    }
    // The scanner comes back when the wizard is done, however it ended.
    connectScanner();
    return done;
}
