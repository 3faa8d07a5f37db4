/*
 * Checks the rules of the product card: its kind, code lists, copying and choice of cash register,
 * together with partners, PLU lists and name tables. Products take defaults from the options when
 * they are made, so several tests change the options first and create or question a product
 * afterwards. The copy tests give the target values of its own beforehand, which shows what Assign
 * replaces and what it leaves.
 */
#include "catalog/contragent.h"
#include "catalog/product.h"
#include "catalog/productnames.h"
#include "catalog/productplulist.h"
#include "catalogtestsupport.h"

using catalogtest::money;

namespace {

class ProductTest : public testing::Test {
protected:
    catalogtest::OptionsScope settings;
};

TEST_F(ProductTest, KindFlagsItemTypeAndMarkedType)
{
    TProduct p;
    EXPECT_EQ(p.ProductType(), ptAlcohol);   // KASSA/ProductType default
    EXPECT_EQ(p.Department, 1);
    EXPECT_EQ(p.Nalog, 3);
    EXPECT_EQ(p.SNO, -1);

    p.SetProductType(ptBeer);
    EXPECT_EQ(p.ProductType(), ptBeer);
    EXPECT_TRUE(p.itsAlc());
    EXPECT_TRUE(p.itsBeer());
    EXPECT_EQ(p.ItemType(), 2);

    p.fNotAlc = true;   // the beer flag wins over the non-alcohol one
    EXPECT_EQ(p.ProductType(), ptBeer);

    p.SetProductType(ptNotAlcohol);
    // The stored item type is used only for goods that are neither alcohol nor beer; the beer
    // above reads as 2 whatever the field holds.
    p.fItemType = 4;
    EXPECT_EQ(p.ItemType(), 4);
    EXPECT_FALSE(p.itsAlc());

    TProduct beer;
    beer.SetProductType(ptBeer);
    // Marking as beer clears the beer kind, and taking the mark away does not bring it back.
    beer.SetMarkedType(mtBeer);
    EXPECT_EQ(beer.ProductType(), ptNotAlcohol);
    beer.SetMarkedType(mtNotMarked);
    EXPECT_EQ(beer.ProductType(), ptNotAlcohol);
    EXPECT_EQ(beer.MarkedType(), mtNotMarked);

    settings.options().SetDefaultProductType(ptNotAlcohol);
    settings.options().SetDefaultDepartment(4);
    // Has to be made after the options change, since a product's department is filled in at
    // creation.
    TProduct q;
    EXPECT_EQ(q.ProductType(), ptNotAlcohol);
    EXPECT_EQ(q.Department, 4);
}

TEST_F(ProductTest, CodeListsSplitTrimAndKeepFirstOccurrence)
{
    TProduct p;
    // Comma and line break both separate codes, and the repeated first code is dropped.
    p.AddBarcodes("4600000000017, 4600000000024\n4600000000017");
    EXPECT_EQ(p.Barcodes, QStringList({"4600000000017", "4600000000024"}));
    EXPECT_EQ(p.GetBarcodes(), "4600000000017, 4600000000024");
    p.AddBarcode("");
    EXPECT_EQ(p.Barcodes.size(), 2);

    // A carriage return, a line feed or the pair of them separates codes, and the gap between two
    // commas adds no empty one.
    p.AddAlcCodes("A1\r\nB2\rC3,,a1");
    EXPECT_EQ(p.AlcCodes, QStringList({"A1", "B2", "C3", "a1"}));   // case matters
    // Blanks are trimmed before the comparison, so D4 is added, and A1 is skipped as already
    // present.
    p.AddAlcCodes(QStringList{" D4 ", "A1"});
    EXPECT_EQ(p.GetAlcCodes(), "A1, B2, C3, a1, D4");
    EXPECT_EQ(TProduct().GetBarcodes(), "");

    EXPECT_FALSE(p.HasCreatedBarcode());
    // The codes starting with 46 do not count as created ones; this one, starting with 20, does.
    p.AddBarcode("2000000000015");
    EXPECT_TRUE(p.HasCreatedBarcode());
}

TEST_F(ProductTest, DopPriceAndAssignLeaveKeyCodeAndExtraPrices)
{
    TProduct src;
    src.Cod = 7;
    src.fAlcCode = "SRC";
    src.ShortName = "Водка";
    src.Price = money("250.5");
    src.ProductPrices.Price2 = money("11");
    src.FreeName = true;
    src.SetProductType(ptAlcohol);
    src.fItemType = 5;
    src.Shipper.Cod = 3;
    src.Shipper.INN = "7700000000";
    src.Shipper.EDI_ID = "edi";
    src.AddBarcode("111");
    src.AddAlcCode("ALC");
    // The argument is the number of the extra price; a number outside the range gives zero instead
    // of an error.
    EXPECT_EQ(src.DopPrice(2), money("11"));
    EXPECT_EQ(src.DopPrice(5), Currency());
    EXPECT_EQ(src.DopPrice(-1), Currency());

    TProduct dst;
    dst.Cod = 9;
    dst.fAlcCode = "DST";
    dst.ProductPrices.Price1 = money("5");
    dst.AddBarcode("999");
    dst.Assign(src);
    EXPECT_EQ(dst.Cod, 9);
    EXPECT_EQ(dst.fAlcCode, "DST");
    EXPECT_EQ(dst.DopPrice(1), money("5"));
    EXPECT_EQ(dst.DopPrice(2), Currency());
    EXPECT_FALSE(dst.FreeName);
    EXPECT_EQ(dst.ShortName, "Водка");
    EXPECT_EQ(dst.Price, money("250.5"));
    // The source field holds 5, but the target gets 2, the value ItemType() gives for alcohol.
    EXPECT_EQ(dst.fItemType, 2);   // alcohol reads as excise goods
    // The lists are replaced, not joined: the target's own 999 is gone.
    EXPECT_EQ(dst.Barcodes, QStringList({"111"}));
    EXPECT_EQ(dst.AlcCodes, QStringList({"ALC"}));
    EXPECT_EQ(dst.Shipper.Cod, 3);
    EXPECT_EQ(dst.Shipper.INN, "7700000000");
    EXPECT_EQ(dst.Shipper.EDI_ID, "");   // partner's EDI ids stay
}

TEST_F(ProductTest, RegisterRouting)
{
    TProduct alc, beer, plain, marked;
    alc.SetProductType(ptAlcohol);
    beer.SetProductType(ptBeer);
    plain.SetProductType(ptNotAlcohol);
    marked.SetMarkedType(mtMilk);
    TOptions &o = settings.options();

    EXPECT_EQ(alc.GetFRNumber(), 1);   // one register
    o.SetUseFR2(true);
    o.SetFRSplitType(1);
    // One flag per kind, in the order alcohol, beer, other goods, marked goods; 1 sends the kind
    // to the second register. So 0111 leaves only alcohol on the first, and 0010 moves only the
    // other goods. A marked product follows the fourth flag whatever its kind.
    o.SetFR2ProductType("0111");
    EXPECT_EQ(alc.GetFRNumber(), 1);
    EXPECT_EQ(beer.GetFRNumber(), 2);
    EXPECT_EQ(plain.GetFRNumber(), 2);
    EXPECT_EQ(marked.GetFRNumber(), 2);
    o.SetFR2ProductType("0010");
    EXPECT_EQ(plain.GetFRNumber(), 2);
    EXPECT_EQ(marked.GetFRNumber(), 1);

    // With split type 0 the department decides: 2 goes to the second register, the default 1 to
    // the first. Type 2 sends both products checked below to the first, even the one in department
    // 2.
    o.SetFRSplitType(0);
    plain.Department = 2;
    EXPECT_EQ(plain.GetFRNumber(), 2);
    EXPECT_EQ(alc.GetFRNumber(), 1);
    o.SetFRSplitType(2);
    EXPECT_EQ(plain.GetFRNumber(), 1);
    EXPECT_EQ(beer.GetFRNumber(), 1);

    o.UseNonFiscalCheck = true;
    o.NonFiscalCheckDepartment = 2;
    // The non-fiscal department is looked at before the split and gives register 3.
    EXPECT_EQ(plain.GetFRNumber(), 3);
    o.UseNonFiscalCheck = false;
}

TEST_F(ProductTest, PartnerClearAndAssignKeepEdiIds)
{
    TContragent a;
    a.Cod = 5;
    a.ShortName = "";
    a.FullName = "ООО Ромашка";
    a.EDI_ID = "E1";
    a.DealName = "Договор";
    // An empty short name makes Name() fall back to the full one.
    EXPECT_EQ(a.Name(), "ООО Ромашка");
    TContragent b;
    b.EDI_ID = "mine";
    b.Assign(a);
    EXPECT_EQ(b.Cod, 5);
    EXPECT_EQ(b.DealName, "Договор");
    EXPECT_EQ(b.EDI_ID, "mine");
    // Clear keeps the deal name as well as the EDI id, while Assign copies the deal name and keeps
    // only the target's EDI id.
    a.Clear();
    EXPECT_EQ(a.Cod, 0);
    EXPECT_EQ(a.FullName, "");
    EXPECT_EQ(a.EDI_ID, "E1");
    EXPECT_EQ(a.DealName, "Договор");
}

TEST_F(ProductTest, PluListsAndNameTables)
{
    TProductPLUList list;
    // An empty list has no duplicates, so it passes, and its highest PLU is 0.
    EXPECT_TRUE(list.CheckPLU());
    EXPECT_EQ(list.GetMaxPLU(), 0);
    for (int plu : {1, 2, 1}) {
        TProductPLU *e = list.Add();
        e->PLU = plu;
        e->Product.Cod = plu * 10;
    }
    EXPECT_FALSE(list.CheckPLU());
    EXPECT_EQ(list.GetMaxPLU(), 2);
    // The search goes by product code, not by PLU: 20 belongs to the entry with PLU 2.
    EXPECT_TRUE(list.isProductAdded(20));
    EXPECT_FALSE(list.isProductAdded(30));
    list.Clear();
    EXPECT_TRUE(list.PLUList.empty());

    QStringList names;
    FillSNOList(names);
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names[0], "По умолчанию");
    // Takes the tax system code itself; position 0 of the filled list is the text for the default.
    EXPECT_EQ(SNODisplayName(5), "Патентная система налогообложения (Патент)");
    FillMarkedTypeList(names);
    ASSERT_EQ(names.size(), 15);
    // The marked type is used directly as the index, so the table must follow the order of the
    // enum.
    EXPECT_EQ(names[mtBeer], "Пиво");
    EXPECT_EQ(names[mtAltTobacco], "Альтернативный табак");
}

} // namespace
