/*
 * Covers changing a receipt's type, putting receipts aside and taking them back, printing deferred
 * receipts in bulk, refunding tasks sold more than once, and restaurant tables. Tests write
 * receipts straight into the database with store, run the sale controller, and then compare the
 * database, the register's journal file, the recorded cash movements and the log. The register
 * copies refuse and failCashIn when it is built, so these are set before start, or followed by
 * RestartFR. statusFailures is read at each status request and can change at any time.
 */
#include "saletestkit.h"

#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "kit/journalfr.h"
#include "kit/tempdir.h"

using catalogtest::money;
using namespace saletest;

namespace {

const QString EanA = "4600000000011";

// A journaling register that also records its cash deposits and withdrawals.
class CashJournalFR : public kit::JournalFR {
public:
    // Holds a reference to the fixture's list, so the record goes on across a register restart;
    // the list has to outlive the register.
    CashJournalFR(int n, const QString &path, QStringList &cash) : kit::JournalFR(n, path), m_cash(cash) {}
    bool FailCashIn = false;
    void CashInCome(Currency s) override
    {
        // Throws before the entry is written, so a failed deposit leaves no trace in the cash
        // list.
        if (FailCashIn)
            throw std::runtime_error("Нет связи с ФР");
        m_cash << "in " + s.toString(2);
    }
    void CashOutCome(Currency s) override { m_cash << "out " + s.toString(2); }
    // Runs ahead of the real status request. If it throws, the base class is not reached, which
    // looks to the caller like a register that does not answer.
    std::function<void()> BeforeStatus;
    void UpdateFRStatus(bool fast) override
    {
        if (BeforeStatus)
            BeforeStatus();
        kit::JournalFR::UpdateFRStatus(fast);
    }

private:
    QStringList &m_cash;
};

struct Line {
    QString name;
    int cod;   // 0: no goods card
    const char *price;
    double quantity;
};

// Fixture with a journaling register, a log recorder and helpers that store and read receipts. The
// register numbers share one journal file, so entries shows what was registered on any of them.
class ReturnsTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseChange(false);
        const QString path = journal.filePath("fn.journal");
        // The path is captured by value because it is a local of SetUp. refuse and failCashIn are
        // copied into the new register, whereas the status hook goes back to the fixture.
        sale->FRFactory = [this, path](int n) {
            auto fr = std::make_unique<CashJournalFR>(n, path, cash);
            fr->Refuse = refuse;
            fr->FailCashIn = failCashIn;
            fr->BeforeStatus = [this] {
                // Counts down to zero and stays there: with 1, the first request throws and leaves
                // 0, and the next one stops at the first condition without decrementing.
                if (statusFailures > 0 && statusFailures--)
                    throw std::runtime_error("Нет связи с ФР");
            };
            return fr;
        };
        SetLogObserver([this](TLogType, const QString &m, const QString &tag) { log << tag + "|" + m; });
    }
    void TearDown() override
    {
        // The observer captured this fixture, so it has to go before the fixture does.
        SetLogObserver(nullptr);
        // The global is a bare pointer to the module that users owns; cleared here, it does not
        // outlast its object.
        DBUsersDataModule = nullptr;
        SaleTest::TearDown();
    }
    QStringList entries() const { return kit::JournalFR::ReadJournal(journal.filePath("fn.journal")); }

    // Saves a finished receipt directly, past the sale controller, and returns its Cod. An empty
    // task makes it an ordinary receipt, and frSerial decides which register's runs will pick it
    // up. Payments are added without touching their Paid flag, so a test that depends on the flag
    // sets it separately.
    int store(TCheckStatus status, TCheckType type, const QString &task, const QDateTime &date,
              const std::vector<Line> &lines, const std::vector<std::pair<int, const char *>> &pays = {},
              const QString &frSerial = "JRN-1")
    {
        TCheck c;
        c.Status = status;
        c.CheckType = type;
        c.TaskID = task;
        c.DocDate = date;
        c.FRNumber = 1;
        c.Smena = 1;
        // Counts up from 100, so the first stored receipt gets 101 and no two in a test share a
        // number.
        c.DocNumber = ++number;
        c.KassaNumber = Options->KassaNumber();
        c.FRSerial = {frSerial, "FN-1"};
        c.FRSerialNumber = frSerial;
        c.FNSerialNumber = "FN-1";
        for (const Line &l : lines) {
            auto *r = new TCheckRow;
            r->Product.Cod = l.cod;
            r->Product.ShortName = r->Product.FullName = r->ProductName = l.name;
            r->Product.SetProductType(ptNotAlcohol);
            r->SetPrice(money(l.price));
            r->SetQuantity(l.quantity);
            // Taken before the row is added, which makes the order start at 1.
            r->Order = int(c.Rows.size()) + 1;
            c.AddRow(r);
        }
        for (const auto &[method, sum] : pays)
            c.PayList.AddPay(method, money(sum), -1);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(kassa->SaveCheck(c, false));
        return c.Cod;
    }
    // The condition goes into the SQL text as it stands, so string values must bring their own
    // quotes.
    int countWhere(const QString &where) { return count("select count(*) from CheckData where " + where); }
    std::unique_ptr<TCheck> load(int cod)
    {
        auto c = std::make_unique<TCheck>();
        EXPECT_TRUE(kassa->LoadCheck(cod, *c, "111", false));
        return c;
    }
    // The one return of a task, or null.
    std::unique_ptr<TCheck> returnOf(const QString &task)
    {
        // Finds a completed return: type 1 is a return and status 2 a finished receipt. A
        // cancelled return gives null. Just the first row is read, so a test that must rule out a
        // second return counts them itself.
        db::Query q(kassa->KassaDatabase, "select Cod from CheckData where TaskID = :T and CheckTypeCod = 1 and StatusCod = 2");
        q.bind("T", task);
        if (!q.next())
            return nullptr;
        return load(q[0].toInt());
    }
    // A user without the rights the lambda takes away, logged in.
    void loginWithout(const std::function<void(TUser &)> &take)
    {
        // The rights are edited before the module becomes the global one, and checking of users is
        // switched on last.
        users = std::make_unique<TDBUsersDataModule>();
        take(users->User);
        DBUsersDataModule = users.get();
        Options->SetUseUsers(true);
    }
    // The text must match the pattern exactly, without seconds; otherwise QDateTime is invalid.
    static QDateTime at(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm"); }

    kit::TempDir journal;
    QStringList cash, log;
    // Receives the receipt about to be printed; true makes the register refuse it. Left empty, it
    // refuses nothing.
    std::function<bool(const TCheck &)> refuse;
    bool failCashIn = false;
    int statusFailures = 0;   // the register's next status requests that fail
    std::unique_ptr<TDBUsersDataModule> users;
    int number = 100;
};

