/*
 * Drives a fiscal register through an HTTP server that takes JSON. Receipts, reports, cash
 * movements and text go as tasks posted under a UUID and then polled by that UUID, while device
 * lookup, activation and status use direct operations. SendTask joins posting and polling, and
 * RunTask turns its failure into an exception; PrintCheck calls the two halves itself because it
 * keeps the UUID in the check between attempts. The methods share one Rest object, cleared by
 * Prepare before a request is set up, and fLastError, which is filled before RaiseError is called.
 * The constructor has to find the device id first, since activation and later requests depend on
 * it.
 */
#include "fiscal/drivers/atolwebfr.h"

#include "catalog/pay.h"
#include "core/barcodeutils.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/restdatamodule.h"
#include "core/settings/options.h"
#include "core/utils.h"
#include "fiscal/drivers/driverjson.h"
#include "fiscal/egaisslip.h"
#include "fiscal/drivers/statushandoff.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <stdexcept>

using json = nlohmann::ordered_json;
using namespace driverjson;

namespace {

const QString Tag = QStringLiteral("TAtolWebFR");
const QString BadReply = QStringLiteral("Неверный формат ответа сервера");
const QString NoTaskResult = QStringLiteral("Сервер ККТ завершил задание без результата: состояние чека неизвестно, проверьте последний чек на ККТ");

// The raw value counts ten-thousandths: raw 1234500 goes out as 123.45.
double amount(Currency c) { return double(c.raw()) / 10000.0; }

// False means the field is missing or not a boolean, and out then keeps its old value, so a caller
// can tell a bad reply from a real false.
bool readBool(const json &o, const char *name, bool &out)
{
    const json *v = member(o, name);
    if (!v || !v->is_boolean())
        return false;
    out = v->get<bool>();
    return true;
}
bool readInt(const json &o, const char *name, int &out)
{
    const json *v = member(o, name);
    if (!v || !v->is_number_integer())
        return false;
    // Compared in 64 bits before narrowing: 2147483648 is refused instead of becoming a negative
    // int.
    const long long n = v->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX)
        return false;
    out = int(n);
    return true;
}

// In shared mode the operation connects first and disconnects at the end.
class SharedConnection {
public:
    SharedConnection(TFR &fr, bool active) : m_fr(fr), m_active(active)
    {
        // If Connect throws here, the guard was never fully built, so its destructor does not run
        // and no DisConnect follows.
        if (m_active)
            m_fr.Connect();
    }
    ~SharedConnection()
    {
        if (m_active) {
            // The destructor may run while another exception is unwinding; one more leaving it
            // would terminate the program, so a failed disconnect is swallowed and the first error
            // survives.
            try {
                m_fr.DisConnect();
            } catch (...) {
            }
        }
    }

private:
    TFR &m_fr;
    // Fixed at construction, so connect and disconnect stay paired even if the mode setting
    // changes during the operation.
    bool m_active;
};

} // namespace

// Throws when the device list can't be read or doesn't hold the configured device, so a
// constructed object has taken its DeviceID from the server. The request for the list goes out
// while DeviceID is still empty, which is why Prepare can leave that parameter out.
TAtolWebFR::TAtolWebFR(int FRNum) : TFR(FRNum)
{
    Rest = std::make_unique<TRestDataModule>();
    Rest->SetBaseURL(FRParams.ServerAdres);
    Rest->SetContentType(QStringLiteral("application/json"));
    Rest->SetResource(QString());
    Rest->SetTimeout(FRParams.TimeOut);
    json devices;
    if (!SendOperation(QStringLiteral("devices"), false, devices))
        RaiseError(QStringLiteral("Ошибка запроса списка устройств с сервера:") + fLastError);
    // The configured number counts from 1, the array from 0: number 1 picks devices[0]. Zero and
    // negative numbers are refused before the cast to size_t, which would turn a negative one into
    // a huge size.
    const int n = FRParams.FRDriverDeviceNumber;
    if (!devices.is_array() || n < 1 || devices.size() < size_t(n)) {
        if (!devices.is_array())
            fLastError = BadReply;
        RaiseError(QStringLiteral("В драйвере не настроено устройство с номером ") + QString::number(n));
    }
    const json *id = member(devices[size_t(n - 1)], "id");
    if (!id || !(id->is_string() || id->is_number_integer())) {
        fLastError = BadReply;
        RaiseError(QStringLiteral("В драйвере не настроено устройство с номером ") + QString::number(n));
    }
    DeviceID = text(*id);
}

