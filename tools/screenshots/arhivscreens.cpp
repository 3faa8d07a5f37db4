// The archive of operations (list, receipt, payments, operations drawer,
// picker) and the update bar in its states.
#include "screenregistry.h"

#include "catalog/check.h"
#include "catalog/checkrow.h"
#include "catalog/dbkassadatamodule.h"
#include "core/settings/options.h"
#include "sale/ui/kassaarhivform.h"
#include "sale/ui/kassastartform.h"
#include "sale/ui/updatetoolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a set of window screens from fixed sample data, registering each under a name with a
// function that takes a size and returns a shown widget. For the archive screens, a day of
// receipts is written to the register database and the codes of two of them are kept in a shared
// ArhivData. Each archive function first makes sure those receipts are still stored, then opens
// the form on shift 12 and drives it to the wanted view. The update bar screens need no receipts:
// they set the bar's widgets directly. Events are drained after each step, so the widget is
// returned with its pending work handled.
void settle()
{
    // Handling one event can post another, so a single pass could leave work behind; the number of
    // rounds is fixed, so the wait cannot run forever.
    for (int i = 0; i < 3; ++i) {
        // Qt's processEvents() may leave deleteLater() objects pending when called outside their
        // event loop, so their deletion is requested explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Database codes of the receipts that screens open by code; storeReceipts() overwrites both
// whenever it stores the set again.
struct ArhivData {
    int mixed = 0;
    int layOff = 0;
};

void storeReceipts(ArhivData &data)
{
    const QDateTime day(QDate(2024, 3, 12), QTime(9, 0));
    auto store = [&](int number, TCheckType type, TCheckStatus status, int minutes, bool mixed) {
        TCheck c;
        c.Smena = 12;
        c.DocNumber = number;
        c.CheckType = type;
        c.Status = status;
        // Minutes count from 09:00, so 5 gives 09:05 and the closing record's 600 gives 19:00.
        c.DocDate = day.addSecs(60 * minutes);
        c.FRSerialNumber = QStringLiteral("0012345678901234");
        c.FNSerialNumber = QStringLiteral("9999078900001234");
        c.Kassir = QStringLiteral("Иванова Мария Петровна");
        c.FRPrinted = status == csDone;
        // Odd numbers count as sent: receipts 1 and 3 are, while 2, 4 and the session records
        // numbered 0 are not.
        c.SendedEGAIS = number % 2 == 1;
        // Session records carry neither rows nor payments.
        if (type != ctOpenSession && type != ctCloseSession) {
            for (const char *name : {"Водка \"Пшеничная\" 0.5 л", "Хлеб ржаной нарезной"}) {
                auto *row = new TCheckRow;
                row->Product.ShortName = QString::fromUtf8(name);
                row->SetPrice(Currency::fromString(QStringLiteral("349.90")));
                c.AddRow(row);
            }
            // With mixed set, the second payment brings the total to 400 + 299.80 = 699.80, which
            // is twice the row price of 349.90.
            c.PayList.AddPay(0, Currency::fromString(QStringLiteral("400")), -1);
            if (mixed)
                c.PayList.AddPay(1, Currency::fromString(QStringLiteral("299.80")), -1);
        }
        DBKassaDataModule->SaveCheck(c, false);
        // The code is read only after SaveCheck(), because callers use it to find the stored
        // record.
        return c.Cod;
    };
    store(0, ctOpenSession, csDone, 0, false);
    data.mixed = store(1, ctSale, csDone, 5, true);
    store(2, ctReturn, csDone, 9, false);
    store(3, ctSale, csNew, 14, false);
    // A sent receipt carries the UTM's reply with its link.
    DBKassaDataModule->KassaDatabase.exec(
        QStringLiteral("update CheckData set Response = :R where Cod = :C"),
        {{QStringLiteral("R"), QStringLiteral("<A><url>https://check.egais.ru?id=1</url><sign>AB</sign></A>")},
         {QStringLiteral("C"), data.mixed}});
    data.layOff = store(4, ctSale, csLayOff, 20, false);   // unsent: it may be deleted
    store(0, ctCloseSession, csDone, 600, false);
}

// Later groups of the tool may clear the register database: store again.
void ensureReceipts(ArhivData &data)
{
    TCheck c;
    // The year is checked too, since after a clearing the same code could belong to another
    // receipt.
    if (!DBKassaDataModule->LoadCheck(data.mixed, c, QStringLiteral("100"), false) || c.DocDate.date().year() != 2024)
        storeReceipts(data);
}

TKassaArhivForm *arhiv(QSize size)
{
    auto *form = new TKassaArhivForm;
    form->resize(size);
    // The fixture's shift chosen before the window shows, as the program
    // fills the list before it opens: it opens with room for its rows.
    for (int i = 0; i < form->FRComboBox->count(); ++i)
        if (form->FRComboBox->itemText(i).contains(QStringLiteral("0012345678901234")))
            form->FRComboBox->setCurrentIndex(i);
    // Must match the Smena value given to the stored receipts.
    form->SetSmenaNumber(12);
    form->show();
    settle();
    return form;
}

// State 0 is the offer, 1 the download at 42 percent, and any other value the error text.
QWidget *updateBar(QSize size, int state)
{
    // The bar as the register menu shows it, above its tiles.
    auto *form = new TKassaStartForm;
    form->resize(size);
    form->show();
    settle();
    TUpdateToolBar *bar = form->UpdateToolBar;
    bar->show();
    if (state == 0) {
        bar->UpdateLabel->setText(QStringLiteral("Доступно обновление программы!"));
    } else if (state == 1) {
        bar->UpdateLabel->setText(QStringLiteral("Идет загрузка обновления..."));
        bar->UpdateButton->hide();
        bar->UpdateProgressBar->setValue(42);
        bar->UpdateProgressBar->show();
    } else {
        bar->UpdateLabel->setText(QStringLiteral("Ошибка загрузки обновления:404 Not Found"));
    }
    settle();
    return form;
}

} // namespace

MIRVALT_SCREENS(arhiv)
{
    // The lambdas hold the shared pointer by value, so the codes outlive this function and a
    // repeated store is seen by every archive screen.
    auto data = std::make_shared<ArhivData>();
    storeReceipts(*data);
    add(QStringLiteral("arhiv_list"), [data](QSize s) {
        ensureReceipts(*data);
        return arhiv(s);
    });
    add(QStringLiteral("arhiv_filter"), [data](QSize s) {
        ensureReceipts(*data);
        TKassaArhivForm *form = arhiv(s);
        form->FilterButton->click();
        settle();
        return form;
    });
    add(QStringLiteral("arhiv_check"), [data](QSize s) {
        ensureReceipts(*data);
        TKassaArhivForm *form = arhiv(s);
        form->FillCheckInfo(data->mixed);
        settle();
        return form;
    });
    add(QStringLiteral("arhiv_pays"), [data](QSize s) {
        ensureReceipts(*data);
        TKassaArhivForm *form = arhiv(s);
        form->FillCheckInfo(data->mixed);
        // The receipt is filled in first, and the mixed one is used because it has two payments to
        // list.
        form->PayListButtonClick();
        settle();
        return form;
    });
    add(QStringLiteral("arhiv_operations"), [data](QSize s) {
        ensureReceipts(*data);
        TKassaArhivForm *form = arhiv(s);
        form->OperationsButtonClick();
        settle();
        return form;
    });
    add(QStringLiteral("arhiv_layoff"), [data](QSize s) {
        ensureReceipts(*data);
        TKassaArhivForm *form = arhiv(s);
        form->FillCheckInfo(data->layOff);
        settle();
        return form;
    });
    add(QStringLiteral("update_offered"), [](QSize s) { return updateBar(s, 0); });
    add(QStringLiteral("update_downloading"), [](QSize s) { return updateBar(s, 1); });
    add(QStringLiteral("update_failed"), [](QSize s) { return updateBar(s, 2); });
    return data;
}
