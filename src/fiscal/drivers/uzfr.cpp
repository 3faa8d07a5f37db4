/*
 * Turns checks, shift opening and shift closing into JSON-RPC posts to a fiscal module and copies
 * its counters into Status. Requests go through CallMethod, which returns a result, notes a
 * refusal in fRefused or throws; callers turn a false return into an exception through RaiseError,
 * which appends fLastErrorMessage. PrintCheck depends on order: build the receipt, read the
 * module's counter, save it in the check's ID, then send. That saved counter lets a repeated
 * attempt recognise a receipt whose reply was lost. Amounts leave here as whole hundredths and
 * quantities as whole thousandths.
 */
#include "fiscal/drivers/uzfr.h"

#include "catalog/pay.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/restdatamodule.h"
#include "core/settings/options.h"
#include "fiscal/drivers/driverjson.h"

#include <QRandomGenerator>

#include <cmath>
#include <map>
#include <stdexcept>

using json = nlohmann::ordered_json;
using namespace driverjson;

namespace {

const QString Tag = QStringLiteral("UZFR");
const QString LinkError = QStringLiteral("Ошибка связи с фискальным модулем: ");
const QString BadReply = QStringLiteral("Неверный формат ответа фискального модуля");

// raw() counts ten-thousandths, so dividing by 100 gives hundredths and cuts the rest towards
// zero: 12.3456 has raw 123456 and becomes 1234.
long long Kopecks(Currency a) { return a.raw() / 100; }

// Thousandths, truncated after rounding away the binary noise of the double.
long long Thousandths(double q) { return std::llround(q * 1e6) / 1000; }

QString ReceiptTime(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString ErrorCodeText(long long code)
{
    static const std::map<long long, const char *> texts = {
        {36864, "Успешно"},
        {36870, "Количество чеков равно нулю"},
        {36871, "Номер чека не правильный"},
        {36872, "Чек не найден"},
        {36873, "Размер информации не поддерживается"},
        {36877, "Формат чека на правильный"},
        {36878, "Общая сумма превышает максимального значение"},
        {36879, "Общая сумма превышает стоимость по товарным позициям"},
        {36886, "Память чека заполнена"},
        {36888, "Время чека старое"},
        {36889, "Кол-во дней хранения чеков превышено, следует отправить чеки"},
        {36890, "Формат времени последней транзакции ошибочна"},
        {36891, "Формат времени чека ошибочная"},
        {36892, "Ошибка сервера ОФД по длине строк"},
        {36893, "Ошибка сервера ОФД по подписи чека"},
        {36894, "Ошибка сервера ОФД по номеру ФМ (все три позиции связаны с несанкционированным доступом к серверу ОФД)"},
        {36895, "-"},
        {36896, "Ошибка связана с длиной строки Z-report"},
        {36897, "Время закрытие чека старое"},
        {36898, "Память Z-report заполнена"},
        {36899, "Формат текущего времени ошибочна"},
        {36900, "Формат времени последнего отправленного чека ошибочна"},
        {36902, "Номер Z-report не правильный"},
        {36904, "Фискальный модуль заблокирован"},
        {36905, "-"},
        {36906, "-"},
        {36907, "Текущий Z-report пустой"},
        {36908, "Общая сумма чека не может быть нулем"},
        {36909, "Z-report не открыт"},
        {36910, "Формат времени открытия Z-report ошибочна"},
        {36911, "Превышено кол-во операций (продажи и возврата) в Z-отчете"},
        {36912, "Z-report уже открыт"},
        {36913, "Не достаточно средств для возврата (наличка)"},
        {36914, "Не достаточно средств для возврата (пластик)"},
        {36915, "Не достаточно средств для возврата (НДС)"},
        {36916, "Время открытия Z-report старое"},
        {36917, "Требуется обслуживание со стороны ОФД"},
    };
    // An unknown code gives an empty string, which ModuleErrorText takes as nothing to add; the
    // entries holding "-" are still appended.
    const auto it = texts.find(code);
    return it == texts.end() ? QString() : QString::fromUtf8(it->second);
}

// A counter given as a number or as a numeric string.
bool ReadCounter(const json &v, long long &out)
{
    // A fractional JSON number such as 5.0 is not an integer here and is refused, even when its
    // value is whole.
    if (v.is_number_integer()) {
        out = v.get<long long>();
        return true;
    }
    if (v.is_string()) {
        // " 17 " reads as 17; empty or non-numeric text makes ok false, and out is then 0 and must
        // not be used.
        bool ok = false;
        out = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

} // namespace

TUZFR::TUZFR(int FRNum) : TFR(FRNum)
{
    // Any failure here leaves the constructor as an exception, so no half-configured register
    // exists. The message is cleared first because RaiseError appends it to the text.
    try {
        Rest = std::make_unique<TRestDataModule>();
        Rest->SetBaseURL(FRParams.ServerAdres);
        Rest->SetContentType(QStringLiteral("application/json"));
        Rest->SetResource(QString());
        Rest->SetTimeout(FRParams.TimeOut);
    } catch (const std::exception &e) {
        fLastErrorMessage.clear();
        RaiseError(QStringLiteral("Ошибка запуска драйвера: ") + QString::fromUtf8(e.what()));
    }
}

// Defined here, where TRestDataModule is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TUZFR::~TUZFR() = default;

// Set fLastErrorMessage before calling: it becomes the second half of the exception text.
void TUZFR::RaiseError(const QString &aText)
{
    throw std::runtime_error(utf8(aText + QStringLiteral(": ") + GetLastError()));
}

QString TUZFR::ModuleErrorText(const json &error)
{
    if (!error.is_object() || !error.contains("code") || !error["code"].is_number_integer())
        throw std::runtime_error(utf8(BadReply));
    const long long code = error["code"].get<long long>();
    QString out = QString::number(code) + QStringLiteral(": ");
    if (error.contains("message"))
        out += text(error["message"]);
    const QString known = ErrorCodeText(code);
    if (!known.isEmpty())
        out += QStringLiteral(" \\ ") + known;
    return out;
}

// Adds "id" and "jsonrpc" to the caller's request. Response is written only when true is returned,
// and its "result" may have any shape, null included, so callers that read it must check it.
bool TUZFR::CallMethod(json &request, json &response)
{
    fRefused = false;
    try {
        request["id"] = QRandomGenerator::global()->bounded(10000);
        request["jsonrpc"] = "2.0";
        Rest->ClearBody();
        Rest->ClearParameters();
        Rest->SetMethod(TRESTRequestMethod::rmPOST);
        Rest->SetBody(request);
        Log().Info(QStringLiteral("Отправляем:") + QString::fromStdString(request.dump()), Tag);
        Rest->Execute();
        Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
        const json *reply = Rest->JSONValue();
        if (Rest->isSuccess() && reply) {
            if (!reply->is_object())
                throw std::runtime_error(utf8(BadReply));
            // Tested before "error", so a reply carrying both members counts as a success.
            if (reply->contains("result")) {
                response = *reply;
                return true;
            }
            if (reply->contains("error")) {
                fLastErrorMessage = ModuleErrorText((*reply)["error"]);
                // Set only once the error object has been read: a malformed one throws on the line
                // above, leaving the flag false, and PrintCheck then keeps its stored counter.
                fRefused = true;
                return false;
            }
            fLastErrorMessage = BadReply;
            return false;
        }
        // Reached on an HTTP failure or a body that is not JSON. Only statuses from 400 up get the
        // link error prefix; otherwise the text is just the status and the content.
        fLastErrorMessage = Rest->StatusCode() >= 400 ? LinkError : QString();
        fLastErrorMessage += Rest->StatusText() + QStringLiteral(" - ") + Rest->Content();
        return false;
    } catch (const std::exception &e) {
        // Also catches the BadReply exceptions thrown inside the try block, so these reach the
        // caller as link errors too.
        fLastErrorMessage = LinkError + QChar(13) + QString::fromUtf8(e.what());
        throw std::runtime_error(utf8(fLastErrorMessage));
    }
}

bool TUZFR::ReadInfo(const json &result, TFRStatus &aStatus, long long &aReceiptSeq)
{
    if (!result.is_object())
        return false;
    long long zCount = 0, seq = 0;
    if (!result.contains("ZReportCount") || !ReadCounter(result["ZReportCount"], zCount))
        return false;
    if (!result.contains("CurrentReceiptSeq") || !ReadCounter(result["CurrentReceiptSeq"], seq))
        return false;
    // Both values must fit an int. The receipt counter must also stay below INT32_MAX because one
    // is added to it for CheckNumber. Every check stands before the first assignment, which keeps
    // aStatus untouched on failure.
    if (zCount < 0 || seq < 0 || zCount > INT32_MAX || seq >= INT32_MAX)
        return false;
    const QString terminal = result.contains("TerminalID") ? text(result["TerminalID"]) : QString();
    aStatus.isFiscal = true;
    aStatus.isFNPresent = true;
    aStatus.is24hoursOver = false;
    aStatus.SessionOpened = true;
    aStatus.SessionNumber = int(zCount);
    // The module reports the last receipt and the status holds the next: counter 40 gives
    // CheckNumber 41, while aReceiptSeq stays 40 for PrintCheck to compare.
    aStatus.CheckNumber = int(seq + 1);
    aStatus.KKMDateTime = DateTimeUtils::Now();
    aStatus.FRSerial.FRSerialNumber = terminal;
    aStatus.FRSerial.FNSerialNumber = terminal;
    aReceiptSeq = seq;
    return true;
}

void TUZFR::ReadModuleInfo(long long &aReceiptSeq)
{
    json request = {{"method", "Api.GetInfo"}};
    json response;
    if (!CallMethod(request, response))
        RaiseError(QStringLiteral("Ошибка отправки запроса Api.GetInfo"));
    // Works on a copy, so fields that ReadInfo does not set keep their values and a malformed
    // answer leaves Status as it was.
    TFRStatus status = Status;
    if (!ReadInfo(response["result"], status, aReceiptSeq)) {
        fLastErrorMessage = BadReply;
        RaiseError(QStringLiteral("Ошибка отправки запроса Api.GetInfo"));
    }
    Status = status;
}

void TUZFR::UpdateFRStatus(bool)
{
    long long seq = 0;
    ReadModuleInfo(seq);
}

long long TUZFR::VATAmount(Currency aSum, double aRate)
{
    // Written as a negation so that a NaN rate also gives 0, along with zero and negative rates.
    if (!(aRate > 0))
        return 0;
    // sum x r / (r + 100) in hundredths, truncated; exact for whole rates.
    if (aRate == std::floor(aRate) && aRate < 1000) {
        // The 128-bit product cannot overflow for any 64-bit raw sum. For 100.00 at 12%: 1000000 *
        // 12 / (112 * 100) = 1071.4, cut to 1071, that is 10.71.
        const auto r = static_cast<__int128>(aRate);
        return static_cast<long long>(static_cast<__int128>(aSum.raw()) * r / ((r + 100) * 100));
    }
    return static_cast<long long>(std::trunc(aSum.toExtended() * aRate / (aRate + 100) * 100));
}

json TUZFR::BuildReceipt(const TCheck &aCheck) const
{
    json items = json::array();
    for (const auto &r : aCheck.Rows) {
        if (r->Deleted)
            continue;
        // Nalog is an index into Options->NDSList, not a rate. One outside the list stops the
        // whole receipt, since no VAT could be worked out for the row.
        const int nalog = r->Product.Nalog;
        if (nalog < 0 || size_t(nalog) >= Options->NDSList.size())
            throw std::out_of_range("Ставка НДС вне списка: " + std::to_string(nalog));
        json item;
        item["Name"] = utf8(r->Name());
        item["Amount"] = Thousandths(r->Quantity());
        // Carries the sum of the row, the same amount the VAT below is taken from; the quantity
        // goes separately, 1.5 as 1500.
        item["price"] = Kopecks(r->Summa());
        item["Discount"] = Kopecks(r->DiscountSumma());
        item["Barcode"] = utf8(r->Barcode);
        item["VAT"] = VATAmount(r->Summa(), Options->NDSList[size_t(nalog)].fValue);
        item["Other"] = 0;
        items.push_back(std::move(item));
    }
    json receipt;
    receipt["Time"] = utf8(ReceiptTime(aCheck.DocDate));
    receipt["Items"] = std::move(items);
    // One member per kind: the module keeps only one of a repeated name.
    for (const auto &p : aCheck.PayList) {
        // Skipped before the method is looked at, so a zero payment of an unsupported kind does
        // not stop the receipt.
        if (p->Summa == Currency())
            continue;
        // Cash and card stand for themselves, while methods 2 to 5 are mapped by the register's
        // settings. If method 3 is mapped to 1, it is added to ReceivedCard; a result other than 0
        // or 1 throws.
        int kind = -1;
        if (p->PayMethod == PayMethodCash || p->PayMethod == PayMethodCard)
            kind = p->PayMethod;
        else if (p->PayMethod >= 2 && p->PayMethod <= 5)
            kind = FRParams.PayMethod(p->PayMethod);
        const char *member = kind == 0 ? "ReceivedCash" : kind == 1 ? "ReceivedCard" : nullptr;
        if (!member)
            throw std::runtime_error(utf8(QStringLiteral("Способ оплаты не поддерживается ФР: ")
                                          + (p->Name.isEmpty() ? QString::number(p->PayMethod) : p->Name)));
        // Card payments of 50.00 and 30.00 give one ReceivedCard of 8000. Each payment is cut to
        // hundredths before adding.
        const long long before = receipt.contains(member) ? receipt[member].get<long long>() : 0;
        receipt[member] = before + Kopecks(p->Summa);
    }
    return receipt;
}

bool TUZFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    const char *method = aCheck.CheckType == ctSale     ? "Api.SendSaleReceipt"
                         : aCheck.CheckType == ctReturn ? "Api.SendRefundReceipt"
                                                        : nullptr;
    if (!method)
        RaiseError(QStringLiteral("Тип чека не поддерживается"));
    // Built first: a payment the module cannot take stops before any request.
    json receipt = BuildReceipt(aCheck);

    // The module gives no request id: its receipt counter, read before the
    // receipt and kept in the check, tells after a lost reply whether the
    // receipt went through.
    long long seq = 0;
    bool hadSeq = false;
    // The ID holds the counter saved by an earlier attempt. An empty or non-numeric ID leaves
    // hadSeq false, and the check is then sent as new.
    const long long storedSeq = aCheck.ID.toLongLong(&hadSeq);
    // Must come before ReadModuleInfo, which sets SessionOpened after any well-formed answer and
    // would make this test pointless.
    if (!Status.SessionOpened)
        OpenSession();
    ReadModuleInfo(seq);
    // With 40 stored, a counter of 41 means the earlier attempt was registered, so nothing is sent
    // again; a counter still at 40 means it was not, and the receipt goes out.
    if (hadSeq && seq > storedSeq) {
        Log().Info(QStringLiteral("Чек уже зарегистрирован модулем (счётчик %1 -> %2)").arg(storedSeq).arg(seq), Tag);
        aCheck.FRPrinted = true;
        aCheck.DocDate = DateTimeUtils::Now();
        SaveCheck(true, &aCheck);
        return true;
    }
    // Saved before sending, so the counter survives if the reply is lost or the program stops
    // during the request.
    aCheck.ID = QString::number(seq);
    SaveCheck(true, &aCheck);

    json request = {{"method", method}, {"params", {{"Receipt", std::move(receipt)}}}};
    json response;
    if (!CallMethod(request, response)) {
        // Refused, not lost: the counter no longer speaks for this receipt.
        // Any other answer (not JSON, neither result nor error, a 5xx) may
        // follow a registered receipt: the counter stays for the next attempt.
        if (fRefused) {
            // If the old counter stayed, a later receipt raising the module's counter would make
            // the next attempt take this refused one for registered.
            aCheck.ID.clear();
            SaveCheck(true, &aCheck);
        }
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    }
    const json &result = response["result"];
    // The ID is kept here, because the module may have registered the receipt despite the odd
    // result; the next attempt decides by the counter.
    if (!result.is_object()) {
        fLastErrorMessage = BadReply;
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    }
    if (result.contains("FiscalSign"))
        aCheck.FDNumber = text(result["FiscalSign"]);
    if (result.contains("QRCodeURL"))
        aCheck.QRCode = text(result["QRCodeURL"]);
    aCheck.FRPrinted = true;
    // Replaced only now: the receipt's "Time" was already taken from the earlier DocDate in
    // BuildReceipt.
    aCheck.DocDate = DateTimeUtils::Now();
    SaveCheck(true, &aCheck);
    return true;
}

void TUZFR::Z()
{
    json request = {{"method", "Api.CloseZReport"},
                    {"params", {{"Time", utf8(ReceiptTime(DateTimeUtils::Now()))}}}};
    json response;
    // Any reply with a "result" counts as closed and its content is not read; a refusal or failure
    // throws.
    if (!CallMethod(request, response))
        RaiseError(QStringLiteral("Ошибка отправки запроса закрытия смены"));
}

// Returns true or throws, never false, so PrintCheck can ignore the return value.
bool TUZFR::OpenSession()
{
    json request = {{"method", "Api.OpenZReport"},
                    {"params", {{"Time", utf8(ReceiptTime(DateTimeUtils::Now()))}}}};
    json response;
    if (!CallMethod(request, response))
        RaiseError(QStringLiteral("Ошибка отправки запроса открытия смены"));
    return true;
}
