#include "atoltestsupport.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "fiscal/drivers/atollibraryv10.h"
#include "fiscal/drivers/libfptr10.h"

using atoltest::AtolTest;
using atoltest::ExpectInOrder;
using atoltest::raised;

namespace {

const QString StartFailure = QStringLiteral("Ошибка запуска драйвера АТОЛ v10\r");

TEST(AtolLoad, NoLibraryMakesNoRegister)
{
    kit::SettingsScope settings;
    kit::AtolStub stub(kit::AtolStub::Missing);
    Options->SetUseFR(true);
    std::unique_ptr<TFR> fr;
    const QString text = raised([&] { CreateFR(fr, 1); });
    const QString path = stub.folder() + QStringLiteral("DRIVERS/libfptr10.so");
    // The loader's cause follows the path.
    EXPECT_EQ(text, StartFailure + QStringLiteral("Не подключена библиотека работы с ФР ") + path + QStringLiteral(": ") +
                        path + QStringLiteral(": cannot open shared object file: No such file or directory"));
    EXPECT_EQ(fr, nullptr);
}

TEST(AtolLoad, MissingRequiredEntryPointFailsAtLoad)
{
    kit::SettingsScope settings;
    kit::AtolStub stub(kit::AtolStub::NoContinuePrint);
    TAtollLibraryV10 lib;
    lib.LibraryName = stub.libraryPath();
    const QString message = QStringLiteral("Can't load procedure \"libfptr_continue_print\"");
    EXPECT_EQ(raised([&] { lib.LoadAtollLibrary(); }), message);
    Options->SetUseFR(true);
    EXPECT_EQ(raised([&] { CreateFR(1); }), StartFailure + message);
}

TEST(AtolLoad, OptionalMarkingEntryPointsFailOnlyWhenUsed)
{
    kit::SettingsScope settings;
    kit::AtolStub stub(kit::AtolStub::NoMarking);
    TAtollLibraryV10 lib;
    lib.LibraryName = stub.libraryPath();
    lib.LoadAtollLibrary();
    libfptr_handle h = nullptr;
    ASSERT_EQ(lib.CreateHandle(h), 0);
    EXPECT_EQ(lib.Beep(h), 0);
    EXPECT_EQ(raised([&] { lib.BeginMarkingCodeValidation(h); }),
              QStringLiteral("Can't load procedure \"libfptr_begin_marking_code_validation\""));
    lib.DestroyHandle(h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(stub.openHandles(), 0);
}

TEST(AtolLoad, TextsDatesAndBytesCrossTheBoundary)
{
    kit::SettingsScope settings;
    kit::AtolStub stub;
    TAtollLibraryV10 lib;
    lib.LibraryName = stub.libraryPath();
    lib.LoadAtollLibrary();
    libfptr_handle h = nullptr;
    ASSERT_EQ(lib.CreateHandle(h), 0);

    // Longer than the first buffer: the second call gets the whole text.
    const QString longText = QString(2999, QChar(0x0416)) + QStringLiteral("!");
    stub.setError(7, longText);
    EXPECT_EQ(lib.ErrorDescription(h), longText);
    stub.answer("*", 65559, QStringLiteral("0012345678901234"));
    EXPECT_EQ(lib.GetParamStr(h, 65559), QStringLiteral("0012345678901234"));

    lib.SetParamStr(h, 65536, QString());
    lib.SetParamStr(h, 65631, QStringLiteral("Сыр \U0001F9C0"));
    lib.SetParamDateTime(h, 1178, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 59, 900)));
    lib.SetParamByteArray(h, 1162, QByteArray("\x01\xAB", 2));
    lib.SetNonPrintableParamByteArray(h, 1084, QByteArray("\x02", 1));
    lib.SetSingleSetting(h, QStringLiteral("Model"), QStringLiteral("500"));
    stub.answer("*", 65590, QStringLiteral("2025-01-31 23:59:58"));
    EXPECT_EQ(lib.GetParamDateTime(h, 65590), QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58)));
    ExpectInOrder(stub.journal(), {"create", "65536= ", "65631=Сыр \U0001F9C0", "1178=2024-02-29 13:45:59",
                                   "1162=#01AB", "np 1084=#02", "setting Model=500"});
    lib.DestroyHandle(h);
}

