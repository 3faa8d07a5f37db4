/*
 * Sends fiscal operations to a REST service as JSON requests and turns the replies into check
 * fields, device status or report text. Post sends a request under a uuid, and PollResult then
 * asks for that uuid until the service gives a final answer or time runs out. PostRequest joins
 * the two under a fresh uuid for status, shift, cash and report requests, while PrintCheck runs
 * them itself because a receipt's uuid must survive in the check between attempts. The requests
 * share one Rest client, so body and parameters are cleared before each use. Failures leave their
 * reason in fLastError before RaiseError throws, and printable text is left in ReportToPrint.
 */
#include "fiscal/drivers/mirvaltfr.h"

#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/net/restdatamodule.h"
#include "core/settings/options.h"
#include "fiscal/drivers/driverjson.h"
#include "fiscal/drivers/statushandoff.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <cmath>
#include <stdexcept>

using json = nlohmann::ordered_json;
using namespace driverjson;

namespace {

const QString Tag = QStringLiteral("TMirvaltFR");
const QString BadReply = QStringLiteral("Неверный формат ответа службы");

json DateTimeJSON(const QDateTime &t)
{
    json d;
    d["date"] = {{"year", t.date().year()}, {"month", t.date().month()}, {"day", t.date().day()}};
    d["time"] = {{"hour", t.time().hour()}, {"minute", t.time().minute()}, {"second", t.time().second()}};
    return d;
}

QString FormatError(const json &reply)
{
    return memberText(reply, "resultCode") + QStringLiteral(": ") + memberText(reply, "resultDescription");
}

// Half away from zero to two decimals, on the fixed-point value.
Currency RoundHalfAway2(long double v)
{
    const long double cents = v / 0.01L;
    const long double t = std::trunc(cents + (cents < 0 ? -0.5L : 0.5L));
    return Currency::fromExtended(t * 0.01L);
}

// Tells whether the discount is one percentage of the whole check, by recomputing it and comparing
// to the cent. With a full sum of 200.00 and 5 percent, a discount of 10.00 matches and goes to
// the service as one modifier on the totals; 9.99 does not, so BuildReceipt sends row modifiers
// instead.
bool WholeCheckDiscount(const TCheck &c)
{
    if (c.DiscountProc == 0)
        return false;
    return c.DiscountSumma() == RoundHalfAway2(c.FullSumma().toExtended() * c.DiscountProc / 100.0L);
}

// Scope guard: in shared mode the connection is opened for one operation and closed on leaving the
// scope, also when RaiseError throws. Guards should not be nested on one driver, because the inner
// one disconnects while the outer scope is still working.
class SharedConnection {
public:
    SharedConnection(TFR &fr, bool active) : m_fr(fr), m_active(active)
    {
        if (m_active)
            m_fr.Connect();
    }
    ~SharedConnection()
    {
        if (m_active)
            m_fr.DisConnect();
    }

private:
    TFR &m_fr;
    bool m_active;
};

// Joins bills and coins into cents and takes the sign off before splitting again, so 12 and 5 give
// 12.05, and 0 and -5 give -0.05. MoneyJSON puts the sign on both parts, which the sum handles:
// -12 and -34 give -12.34.
QString MoneyValue(const json &money)
{
    qint64 bills = 0, coins = 0;
    memberInt(money, "money_bills", bills);
    memberInt(money, "money_coins", coins);
    const qint64 cents = bills * 100 + coins;
    const qint64 a = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

// Looks a numeric code up by its position in the table. The count must equal the table's length,
// as it is the only upper bound; a missing or out-of-range code gives an empty name, so a report
// line still prints with its amounts.
QString NameOf(const json &o, const char *member_, const char *const *names, int count)
{
    qint64 code = -1;
    if (!memberInt(o, member_, code) || code < 0 || code >= count)
        return QString();
    return QString::fromUtf8(names[code]);
}

// The position is the service's operation code, so the order must not change. BuildReceipt sends
// the same codes: 0 for ctBuy, 1 for ctReturnBuy, 2 for ctSale, 3 for ctReturn.
const char *const Operations[] = {"Покупка", "Возврат покупки", "Продажа", "Возврат продажи"};
const char *const Payments[] = {"НАЛИЧНЫЕ", "БЕЗНАЛИЧНЫЕ"};
// Ordered by the codes that CashInCome (0) and CashOutCome (1) send.
const char *const CashOperations[] = {"Внесение", "Изъятие"};

// Returns a reference into the given object, or to a static empty array when the member is absent
// or of another type, so callers can loop without checks. The object must outlive the reference.
const json &ArrayOf(const json &o, const char *name)
{
    static const json empty = json::array();
    const json *v = member(o, name);
    return v && v->is_array() ? *v : empty;
}

const json &ObjectOf(const json &o, const char *name)
{
    static const json empty = json::object();
    const json *v = member(o, name);
    return v && v->is_object() ? *v : empty;
}

} // namespace

TMirvaltFR::TMirvaltFR(int FRNum) : TFR(FRNum)
{
    // A failure here is rethrown by RaiseError, so the constructor does not complete and the
    // destructor will not run for this object.
    try {
        Rest = std::make_unique<TRestDataModule>();
        Rest->SetBaseURL(FRParams.ServerAdres);
        Rest->SetContentType(QStringLiteral("application/json"));
        Rest->SetResource(QStringLiteral("request"));
        Rest->SetTimeout(FRParams.TimeOut);
    } catch (const std::exception &e) {
        RaiseError(QStringLiteral("Ошибка запуска драйвера: ") + QString::fromUtf8(e.what()));
    }
}

TMirvaltFR::~TMirvaltFR()
{
    // Inside a destructor the virtual call resolves to this class's own DisConnect.
    DisConnect();
}

// The message ends with GetLastError(), so the cause has to be recorded before this is called.
void TMirvaltFR::RaiseError(const QString &aText)
{
    throw std::runtime_error(utf8(aText + QStringLiteral(": ") + GetLastError()));
}

// The raw value counts ten-thousandths: 12.34 is 123400, giving 123400 / 10000 = 12 bills and 3400
// / 100 = 34 coins. Anything below a cent is cut off, not rounded.
json TMirvaltFR::MoneyJSON(Currency aAmount)
{
    return {{"money_bills", aAmount.raw() / 10000}, {"money_coins", (aAmount.raw() % 10000) / 100}};
}

// Describes the tax already contained in an amount. The percentage is sent in thousandths, so 12
// becomes 12000, and a zero or negative rate yields percent 0 and a zero sum.
json TMirvaltFR::TaxJSON(Currency aAmount, int aSNO, int aNDSIndex) const
{
    const double rate = Options->NDSList.at(size_t(aNDSIndex)).fValue;
    json t;
    t["tax_type"] = 100;
    // The value -1 is treated like 0. A value outside the listed ones leaves taxation_type out of
    // the request altogether.
    switch (aSNO) {
    case -1:
    case 0: t["taxation_type"] = 101; break;
    case 1:
    case 2:
    case 3: t["taxation_type"] = 100; break;
    case 4: t["taxation_type"] = 102; break;
    case 5: t["taxation_type"] = 103; break;
    default: break;
    }
    t["percent"] = rate > 0 ? static_cast<long long>(std::trunc(rate * 1000)) : 0;
    Currency sum;
    if (rate > 0) {
        // Takes the tax out of a tax-inclusive amount: 112.00 at 12 percent is 1120000 * 12 / 112
        // = 120000 raw, that is 12.00. Rounding is to the ten-thousandth here; MoneyJSON then
        // drops what is below a cent.
        const long double exact = static_cast<long double>(aAmount.raw()) * rate / (rate + 100);
        sum = Currency::fromRaw(static_cast<int64_t>(std::nearbyint(exact)));
    }
    t["tax_sum"] = MoneyJSON(sum);
    t["is_in_total_sum"] = true;
    return t;
}

// The configured cashier name takes precedence over the check's. Check is read only when that name
// is empty, so it must point at a check then; Z() goes through here as well as receipts.
json TMirvaltFR::CashierJSON() const
{
    return {{"code", 1}, {"name", utf8(FRParams.KassirName.isEmpty() ? Check->Kassir : FRParams.KassirName)}};
}

// Success means only that the service accepted the request; the outcome has to be fetched with
// PollResult under the same uuid. On refusal the reason goes to fLastError, and the caller decides
// whether to throw.
bool TMirvaltFR::Post(const QString &aUUID, int aType, const json *aRequest)
{
    Rest->ClearBody();
    Rest->ClearParameters();
    json body;
    body["uuid"] = utf8(aUUID);
    body["request_type"] = aType;
    if (aRequest)
        body["request"] = *aRequest;
    Rest->SetMethod(TRESTRequestMethod::rmPOST);
    Rest->SetBody(body);
    Log().Info(QStringLiteral("Отправляем:") + QString::fromStdString(body.dump()), Tag);
    Rest->Execute();
    if (Rest->isSuccess())
        return true;
    Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
    const json *reply = Rest->JSONValue();
    fLastError = reply ? FormatError(*reply) : FormatError(json::object());
    return false;
}

// Asks for the result about every half second, blocking the calling thread. Ready, NotFound and
// Error are definite answers, while Failed also covers a time-out, after which the request may
// still have been carried out.
TMirvaltFR::PollEnd TMirvaltFR::PollResult(const QString &aUUID, json &aResult)
{
    Rest->ClearBody();
    Rest->ClearParameters();
    Rest->SetMethod(TRESTRequestMethod::rmGET);
    Rest->AddParameter(QStringLiteral("uuid"), aUUID);
    Log().Info(QStringLiteral("Отправляем:") + Rest->FullRequestURL(), Tag);
    QElapsedTimer watch;
    watch.start();
    // Dropping the old value first means that any end but Ready leaves the caller a null result.
    aResult = json();
    for (;;) {
        Rest->Execute();
        Log().Info(QStringLiteral("Ответ:") + Rest->Content(), Tag);
        const json *reply = Rest->JSONValue();
        // Tested before the general failure check, because PrintCheck must tell an unknown uuid,
        // which may be posted again, from other failures.
        if (Rest->StatusCode() == 404)
            return PollEnd::NotFound;
        if (!Rest->isSuccess()) {
            fLastError = reply ? FormatError(*reply) : FormatError(json::object());
            return PollEnd::Failed;
        }
        if (reply) {
            if (!reply->is_object()) {
                fLastError = BadReply;
                return PollEnd::Failed;
            }
            const QString status = memberText(*reply, "status");
            if (status == QLatin1String("ready") || status == QLatin1String("ready_offline")) {
                // The content may come as an object or as a string holding JSON. A missing or null
                // one counts as an empty object and is still Ready. Unparsable text does not
                // throw: parse returns a discarded value, which fails the is_object test below.
                json content = json::object();
                if (const json *c = member(*reply, "resultContent")) {
                    if (c->is_object())
                        content = *c;
                    else if (c->is_string())
                        content = json::parse(c->get<std::string>(), nullptr, false);
                    else if (!c->is_null())
                        content = json();
                }
                if (!content.is_object()) {
                    fLastError = BadReply;
                    return PollEnd::Failed;
                }
                // The offline state is known only from the status, so it is passed on as an extra
                // member that PrintCheck looks for in the result.
                if (status == QLatin1String("ready_offline"))
                    content["ofline"] = true;
                aResult = std::move(content);
                return PollEnd::Ready;
            }
            // The service's refusal ends the wait at once.
            if (status == QLatin1String("error")) {
                fLastError = FormatError(*reply);
                return PollEnd::Error;
            }
        }
        // A reply without a final status is asked for again. The limit is checked after the pause,
        // so at least one request is made: with a TimeOut of 1200 and quick replies, requests go
        // out at about 0, 500 and 1000 ms and the wait ends near 1500. A TimeOut of 0 waits
        // without limit.
        QThread::msleep(500);
        if (FRParams.TimeOut > 0 && watch.elapsed() > FRParams.TimeOut)
            return PollEnd::Failed;
    }
}

// Each call gets a new uuid that is not kept, so calling again makes a separate request instead of
// resuming the earlier one. That is why receipts do not use this method.
bool TMirvaltFR::PostRequest(int aType, const json *aRequest, json &aResult)
{
    fLastError.clear();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    if (!Post(id, aType, aRequest))
        return false;
    return PollResult(id, aResult) == PollEnd::Ready;
}

json TMirvaltFR::BuildReceipt(const TCheck &aCheck) const
{
    int operation = -1;
    switch (aCheck.CheckType) {
    case ctSale: operation = 2; break;
    case ctReturn: operation = 3; break;
    case ctBuy: operation = 0; break;
    case ctReturnBuy: operation = 1; break;
    default: break;
    }
    // An unsupported type throws before PrintCheck has stored an id or posted anything.
    if (operation < 0)
        throw std::runtime_error(utf8(QStringLiteral("Тип чека не поддерживается: ") + fLastError));
    const bool whole = WholeCheckDiscount(aCheck);
    // Returns null for a negative rate, and the callers then leave the taxes member out. A product
    // SNO of -1 falls back to the register's own setting.
    auto rowTaxes = [&](const TCheckRow &r, Currency amount) {
        const int nalog = r.Product.Nalog;
        const double rate = Options->NDSList.at(size_t(nalog)).fValue;
        const int sno = r.Product.SNO == -1 ? FRParams.SNO : r.Product.SNO;
        return rate >= 0 ? json::array({TaxJSON(amount, sno, nalog)}) : json();
    };
    auto commodity = [&](const TCheckRow &r) {
        json c;
        c["name"] = utf8(r.Name());
        c["section_code"] = std::to_string(r.Product.Department);
        // Whole thousandths: 1.001 * 1000 is 1000.9999999999999 in a double.
        c["quantity"] = std::llround(r.Quantity() * 1000);
        c["price"] = MoneyJSON(r.Price());
        c["excise_stamp"] = utf8(r.AM);
        c["commodity_sum"] = MoneyJSON(r.FullSumma());
        if (json taxes = rowTaxes(r, r.FullSumma()); !taxes.is_null())
            c["taxes"] = taxes;
        return c;
    };
    // The amount is sent without a sign; whether it is a discount or a markup is told by the item
    // type chosen below.
    auto modifier = [&](const TCheckRow &r) {
        const Currency a = r.DiscountSumma() < Currency() ? Currency() - r.DiscountSumma() : r.DiscountSumma();
        json m;
        m["name"] = utf8(r.Name());
        m["modifier_sum"] = MoneyJSON(a);
        if (json taxes = rowTaxes(r, a); !taxes.is_null())
            m["taxes"] = taxes;
        return m;
    };
    json items = json::array();
    // A deleted row is sent twice, first as a commodity and then as its storno, and its discount
    // or markup is cancelled in the same way, so the pair cancels out instead of the row vanishing
    // from the receipt.
    for (const auto &r : aCheck.Rows) {
        items.push_back({{"item_type", 1}, {"commodity", commodity(*r)}});
        if (r->Deleted)
            items.push_back({{"item_type", 2}, {"storno_commodity", commodity(*r)}});
        // A whole-check discount is written once under amounts; repeating it on the rows would
        // count it twice.
        if (whole)
            continue;
        if (r->DiscountSumma() > Currency()) {
            items.push_back({{"item_type", 5}, {"discount", modifier(*r)}});
            if (r->Deleted)
                items.push_back({{"item_type", 6}, {"storno_discount", modifier(*r)}});
        } else if (r->DiscountSumma() < Currency()) {
            items.push_back({{"item_type", 3}, {"markup", modifier(*r)}});
            if (r->Deleted)
                items.push_back({{"item_type", 4}, {"storno_markup", modifier(*r)}});
        }
    }
    json payments = json::array();
    for (const auto &p : aCheck.PayList) {
        if (p->Summa == Currency())
            continue;
        payments.push_back({{"payment_type", p->PayMethod}, {"payment_sum", MoneyJSON(p->Summa)}});
    }
    json amounts;
    amounts["total"] = MoneyJSON(aCheck.Summa());
    // Cash handed over and change appear only when there is cash. Change is all payments less the
    // check's sum: 500.00 in cash and 500.00 by card for 870.00 give 130.00.
    if (aCheck.PayList.CashSumma() > Currency()) {
        amounts["taken"] = MoneyJSON(aCheck.PayList.CashSumma());
        amounts["change"] = MoneyJSON(aCheck.PayList.Summa() - aCheck.Summa());
    }
    if (whole && aCheck.DiscountSumma() != Currency()) {
        const Currency d = aCheck.DiscountSumma();
        const Currency a = d < Currency() ? Currency() - d : d;
        json ticket;
        ticket["modifier_sum"] = MoneyJSON(a);
        json taxes = json::array();
        // Spreads the single modifier over the tax rates by adding up the row discounts, without
        // sign, for each rate. Deleted rows are left out, since they take no part in the total,
        // and rates with nothing to report get no entry.
        for (size_t i = 0; i < Options->NDSList.size(); ++i) {
            const TNDS &n = Options->NDSList[i];
            if (n.fValue < 0)
                continue;
            Currency s;
            for (const auto &r : aCheck.Rows) {
                if (!r->Deleted && r->Product.Nalog == n.fCod) {
                    const Currency rd = r->DiscountSumma();
                    s += rd < Currency() ? Currency() - rd : rd;
                }
            }
            if (s > Currency())
                taxes.push_back(TaxJSON(s, FRParams.SNO, int(i)));
        }
        if (!taxes.empty())
            ticket["taxes"] = taxes;
        // The sign picks the member name: a discount of 10.00 goes under discount, one of -10.00
        // under markup as 10.00.
        amounts[d > Currency() ? "discount" : "markup"] = ticket;
    }
    json receipt;
    receipt["operation"] = operation;
    receipt["date_time"] = DateTimeJSON(aCheck.DocDate);
    receipt["cashier"] = CashierJSON();
    receipt["domain"] = {{"domain_type", 0}};
    receipt["items"] = std::move(items);
    receipt["payments"] = std::move(payments);
    receipt["amounts"] = std::move(amounts);
    return receipt;
}

// Prints a receipt so that a repeated call does not register it twice. A check that already has an
// id is polled first, and is posted again, under the same id, only when the service does not know
// it. A check without one gets an id and is posted at once.
bool TMirvaltFR::PrintCheck(TCheck &aCheck)
{
    TFR::PrintCheck(aCheck);
    // Done before the guard below, because OpenSession has a guard of its own that would close the
    // shared connection early.
    if (!Status.SessionOpened) {
        CashierLogin(QString());
        OpenSession();
    }
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    fLastError.clear();
    // Built before the id is assigned, so an exception from BuildReceipt leaves the check as it
    // was.
    const json receipt = BuildReceipt(aCheck);

    // The id reaches the check, and the store, before the request is posted.
    const bool known = !aCheck.ID.isEmpty();
    if (!known) {
        aCheck.ID = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        SaveCheck(true, &aCheck);
        if (!Post(aCheck.ID, 1, &receipt))
            RaiseError(QStringLiteral("Ошибка отправки чека"));
    }
    json result;
    PollEnd end = PollResult(aCheck.ID, result);
    // Covers an earlier attempt whose id was saved but whose request never reached the service.
    if (end == PollEnd::NotFound && known) {
        if (!Post(aCheck.ID, 1, &receipt))
            RaiseError(QStringLiteral("Ошибка отправки чека"));
        end = PollResult(aCheck.ID, result);
    }
    // Only a definite refusal frees the id, so that a corrected check goes out under a new one.
    // After a time-out or other failure the id stays, and the next attempt asks about the same
    // receipt.
    if (end == PollEnd::Error) {
        aCheck.ID.clear();
        SaveCheck(true, &aCheck);
    }
    if (end != PollEnd::Ready)
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    aCheck.FDNumber = memberText(result, "ticket_number");
    // The QR text arrives base64-encoded in a nested member; without it the check's QRCode is left
    // unchanged.
    if (const json *qr = member(result, "qr_code"); qr && member(*qr, "$binary"))
        aCheck.QRCode = QString::fromUtf8(QByteArray::fromBase64(memberText(*qr, "$binary").toLatin1()));
    if (member(result, "ofline"))
        aCheck.Ofline = true;
    aCheck.FRPrinted = true;
    aCheck.DocDate = DateTimeUtils::Now();
    SaveCheck(true, &aCheck);
    return true;
}

void TMirvaltFR::UpdateFRStatus(bool aFastUpdate)
{
    TFR::UpdateFRStatus(aFastUpdate);
    TFRStatus s = Status;
    // Hands the status over from a destructor, so it happens on each way out, including the throw
    // below. It is declared after s and therefore destroyed first, while s is still valid. On
    // failure s still holds the values copied from Status.
    struct Assign {
        TFR &fr;
        TFRStatus &s;
        ~Assign() { HandStatusToMainThread(fr, s); }
    } assign{*this, s};
    json result;
    if (!PostRequest(aFastUpdate ? 125 : 5, nullptr, result))
        RaiseError(QStringLiteral("Ошибка запроса статуса ФР"));
    s.isFiscal = true;
    if (member(result, "shift_24h_over"))
        s.is24hoursOver = memberText(result, "shift_24h_over") == QLatin1String("true");
    if (member(result, "shift_open"))
        s.SessionOpened = memberText(result, "shift_open") == QLatin1String("true");
    qint64 n = 0;
    if (memberInt(result, "shift_number", n))
        s.SessionNumber = int(n);
    // The 24-hour mark has meaning only for an open shift, so a closed one clears it whatever the
    // reply says.
    if (!s.SessionOpened)
        s.is24hoursOver = false;
    // The number comes from the program's own counter, not from the reply; Z() sets that counter
    // back to 0, so a new shift starts from 1.
    s.CheckNumber = Options->LastCheckNumber() + 1;
    if (memberText(result, "server_status") == QLatin1String("offline")) {
        s.isOFDofline = true;
        if (memberInt(result, "offline_time", n))
            s.OFDNonSendedDocs = int(n);
    }
    if (const json *kkm = member(result, "kkm")) {
        s.FRSerial.FRSerialNumber = memberText(*kkm, "serial_number");
        s.FRSerial.FNSerialNumber = memberText(*kkm, "fns_kkm_id");
    }
}

bool TMirvaltFR::PrintQR(TCheck &, bool)
{
    SharedConnection shared(*this, FRSharedMode);
    return false;
}

void TMirvaltFR::ShowProperties()
{
    SharedConnection shared(*this, FRSharedMode);
}

void TMirvaltFR::OpenDrawer()
{
    SharedConnection shared(*this, FRSharedMode);
}

void TMirvaltFR::Connect()
{
    TFR::Connect();
    fConnected = true;
}

void TMirvaltFR::DisConnect()
{
    TFR::DisConnect();
    fConnected = false;
}

void TMirvaltFR::X()
{
    SharedConnection shared(*this, FRSharedMode);
    // Cleared before the request, so a failure does not leave an older report to be printed again.
    ReportToPrint.clear();
    const json request = {{"report", 1}};
    json result;
    if (!PostRequest(3, &request, result))
        RaiseError(QStringLiteral("Ошибка запроса X-отчета"));
    ReportToPrint = ZXReportText(QStringLiteral("Суточный отчет без гашения"), result, FRParams.RibbonWidth,
                                 Status.FRSerial, Options->KassaName(), Options->KassaINN());
}

void TMirvaltFR::Z()
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    json request;
    request["close_time"] = DateTimeJSON(DateTimeUtils::Now());
    request["shift_operator"] = CashierJSON();
    json result;
    if (!PostRequest(2, &request, result))
        RaiseError(QStringLiteral("Ошибка отправки закрытия смены"));
    ReportToPrint = ZXReportText(QStringLiteral("Суточный отчет с гашением"), result, FRParams.RibbonWidth,
                                 Status.FRSerial, Options->KassaName(), Options->KassaINN());
    // Reached only after the service has confirmed the closing; a failed request throws above and
    // keeps the counter.
    Options->SetLastCheckNumber(0);
}

