// The EGAIS inventory: its eight pages and the mark panel, over an inventory
// with warehouse and shop rows, counted marks and two re-sorting movements.
#include "screenregistry.h"

#include "core/critical.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/utm.h"
#include "egais/workplace/ui/checkmarkframe.h"
#include "egais/workplace/ui/egaisinventform.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Fills the EGAIS database once and then builds a fresh form for every screen asked of it. The
// constructor saves products, two inventories, marks and movements and keeps the first inventory's
// code in inventCod; form() opens that inventory and turns to the wanted page. The forms are built
// on egais, so this object has to outlive them, which is why the screen functions share it.
struct InventScreens {
    TEGAIS egais;
    int inventCod = 0;

    InventScreens()
    {
        if (!Critical)
            Critical = new TCritical;
        egais.UTM().Demo = true;
        egais.UTM().host = QStringLiteral("127.0.0.1");
        egais.UTM().port = 1;
        egais.UTM().fFSRARID = QStringLiteral("030000123456");
        TDBEGAISDataModule &db = egais.DBDataModule();
        try {
            const char *names[] = {"Вино столовое красное сухое \"Долина\"", "Водка \"Северная\"", "Коньяк пятилетний", "Пиво светлое"};
            std::vector<int> products;
            // Product 3 differs from the others in capacity and kind. The rows and movements below
            // name products by their position in this list.
            for (int i = 0; i < 4; ++i) {
                TEGAISProduct p;
                p.AlcCod = QStringLiteral("02000000000000%1").arg(20000 + i);
                p.FullName = QString::fromUtf8(names[i]);
                p.Capacity = i == 3 ? QStringLiteral("1.5") : QStringLiteral("0.75");
                p.ProductVCode = i == 3 ? QStringLiteral("500") : QStringLiteral("200");
                p.UnitType = QStringLiteral("Packed");
                products.push_back(db.SaveProduct(p, true));
            }
            TEGAISInvent invent;
            invent.DocNum = QStringLiteral("12");
            invent.DocDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
            invent.Notes = QStringLiteral("Плановая");
            invent.ActWriteOffSended = true;
            invent.ActWriteOffCod = 1;
            // product is an index into products, not a database code. Rest against count gives
            // four cases: 6 and 5 is one short, -2 and 1 is three over, 5 and 1 is four short, 3
            // and 3 agree.
            const struct {
                int product, registr;
                double rest, counted;
                const char *formB;
            } rows[] = {{0, 1, 6, 5, "FB-0000020000"}, {1, 2, -2, 1, ""}, {2, 2, 5, 1, ""}, {3, 2, 3, 3, ""}};
            for (const auto &r : rows) {
                auto row = std::make_unique<TEGAISRow>();
                db.LoadProduct(products[size_t(r.product)], row->Product);
                row->Registr = r.registr;
                row->Quantity = r.rest;
                row->RealQuantity = r.counted;
                row->BRegID = QString::fromLatin1(r.formB);
                invent.Rows.push_back(std::move(row));
            }
            // Saved before the marks are added, since InventAddMark is told the codes of the
            // inventory and of its first row.
            db.SaveInvent(egais.FSRARID(), invent, true);
            for (QChar tail : {u'A', u'B', u'C'})
                db.InventAddMark(invent.Cod, invent.Rows[0]->Cod, QStringLiteral("22N0000000000001234000010101234567890") + QString(31, tail),
                                 QDateTime());
            // Both movements go from product 2 to product 1, with quantities 2 and 1: together
            // they cover the three that product 1 is over. The first carries write-off code 1, the
            // same as the inventory's own; the second has 0.
            for (int i = 0; i < 2; ++i) {
                auto m = std::make_unique<TEGAISInventMovementRow>();
                db.LoadProduct(products[2], m->Product);
                db.LoadProduct(products[1], m->ProductToChargeOn);
                m->Quantity = 2 - i;
                m->ActWriteOffCod = i == 0 ? 1 : 0;
                invent.MovementRows.push_back(std::move(m));
            }
            db.SaveInventMovements(invent);
            TEGAISInvent second;
            second.DocNum = QStringLiteral("11");
            second.DocDate = QDateTime(QDate(2024, 2, 1), QTime(9, 30));
            second.ApCode = QStringLiteral("Пивные напитки = 500,510,520,263,261,262");
            second.Accepted = true;
            db.SaveInvent(egais.FSRARID(), second, false);
            // Set last, so an exception anywhere above leaves 0 here while the screens are still
            // registered.
            inventCod = invent.Cod;
        } catch (const std::exception &) {
        }
    }

    // page names a member of the form, not a widget, because the widgets exist only once a form is
    // built. Null leaves the form as it opens, with no inventory loaded.
    TEGAISInventForm *form(QSize s, QWidget *TEGAISInventForm::*page = nullptr)
    {
        auto *f = new TEGAISInventForm(egais, nullptr);
        f->show();
        f->resize(s);
        if (page) {
            f->OpenInvent(inventCod);
            if (page == &TEGAISInventForm::RowTabItem || page == &TEGAISInventForm::MarkTabItem) {
                f->MainTabControl->setCurrentWidget(f->RowsTabItem);
                // A plain pointer into the rows of the form's own inventory, so it is set after
                // OpenInvent and needs at least one row.
                f->SelectedRow = f->Invent()->Rows.front().get();
            }
            if (page == &TEGAISInventForm::MovementRowTabItem) {
                f->MainTabControl->setCurrentWidget(f->MovementTabItem);
                f->MovementRow = f->Invent()->MovementRows.front().get();
            }
            if (page == &TEGAISInventForm::BottlingDateTabItem) {
                // The bottling page works on a row of its own, which takes its product from the
                // inventory's second row.
                f->Work.BotlingRow = std::make_unique<TEGAISRow>();
                f->Work.BotlingRow->Product.Assign(f->Invent()->Rows[1]->Product);
            }
            f->MainTabControl->setCurrentWidget(f->*page);
        }
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(egaisinvent)
{
    // The database is filled here, at registration, not when a screen is drawn.
    auto state = std::make_shared<InventScreens>();
    add("egais_invent_list", [state](QSize s) { return state->form(s); });
    const struct {
        const char *name;
        QWidget *TEGAISInventForm::*page;
    } pages[] = {{"egais_invent_info", &TEGAISInventForm::InventTabItem},
                 {"egais_invent_rows", &TEGAISInventForm::RowsTabItem},
                 {"egais_invent_row", &TEGAISInventForm::RowTabItem},
                 {"egais_invent_marks", &TEGAISInventForm::MarkTabItem},
                 {"egais_invent_bottling", &TEGAISInventForm::BottlingDateTabItem},
                 {"egais_invent_movements", &TEGAISInventForm::MovementTabItem},
                 {"egais_invent_movement", &TEGAISInventForm::MovementRowTabItem}};
    // page is copied into the function because the pages table is gone by the time the screen is
    // built.
    for (const auto &p : pages)
        add(QLatin1String(p.name), [state, page = p.page](QSize s) { return state->form(s, page); });
    add("egais_invent_panel", [state](QSize s) {
        TEGAISInventForm *f = state->form(s, &TEGAISInventForm::RowsTabItem);
        // Thirteen digits match none of the marks saved above, which begin with 22N.
        f->ProcessInventCode(QStringLiteral("4600000000000"));
        return f;
    });
    return state;
}
