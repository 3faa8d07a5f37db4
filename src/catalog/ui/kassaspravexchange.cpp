// The catalogue's file exchange, cloud names and sync, and the goods check
// with the scanner handed over to it.
#include "catalog/ui/formwaitscope.h"
#include "catalog/ui/kassaspravcheckform.h"
#include "catalog/ui/kassaspravform.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/modalloop.h"
#include "fiscal/scanerthread.h"
#include "backoffice/exchangedatamodule.h"
#include "services/syncthread.h"
#include "services/updateproductsthread.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString &JsonFilter = FileFilter::Json;

// The exception text is read as UTF-8, so Cyrillic messages reach the log and the dialogs intact.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The scanner's codes to the form's onReceiveData while the guard lives.
template <class TForm>
void pointScannerAt(TForm *form)
{
    if (!ScanerThread)
        return;
    // The scanner thread can hold this callback longer than the form lives, since forms here free
    // themselves when closed. QPointer turns null when the form is destroyed, and a code arriving
    // after that is dropped.
    ScanerThread->SetOnReceiveData([guard = QPointer<TForm>(form)](const QString &code) {
        if (guard)
            guard->onReceiveData(code);
    });
}

} // namespace

void TKassaSpravForm::SaveToFileListBoxItemClick()
{
    QString fileName;
    const bool chosen = onSelectFile ? onSelectFile(true, fileName, JsonFilter)
                                     : SelectFile(true, fileName, JsonFilter, this);
    if (!chosen || fileName.isEmpty())
        return;
    // A name typed without an extension gets one: "goods" becomes "goods.json", while "goods.txt"
    // or "goods.2" already has a suffix and stays as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".json");
    try {
        TExchangeDataModule exchange;
        exchange.ExportProductList(fileName);
    } catch (const std::exception &e) {
        Log().Error(errorText(e), QStringLiteral("SaveToFile"));
        ShowMessageDialog(QStringLiteral("Ошибка выгрузки в файл: ") + errorText(e), this);
        return;
    }
    ShowMessageDialog(QStringLiteral("Справочник сохранен в файл: ") + fileName, this);
}

void TKassaSpravForm::LoadFormFileListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    QString fileName;
    const bool chosen = onSelectFile ? onSelectFile(false, fileName, JsonFilter)
                                     : SelectFile(false, fileName, JsonFilter, this);
    if (!chosen || fileName.isEmpty())
        return;
    // The error text is carried out of the block below, so the wait scope has ended and the list
    // is refilled before any dialog opens.
    QString error;
    {
        TFormWaitScope wait(QStringLiteral("Загрузка справочника товаров"), this);
        try {
            TExchangeDataModule exchange;
            exchange.ImportProductList(fileName);
        } catch (const std::exception &e) {
            error = errorText(e);
        }
        // Whatever part was stored is shown.
        FillList(-1, QString(), Currency());
    }
    if (!error.isEmpty()) {
        // A failed load is said so, never left to the log alone.
        Log().Error(error, QStringLiteral("LoadFromFile"));
        ShowMessageDialog(QStringLiteral("Ошибка загрузки справочника из файла: ") + error, this);
        return;
    }
    ShowMessageDialog(QStringLiteral("Справочник загружен"), this);
}

void TKassaSpravForm::LoadEmptyNamesListBoxItemClick()
{
    if (!CanEditCatalogue())
        return;
    // Nothing here waits for the thread or collects its result, so the message reports only that
    // the update was started.
    auto *thread = new TUpdateProductsThread(true);
    thread->Start();
    ShowMessageDialog(QStringLiteral("Обновление наименований запущено в фоновом режиме"), this);
}

void TKassaSpravForm::SyncListBoxItemClick()
{
    auto *thread = new TSyncThread(true, false);
    thread->Start();
    ShowMessageDialog(QStringLiteral("Синхронизация с МИРВАЛТ:Облако запущена"), this);
}

void TKassaSpravForm::SyncFullListBoxItemClick()
{
    // From the start: the next sync takes every goods record as changed.
    const QDateTime zero = DateTimeUtils::zeroDateTime();
    // Both dates are reset before the sync thread is started; the other way round the thread could
    // still read the old ones and take only the recent changes.
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncFromCloudDate"), zero);
    Options->WriteDateTime(QStringLiteral("KASSA"), QStringLiteral("LastSyncToCloudDate"), zero);
    SyncListBoxItemClick();
}

void TKassaSpravForm::CheckAlcListBoxItemClick()
{
    // The check form gets the scanner before its modal loop starts, because RunModal returns only
    // after the check has ended.
    auto *check = new TKassaSpravCheckForm(this);
    pointScannerAt(check);
    // The codes come back here however the check ends.
    struct TBack {
        TKassaSpravForm *form;
        // A destructor does the handing back, so it runs when RunModal returns and also when an
        // exception leaves this method. It points the scanner at the catalogue again, in place of
        // the check form.
        ~TBack() { pointScannerAt(form); }
    } back{this};
    RunModal(check);
}
