/*
 * Drives the sale controller through opening and closing shifts, cash movements, reports and
 * receipt choices, with scripted fiscal registers and bank terminals in place of devices. Settings
 * go into Options first, then fiscal() installs the register factory and starts the sale, so
 * questions asked at start need their answers queued before it. Afterwards a test presses the
 * controller's buttons and compares what was recorded: register calls, terminal steps, uploads,
 * questions, dialogs and the shift records in the database. The upload hook and the EGAIS pointer
 * are globals, so the fixture sets them before each test and puts them back after it.
 */
#include "saletestkit.h"

#include "catalog/dbusersdatamodule.h"
#include "core/datetimeutils.h"
#include "fiscal/pinpad.h"
#include "kit/recordingfr.h"
#include "backoffice/exchangedatamodule.h"

#include <QRegularExpression>

using catalogtest::money;
using namespace saletest;

namespace {

// A fiscal register with a serial, a shift that opening moves on, and the
// recording of its service operations.
class ShiftFR : public kit::RecordingFR {
public:
    explicit ShiftFR(int n) : kit::RecordingFR(n) {}
    // Only OpenSession moves this number; Z leaves it alone. That is why a close is recorded under
    // shift 7 and the opening that follows under shift 8.
    int session = 7;
    bool over24 = false;
    bool opened = true;