TAtolWebFR::~TAtolWebFR()
{
    DisConnect();
}

// Never returns normally. Callers rely on that and go on to use values they have just found bad,
// as BuildCheckTask does with a null type name, so an override must throw too. Set fLastError
// before the call if the message should carry the cause.
void TAtolWebFR::RaiseError(const QString &aText)
{
    throw std::runtime_error(utf8(aText + QStringLiteral(": ") + GetLastError()));
}

// Gives "code: description", or an empty string when either field is missing. WaitRequestResult
// checks for the empty case so as not to overwrite fLastError with nothing.
QString TAtolWebFR::FormatError(const json &aErrorObject)
{
    const json *code = member(aErrorObject, "code");
    const json *description = member(aErrorObject, "description");
    if (!code || !description)
        return QString();
    return text(*code) + QStringLiteral(": ") + text(*description);
}

// Rest is reused between requests, so the body of a posted task would otherwise still be there for
// the next GET. Call this before setting the method, resource or body.
void TAtolWebFR::Prepare()
{
    Rest->ClearParameters();
    Rest->ClearBody();
    if (!DeviceID.isEmpty())
        Rest->AddParameter(QStringLiteral("deviceID"), DeviceID, TRESTRequestParameterKind::pkURLSEGMENT);
}

// On success aValue receives the reply, or JSON null if the server sent no JSON. On failure aValue
// is left alone, and fLastError changes only if the reply carries an error member.
bool TAtolWebFR::SendOperation(const QString &aPath, bool aPost, json &aValue)
{
    Prepare();
    Rest->SetMethod(aPost ? TRESTRequestMethod::rmPOST : TRESTRequestMethod::rmGET);
    Rest->SetResource(QStringLiteral("/api/v2/") + aPath);
    Rest->Execute();
    if (Rest->isSuccess()) {
        const json *v = Rest->JSONValue();
        aValue = v ? *v : json();
        return true;
    }
    Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
    if (const json *v = Rest->JSONValue(); v && member(*v, "error"))
        fLastError = FormatError((*v)["error"]);
    return false;
}

// True means that the server accepted the task, not that it was carried out; the outcome comes
// from WaitRequestResult with the same UUID.
bool TAtolWebFR::PostTask(const QString &aUUID, const json &aTask)
{
    Prepare();
    json wrapper;
    wrapper["uuid"] = utf8(aUUID);
    // The server takes a list of tasks. One is sent per UUID, which is why ReadTaskEntry looks at
    // the first result alone.
    wrapper["request"] = json::array({aTask});
    Rest->SetMethod(TRESTRequestMethod::rmPOST);
    Rest->SetBody(wrapper);
    Log().Info(QStringLiteral("Отправляем:") + QString::fromStdString(wrapper.dump()), Tag);
    Rest->SetResource(QStringLiteral("/api/v2/requests"));
    Rest->Execute();
    if (Rest->isSuccess())
        return true;
    Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
    if (const json *v = Rest->JSONValue(); v && member(*v, "error"))
        fLastError = FormatError((*v)["error"]);
    return false;
}

