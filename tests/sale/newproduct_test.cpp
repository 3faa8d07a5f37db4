/*
 * Calls NewProduct under each mix of shop setting, user right and wizard outcome, and checks
 * whether the wizard opened and whether its goods reached the database. The ui's create callback
 * plays the wizard: it fills the card and returns whether the cashier completed it. One started
 * sale serves all the cases.
 */
#include "saletestkit.h"

#include "catalog/dbusersdatamodule.h"
#include "catalog/user.h"
#include "core/barcodeutils.h"

using catalogtest::money;
using namespace saletest;

namespace {

class NewProductTest : public SaleTest {};

// The wizard opens only where goods may be created here; its card is stored
// and becomes the input row's goods.
TEST_P(NewProductTest, TheWizardsCardIsStoredWhereGoodsMayBeCreated)
{
    // The two refused cases have completed set, so only the missing permission can keep their
    // goods out. The first case lacks the right too, but with users off it does not count.
    struct Case {
        const char *name;
        bool canAdd, useUsers, right, completed;
        bool opened, stored;
    } cases[] = {
        {"allowed", true, false, false, true, true, true},
        {"wizard cancelled", true, false, false, false, true, false},
        {"goods not created here", false, false, false, true, false, false},
        {"user without the right", true, true, false, true, false, false},
        {"user with the right", true, true, true, true, true, true},
    };
    TDBUsersDataModule users;
    DBUsersDataModule = &users;
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own barcode, from 700 to 704 by its index, so the lookup cannot find
        // goods stored by an earlier case.
        const QString barcode = MakeEAN13(460, 700 + int(&c - cases));
        Options->SetCanAddNewProduct(c.canAdd);
        Options->SetUseUsers(c.useUsers);
        users.User.addProduct = c.right;
        ui.frames.clear();
        // The card is filled even when the wizard is cancelled, so the returned false alone must
        // prevent storing.
        ui.create = [&](TProduct &p) {
            p.ShortName = p.FullName = "Сок яблочный";
            p.Price = money("99.00");
            p.AddBarcode(barcode);
            return c.completed;
        };
        sale->NewProduct();
        EXPECT_EQ(ui.frames.contains("wizard"), c.opened);
        TProduct stored;
        EXPECT_EQ(kassa->FindByBarcode(barcode, stored), c.stored);
        if (c.stored) {
            EXPECT_EQ(stored.Name(), "Сок яблочный");
            EXPECT_EQ(stored.Price, money("99.00"));
            ASSERT_TRUE(sale->Row);
            // The input row must hold the stored goods, matched by key.
            EXPECT_EQ(sale->Row->Product.Cod, stored.Cod);
        }
    }
    Options->SetUseUsers(false);
    DBUsersDataModule = nullptr;
    // The customer display was rebuilt once, when the registers connected.
    EXPECT_EQ(ui.tabloRestarts, 1);
}

} // namespace

MIRVALT_SALE_TEST_SUITE(NewProductTest);