// The stand-in answers as the real driver does: a receipt state it refuses
// to break, no negative error codes, nothing scripted read after a failed
// call, and 32-bit unsigned values whole.
TEST(AtolLoad, TheStandInRefusesWhatTheDriverRefuses)
{
    kit::SettingsScope settings;
    kit::AtolStub stub;
    TAtollLibraryV10 lib;
    lib.LibraryName = stub.libraryPath();
    lib.LoadAtollLibrary();
    libfptr_handle h = nullptr;
    ASSERT_EQ(lib.CreateHandle(h), 0);

    EXPECT_NE(lib.CloseReceipt(h), 0);   // none open
    EXPECT_GT(lib.ErrorCode(h), 0);
    EXPECT_EQ(lib.OpenReceipt(h), 0);
    EXPECT_NE(lib.OpenReceipt(h), 0);    // one is open already
    EXPECT_GT(lib.ErrorCode(h), 0);
    EXPECT_TRUE(stub.receiptOpen());
    EXPECT_EQ(lib.CloseReceipt(h), 0);
    EXPECT_EQ(stub.receiptsClosed(), 1);

    stub.answer("*", fptr::ShiftNumber, QStringLiteral("4294967295"));
    EXPECT_EQ(lib.QueryData(h), 0);
    EXPECT_EQ(lib.GetParamInt(h, fptr::ShiftNumber), 4294967295u);
    stub.fail("query_data", -3, QStringLiteral("Нет связи"));
    EXPECT_NE(lib.QueryData(h), 0);
    EXPECT_EQ(lib.ErrorCode(h), 3);
    EXPECT_EQ(lib.GetParamInt(h, fptr::ShiftNumber), 0u);
    EXPECT_FALSE(lib.GetParamBool(h, fptr::DocumentClosed));
    EXPECT_EQ(lib.QueryData(h), 0);
    EXPECT_EQ(lib.GetParamInt(h, fptr::ShiftNumber), 4294967295u);
    lib.DestroyHandle(h);
}

// ---- connection

