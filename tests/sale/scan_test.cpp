/*
 * Checks how the sale controller turns scans, typed text, catalogue picks and row edits into
 * receipt rows, refusals and stored data. Almost every test sets options and saves goods, starts
 * the register, feeds input, and then compares the live receipt with the messages and frames the
 * scripted cashier saw. Where a change must also reach the register database, the test loads the
 * card or receipt again into a fresh object. The table tests run all their cases on one started
 * register, so they cancel the receipt and clear the logs between cases.
 */
#include "saletestkit.h"

#include "catalog/card.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/user.h"
#include "core/barcodeutils.h"
#include "kit/recordingfr.h"

using catalogtest::money;
using namespace saletest;

namespace {

class ScanTest : public SaleTest {};

const QString Ean1 = "4600000000011";
const QString Ean2 = "4600000000028";

TEST_P(ScanTest, SameGoodsTwiceMergeIntoOneRowStoredAtOnce)
{
    goods("Хлеб", Ean1, "45.00");
    start();
    scan(Ean1);
    scan(Ean1);
    ASSERT_EQ(check().RowsCount(), 1) << ui.infoLines.join("|").toStdString() << ui.frames.join("|").toStdString();
    EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 2.0);
    EXPECT_EQ(check().Summa(), money("90.00"));
    EXPECT_EQ(lastInfo(), "Считайте штрихкод или введите цену");
    // The prompt checked above replaces the price line as the last message, so this one is
    // searched for in the whole log. The price is shown without its zero kopecks.
    EXPECT_TRUE(ui.infoLines.contains("Хлеб // Цена: 45"));

    // Stored at once: the receipt the register database holds has the merged row.
    TCheck stored;
    // Read back into a separate object, so the row in memory cannot satisfy the checks that
    // follow.
    ASSERT_TRUE(kassa->GetLastNewCheck(stored));
    ASSERT_EQ(stored.RowsCount(), 1);
    EXPECT_DOUBLE_EQ(stored.GetRow(0)->Quantity(), 2.0);
}

struct TypedCase {
    const char *input;
    bool canAddSumma;
    const char *sum;        // the row's sum, empty: no row
    const char *message;    // the dialog expected, empty: none
};

class TypedAmountTest : public SaleTest {};

TEST_P(TypedAmountTest, AmountsBecomeFreeSumRowsOnlyWhenAllowed)
{
    // Comma and point both work as the decimal separator. The limit is inclusive: 100000 passes
    // and one kopeck more is refused. With free sums switched off, the same "150,5" is treated as
    // a barcode and refused as a bad one.
    const TypedCase cases[] = {
        {"150,5", true, "150.50", ""},
        {"150.5", true, "150.50", ""},
        {"100000", true, "100000.00", ""},
        {"100000.01", true, "", "Цена товара превышает максимальную сумму по чеку"},
        {"150,5", false, "", "Считан некорректный штрихкод: 150,5"},
    };
    Options->SetSummaTowarName("Свободная сумма");
    start();
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.input);
        // Changed while the register is already running, so the option has to be read anew for
        // each input.
        Options->SetCanAddSumma(c.canAddSumma);
        // Drops the row of the previous case, which would spoil the row count. The dialogs are
        // cleared afterwards, so nothing shown by the cancelling itself is counted.
        sale->CancelCheck();
        ui.dialogs.clear();
        typed(c.input);
        if (*c.sum) {
            ASSERT_EQ(check().RowsCount(), 1);
            EXPECT_EQ(check().GetRow(0)->Summa(), money(c.sum));
            EXPECT_EQ(check().GetRow(0)->Name(), "Свободная сумма");
            // A free sum has no card behind it, which the row shows with the code -1.
            EXPECT_EQ(check().GetRow(0)->Product.Cod, -1);
        } else {
            EXPECT_EQ(check().RowsCount(), 0);
        }
        // Joining the list covers both kinds of case: an empty expected text means that no message
        // was shown.
        EXPECT_EQ(ui.dialogs.join("|"), c.message);
    }
}