// The operation code must match the CashOperations table, which names the same codes in reports.
void TMirvaltFR::CashOperation(Currency aSumma, int aOperation, const QString &aLabel)
{
    SharedConnection shared(*this, FRSharedMode);
    ReportToPrint.clear();
    json request;
    request["datetime"] = DateTimeJSON(DateTimeUtils::Now());
    request["operation"] = aOperation;
    request["operation_sum"] = MoneyJSON(aSumma);
    json result;
    if (!PostRequest(6, &request, result))
        RaiseError(QStringLiteral("Ошибка отправки чека"));
    ReportToPrint = QChar(13) + FormatLine(aLabel, aSumma.toString(2), FRParams.RibbonWidth);
}

void TMirvaltFR::CashInCome(Currency aSumma)
{
    CashOperation(aSumma, 0, QStringLiteral("Внесение "));
}

void TMirvaltFR::CashOutCome(Currency aSumma)
{
    CashOperation(aSumma, 1, QStringLiteral("Изъятие "));
}

bool TMirvaltFR::OpenSession()
{
    SharedConnection shared(*this, FRSharedMode);
    json result;
    // No request object is passed, so Post sends only the uuid and the type.
    if (!PostRequest(126, nullptr, result))
        RaiseError(QStringLiteral("Ошибка отправки запроса открытия смены"));
    return true;
}