// ---- receipt type

struct TypeCase {
    TKassaModes mode;
    bool returns, corrections;
    QStringList offered;
};

// The fourth correction is expected just in the two modes that include buying; plain sales with
// the correction right end at the third. Without rights a single type is left, the mode's basic
// one.
TEST_P(ReturnsTest, TypeChoiceOffersWhatTheModeAndRightsAllow)
{
    const QString s = "Продажа", r = "Возврат продажи", b = "Покупка", rb = "Возврат покупки", c1 = "Коррекция прихода",
                  c2 = "Коррекция возврата прихода", c3 = "Коррекция расхода", c4 = "Коррекция возврата расхода";
    const TypeCase cases[] = {
        {kmSales, false, false, {s}},
        {kmSales, true, false, {s, r}},
        {kmSales, false, true, {s, c1, c2, c3}},
        {kmHoReCa, true, false, {s, r}},
        {kmBuy, true, true, {b, rb, c1, c2, c3, c4}},
        {kmSalesAndBuy, true, true, {s, r, b, rb, c1, c2, c3, c4}},
        {kmBuy, false, false, {b}},
    };
    start();
    for (const TypeCase &t : cases) {
        Options->SetKassaMode(t.mode);
        loginWithout([&](TUser &u) {
            u.ReturnCheck = t.returns;
            u.CorrectionCheck = t.corrections;
        });
        ui.lists.clear();
        sale->CheckTypeButtonClick();
        ASSERT_EQ(ui.lists.size(), 1);
        // The recorded list starts with the prompt, followed by the types in the order they are
        // offered.
        EXPECT_EQ(ui.lists[0], QStringList{"Выберите новый тип чека"} + t.offered) << int(t.mode);
    }
}

TEST_P(ReturnsTest, AnOrdinaryTypeKeepsTheRowsACorrectionStartsAFreshSale)
{
    goods("Хлеб", EanA, "50.00");
    start();
    scan(EanA);
    // Choices count from 0 after the prompt. With no user limits in force the list runs sale,
    // return, first correction, so 1 picks the return here and 2 the correction further down.
    ui.choices << 1;   // "Возврат продажи"
    sale->CheckTypeButtonClick();
    EXPECT_EQ(sale->FRList->CheckType(), ctReturn);
    EXPECT_EQ(check().RowsCount(), 1);
    // Loaded from the database, which shows that the new type was saved at once and not just set
    // in memory.
    EXPECT_EQ(load(check().Cod)->CheckType, ctReturn);

    // A receipt sent to EGAIS keeps its type.
    check().SendedEGAIS = true;
    sale->CheckTypeButtonClick();
    EXPECT_TRUE(ui.dialogs.last().startsWith("Ошибка смены типа чека: Чек пробит или отправлен в ЕГАИС!"));
    EXPECT_EQ(sale->FRList->CheckType(), ctReturn);
    check().SendedEGAIS = false;

    ui.choices << 2;   // "Коррекция прихода"
    sale->CheckTypeButtonClick();
    EXPECT_EQ(sale->FRList->CheckType(), ctCorrectSale);
    // A correction does not take over the rows: the scanned bread is gone and the correction frame
    // opens.
    EXPECT_EQ(sale->FRList->RowsCount(), 0);
    EXPECT_TRUE(ui.frames.contains("correction"));
}