TEST_P(ScanTest, WeightBarcodeLoadsGoodsByScaleCodeWithoutAskingTheWeight)
{
    Options->SetProductWeightBarcodePrefix("21,22");
    // With scales on, goods sold by weight normally lead to a weighing, as the next test shows;
    // here the weight in the barcode has to make it unnecessary.
    Options->SetUseScales(true);
    // The card has no barcode, so it can be found only by its scale code.
    goods("Сыр весовой", "", "800.00", [](TProduct &p) {
        p.Weight = true;
        p.WeightCod = 12345;
    });
    start();
    // Reads as prefix 22, scale code 12345, weight 01500 in grams and check digit 9. That is 1.5
    // kg, and 1.5 × 800.00 gives the sum of 1200.00.
    const QString code = "2212345015009";
    ASSERT_TRUE(IsValidEAN(code));
    scan(code);
    ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(check().GetRow(0)->Name(), "Сыр весовой");
    EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 1.5);
    EXPECT_EQ(check().GetRow(0)->Summa(), money("1200.00"));
    EXPECT_TRUE(ui.questions.isEmpty());   // neither weighing nor typing asked
}

TEST_P(ScanTest, CancelledWeighingAddsAndChangesNothing)
{
    Options->SetUseScales(true);
    goods("Яблоки", Ean1, "100.00", [](TProduct &p) { p.Weight = true; });
    start();
    // The first weighing is cancelled and must leave no row; the second scan then has to ask again
    // instead of remembering the refusal.
    ui.weights = {std::nullopt};
    scan(Ean1);
    EXPECT_EQ(check().RowsCount(), 0);
    ui.weights = {0.75};
    scan(Ean1);
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 0.75);
    EXPECT_EQ(ui.questions, QStringList({"Получение веса:", "Получение веса:"}));
}

TEST_P(ScanTest, RowLimitRefusesTheNextDistinctRowButStillMerges)
{
    // One transaction around all the saves, so the 151 cards are committed together.
    kassa->StartTransaction();
    for (int i = 0; i < 151; ++i)
        goods(QString("Товар %1").arg(i), MakeEAN13(460, i + 1), "1.00");
    kassa->Commit();
    start();
    for (int i = 0; i < 150; ++i)
        scan(MakeEAN13(460, i + 1));
    ASSERT_EQ(check().RowsCount(), 150);
    // Card 151 is the first that would need a row of its own beyond the limit.
    scan(MakeEAN13(460, 151));
    EXPECT_EQ(check().RowsCount(), 150);
    EXPECT_EQ(ui.dialogs.last(), "Превышено максимальное количество строк в чеке (150), установленное администратором. "
                                 "Пробейте чек и оформите этот товар отдельным чеком");
    // The limit counts rows, not scans: goods already on the receipt can still be added when it is
    // full, and row 0 goes from 1 to 2.
    scan(MakeEAN13(460, 1));
    EXPECT_EQ(check().RowsCount(), 150);
    EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 2.0);
}

TEST_P(ScanTest, DifferentMarksNeverMerge)
{
    const QString gtin = "04601234567893";
    // A marking code carries a 14-digit GTIN while the card holds the 13-digit barcode, so the
    // leading zero is dropped: 04601234567893 becomes 4601234567893.
    goods("Ботинки", gtin.mid(1), "3000.00", [](TProduct &p) { p.SetMarkedType(mtFootWear); });
    start();
    scan("01" + gtin + "21" + "ABCDEFGHIJKLM");
    // Differs from the first code in the last character of the serial only, and that must be
    // enough for a second row. The third scan repeats this code exactly and is refused, so two
    // rows remain.
    scan("01" + gtin + "21" + "ABCDEFGHIJKLN");
    scan("01" + gtin + "21" + "ABCDEFGHIJKLN");
    ASSERT_EQ(check().RowsCount(), 2) << ui.infoLines.join("|").toStdString() << ui.frames.join("|").toStdString();
    EXPECT_EQ(ui.dialogs.last(), "Этот код уже присутствует в чеке, сканируйте другой код!");
}

TEST_P(ScanTest, UnknownCodeRefusedWithoutNewGoods)
{
    // With new goods not allowed, an unknown code has to end in a plain refusal with one beep.
    Options->SetCanAddNewProduct(false);
    start();
    scan(Ean2);
    EXPECT_EQ(check().RowsCount(), 0);
    EXPECT_EQ(ui.dialogs, QStringList({"Не найден товар по коду или штрихкоду!"}));
    EXPECT_EQ(ui.beeps, 1);
}