// Polls until the task ends. Error is the server's own verdict on the task, and NotFound means it
// does not know the UUID. Failed covers an unsuccessful request, an unreadable reply and a
// timeout, where the task may still have been carried out. PrintCheck depends on this split: it
// drops the id on Error but keeps it on Failed.
TAtolWebFR::TaskEnd TAtolWebFR::WaitRequestResult(const QString &aUUID, json &aResult)
{
    Prepare();
    Rest->SetResource(QStringLiteral("/api/v2/requests/") + aUUID);
    Rest->SetMethod(TRESTRequestMethod::rmGET);
    Log().Info(QStringLiteral("Отправляем:") + Rest->FullRequestURL(), Tag);
    QElapsedTimer watch;
    watch.start();
    aResult = json();
    for (;;) {
        Rest->Execute();
        Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
        // Tested before the general failure check, which would report a 404 as Failed and stop
        // PrintCheck from posting a lost task again.
        if (Rest->StatusCode() == 404)
            return TaskEnd::NotFound;
        if (!Rest->isSuccess())
            return TaskEnd::Failed;
        // A successful reply without JSON counts as not finished yet, and so does a status other
        // than "ready" or "error"; both lead to another round.
        if (const json *reply = Rest->JSONValue()) {
            QString status, error;
            if (!ReadTaskEntry(*reply, status, aResult, error)) {
                fLastError = BadReply;
                return TaskEnd::Failed;
            }
            if (status == QLatin1String("ready"))
                return TaskEnd::Ready;
            if (status == QLatin1String("error")) {
                if (!error.isEmpty())
                    fLastError = error;
                return TaskEnd::Error;
            }
        }
        // The limit is checked after the pause, so at least one request is made and the wait can
        // overrun. With TimeOut 700 and instant replies, the polls come at about 0 and 500 ms and
        // the wait ends at about 1000 ms. A TimeOut of zero or less means no limit.
        QThread::msleep(500);
        if (FRParams.TimeOut > 0 && watch.elapsed() > FRParams.TimeOut)
            return TaskEnd::Failed;
    }
}

// False means that the reply lacks a usable first entry. A missing status is not an error here:
// aStatus comes back empty and the caller keeps polling.
bool TAtolWebFR::ReadTaskEntry(const json &aReply, QString &aStatus, json &aResult, QString &aError)
{
    const json *results = member(aReply, "results");
    if (!results || !results->is_array() || results->empty() || !(*results)[0].is_object())
        return false;
    const json &entry = (*results)[0];
    const json *status = member(entry, "status");
    aStatus = status && status->is_string() ? text(*status) : QString();
    // Reset first, so a result from an earlier poll can't remain. Null then means that the entry
    // had no result, which PrintCheck and SendCRPT test for.
    aResult = json();
    if (const json *r = member(entry, "result"))
        aResult = *r;
    aError.clear();
    if (const json *e = member(entry, "error"))
        aError = FormatError(*e);
    return true;
}

// The UUID lives only for this call, so a task whose wait failed can't be asked about afterwards.
// Receipts need that second question and therefore don't go through here. fLastError is cleared
// first, so an old message is not reported for this task.
bool TAtolWebFR::SendTask(const json &aTask, json &aResult)
{
    fLastError.clear();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    if (!PostTask(id, aTask))
        return false;
    return WaitRequestResult(id, aResult) == TaskEnd::Ready;
}

// For tasks where only success matters: the result is dropped, and a task that is ready without a
// result passes.
void TAtolWebFR::RunTask(const json &aTask, const QString &aFailure)
{
    json result;
    if (!SendTask(aTask, result))
        RaiseError(aFailure);
}

// The name and the INN are chosen separately, each from the settings first and from the check when
// the setting is empty. With no INN in either place, vatin is left out rather than sent empty.
json TAtolWebFR::GetOperator(const TCheck &aCheck) const
{
    json op;
    op["name"] = utf8(FRParams.KassirName.isEmpty() ? aCheck.Kassir : FRParams.KassirName);
    const QString inn = FRParams.KassirINN.isEmpty() ? aCheck.KassirINN : FRParams.KassirINN;
    if (!inn.isEmpty())
        op["vatin"] = utf8(inn);
    return op;
}