    void UpdateFRStatus(bool fast) override
    {
        // The base runs first so that the scripted values below win over whatever it puts into
        // Status. Changes to session, opened or over24 show in Status only after the next call of
        // this method.
        kit::RecordingFR::UpdateFRStatus(fast);
        Status.is24hoursOver = over24;
        Status.SessionOpened = opened;
        // Register 1 reports SN1 and FN1, register 2 SN2 and FN2. The expected shift records and
        // upload lines are built on these strings.
        Status.FRSerial.FRSerialNumber = "SN" + QString::number(FRParams.FRNumber);
        Status.FRSerial.FNSerialNumber = "FN" + QString::number(FRParams.FRNumber);
        Status.KKMDateTime = DateTimeUtils::Now();
        Status.SessionNumber = session;
        // The set is emptied before code 0 is added, so code 0 is the one registered tax system
        // however often the status is read. The tax system test relies on code 1 being absent.
        Status.SNO = {};
        Status.SetSNO(0, true);
    }
    bool OpenSession() override
    {
        kit::RecordingFR::OpenSession();
        ++session;
        opened = true;
        return true;
    }
    // While this is not empty, PrintString throws it and the base is not reached, so the text is
    // not recorded as printed. PrintStringResult, used by the report test, stands for the other
    // kind of failure, a print that returns false.
    QString printError;
    bool PrintString(const QString &text, bool connect) override
    {
        if (!printError.isEmpty())
            throw std::runtime_error(printError.toStdString());
        return kit::RecordingFR::PrintString(text, connect);
    }
    void Z() override
    {
        // If the base throws, the two flags below keep their values and the shift still counts as
        // open.
        kit::RecordingFR::Z();
        over24 = false;
        opened = false;
    }
};

// A terminal whose day closing answers from the script.
class ScriptedPinpad : public TPinpad {
public:
    // The journal is held by reference, so the list must outlive the terminal. Terminals sharing
    // one list show the order of steps across all of them, not just within one.
    ScriptedPinpad(int number, QStringList &journal) : TPinpad(TPinPadParams{}), m_journal(journal), m_number(number) {}
    bool Connect() override
    {
        m_journal << QString("connect %1").arg(m_number);
        return true;
    }
    bool CloseDay() override
    {
        m_journal << QString("closeday %1").arg(m_number);
        // The slips replace the previous ChequeList, so an empty script gives a closing that
        // succeeds with an empty report.
        ChequeList = slips;
        return ok;
    }
    bool DisConnect() override
    {
        m_journal << QString("disconnect %1").arg(m_number);
        return true;
    }
    QStringList slips;
    bool ok = true;

private:
    QStringList &m_journal;
    int m_number;
};

class ShiftTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before Options and sale are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_egais = KASSAEGAIS;
        KASSAEGAIS = &egais;
        Options->SetUseEGAIS(false);
        TExchangeDataModule::TestHook = [this](const QString &call) {
            // The call is noted before the error is thrown, so a failed upload still leaves its
            // line in uploads.
            uploads << call;
            if (!uploadError.isEmpty())
                throw std::runtime_error(uploadError.toStdString());
        };
        // The factory's index starts at zero while the journal and the settings count from one: n
        // = 0 writes "connect 1". The slips are copied when the terminal is made, so a test must
        // fill them before the operation that creates it.
        sale->PinPadFactory = [this](int n) {
            auto pad = std::make_unique<ScriptedPinpad>(n + 1, terminals);
            pad->slips = slips;
            return pad;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture and is reached through a static, so it must be gone
        // before the fixture is destroyed.
        TExchangeDataModule::TestHook = nullptr;
        KASSAEGAIS = m_egais;
        DateTimeUtils::SetTestNow(QDateTime());
        SaleTest::TearDown();
    }
    // Fiscal registers 1 (and 2) of the recording kind.
    void fiscal(bool two = false, std::function<void(ShiftFR &)> edit = {})
    {
        Options->SetUseFR(true);
        Options->SetUseFR2(two);
        // The edit is captured by value because the factory outlives this call. It runs on the new
        // register before the controller receives it, so the first status read already sees the
        // edited state. An empty edit is skipped, since calling an empty std::function throws.
        sale->FRFactory = [edit](int n) -> std::unique_ptr<TFR> {
            auto fr = std::make_unique<ShiftFR>(n);
            if (edit)
                edit(*fr);
            return fr;
        };
        start();
    }
    // The cast holds only for registers built by the factory in fiscal(), so call that first. The
    // index starts at zero: fr(0) is register 1.
    ShiftFR &fr(int i = 0) { return static_cast<ShiftFR &>(*(*sale->FRList)[i]); }
    // The shift records as "type number status shift serial".
    QStringList records()
    {
        // Type 3 is an opening and type 4 a closing. For example, "4 0 2 7 SN1" is the close of
        // shift 7 on register SN1.
        QStringList out;
        db::Query q(kassa->KassaDatabase, "select CheckTypeCod, DocNumber, StatusCod, Smena, FRSerialNumber from CheckData "
                                          "where CheckTypeCod in (3, 4) order by Cod");
        while (q.next())
            out << QString("%1 %2 %3 %4 %5")
                       .arg(q[0].toInt())
                       .arg(q[1].toInt())
                       .arg(q[2].toInt())
                       .arg(q[3].toInt())
                       .arg(q[4].toString());
        return out;
    }
    void exchangeChannel(int n, int frNumber)
    {
        // The stored parameters are loaded first so that saving changes the register binding and
        // nothing else.
        TExchangeParams p;
        Options->LoadExchangeParams(n, p);
        p.FRNumber = frNumber;
        Options->SaveExchangeParams(n, p);
    }
    void terminal(int n, int frNumber)
    {
        TPinPadParams p;
        Options->LoadPinPadParams(n, p);
        p.PinPadFRNumber = frNumber;
        Options->SavePinPadParams(n, p);
    }

    QStringList uploads, terminals, slips;
    QString uploadError;
    TEGAIS *m_egais = nullptr;
};

TEST_P(ShiftTest, OpeningStoresTheOpenRecordWithTheNewShiftNumber)
{
    fiscal();
    sale->OpenSessionButtonClick();
    EXPECT_EQ(records(), QStringList{"3 0 2 8 SN1"});
    EXPECT_TRUE(fr().Calls.contains("OpenSession"));
    EXPECT_EQ(check().Smena, 8);   // the new sale is on the new shift
}

TEST_P(ShiftTest, NewSaleClosesAShiftOver24HoursAndOpensTheNext)
{
    // Both questions come up while fiscal() starts the sale, so the answers must already be
    // queued. Z clears over24 and opened, which leads to the second question, about a new shift.
    ui.answers << true << true;
    fiscal(false, [](ShiftFR &f) { f.over24 = true; });
    EXPECT_EQ(ui.questions, (QStringList{"ФР №1: Смена превысила 24 часа. Закрыть смену?",
                                         "ФР №1: Смена на ККМ закрыта. Открыть новую смену?"}));
    EXPECT_EQ(records(), (QStringList{"4 0 2 7 SN1", "3 0 2 8 SN1"}));
    EXPECT_EQ(check().Smena, 8);
}