TEST_P(ScanTest, DiscountCardBeforeUserCard)
{
    TCardType type;
    type.DiscountProc = 5;
    kassa->SaveCardType(type);
    TCard card;
    card.Number = "777001";
    card.CardType = type;
    kassa->SaveCard(card);
    Options->SetUseCards(true);
    Options->SetUseUsers(true);
    TDBUsersDataModule users;
    users.ConnnectDB(false);
    TUser user;
    user.name = "Кассир Петрова";
    // The user has the same number as the discount card on purpose: one scan could mean either,
    // and the discount card must win.
    user.CardNumber = "777001";
    users.SaveUser(user);
    sale->SetUsers(&users);
    start();
    scan("777001");
    EXPECT_TRUE(ui.infoLines.contains("Применена карта 777001"));
    EXPECT_FALSE(ui.infoLines.join("|").contains("Пользователь сменен"));
    EXPECT_EQ(check().RowsCount(), 0);
    // The card is kept with the register's list, not with a row, so it applies although the
    // receipt is still empty.
    EXPECT_EQ(sale->FRList->CardNumber(), "777001");
    EXPECT_DOUBLE_EQ(sale->FRList->DiscountProc(), 5.0);
}

TEST_P(ScanTest, AlcoholBoxAsksFirstThenEachMarkGoesThroughMarkProcessing)
{
    Options->SetCheckAlcoMRC(false);
    const QString alc = egais.GetAPCodFromAM(am68(1));
    // Both marks give the same alcohol code, so a single card covers every bottle in the box.
    ASSERT_EQ(alc, egais.GetAPCodFromAM(am68(2)));
    goods("Водка 0.5", Ean1, "400.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(alc);
    });
    fake.boxes.insert("BOX0001", {am68(1), am68(2), am68(3)});
    // The third bottle counts as sold before the box is scanned, so each mark has to be checked on
    // its own and not the box as a whole.
    fake.sold.insert(am68(3), "12-40 01.12.2026");
    start();
    scan("BOX0001");
    ASSERT_EQ(ui.pending.size(), 1u);
    EXPECT_EQ(ui.pending[0].first, "Считан штрихкод упаковки алкоголя: BOX0001\r\n Добавить в чек весь алкоголь из упаковки?");
    EXPECT_EQ(check().RowsCount(), 0);
    // Plays the cashier pressing OK; until then the scan has only asked and the receipt is empty.
    ui.pending[0].second();
    ASSERT_EQ(check().RowsCount(), 2) << ui.infoLines.join("|").toStdString() << ui.frames.join("|").toStdString();
    // Two bottles on rows of their own; the third was sold before and is refused.
    ASSERT_EQ(check().RowsCount(), 2);
    EXPECT_EQ(check().GetRow(0)->AM, am68(1));
    EXPECT_EQ(check().GetRow(1)->AM, am68(2));
    // The refused mark is the last in the box, so its message is also the last dialog.
    EXPECT_EQ(ui.dialogs.last(), "Эта марка уже была ранее списана в другом чеке!\r\nСмена-Чек Дата: 12-40 01.12.2026");
}

TEST_P(ScanTest, AlcoholGoodsAskForTheMarkThenTheMarkCompletesTheRow)
{
    Options->SetCheckAlcoMRC(false);
    const QString alc = egais.GetAPCodFromAM(am68(1));
    goods("Коньяк", Ean1, "900.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(alc);
    });
    start();
    scan(Ean1);
    // A barcode does not identify a single bottle, so it only opens the mark frame; the row
    // appears once the mark is scanned.
    EXPECT_EQ(ui.frames.last(), "alcomark:Считайте марку с бутылки");
    EXPECT_EQ(check().RowsCount(), 0);
    scan(am68(1));
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_EQ(check().GetRow(0)->AM, am68(1));
    EXPECT_EQ(check().GetRow(0)->AlcCode, alc);
    scan(am68(1));
    // This is the message for a mark on the current receipt. It differs from the one for an
    // earlier sale, because the mark is not in the archive yet.
    EXPECT_EQ(ui.dialogs.last(), "Эта марка уже присутствует в чеке, сканируйте другую марку!");
}

