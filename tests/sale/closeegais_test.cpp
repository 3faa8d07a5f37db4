#include "closetestkit.h"

#include "core/net/internetdatamodule.h"
#include "egais/utm.h"
#include "kit/freeport.h"
#include "kit/crashtrial.h"
#include "kit/httpstandinutm.h"

#include <csignal>
#include <unistd.h>

using catalogtest::money;
using namespace saletest;

namespace {

// A 150-character excise mark; n varies its tail.
QString am150(int n)
{
    // The fixed prefix is 6 + 8 + 2 + 2 + 3 = 21 characters and n is zero-padded to 129, which
    // makes 150.
    return "101101" "10000001" "01" "25" "101" + QString("%1").arg(n, 129, 10, QChar('0'));
}

class EgaisCloseTest : public CloseTest {
protected:
    void SetUp() override
    {
        CloseTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns only from that function, so without
        // this check the lines below would run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        sellThroughEGAIS(utm.host(), utm.port());
        egais.UTM().SetRequestTimeoutMs(3000);
    }
    void TearDown() override
    {
        // The client lets its kept-alive connection go before the stand-in stops.
        egais.UTM().InternetDataModule = std::make_unique<TInternetDataModule>();
        CloseTest::TearDown();
    }
    // One bottle in the sale, its mark 150 characters long.
    void sellBottle(const QString &mark = am150(1))
    {
        const QString alc = egais.GetAPCodFromAM(am68(1));
        goods("Коньяк", EanA, "900.00", [&](TProduct &p) {
            p.SetProductType(ptAlcohol);
            p.AddAlcCode(alc);
        });
        start();
        scan(EanA);
        scan(am68(1));
        ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
        // The scan uses am68(1) and the row's mark is replaced afterwards, so what the close sends
        // and archives is the mark passed in, not the scanned one.
        check().GetRow(0)->AM = mark;
        pay(PayMethodCash, "900.00");
    }
    // Built from the client's address at the moment of the call, so a test that moved the port
    // must call this before moving it back.
    QString utmDown()
    {
        return "Ошибка подключения к УТМ ЕГАИС. Нет доступа к УТМ по адресу: " + egais.UTM().Adres()
               + "\r\nПовторить попытку отправки?";
    }

