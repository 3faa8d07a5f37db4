/*
 * Sells goods through the sale controller, closes the receipts and compares three records that
 * must agree: the lines the register journalled, the receipts stored as done and the last receipt
 * number. A journal line reads serial;shift;number;sum;tax system. Most cases set options, goods
 * and register behaviour, then call start, scan, pay and CloseCheck in that order, queueing
 * answers in ui.answers before the step that asks for them. The two crash cases run the same road
 * in a child process that is killed, then start the sale again over the data it left and check
 * that nothing was lost or doubled.
 */
#include "closetestkit.h"

#include "kit/crashtrial.h"

#include <QSet>
#include <csignal>
#include <cstdio>
#include <random>
#include <unistd.h>

using catalogtest::money;
using namespace saletest;

namespace {

TEST_P(CloseTest, PaidSaleIsPrintedOnceStoredDoneAndTheNextNumberFollows)
{
    // Turns the customer display on, since the change is checked there: 1000.00 paid for 750.00
    // shows 250.00, while the stored payment stays 1000.00.
    Options->SetUseTablo(true);
    goods("Хлеб", EanA, "750.00");
    start();
    scan(EanA);
    pay(PayMethodCash, "1000.00");
    // Starts as true so that the check below fails both when the inner call succeeds and when the
    // hook never runs.
    bool nested = true;
    sale->StepHook = [&](const char *s) {
        if (QString(s) == "intent")
            nested = sale->CloseCheck(false);
    };
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_FALSE(nested);   // a second closing while one runs returns at once
    EXPECT_TRUE(sale->FRList->Closed);
    EXPECT_EQ(entries(), QStringList{"JRN-1;1;1;750.00;-1"});
    const auto done = stored(csDone);
    ASSERT_EQ(done.size(), 1u);
    const auto c = load(done[0]);
    EXPECT_TRUE(c->FRPrinted);
    EXPECT_FALSE(c->PrintIntent);
    EXPECT_EQ(c->Effects, AllCloseEffects);
    EXPECT_EQ(c->RowsCount(), 1);
    EXPECT_EQ(c->PayList.Summa(), money("1000.00"));
    EXPECT_EQ(Options->LastCheckNumber(), 1);
    EXPECT_TRUE(ui.tablo.contains("Сумма: 750.00\r\nСдача: 250.00")) << ui.tablo.join("|").toStdString();

    // The hook holds a reference to a local variable of this test, so it is dropped before further
    // work on the controller, which outlives the body.
    sale->StepHook = nullptr;
    ASSERT_TRUE(sale->NewCheck(false, 0));
    EXPECT_EQ(check().DocNumber, 2);
}

TEST_P(CloseTest, RefusalsComeBeforeAnyPaymentOrPrint)
{
    goods("Шуба", EanA, "100000.01");
    start();
    scan(EanA);
    pay(PayMethodCash, "100000.01");
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.dialogs.last(), "Сумма чека превышает максимальную сумму, заданную администратором");
    EXPECT_TRUE(entries().isEmpty());
    // An empty sum lifts the limit: the same receipt of 100000.01, already paid, now closes
    // without being scanned or paid again.
    Options->SetKassaMaxSumm(Currency());
    EXPECT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
}

TEST_P(CloseTest, TwoLiveRowsWithOneMarkAreRefusedADeletedOneIsNot)
{
    goods("Чай", EanA, "10.00");
    goods("Кофе", EanB, "20.00");
    start();
    scan(EanA);
    scan(EanB);
    check().GetRow(0)->AM = "MARK-1";
    check().GetRow(1)->AM = "MARK-1";
    pay(PayMethodCash, "30.00");
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.dialogs.last(),
              "Ошибка!\r\nВ чеке обнаружены товары с одинаковым кодом марки\r\nMARK-1\r\nУдалите из чека лишнюю марку");
    EXPECT_TRUE(entries().isEmpty());
    // A deleted row stays in the receipt with its mark and must not count as a duplicate. Only the
    // row check is called here, because the 30.00 paid no longer matches the 10.00 still live.
    check().GetRow(1)->Deleted = true;
    EXPECT_TRUE(sale->ValidateCheckRows(check(), false));
}