TEST_P(ScanTest, MarkingCodeLeavesAnAlcoholCardAsItIs)
{
    const QString gtin = "04601234567893";
    const int cod = goods("Пиво разливное", gtin.mid(1), "150.00", [](TProduct &p) { p.SetProductType(ptBeer); });
    Options->SetUseEGAIS(false);
    start();
    scan("01" + gtin + "21" + "ABCDEFGHIJKLM");
    ASSERT_EQ(check().RowsCount(), 1);
    // Loaded from the database, since the concern is whether the scan rewrote the stored card and
    // not only the row.
    TProduct stored;
    ASSERT_TRUE(kassa->LoadProduct(cod, stored));
    EXPECT_EQ(stored.ProductType(), ptBeer);
    EXPECT_EQ(stored.MarkedType(), mtNotMarked);

    // A plain card does take the marking type.
    const QString gtin2 = "04601234567886";
    // goods() saves this card as ptNotAlcohol and sets no marking type, so the scan is free to
    // write one to it.
    const int plain = goods("Куртка", gtin2.mid(1), "5000.00");
    scan("01" + gtin2 + "21" + "ABCDEFGHIJKLM");
    ASSERT_TRUE(kassa->LoadProduct(plain, stored));
    EXPECT_EQ(stored.MarkedType(), mtFootWear);
}

TEST_P(ScanTest, NameAnswerNamesTheGoodsOfItsOwnBarcode)
{
    Options->SetCanEditPrice(false);
    Options->SetCanAddNewProduct(false);
    // Both cards are saved without a name, so a name can come only from the answer delivered
    // below.
    goods("", Ean1, "10.00");
    goods("", Ean2, "20.00");
    start();
    scan(Ean1);
    scan(Ean2);
    ASSERT_EQ(check().RowsCount(), 2);
    TCloudProductInfo info;
    info.name = "Молоко 1л";
    // The answer arrives after both scans, so it has to be matched by its barcode. Row 0 must stay
    // nameless, while row 1 and the stored card of Ean2 both take the name.
    sale->OnProductInfoReceived(Ean2, true, info);
    EXPECT_EQ(check().GetRow(0)->Product.Name(), QString());
    EXPECT_EQ(check().GetRow(1)->Product.Name(), "Молоко 1л");
    TProduct stored;
    ASSERT_TRUE(kassa->FindByBarcode(Ean2, stored));
    EXPECT_EQ(stored.Name(), "Молоко 1л");
}

TEST_P(ScanTest, FailedSaveLeavesNoHalfAddedRow)
{
    goods("Хлеб", Ean1, "45.00");
    goods("Соль", Ean2, "20.00");
    start();
    scan(Ean1);
    {
        // The store is passed to nobody: it takes effect while it exists, and saving works again
        // once the block ends. With result set to false each save reports failure.
        kit::RecordingCheckStore failing;
        failing.result = false;
        scan(Ean2);
        EXPECT_EQ(check().RowsCount(), 1);
        scan(Ean1);   // a merge that cannot be stored is undone
        EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 1.0);
        EXPECT_EQ(ui.dialogs, QStringList({"Ошибка добавления строки в чек", "Ошибка добавления строки в чек"}));
    }
    // The same goods that failed above are now accepted, so the failed attempt left nothing behind
    // that blocks them.
    scan(Ean2);
    EXPECT_EQ(check().RowsCount(), 2);
}

TEST_P(ScanTest, NoInputReachesASaleThatDidNotStart)
{
    // Called without start(), so there is no register list and the input has to be dropped without
    // a message.
    sale->onReceiveData(Ean1);
    EXPECT_FALSE(sale->FRList);
    EXPECT_TRUE(ui.infoLines.isEmpty());
}

MIRVALT_SALE_TEST_SUITE(ScanTest);
MIRVALT_SALE_TEST_SUITE(TypedAmountTest);

} // namespace