// ---- putting a sale aside and taking it back

TEST_P(ReturnsTest, PuttingAsideIsRefusedWhileAReceiptWaitsTooLong)
{
    Options->SetLayOffChecksMaxDays(3);
    // Dated from the current time, as the limit is measured against today. Four days exceed the
    // limit of 3, and the message repeats the 4.
    const int old = store(csLayOff, ctSale, "", DateTimeUtils::Now().addDays(-4), {{"Чай", 0, "10.00", 1}});
    goods("Хлеб", EanA, "50.00");
    start();
    scan(EanA);
    sale->LayOffCheck();
    EXPECT_EQ(ui.dialogs.last(), "Внимание!\r\nУ вас накопились отложенные чеки!\r\nЧеки отложены более:4 дн. Закройте "
                                 "или отмените отложенные чеки для дальнейшей работы");
    EXPECT_EQ(check().Status, csNew);

    kassa->DeleteCheck(old);
    // Cash typed in but not handled by a terminal. The query below expects no payment with a sum
    // on the deferred receipt, so this amount is dropped when the sale is put aside.
    sale->FRList->PayList.AddPay(PayMethodCash, money("50.00"), -1);
    ui.answers << true;
    sale->LayOffCheck();
    EXPECT_EQ(ui.questions.last(), "Отложить чек?");
    EXPECT_EQ(countWhere("StatusCod = 3"), 1);
    EXPECT_EQ(count("select count(*) from CheckPayTypes p join CheckData c on c.Cod = p.CheckCod "
                    "where c.StatusCod = 3 and p.Summa > 0"),
              0);
    EXPECT_EQ(sale->FRList->RowsCount(), 0);
}

TEST_P(ReturnsTest, AnApprovedCardPaymentStaysWithTheReceiptPutAside)
{
    goods("Хлеб", EanA, "50.00");
    start();
    scan(EanA);
    check().PayList.AddPay(PayMethodCard, money("50.00"), -1);
    // The Paid flag is the difference from the cash case above: money already taken from a card
    // has to stay on the receipt, or the buyer would be charged again.
    check().PayList[0]->Paid = true;
    ui.answers << true;
    sale->LayOffCheck();
    db::Query q(kassa->KassaDatabase, "select p.Summa, p.Paid from CheckPayTypes p join CheckData c on c.Cod = p.CheckCod "
                                      "where c.StatusCod = 3 and p.PayMethod = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q[0].toCurrency(), money("50.00"));
    EXPECT_TRUE(q[1].toBool());
}

TEST_P(ReturnsTest, ACardPaidDeferredReceiptComesBackPaidAndIsNotChargedAgain)
{
    const int deferred =
        store(csLayOff, ctSale, "", at("2026-03-06 11:00"), {{"Чай", 0, "250.00", 1}}, {{PayMethodCard, "250.00"}});
    start();
    // Stands in for the cashier's pick from the list. Mode 3 is the list of deferred receipts.
    ui.loadArchived = [&](int mode, TCheck &c) {
        EXPECT_EQ(mode, 3);
        return kassa->LoadCheck(deferred, c, "111", false);
    };
    sale->LoadFromLayOff();
    // The stored receipt is deleted once its content is in the open sale, so it cannot be taken
    // back twice. ParentCheckCod keeps its old Cod.
    EXPECT_EQ(countWhere("Cod = " + QString::number(deferred)), 0);
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_TRUE(check().FromLayOff);
    EXPECT_EQ(check().ParentCheckCod, deferred);
    ASSERT_EQ(check().PayList.Count(), 1);
    // store did not set Paid, yet the card entry must count as paid once it is back in the sale.
    EXPECT_TRUE(check().PayList[0]->Paid);

    // No "Выполните безналичную оплату" question: the scripted UI would fail on it.
    EXPECT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].contains(";250.00;"));
}

