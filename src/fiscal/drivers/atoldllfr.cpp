/*
 * Drives an ATOL cash register through the libfptr10 library, loaded at construction and unloaded
 * at destruction. An operation makes sure of a handle, sets parameters on it, makes the library
 * call, reads answers back as parameters and turns an error code into an exception. In shared mode
 * the outermost SharedScope opens the connection and closes it; otherwise Connect must have run
 * before. Status, filled by UpdateFRStatus, steers later steps such as CheckReceiptClosed.
 */
#include "fiscal/drivers/atoldllfr.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "fiscal/drivers/atollibraryv10.h"
#include "fiscal/drivers/libfptr10.h"

#include <QCoreApplication>
#include <QThread>
#include <stdexcept>

namespace {

// Rates without a text of their own take a neighbouring one: 14400 gives 9600, 56000 gives 57600
// and 256000 gives 115200.
QString baudRateText(TBaudRate rate)
{
    switch (rate) {
    case br2400: return QStringLiteral("2400");
    case br4800: return QStringLiteral("4800");
    case br9600:
    case br14400: return QStringLiteral("9600");
    case br19200: return QStringLiteral("19200");
    case br38400: return QStringLiteral("38400");
    case br56000:
    case br57600: return QStringLiteral("57600");
    case br115200:
    case br128000:
    case br256000: return QStringLiteral("115200");
    }
    return QStringLiteral("9600");
}

} // namespace

// Scopes nest by m_sharedDepth: Z holds one while PrintDepartmentReport takes another, so the
// depth goes 1, 2, 1 and the device is opened once. Outside shared mode, or with needed false,
// nothing is opened here and a handle must already exist.
TAtolDLLFR::SharedScope::SharedScope(TAtolDLLFR &fr, bool needed)
    : m_fr(fr)
{
    if (needed && fr.FRSharedMode) {
        m_active = true;
        if (fr.m_sharedDepth++ == 0) {
            try {
                fr.Connect();
            } catch (...) {
                // A destructor does not run for an object whose constructor threw, so the count
                // and the connection are undone by hand.
                fr.m_sharedDepth = 0;
                fr.DisConnect();
                throw;
            }
        }
    }
    // Never a library call on no handle: the library would not survive it.
    fr.requireHandle();
}

TAtolDLLFR::SharedScope::~SharedScope()
{
    // An inactive scope touches neither the count nor the connection.
    if (m_active && --m_fr.m_sharedDepth == 0)
        m_fr.DisConnect();
}

TAtolDLLFR::TAtolDLLFR(int FRNum)
    : TFR(FRNum)
{
    try {
        FLibrary = std::make_unique<TAtollLibraryV10>();
        FLibrary->LibraryName = Options->RealPath() + QStringLiteral("DRIVERS/libfptr10.so");
        FLibrary->LoadAtollLibrary();
    } catch (const std::exception &e) {
        throw std::runtime_error(QStringLiteral("Ошибка запуска драйвера АТОЛ v10\r").toStdString() + e.what());
    }
}

TAtolDLLFR::~TAtolDLLFR()
{
    // An exception leaving a destructor would end the program, so it stops here. The disconnect
    // comes before Unload because destroying the handle needs the loaded library.
    try {
        if (fConnected || FHandle)
            DisConnect();
    } catch (...) {
    }
    fConnected = false;
    FLibrary->Unload();
}

QString TAtolDLLFR::UnconfirmedMark()
{
    return QStringLiteral("FRUNCONFIRMED:");
}

