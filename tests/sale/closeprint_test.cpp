/*
 * Closes receipts on journal-backed registers and checks how register type, options and the
 * operator's answers decide what is printed, registered and stored. Typically a test sets its
 * options and the tune or refuse hooks, starts a sale, scans, pays and queues replies in
 * ui.answers before CloseCheck() asks its questions. A fiscal receipt then shows up in entries(),
 * a plain printout in the register's NonFiscal count, and the saved state through stored() and
 * load(). Loops over cases share one journal unless they remove it, so an expected count may
 * include earlier passes.
 */
#include "closetestkit.h"

using catalogtest::money;
using namespace saletest;

namespace {

using ClosePrintTest = CloseTest;

TEST_P(ClosePrintTest, AnOpeningIsFixedUnderTheNextOpeningNumberWithItsMarksWrittenOff)
{
    Options->SetLastOpenBottleNumber(4);
    start();
    sale->FRList->SetCheckType(ctOpenBottle);
    auto *row = new TCheckRow;
    row->Product.ShortName = "Водка";
    row->AM = am68(1);
    row->SetQuantity(1);
    ASSERT_TRUE(check().AddRow(row));

    // A refusal must leave nothing behind, the counter included: the second try still gets 4 + 1 =
    // 5 as its number.
    ui.answers << false;
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.questions.last(), "Зафиксировать вскрытие тары?");
    EXPECT_TRUE(stored(csDone).empty());

    ui.answers << true;
    EXPECT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    const auto done = stored(csDone);
    ASSERT_EQ(done.size(), 1u);
    const auto c = load(done[0]);
    EXPECT_EQ(c->CheckType, ctOpenBottle);
    EXPECT_EQ(c->DocNumber, 5);
    EXPECT_EQ(Options->LastOpenBottleNumber(), 5);
    EXPECT_EQ(fake.archivedChecks, std::vector<int>{5});
    EXPECT_EQ(ui.dialogs.last(), "Вскрытие зафиксировано");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(sale->FRList->Closed);   // the next sale is open
    EXPECT_EQ(sale->FRList->RowsCount(), 0);
}

TEST_P(ClosePrintTest, TheMarkCheckOfTheFiscalDriveMayBeOverriddenOrStopsTheClose)
{
    struct Case {
        bool closeAnyway;
        bool closed;
    } cases[] = {{true, true}, {false, false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.closeAnyway);
        QList<bool> ignored;
        // The first check comes with ignore false and fails. If the operator agrees to close
        // anyway, the hook is called again with ignore true and lets the receipt through, which
        // gives the list {false, true}. If not, the close stops and the receipt stays new.
        tune = [&](kit::JournalFR &f) {
            f.FRParams.FFDFormat = 2;
            f.CRPT = [&](bool ignore, QString &error) {
                ignored << ignore;
                error = "нет ответа ФН";
                return ignore;
            };
        };
        useJournal();
        goods("Молоко", k.closeAnyway ? EanA : EanB, "80.00");
        start();
        scan(k.closeAnyway ? EanA : EanB);
        ASSERT_EQ(check().RowsCount(), 1);
        check().GetRow(0)->Product.SetMarkedType(TMarkedTypes(1));
        check().GetRow(0)->AM = "0104600000000011215ABCDEF";
        pay(PayMethodCash, "80.00");
        ui.answers << k.closeAnyway;
        EXPECT_EQ(sale->CloseCheck(false), k.closed);
        EXPECT_EQ(ui.questions.last(), "Ошибка проверки марок по формату ФФД 1.2: нет ответа ФН \r\nЗакрыть чек с "
                                       "ошибкой проверки марок?");
        if (k.closeAnyway) {
            EXPECT_EQ(ignored, (QList<bool>{false, true}));
            EXPECT_TRUE(load(stored(csDone).at(0))->SendedCRPT);
        } else {
            EXPECT_EQ(ui.dialogs.last(), "Ошибка закрытия чека: Ошибка проверки марок по формату ФФД 1.2: нет ответа ФН");
            EXPECT_EQ(check().Status, csNew);
        }
        EXPECT_EQ(entries().size(), 1);   // only the first sale was registered
        if (!sale->FRList->Closed) {
            ASSERT_TRUE(sale->CancelCheck());
        }
    }
}

