// The inventory screen: the list, an inventory's info page, its rows with
// shortages and surpluses, and the row page.
#include "screenregistry.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/ui/inventform.h"
#include "catalog/dbkassadatamodule.h"

#include <QApplication>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

struct InventScreens {
    int inventCod = 0;

    // The tool's databases are made anew for each set of settings: the
    // inventories are stored when the open one is missing.
    void ensure()
    {
        TDBBackDataModule back;
        back.ConnectDB(false);
        TInvent probe;
        if (inventCod > 0) {
            back.LoadInvent(inventCod, probe, false);
            if (probe.Cod == inventCod)
                return;
        }
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7));
        for (int i = 3; i >= 0; --i) {
            TInvent inv;
            inv.DocDate = day.addDays(-7 * i);
            inv.Accepted = i > 0;
            inv.AcceptDate = inv.DocDate.addSecs(3600);
            inv.Notes = i == 0 ? QStringLiteral("Пересчёт витрины и склада") : QString();
            if (i == 0) {
                struct Goods {
                    const char *name, *capacity;
                    double rest, counted;
                } goods[] = {{"Молоко пастеризованное 3,2%", "0.9", 12, 12},
                             {"Водка \"Столичная\"", "0.5", 5, 3},
                             {"Хлеб бородинский нарезка", "", 2, 4},
                             {"Сыр российский весовой", "", 0, 1.25}};
                for (const Goods &g : goods) {
                    auto row = std::make_unique<TInventRow>();
                    row->Product.ShortName = QString::fromUtf8(g.name);
                    row->Product.FullName = row->Product.ShortName;
                    row->Product.Capacity = QString::fromLatin1(g.capacity);
                    row->Product.Price = Currency::fromUnits(89);
                    DBKassaDataModule->SaveProduct(row->Product, false);
                    row->Quantity = g.rest;
                    row->RealQuantity = g.counted;
                    inv.Rows.push_back(std::move(row));
                }
            }
            back.SaveInvent(inv, true);
            inventCod = inv.Cod;
        }
    }

    QWidget *open(QSize size, int page)
    {
        ensure();
        auto *f = new TInventForm;
        f->resize(size);
        f->show();
        settle();
        if (page > 0) {
            f->OpenInvent(inventCod);
            if (page >= 2)
                f->GotoRowsListBoxItemClick();
            if (page == 3)
                f->MinusRadioButton->click();
            if (page == 4 && !f->Invent->Rows.empty()) {
                f->Row = f->Invent->Rows[1].get();
                f->MainTabControl->setCurrentWidget(f->RowTabItem);
            }
        }
        settle();
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(backoffice)
{

    auto state = std::make_shared<InventScreens>();
    const char *pages[] = {"invent_list", "invent_info", "invent_rows", "invent_rows_minus", "invent_row"};
    for (int i = 0; i < 5; ++i)
        add(QString::fromLatin1(pages[i]), [state, i](QSize s) { return state->open(s, i); });
    return state;
}