// The three cases are a wrong list, a paid receipt onto existing rows, and an unpaid one onto
// existing rows. Just the last is accepted.
TEST_P(ReturnsTest, ADeferredReceiptIsRefusedOutsideTheDeferredListOrIntoRowsWhenPaid)
{
    const QString outside = "Нельзя загрузить этот отложенный чек! Используйте для работы с отложенными чеками "
                            "кнопку Сервис - Из отложенных";
    const QString intoRows = "Нельзя загрузить этот отложенный чек, так как в текущем чеке есть строки";
    const struct {
        int mode;
        bool rows, paid;
        QString refusal;
    } cases[] = {{4, false, false, outside}, {3, true, true, intoRows}, {3, true, false, ""}};
    goods("Хлеб", EanA, "50.00");
    start();
    for (const auto &t : cases) {
        // Gives each round an empty sale, since the case before may have left rows in it.
        sale->CancelCheck();
        sale->NewCheck(false, 0);
        if (t.rows)
            scan(EanA);
        const int deferred = store(csLayOff, ctSale, "", at("2026-03-06 11:00"), {{"Чай", 0, "10.00", 1}},
                                   t.paid ? std::vector<std::pair<int, const char *>>{{PayMethodCard, "10.00"}}
                                          : std::vector<std::pair<int, const char *>>{});
        db::Query(kassa->KassaDatabase, "update CheckPayTypes set Paid = :P").bind("P", t.paid).exec();
        ui.dialogs.clear();
        ui.loadArchived = [&](int, TCheck &c) { return kassa->LoadCheck(deferred, c, "111", false); };
        sale->LoadFromCheck(t.mode, true);
        EXPECT_EQ(ui.dialogs.join("|"), t.refusal) << t.mode;
        EXPECT_EQ(countWhere("Cod = " + QString::number(deferred)), t.refusal.isEmpty() ? 0 : 1) << t.mode;
        // The sale has one scanned row if the case asks for it, plus one if the receipt was
        // accepted. The accepted case ends with 1 + 1 = 2 rows, the refused paid one with 1, and
        // the one from the wrong list with 0.
        EXPECT_EQ(sale->FRList->RowsCount(), (t.rows ? 1 : 0) + (t.refusal.isEmpty() ? 1 : 0)) << t.mode;
    }
}

// ---- closing every deferred receipt of a register

TEST_P(ReturnsTest, DeferredReceiptsCloseNewestFirstAndTheRunStopsAtTheFirstFailure)
{
    const int oldest = store(csLayOff, ctSale, "", at("2026-03-01 10:00"), {{"Чай", 0, "10.00", 1}});
    const int middle = store(csLayOff, ctSale, "", at("2026-03-02 10:00"), {{"Кофе", 0, "20.00", 1}});
    store(csLayOff, ctSale, "", at("2026-03-03 10:00"), {{"Сок", 0, "30.00", 1}}, {{PayMethodCard, "12.00"}});
    store(csLayOff, ctSale, "", at("2026-03-04 10:00"), {{"Вода", 0, "40.00", 1}}, {}, "OTHER-1");
    // Its register may hold it already: never printed a second time.
    const int unresolved = store(csLayOff, ctSale, "", at("2026-03-05 10:00"), {{"Соль", 0, "5.00", 1}});
    db::Query(kassa->KassaDatabase, "update CheckData set PrintIntent = :P where Cod = :C").bind("P", true).bind("C", unresolved).exec();
    refuse = [](const TCheck &c) { return c.Summa() == money("20.00"); };
    start();
    // Set after start, so that starting up cannot use the failure up before the unresolved receipt
    // is asked about.
    statusFailures = 1;   // asked about the unresolved one, its register does not answer
    ui.answers << true << false;   // continue; no second try of the refused print
    ui.choices << 0;
    sale->PrintLayofCheckCornerButtonClick();
    EXPECT_EQ(ui.lists[0], (QStringList{"Выберите ФР", "JRN-1 / FN-1", "OTHER-1 / FN-1"}));
    EXPECT_EQ(ui.dialogs.last(), "Печать отложенных чеков прервана из-за ошибки печати");
    // The newest, its short card payment completed with cash, is closed.
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].contains(";30.00;"));
    db::Query pays(kassa->KassaDatabase, "select p.PayMethod, p.Summa, p.Paid from CheckPayTypes p join CheckData c "
                                         "on c.Cod = p.CheckCod where c.StatusCod = 2 and p.Summa > 0 order by p.PayMethod");
    QStringList paid;
    while (pays.next())
        paid << QString("%1:%2:%3").arg(pays[0].toInt()).arg(pays[1].toCurrency().toString(2)).arg(pays[2].toBool());
    // The receipt of 30.00 came with 12.00 on the card; the remaining 18.00 is added as cash.
    // Method 0 is cash and 1 the card, and just the card entry is marked paid.
    EXPECT_EQ(paid, (QStringList{"0:18.00:0", "1:12.00:1"}));
    // The failing one is the open sale; the oldest, the other register's and
    // the unresolved one wait.
    EXPECT_EQ(sale->FRList->Summa(), money("20.00"));
    // The refused receipt has moved into the open sale, so its deferred record is gone. Three
    // still wait: the oldest, the other register's and the unresolved one.
    EXPECT_EQ(countWhere("Cod = " + QString::number(middle)), 0);
    EXPECT_EQ(countWhere("StatusCod = 3"), 3);
    EXPECT_EQ(countWhere("StatusCod = 3 and Cod in (" + QString::number(oldest) + "," + QString::number(unresolved) + ")"), 2);
    EXPECT_TRUE(log.join("\n").contains("PrintLayOffChecks|Отложенный чек " + QString::number(unresolved)));
}