    kit::UTMStandIn utm;
};

TEST_P(EgaisCloseTest, RequisitesAreCheckedBeforeAnythingIsSent)
{
    const QString head = "Ошибка отправки данных в ЕГАИС.\r\n";
    const QString tail = "\rЗаполните реквизиты кассы в разделе настроек \"Реквизиты\"!";
    // The cases sit on both sides of each limit: an INN of 10 or 12 characters passes and 11
    // fails, an empty or 9-character KPP passes and 8 fails, an address of 128 passes and 129
    // fails. Shift 0 passes beside receipt number 1; the last case has both at 0 and fails.
    struct Case {
        QString inn, kpp, adres;
        int number, shift;
        QString error;   // empty: passes
    } cases[] = {
        {"7700000001", "", "Москва", 1, 1, ""},
        {"770000000123", "770001001", QString(128, 'A'), 1, 0, ""},
        {"", "", "Москва", 1, 1, head + "Не заполнены реквизиты организации!" + tail},
        {"77000000012", "", "Москва", 1, 1, head + "Некорректно указан ИНН организации!" + tail},
        {"7700000001", "77000100", "Москва", 1, 1, head + "Некорректно указан КПП организации!" + tail},
        {"7700000001", "", QString(129, 'A'), 1, 1,
         head + "Некорректно указан адрес организации! Длина адреса не должны превышать 128 символов." + tail},
        {"7700000001", "", "Москва", 0, 0,
         "Ошибка отправки данных в ЕГАИС!\r\nВ чеке не указан номер смены и номер чека. Отправка прервана"},
    };
    start();
    for (const Case &c : cases) {
        Options->SetKassaINN(c.inn);
        Options->SetKassaKPP(c.kpp);
        Options->SetKassaAdres(c.adres);
        TCheck receipt;
        receipt.DocNumber = c.number;
        receipt.Smena = c.shift;
        QString error;
        try {
            sale->CheckFirmRequisites(receipt);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(error, c.error) << c.inn.toStdString();
    }
}

TEST_P(EgaisCloseTest, AnInnOfElevenCharactersStopsTheCloseWithNothingSentOrPrinted)
{
    sellBottle();
    Options->SetKassaINN("77000000012");
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.dialogs.last(), "Ошибка закрытия чека: Ошибка отправки данных в ЕГАИС.\r\nНекорректно указан ИНН "
                                 "организации!\rЗаполните реквизиты кассы в разделе настроек \"Реквизиты\"!");
    EXPECT_EQ(utm.http().requestCount(), 0);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(sale->FRList->Closed);
}

TEST_P(EgaisCloseTest, ABottleGoesToTheUtmBeforeThePrintThenItsMarkIsSoldAndTheSlipPrinted)
{
    Options->SetUseFR(true);
    sellBottle();
    // Starts at -1 so that a hook that never reached the step "intent" is told apart from one that
    // found no cheque sent.
    int sentBeforePrint = -1;
    sale->StepHook = [&](const char *s) {
        if (QString(s) == "intent")
            sentBeforePrint = int(utm.issued().size());
    };
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(sentBeforePrint, 1);
    ASSERT_EQ(utm.issued().size(), 1);
    EXPECT_EQ(utm.http().lastRequest().queryValue("type"), QByteArray("ChequeV3"));
    EXPECT_EQ(entries().size(), 1);
    const auto done = stored(csDone);
    ASSERT_EQ(done.size(), 1u);
    const auto c = load(done[0]);
    EXPECT_TRUE(c->SendedEGAIS);
    EXPECT_EQ(check().url, utm.issued().last().url);
    EXPECT_TRUE(c->Response.contains(utm.issued().last().sign));   // the reply is stored
    EXPECT_EQ(c->FSRARID, QString("030000123456"));
    EXPECT_TRUE(c->QRPrinted);
    EXPECT_EQ(c->Effects, AllCloseEffects);
    EXPECT_TRUE(fake.sold.contains(am150(1)));
    // The default -1 separates a mark whose status was never set from one set to 0. A sale must
    // leave 1; a return or a cancelled sale leaves 0.
    EXPECT_EQ(fake.markStatus.value(am150(1), -1), 1);
    EXPECT_EQ(fr().QRs, 1);
}

// Cut off after the print and the stored done receipt: the next start prints
// the slip from the stored reply, once.
TEST_P(EgaisCloseTest, ASlipCutOffByACrashIsPrintedAtTheNextStartWithTheChequesLink)
{
    Options->SetUseFR(true);
    sellBottle();
    sale->StepHook = [](const char *s) {
        if (QString(s) == "rests")
            throw std::runtime_error("cut");
    };
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(fr().QRs, 0);
    const QString url = utm.issued().last().url;
    restart();
    EXPECT_EQ(fr().QRs, 1);
    EXPECT_EQ(fr().LastQRUrl, url);
    const auto c = load(stored(csDone).at(0));
    EXPECT_EQ(c->Effects, AllCloseEffects);
    EXPECT_TRUE(c->QRPrinted);
    EXPECT_EQ(entries().size(), 1);
    EXPECT_EQ(utm.issued().size(), 1);
}

// A bottle sold in a child that SIGKILLs itself at the step named; the UTM
// stand-in lives in this process.
void bottleUntilKilled(const QString &journal, const QString &host, int port, const QString &at, int ready)
{
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TInstalledKassaCheckStore store(&kassa);
    ScriptedUI ui;
    FakeEGAIS fake;
    TEGAIS egais;
    egais.UTM().host = host;
    egais.UTM().port = port;
    egais.UTM().fFSRARID = "030000123456";
    TSaleController sale(ui, kassa);
    sale.SetEGAIS(&egais);
    sale.SetEGAISData(&fake);
    sale.SetMarkArhiv(&fake);
    sale.FRFactory = [journal](int n) { return std::make_unique<kit::JournalFR>(n, journal); };
    sale.StartKassa();
    if (!sale.FRList)
        return;
    sale.onReceiveData(EanA);
    sale.onReceiveData(am68(1));
    sale.FRList->PayList.AddPay(PayMethodCash, sale.FRList->Summa(), -1);
    sale.StepHook = [&](const char *s) {
        if (at == s) {
            // The byte goes out before the kill so that the parent knows the step was reached.
            // SIGKILL cannot be handled: no destructor runs and no buffer inside the process is
            // flushed, so nothing gets tidied up on the way out.
            const char c = 1;
            (void)!write(ready, &c, 1);
            raise(SIGKILL);
        }
    };
    sale.CloseCheck(false);
}

TEST_P(EgaisCloseTest, AKillAfterTheChequeWasAcceptedNeverSendsItAgain)
{
    Options->SetUseFR(true);
    goods("Коньяк", EanA, "900.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(egais.GetAPCodFromAM(am68(1)));
    });
    Options->UpdateFile();
    sale.reset();
    const QString path = journal.filePath("fn.journal");
    for (const char *at : {"intent", "printed", "done", "marks", "qr", "effects"}) {
        SCOPED_TRACE(at);
        // Journal and stored receipts are wiped for each step, so the checks below can expect
        // exactly one of each. The UTM's list keeps growing and is compared with a count taken
        // first: on the third step before is 2 and 3 is expected.
        QFile::remove(path);
        kassa->KassaDatabase.exec(QStringLiteral("delete from CheckData"));
        const int before = int(utm.issued().size());
        const kit::CrashTrial run = kit::KillChildAfter(
            [&](int ready) { bottleUntilKilled(path, utm.host(), utm.port(), at, ready); }, useconds_t(1000));
        ASSERT_TRUE(run.started) << "the child never reached the step";
        ASSERT_TRUE(run.killed);
        settings->reopen();
        Options->SetUseChange(false);
        restart();
        // Depending on the step, restart() either finishes the receipt itself or brings it back
        // open with its rows. In the second case the close is repeated here; an open sale without
        // rows has nothing left to close.
        if (!sale->FRList->Closed && sale->FRList->RowsCount() > 0)
            ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
        EXPECT_EQ(int(utm.issued().size()), before + 1);
        EXPECT_EQ(entries().size(), 1);
        const auto done = stored(csDone);
        ASSERT_EQ(done.size(), 1u);
        const auto c = load(done[0]);
        EXPECT_TRUE(c->SendedEGAIS);
        EXPECT_TRUE(c->QRPrinted);
        EXPECT_EQ(c->Effects, AllCloseEffects);
        sale.reset();
    }
}

