/*
 * Starts the sale controller against a scripted register and a scripted cashier, and checks when
 * the sale opens, asks again or closes. A test sets the register's behaviour through script or
 * FRFactory and the cashier's replies through ui.answers, then runs the start-up and reads the
 * dialogs, questions and counters left in ui. Everything must be set before the start, because the
 * registers are made during it. An empty sale->FRList is the sign of a sale that did not start.
 */
#include "saletestkit.h"

#include "core/critical.h"
#include "core/datetimeutils.h"
#include "kit/recordingfr.h"

using catalogtest::money;
using namespace saletest;

namespace {

// A register with a scripted connection, clock and status.
class ScriptedFR : public kit::RecordingFR {
public:
    explicit ScriptedFR(int n) : kit::RecordingFR(n) {}
    QString connectError;
    QString statusError;
    // Seconds added to the test clock: positive puts the register ahead of the computer, negative
    // behind. With the clock at 12:00:00, -300 gives 11:55:00.
    qint64 clockOffsetSecs = 0;
    int checkNumber = 5;
    // Runs last in UpdateFRStatus, so it can override the values filled in before it, or throw as
    // a register failing during the status request would.
    std::function<void(TFRStatus &)> flags;

    // Does not call the base Connect; the call is recorded before the throw, so a failed attempt
    // shows in Calls too.
    void Connect() override
    {
        Calls << "Connect";
        if (!connectError.isEmpty())
            throw std::runtime_error(connectError.toStdString());
    }
    void UpdateFRStatus(bool fast) override
    {
        kit::RecordingFR::UpdateFRStatus(fast);
        if (!statusError.isEmpty())
            throw std::runtime_error(statusError.toStdString());
        // The serials follow the register number, so register 1 is SN1 and FN1. The messages and
        // the stored serial are compared with these.
        Status.FRSerial.FRSerialNumber = "SN" + QString::number(FRParams.FRNumber);
        Status.FRSerial.FNSerialNumber = "FN" + QString::number(FRParams.FRNumber);
        Status.KKMDateTime = DateTimeUtils::Now().addSecs(clockOffsetSecs);
        Status.SessionNumber = 12;
        Status.CheckNumber = checkNumber;
        if (flags)
            flags(Status);
    }
};

// Fixture with a frozen clock and a register factory that obeys script. In crash mode the factory
// gives a TNonFR instead, unless failInCrashMode asks for another scripted register.
class StartTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetUseFR(true);
        // A fixed time makes the clock differences exact to the second and lets the dialogs be
        // compared with their dates and times written out.
        DateTimeUtils::SetTestNow(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
        sale->FRFactory = [this](int n) -> std::unique_ptr<TFR> {
            ++made;
            if (Options->CrashMode() && !failInCrashMode)
                return std::make_unique<TNonFR>(n);
            auto fr = std::make_unique<ScriptedFR>(n);
            // Looked up when a register is made, not when the factory is set, so a test may
            // replace script after SetUp as long as it does so before the start.
            script(*fr);
            return fr;
        };
    }
    void TearDown() override
    {
        // A null time takes the override off; left in place it would carry over into tests that
        // expect the computer's clock.
        DateTimeUtils::SetTestNow(QDateTime());
        SaleTest::TearDown();
    }
    std::function<void(ScriptedFR &)> script = [](ScriptedFR &) {};
    bool failInCrashMode = false;
    int made = 0;
};

// The reason inside the text is what ScriptedFR::Connect throws, so this also checks that the
// register's own message reaches the cashier.
const QString Unavailable = "Кассовые операции недоступны!\r\nОшибка установки связи с регистратором (печатающим "
                            "устройством).\r\nПричина: Порт COM3 не открыт\r\nПроверьте подключение ФР к компьютеру, "
                            "настройте драйвер ККМ";
const QString CrashQuestion = "При подключении фискального регистратора произошли ошибки!\r\nВключить аварийный режим "
                              "работы кассы?\r\nВ этом режиме касса будет работать без печати чеков и отправки данных "
                              "в ЕГАИС. Закрытые чеки будут откладываться автоматически";