// Both sums exceed the limit of 100.00 and print all the same, because the run lifts the limits
// for its own duration. The order is oldest first, opposite to the run over ordinary deferred
// receipts, and the receipt without a task stays put aside.
TEST_P(ReturnsTest, TaskReceiptsPrintWithAnyGoodsAndSumAndTheSettingsStayAsTheyWere)
{
    Options->SetAcceptedProductTypes("110");
    Options->SetKassaMaxSumm(money("100.00"));
    // StartPrintTaskChecks takes no register argument; the serial numbers it works with come from
    // these settings.
    Options->SetFRSerialNumber("JRN-1");
    Options->SetFNSerialNumber("FN-1");
    store(csLayOff, ctSale, "T-2", at("2026-03-02 10:00"), {{"Пакет", 0, "500.00", 1}});
    store(csLayOff, ctSale, "T-1", at("2026-03-01 10:00"), {{"Услуга", 0, "300.00", 1}});
    store(csLayOff, ctSale, "", at("2026-03-03 10:00"), {{"Чай", 0, "10.00", 1}});
    start();
    sale->StartPrintTaskChecks();
    EXPECT_EQ(ui.dialogs, QStringList{});
    ASSERT_EQ(entries().size(), 2);
    EXPECT_TRUE(entries()[0].contains(";300.00;"));   // oldest first
    EXPECT_EQ(countWhere("StatusCod = 2 and TaskID in ('T-1', 'T-2')"), 2);
    EXPECT_EQ(countWhere("StatusCod = 3"), 1);
    EXPECT_EQ(Options->AcceptedProductTypes(), "110");
    EXPECT_EQ(Options->KassaMaxSumm(), money("100.00"));
    // The run raises these flags and has to lower them again. If they stayed up, the ordinary sale
    // of 500.00 below would pass the limit too.
    EXPECT_FALSE(sale->Admission.AllProductTypes || sale->Admission.NoMaxSumm);
    // Outside the run the settings hold again.
    sale->NewCheck(false, 0);
    sale->LoadFromCheck(*load(store(csDone, ctSale, "", at("2026-03-04 10:00"), {{"Пакет", 0, "500.00", 1}})), false);
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.dialogs.last(), "Сумма чека превышает максимальную сумму, заданную администратором");
}