TEST_P(ShiftTest, ClosingAShiftReportedAsZeroRecordsShiftOne)
{
    // The register reports shift 0, yet the close is expected under number 1.
    fiscal(false, [](ShiftFR &f) { f.session = 0; });
    ui.answers << true;   // close the shift?
    sale->ZButtonClick();
    EXPECT_EQ(ui.questions.first(), "Закрыть текущую смену и вывести Z-отчет?");
    EXPECT_TRUE(fr().Calls.contains("Z"));
    EXPECT_EQ(records(), QStringList{"4 0 2 1 SN1"});
}

// Declined in shared mode, or a register that fails its Z: the record, the
// acts, the upload and the bank question follow all the same.
TEST_P(ShiftTest, LaterCloseStepsRunWhenTheRegisterIsNotClosed)
{
    struct Case {
        const char *name;
        bool shared;
        QString zError;
        QString upload;
    };
    const Case cases[] = {{"declined in shared mode", true, {}, {}},
                          {"failing Z", false, "Смена не закрыта: нет связи", {}},
                          {"failing upload", false, {}, "Каталог обмена недоступен"}};
    Options->SetUseEGAIS(true);
    Options->SetAutoSendBeerInEGAIS(true);
    Options->SetSendBeerInEGAIS(true);
    Options->SetUseExchange(true);
    Options->SetUsePinpad(true);
    Options->SetPinPadCount(1);
    fiscal();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Options->SetFRSharedMode(c.shared);
        uploadError = c.upload;
        fr().ZError = c.zError;
        fr().Calls.clear();
        uploads.clear();
        ui.questions.clear();
        ui.dialogs.clear();
        // Records pile up over the passes, so each one compares only those added after this count.
        // No pass opens a shift, hence the number stays 7 in all three.
        const qsizetype before = records().size();
        if (c.shared)
            ui.answers << false;   // the register was closed elsewhere
        ui.answers << false;       // no bank reconciliation
        sale->CloseSmena(0);
        // A failing Z still counts as called; only the declined close leaves it out.
        EXPECT_EQ(fr().Calls.contains("Z"), !c.shared);
        EXPECT_EQ(records().mid(before), QStringList{"4 0 2 7 SN1"});
        EXPECT_EQ(uploads, QStringList{"MakeZReportExchange SN1/FN1 7 channel 1"});
        EXPECT_EQ(ui.questions.last(), "Сделать сверку итогов с банком по эквайринговому терминалу?");
        QStringList expected;
        if (!c.zError.isEmpty())
            expected << "Ошибка печати Z-отчета: " + c.zError;
        // The acts' routine reaches the register database through the program's
        // global, which this fixture leaves unset: the step fails.
        expected << "Ошибка отправки акта списания: \r\nБаза данных кассы не открыта"
                    "\r\nВы можете повторить отправку из архива чеков";
        if (!c.upload.isEmpty())
            expected << "Ошибка выгрузки данных в ОФИС: \r\n" + c.upload;
        // The order of the messages is the order of the steps: register, acts, upload. Each
        // failure is shown and the next step still runs.
        EXPECT_EQ(ui.dialogs, expected);
    }
}

TEST_P(ShiftTest, ChannelsAndTerminalsFollowTheRegisterTheyAreBoundTo)
{
    Options->SetUseExchange(true);
    Options->SetUseExchange2(true);
    Options->SetUsePinpad(true);
    Options->SetPinPadCount(2);
    exchangeChannel(1, 1);
    exchangeChannel(2, 2);
    terminal(1, 0);
    terminal(2, 2);
    fiscal(true);
    ui.answers << true;
    // The argument is an index from zero, so this closes register 2. A binding of 0 fits any
    // register: terminal 1 is closed here and again with register 1, while terminal 2, bound to
    // register 2, is closed only here.
    sale->CloseSmena(1);
    EXPECT_EQ(uploads, QStringList{"MakeZReportExchange SN2/FN2 7 channel 2"});
    EXPECT_EQ(terminals, (QStringList{"connect 1", "closeday 1", "disconnect 1", "connect 2", "closeday 2",
                                      "disconnect 2"}));

    uploads.clear();
    terminals.clear();
    exchangeChannel(2, 0);
    slips = {"СЛИП ЗАКРЫТИЯ ДНЯ"};
    ui.answers << true;
    sale->CloseSmena(0);
    EXPECT_EQ(uploads, (QStringList{"MakeZReportExchange SN1/FN1 7 channel 1", "MakeZReportExchange SN1/FN1 7 channel 2"}));
    EXPECT_EQ(terminals, (QStringList{"connect 1", "closeday 1", "disconnect 1"}));   // terminal 2 stays open
    EXPECT_EQ(fr(0).Printed, QStringList{"СЛИП ЗАКРЫТИЯ ДНЯ"});
}