// The options and replies of one start, and its outcome: how many questions are asked and whether
// the sale opens.
struct CrashCase {
    const char *name;
    bool useCrashMode, crashModeAuto, failAgain;
    QList<bool> answers;
    int questions;
    bool started;
};

// Each case first fails to connect and shows the same dialog. When "accepted" answers yes, crash
// mode goes on, the factory returns a TNonFR and the sale starts after one question. In "a second
// failure closes" the factory throws in crash mode too, and the screen closes without a second
// question.
TEST_P(StartTest, FailedConnectionOffersTheCrashModeOnce)
{
    const CrashCase cases[] = {
        {"no crash mode", false, false, false, {}, 0, false},
        {"accepted", true, false, false, {true}, 1, true},
        {"declined", true, false, false, {false}, 1, false},
        {"automatic crash mode asks nothing", true, true, false, {}, 0, false},
        {"a second failure closes", true, false, true, {true}, 1, false},
    };
    script = [](ScriptedFR &fr) { fr.connectError = "Порт COM3 не открыт"; };
    DateTimeUtils::SetTestNow(QDateTime());   // the device-less register keeps the computer's clock
    for (const CrashCase &c : cases) {
        SCOPED_TRACE(c.name);
        Options->SetUseCrashMode(c.useCrashMode);
        Options->SetCrashModeAuto(c.crashModeAuto);
        // The accepted case leaves crash mode on; without the reset the next case would start in
        // it and never reach the failing connection.
        Options->SetCrashMode(false);
        failInCrashMode = c.failAgain;
        ui = ScriptedUI();
        sale = std::make_unique<TSaleController>(ui, *kassa);
        // The factory set in SetUp belonged to the controller just replaced, so the new one needs
        // its own. This one can also throw in crash mode, which stands for the second failure.
        sale->FRFactory = [this](int n) -> std::unique_ptr<TFR> {
            if (Options->CrashMode()) {
                if (failInCrashMode)
                    throw std::runtime_error("Порт COM3 не открыт");
                return std::make_unique<TNonFR>(n);
            }
            auto fr = std::make_unique<ScriptedFR>(n);
            script(*fr);
            return fr;
        };
        ui.answers = c.answers;
        sale->StartKassa();
        EXPECT_EQ(ui.dialogs.first(), Unavailable);
        EXPECT_EQ(ui.questions.size(), c.questions);
        // Read only when a question is expected: first() must not be called on an empty list.
        if (c.questions)
            EXPECT_EQ(ui.questions.first(), CrashQuestion);
        EXPECT_EQ(ui.closed, c.started ? 0 : 1);
        EXPECT_EQ(bool(sale->FRList), c.started);
        EXPECT_EQ(ui.devicesStarted, c.started ? 1 : 0);
        if (c.started) {
            EXPECT_TRUE(Options->CrashMode());
            EXPECT_EQ((*sale->FRList)[0]->FRParams.FRType, frVirtual);
        }
    }
}

struct ClockCase {
    const char *name;
    qint64 offset;
    int frNumber;
    bool checkTime, restrict;
    QString dialog;     // start of the last dialog, empty: none
    QString question;   // start of the retry question, empty: started
};

