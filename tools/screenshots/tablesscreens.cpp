// The restaurant table choice and the sale screen's type and register choices.
#include "screenregistry.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/db/query.h"
#include "core/settings/options.h"
#include "core/ui/mychoicefromlistquery.h"
#include "fiscal/kassacheckstore.h"
#include "fiscal/nonfr.h"
#include "core/ui/mainuiservices.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

namespace {

struct TablesScreens {
    // Held by the state, and so by the factories that share it, rather than by a single form.
    std::unique_ptr<TInstalledKassaCheckStore> store;

    TablesScreens() { store = std::make_unique<TInstalledKassaCheckStore>(DBKassaDataModule); }

    // Seeds two open orders only if the database has none, so taking the picture again does not
    // pile up checks. The guard works as long as a check saved as csInOrder is stored with
    // StatusCod 5.
    void ensureOrders()
    {
        if (db::Query(DBKassaDataModule->KassaDatabase, QStringLiteral("select count(*) from CheckData where StatusCod = 5"))
                .scalar()
                .toInt()
            > 0)
            return;
        // Sums are kept as text and parsed by Currency, which avoids a detour through floating
        // point. Table 5 gets one row of 730.50, and with a quantity of 1 that is also the order's
        // total.
        const struct {
            int table;
            const char *sum;
        } orders[] = {{2, "1500.00"}, {5, "730.50"}};
        for (const auto &o : orders) {
            TCheck c;
            c.Status = csInOrder;
            // The order number is what ties a check to its table.
            c.OrderNumber = o.table;
            c.KassaNumber = Options->KassaNumber();
            auto *r = new TCheckRow;
            r->ProductName = r->Product.ShortName = QStringLiteral("Борщ с пампушками");
            r->Product.SetProductType(ptNotAlcohol);
            r->SetPrice(Currency::fromString(QLatin1String(o.sum)));
            r->SetQuantity(1);
            c.AddRow(r);
            DBKassaDataModule->SaveCheck(c, false);
        }
    }

    // Builds and starts a sale screen in the given mode. The mode and table count are borrowed and
    // put back; the users and EGAIS options stay off after the call.
    TKassaForm *form(QSize size, TKassaModes mode)
    {
        Options->SetUseUsers(false);
        Options->SetUseEGAIS(false);
        const TKassaModes before = Options->KassaMode();
        const int tables = Options->TablesCount();
        Options->SetKassaMode(mode);
        Options->SetTablesCount(12);
        auto *f = new TKassaForm(*DBKassaDataModule);
        SetStyle(f);   // as the program styles the screen when it shows it
        // Set before StartKassa(), so a register made through the factory from then on is a TNonFR
        // and not a driver for a real device.
        f->Sale().FRFactory = [](int n) { return std::make_unique<TNonFR>(n); };
        f->resize(size);
        f->Sale().StartKassa();
        // Restored only now, because both the constructor and StartKassa() must run under the
        // borrowed mode and table count.
        Options->SetKassaMode(before);
        Options->SetTablesCount(tables);
        f->ShowClock(screenregistry::RegisterClock());
        return f;
    }

    QWidget *tables(QSize size)
    {
        // The orders have to be in the database before the form starts, so that it can find them
        // when it loads.
        ensureOrders();
        return form(size, kmHoReCa);
    }

    QWidget *choice(QSize size, const QString &title, const QStringList &items)
    {
        TKassaForm *f = form(size, kmSales);
        // The dialog is given the sale form as its parent and an empty callback, as nobody picks
        // an item here. The form is what is returned, with the dialog opened on it.
        auto *dialog = new TMyChoiceFromListQuery(title, f, TProc());
        // An item's id is its position in the list: of the eight check types, ctSale gets 0 and
        // ctCorrectBuyReturn gets 7.
        for (int i = 0; i < items.size(); ++i)
            dialog->AddItem(i, items[i]);
        dialog->ShowDialog();
        return f;
    }
};

} // namespace

MIRVALT_SCREENS(tables)
{
    // Shared by the three factories, so the check store is created once for all of them.
    auto state = std::make_shared<TablesScreens>();
    add(QStringLiteral("sale_tables"), [state](QSize s) { return state->tables(s); });
    add(QStringLiteral("sale_checktype"), [state](QSize s) {
        QStringList types;
        for (TCheckType t : {ctSale, ctReturn, ctBuy, ctReturnBuy, ctCorrectSale, ctCorrectSaleReturn, ctCorrectBuy,
                             ctCorrectBuyReturn})
            types << CheckTypeDisplayName(t);
        return state->choice(s, QStringLiteral("Выберите новый тип чека"), types);
    });
    add(QStringLiteral("sale_frchoice"), [state](QSize s) {
        return state->choice(s, QStringLiteral("Выберите ФР"),
                             {QStringLiteral("00106304512345 / 9960440300012345"),
                              QStringLiteral("00106304567890 / 9960440300067890")});
    });
    return state;
}