TEST_P(EgaisCloseTest, AFailedSlipIsReportedButTheReceiptIsClosed)
{
    Options->SetUseFR(true);
    // Breaks the slip alone. The receipt must still count as closed, because the slip can be
    // printed again later from the archive.
    tune = [](kit::JournalFR &f) { f.QRFails = true; };
    sellBottle();
    ASSERT_TRUE(sale->CloseCheck(false));
    EXPECT_TRUE(ui.dialogs.last().startsWith(
        "Ошибка печати квитанции ЕГАИС. Вы можете повторить печать из Архива операций.\r\n"));
    EXPECT_EQ(stored(csDone).size(), 1u);
}

TEST_P(EgaisCloseTest, WithTheUtmDownTheQuestionNamesItsAddressAndCancelKeepsTheReceiptStored)
{
    sellBottle();
    egais.UTM().port = kit::freePort();
    ui.answers << false;
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(ui.questions, QStringList{utmDown()});
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(sale->FRList->Closed);
    ASSERT_GT(check().Cod, 0);
    const auto c = load(check().Cod);
    EXPECT_EQ(c->RowsCount(), 1);
    EXPECT_FALSE(c->SendedEGAIS);
    EXPECT_FALSE(fake.markStatus.contains(am150(1)));
}

TEST_P(EgaisCloseTest, ARefusalOrASilentUtmIsOfferedAgainAndOneChequeIsAccepted)
{
    sellBottle();
    // Faults are used up one per POST: the first try is refused, the second gets an HTTP 500 and
    // the third goes through. Each failure asks one question, hence two answers of yes.
    utm.failNext("POST", kit::UTMStandIn::Fault::Refuse500);
    utm.failNext("POST", kit::UTMStandIn::Fault::Http500);
    ui.answers << true << true;
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(ui.questions[0],
              "Ошибка отправки данных в ЕГАИС. Ошибка УТМ:\r\nДокумент отклонён УТМ\r\nПовторить попытку отправки?");
    EXPECT_TRUE(ui.questions[1].startsWith("Ошибка отправки данных в ЕГАИС. Ошибка УТМ:\r\n"));
    EXPECT_EQ(utm.issued().size(), 1);
    EXPECT_EQ(entries().size(), 1);
}