// PrintIntent marks a receipt whose printing began but was not confirmed. The run asks the
// register first: if the receipt is in the journal it is just marked done, otherwise it is printed
// now. Both kinds of run are checked against both answers.
TEST_P(ReturnsTest, AnOpenIntentIsSettledByItsRegisterBeforeADeferredRunPrintsIt)
{
    struct Case {
        bool task, registered;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    Options->SetFRSerialNumber("JRN-1");
    Options->SetFNSerialNumber("FN-1");
    for (const Case &k : cases) {
        SCOPED_TRACE(QString("task %1 registered %2").arg(k.task).arg(k.registered).toStdString());
        // Rounds share the database and the journal, so both are emptied; a leftover entry would
        // spoil the count of one.
        kassa->KassaDatabase.exec("delete from CheckData");
        QFile::remove(journal.filePath("fn.journal"));
        const int cod = store(csLayOff, ctSale, k.task ? "T" : "", at("2026-03-05 10:00"), {{"Соль", 0, "5.00", 1}});
        // The receipt took number 1 of shift 1; a registered one is in the journal.
        db::Query(kassa->KassaDatabase, "update CheckData set PrintIntent = :P, DocNumber = 1 where Cod = :C")
            .bind("P", true)
            .bind("C", cod)
            .exec();
        if (k.registered) {
            QFile f(journal.filePath("fn.journal"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Serial, shift, receipt number and sum have to agree with the stored receipt, or the
            // register would not recognise it as its own.
            f.write("JRN-1;1;1;5.00;-1\n");
        }
        start();
        if (k.task)
            sale->PrintLayOffTaskChecks({"JRN-1", "FN-1"});
        else
            sale->PrintLayOffChecks({"JRN-1", "FN-1"});
        EXPECT_EQ(ui.dialogs, QStringList{});
        // Printed once in all: by the register before, or now.
        ASSERT_EQ(entries().size(), 1);
        EXPECT_TRUE(entries()[0].contains(";5.00;"));
        EXPECT_EQ(countWhere("StatusCod = 2 and not PrintIntent"), 1);
        EXPECT_EQ(countWhere("StatusCod = 3"), 0);
        // A receipt the register already holds is settled in place and keeps its Cod. One printed
        // now goes through the open sale and is saved under a new Cod, so the old one is gone.
        EXPECT_EQ(countWhere("Cod = " + QString::number(cod)), k.registered ? 1 : 0);
    }
}

// Two reasons for not knowing: the register fails to answer, or the receipt was taken by one that
// is not connected. In both cases printing could register the sale twice, so the receipt stays
// deferred with its intent and the log says why.
TEST_P(ReturnsTest, ADeferredReceiptWhoseRegisterCannotBeAskedWaitsWithALogLine)
{
    Options->SetFRSerialNumber("JRN-1");
    Options->SetFNSerialNumber("FN-1");
    const int cod = store(csLayOff, ctSale, "T", at("2026-03-05 10:00"), {{"Соль", 0, "5.00", 1}});
    const int other = store(csLayOff, ctSale, "T2", at("2026-03-06 10:00"), {{"Перец", 0, "7.00", 1}});
    db::Query(kassa->KassaDatabase, "update CheckData set PrintIntent = :P where Cod = :C").bind("P", true).bind("C", cod).exec();
    // Taken by another register: this one cannot tell.
    db::Query(kassa->KassaDatabase, "update CheckData set PrintIntent = :P, FRSerialNumber = 'OTHER-1' where Cod = :C")
        .bind("P", true)
        .bind("C", other)
        .exec();
    start();
    // Used up by the first run. The last run in this test therefore gets an answer and prints the
    // receipt.
    statusFailures = 1;
    sale->PrintLayOffTaskChecks({"JRN-1", "FN-1"});
    sale->PrintLayOffTaskChecks({"OTHER-1", "FN-1"});
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(countWhere("StatusCod = 3 and PrintIntent"), 2);
    const QString lines = log.join("\n");
    EXPECT_TRUE(lines.contains("PrintLayOffTaskChecks|Отложенный чек " + QString::number(cod)
                               + " пропущен: не завершена его печать, регистрация на ФР не проверена: Нет связи с ФР"));
    EXPECT_TRUE(lines.contains("PrintLayOffTaskChecks|Отложенный чек " + QString::number(other)
                               + " пропущен: не завершена его печать, ФР чека не подключен"));
    // Once the register answers, it prints.
    sale->PrintLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(entries().size(), 1);
}

// T-A was sold twice and would be refunded, but T-B fails to print first. The whole task run ends
// there, before a deposit or a return is made.
TEST_P(ReturnsTest, ATaskReceiptThatFailsToPrintHoldsTheRefundsBack)
{
    Options->SetFRSerialNumber("JRN-1");
    Options->SetFNSerialNumber("FN-1");
    store(csDone, ctSale, "T-A", at("2026-03-01 10:00"), {{"Пакет", 0, "10.00", 1}});
    store(csDone, ctSale, "T-A", at("2026-03-01 11:00"), {{"Пакет", 0, "10.00", 1}});
    store(csLayOff, ctSale, "T-B", at("2026-03-02 10:00"), {{"Услуга", 0, "300.00", 1}});
    refuse = [](const TCheck &) { return true; };
    start();
    ui.answers << false;   // no second try
    sale->StartPrintTaskChecks();
    EXPECT_EQ(ui.dialogs.last(), "Печать отложенных чеков прервана из-за ошибки печати");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(returnOf("T-A"));
    EXPECT_EQ(cash, QStringList{});
    EXPECT_EQ(sale->FRList->Summa(), money("300.00"));   // the failed one stays the open sale
}

// ---- returns of tasks sold more than once

TEST_P(ReturnsTest, OnlyTasksSoldMoreThanOnceAndNeverReturnedAreSelected)
{
    const QDateTime d = at("2026-03-01 10:00");
    const std::vector<Line> row{{"Пакет", 0, "10.00", 1}};
    store(csDone, ctSale, "once", d, row);
    for (int i = 0; i < 2; ++i) {
        store(csDone, ctSale, "twice", d.addSecs(i), row);
        store(csDone, ctSale, "returned", d.addSecs(i), row);
        store(csDone, ctSale, "cancelledReturn", d.addSecs(i), row);
        store(csDone, ctSale, "old", at("2021-12-31 10:00").addSecs(i), row);
        store(csDone, ctSale, "otherRegister", d.addSecs(i), row, {}, "OTHER-1");
    }
    store(csDone, ctSale, "oneOld", at("2021-12-31 10:00"), row);
    store(csDone, ctSale, "oneOld", d, row);
    store(csNew, ctSale, "openToo", d, row);
    store(csDone, ctSale, "openToo", d, row);
    // A return that is merely open already blocks the task; the cancelled one on the next line
    // does not, so that task can be refunded again.
    store(csNew, ctReturn, "returned", d.addSecs(5), row);
    store(csCanceled, ctReturn, "cancelledReturn", d.addSecs(5), row);
    start();
    const auto tasks = sale->RepeatedTaskSales({"JRN-1", "FN-1"});
    // The order is compared too: "cancelledReturn" comes first although "twice" was stored
    // earlier.
    EXPECT_EQ(QStringList(tasks.begin(), tasks.end()), (QStringList{"cancelledReturn", "twice"}));
}

// The first sale stands and the later two are refunded together. Bags at 10.00 merge to 2 + 3 = 5,
// the bag at 12.00 keeps its own row, and the bread is left out because it has a goods card. That
// gives 50.00 + 200.00 + 12.00 = 262.00, which is also paid into the register before the return.
TEST_P(ReturnsTest, ThreeSalesGiveOneReturnOfTheLaterSalesCardlessRowsPerGoodsAndPrice)
{
    const int card = goods("Хлеб", EanA, "50.00");
    const QDateTime d = at("2026-03-01 10:00");
    store(csDone, ctSale, "T", d, {{"Пакет", 0, "10.00", 1}});
    store(csDone, ctSale, "T", d.addSecs(60), {{"Пакет", 0, "10.00", 2}, {"Хлеб", card, "50.00", 1}, {"Доставка", 0, "200.00", 1}});
    store(csDone, ctSale, "T", d.addSecs(120), {{"Пакет", 0, "10.00", 3}, {"Пакет", 0, "12.00", 1}});
    start();
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(ui.dialogs, QStringList{});
    auto ret = returnOf("T");
    ASSERT_TRUE(ret);
    QStringList rows;
    for (const auto &r : ret->Rows)
        rows << r->ProductName + " " + QString::number(r->Quantity()) + " x " + r->Price().toString(2);
    EXPECT_EQ(rows, (QStringList{"Пакет 5 x 10.00", "Доставка 1 x 200.00", "Пакет 1 x 12.00"}));
    EXPECT_EQ(ret->Summa(), money("262.00"));
    EXPECT_EQ(cash, QStringList{"in 262.00"});
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries()[0].contains(";262.00;"));

    // Returned once: never again.
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(entries().size(), 1);
}

// The deferred receipt becomes the task's second sale when the run prints it. The refund step
// follows the printing, so the same run finds the repeat and returns its 2 x 10.00 = 20.00.
TEST_P(ReturnsTest, TheTaskRunRefundsATaskItsOwnReceiptSoldASecondTime)
{
    Options->SetFRSerialNumber("JRN-1");
    Options->SetFNSerialNumber("FN-1");
    store(csDone, ctSale, "T", at("2026-03-01 10:00"), {{"Пакет", 0, "10.00", 1}});
    store(csLayOff, ctSale, "T", at("2026-03-02 10:00"), {{"Пакет", 0, "10.00", 2}});
    start();
    sale->StartPrintTaskChecks();
    EXPECT_EQ(ui.dialogs, QStringList{});
    ASSERT_EQ(entries().size(), 2);   // the task receipt, then its return
    auto ret = returnOf("T");
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->Summa(), money("20.00"));
    EXPECT_EQ(cash, QStringList{"in 20.00"});
    // The task now has a return, so a further run adds nothing.
    sale->StartPrintTaskChecks();
    EXPECT_EQ(entries().size(), 2);
    EXPECT_EQ(countWhere("TaskID = 'T' and CheckTypeCod = 1"), 1);
}

// A run makes at most five returns, so T0 to T4 go first and T5 is left for the next. The offset
// of ten seconds per task keeps the tasks in a known order.
TEST_P(ReturnsTest, SixTasksNeedTwoRunsAndATaskWithNothingToRefundIsSkipped)
{
    const int card = goods("Хлеб", EanA, "50.00");
    const QDateTime d = at("2026-03-01 10:00");
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 2; ++i)
            store(csDone, ctSale, QString("T%1").arg(t), d.addSecs(t * 10 + i), {{"Пакет", 0, "10.00", 1}});
    // Nothing without a goods card in its repeat: skipped, not counted.
    store(csDone, ctSale, "cards", d.addSecs(-10), {{"Хлеб", card, "50.00", 1}});
    store(csDone, ctSale, "cards", d.addSecs(-9), {{"Хлеб", card, "50.00", 1}});
    start();
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(entries().size(), 5);
    EXPECT_TRUE(log.join("\n").contains("PrintTaskReturnCheck|Задание cards"));
    EXPECT_FALSE(returnOf("T5"));
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(entries().size(), 6);
    EXPECT_TRUE(returnOf("T5"));
    EXPECT_FALSE(returnOf("cards"));
}