TEST_P(ClosePrintTest, VirtualAndNonFiscalRegistersPrintByTheirTypeAndNeverRegister)
{
    // On the virtual register types 0 and 1 give one plain printout and type 2 gives none; the
    // printer is tried with 0 and 2 and does the same. frATOL with NonFiscal set also prints once
    // and registers nothing.
    struct Case {
        TFRTypes type;
        bool nonFiscal;
        int virtualType;
        int printouts;
    } cases[] = {
        {frVirtual, false, 0, 1}, {frVirtual, false, 1, 1}, {frVirtual, false, 2, 0},
        {frPrinter, false, 0, 1}, {frPrinter, false, 2, 0}, {frATOL, true, 1, 1},
    };
    goods("Хлеб", EanA, "40.00");
    for (const Case &k : cases) {
        SCOPED_TRACE(int(k.type) * 100 + int(k.nonFiscal) * 10 + k.virtualType);
        tune = [&](kit::JournalFR &f) {
            f.FRParams.FRType = k.type;
            f.FRParams.NonFiscal = k.nonFiscal;
            f.FRParams.VirtualCheckType = k.virtualType;
        };
        useJournal();
        start();
        scan(EanA);
        pay(PayMethodCash, "40.00");
        ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
        EXPECT_EQ(fr().NonFiscal, k.printouts);
        EXPECT_TRUE(entries().isEmpty());
        EXPECT_EQ(load(stored(csDone).back())->Status, csDone);
    }
}

TEST_P(ClosePrintTest, TheNonFiscalDepartmentPrintsOnRegisterThreeAndTheFiscalPartGoesToTheUserAddress)
{
    Options->SetUseFR(true);
    Options->UseNonFiscalCheck = true;
    Options->NonFiscalCheckDepartment = 3;
    Options->NonFiscalCheckUserAdres = "shop@example.ru";
    goods("Хлеб", EanA, "40.00");
    goods("Услуга", EanB, "15.00", [](TProduct &p) { p.Department = 3; });
    start();
    ASSERT_EQ(sale->FRList->Count(), 2);
    scan(EanA);
    scan(EanB);
    // List position and register number differ: the receipt at index 1 belongs to register 3,
    // which takes the goods of department 3.
    ASSERT_EQ(check(1).FRNumber, 3);
    ASSERT_EQ(check(1).RowsCount(), 1);
    // One payment of 55.00 covers both receipts, but only the 40.00 of the fiscal part is
    // registered; the other 15.00 goes out as a plain printout.
    pay(PayMethodCash, "55.00");
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(entries(), QStringList{"JRN-1;1;1;40.00;-1"});
    EXPECT_FALSE(check(0).Print);
    EXPECT_EQ(check(0).ClientContact, "shop@example.ru");
    auto &third = static_cast<kit::JournalFR &>(*(*sale->FRList)[1]);
    EXPECT_EQ(third.NonFiscal, 1);
    EXPECT_EQ(check(1).Status, csDone);
    Options->UseNonFiscalCheck = false;
}

TEST_P(ClosePrintTest, TheNonFiscalModePrintsPlainReceiptsButACardReceiptFiscally)
{
    Options->SetUseNonFiscalMode(true);
    Options->SetNonFiscalMode(true);
    goods("Хлеб", EanA, "40.00");
    start();
    scan(EanA);
    pay(PayMethodCash, "40.00");
    ASSERT_TRUE(sale->CloseCheck(false));
    EXPECT_EQ(fr().NonFiscal, 1);
    EXPECT_TRUE(entries().isEmpty());

    ASSERT_TRUE(sale->NewCheck(false, 0));
    sale->FRList->PayList.ClearPay(true);
    scan(EanA);
    pay(1, "40.00");
    ui.answers << true;   // the cashless payment went through
    ASSERT_TRUE(sale->CloseCheck(false));
    // Still 1 from the cash sale above: the card receipt went to the fiscal journal instead.
    EXPECT_EQ(fr().NonFiscal, 1);
    EXPECT_EQ(entries().size(), 1);
}