namespace {

class EditTest : public SaleTest {};

TEST_P(EditTest, DiscountsOfARow)
{
    goods("Чай", Ean1, "10.00");
    start();
    scan(Ean1);
    scan(Ean1);
    TCheckRow *row = check().GetRow(0);
    // Two pieces at 10.00 make 20.00, so a discount of 50 is cut to 20.00.
    sale->SetDiscount(dtDiscountSumma, row, 50);   // above the full sum of 20.00
    EXPECT_EQ(row->DiscountSumma(), money("20.00"));
    sale->SetDiscount(dtMarginSumma, row, 50);     // a markup is not bounded
    EXPECT_EQ(row->DiscountSumma(), money("50.00"));
    // Each call replaces the previous discount instead of adding to it: 5 percent of 20.00 is
    // 1.00, which leaves 19.00.
    sale->SetDiscount(dtDiscountProc, row, 5);
    EXPECT_EQ(row->DiscountSumma(), money("1.00"));
    EXPECT_EQ(check().Summa(), money("19.00"));
}

TEST_P(EditTest, DeletingTheOnlyRowCancelsTheReceipt)
{
    goods("Чай", Ean1, "10.00");
    goods("Сахар", Ean2, "60.00");
    start();
    scan(Ean1);
    scan(Ean2);
    // One answer for each deletion, since both have to ask first.
    ui.answers = {true, true};
    sale->DeleteRow(check().GetRow(0));
    EXPECT_EQ(check().RowsCount(), 1);
    EXPECT_TRUE(ui.infoLines.contains("Удалена строка чека"));
    // Row 0 is now the sugar, which moved up when the tea was deleted. Removing the last row
    // closes the receipt as cancelled instead of leaving an empty one open.
    sale->DeleteRow(check().GetRow(0));
    EXPECT_TRUE(sale->FRList->Closed);
    EXPECT_EQ(check().Status, csCanceled);
    EXPECT_EQ(ui.questions, QStringList({"Удалить выбранную строку из чека?", "Удалить выбранную строку из чека?"}));
}

TEST_P(EditTest, OpeningModeOnlyOnAnEmptyReceiptAndOneNumberEach)
{
    Options->SetUseOpenBottle(true);
    Options->SetOpenBottleWithAM(true);
    Options->SetCheckAlcoMRC(false);
    const QString alc = egais.GetAPCodFromAM(am68(1));
    goods("Коньяк", Ean1, "900.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(alc);
    });
    start();
    // A mark sold with openings on: the opening is registered at once, numbered in turn.
    scan(am68(1));
    scan(am68(2));
    // Each opening takes the next number, and the option keeps the last one used.
    EXPECT_EQ(fake.archivedChecks, std::vector<int>({1, 2}));
    EXPECT_EQ(Options->LastOpenBottleNumber(), 2);
    EXPECT_EQ(ui.dialogs, QStringList({"Вскрытие зафиксировано", "Вскрытие зафиксировано"}));
    // The opening already put this mark into the archive, so it is refused as used elsewhere;
    // "1-1" is the shift and number that FakeEGAIS noted.
    scan(am68(1));
    EXPECT_EQ(ui.dialogs.last(), "Эта марка уже была ранее списана в другом чеке!\r\nСмена-Чек Дата: 1-1");

    goods("Хлеб", Ean2, "45.00");
    scan(Ean2);
    // The bread row makes the receipt non-empty, so opening mode is refused; after the cancel the
    // same call asks and succeeds.
    sale->OpenBottle();
    EXPECT_EQ(ui.dialogs.last(), "Внимание!\r\nТекущий чек не пустой. Отмените чек для продолжения");
    sale->CancelCheck();
    ui.answers = {true};
    sale->OpenBottle();
    EXPECT_EQ(sale->FRList->CheckType(), ctOpenBottle);
}

MIRVALT_SALE_TEST_SUITE(EditTest);

} // namespace