// Does nothing while connected. Otherwise the order is handle, settings, ApplySingleSettings,
// Open; fConnected turns true only after Open succeeds, so after a failure the next call starts
// anew.
void TAtolDLLFR::Connect()
{
    if (fConnected)
        return;
    // A handle left by a failed open goes first, so none stays open.
    if (FHandle)
        lib().DestroyHandle(FHandle);
    if (lib().CreateHandle(FHandle) != 0) {
        FHandle = nullptr;
        throw EAtollLibrary(QStringLiteral("Error create handle"));
    }
    auto set = [this](const char *key, const QString &value) {
        lib().SetSingleSetting(FHandle, QLatin1String(key), value);
    };
    // With FRParamsFromDriver set, neither the model nor the connection settings are passed;
    // OfdChannel is passed either way.
    if (!FRParams.FRParamsFromDriver) {
        set("Model", QStringLiteral("500"));
        switch (FRParams.FRConnectType) {
        case ctCOM:
            set("Port", QStringLiteral("0"));
            set("ComFile", QStringLiteral("COM") + QString::number(FRParams.FRComPort));
            set("BaudRate", baudRateText(FRParams.FRComSpeed));
            break;
        case ctEthernet: {
            QString host;
            int port = 0;
            SplitAddressPort(FRParams.ServerAdres, host, port);
            set("Port", QStringLiteral("2"));
            set("IPAddress", host);
            // When the address yields no port above 0, IPPort is not passed.
            if (port > 0)
                set("IPPort", QString::number(port));
            break;
        }
        case ctUSB:
            set("Port", QStringLiteral("1"));
            break;
        case ctBluetooth:
            set("Port", QStringLiteral("3"));
            set("MACAddress", FRParams.ServerAdres);
            break;
        }
        // ServerAdres depends on the connection type: the device's host for Ethernet, its MAC
        // address for Bluetooth, the remote server for COM and USB.
        if (FRParams.UseRemoteServer && (FRParams.FRConnectType == ctCOM || FRParams.FRConnectType == ctUSB)) {
            set("RemoteServerAddr", FRParams.ServerAdres);
            set("RemoteServerConnectionTimeout", QString::number(FRParams.TimeOut));
        }
    }
    set("OfdChannel", FRParams.SendOFD ? QStringLiteral("2") : QStringLiteral("0"));
    lib().ApplySingleSettings(FHandle);
    if (lib().Open(FHandle) != 0) {
        // The error text is read through the handle, so it must be fetched before the handle is
        // destroyed.
        const QString text = GetLastError();
        lib().DestroyHandle(FHandle);
        throw std::runtime_error(text.toStdString());
    }
    fConnected = true;
}

// Without a loaded library or a handle this only clears fConnected, so it can follow a failed
// Connect.
void TAtolDLLFR::DisConnect()
{
    if (FLibrary && FLibrary->Loaded() && FHandle)
        lib().DestroyHandle(FHandle);
    fConnected = false;
}

// Empty without a handle or an error. Codes 1 to 4 get the prefix about the lost connection; code
// 5 gives only the description in brackets and the number.
QString TAtolDLLFR::GetLastError()
{
    if (!FLibrary || !FLibrary->Loaded() || !FHandle)
        return QString();
    const int code = lib().ErrorCode(FHandle);
    if (code <= 0)
        return QString();
    const QString prefix = code <= 4 ? QStringLiteral("Нет связи с ФР (печатающим устройством)") : QString();
    return prefix + QStringLiteral(" [") + lib().ErrorDescription(FHandle) + QStringLiteral("] Код ошибки: ") +
           QString::number(code);
}

// Returns true or throws, so callers need not test it. It judges by a call's return value, while
// CheckLastError asks the library for its error code.
bool TAtolDLLFR::CheckResult(int aResult)
{
    if (aResult != 0)
        RaiseError(QString());
    return true;
}

// Serves calls whose return value is dropped, such as Beep and Cut. Without a handle the code is 0
// and nothing is raised.
int TAtolDLLFR::CheckLastError()
{
    const int code = FHandle ? lib().ErrorCode(FHandle) : 0;
    if (code != 0)
        RaiseError(lib().ErrorDescription(FHandle));
    return code;
}

void TAtolDLLFR::RaiseError(const QString &aText)
{
    // Read first, while the library still holds the error of the failed call.
    const QString last = GetLastError();
    const QString text = aText.isEmpty() ? last : aText + QStringLiteral(": ") + last;
    throw std::runtime_error(text.toStdString());
}

void TAtolDLLFR::requireHandle()
{
    if (!FLibrary || !FLibrary->Loaded() || !FHandle)
        throw std::runtime_error("Необходимо активировать подключение к ККМ");
}