// Sets the left text at the margin, ends the middle one at half the width and the right one at the
// full width, then adds a carriage return. At width 32, an 8-character left text and "3" fill 16
// columns and "12.05" is padded to the other 16. Texts that are too long are not cut, so the line
// grows past the width.
QString TMirvaltFR::FormatLine(const QString &aLeft, const QString &aRight, int aWidth, const QString *aMiddle)
{
    QString s = aLeft;
    if (aMiddle)
        s += aMiddle->rightJustified(aWidth / 2 - aLeft.size(), QLatin1Char(' '));
    s += aRight.rightJustified(aWidth - s.size(), QLatin1Char(' '));
    return s + QChar(13);
}

// Lays the report out from its arguments and the current time, touching no driver state. A reply
// without a zx_report object gives an empty string.
QString TMirvaltFR::ZXReportText(const QString &aTitle, const json &aResult, int aWidth, const TFRSerial &aSerial,
                                 const QString &aKassaName, const QString &aKassaINN)
{
    const json *report = member(aResult, "zx_report");
    if (!report || !report->is_object())
        return QString();
    const json &z = *report;
    // A ribbon width that is not set or is negative falls back to 32 columns.
    const int w = aWidth > 0 ? aWidth : 32;
    QString out;
    auto addLine = [&](const QString &t, const QString &fill = QString()) {
        out += t;
        if (!fill.isEmpty())
            out += fill.repeated(std::max<qsizetype>(0, w - t.size()));
        out += QChar(13);
    };
    auto line = [&](const QString &l, const QString &r) { out += FormatLine(l, r, w); };
    auto line3 = [&](const QString &l, const QString &r, const QString &m) { out += FormatLine(l, r, w, &m); };
    auto operationLine = [&](const json &e) {
        line3(QStringLiteral("  ") + NameOf(e, "operation", Operations, 4), MoneyValue(ObjectOf(e, "operation_sum")),
              memberText(e, "operation_count"));
    };
    auto header = [&](const char *t) { addLine(QString::fromUtf8(t), QStringLiteral("=")); };

    addLine(aTitle);
    addLine(QString());
    addLine(QStringLiteral("Смена № ") + memberText(z, "shift_number"));
    addLine(aKassaName);
    addLine(QStringLiteral("ЗНМ ") + aSerial.FRSerialNumber + QStringLiteral(" БИН/ИИН ") + aKassaINN);
    addLine(QStringLiteral("РНМ ") + aSerial.FNSerialNumber);
    addLine(DateTimeUtils::Now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    addLine(QString());
    header("=ОПЕРАЦИИ");
    for (const json &e : ArrayOf(z, "operations"))
        operationLine(e);
    // Discounts and markups share one layout, and a section with no entries is dropped along with
    // its heading.
    for (const auto &[name, title] : {std::pair{"discounts", "=СКИДКИ"}, std::pair{"markups", "=НАЦЕНКИ"}}) {
        const json &list = ArrayOf(z, name);
        if (list.empty())
            continue;
        addLine(QString());
        header(title);
        for (const json &e : list)
            operationLine(e);
    }
    addLine(QString());
    header("=ИТОГИ по операциям");
    for (const json &e : ArrayOf(z, "total_result"))
        operationLine(e);
    addLine(QString());
    header("=ИТОГИ по чекам");
    for (const json &t : ArrayOf(z, "ticket_operations")) {
        line(NameOf(t, "operation", Operations, 4), memberText(t, "tickets_count"));
        for (const json &p : ArrayOf(t, "payments"))
            line3(QStringLiteral("  ") + NameOf(p, "payment_type", Payments, 2), MoneyValue(ObjectOf(p, "payment_sum")),
                  memberText(p, "payment_count"));
        line(QStringLiteral("  скидки"), MoneyValue(ObjectOf(t, "discount_sum")));
        line(QStringLiteral("  наценки"), MoneyValue(ObjectOf(t, "markup_sum")));
        line(QStringLiteral("  сдача"), MoneyValue(ObjectOf(t, "change_sum")));
    }
    if (const json &taxes = ArrayOf(z, "taxes"); !taxes.empty()) {
        addLine(QString());
        header("=ИТОГИ ПО НАЛОГАМ");
        for (const json &t : taxes) {
            const QString p = memberText(t, "percent");
            bool ok = false;
            const double v = p.toDouble(&ok);
            // Reverses the thousandths used by TaxJSON: 12000 becomes 12.00 and is trimmed to 12,
            // 12500 becomes 12.5, and 10000 keeps the zero before the point and gives 10. Text
            // that is not a number is printed as received.
            addLine((ok ? QString::number(v / 1000, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) : p)
                    + QLatin1Char('%'));
            for (const json &o : ArrayOf(t, "operations")) {
                line(QStringLiteral("  ") + NameOf(o, "operation", Operations, 4), MoneyValue(ObjectOf(o, "turnover")));
                line(QStringLiteral("    сумма налога "), MoneyValue(ObjectOf(o, "operation_sum")));
            }
        }
    }
    if (const json &cash = ArrayOf(z, "money_placements"); !cash.empty()) {
        addLine(QString());
        header("=ОПЕРАЦИИ С НАЛИЧНЫМИ");
        for (const json &c : cash) {
            line(NameOf(c, "operation", CashOperations, 2), memberText(c, "operations_count"));
            line(QStringLiteral("  Сумма"), MoneyValue(ObjectOf(c, "operations_sum")));
        }
    }
    addLine(QString());
    line(QStringLiteral("СУММА В КАССЕ"), MoneyValue(ObjectOf(z, "cash_sum")));
    if (const json &sums = ArrayOf(z, "non_nullable_sums"); !sums.empty()) {
        addLine(QString());
        header("=НЕОБНУЛЯЕМЫЕ СУММЫ");
        for (const json &e : sums)
            line(QStringLiteral("  ") + NameOf(e, "operation", Operations, 4), MoneyValue(ObjectOf(e, "operation_sum")));
    }
    return out;
}