TEST_P(CloseTest, RowsOfTwoTaxSystemsPrintAsTwoReceiptsWhoseCashAddsUp)
{
    registerSNO = 0;
    useJournal();
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "60.00", [](TProduct &p) { p.SNO = 2; });
    start();
    scan(EanA);
    scan(EanB);
    pay(PayMethodCash, "160.00");
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    // One sale becomes two registrations, each with its own number and tax system, which is why
    // the last number ends at 2.
    EXPECT_EQ(entries(), (QStringList{"JRN-1;1;1;100.00;0", "JRN-1;1;2;60.00;2"}));
    Currency cash;
    int rows = 0;
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        cash += c->PayList.CashSumma();
        rows += c->RowsCount();
        // Each part carries just its share of the cash, 100.00 and 60.00. If the whole 160.00 were
        // kept on either part, this and the total below would fail.
        EXPECT_EQ(c->PayList.Summa(), c->Summa());
    }
    EXPECT_EQ(cash, money("160.00"));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(Options->LastCheckNumber(), 2);
}

TEST_P(CloseTest, AReceiptWithItsOwnTaxSystemPrintsOnceUnsplit)
{
    registerSNO = 0;
    useJournal();
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "60.00", [](TProduct &p) { p.SNO = 2; });
    start();
    scan(EanA);
    scan(EanB);
    // A tax system set on the receipt itself wins over those of its rows: 0 and 2 would split the
    // sale, but it prints whole as 160.00 with system 1 and takes one number.
    SetCheckSNO(check(), 1);
    pay(PayMethodCash, "160.00");
    ASSERT_TRUE(sale->CloseCheck(false));
    EXPECT_EQ(entries(), QStringList{"JRN-1;1;1;160.00;1"});
}

TEST_P(CloseTest, AFailedSecondPartKeepsTheSaleOpenAndIsNotPaidStoredOrRepeated)
{
    registerSNO = 0;
    // Refuses by tax system, so the first part (0) is registered and the second (2) fails, leaving
    // the sale half printed.
    refuse = [](const TCheck &c) { return c.SNO == 2; };
    useJournal();
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "60.00", [](TProduct &p) { p.SNO = 2; });
    start();
    scan(EanA);
    scan(EanB);
    pay(PayMethodCash, "160.00");
    ui.answers << false;   // no retry
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_FALSE(sale->FRList->Closed);
    EXPECT_EQ(entries(), QStringList{"JRN-1;1;1;100.00;0"});
    // The registered part has left the open receipt together with its 100.00. What remains is the
    // unprinted row and the 60.00 that pays for it.
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_EQ(check().PayList.CashSumma(), money("60.00"));
    EXPECT_EQ(stored(csDone).size(), 1u);

    // With the refusal lifted, closing again prints only the remaining part as number 2; the first
    // journal line must not appear twice.
    fr().Refuse = nullptr;
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(entries(), (QStringList{"JRN-1;1;1;100.00;0", "JRN-1;1;2;60.00;2"}));
    EXPECT_EQ(stored(csDone).size(), 2u);
    // The second try keeps the shares: no change appears that was never given.
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        EXPECT_EQ(c->PayList.CashSumma(), c->Summa());
    }
}

TEST_P(CloseTest, AShiftOverADayIsRefusedAndTheReceiptStaysOpen)
{
    over24 = true;
    useJournal();
    goods("Хлеб", EanA, "10.00");
    // The shift question comes up twice, at start and again at closing, so each step needs its own
    // refusal queued before it.
    ui.answers << false;   // the shift is not closed at start
    start();
    scan(EanA);
    pay(PayMethodCash, "10.00");
    ui.answers << false;
    EXPECT_FALSE(sale->CloseCheck(false));
    ASSERT_FALSE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.questions.last().contains("ФР №1: Смена превысила 24 часа. Закройте смену"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(check().Status, csNew);
}

TEST_P(CloseTest, DecliningTheFiscalPrintStillClosesAsDone)
{
    Options->CanSkipFiscalPrint = true;
    goods("Хлеб", EanA, "10.00");
    start();
    scan(EanA);
    pay(PayMethodCash, "10.00");
    // Declines the print question. The receipt is still stored as done, but the register gets no
    // line.
    ui.answers << false;
    EXPECT_TRUE(sale->CloseCheck(false));
    Options->CanSkipFiscalPrint = false;
    EXPECT_EQ(ui.questions.last(), "Пробить чек на фискальном регистраторе?");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(stored(csDone).size(), 1u);
}

TEST_P(CloseTest, ACashlessPartWithoutATerminalIsConfirmedByTheCashier)
{
    goods("Хлеб", EanA, "250.00");
    start();
    scan(EanA);
    pay(1, "250.00");
    // A refusal stops the closing before anything is registered. The payment stays on the receipt,
    // so the second try below asks again and needs only a new answer.
    ui.answers << false;
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.questions.last(),
              "ФР №1. Выполните безналичную оплату на сумму: 250.00.\r\nПри успешном завершении нажмите ВВОД");
    EXPECT_TRUE(entries().isEmpty());
    ui.answers << true;
    EXPECT_TRUE(sale->CloseCheck(false));
    EXPECT_EQ(entries().size(), 1);
}