TEST_P(ClosePrintTest, StockMovesOnceByTheReceiptButNotForPaymentModesOneAndSeven)
{
    Options->SetRestsControlType(1);
    const int cod = goods("Хлеб", EanA, "40.00");
    struct Case {
        int mode;
        bool skipPrint;
        bool moves;
    } cases[] = {{4, false, true}, {4, true, true}, {1, false, false}, {7, false, false}};
    start();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.mode * 10 + int(k.skipPrint));
        Options->CanSkipFiscalPrint = k.skipPrint;
        scan(EanA);
        scan(EanA);
        sale->FRList->SetPaymentMode(k.mode);
        pay(PayMethodCash, "80.00");
        // With CanSkipFiscalPrint on, the close asks whether to print fiscally and is told no. The
        // goods are sold all the same, so stock must still move.
        if (k.skipPrint)
            ui.answers << false;   // "Пробить чек на фискальном регистраторе?"
        const int checkCod = check().Cod;
        ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
        Options->CanSkipFiscalPrint = false;
        db::Query moves(back.KassaDatabase, "select ProductCod, Quantity from RestsChanges "
                                            "where DocType = 3 and DocCod = :Cod");
        moves.bind("Cod", checkCod);
        // Two scans must give one row of -2. The first next() consumes that row, so the
        // EXPECT_FALSE below proves there is no second one; for modes 1 and 7 the same line proves
        // there is none at all.
        if (k.moves) {
            ASSERT_TRUE(moves.next());
            EXPECT_EQ(moves[0].toInt(), cod);
            EXPECT_DOUBLE_EQ(moves[1].toDouble(), -2);
        }
        EXPECT_FALSE(moves.next());
        ASSERT_TRUE(sale->NewCheck(false, 0));
        sale->FRList->PayList.ClearPay(true);
    }
}

TEST_P(ClosePrintTest, AnOpenIntentKeepsAReceiptOutOfDeferredPrintingUntilItsRegisterAnswers)
{
    goods("Хлеб", EanA, "40.00");
    // The two cuts have opposite outcomes. At "intent" the register holds nothing, so resolving
    // returns true and the receipt stays new for a later print. At "printed" the register has the
    // receipt, so resolving returns false and finishes it as done with all its effects, without
    // registering it again.
    for (const char *cut : {"intent", "printed"}) {
        SCOPED_TRACE(cut);
        QFile::remove(journal.filePath("fn.journal"));
        start();
        scan(EanA);
        pay(PayMethodCash, "40.00");
        // The road cut off at the step: the intent stays as a crash leaves it.
        sale->StepHook = [cut](const char *s) {
            if (QString(s) == cut)
                throw std::runtime_error("cut");
        };
        ui.answers << false;   // no retry
        EXPECT_FALSE(sale->CloseCheck(false));
        sale->StepHook = nullptr;
        const auto restored = load(check().Cod);
        ASSERT_TRUE(restored->PrintIntent);
        EXPECT_FALSE(TSaleController::CanPrintDeferred(*restored));

        const bool registered = QString(cut) == "printed";
        EXPECT_EQ(sale->ResolveDeferredIntent(fr(), *restored), !registered);
        EXPECT_FALSE(restored->PrintIntent);
        EXPECT_TRUE(TSaleController::CanPrintDeferred(*restored));
        EXPECT_EQ(load(restored->Cod)->Status, registered ? csDone : csNew);
        if (registered) {
            EXPECT_EQ(load(restored->Cod)->Effects, AllCloseEffects);
        }
        EXPECT_EQ(entries().size(), registered ? 1 : 0);
        kassa->KassaDatabase.exec(QStringLiteral("delete from CheckData"));
    }
}

