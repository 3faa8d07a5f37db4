// The inventory screen: the list, an inventory's info page, its rows with
// shortages and surpluses, and the row page; the stock documents screen: the
// list, a waybill's header, its rows and the row editor.
#include "screenregistry.h"

#include "backoffice/dbbackdatamodule.h"
#include "backoffice/ui/inventform.h"
#include "backoffice/ui/nakladform.h"
#include "catalog/dbkassadatamodule.h"

#include <QApplication>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Runs deferred deletions and then the pending events, three times over. processEvents() by itself
// leaves deleteLater() objects alone, so the DeferredDelete events are sent explicitly.
void settle()
{
    // Handling one round of events may post more, such as a relayout after a show; the fixed count
    // lets those run and still ends.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Remembers the code of the open inventory between screens, so the data is stored once and later
// screens only check that it is still there.
struct InventScreens {
    int inventCod = 0;

    // The tool's databases are made anew for each set of settings: the
    // inventories are stored when the open one is missing.
    void ensure()
    {
        TDBBackDataModule back;
        back.ConnectDB(false);
        TInvent probe;
        // A remembered code counts only if the loaded inventory reports the same one; otherwise
        // everything below is stored again and inventCod is replaced.
        if (inventCod > 0) {
            back.LoadInvent(inventCod, probe, false);
            if (probe.Cod == inventCod)
                return;
        }
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7));
        // Counts down so the open inventory is saved last: i = 3, 2, 1 give 13, 20 and 27
        // February, all accepted, and i = 0 gives 5 March, not accepted and the only one with
        // rows.
        for (int i = 3; i >= 0; --i) {
            TInvent inv;
            inv.DocDate = day.addDays(-7 * i);
            inv.Accepted = i > 0;
            inv.AcceptDate = inv.DocDate.addSecs(3600);
            inv.Notes = i == 0 ? QStringLiteral("Пересчёт витрины и склада") : QString();
            if (i == 0) {
                // rest becomes Quantity and counted becomes RealQuantity. The pairs cover each
                // case: 12/12 agrees, 5/3 is short by 2, 2/4 is over by 2, and 0/1.25 is a surplus
                // with nothing on record.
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
                    // Goes through the global register module, which therefore has to be set
                    // before ensure() runs. The product is saved before its row is moved into the
                    // inventory.
                    DBKassaDataModule->SaveProduct(row->Product, false);
                    row->Quantity = g.rest;
                    row->RealQuantity = g.counted;
                    inv.Rows.push_back(std::move(row));
                }
            }
            back.SaveInvent(inv, true);
            // Overwritten on every pass, so after the loop it holds the code of the i = 0
            // inventory, the one open() shows.
            inventCod = inv.Cod;
        }
    }

    // Pages build on each other: 0 stays on the list, 1 opens the inventory, 2 goes on to its
    // rows, 3 also clicks the minus filter, and 4 switches from the rows to the row page.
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
        // Lets the effects of the clicks and page changes finish before the form is handed over.
        settle();
        return f;
    }
};

struct NakladScreens {
    int docCod = 0;

    void ensure()
    {
        TDBBackDataModule back;
        back.ConnectDB(false);
        TRestDoc probe;
        // Here the return value of the load tells whether the remembered document still exists.
        if (docCod > 0 && back.LoadRestDoc(docCod, probe))
            return;
        const QDateTime day(QDate(2024, 3, 5), QTime(14, 7));
        // The same countdown as for inventories: 28 February, 2 March, 5 March. Only the oldest is
        // accepted, the middle one is the rdtSkladMinus document, and docCod ends on the newest,
        // an unaccepted rdtTTNPlus.
        for (int i = 2; i >= 0; --i) {
            TRestDoc doc;
            doc.DocType = i == 1 ? rdtSkladMinus : rdtTTNPlus;
            doc.DocDate = day.addDays(-3 * i);
            doc.TTNDate = doc.DocDate;
            doc.TTNNumber = QStringLiteral("ПН-%1").arg(120 + i);
            doc.supplier.ShortName = QStringLiteral("ООО \"Молочный комбинат Приокский\"");
            doc.Accepted = i == 2;
            doc.AcceptDate = doc.DocDate.addSecs(3600);
            doc.Notes = i == 0 ? QStringLiteral("Приёмка утренней поставки") : QString();
            struct Goods {
                const char *name;
                double quantity;
                int zak, roz;
            } goods[] = {{"Молоко пастеризованное 3,2% 0,9 л", 24, 62, 89}, {"Кефир 1% 0,5 л", 12, 41, 59},
                         {"Сыр российский весовой", 2.35, 540, 790}};
            // All three documents get these rows. roz is used twice, as the product's price and as
            // the row's PriceRoz, so both agree: the milk has 62 in PriceZak and 89 in the other
            // two.
            for (const Goods &g : goods) {
                auto row = std::make_unique<TRestDocRow>();
                row->Product.ShortName = QString::fromUtf8(g.name);
                row->Product.FullName = row->Product.ShortName;
                row->Product.Price = Currency::fromUnits(g.roz);
                DBKassaDataModule->SaveProduct(row->Product, false);
                row->Quantity = g.quantity;
                row->PriceZak = Currency::fromUnits(g.zak);
                row->PriceRoz = Currency::fromUnits(g.roz);
                doc.Rows.push_back(std::move(row));
            }
            back.SaveRestDoc(doc, true);
            docCod = doc.Cod;
        }
    }

    QWidget *open(QSize size, int page)
    {
        ensure();
        auto *f = new TNakladForm;
        // With this attribute off, closing the form only hides it, so the returned pointer stays
        // valid after a close.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->resize(size);
        f->show();
        settle();
        if (page > 0) {
            f->OpenDoc(docCod);
            if (page >= 2)
                f->GotoRowsListBoxItemClick();
            if (page == 3 && !f->RestDoc->Rows.empty()) {
                // Row borrows an element that RestDoc owns, so the document must stay loaded while
                // the row page is shown.
                f->Row = f->RestDoc->Rows[0].get();
                f->MainTabControl->setCurrentWidget(f->RowTabItem);
            }
        }
        settle();
        return f;
    }
};

struct BackOfficeScreens {
    InventScreens invent;
    NakladScreens naklad;
};

} // namespace

MIRVALT_SCREENS(backoffice)
{

    // Each lambda holds a copy of this pointer, so all the screens work on the same remembered
    // codes.
    auto state = std::make_shared<BackOfficeScreens>();
    // The position of a name is the page number passed to open(), so the order here must follow
    // the page checks there.
    const char *pages[] = {"invent_list", "invent_info", "invent_rows", "invent_rows_minus", "invent_row"};
    for (int i = 0; i < 5; ++i)
        add(QString::fromLatin1(pages[i]), [state, i](QSize s) { return state->invent.open(s, i); });
    const char *naklad[] = {"naklad_list", "naklad_info", "naklad_rows", "naklad_row"};
    for (int i = 0; i < 4; ++i)
        add(QString::fromLatin1(naklad[i]), [state, i](QSize s) { return state->naklad.open(s, i); });
    return state;
}