TEST_P(CloseTest, TheDrawerOpensOnlyForACashPart)
{
    Options->SetUseCashDrawer(true);
    goods("Хлеб", EanA, "250.00");
    start();
    scan(EanA);
    pay(1, "250.00");
    // A cash line of zero is added on purpose: its mere presence must not open the drawer.
    pay(PayMethodCash, "0.00");
    ui.answers << true;   // the cashless payment went through
    ASSERT_TRUE(sale->CloseCheck(false));
    EXPECT_EQ(fr().Drawers, 0);
    ASSERT_TRUE(sale->NewCheck(false, 0));
    sale->FRList->PayList.ClearPay(true);
    scan(EanA);
    pay(PayMethodCash, "250.00");
    ASSERT_TRUE(sale->CloseCheck(false));
    // The counter runs on across both sales, so 1 means that the second sale opened the drawer and
    // the first did not.
    EXPECT_EQ(fr().Drawers, 1);
}

// The road in a child process that kills itself with SIGKILL at the first
// pass of the step named; it writes a byte to ready just before. With split
// the sale holds rows of two tax systems.
void saleUntilKilled(const QString &journal, const QString &at, bool split, int ready)
{
    // The child builds its own connection, store, interface and controller. What the parent can
    // examine afterwards is what reached the database, the settings and the journal file.
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TInstalledKassaCheckStore store(&kassa);
    ScriptedUI ui;
    FakeEGAIS fake;
    TSaleController sale(ui, kassa);
    sale.SetEGAISData(&fake);
    sale.SetMarkArhiv(&fake);
    // Each register made here writes to the journal at the given path, so its lines outlive the
    // killed process. The path is captured by value.
    sale.FRFactory = [journal](int n) {
        auto fr = std::make_unique<kit::JournalFR>(n, journal);
        fr->FRParams.SNO = 0;
        return fr;
    };
    sale.StartKassa();
    if (!sale.FRList)
        return;
    sale.onReceiveData(EanA);
    if (split)
        sale.onReceiveData(EanB);
    // Pays the exact total, so a stored receipt's cash can later be compared directly with its
    // sum.
    sale.FRList->PayList.AddPay(PayMethodCash, sale.FRList->Summa(), -1);
    sale.StepHook = [&](const char *s) {
        if (at == s) {
            // The byte has to go out before the signal: SIGKILL cannot be handled, so nothing
            // after raise runs, neither destructors nor pending writes. A step that is never
            // reached sends no byte, and the parent reports the trial as not started.
            const char c = 1;
            (void)!write(ready, &c, 1);
            raise(SIGKILL);
        }
    };
    sale.CloseCheck(false);
}