namespace {

json markingCode(TCheckRow &row)
{
    json m = json::object();
    QString mark = row.AM;
    // The excise form needs the option, an alcohol product and a mark recognised as btAM together.
    // When one is missing, the row can still go out as "other" if its product is marked; if it is
    // not, the object stays empty.
    if (Options->SendEGAISMarkInOFD() && row.Product.itsAlc() && GetBarcodeType(mark) == btAM) {
        m["type"] = IsAlcoExciseMark150(mark) ? "egais30" : "egais20";
        m["mark"] = utf8(Base64OfText(mark, true));
    } else if (row.Product.MarkedType() != mtNotMarked) {
        m["type"] = "other";
        m["mark"] = utf8(Base64OfText(row.AM, true));
    }
    return m;
}

// Null for a type without a name here; BuildCheckTask turns that into an exception before building
// anything.
const char *checkTypeName(TCheckType t)
{
    switch (t) {
    case ctSale: return "sell";
    case ctReturn: return "sellReturn";
    case ctBuy: return "buy";
    case ctReturnBuy: return "buyReturn";
    case ctCorrectSale: return "sellCorrection";
    case ctCorrectSaleReturn: return "sellReturnCorrection";
    case ctCorrectBuy: return "buyCorrection";
    case ctCorrectBuyReturn: return "buyReturnCorrection";
    default: return nullptr;
    }
}

} // namespace

// Builds the JSON without sending it. PrintCheck calls it before giving the check an id, so an
// unsupported check type fails with no new id stored.
json TAtolWebFR::BuildCheckTask(TCheck &aCheck)
{
    const char *type = checkTypeName(aCheck.CheckType);
    if (!type)
        RaiseError(QStringLiteral("Тип чека не поддерживается"));
    json task;
    task["type"] = type;
    if (aCheck.CheckType == ctSale && !aCheck.Print)
        task["electronically"] = true;
    if (aCheck.isCorrection()) {
        // Other correction types send no correctionType, while the base date and number go with
        // each correction.
        if (aCheck.CorrectionType == 0)
            task["correctionType"] = "self";
        else if (aCheck.CorrectionType == 1)
            task["correctionType"] = "instruction";
        task["correctionBaseDate"] = utf8(aCheck.CorrectionDocDate.toString(QStringLiteral("yyyy.MM.dd")));
        task["correctionBaseNumber"] = utf8(aCheck.CorrectionDocNumber);
    }
    task["ignoreNonFiscalPrintErrors"] = false;
    // The order is the meaning: SNO is the index, so 1 gives "usnIncome" and 5 gives "patent". A
    // value outside 0 to 5 leaves the field out.
    static const char *const taxation[] = {"osn", "usnIncome", "usnIncomeOutcome", "envd", "esn", "patent"};
    if (aCheck.SNO >= 0 && aCheck.SNO <= 5)
        task["taxationType"] = taxation[aCheck.SNO];
    task["operator"] = GetOperator(aCheck);
    if (!aCheck.ClientContact.isEmpty() || !aCheck.ContragentName.isEmpty() || !aCheck.ContragentINN.isEmpty()) {
        json client = json::object();
        if (!aCheck.ClientContact.isEmpty())
            client["emailOrPhone"] = utf8(aCheck.ClientContact);
        if (!aCheck.ContragentINN.isEmpty())
            client["vatin"] = utf8(aCheck.ContragentINN);
        if (!aCheck.ContragentName.isEmpty())
            client["name"] = utf8(aCheck.ContragentName);
        task["clientInfo"] = client;
    }
    // When false, each position goes with tax "none" whatever its product says. That takes both
    // the option being on and isNDSCheck refusing the check.
    const bool byProduct = !Options->CheckSNOForNDS() || isNDSCheck(aCheck);
    // PaymentMode counts from 1, so 4 reads index 3, "fullPayment". Modes outside 1 to 7 send no
    // paymentMethod. The rates below are indexed by Nalog directly, from 0.
    static const char *const paymentMethods[] = {"fullPrepayment", "prepayment", "advance", "fullPayment",
                                                 "partialPayment", "credit", "creditPayment"};
    static const char *const rates[] = {"vat0", "vat10", "vat20", "none"};
    json items = json::array();
    for (auto &r : aCheck.Rows) {
        if (r->Deleted)
            continue;
        json item;
        item["type"] = "position";
        item["name"] = utf8(r->Name());
        item["department"] = r->Product.Department;
        item["quantity"] = r->Quantity();
        if (!r->Product.Weight)
            item["piece"] = true;
        // With a discount, the price sent is DiscountPrice() and the discount itself goes along as
        // information; amount is taken from Summa() in both cases.
        if (r->DiscountSumma() > Currency()) {
            item["infoDiscountAmount"] = amount(r->DiscountSumma());
            item["price"] = amount(r->DiscountPrice());
        } else {
            item["price"] = amount(r->Price());
        }
        item["amount"] = amount(r->Summa());
        item["paymentObject"] = std::to_string(r->Product.ItemType());
        if (r->PaymentMode >= 1 && r->PaymentMode <= 7)
            item["paymentMethod"] = paymentMethods[r->PaymentMode - 1];
        // A Nalog outside 0 to 3 leaves the tax field out instead of reading past the rates table.
        if (!byProduct)
            item["tax"] = {{"type", "none"}};
        else if (r->Product.Nalog >= 0 && r->Product.Nalog <= 3)
            item["tax"] = {{"type", rates[r->Product.Nalog]}};
        if (!r->Product.CustomsDeclaration.isEmpty())
            item["customsDeclaration"] = utf8(r->Product.CustomsDeclaration);
        if (!r->Product.CountryOfOrigin.isEmpty())
            item["countryCode"] = utf8(r->Product.CountryOfOrigin);
        if (!r->AM.isEmpty())
            item["markingCode"] = markingCode(*r);
        items.push_back(std::move(item));
    }
    task["items"] = std::move(items);
    static const char *const payTypes[] = {"cash", "electronically", "prepaid", "credit", "other"};
    json payments = json::array();
    for (const auto &p : aCheck.PayList) {
        // Zero and negative payments are left out of the task.
        if (p->Summa <= Currency())
            continue;
        json pay;
        // Credit and prepaid are settled before the settings are consulted, so the configured
        // mapping can't change them.
        if (p->PayMethod == PayMethodCredit) {
            pay["type"] = "credit";
        } else if (p->PayMethod == PayMethodPrepaid) {
            pay["type"] = "prepaid";
        } else {
            // Only methods from -2 to 5 are mapped by the settings; others are used as the type
            // number itself. Types 0 to 4 become names and the rest go as digits: a method 12, if
            // it is neither credit nor prepaid, is sent as "12".
            const int t = p->PayMethod >= -2 && p->PayMethod <= 5 ? FRParams.PayMethod(p->PayMethod) : p->PayMethod;
            if (t >= 0 && t <= 4)
                pay["type"] = payTypes[t];
            else
                pay["type"] = std::to_string(t);
        }
        pay["sum"] = amount(p->Summa);
        payments.push_back(std::move(pay));
    }
    task["payments"] = std::move(payments);
    task["total"] = amount(aCheck.Summa());
    return task;
}