// The deposit of 4 x 10.00 is made before the return is printed, so a refusal has to be followed
// by a withdrawal of the same sum. The return is cancelled rather than deleted, and a cancelled
// one does not stop the next run from trying again.
TEST_P(ReturnsTest, AFailedReturnTakesItsDepositBackAndIsRefundedInTheNextRun)
{
    const QDateTime d = at("2026-03-01 10:00");
    store(csDone, ctSale, "T", d, {{"Пакет", 0, "10.00", 1}});
    store(csDone, ctSale, "T", d.addSecs(60), {{"Пакет", 0, "10.00", 4}});
    refuse = [](const TCheck &) { return true; };
    start();
    ui.answers << false;   // no second try
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(ui.dialogs.last(), "Ошибка: Печать отложенных чеков прервана из-за ошибки печати");
    EXPECT_EQ(cash, (QStringList{"in 40.00", "out 40.00"}));
    EXPECT_EQ(countWhere("TaskID = 'T' and CheckTypeCod = 1 and StatusCod = 1"), 1);

    refuse = nullptr;
    // The register keeps the copy of refuse it was built with; clearing the fixture's field takes
    // effect with the new register.
    sale->RestartFR();
    sale->NewCheck(false, 0);
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_TRUE(returnOf("T"));
    EXPECT_EQ(cash, (QStringList{"in 40.00", "out 40.00", "in 40.00"}));
}