TEST_P(ClosePrintTest, PreBillAndKitchenTicketsPrintOnlyInRestaurantMode)
{
    goods("Суп", EanA, "300.00");
    // Sales mode prints neither paper even with a kitchen printer set. Restaurant mode prints the
    // pre-bill alone without that printer, and both with it.
    struct Case {
        TKassaModes mode;
        int kitchenPrinter;
        int printouts;   // pre-bill, then kitchen ticket
    } cases[] = {{kmSales, 1, 0}, {kmHoReCa, 0, 1}, {kmHoReCa, 1, 2}};
    start();
    scan(EanA);
    for (const Case &k : cases) {
        SCOPED_TRACE(int(k.mode) * 10 + k.kitchenPrinter);
        Options->SetKassaMode(k.mode);
        Options->SetServiceDocPrinter(k.kitchenPrinter);
        // The passes share one register, so its count is taken first and only the difference is
        // compared; the total runs 0, 1, 3.
        const int before = fr().NonFiscal;
        sale->PreCheck();
        sale->ServiceCheck();
        EXPECT_EQ(fr().NonFiscal - before, k.printouts);
    }
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(check().Status, csNew);
}

// Register 1 splits its receipt by tax system; a paid card payment and cash
// are spread over every part.
TEST_P(ClosePrintTest, ASaleOverTwoRegistersSharesEachPaymentAndEndsWhenBothAreDone)
{
    Options->SetUseFR(true);
    Options->SetUseFR2(true);
    Options->SetFRSplitType(0);
    Options->SetFR2Department(2);
    registerSNO = 0;
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "40.00", [](TProduct &p) { p.SNO = 2; });
    goods("Сыр", "4600000000035", "60.00", [](TProduct &p) { p.Department = 2; });
    bool refuseSecond = true;
    refuse = [&](const TCheck &c) { return refuseSecond && c.FRNumber == 2; };
    useJournal();
    start();
    ASSERT_EQ(sale->FRList->Count(), 2);
    scan(EanA);
    scan(EanB);
    scan("4600000000035");
    ASSERT_EQ(check(0).RowsCount(), 2);
    ASSERT_EQ(check(1).RowsCount(), 1);
    // The goods come to 100 + 40 + 60 = 200, paid with 50 by card and 150 in cash. SetPayed()
    // marks the card payment as already taken, so the close asks nothing about it and the one
    // queued answer is left for the refused print.
    sale->FRList->PayList.AddPay(1, money("50.00"), -1);
    sale->FRList->PayList.SetPayed(1, money("50.00"), -1, "RRN-7", "A1", "");
    pay(PayMethodCash, "150.00");

    ui.answers << false;   // register 2 refuses; no retry
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_FALSE(sale->FRList->Closed);
    EXPECT_EQ(check(1).Status, csNew);
    // The last two fields are the sum and the SNO of the goods: register 1 has made two receipts,
    // 100.00 under 0 and 40.00 under 2. The resumed close must not repeat them.
    const QStringList first{"JRN-1;1;1;100.00;0", "JRN-1;1;2;40.00;2"};
    EXPECT_EQ(entries(), first);

    refuseSecond = false;
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_TRUE(sale->FRList->Closed);
    EXPECT_EQ(entries(), first + QStringList{"JRN-2;1;1;60.00;0"});
    Currency cash, card;
    int paidParts = 0;
    // Each stored part must be paid to exactly its own total, and together the parts must give
    // back the 150.00 and 50.00 tendered. How much card money falls on each part is not fixed
    // here, only that all three get some and carry the RRN.
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        EXPECT_EQ(c->PayList.Summa(), c->Summa());
        cash += c->PayList.CashSumma();
        card += c->PayList.ElectroSumma();
        for (const auto &p : c->PayList)
            if (p->PayMethod == 1 && p->Summa > Currency()) {
                EXPECT_TRUE(p->Paid);
                EXPECT_EQ(p->RRN, QString("RRN-7"));
                ++paidParts;
            }
    }
    EXPECT_EQ(cash, money("150.00"));
    EXPECT_EQ(card, money("50.00"));
    EXPECT_EQ(paidParts, 3);
    // Follows register 1, which ended on its second receipt; the one made on register 2 does not
    // move it.
    EXPECT_EQ(Options->LastCheckNumber(), 2);
    EXPECT_EQ(Options->ReadInteger("KASSA", "LastSmenaNumberFR2", 0), 1);
}

} // namespace

MIRVALT_DB_TEST_SUITE(ClosePrintTest);