// The limits are tested at their edges. 4 * 60 + 59 = 299 seconds pass and 300 warn, in either
// direction; with the restriction on, 300 seconds also stop the start. Two days stop register 1
// even with the time check off, while register 2 starts with the same difference.
TEST_P(StartTest, RegisterClockChecks)
{
    const qint64 min = 60, day = 86400;
    const ClockCase cases[] = {
        {"4:59 passes", 4 * min + 59, 1, true, false, "", ""},
        {"5:00 warns", -5 * min, 1, true, false, "Расхождение времени более чем на 5 минут с ККМ №SN1\r\nВремя на ККМ: 20-12-2026 11:55:00\r\nСистемное время: 20-12-2026 12:00:00\r\nИсправьте время для корректной работы", ""},
        {"5:00 stops when restricted", 5 * min, 1, true, true, "Расхождение времени более чем на 5 минут",
         "ФР №1: Ошибка:\r\nДля начала работы исправьте время в ФР или на компьютере\r\nПовторить?"},
        {"two days stop register 1", 2 * day, 1, false, false, "",
         "ФР №1: Ошибка:\r\nРасхождение времени более чем на 2 дня с ККМ №SN1\r\nВремя на ККМ: 22-12-2026 12:00:00\r\nСистемное время: 20-12-2026 12:00:00\r\nИсправьте время для продолжения работы\r\nПовторить?"},
        {"register 2 is not checked for days", 2 * day, 2, false, false, "", ""},
    };
    for (const ClockCase &c : cases) {
        SCOPED_TRACE(c.name);
        Options->SetCheckKassaTime(c.checkTime);
        Options->SetCheckKassaTimeRestrictSales(c.restrict);
        Options->SetUseFR2(c.frNumber == 2);
        ui = ScriptedUI();
        ui.answers = {false};
        sale = std::make_unique<TSaleController>(ui, *kassa);
        sale->FRFactory = [&c](int n) -> std::unique_ptr<TFR> {
            auto fr = std::make_unique<ScriptedFR>(n);
            // Only the register under test is off; in the case for register 2, register 1 keeps
            // the right time and can't be what stops the start.
            if (n == c.frNumber)
                fr->clockOffsetSecs = c.offset;
            return fr;
        };
        sale->StartKassa();
        // Only as many characters as the case gives are compared, so the restricted case can name
        // just the beginning of the warning.
        EXPECT_EQ(ui.dialogs.isEmpty() ? QString() : ui.dialogs.last().left(c.dialog.size()), c.dialog);
        if (c.question.isEmpty()) {
            EXPECT_TRUE(ui.questions.isEmpty());
            EXPECT_EQ(ui.closed, 0);
            ui.answers.clear();
        } else {
            // The question is compared whole, and as a list of one, so a second question would
            // fail the case.
            EXPECT_EQ(ui.questions, QStringList({c.question}));
            EXPECT_EQ(ui.closed, 1);   // No at start-up closes the screen
            EXPECT_FALSE(sale->FRList);
        }
    }
}

TEST_P(StartTest, StatusFlagsReportTheFirstProblemOnly)
{
    TFRStatus status;
    status.OutOfPaper = true;
    status.CoverOpened = true;
    // Caught by hand because the text matters: with both flags set, only the paper may be named.
    // The empty serial below needs no more than the exception type.
    try {
        TSaleController::CheckFRStatus(status, "SN1");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Нет бумаги в ФР");
    }
    status = TFRStatus();
    EXPECT_TRUE(TSaleController::CheckFRStatus(status, "SN1"));
    EXPECT_THROW(TSaleController::CheckFRStatus(status, ""), std::runtime_error);

    // At start-up: asked again until the cashier gives up.
    script = [](ScriptedFR &fr) { fr.flags = [](TFRStatus &s) { s.OutOfPaper = s.CoverOpened = true; }; };
    // Yes retries and no gives up. The flags stay set, so the second attempt fails like the first:
    // two equal questions, then one close.
    ui.answers = {true, false};
    sale->StartKassa();
    const QString q = "ФР №1: Ошибка:\r\nНет бумаги в ФР\r\nПовторить?";
    EXPECT_EQ(ui.questions, QStringList({q, q}));
    EXPECT_EQ(ui.closed, 1);
}