// Killed at every step from just before the print to the end of the sale and
// started again: each receipt registered once, stored done once with its
// effects, the payments whole, the numbers going on.
TEST_P(CloseTest, AProcessKilledAtEveryStepIsResumedAtTheNextStart)
{
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "60.00", [](TProduct &p) { p.SNO = 2; });
    registerSNO = 0;
    // The parent's controller goes away before a child sells on the same data; restart builds a
    // new one after each kill.
    sale.reset();
    for (const bool split : {false, true}) {
        for (const char *at : {"intent", "printed", "done", "opening", "marks", "numbers", "rests", "qr", "effects"}) {
            SCOPED_TRACE(std::string(at) + (split ? " split" : ""));
            // Each trial begins with no journal, no stored receipts and the number at 0. That
            // makes the expected lines the same whichever step is killed.
            QFile::remove(journal.filePath("fn.journal"));
            kassa->KassaDatabase.exec(QStringLiteral("delete from CheckData"));
            Options->SetLastCheckNumber(0);
            Options->UpdateFile();
            const QString path = journal.filePath("fn.journal");
            const kit::CrashTrial run = kit::KillChildAfter(
                [&](int ready) { saleUntilKilled(path, at, split, ready); }, useconds_t(1000));
            ASSERT_TRUE(run.started) << "the child never reached the step";
            ASSERT_TRUE(run.killed);
            // The child moved the settings on, such as the last receipt number, so they are read
            // again before the restart relies on them.
            settings->reopen();
            Options->SetUseChange(false);
            ui.dialogs.clear();
            restart();
            // Here the register has the whole receipt but the store does not yet show it as done,
            // so the restart must recognise it and close it without a second print. In a split
            // sale the second part is still unprinted at this point, so the message is not
            // demanded.
            if (QString(at) == "printed" && !split)
                EXPECT_TRUE(ui.dialogs.contains("Этот чек уже пробит на ФР.\rЧек пометится как закрытый "));
            if (!sale->FRList->Closed && sale->FRList->RowsCount() > 0) {
                // Nothing or only a part was registered: the rest closes normally.
                EXPECT_FALSE(check().PrintIntent);
                ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
            }
            const QStringList expected = split ? QStringList{"JRN-1;1;1;100.00;0", "JRN-1;1;2;60.00;2"}
                                               : QStringList{"JRN-1;1;1;100.00;0"};
            EXPECT_EQ(entries(), expected);
            const auto done = stored(csDone);
            ASSERT_EQ(done.size(), size_t(expected.size()));
            Currency cash;
            int rows = 0;
            for (int cod : done) {
                const auto c = load(cod);
                EXPECT_EQ(c->Effects, AllCloseEffects);
                EXPECT_FALSE(c->PrintIntent);
                EXPECT_EQ(c->PayList.CashSumma(), c->Summa());
                cash += c->PayList.CashSumma();
                rows += c->RowsCount();
            }
            EXPECT_EQ(cash, money(split ? "160.00" : "100.00"));
            EXPECT_EQ(rows, split ? 2 : 1);
            // An open receipt may be left in the store, but only an empty one; rows in it would
            // mean a sale that was registered and not finished.
            for (int cod : stored(csNew))
                EXPECT_EQ(load(cod)->RowsCount(), 0);
            EXPECT_EQ(Options->LastCheckNumber(), int(expected.size()));
            if (sale->FRList->Closed)
                sale->NewCheck(false, 0);
            // One receipt leads to number 2, a split sale to number 3.
            EXPECT_EQ(check().DocNumber, expected.size() + 1);   // the next sale takes the next number
            sale.reset();
        }
    }
}

// Sells receipts one after another, plain and split by tax system, until it is
// killed; every start first finishes what the last kill cut off. The first
// closed sale writes a byte to ready.
void sellUntilKilled(const QString &journal, int ready)
{
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TInstalledKassaCheckStore store(&kassa);
    ScriptedUI ui;
    FakeEGAIS fake;
    TSaleController sale(ui, kassa);
    sale.SetEGAISData(&fake);
    sale.SetMarkArhiv(&fake);
    sale.FRFactory = [journal](int n) {
        auto fr = std::make_unique<kit::JournalFR>(n, journal);
        fr->FRParams.SNO = 0;
        return fr;
    };
    sale.StartKassa();
    if (!sale.FRList)
        return;
    bool told = false;
    for (int n = 0;; ++n) {
        // After a restart the list may still hold an open receipt cut off by the last kill. A new
        // one is opened only when the current one is closed.
        if (sale.FRList->Closed)
            sale.NewCheck(false, 0);
        // Goods are scanned only into an empty receipt, so a resumed one keeps its rows. Even
        // passes sell 100.00, odd ones 160.00 in two tax systems.
        if (sale.FRList->RowsCount() == 0) {
            sale.onReceiveData(EanA);
            if (n % 2)
                sale.onReceiveData(EanB);
        }
        // A resumed receipt may already hold payments, so only the shortfall is added: 60.00 due
        // with 60.00 paid gives zero and adds nothing, while a fresh 160.00 is paid in full.
        const Currency due = sale.FRList->Summa() - sale.FRList->PayList.Summa();
        if (due > Currency())
            sale.FRList->PayList.AddPay(PayMethodCash, due, -1);
        // A refused closing ends the child by itself, which the parent sees as a round that was
        // not killed.
        if (!sale.CloseCheck(false))
            return;
        // Told once, after the first completed closing, so every round that counts as started has
        // closed at least one sale.
        if (!told) {
            const char c = 1;
            (void)!write(ready, &c, 1);
            told = true;
        }
    }
}