TEST_P(ReturnsTest, AReturnWhoseDepositFailsIsCancelledNotLeftOpenAsASale)
{
    const QDateTime d = at("2026-03-01 10:00");
    store(csDone, ctSale, "T", d, {{"Пакет", 0, "10.00", 1}});
    store(csDone, ctSale, "T", d.addSecs(60), {{"Пакет", 0, "10.00", 4}});
    // Has to be set before start, when the register is built and copies it.
    failCashIn = true;
    start();
    sale->PrintReturnLayOffTaskChecks({"JRN-1", "FN-1"});
    EXPECT_EQ(ui.dialogs.last(), "Ошибка: Нет связи с ФР");
    // No withdrawal either: the deposit never went in, so there is nothing to take back.
    EXPECT_EQ(cash, QStringList{});
    EXPECT_EQ(sale->FRList->RowsCount(), 0);
    EXPECT_TRUE(entries().isEmpty());
    // The return was saved before the deposit was tried, so it has to end as cancelled and the
    // open sale has to be empty.
    EXPECT_EQ(countWhere("TaskID = 'T' and StatusCod = 1"), 1);
}

// ---- restaurant tables

TEST_P(ReturnsTest, RestaurantModeStartsAtTheTableChoiceAndATableOpensItsOrder)
{
    Options->SetKassaMode(kmHoReCa);
    Options->SetTablesCount(5);
    // Built by hand because store sets no OrderNumber, and that number is what ties the order to
    // its table.
    TCheck order;
    order.Status = csInOrder;
    order.OrderNumber = 3;
    order.KassaNumber = Options->KassaNumber();
    auto *r = new TCheckRow;
    r->ProductName = r->Product.ShortName = "Борщ";
    r->Product.SetProductType(ptNotAlcohol);
    r->SetPrice(money("350.00"));
    r->SetQuantity(1);
    order.AddRow(r);
    ASSERT_TRUE(kassa->SaveCheck(order, false));
    start();
    EXPECT_EQ(ui.frames, QStringList{"tables"});
    // Table 3 opens the order with number 3: the table frame closes, and the order with its row
    // and status becomes the current receipt.
    sale->SetTable(3);
    EXPECT_FALSE(ui.framesShown);
    EXPECT_EQ(check().OrderNumber, 3);
    EXPECT_EQ(check().Status, csInOrder);
    EXPECT_EQ(check().Summa(), money("350.00"));
    // A closed order brings the choice back.
    EXPECT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    // Shown once at the start and once more after the order is closed.
    EXPECT_EQ(ui.frames.count("tables"), 2);
}

MIRVALT_DB_TEST_SUITE(ReturnsTest);

} // namespace