TEST_P(ShiftTest, EmptyDayClosingReportIsSaid)
{
    Options->SetUsePinpad(true);
    fiscal();
    sale->PinPadReportButtonClick();
    EXPECT_EQ(ui.dialogs, QStringList{"Банковский терминал вернул пустой отчет о закрытии дня"});
}

TEST_P(ShiftTest, CashAmountsAcceptEitherSeparatorAndRefuseNonsense)
{
    fiscal();
    struct Case {
        bool income;
        QString typed;
        QString call;     // empty: nothing reaches the register
        QString dialog;
    };
    // Either separator reaches the register as 1500.50. Text that is no number ends without a
    // dialog, while zero and negative sums are refused with one.
    const Case cases[] = {{true, "1500,50", "CashInCome 1500.50", {}},
                          {false, "1500.50", "CashOutCome 1500.50", {}},
                          {true, "полторы тысячи", {}, {}},
                          {true, "0", {}, "Сумма внесения должна быть больше нуля"},
                          {false, "-5", {}, "Сумма изъятия должна быть больше нуля"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        fr().Calls.clear();
        ui.dialogs.clear();
        ui.inputs << c.typed;
        c.income ? sale->CashIncomeButtonClick() : sale->CashOutcomeButtonClick();
        EXPECT_EQ(ui.questions.last(), c.income ? "Введите сумму внесения" : "Введите сумму изъятия");
        QStringList cash = fr().Calls.filter("Cash");
        EXPECT_EQ(cash, c.call.isEmpty() ? QStringList() : QStringList{c.call});
        EXPECT_EQ(ui.dialogs, c.dialog.isEmpty() ? QStringList() : QStringList{c.dialog});
    }
}

TEST_P(ShiftTest, ReportTextLeftByTheRegisterIsPrintedOrShown)
{
    fiscal(false, [](ShiftFR &f) { f.ReportText = "X-ОТЧЕТ\nИТОГ 100.00"; });
    sale->XButtonClick();
    EXPECT_EQ(fr().Printed, QStringList{"X-ОТЧЕТ\nИТОГ 100.00"});
    EXPECT_TRUE(ui.dialogs.isEmpty());
    fr().PrintStringResult = false;
    sale->XButtonClick();
    EXPECT_EQ(ui.dialogs, QStringList{"X-ОТЧЕТ\nИТОГ 100.00"});
}

TEST_P(ShiftTest, NonFiscalZReportIsTheShiftTextAndItsFailureIsNamed)
{
    fiscal();
    sale->PrintNonFiscalZButtonClick();
    ASSERT_EQ(fr().Printed.size(), 1);
    EXPECT_EQ(fr().Printed.first(), kassa->CreateZReportText(fr().Status.FRSerial, 7, fr().FRParams.RibbonWidth));
    fr().printError = "Нет бумаги";
    try {
        sale->PrintNonFiscalZButtonClick();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Ошибка печати отчета на ФР\r\nНет бумаги");
    }
}

TEST_P(ShiftTest, OperationsNeedTheirRights)
{
    fiscal();
    Options->SetUseUsers(true);
    DBUsersDataModule = nullptr;   // nobody logged in
    sale->XButtonClick();
    sale->ZButtonClick();
    sale->CashIncomeButtonClick();
    sale->CashOutcomeButtonClick();
    Options->SetUseFR(false);   // the same buttons renumber: the same rights
    sale->CashIncomeButtonClick();
    sale->CashOutcomeButtonClick();
    EXPECT_TRUE(ui.questions.isEmpty());
    // The pattern is anchored at the start, so calls such as OpenSession, made when the sale
    // started, do not match.
    EXPECT_TRUE(fr().Calls.filter(QRegularExpression("^(X|Z|Cash)")).isEmpty());
}

TEST_P(ShiftTest, WithOneRegisterEveryOperationUsesRegisterOne)
{
    fiscal();
    sale->ServiceFRIndex = 1;
    EXPECT_EQ(&sale->ServiceFR(), (*sale->FRList)[0]);
    ui.inputs << "10";
    sale->CashIncomeButtonClick();
    EXPECT_EQ(fr().Calls.filter("Cash"), QStringList{"CashInCome 10.00"});
}

TEST_P(ShiftTest, WithoutARegisterTheCashButtonsRenumber)
{
    start();
    ui.inputs << "10";
    sale->CashIncomeButtonClick();
    EXPECT_EQ(ui.questions.last(), "Введите новый номер чека:");
    // The typed number is the one the next receipt gets, so the last used number is stored as one
    // less: 10 gives 9.
    EXPECT_EQ(Options->LastCheckNumber(), 9);
    EXPECT_EQ(check().DocNumber, 10);

    // A shift that already holds receipts continues after its last one.
    TCheck stored;
    stored.Smena = 5;
    stored.DocNumber = 3;
    stored.Status = csDone;
    // The serials are copied from the current sale so that the stored receipt belongs to the same
    // register. Choosing shift 5 then finds receipt 3 as its last and continues with 4.
    stored.FRSerialNumber = check().FRSerialNumber;
    stored.FRSerial = check().FRSerial;
    ASSERT_TRUE(kassa->SaveCheck(stored, false));
    ui.inputs << "5";
    sale->CashOutcomeButtonClick();
    EXPECT_EQ(ui.questions.last(), "Введите новый номер смены:");
    EXPECT_EQ(Options->LastSmenaNumber(), 5);
    EXPECT_EQ(Options->LastCheckNumber(), 3);
    EXPECT_EQ(check().Smena, 5);
    EXPECT_EQ(check().DocNumber, 4);

    ui.inputs << "десять";
    sale->CashIncomeButtonClick();
    EXPECT_EQ(Options->LastCheckNumber(), 3);
}

TEST_P(ShiftTest, TaxSystemChoiceMarksOnlyUnregisteredCodes)
{
    fiscal();
    // Row 0 is the default, so row 2 stands for code 1. The "not registered" mark belongs to the
    // offered list; the name shown for the receipt comes without it.
    ui.choices << 2;   // code 1
    sale->SNOListBoxItemClick();
    ASSERT_EQ(ui.offered.size(), 1);
    const QStringList &items = ui.offered.first();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0], "По умолчанию");
    EXPECT_EQ(items[1], "Общая (ОСН)");
    EXPECT_EQ(items[2], "Упрощенная Доход (УСН доход) (не зарегистрирована)");
    EXPECT_EQ(check().SNO, 1);
    EXPECT_EQ(sale->RefreshCheckParams().SNO, "Упрощенная Доход (УСН доход)");
}

TEST_P(ShiftTest, BuyerAndPaymentModeGoToTheChosenReceipt)
{
    fiscal();
    // This list has no default row: index 3 is payment mode 4.
    ui.choices << 3;
    sale->PaymentModeListBoxItemClick();
    // The inputs are used up in the order queued, so they must follow the order of the three
    // clicks below.
    ui.inputs << "7707083893" << "ООО \"Ромашка\"" << "client@example.org";
    sale->ContragentINNListBoxItemClick();
    sale->ContragentNameListBoxItemClick();
    sale->ClientAdresListBoxItemClick();
    const auto params = sale->RefreshCheckParams();
    EXPECT_EQ(params.PaymentMode, "4. Полная оплата, в том числе с учетом аванса (предварительной оплаты) в момент "
                                  "передачи предмета расчета");
    EXPECT_EQ(params.ContragentINN, "7707083893");
    EXPECT_EQ(params.ContragentName, "ООО \"Ромашка\"");
    EXPECT_EQ(params.ClientContact, "client@example.org");
    EXPECT_EQ(check().PaymentMode(), 4);
}

MIRVALT_DB_TEST_SUITE(ShiftTest);

} // namespace