TEST_P(StartTest, RegisterRaisingOnStatusIsAskedAboutThenRetried)
{
    // Counted outside the register, so the second status request is number 2 even if the retry
    // makes a new register.
    int calls = 0;
    script = [&calls](ScriptedFR &fr) { fr.flags = [&calls](TFRStatus &) {
        if (++calls == 1)
            throw std::runtime_error("Ошибка обмена с ФР");
    }; };
    ui.answers = {true};
    sale->StartKassa();
    EXPECT_EQ(ui.questions, QStringList({"ФР №1: Ошибка:\r\nОшибка обмена с ФР\r\nПовторить?"}));
    EXPECT_EQ(ui.closed, 0);
    ASSERT_TRUE(sale->FRList);
    EXPECT_EQ(check().Smena, 12);
    EXPECT_EQ(check().FRSerialNumber, "SN1");
    EXPECT_EQ(Options->FRSerialNumber(), "SN1");
    // The started sale holds the check lock until FinishCheck. Taking the lock itself afterwards
    // proves the release independently of the controller's own answer, and it is given back at
    // once.
    EXPECT_TRUE(sale->holdsCheckLock());
    sale->FinishCheck();
    EXPECT_FALSE(sale->holdsCheckLock());
    EXPECT_TRUE(Critical->inCheckCriticalSection.try_lock());
    Critical->inCheckCriticalSection.unlock();
}

// With 0 reported by the register the new receipt gets number 1, and the fact is stored in the
// parameters of register 1, where it is read back from Options.
TEST_P(StartTest, ReceiptNumberZeroIsStoredAsCountingFromZero)
{
    script = [](ScriptedFR &fr) { fr.checkNumber = 0; };
    start();
    EXPECT_EQ(check().DocNumber, 1);
    TFRParams stored;
    Options->LoadFrParams(1, stored);
    EXPECT_TRUE(stored.CheckNumberFromZero);
}

TEST_P(StartTest, UnfinishedReceiptComesBack)
{
    // Saved before the start, as a sale cut short would leave it: 3 at 70.00, so 210.00 must come
    // back.
    TCheck open;
    open.Status = csNew;
    open.DocDate = DateTimeUtils::Now();
    auto row = std::make_unique<TCheckRow>();
    row->Product.Cod = goods("Кефир", "4600000000011", "70.00");
    row->Product.ShortName = "Кефир";
    row->SetPrice(money("70.00"));
    row->SetQuantity(3);
    // release() gives up the row, so the unique_ptr no longer deletes what the receipt now holds.
    open.AddRow(row.release());
    ASSERT_TRUE(kassa->SaveCheck(open, false));
    start();
    ASSERT_EQ(check().RowsCount(), 1);
    EXPECT_EQ(check().Summa(), money("210.00"));
    // Nothing overwrites the notice before the cashier acts.
    ASSERT_FALSE(ui.infoLines.isEmpty());
    EXPECT_EQ(ui.infoLines.last(), "Восстановлен не закрытый чек");
    // The same barcode joins the restored row, 3 + 1 = 4, and only this scan replaces the notice.
    scan("4600000000011");
    EXPECT_DOUBLE_EQ(check().GetRow(0)->Quantity(), 4.0);
    EXPECT_NE(ui.infoLines.last(), "Восстановлен не закрытый чек");
}

TEST_P(StartTest, ExceptionInStartUpRetriesOrCloses)
{
    // Only the first layout throws, so the retry gets through. The devices are started once over
    // both attempts.
    int layouts = 0;
    ui.onLayout = [&layouts] {
        if (++layouts == 1)
            throw std::runtime_error("Ошибка создания формы");
    };
    ui.answers = {true};
    sale->StartKassa();
    EXPECT_EQ(ui.questions, QStringList({"Ошибка создания формы\r\nПовторить?"}));
    EXPECT_TRUE(sale->FRList);
    EXPECT_EQ(ui.devicesStarted, 1);

    // Fresh counters for the second half, where the layout throws each time and the cashier
    // declines.
    ui = ScriptedUI();
    ui.onLayout = [] { throw std::runtime_error("Ошибка создания формы"); };
    ui.answers = {false};
    sale = std::make_unique<TSaleController>(ui, *kassa);
    sale->StartKassa();
    EXPECT_EQ(ui.closed, 1);
    EXPECT_FALSE(sale->FRList);   // no input can reach a half-started sale
}

MIRVALT_SALE_TEST_SUITE(StartTest);

} // namespace