TEST_P(EgaisCloseTest, AReturnTakesItsMarkOutOfTheArchiveWithStatusZero)
{
    fake.sold.insert(am150(1), "1-1");
    goods("Коньяк", EanA, "900.00", [&](TProduct &p) {
        p.SetProductType(ptAlcohol);
        p.AddAlcCode(egais.GetAPCodFromAM(am68(1)));
    });
    start();
    sale->FRList->SetCheckType(ctReturn);
    scan(EanA);
    scan(am68(1));
    ASSERT_EQ(check().RowsCount(), 1) << ui.dialogs.join("|").toStdString();
    check().GetRow(0)->AM = am150(1);
    pay(PayMethodCash, "900.00");
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(utm.issued().size(), 1);
    EXPECT_FALSE(fake.sold.contains(am150(1)));
    EXPECT_EQ(fake.markStatus.value(am150(1), -1), 0);
}

TEST_P(EgaisCloseTest, ASentReceiptWhosePrintFailedIsNotSentAgain)
{
    bool refusePrint = true;
    refuse = [&](const TCheck &) { return refusePrint; };
    useJournal();
    sellBottle();
    ui.answers << false;   // no retry of the print
    EXPECT_FALSE(sale->CloseCheck(false));
    EXPECT_EQ(utm.issued().size(), 1);
    // The sent flag must be in the store even though the print failed; the second close below then
    // sends nothing more and only prints.
    EXPECT_TRUE(load(check().Cod)->SendedEGAIS);
    refusePrint = false;
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(utm.issued().size(), 1);
    EXPECT_EQ(entries().size(), 1);
}

// Bar mode: EGAIS learns of sold bottles by opening records, not cheques.
TEST_P(EgaisCloseTest, InBarModeASoldBottleGetsOneOpeningRecordUnlessItsMarkIsWrittenOff)
{
    Options->SetUseOpenBottle(true);
    Options->SetOpenBottleNeedAMForPieceAlc(true);
    Options->SetLastOpenBottleNumber(7);
    sellBottle(am68(1));
    ASSERT_TRUE(sale->CloseCheck(false)) << ui.dialogs.join("|").toStdString();
    EXPECT_EQ(utm.http().requestCount(), 0);
    // The done receipts hold the sale as well as the opening record, so they are filtered by type.
    // Numbering goes on from the option set above: 7 gives 8.
    std::vector<int> openings;
    for (int cod : stored(csDone))
        if (load(cod)->CheckType == ctOpenBottle)
            openings.push_back(int(load(cod)->DocNumber));
    EXPECT_EQ(openings, std::vector<int>{8});
    EXPECT_EQ(Options->LastOpenBottleNumber(), 8);
    EXPECT_TRUE(fake.sold.contains(am68(1)));

    // The same mark again (already written off): no second record.
    TCheck again;
    auto *row = new TCheckRow;
    row->Product.SetProductType(ptAlcohol);
    row->AM = am68(1);
    again.AddRow(row);
    // The first close put this mark into fake.sold, so the call must add no record and leave the
    // counter at 8.
    sale->RegisterSoldMarksAsOpened(again);
    EXPECT_EQ(Options->LastOpenBottleNumber(), 8);
}

TEST_P(EgaisCloseTest, CancellingASentSaleReportsItBackAndAFailureKeepsTheSale)
{
    sellBottle();
    ASSERT_TRUE(sale->SendCheckEGAIS(check(), false));
    ASSERT_TRUE(check().SendedEGAIS);
    EXPECT_TRUE(fake.sold.contains(am150(1)));

    const int port = egais.UTM().port;
    egais.UTM().port = kit::freePort();
    ui.answers << false;
    // The UTM still holds the sale, so while it cannot be reached the cancellation must not go
    // through: the receipt stays new and open until the reversing document is accepted as the
    // second one issued.
    EXPECT_FALSE(sale->CancelCheck());
    EXPECT_EQ(ui.questions.last(), utmDown());
    EXPECT_EQ(check().Status, csNew);
    EXPECT_FALSE(sale->FRList->Closed);

    egais.UTM().port = port;
    ASSERT_TRUE(sale->CancelCheck()) << ui.dialogs.join("|").toStdString();
    ASSERT_EQ(utm.issued().size(), 2);
    EXPECT_FALSE(fake.sold.contains(am150(1)));
    EXPECT_EQ(fake.markStatus.value(am150(1), -1), 0);
    EXPECT_EQ(stored(csCanceled).size(), 1u);
    EXPECT_TRUE(entries().isEmpty());
}

} // namespace

MIRVALT_DB_TEST_SUITE(EgaisCloseTest);