// The argument is ignored: the name comes from FRParams, else from the current receipt. Without a
// name no INN is sent either, but the login call is still made.
void TAtolDLLFR::CashierLogin(const QString &)
{
    // Without a handle there is no device to log in to.
    if (!FLibrary || !FLibrary->Loaded() || !FHandle)
        return;
    const QString name = !FRParams.KassirName.isEmpty() ? FRParams.KassirName : Check->Kassir;
    if (!name.isEmpty()) {
        lib().SetParamStr(FHandle, fptr::TagCashier, name.left(64));
        const QString inn = !FRParams.KassirINN.isEmpty() ? FRParams.KassirINN : Check->KassirINN;
        if (!inn.isEmpty())
            lib().SetParamStr(FHandle, fptr::TagCashierINN, inn);
    }
    lib().OperatorLogin(FHandle);
    CheckLastError();
}

// Settles the last document after an operation: a closed but unprinted one is printed on, one that
// did not close is cancelled. Without a fiscal storage in Status nothing is checked; only the full
// UpdateFRStatus reads that flag anew.
void TAtolDLLFR::CheckReceiptClosed()
{
    if (!Status.isFNPresent)
        return;
    CheckResult(lib().CheckDocumentClosed(FHandle));
    if (lib().GetParamBool(FHandle, fptr::DocumentClosed)) {
        if (!lib().GetParamBool(FHandle, fptr::DocumentPrinted))
            CheckResult(lib().ContinuePrint(FHandle));
    } else {
        CheckResult(lib().CancelReceipt(FHandle));
    }
}

