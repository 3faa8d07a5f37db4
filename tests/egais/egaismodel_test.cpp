/*
 * Checks product and row logic in memory, without any XML. The product's kind code decides whether
 * it is marked; a row then takes its checked state from its marks or from a flag set by hand.
 * Marks enter a row through AddMark, which merges by code, or through Assign, which appends
 * copies, so repeated codes end up differently on the two routes.
 */
#include "catalog/product.h"
#include "egais/egaisproduct.h"
#include "egais/egaisrow.h"
#include "egais/egaisservice.h"

#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

namespace {

TEST(EGAISProduct, IsMarkedByKindCode)
{
    // Codes are matched whole, not by prefix: 261 and 2611 are unmarked, yet 2610 is marked. An
    // empty or non-numeric code counts as marked too.
    const struct {
        const char *code;
        bool marked;
    } cases[] = {{"261", false}, {"269", false}, {"500", false}, {"520", false}, {"2611", false}, {"270", true},
                 {"260", true},  {"521", true},  {"2610", true}, {"", true},      {"abc", true}};
    for (const auto &c : cases) {
        TEGAISProduct p;
        p.ProductVCode = c.code;
        EXPECT_EQ(p.isMarked(), c.marked) << c.code;
    }
}

TEST(EGAISProduct, WeightIgnoresCaseButDecalitresDoNot)
{
    TEGAISRow row;
    row.Product.UnitType = "UNPACKED";
    row.Product.Capacity = "0.5";
    // The upper-case unit type still goes through the capacity: 12 × 0.5 / 10 = 0.6. With the
    // spelling "Unpacked" below, QuantityInDal() returns the quantity as it stands, 12.
    row.Quantity = 12;
    EXPECT_TRUE(row.Product.Weight());
    EXPECT_EQ(row.Product.MeasureUnit(), "дал");
    EXPECT_DOUBLE_EQ(row.QuantityInDal(), 0.6);
    row.Product.UnitType = "Unpacked";
    EXPECT_DOUBLE_EQ(row.QuantityInDal(), 12);
}

TEST(EGAISRow, QuantityInDalAndSumma)
{
    TEGAISRow row;
    // -1 means that no count was entered, which leaves 0 free to be a real count that
    // ConfirmedQuantity() must return as is.
    EXPECT_EQ(row.RealQuantity, -1);
    row.Quantity = 12;
    row.Product.UnitType = "Packed";
    row.Product.Capacity = "0.5";
    EXPECT_DOUBLE_EQ(row.QuantityInDal(), 0.6);
    // An empty capacity counts as 1: 12 × 1 / 10 = 1.2.
    row.Product.Capacity = "";
    EXPECT_DOUBLE_EQ(row.QuantityInDal(), 1.2);
    row.RealQuantity = 0;
    EXPECT_DOUBLE_EQ(row.ConfirmedQuantity(), 0);

    TEGAISRow priced;
    priced.Quantity = 10;
    priced.Price = Currency::fromString("1.50");
    // Summa() goes by Quantity: 10 × 1.50 = 15.00, where the confirmed 4 would give 6.00.
    priced.RealQuantity = 4;
    EXPECT_EQ(priced.Summa(), Currency::fromString("15.00"));
    priced.Quantity = 1;
    priced.Price = Currency::fromString("0.125");
    EXPECT_EQ(priced.Summa(), Currency::fromString("0.13"));
}

TEST(EGAISRow, AddMarkNeverUnchecks)
{
    TEGAISRow row;
    const QDateTime when(QDate(2024, 1, 2), QTime(0, 0));
    row.AddMark("M1", true, when, "BOX1");
    // Adding the same code again merges into the stored mark: false, a null date and an empty box
    // leave the old values, while the non-empty BOX2 below replaces BOX1.
    row.AddMark("M1", false, QDateTime(), "");
    ASSERT_EQ(row.Marks().size(), 1u);
    EXPECT_TRUE(row.Marks()[0]->Checked);
    EXPECT_EQ(row.Marks()[0]->BoxId, "BOX1");
    EXPECT_EQ(row.Marks()[0]->BotlingDate, when);
    row.AddMark("M1", false, QDateTime(), "BOX2");
    EXPECT_EQ(row.Marks()[0]->BoxId, "BOX2");

    // A whitespace-only code is dropped, but a leading space in a real code is kept and matters in
    // lookups.
    row.AddMark("  \t", true, QDateTime(), "");
    row.AddMark(" M2", false, QDateTime(), "");
    ASSERT_EQ(row.Marks().size(), 2u);
    EXPECT_EQ(row.Marks()[1]->Mark, " M2");
    EXPECT_TRUE(row.isMarkPresent(" M2"));
    EXPECT_FALSE(row.isMarkPresent("M2"));
    EXPECT_TRUE(row.isMarkChecked("M1"));
    EXPECT_FALSE(row.isMarkChecked(" M2"));
    EXPECT_EQ(row.CheckedMarks(), 1);
    EXPECT_TRUE(row.DeleteMark("M1"));
    EXPECT_FALSE(row.DeleteMark("M1"));
    EXPECT_FALSE(row.isMarkPresent("M1"));
    EXPECT_EQ(row.Marks().size(), 1u);
}

TEST(EGAISRow, CheckedStateOfMarkedRows)
{
    TEGAISRow row;
    // The kind code is empty, so this row goes by its marks, and one checked mark does not cover a
    // quantity of 2.
    row.Quantity = 2;
    row.AddMark("A", true, QDateTime(), "");
    row.AddMark("B", false, QDateTime(), "");
    EXPECT_FALSE(row.Checked());
    row.AddMark("B", true, QDateTime(), "");
    EXPECT_TRUE(row.Checked());

    TEGAISRow beer;
    beer.Product.ProductVCode = "261";
    beer.Quantity = 0;
    EXPECT_FALSE(beer.Checked());
    beer.SetChecked(true);
    EXPECT_TRUE(beer.Checked());
}

TEST(EGAISRow, AssignCopiesDerivedCheckAndBareMarks)
{
    TEGAISRow src;
    src.Identity = "7";
    src.Quantity = 1;
    src.Price = Currency::fromUnits(3);
    src.Product.AlcCod = "0123";
    src.Product.Price = Currency::fromUnits(9);
    src.AddMark("A", true, QDateTime(QDate(2024, 1, 1), QTime()), "BOX");
    // This blank code is ignored, so the copy ends with two marks: its own OLD first, then A.
    src.AddMark(" ", true, QDateTime(), "");
    src.Cod = 5;
    TEGAISRow copy;
    copy.AddMark("OLD", false, QDateTime(), "");
    copy.Assign(src);
    // SetChecked() is never called on src: its one checked mark covers the quantity of 1, and
    // Assign stores that computed result in the flag.
    EXPECT_TRUE(copy.fChecked);
    EXPECT_EQ(copy.Identity, "7");
    EXPECT_EQ(copy.Cod, 0);
    EXPECT_EQ(copy.Product.AlcCod, "0123");
    EXPECT_TRUE(copy.Product.Price.isZero());
    ASSERT_EQ(copy.Marks().size(), 2u);
    EXPECT_EQ(copy.Marks()[1]->Mark, "A");
    EXPECT_TRUE(copy.Marks()[1]->Checked);
    EXPECT_TRUE(copy.Marks()[1]->BoxId.isEmpty());
}

TEST(FillProductFromEGAIS, NewCardsByKindCode)
{
    kit::SettingsScope settings;   // a new card reads its defaults
    TEGAISProduct beer;
    // Must not be zero: with Cod 0 the card is left untouched, as the last case shows.
    beer.Cod = 3;
    beer.ShortName = "Пиво";
    beer.FullName = "Пиво светлое";
    beer.Capacity = "0.5";
    beer.AlcCod = "0000000000000000035";
    beer.ProductVCode = "270";
    TProduct card;
    FillProductFromEGAIS(card, beer, false, false);
    EXPECT_EQ(card.ProductType(), ptBeer);
    EXPECT_TRUE(beer.isMarked());
    EXPECT_EQ(card.ShortName, "Пиво 0.5");
    EXPECT_EQ(card.FullName, "Пиво светлое 0.5");
    EXPECT_EQ(card.AlcCodes, QStringList{"0000000000000000035"});

    // Being marked does not settle the card's type: 270 is marked and gives ptBeer, 2611 is
    // unmarked and gives ptAlcohol.
    beer.ProductVCode = "2611";
    TProduct alc;
    FillProductFromEGAIS(alc, beer, false, false);
    EXPECT_EQ(alc.ProductType(), ptAlcohol);

    // A stored card keeps its kind and weight, and its names unless overwritten.
    TProduct stored;
    stored.Cod = 10;
    stored.ShortName = "Своё";
    stored.SetProductType(ptNotAlcohol);
    FillProductFromEGAIS(stored, beer, true, false);
    EXPECT_EQ(stored.ShortName, "Своё");
    EXPECT_EQ(stored.FullName, "Пиво светлое 0.5");
    EXPECT_EQ(stored.ProductType(), ptNotAlcohol);

    TProduct fullOnly;
    TEGAISProduct noShort = beer;
    noShort.ShortName.clear();
    FillProductFromEGAIS(fullOnly, noShort, false, false);
    EXPECT_EQ(fullOnly.ShortName, "Пиво светлое 0.5");

    TProduct untouched;
    beer.Cod = 0;
    FillProductFromEGAIS(untouched, beer, false, false);
    EXPECT_TRUE(untouched.ShortName.isEmpty());
}

} // namespace

namespace {

TEST(EGAISRow, DuplicateCodesFromACopyAreAllUpdatedAndDeletedInTurn)
{
    TEGAISRow src;
    src.AddMark("D", false, QDateTime(), "");
    TEGAISRow row;
    row.AddMark("D", false, QDateTime(), "B1");
    row.Assign(src);   // the copy keeps its own mark and adds the source's
    ASSERT_EQ(row.Marks().size(), 2u);
    // AddMark has to update both equal codes, not just the first, whereas DeleteMark removes one
    // per call, so clearing the code takes two.
    row.AddMark("D", true, QDateTime(), "B2");
    EXPECT_TRUE(row.Marks()[0]->Checked);
    EXPECT_TRUE(row.Marks()[1]->Checked);
    EXPECT_EQ(row.Marks()[1]->BoxId, "B2");
    EXPECT_TRUE(row.DeleteMark("D"));
    EXPECT_TRUE(row.isMarkPresent("D"));
    EXPECT_TRUE(row.DeleteMark("D"));
    EXPECT_FALSE(row.isMarkPresent("D"));
    EXPECT_TRUE(row.Marks().empty());
}

} // namespace