// Prints a receipt so that a repeated call resumes the earlier task. A check with an id is polled
// first, and one without gets an id, is saved and then posted. Failure is reported by an
// exception, so the return value is true whenever there is one.
bool TAtolWebFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    if (!Status.SessionOpened) {
        CashierLogin(QString());
        OpenSession();
    }
    // Comes after OpenSession, which has a guard of its own: in shared mode that guard's closing
    // DisConnect would otherwise drop this connection before the receipt is sent.
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    const json task = BuildCheckTask(aCheck);
    fLastError.clear();

    // The id reaches the check, and the store, before the task is posted: a
    // reply lost after the server took it leaves an id to poll, not a
    // second receipt.
    const bool known = !aCheck.ID.isEmpty();
    if (!known) {
        aCheck.ID = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        SaveCheck(true, &aCheck);
        // The saved id stays when posting fails. The next attempt polls it and, if the task never
        // arrived, gets NotFound and posts it again under the same id.
        if (!PostTask(aCheck.ID, task))
            RaiseError(QStringLiteral("Ошибка отправки чека"));
    }
    json result;
    TaskEnd end = WaitRequestResult(aCheck.ID, result);
    // Limited to ids from an earlier attempt. A 404 right after a fresh post ends in the exception
    // below, and the next call, finding the id in the check, takes this branch.
    if (end == TaskEnd::NotFound && known) {
        // The server never got it: the same task again, under the same id.
        if (!PostTask(aCheck.ID, task))
            RaiseError(QStringLiteral("Ошибка отправки чека"));
        end = WaitRequestResult(aCheck.ID, result);
    }
    if (end == TaskEnd::Error) {
        // A refused task stays refused: the next attempt posts anew.
        aCheck.ID.clear();
        // Saved as well, or a check reloaded from the store would bring the refused id back and be
        // polled for the same error.
        SaveCheck(true, &aCheck);
    }
    if (end != TaskEnd::Ready)
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    if (result.is_null()) {
        // Finished without saying how: the receipt may be registered. The id
        // stays, so the next attempt asks about this task again.
        fLastError = NoTaskResult;
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    }
    // Reached only for a ready task that has a result. DocDate is the time on this machine, not
    // one taken from the reply.
    aCheck.FRPrinted = true;
    aCheck.DocDate = DateTimeUtils::Now();
    SaveCheck(true, &aCheck);
    return true;
}