// Killed from outside at random moments over many receipts (the seed is
// printed; MIRVALT_KILL_SEED repeats a run): every registered receipt is
// stored done once with all its effects, none is registered twice, none lost.
TEST_P(CloseTest, RandomKillsOverManyReceiptsLoseNothingAndRegisterNothingTwice)
{
    goods("Хлеб", EanA, "100.00", [](TProduct &p) { p.SNO = 0; });
    goods("Пиво", EanB, "60.00", [](TProduct &p) { p.SNO = 2; });
    registerSNO = 0;
    sale.reset();
    const QByteArray given = qgetenv("MIRVALT_KILL_SEED");
    // Without the variable a fresh seed is drawn; text that is not a number gives seed 0. The seed
    // fixes the pauses, up to 60 ms, but not the exact instruction at which a kill lands.
    const unsigned seed = given.isEmpty() ? std::random_device{}() : given.toUInt();
    std::printf("kill seed %u (MIRVALT_KILL_SEED=%u repeats this run)\n", seed, seed);
    RecordProperty("kill_seed", std::to_string(seed));
    SCOPED_TRACE("kill seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 60000);
    const QString path = journal.filePath("fn.journal");
    // Nothing is cleared between rounds: each child takes up the data left by the one before, so
    // journal, receipts and numbers pile up over all twelve kills.
    for (int round = 0; round < 12; ++round) {
        const kit::CrashTrial run =
            kit::KillChildAfter([&](int ready) { sellUntilKilled(path, ready); }, useconds_t(pause(random)));
        ASSERT_TRUE(run.started) << "round " << round;
        ASSERT_TRUE(run.killed) << "round " << round;
    }
    settings->reopen();
    Options->SetUseChange(false);
    restart();
    // The last kill may also have left a receipt open. It is paid up and closed as the child would
    // do, so that the records can be compared whole.
    if (!sale->FRList->Closed && sale->FRList->RowsCount() > 0) {
        const Currency due = sale->FRList->Summa() - sale->FRList->PayList.Summa();
        if (due > Currency())
            sale->FRList->PayList.AddPay(PayMethodCash, due, -1);
        ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    }

    const QStringList journalled = entries();
    // Twelve rounds with at least one closed sale each give at least twelve lines; fewer would
    // mean a lost registration.
    ASSERT_GE(journalled.size(), 12);
    QSet<QString> seen;
    for (const QString &e : journalled) {
        // The key is serial, shift and number, so JRN-1;1;2;60.00;2 gives JRN-1;1;2. A number
        // reused with another sum is caught too.
        const QString key = e.section(';', 0, 2);
        EXPECT_FALSE(seen.contains(key)) << "registered twice: " << e.toStdString();
        seen.insert(key);
    }
    QStringList storedDone;
    for (int cod : stored(csDone)) {
        const auto c = load(cod);
        // An empty receipt has no journal line to match.
        if (c->RowsCount() == 0)
            continue;
        EXPECT_EQ(c->Effects, AllCloseEffects) << c->DocNumber;
        EXPECT_FALSE(c->PrintIntent);
        EXPECT_EQ(c->PayList.CashSumma(), c->Summa());
        // Rebuilds the journal's line format from the stored receipt, field by field, so that the
        // two lists can be compared as text.
        storedDone << c->FRSerialNumber + ";" + QString::number(c->Smena) + ";" + QString::number(c->DocNumber) + ";"
                          + c->Summa().toString(2) + ";" + QString::number(c->SNO);
    }
    storedDone.sort();
    // Both lists are sorted as text, which puts number 10 before 2, but alike on both sides.
    // Equality of the lists then rules out missing, extra and altered receipts at once.
    QStringList expected = journalled;
    expected.sort();
    EXPECT_EQ(storedDone, expected);
    for (int cod : stored(csNew))
        EXPECT_EQ(load(cod)->RowsCount(), 0);
    // One number per registered receipt: a kill neither skips a number nor uses one twice.
    EXPECT_EQ(Options->LastCheckNumber(), int(journalled.size()));
}

} // namespace

MIRVALT_DB_TEST_SUITE(CloseTest);
