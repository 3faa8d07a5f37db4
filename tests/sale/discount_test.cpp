/*
 * Drives GetDiscount through a table of settings and user rights, then through a picked card. One
 * sale with one row serves every case; what changes between them is the options, the user's right
 * and the recording ui, whose frame list shows which way the call went. The user's right is
 * reached through a global pointer, set before the first call.
 */
#include "saletestkit.h"

#include "catalog/card.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/user.h"

using catalogtest::money;
using namespace saletest;

namespace {

class DiscountTest : public SaleTest {};

// F8 opens the discount frame where manual discounts are allowed to this
// user, else the card picker whose card then applies to the sale.
TEST_P(DiscountTest, ManualDiscountFrameOrTheCardPicker)
{
    TCardType type;
    type.DiscountProc = 10;
    kassa->SaveCardType(type);
    TCard card;
    card.Number = "555001";
    card.CardType = type;
    kassa->SaveCard(card);
    TDBUsersDataModule users;
    DBUsersDataModule = &users;
    goods("Хлеб", "4600000000011", "50.00");
    start();
    scan("4600000000011");
    ASSERT_EQ(sale->FRList->RowsCount(), 1);
    TCheckRow *row = check().Rows.front().get();

    // The second case has cards on as well, yet expects the discount frame alone: an allowed
    // manual discount comes before the picker.
    struct Case {
        const char *name;
        bool manual, useUsers, right, cards;
        QStringList frames;
    } cases[] = {
        {"manual discounts", true, false, false, false, {"discount"}},
        {"a user with the right", true, true, true, true, {"discount"}},
        {"a user without it, cards on", true, true, false, true, {"cards"}},
        {"manual off, cards on", false, false, false, true, {"cards"}},
        {"neither", false, false, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options->SetUseManualDiscount(c.manual);
        Options->SetUseUsers(c.useUsers);
        Options->SetUseCards(c.cards);
        users.User.ManualDiscount = c.right;
        ui.frames.clear();
        // Cleared so that the row recorded by one case cannot satisfy the next.
        ui.discountRow = nullptr;
        sale->GetDiscount(row);
        EXPECT_EQ(ui.frames, c.frames);
        if (c.frames == QStringList{"discount"})
            EXPECT_EQ(ui.discountRow, row);
    }
    // A picked card is loaded and applied to the sale.
    Options->SetUseManualDiscount(false);
    Options->SetUseCards(true);
    Options->SetUseUsers(false);
    ui.cardPick = card.Cod;
    sale->GetDiscount(nullptr);
    EXPECT_EQ(check().CardNumber, "555001");
    // The card's 10% of 50.00 is 5.00, which leaves 45.00.
    EXPECT_EQ(check().Summa(), money("45.00"));
    // The module is a local of this test, so the global must not outlive it.
    DBUsersDataModule = nullptr;
}

} // namespace

MIRVALT_SALE_TEST_SUITE(DiscountTest);