// Pass aNeedConnect as false when the caller already holds the connection; otherwise the guard
// here would close it at the end in shared mode.
bool TAtolWebFR::PrintString(const QString &aString, bool aNeedConnect)
{
    SharedConnection shared(*this, FRSharedMode && aNeedConnect);
    json items = json::array();
    // The two-character line end comes first in the pattern; otherwise "\r\n" would split twice
    // and add a blank line. Empty lines are kept: "a\r\n\r\nb" gives three items.
    const QStringList lines = aString.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        // The tag counts only at the very start of a line, and the whole line then becomes a
        // barcode. mid(4) skips the four characters of "<QR=".
        if (line.startsWith(QLatin1String("<QR="))) {
            json qr;
            qr["type"] = "barcode";
            qr["barcode"] = utf8(line.mid(4));
            qr["barcodeType"] = "QR";
            qr["scale"] = 5;
            qr["alignment"] = "center";
            items.push_back(std::move(qr));
        } else {
            json t;
            t["type"] = "text";
            t["text"] = utf8(line);
            t["doubleHeight"] = false;
            t["doubleWidth"] = false;
            t["wrap"] = "words";
            t["alignment"] = "left";
            items.push_back(std::move(t));
        }
    }
    json task;
    task["type"] = "nonFiscal";
    task["items"] = std::move(items);
    RunTask(task, QStringLiteral("Ошибка печати текста"));
    return true;
}

// False means there was nothing to print; a printing failure comes as an exception from
// PrintString.
bool TAtolWebFR::PrintQR(TCheck &aCheck, bool noQR)
{
    const QStringList lines = EgaisSlipLines(aCheck, Status.FRSerial.FRSerialNumber, noQR);
    if (lines.isEmpty())
        return false;
    return PrintString(lines.join(QLatin1Char('\n')), true);
}

void TAtolWebFR::ShowProperties()
{
    SharedConnection shared(*this, FRSharedMode);
}

namespace {
json withOperator(const char *type, const json &op)
{
    json t;
    t["type"] = type;
    t["operator"] = op;
    return t;
}
} // namespace

// Check must point to a check, because the operator is read from it. The same holds for closing
// and opening a shift and for cash in and out.
void TAtolWebFR::X()
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    RunTask(withOperator("reportX", GetOperator(*Check)), QStringLiteral("Ошибка отчета"));
}

void TAtolWebFR::Z()
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    RunTask(withOperator("closeShift", GetOperator(*Check)), QStringLiteral("Ошибка отправки закрытия смены"));
}

// The direction lies in the task type alone: the sum is passed on as given, here and in
// CashOutCome.
void TAtolWebFR::CashInCome(Currency aSumma)
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    json t = withOperator("cashIn", GetOperator(*Check));
    t["cashSum"] = amount(aSumma);
    RunTask(t, QStringLiteral("Ошибка отправки чека"));
}

void TAtolWebFR::CashOutCome(Currency aSumma)
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    json t = withOperator("cashOut", GetOperator(*Check));
    t["cashSum"] = amount(aSumma);
    RunTask(t, QStringLiteral("Ошибка отправки чека"));
}

// Returns true or throws, so PrintCheck needs no test of the result.
bool TAtolWebFR::OpenSession()
{
    SharedConnection shared(*this, FRSharedMode);
    // The open check keeps its task id: the task may have been registered
    // before the shift closed, and a new id would register it again.
    RunTask(withOperator("openShift", GetOperator(*Check)), QStringLiteral("Ошибка отправки запроса открытия смены"));
    return true;
}