namespace {

struct CodeCase {
    const char *name;
    QString code;
    bool asCode, byPrice;
    const char *price;     // the row's price; empty: no row
    // Only whether this is empty matters to the test; the text itself is not compared.
    QString picked;        // the picker was asked (empty: not)
};

class CodeTableTest : public SaleTest {};

TEST_P(CodeTableTest, CodesThroughInputProcessing)
{
    const QString gtin = "4601234567893";
    // The length is 1 + 13 + 7 + 4 + 4 = 29 characters.
    const QString tobacco29 = "0" + gtin + "ABC1234" + "AAbA" + "xyz1";
    // The price follows 8005 as 009500, which means 95.00. It is below 112.00 and must still be
    // kept.
    const QString tobaccoGS1 = "010" + gtin + "21ABC1234" "8005" "009500" "93abcd";
    QString g;
    Currency packPrice;
    ParseTobaccoMark(tobacco29, g, packPrice);
    // Guards the first case: it shows that the price is raised to the minimum only if the mark
    // itself carries a lower one.
    ASSERT_LT(packPrice, money("112.00"));
    // With a card price of zero, the prices expected for the tobacco cases cannot come from the
    // card.
    goods("Сигареты", gtin, "0.00");
    goods("Варенье", Ean1, "150.50");
    goods("Творог весовой", Ean2, "300.00", [](TProduct &p) { p.WeightCod = 123; });
    Options->SetFindProductByPrice(false);
    Options->SetProductWeightBarcodePrefix("22");
    // By this template "220012301500" splits into prefix 22, code 00123 and weight 01500. A card
    // with scale code 123 exists, yet the last case expects it not to be found.
    Options->SetProductWeightBarcodeShablon("PPBBBBBWWWWW");
    const CodeCase cases[] = {
        {"29-character tobacco below the minimum", tobacco29, true, false, "112.00", ""},
        {"GS1 tobacco keeps its printed price", tobaccoGS1, true, false, "95.00", ""},
        {"a price search finds by price", "150.5", false, true, "150.50", "150.50"},
        {"an EAN is never read as a price", MakeEAN13(460, 15050), true, false, "", ""},
        {"a scale code with leading zeros is not looked up", "220012301500" + EANCheckDigit("220012301500"), true, false, "", ""},
    };
    start();
    // The picker always returns the jam, so a case that opens it by mistake would gain a row and
    // fail.
    ui.pick = [this](TProduct &p) { return kassa->FindByBarcode(Ean1, p); };
    Options->SetCanAddNewProduct(false);
    for (const CodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelled before the logs are cleared, so each case sees only its own frames and
        // messages.
        sale->CancelCheck();
        ui.frames.clear();
        ui.dialogs.clear();
        sale->ProcessInputData(c.code, true, c.asCode, c.byPrice, false);
        if (*c.price) {
            ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
            EXPECT_EQ(check().GetRow(0)->Price(), money(c.price));
        } else {
            EXPECT_EQ(check().RowsCount(), 0);
            EXPECT_EQ(ui.dialogs, QStringList({"Не найден товар по коду или штрихкоду!"}));
        }
        EXPECT_EQ(ui.frames.contains("picker"), !c.picked.isEmpty());
    }
    // The tobacco card became a tobacco card.
    TProduct card;
    // Loaded again to show that the marking type found in the scans was saved to the card.
    ASSERT_TRUE(kassa->FindByBarcode(gtin, card));
    EXPECT_EQ(card.MarkedType(), mtTobacco);
}

MIRVALT_SALE_TEST_SUITE(CodeTableTest);

} // namespace

namespace {

class PickTest : public SaleTest {};

TEST_P(PickTest, GoodsFromTheCatalogueGoThroughTheScanRoad)
{
    goods("Кефир", Ean1, "70.00");
    goods("Развесной товар", Ean2, "0.00");
    start();
    ui.pick = [this](TProduct &p) { return kassa->FindByBarcode(Ean1, p); };
    sale->AddFromHot();
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_EQ(check().GetRow(0)->Price(), money("70.00"));
    // The first frame is compared because others may follow the pick. Its numbers mean the hot
    // list and no PLU group.
    EXPECT_EQ(ui.frames.first(), "catalogue 1 0");
    // A price to enter opens the row editor instead.
    ui.pick = [this](TProduct &p) { return kassa->FindByBarcode(Ean2, p); };
    // The zero price of these goods has to be entered by hand, so the editor frame follows the
    // catalogue and the receipt keeps its single row.
    sale->AddFromPLUList(4);
    EXPECT_EQ(ui.frames.last(), "row");
    EXPECT_EQ(check().RowsCount(), 1);
    // Nothing chosen: nothing changes.
    ui.pick = nullptr;
    // The catalogue stays the last frame, so neither the editor nor a new row followed the
    // cancelled pick.
    sale->AddFromProduct();
    EXPECT_EQ(ui.frames.last(), "catalogue 0 0");
    EXPECT_EQ(check().RowsCount(), 1);
}

MIRVALT_SALE_TEST_SUITE(PickTest);

} // namespace
