#include "saletestkit.h"

#include "backoffice/exchangedatamodule.h"
#include "egais/exchange/registerfixture.h"
#include "fiscal/createfr.h"
#include "kit/atolstub.h"
#include "kit/crashtrial.h"
#include "kit/journalfr.h"
#include "kit/tempdir.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using kit::UTMStandIn;
using namespace saletest;

namespace {

// The registers the shift is closed on: the virtual one (its shift counter
// in the settings), a device-like one whose fiscal storage is a file, and
// the driver library's register over the stand-in library with its shift
// kept in a file. After a kill each still says whether its shift was closed.
enum class Register { Virtual, Journal, Library };

const char *registerName(Register r)
{
    switch (r) {
    case Register::Virtual: return "virtual";
    case Register::Journal: return "journal";
    default: return "library";
    }
}

std::function<std::unique_ptr<TFR>(int)> registerFactory(Register kind, const QString &journal)
{
    if (kind == Register::Journal)
        return [journal](int n) { return std::make_unique<kit::JournalFR>(n, journal); };
    return [](int n) {
        auto fr = CreateFR(n);
        fr->FRSharedMode = false;
        fr->FRParams.FRParamsFromDriver = true;
        return fr;
    };
}

// One line appended and synced, whichever process writes it.
void appendLine(const QString &path, const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        return;
    (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
    ::fsync(fd);
    ::close(fd);
}

[[noreturn]] void die(int ready)
{
    const char c = 1;
    (void)!write(ready, &c, 1);
    raise(SIGKILL);
    _exit(1);
}

// The cashier's screen in the child: the process dies at the first message
// shown once the close is recorded (the virtual register's Z report text on
// the screen) when the trial names "dialog".
class DyingUI : public ScriptedUI {
public:
    QString at;
    int ready = -1;
    bool recorded = false;
    void ShowMessageDialog(const QString &t) override
    {
        if (at == QLatin1String("dialog") && recorded)
            die(ready);
        ScriptedUI::ShowMessageDialog(t);
    }
};

// The sale screen started in a child that dies at the step named; with
// close, the shift is then closed from the service panel. The UTM stand-in
// lives in this process.
void runUntilKilled(Register kind, const QString &journal, const QString &host, int port, const QString &at, bool close,
                    int ready)
{
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    DBKassaDataModule = &kassa;
    TInstalledKassaCheckStore store(&kassa);
    TEGAIS egais;
    egais.UTM().host = host;
    egais.UTM().port = port;
    egais.UTM().fFSRARID = QStringLiteral("030000123456");
    KASSAEGAIS = &egais;
    DyingUI ui;
    ui.at = at;
    ui.ready = ready;
    FakeEGAIS fake;
    TSaleController sale(ui, kassa);
    ui.sale = &sale;
    sale.SetEGAIS(&egais);
    sale.SetEGAISData(&fake);
    sale.SetMarkArhiv(&fake);
    sale.FRFactory = registerFactory(kind, journal);
    sale.StepHook = [&](const char *s) {
        if (at == QLatin1String(s))
            die(ready);
        if (QLatin1String(s) == QLatin1String("shift-recorded"))
            ui.recorded = true;
    };
    ui.answers = QList<bool>(4, true);   // open a new shift? close the shift?
    sale.StartKassa();
    if (!sale.FRList || !close)
        return;
    sale.ZButtonClick();
}

// The shift close over the register database, the EGAIS database and a
// stand-in UTM, with the office upload recorded: the beer of the shift goes
// out as its act, the upload follows.
class ShiftCloseCrashTest : public exchangetest::RegisterEGAISTest {
protected:
    void SetUp() override
    {
        RegisterEGAISTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        catalogtest::createEgaisTables(kassa->KassaDatabase);
        store = std::make_unique<TInstalledKassaCheckStore>(kassa.get());
        Options->SetUseUsers(false);
        storeShop({{"BEER1", 50, "Packed", "500"}});
        beer = card("Пиво", ptBeer, {"BEER1"});
        uploads = files.filePath("uploads");
        const QString log = uploads;
        TExchangeDataModule::TestHook = [log](const QString &call) { appendLine(log, call); };
    }
    void TearDown() override
    {
        TExchangeDataModule::TestHook = nullptr;
        store.reset();
        atol.reset();
        RegisterEGAISTest::TearDown();
    }

    // A fresh register of the kind with its shift open (5 on the virtual
    // and the library register, 1 on the journal one), no shift record and
    // no upload.
    void freshRegister(Register kind)
    {
        for (const char *table : {"CheckData", "CheckRows", "CheckPayTypes", "Smena"})
            kassa->KassaDatabase.exec(QStringLiteral("delete from ") + QLatin1String(table));
        for (const QString &f : {journal(), journal() + ".shift", uploads, shiftFile()})
            QFile::remove(f);
        Options->SetUseEGAIS(true);
        Options->SetAutoSendBeerInEGAIS(true);
        Options->SetSendBeerInEGAIS(true);
        Options->SetUseExchange(true);
        Options->SetLastSmenaNumber(5);
        Options->SetLastCheckNumber(0);
        Options->SetUseFR(kind != Register::Virtual);
        if (kind == Register::Library) {
            if (!atol) {
                atol = std::make_unique<kit::AtolStub>();
                atol->answer("*", 65559, QStringLiteral("00106700000001"));   // the device's serial
                atol->answer("*", 65599, QStringLiteral("5"));                // its shift before any Z
            }
            atol->keepShiftIn(shiftFile());
            Options->SetRealPath(atol->folder());
            TFRParams p;
            Options->LoadFrParams(1, p);
            p.FRType = frATOL;
            p.FRConnectType = ctEthernet;
            p.FRDriverDeviceNumber = 1;
            Options->SaveFrParams(1, p);
        }
        Options->UpdateFile();
    }
    // Reads the settings file again, as a new process does.
    std::function<void()> readSettings(Register kind)
    {
        return [this, kind] {
            settings->reopen();
            if (kind == Register::Library)
                Options->SetRealPath(atol->folder());
        };
    }
    QString journal() const { return files.filePath("fn.journal"); }
    QString shiftFile() const { return files.filePath("atol.shift"); }
    // How many times the register closed its shift.
    int closes(Register kind) const
    {
        switch (kind) {
        case Register::Virtual: return Options->LastSmenaNumber() - 5;
        case Register::Journal: return kit::JournalFR(1, journal()).Closes();
        default: return atol->shift().closes;
        }
    }
    int acts() const
    {
        int n = 0;
        for (const auto &i : stand.issued())
            n += i.path == QByteArray("/opt/in/ActWriteOffShop_v2") ? 1 : 0;
        return n;
    }
    QStringList uploadCalls() const { return kit::JournalFR::ReadJournal(uploads); }
    // The shift's close records as "status intent effects".
    QStringList closeRecords(int smena)
    {
        QStringList out;
        db::Query q(kassa->KassaDatabase, "select StatusCod, PrintIntent, Effects from CheckData where CheckTypeCod = 4 "
                                          "and Smena = :Smena order by Cod");
        q.bind("Smena", smena);
        while (q.next())
            out << QString("%1 %2 %3").arg(q[0].toInt()).arg(q[1].toBool()).arg(q[2].toInt());
        return out;
    }
    // A start of the sale screen on the register; what it asks is answered yes.
    std::unique_ptr<TSaleController> startSale(Register kind)
    {
        auto sale = std::make_unique<TSaleController>(ui, *kassa);
        ui.sale = sale.get();
        sale->SetEGAIS(&facade);
        sale->SetEGAISData(&fake);
        sale->SetMarkArhiv(&fake);
        sale->FRFactory = registerFactory(kind, journal());
        ui.answers = QList<bool>(4, true);
        sale->StartKassa();
        EXPECT_TRUE(sale->FRList) << ui.dialogs.join("|").toStdString();
        return sale;
    }
    // A receipt of beer stored in the register's open shift; its shift and
    // serial.
    struct Shift {
        int smena = 0;
        TFRSerial serial;
    };
    Shift sellBeer(Register kind)
    {
        Shift s;
        {
            auto sale = startSale(kind);
            if (!sale->FRList)
                return s;
            const TFR &fr = *(*sale->FRList)[0];
            s.smena = std::max(fr.Status.SessionNumber, 1);
            s.serial = fr.Status.FRSerial;
        }
        TCheck c;
        c.Smena = s.smena;
        c.DocNumber = 1;
        c.Status = csDone;
        c.CheckType = ctSale;
        c.DocDate = DateTimeUtils::Now();
        c.FRNumber = 1;
        c.FRSerialNumber = s.serial.FRSerialNumber;
        c.FNSerialNumber = s.serial.FNSerialNumber;
        c.FSRARID = Id;
        auto *row = new TCheckRow;
        kassa->LoadProduct(beer, row->Product);
        row->SetStored(Currency::fromString("100"), 3, 0, Currency());
        c.AddRow(row);
        EXPECT_TRUE(kassa->SaveCheck(c, false));
        return s;
    }

    kit::TempDir files;
    QString uploads;
    ScriptedUI ui;
    FakeEGAIS fake;
    std::unique_ptr<TInstalledKassaCheckStore> store;
    std::unique_ptr<kit::AtolStub> atol;
    int beer = 0;
};

// Killed at every step of the close, from the record made before the
// register is asked to the last follow-up, and started again: the shift is
// closed once on the register and recorded once, its act posted once, its
// upload made, nothing left in flight; the start says what it finished.
TEST_P(ShiftCloseCrashTest, AKillAtEveryStepOfTheCloseIsFinishedOnceAtTheNextStart)
{
    const char *steps[] = {"shift-intent",     "shift-z",    "shift-recorded", "dialog",        "shift-acts-begun",
                           "shift-acts-sent",  "shift-acts", "shift-uploaded", "shift-upload", "shift-done"};
    for (const Register kind : {Register::Virtual, Register::Journal, Register::Library}) {
        for (const char *at : steps) {
            // Only the virtual register shows its Z report instead of printing it.
            if (QLatin1String(at) == QLatin1String("dialog") && kind != Register::Virtual)
                continue;
            SCOPED_TRACE(std::string(registerName(kind)) + " killed at " + at);
            freshRegister(kind);
            const Shift shift = sellBeer(kind);
            ASSERT_GT(shift.smena, 0);
            const int actsBefore = acts();
            const kit::CrashTrial run = kit::KillChildAfter(
                [&](int ready) { runUntilKilled(kind, journal(), stand.host(), stand.port(), at, true, ready); },
                useconds_t(1000));
            ASSERT_TRUE(run.started) << "the child never reached the step";
            ASSERT_TRUE(run.killed);

            readSettings(kind)();
            ui.dialogs.clear();
            ui.questions.clear();
            auto sale = startSale(kind);
            ASSERT_TRUE(sale->FRList);
            const QString stepsLeft = QString("ФР №1: закрытие смены №%1 было прервано. Смена на ФР закрыта, запись о "
                                              "закрытии смены сохранена, оставшиеся операции закрытия смены будут выполнены")
                                          .arg(shift.smena);
            if (QLatin1String(at) == QLatin1String("shift-intent")) {
                // Nothing was done on the register: nothing is recorded, and the
                // cashier closes the shift again.
                EXPECT_TRUE(ui.dialogs.contains(QString("ФР №1: закрытие смены №%1 было прервано до закрытия смены на ФР. "
                                                        "Смена не закрыта")
                                                    .arg(shift.smena)))
                    << ui.dialogs.join("|").toStdString();
                EXPECT_EQ(closes(kind), 0);
                EXPECT_TRUE(closeRecords(shift.smena).isEmpty());
                ui.answers = QList<bool>(2, true);
                sale->ZButtonClick();
            } else if (QLatin1String(at) == QLatin1String("shift-done")) {
                EXPECT_FALSE(ui.dialogs.contains(stepsLeft));
            } else {
                EXPECT_TRUE(ui.dialogs.contains(stepsLeft)) << ui.dialogs.join("|").toStdString();
            }

            EXPECT_EQ(closes(kind), 1);
            // Recorded once and finished: done, out of flight, the register's
            // close, the acts and the upload marked.
            const QStringList records = closeRecords(shift.smena);
            ASSERT_EQ(records.size(), 1) << records.join("|").toStdString();
            const QStringList fields = records[0].split(' ');
            EXPECT_EQ(fields[0], QString::number(csDone));
            EXPECT_EQ(fields[1], "0");
            EXPECT_EQ(fields[2].toInt() & 13, 13) << records[0].toStdString();
            EXPECT_TRUE(kassa->GetPrintedChecksWithPendingEffects().empty());

            const QString notice = QString("Акт списания по смене №%1 мог быть отправлен в ЕГАИС до сбоя программы.\r\n"
                                           "Сверьте его с данными ЕГАИС и при необходимости повторите отправку из архива чеков")
                                       .arg(shift.smena);
            if (QLatin1String(at) == QLatin1String("shift-acts-begun")) {
                // Cut off just before the act went out: whether the UTM took it is
                // not known here, and it is not sent a second time.
                EXPECT_EQ(acts() - actsBefore, 0);
                EXPECT_TRUE(ui.dialogs.contains(notice)) << ui.dialogs.join("|").toStdString();
                EXPECT_FALSE(kassa->isSmenaSendedEGAIS(shift.smena, shift.serial));
            } else {
                EXPECT_EQ(acts() - actsBefore, 1);
                EXPECT_FALSE(ui.dialogs.contains(notice));
                EXPECT_TRUE(kassa->isSmenaSendedEGAIS(shift.smena, shift.serial));
            }
            // An upload cut off before it was marked runs again, as uploads are
            // made to be repeated.
            const QString upload = QString("MakeZReportExchange %1/%2 %3 channel 1")
                                       .arg(shift.serial.FRSerialNumber, shift.serial.FNSerialNumber)
                                       .arg(shift.smena);
            EXPECT_EQ(uploadCalls(), QStringList(QLatin1String(at) == QLatin1String("shift-uploaded") ? 2 : 1, upload));
            sale.reset();
        }
    }
}

// Killed in the close and killed again while the next start finishes it:
// the start after that still does each step once.
TEST_P(ShiftCloseCrashTest, ASecondKillWhileTheStartFinishesTheCloseRepeatsNothing)
{
    const std::pair<const char *, const char *> kills[] = {
        {"shift-z", "shift-resumed"},         {"shift-z", "shift-acts-begun"},   {"shift-z", "shift-acts-sent"},
        {"shift-z", "shift-acts"},            {"shift-z", "shift-uploaded"},     {"shift-z", "shift-upload"},
        {"shift-z", "shift-done"},            {"shift-recorded", "shift-acts"}, {"shift-acts-begun", "shift-acts"},
        {"shift-acts-sent", "shift-uploaded"}, {"shift-uploaded", "shift-upload"},
    };
    for (const Register kind : {Register::Virtual, Register::Journal, Register::Library}) {
        for (const auto &[first, second] : kills) {
            SCOPED_TRACE(std::string(registerName(kind)) + " killed at " + first + ", then at " + second);
            freshRegister(kind);
            const Shift shift = sellBeer(kind);
            ASSERT_GT(shift.smena, 0);
            const int actsBefore = acts();
            for (const auto &step : {std::pair{first, true}, std::pair{second, false}}) {
                // Named copies: a lambda cannot take a structured binding with clang 14.
                const auto at = step.first;
                const bool close = step.second;
                // Each process starts on the settings the last one left.
                readSettings(kind)();
                const kit::CrashTrial run = kit::KillChildAfter(
                    [&](int ready) { runUntilKilled(kind, journal(), stand.host(), stand.port(), at, close, ready); },
                    useconds_t(1000));
                ASSERT_TRUE(run.started) << at << ": the child never reached the step";
                ASSERT_TRUE(run.killed);
            }
            readSettings(kind)();
            ui.dialogs.clear();
            auto sale = startSale(kind);
            ASSERT_TRUE(sale->FRList);

            EXPECT_EQ(closes(kind), 1);
            const QStringList records = closeRecords(shift.smena);
            ASSERT_EQ(records.size(), 1) << records.join("|").toStdString();
            EXPECT_EQ(records[0].section(' ', 0, 1), QString::number(csDone) + " 0");
            EXPECT_EQ(records[0].section(' ', 2).toInt() & 13, 13) << records[0].toStdString();
            EXPECT_TRUE(kassa->GetPrintedChecksWithPendingEffects().empty());
            const auto is = [](const char *step, const char *name) { return QLatin1String(step) == QLatin1String(name); };
            const bool unknown = is(first, "shift-acts-begun") || is(second, "shift-acts-begun");
            EXPECT_EQ(acts() - actsBefore, unknown ? 0 : 1);
            EXPECT_EQ(kassa->isSmenaSendedEGAIS(shift.smena, shift.serial), !unknown);
            int uploadRuns = 1;
            for (const char *at : {first, second})
                uploadRuns += QLatin1String(at) == QLatin1String("shift-uploaded") ? 1 : 0;
            EXPECT_EQ(uploadCalls().size(), uploadRuns) << uploadCalls().join("|").toStdString();
            sale.reset();
        }
    }
}

} // namespace

MIRVALT_DB_TEST_SUITE(ShiftCloseCrashTest);