TEST_F(AtolTest, ConnectionSettingsByConnectionType)
{
    struct Case {
        TFRConnectType type;
        bool fromDriver;
        bool remote;
        bool sendOFD;
        const char *address;
        QStringList settings;
    };
    const Case cases[] = {
        {ctCOM, false, false, false, "", {"Model=500", "Port=0", "ComFile=COM3", "BaudRate=9600", "OfdChannel=0"}},
        {ctCOM, false, false, true, "", {"Model=500", "Port=0", "ComFile=COM3", "BaudRate=9600", "OfdChannel=2"}},
        {ctEthernet, false, true, false, "10.0.0.5:5555",
         {"Model=500", "Port=2", "IPAddress=10.0.0.5", "IPPort=5555", "OfdChannel=0"}},
        {ctEthernet, false, false, false, "10.0.0.5", {"Model=500", "Port=2", "IPAddress=10.0.0.5", "OfdChannel=0"}},
        {ctUSB, false, true, false, "srv:7778",
         {"Model=500", "Port=1", "RemoteServerAddr=srv:7778", "RemoteServerConnectionTimeout=4000", "OfdChannel=0"}},
        {ctBluetooth, false, false, false, "AA:BB", {"Model=500", "Port=3", "MACAddress=AA:BB", "OfdChannel=0"}},
        {ctCOM, true, true, true, "", {"OfdChannel=2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        auto fr = make(false);
        fr->FRParams.FRParamsFromDriver = c.fromDriver;
        fr->FRParams.FRConnectType = c.type;
        fr->FRParams.FRComPort = 3;
        fr->FRParams.FRComSpeed = br14400;
        fr->FRParams.UseRemoteServer = c.remote;
        fr->FRParams.TimeOut = 4000;
        fr->FRParams.SendOFD = c.sendOFD;
        fr->FRParams.ServerAdres = QString::fromLatin1(c.address);
        fr->Connect();
        QStringList expected{"create"};
        for (const QString &s : c.settings)
            expected << QStringLiteral("setting ") + s;
        expected << "apply_single_settings" << "open";
        EXPECT_EQ(stub.journal(), expected);
        EXPECT_TRUE(fr->Connected());
        fr->DisConnect();
        EXPECT_EQ(stub.openHandles(), 0);
    }
}

TEST_F(AtolTest, LastErrorText)
{
    auto fr = make();
    stub.setError(0, QStringLiteral("Ошибок нет"));
    EXPECT_EQ(fr->GetLastError(), QString());
    stub.setError(2, QStringLiteral("Нет связи"));
    EXPECT_EQ(fr->GetLastError(), QStringLiteral("Нет связи с ФР (печатающим устройством) [Нет связи] Код ошибки: 2"));
    stub.setError(7, QStringLiteral("Неверная команда"));
    EXPECT_EQ(fr->GetLastError(), QStringLiteral(" [Неверная команда] Код ошибки: 7"));
}

TEST_F(AtolTest, RefusedOpenLeavesNoHandle)
{
    auto fr = make(false);
    stub.fail("open", 2, QStringLiteral("Порт недоступен"));
    EXPECT_EQ(raised([&] { fr->Connect(); }),
              QStringLiteral("Нет связи с ФР (печатающим устройством) [Порт недоступен] Код ошибки: 2"));
    EXPECT_FALSE(fr->Connected());
    EXPECT_EQ(stub.openHandles(), 0);
    fr->Connect();
    EXPECT_TRUE(fr->Connected());
    EXPECT_EQ(stub.openHandles(), 1);
    fr.reset();
    EXPECT_EQ(stub.openHandles(), 0);
}

TEST_F(AtolTest, SharedModeDisconnectsAlsoAfterAFailure)
{
    auto fr = make(false);
    fr->FRSharedMode = true;
    fr->X();
    EXPECT_EQ(stub.openHandles(), 0);
    ExpectInOrder(stub.journal(), {"create", "open", "operator_login", "65546=1", "report", "destroy"});
    stub.fail("report", 3, QStringLiteral("Нет бумаги"));
    EXPECT_EQ(raised([&] { fr->X(); }), QStringLiteral("Нет связи с ФР (печатающим устройством) [Нет бумаги] Код ошибки: 3"));
    EXPECT_EQ(stub.openHandles(), 0);
    EXPECT_FALSE(fr->Connected());
}

TEST_F(AtolTest, DeviceOperationsNeedAConnection)
{
    auto fr = make(false);
    const QString text = QStringLiteral("Необходимо активировать подключение к ККМ");
    EXPECT_EQ(raised([&] { fr->Beep(); }), text);
    EXPECT_EQ(raised([&] { fr->CutPaper(); }), text);
    EXPECT_EQ(raised([&] { fr->X(); }), text);
    EXPECT_EQ(raised([&] { fr->PrintString(QStringLiteral("x"), false); }), text);
    EXPECT_TRUE(stub.journal().isEmpty());
    fr->Connect();
    fr->CutPaper();
    ExpectInOrder(stub.journal(), {"65552=0", "cut"});
}

TEST_F(AtolTest, CashierAndCashOperations)
{
    auto fr = make();
    fr->FRParams.KassirName = QString(70, 'K');
    fr->FRParams.KassirINN = QStringLiteral("500100732259");
    fr->CashInCome(Currency::fromString(QStringLiteral("150.5")));
    fr->CashOutCome(Currency::fromUnits(20));
    ExpectInOrder(stub.journal(), {"1021=" + QString(64, 'K'), "1203=500100732259", "operator_login", "65613=150.5",
                                   "cash_income", "operator_login", "65613=20", "cash_outcome"});
    stub.fail("operator_login", 9, QStringLiteral("Кассир не зарегистрирован"));
    EXPECT_EQ(raised([&] { fr->CashierLogin(QString()); }),
              QStringLiteral("Кассир не зарегистрирован:  [Кассир не зарегистрирован] Код ошибки: 9"));
}

TEST_F(AtolTest, ZPrintsTheChosenReportsThenClosesTheShift)
{
    auto fr = make();
    fr->UpdateFRStatus(false);
    fr->FRParams.KassirReport = true;
    fr->FRParams.OtdelReport = true;
    fr->FRParams.NalogReport = true;
    stub.clearJournal();
    stub.fail("report", 5, QStringLiteral("Отчёт недоступен"));   // the cashier report's refusal is not an error
    fr->Z();
    QStringList reports;
    for (const QString &e : stub.journal())
        if (e.startsWith(QLatin1String("65546=")))
            reports << e.mid(6);
    EXPECT_EQ(reports, (QStringList{"10", "9", "0"}));
    ExpectInOrder(stub.journal(), {"65546=0", "report", "check_document_closed"});
}

// ---- status

TEST_F(AtolTest, StatusFromTheDevice)
{
    struct Case {
        const char *name;
        int shiftState, shiftNumber, model, receipt;
        bool fromZero;
        bool opened, expired;
        int session, check;
    };
    const Case cases[] = {
        {"expired shift", 2, 4, 57, 12, false, true, true, 4, 12},
        {"closed shift, number 0", 0, 0, 57, 12, false, false, false, 1, 12},
        {"model 93", 1, 4, 93, 12, false, true, false, 4, 13},
        {"numbering from zero", 1, 4, 57, 12, true, true, false, 4, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stub.reset();
        auto fr = make();
        fr->FRParams.CheckNumberFromZero = c.fromZero;
        stub.answer("query_data:0", 65592, QString::number(c.shiftState));
        stub.answer("query_data:0", 65599, QString::number(c.shiftNumber));
        stub.answer("query_data:0", 65544, QString::number(c.model));
        stub.answer("*", 65597, QString::number(c.receipt));
        fr->UpdateFRStatus(false);
        EXPECT_EQ(fr->Status.SessionOpened, c.opened);
        EXPECT_EQ(fr->Status.is24hoursOver, c.expired);
        EXPECT_EQ(fr->Status.SessionNumber, c.session);
        EXPECT_EQ(fr->Status.CheckNumber, c.check);
    }
}

TEST_F(AtolTest, UnsentDocumentsCountOnceTheOldestIsAnHourOld)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    DateTimeUtils::SetTestNow(now);
    for (int minutes : {30, 61}) {
        SCOPED_TRACE(minutes);
        stub.reset();
        auto fr = make();
        stub.answer("fn_query_data:1", 65625, QStringLiteral("5"));
        stub.answer("fn_query_data:1", 65590, now.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        fr->UpdateFRStatus(false);
        EXPECT_EQ(fr->Status.OFDNonSendedDocs, minutes < 60 ? 0 : 5);
    }
    DateTimeUtils::SetTestNow(QDateTime());
}

TEST_F(AtolTest, FiscalStorageAnswers)
{
    auto fr = make();
    stub.answer("query_data:0", 65559, QStringLiteral("00106700123456"));
    stub.answer("fn_query_data:2", 65559, QStringLiteral(" 9999078900001234 "));
    stub.answer("fn_query_data:9", 1018, QStringLiteral("7701234567"));
    stub.answer("fn_query_data:9", 1062, QStringLiteral("6"));   // simplified, both kinds
    stub.answer("fn_query_data:8", 65590, QStringLiteral("2027-05-01 00:00:00"));
    fr->UpdateFRStatus(false);
    EXPECT_EQ(fr->Status.FRSerial.FRSerialNumber, QStringLiteral("00106700123456"));
    EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("9999078900001234"));
    EXPECT_EQ(fr->Status.INN, QStringLiteral("7701234567"));
    EXPECT_TRUE(fr->Status.isRegisteredToSNO(1));
    EXPECT_TRUE(fr->Status.isRegisteredToSNO(2));
    EXPECT_FALSE(fr->Status.isRegisteredToSNO(0));
    EXPECT_EQ(fr->Status.FNExpireDate, QDateTime(QDate(2027, 5, 1), QTime(0, 0)));

    // Without a fiscalised storage nothing of it is asked, and what was read stays.
    stub.answer("query_data:0", 65707, QStringLiteral("0"));
    stub.clearJournal();
    fr->UpdateFRStatus(false);
    EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("-"));
    EXPECT_EQ(fr->Status.INN, QStringLiteral("7701234567"));
    EXPECT_FALSE(stub.journal().contains(QStringLiteral("65622=2")));
}

TEST_F(AtolTest, RefusedStorageQueriesKeepWhatWasReadAndSayWhy)
{
    auto fr = make();
    stub.answer("fn_query_data:2", 65559, QStringLiteral("9999078900001234"));
    stub.answer("fn_query_data:9", 1018, QStringLiteral("7701234567"));
    stub.answer("fn_query_data:9", 1062, QStringLiteral("6"));
    stub.answer("fn_query_data:8", 65590, QStringLiteral("2027-05-01 00:00:00"));
    fr->UpdateFRStatus(false);
    ASSERT_EQ(fr->Status.INN, QStringLiteral("7701234567"));

    QStringList logged;
    SetLogObserver([&](TLogType, const QString &message, const QString &) { logged << message; });
    stub.fail("fn_query_data", 235, QStringLiteral("Ошибка ФН"), -1);
    fr->UpdateFRStatus(false);
    SetLogObserver(nullptr);
    EXPECT_EQ(fr->Status.FRSerial.FNSerialNumber, QStringLiteral("9999078900001234"));
    EXPECT_EQ(fr->Status.INN, QStringLiteral("7701234567"));
    EXPECT_TRUE(fr->Status.isRegisteredToSNO(1));
    EXPECT_TRUE(fr->Status.isRegisteredToSNO(2));
    EXPECT_EQ(fr->Status.FNExpireDate, QDateTime(QDate(2027, 5, 1), QTime(0, 0)));
    EXPECT_TRUE(logged.filter(QStringLiteral("Не прочитаны регистрационные данные ФН: ")).size() == 1 &&
                logged.filter(QStringLiteral("Ошибка ФН")).size() == 4)
        << logged.join('\n').toStdString();
}

TEST_F(AtolTest, StatusReadCancelsAReceiptLeftOpen)
{
    auto fr = make();
    fr->UpdateFRStatus(true);
    EXPECT_FALSE(stub.journal().contains(QStringLiteral("cancel_receipt")));
    stub.fail("registration", 2, QStringLiteral("Нет связи"));
    TCheck c;
    auto r = std::make_unique<TCheckRow>();
    r->Product.Cod = 1;
    r->Product.ShortName = QStringLiteral("Хлеб");
    r->SetPrice(Currency::fromUnits(10));
    r->SetQuantity(1);
    c.AddRow(r.release());
    EXPECT_THROW(fr->PrintCheck(c), std::runtime_error);
    EXPECT_TRUE(stub.receiptOpen());
    fr->UpdateFRStatus(true);
    EXPECT_FALSE(stub.receiptOpen());
    EXPECT_TRUE(store.saved.empty());
}

TEST_F(AtolTest, FailedMainQueryLeavesTheBaseStatus)
{
    auto fr = make();
    stub.fail("query_data", 2, QStringLiteral("Нет связи"));
    EXPECT_THROW(fr->UpdateFRStatus(false), std::runtime_error);
    EXPECT_TRUE(fr->Status.SessionOpened);   // the base defaults
    EXPECT_EQ(fr->Status.CheckNumber, 1);
}

} // namespace