// The fast form asks for the shift and receipt states only and keeps the other device fields; the
// full one also reads the device, paper and storage. Answers gather in a copy, so a failed main
// query throws before any of them reaches Status.
void TAtolDLLFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    requireHandle();
    TFRStatus s = Status;
    auto &L = lib();
    int shiftState = 0, shiftNumber = 0, receiptNumber = 0, openReceipt = 0;
    if (aFastUpdate) {
        // The data type is set before QueryData, and its answers are read before the next query is
        // made.
        L.SetParamInt(FHandle, fptr::DataType, fptr::DT_SHIFT_STATE);
        CheckResult(L.QueryData(FHandle));
        shiftState = L.GetParamInt(FHandle, fptr::ShiftState);
        shiftNumber = L.GetParamInt(FHandle, fptr::ShiftNumber);
        L.SetParamInt(FHandle, fptr::DataType, fptr::DT_RECEIPT_STATE);
        CheckResult(L.QueryData(FHandle));
        receiptNumber = L.GetParamInt(FHandle, fptr::ReceiptNumber);
        openReceipt = L.GetParamInt(FHandle, fptr::ReceiptType);
    } else {
        L.SetParamInt(FHandle, fptr::DataType, fptr::DT_STATUS);
        CheckResult(L.QueryData(FHandle));
        s.LogicalNumber = L.GetParamInt(FHandle, fptr::LogicalNumber);
        shiftState = L.GetParamInt(FHandle, fptr::ShiftState);
        s.ModelNumber = L.GetParamInt(FHandle, fptr::ModelCode);
        receiptNumber = L.GetParamInt(FHandle, fptr::ReceiptNumber);
        shiftNumber = L.GetParamInt(FHandle, fptr::ShiftNumber);
        openReceipt = L.GetParamInt(FHandle, fptr::ReceiptType);
        s.isFiscal = L.GetParamBool(FHandle, fptr::Fiscal);
        const bool fnFiscal = L.GetParamBool(FHandle, fptr::FnFiscal);
        s.isFNPresent = fnFiscal;
        s.OutOfPaper = !L.GetParamBool(FHandle, fptr::ReceiptPaperPresent);
        s.CoverOpened = L.GetParamBool(FHandle, fptr::CoverOpened);
        s.PrinterConnectionFailed = L.GetParamBool(FHandle, fptr::PrinterConnectionLost);
        s.PrinterMechanismError = L.GetParamBool(FHandle, fptr::PrinterError);
        s.PrinterCutMechanismError = L.GetParamBool(FHandle, fptr::CutError);
        s.PrinterOverheatError = L.GetParamBool(FHandle, fptr::PrinterOverheat);
        s.KKMDateTime = L.GetParamDateTime(FHandle, fptr::DateTime);
        // Taken before the storage queries: after FNDT_FN_INFO the same parameter holds the
        // storage's number.
        s.FRSerial.FRSerialNumber = L.GetParamStr(FHandle, fptr::DeviceSerial);
        // A storage query the library refuses answers nothing: what was read
        // before stays, and the log says why.
        auto refused = [](const QString &what, const std::exception &e) {
            Log().Warn(what + QString::fromUtf8(e.what()), QStringLiteral("UpdateFRStatus"));
        };
        if (fnFiscal) {
            try {
                L.SetParamInt(FHandle, fptr::FnDataType, fptr::FNDT_FN_INFO);
                CheckResult(L.fnQueryData(FHandle));
                s.FRSerial.FNSerialNumber = L.GetParamStr(FHandle, fptr::DeviceSerial).trimmed();
            } catch (const std::exception &e) {
                refused(QStringLiteral("Не прочитан номер ФН: "), e);
            }
            try {
                L.SetParamInt(FHandle, fptr::FnDataType, fptr::FNDT_REG_INFO);
                CheckResult(L.fnQueryData(FHandle));
                const QString inn = L.GetParamStr(FHandle, fptr::TagUserINN);
                const int systems = L.GetParamInt(FHandle, fptr::TagTaxSystems);
                s.INN = inn;
                // Bit i of the mask stands for tax system i: a mask of 5 (binary 101) sets 0 and 2
                // and clears the other four.
                for (int i = 0; i <= 5; ++i)
                    s.SetSNO(i, (systems >> i) & 1);
            } catch (const std::exception &e) {
                refused(QStringLiteral("Не прочитаны регистрационные данные ФН: "), e);
            }
            try {
                L.SetParamInt(FHandle, fptr::FnDataType, fptr::FNDT_VALIDITY);
                CheckResult(L.fnQueryData(FHandle));
                s.FNExpireDate = L.GetParamDateTime(FHandle, fptr::DateTime);
            } catch (const std::exception &e) {
                refused(QStringLiteral("Не прочитан срок действия ФН: "), e);
            }
        } else {
            s.FRSerial.FNSerialNumber = QStringLiteral("-");
        }
        // This query is made without a fiscal storage too, but then a refusal is not logged.
        try {
            L.SetParamInt(FHandle, fptr::FnDataType, fptr::FNDT_OFD_EXCHANGE_STATUS);
            CheckResult(L.fnQueryData(FHandle));
            const int count = L.GetParamInt(FHandle, fptr::DocumentsCount);
            // Three documents count as 0 when the oldest is 1800 seconds old and as 3 when it is
            // 7200; an invalid date gives 0.
            const QDateTime first = L.GetParamDateTime(FHandle, fptr::DateTime);
            // Unsent documents count once the oldest is an hour old.
            s.OFDNonSendedDocs =
                count > 0 && (!first.isValid() || first.secsTo(DateTimeUtils::Now()) < 3600) ? 0 : count;
        } catch (const std::exception &e) {
            if (fnFiscal)
                refused(QStringLiteral("Не прочитано состояние обмена с ОФД: "), e);
        }
    }
    // The fast form cancels an open receipt as well, so a status update in the middle of a receipt
    // would lose it. The result is not checked.
    if (openReceipt != 0)
        L.CancelReceipt(FHandle);
    // A receipt number of 41 gives 42 for model 93 or with CheckNumberFromZero, else 41.
    s.CheckNumber = receiptNumber + ((s.ModelNumber == 93 || FRParams.CheckNumberFromZero) ? 1 : 0);
    s.SessionNumber = shiftNumber == 0 ? 1 : shiftNumber;
    s.is24hoursOver = shiftState == fptr::SS_EXPIRED;
    // An expired shift is still open until it is closed, so both flags are true for it.
    s.SessionOpened = shiftState == fptr::SS_OPENED || shiftState == fptr::SS_EXPIRED;
    // The fast queries read no device clock, so the computer's time is taken.
    if (aFastUpdate)
        s.KKMDateTime = DateTimeUtils::Now();
    QCoreApplication *app = QCoreApplication::instance();
    // Status is written on the application's thread. A worker blocks until that thread has handled
    // the call, which keeps s, captured by reference, alive; the same blocking call made from the
    // application's own thread would deadlock, hence the direct assignment.
    if (!app || QThread::currentThread() == app->thread())
        Status = s;
    else
        QMetaObject::invokeMethod(app, [this, &s] { Status = s; }, Qt::BlockingQueuedConnection);
}