void TAtolWebFR::PrintOFDStatus()
{
    SharedConnection shared(*this, FRSharedMode);
    // The double braces make an object with one member; with single braces the same two strings
    // would become an array.
    RunTask(json{{"type", "ofdExchangeStatus"}}, QStringLiteral("Ошибка отчета"));
}

void TAtolWebFR::OpenDrawer()
{
    SharedConnection shared(*this, FRSharedMode);
    RunTask(json{{"type", "openCashDrawer"}}, QStringLiteral("Ошибка открытия денежного ящика"));
}

void TAtolWebFR::PrintDepartmentReport()
{
    SharedConnection shared(*this, FRSharedMode);
    RunTask(json{{"type", "reportDepartments"}}, QStringLiteral("Ошибка отчета"));
}

// Activates the device once per connection: while fConnected is set, further calls stop after the
// base class step. The flag is set last, so a failed activation is tried again on the next call.
void TAtolWebFR::Connect()
{
    TFR::Connect();
    if (fConnected)
        return;
    if (DeviceID.isEmpty())
        RaiseError(QStringLiteral("Не получен идентификатор устройства"));
    json value;
    if (!SendOperation(QStringLiteral("activateDevice"), true, value))
        RaiseError(QStringLiteral("Ошибка активации логического устройства"));
    fConnected = true;
}

void TAtolWebFR::DisConnect()
{
    TFR::DisConnect();
    // Makes the next Connect activate the device again.
    fConnected = false;
}

// Reads the status in steps into a copy and stops early on an empty reply, on an error or, for a
// fast update, after the receipt number.
void TAtolWebFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    const QString failure = QStringLiteral("Ошибка запроса статуса ФР");
    // Three outcomes: true with the named object in out, false when the server answered without
    // data, which ends the update quietly, and an exception for a failed request or a reply of the
    // wrong shape.
    auto query = [&](const char *path, const char *object, json &out) {
        json value;
        if (!SendOperation(QString::fromLatin1(path), true, value))
            RaiseError(failure);
        if (value.is_null())
            return false;
        const json *o = member(value, object);
        if (!o || !o->is_object()) {
            fLastError = BadReply;
            RaiseError(failure);
        }
        out = *o;
        return true;
    };
    // Throws, so the code after a call to it may use the values just checked, such as the state
    // pointer below.
    auto bad = [&] {
        fLastError = BadReply;
        RaiseError(failure);
    };
    TFRStatus s = Status;
    // What was read so far reaches Status, also when a later call fails.
    struct Assign {
        // Holds references, so the guard must be declared after s: locals are destroyed in reverse
        // order, and s has to be alive when it is handed over.
        TFR &fr;
        TFRStatus &s;
        ~Assign() { HandStatusToMainThread(fr, s); }
    } assign{*this, s};
    json o;
    if (!query("operations/queryDeviceStatus", "deviceStatus", o))
        return;
    bool paper = true;
    if (!readBool(o, "coverOpened", s.CoverOpened) || !readBool(o, "fiscal", s.isFiscal)
        || !readBool(o, "paperPresent", paper) || !readBool(o, "fnPresent", s.isFNPresent))
        bad();
    s.OutOfPaper = !paper;
    // Optional, unlike the flags above: without a time string the previous KKMDateTime stays.
    if (const json *t = member(o, "currentDateTime"); t && t->is_string())
        s.KKMDateTime = QDateTime::fromString(text(*t), Qt::ISODate).toLocalTime();

    if (!query("operations/queryShiftStatus", "shiftStatus", o))
        return;
    const json *state = member(o, "state");
    if (!readInt(o, "number", s.SessionNumber) || !state || !state->is_string())
        bad();
    s.SessionOpened = text(*state) == QLatin1String("opened");
    // An expired shift is still open. Marking it closed would make PrintCheck try to open another
    // one.
    if (text(*state) == QLatin1String("expired")) {
        s.SessionOpened = true;
        s.is24hoursOver = true;
    }

    if (!query("operations/queryFnStatus", "fnStatus", o))
        return;
    int receipt = 0;
    // The largest int is refused because adding one below would overflow. A reported 41 gives
    // CheckNumber 42.
    if (!readInt(o, "fiscalReceiptNumber", receipt) || receipt == INT32_MAX)
        bad();
    s.CheckNumber = receipt + 1;
    // A fast update leaves the serial numbers and the tax systems as they were.
    if (aFastUpdate)
        return;

    if (!query("operations/queryDeviceInfo", "deviceInfo", o))
        return;
    if (const json *v = member(o, "serial"))
        s.FRSerial.FRSerialNumber = text(*v);
    if (!query("operations/queryFnInfo", "fnInfo", o))
        return;
    if (const json *v = member(o, "serial"))
        s.FRSerial.FNSerialNumber = text(*v);
    // Sets the codes 0 to 5, the same range that BuildCheckTask can name; no reply is consulted
    // for this.
    for (int i = 0; i <= 5; ++i)
        s.SetSNO(i, true);
}