// With ignoreResult only the report's own error is dropped; CheckReceiptClosed can still throw.
void TAtolDLLFR::report(int type, bool checkClosed, bool ignoreResult)
{
    lib().SetParamInt(FHandle, fptr::ReportType, type);
    const int r = lib().Report(FHandle);
    if (!ignoreResult)
        CheckResult(r);
    if (checkClosed)
        CheckReceiptClosed();
}

void TAtolDLLFR::ShowProperties()
{
    SharedScope scope(*this);
    // Only -1 counts as a failure.
    if (lib().ShowProperties(FHandle, fptr::GUI_PARENT_NATIVE, nullptr) == -1)
        RaiseError(QString());
}

void TAtolDLLFR::X()
{
    SharedScope scope(*this);
    CashierLogin(QString());
    report(fptr::RT_X, false);
}

// The extra reports come before the shift is closed. A failed department report throws and leaves
// the shift open, while a refused cashier report does not stop the closing.
void TAtolDLLFR::Z()
{
    SharedScope scope(*this);
    if (FRParams.KassirReport)
        PrintCashierReport();
    if (FRParams.NalogReport)
        PrintTaxReport();
    if (FRParams.OtdelReport)
        PrintDepartmentReport();
    CashierLogin(QString());
    report(fptr::RT_CLOSE_SHIFT, true);
}

void TAtolDLLFR::CashInCome(Currency aSumma)
{
    SharedScope scope(*this);
    CashierLogin(QString());
    lib().SetParamDouble(FHandle, fptr::Sum, aSumma.toDouble());
    // A refusal by the device throws, so a normal return means the library accepted the sum.
    CheckResult(lib().CashIncome(FHandle));
}

void TAtolDLLFR::CashOutCome(Currency aSumma)
{
    SharedScope scope(*this);
    CashierLogin(QString());
    lib().SetParamDouble(FHandle, fptr::Sum, aSumma.toDouble());
    CheckResult(lib().CashOutcome(FHandle));
}

bool TAtolDLLFR::OpenSession()
{
    SharedScope scope(*this);
    CashierLogin(QString());
    CheckResult(lib().OpenShift(FHandle));
    // Opening a shift makes a document of its own, which may still have to be printed on.
    CheckReceiptClosed();
    return true;
}

bool TAtolDLLFR::NewDocument()
{
    return true;
}

void TAtolDLLFR::PrintOFDStatus()
{
    SharedScope scope(*this);
    report(fptr::RT_OFD_TEST, false);
}

// Takes no SharedScope, so in shared mode it works only while a handle is already there, for
// example inside an outer scope. The same holds for PrintHeader, CutPaper and ContinuePrint.
void TAtolDLLFR::Beep()
{
    requireHandle();
    lib().Beep(FHandle);
    CheckLastError();
}

void TAtolDLLFR::OpenDrawer()
{
    SharedScope scope(*this);
    CheckResult(lib().OpenDrawer(FHandle));
}

bool TAtolDLLFR::PrintHeader()
{
    requireHandle();
    lib().PrintCliche(FHandle);
    CheckLastError();
    return true;
}

void TAtolDLLFR::CutPaper()
{
    requireHandle();
    lib().SetParamInt(FHandle, fptr::CutType, fptr::CT_FULL);
    lib().Cut(FHandle);
    CheckLastError();
}

void TAtolDLLFR::PrintTaxReport() {}

void TAtolDLLFR::PrintDepartmentReport()
{
    SharedScope scope(*this);
    CashierLogin(QString());
    report(fptr::RT_DEPARTMENTS, false);
}

void TAtolDLLFR::PrintCashierReport()
{
    SharedScope scope(*this);
    CashierLogin(QString());
    // The last argument drops the report's error, so that Z can go on.
    report(fptr::RT_OPERATORS, false, true);
}

void TAtolDLLFR::PrintOFDExchangeStatus()
{
    SharedScope scope(*this);
    // Unlike PrintOFDStatus, this one settles the printed document afterwards.
    report(fptr::RT_OFD_EXCHANGE_STATUS, true);
}

bool TAtolDLLFR::ContinuePrint()
{
    requireHandle();
    // Resumes a document whose printing was interrupted; a refusal throws, so false is never
    // returned.
    CheckResult(lib().ContinuePrint(FHandle));
    return true;
}