// Has the marks of the check's rows validated. True also covers a check with nothing to validate;
// a refusal or a missing result gives false with the reason in ErrorMessage rather than an
// exception.
bool TAtolWebFR::SendCRPT(TCheck &aCheck, bool, QString &ErrorMessage)
{
    json params = json::array();
    for (const auto &r : aCheck.Rows) {
        if (r->Deleted || r->Product.MarkedType() == mtNotMarked || r->AM.isEmpty())
            continue;
        json e;
        e["imcType"] = "auto";
        e["imc"] = utf8(Base64OfText(r->AM, true));
        e["itemEstimatedStatus"] = "itemDryForSale";
        e["itemQuantity"] = 1;
        e["itemUnits"] = "piece";
        e["imcModeProcessing"] = 0;
        params.push_back(std::move(e));
    }
    if (params.empty())
        return true;
    json task;
    task["type"] = "validateMarks";
    // This value travels inside the task and does not lengthen the polling, which FRParams.TimeOut
    // limits.
    task["timeout"] = 60000;
    task["params"] = std::move(params);
    // The last argument escapes non-ASCII characters, so the logged JSON is plain ASCII on one
    // line.
    Log().Debug(QString::fromStdString(task.dump(-1, ' ', true)), QStringLiteral("SendCRPT"));
    json result;
    // A validation that failed or gave nothing has not passed.
    if (!SendTask(task, result)) {
        ErrorMessage = fLastError.isEmpty() ? QStringLiteral("Не получен результат проверки кодов маркировки") : fLastError;
        return false;
    }
    if (result.is_null()) {
        ErrorMessage = QStringLiteral("Не получен результат проверки кодов маркировки");
        return false;
    }
    Log().Debug(QString::fromStdString(result.dump(-1, ' ', true)), QStringLiteral("SendCRPT"));
    // Brings three reply shapes to one list: an array as it is, the array under "items", or a lone
    // result as a single entry.
    json entries = json::array();
    if (result.is_array())
        entries = result;
    else if (const json *items = member(result, "items"); items && items->is_array())
        entries = *items;
    else
        entries.push_back(result);
    for (const json &e : entries) {
        if (const json *d = member(e, "driverError")) {
            const json *code = member(*d, "code");
            // Only the integer 0 means no error. A code of another type, such as the string "0",
            // counts as an error, while an absent code does not.
            if (code && !(code->is_number_integer() && code->get<long long>() == 0)) {
                const json *desc = member(*d, "description");
                ErrorMessage = QStringLiteral("Ошибка драйвера: ") + (desc ? text(*desc) : QString());
                return false;
            }
        }
        if (const json *v = member(e, "onlineValidation")) {
            const json *m = member(*v, "markOperatorResponse");
            const json *status = m ? member(*m, "responseStatus") : nullptr;
            // The type is tested before get<bool>(), which throws on a value that is not a
            // boolean. The first entry with an explicit false ends the validation.
            if (status && status->is_boolean() && !status->get<bool>()) {
                ErrorMessage = QStringLiteral("Ошибка проверки на сервере ИСМ");
                return false;
            }
        }
    }
    return true;
}
