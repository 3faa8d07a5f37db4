/*
 * Builds two JSON reports and posts them to the back office: the sales of one shift and a snapshot
 * of the register's state. For a shift, the checks are loaded one by one, each sale or return
 * becomes a receipt object and adds to shared totals, and the totals then fill the shift header. A
 * shift is marked as sent only after the post has succeeded, so a failed one stays available for a
 * later call. The snapshot is built afresh from the settings at each call and leaves no mark
 * behind. Both senders turn standard exceptions into a log line and false.
 */
#include "services/veskadodatamodule.h"

#include "backoffice/exchangedatamodule.h"
#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/frserial.h"
#include "catalog/kassaxmldatamodule.h"
#include "core/datetimeutils.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egaisrow.h"

#include <QFile>
#include <QTextStream>

using json = nlohmann::ordered_json;

// Running sums of one shift, filled by BuildReceiptJSON and read by BuildShiftJSON once its loop
// is over. Returns are kept apart and do not reduce the sales. Cash has no field of its own: it is
// the total less the cashless part.
struct TShiftTotals {
    Currency sale, saleCashless, ret, retCashless;
};

namespace {

// Whole roubles as integers, others as the shortest double that reads back
// as the same amount: 0.3, never 0.30000000000000004.
json money(Currency value)
{
    // raw() counts ten-thousandths of a rouble: 150 roubles are 1500000 and go out as 150, while
    // 150.50 is 1505000 and goes out as 150.5.
    if (value.raw() % 10000 == 0)
        return value.raw() / 10000;
    return value.toDouble();
}

// A capacity or strength as the goods card holds it: '.' or ','.
bool readNumber(const QString &text, double &out)
{
    bool ok = false;
    // When the text is not a number, out becomes 0 and the result is false; an empty text counts
    // as such.
    out = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok;
}

json dateOrNull(const QDateTime &value)
{
    // The zero date stands for "not set" and is the default the monitor reads with, so it is sent
    // as null and not as a real day.
    if (!value.isValid() || value <= DateTimeUtils::zeroDateTime())
        return nullptr;
    return value.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Takes only the first line of the file: "id = 123" gives "123", and a line without '=' is taken
// whole. A missing name, a file that does not open and an empty file all give an empty string.
QString TVeskadoDataModule::ReadRemoteAccessId(const QString &aFileName)
{
    QFile file(aFileName);
    if (aFileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    QString line;
    if (!in.readLineInto(&line))
        return QString();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return (eq >= 0 ? line.mid(eq + 1) : line).trimmed();
}

// Handles at most one shift per call. True means that it was delivered and marked; false covers
// nothing to send, a shift that is too recent, a failed post and an exception.
bool TVeskadoDataModule::SendSmenaData()
{
    try {
        Log().Info(QStringLiteral("Отправка данных о продажах в офис"), QStringLiteral("Veskado"));
        // The same pair of serial numbers selects the shift, its checks and the record to mark, so
        // it is read once and passed along.
        const TFRSerial serial{Options->FRSerialNumber(), Options->FNSerialNumber()};
        QDateTime firstCheck;
        TDBKassaDataModule &db = ExchangeDataModule->DB();
        const int smena = db.GetUnsendedSmena(firstCheck, serial);
        // A shift waits until 24 hours have passed since firstCheck: at 23 hours the answer is
        // still false. An invalid firstCheck makes secsTo return 0, so it waits as well.
        if (smena < 0 || firstCheck.secsTo(DateTimeUtils::Now()) < 24 * 3600)
            return false;
        const QByteArray body = BuildShiftJSON(smena, serial);
        Log().Debug(QStringLiteral("Отправка смены: ") + QString::number(smena), QStringLiteral("Veskado"));
        QString reply;
        const bool delivered =
            PostRequest(body, address("VeskadoKkmUrl", QStringLiteral("/api/inReports?code=") + key("VeskadoSalesKey")),
                        QString(), reply);
        Log().Info(QStringLiteral("Ответ сервера: ") + reply, QStringLiteral("Veskado"));
        if (!delivered)
            return false;   // offered again at the next call
        Log().Debug(QStringLiteral("Успешная отправка смены"), QStringLiteral("Veskado"));
        // Must stay after the delivery check; marked earlier, a shift whose post failed would no
        // longer be offered.
        db.MarkSmenaAsSended(smena, serial, true);
        return true;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Veskado"));
        return false;
    }
}

// Runs in two passes, first collecting the check codes and then loading the checks. The header
// comes last because its sums and dates are known only after the loop.
QByteArray TVeskadoDataModule::BuildShiftJSON(int aSmena, const TFRSerial &aFRSerial)
{
    TDBKassaDataModule &db = ExchangeDataModule->DB();
    TShiftTotals totals;
    QDateTime first, last, closing;
    json receipts = json::array();
    std::vector<int> cods;
    {
        // The inner block ends the query's life before LoadCheck is called on the same database
        // module.
        db::Query q = db.GetCheckListQuery(aFRSerial, aSmena, csDone, false);
        while (q.next()) {
            if (q["CheckTypeCod"].toInt() == ctOpenBottle || q["StatusCod"].toInt() != csDone)
                continue;
            cods.push_back(q["Cod"].toInt());
        }
    }
    for (int cod : cods) {
        TCheck check;
        if (!db.LoadCheck(cod, check, QStringLiteral("111"), false))
            continue;
        // Follows every loaded check, whatever its type, so it can be later than the last sale.
        // The first date below is set only by a sale or a return.
        last = check.DocDate;
        if (check.CheckType == ctCloseSession)
            closing = check.DocDate;
        if (check.CheckType == ctSale || check.CheckType == ctReturn) {
            if (!first.isValid())
                first = check.DocDate;
            receipts.push_back(BuildReceiptJSON(check, totals));
        }
    }
    // Without a session-closing check the last loaded one gives the document date, and with no
    // checks at all the zero date does. docDate is therefore always written, unlike the two
    // receipt dates, which are left out when unknown.
    if (!closing.isValid())
        closing = last.isValid() ? last : DateTimeUtils::zeroDateTime();

    // One reading of the clock serves both the creation stamp and the time zone, so the two agree.
    const QDateTime now = DateTimeUtils::Now();
    json r;
    // INN, KPP and shift number joined by dashes: 77, 88 and shift 15 give "77-88-15". Sending the
    // same shift again repeats the id as long as INN and KPP stay the same.
    r["id"] = utf8(Options->KassaINN() + QLatin1Char('-') + Options->KassaKPP() + QLatin1Char('-') + QString::number(aSmena));
    r["ver"] = "1.0.0.1";
    r["crDate"] = utf8(TimeStamp(now));
    r["timeZone"] = ZoneJSON(now);
    r["docDate"] = utf8(closing.toString(QStringLiteral("yyyy-MM-dd")));
    if (first.isValid())
        r["firstReceiptDate"] = utf8(TimeStamp(first));
    if (last.isValid())
        r["lastReceiptDate"] = utf8(TimeStamp(last));
    r["fsrarId"] = utf8(Options->FSRARID());
    r["inn"] = utf8(Options->KassaINN());
    r["kpp"] = utf8(Options->KassaKPP());
    r["kkmSerial"] = utf8(aFRSerial.FRSerialNumber);
    r["address"] = utf8(Options->KassaAdres());
    r["isHoReCa"] = Options->UseOpenBottle();
    r["numReport"] = aSmena;
    r["sumAll"] = money(totals.sale);
    r["sumAllRet"] = money(totals.ret);
    // Sales of 1000 with 300 paid cashless give 700 in cash.
    r["sumCash"] = money(totals.sale - totals.saleCashless);
    r["sumCashRet"] = money(totals.ret - totals.retCashless);
    r["sumAcquring"] = money(totals.saleCashless);
    r["sumAcquringRet"] = money(totals.retCashless);
    // A shift without receipts goes out without this key, not with an empty list.
    if (!receipts.empty())
        r["receipts"] = std::move(receipts);
    // The replace handler puts a substitute character for malformed UTF-8, where the default one
    // would throw and stop the shift from being sent.
    return QByteArray::fromStdString(r.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Adds the check to the totals as a side effect, so it must be called once per check. It also
// fills in missing alcohol data in the rows of aCheck itself, which is why the check is not const.
json TVeskadoDataModule::BuildReceiptJSON(TCheck &aCheck, TShiftTotals &aTotals)
{
    const bool isReturn = aCheck.CheckType == ctReturn;
    const Currency total = aCheck.Summa();
    const Currency cashless = aCheck.PayList.ElectroSumma();
    if (isReturn) {
        aTotals.ret += total;
        aTotals.retCashless += cashless;
    } else {
        aTotals.sale += total;
        aTotals.saleCashless += cashless;
    }
    json c;
    c["receiptDate"] = utf8(TimeStamp(aCheck.DocDate));
    c["receiptNum"] = aCheck.DocNumber;
    c["receiptType"] = isReturn ? "returnSale" : "sale";
    c["openBottle"] = false;
    c["cashierName"] = utf8(aCheck.Kassir);
    c["isRetunReceipt"] = isReturn;
    c["sumAllReceipt"] = money(total);
    c["sumCashReceipt"] = money(total - cashless);
    c["sumAcquringReceipt"] = money(cashless);
    c["sumCashRecievedReceipt"] = money(aCheck.PayList.CashSumma());
    c["sumCashChangeReceipt"] = money(total - aCheck.PayList.Summa());
    // Both the sent flag and a stored response are required, since the link is extracted from that
    // response.
    const bool isEgais = aCheck.SendedEGAIS && !aCheck.Response.isEmpty();
    c["isEgais"] = isEgais;
    if (isEgais) {
        QString url, sign;
        TKassaXMLDataModule::GetCheckResult(aCheck.Response, url, sign);
        c["linkEgais"] = utf8(url);
    }
    json rows = json::array();
    // The global EGAIS module is dereferenced here, so it has to exist before any receipt is
    // built, even one without alcohol.
    TDBEGAISDataModule &egais = *DBEGAISDataModule;
    for (size_t i = 0; i < aCheck.Rows.size(); ++i) {
        TCheckRow &row = *aCheck.Rows[i];
        if (row.Deleted)
            continue;
        const bool marked = !row.AM.isEmpty();
        const bool alcohol = row.ProductType == ptAlcohol || row.ProductType == ptBeer;
        json o;
        // Numbers follow the position in the check, deleted rows included: with the second of
        // three rows deleted, 1 and 3 are sent.
        o["row"] = int(i + 1);
        // A row with a mark is one piece: num is 1 and the quantity further down is null. A row
        // without one has num 0 and its real quantity.
        o["num"] = marked ? 1 : 0;
        o["shortName"] = utf8(row.Name());
        o["fullName"] = utf8(row.Name());
        o["isFreeName"] = false;
        o["productType"] = int(row.ProductType);
        // Carries the quantity for goods sold by weight and null for the rest. Both branches are
        // wrapped in json because the conditional operator needs a common type.
        o["weight"] = row.Product.Weight ? json(row.Quantity()) : json(nullptr);
        o["department"] = row.Department;
        o["isFreePrice"] = row.Product.Cod == -1;
        const auto &nds = Options->NDSList;
        // Nalog is an index into the tax list, so both of its bounds are checked before use. An
        // index outside the list and a negative rate are both sent as null.
        if (row.Nalog >= 0 && size_t(row.Nalog) < nds.size() && nds[size_t(row.Nalog)].fValue >= 0)
            o["nds"] = nds[size_t(row.Nalog)].fValue;
        else
            o["nds"] = nullptr;
        o["quantity"] = marked ? json(nullptr) : json(row.Quantity());
        o["price"] = money(row.DiscountPrice());
        o["sumRow"] = money(row.Summa());
        o["discountSumm"] = money(row.DiscountSumma());
        o["discountPercent"] = row.DiscountProc();
        if (marked)
            o["mark"] = utf8(row.AM);
        if (!row.Barcode.isEmpty())
            o["barcode"] = utf8(row.Barcode);
        if (alcohol) {
            // Must run before the catalogue lookup below, which needs the code; it is also kept in
            // the row.
            if (marked && row.AlcCode.isEmpty())
                row.AlcCode = egais.GetAlcCodeByMark(row.AM);
            if (marked) {
                TEGAISRow egaisRow;
                // The order matters: the lookup by mark supplies the BRegID that the second lookup
                // uses. If either fails, both price keys are left out.
                if (egais.FillRowByMark(row.AM, egaisRow) && egais.FillRowByFormB(egaisRow.BRegID, egaisRow)) {
                    o["priceSup"] = money(egaisRow.Price);
                    o["priceUtm"] = money(egaisRow.Price);
                }
            }
            if (!row.AlcCode.isEmpty()) {
                o["alcCode"] = utf8(row.AlcCode);
                TProduct &p = row.Product;
                // One empty field is enough to look the product up, and then all three are
                // replaced, so they come from the same record. If the lookup fails, the card keeps
                // what it had.
                if (p.Capacity.isEmpty() || p.AlcVolume.isEmpty() || p.ProductVCode.isEmpty()) {
                    TEGAISProduct ep;
                    if (egais.LoadProduct(row.AlcCode, ep)) {
                        p.Capacity = ep.Capacity;
                        p.AlcVolume = ep.AlcVolume;
                        p.ProductVCode = ep.ProductVCode;
                    }
                }
            }
            double capacity = 0;
            // For alcohol an unreadable capacity is sent as 0, while other goods get null; "0,5"
            // is read as 0.5. An empty or unreadable strength leaves its key out altogether.
            o["capacity"] = readNumber(row.Product.Capacity, capacity) ? capacity : 0.0;
            double volume = 0;
            if (!row.Product.AlcVolume.isEmpty() && readNumber(row.Product.AlcVolume, volume))
                o["alcVolume"] = volume;
            if (!row.Product.ProductVCode.isEmpty())
                o["codeProductAlco"] = utf8(row.Product.ProductVCode);
        } else {
            o["capacity"] = nullptr;
        }
        rows.push_back(std::move(o));
    }
    c["receiptRows"] = std::move(rows);
    return c;
}

// The UTM values are read from the settings section named after the FSRAR ID, and the register's
// from the one named after its serial number, so replacing the register switches to another
// section.
QByteArray TVeskadoDataModule::BuildMonitorJSON()
{
    const QString utm = Options->FSRARID();
    const QString fr = Options->FRSerialNumber();
    const QDateTime zero = DateTimeUtils::zeroDateTime();
    json r;
    // Converted to UTC, so the hour does not depend on the register's time zone.
    r["hour"] = utf8(DateTimeUtils::Now().toUTC().toString(QStringLiteral("MM-dd-HH")));
    r["id"] = utf8(utm);
    r["inn"] = utf8(Options->KassaINN());
    r["kpp"] = utf8(Options->KassaKPP());
    const QString ammy = ReadRemoteAccessId(Options->VeskadoRemoteAccessFile());
    r["ammy"] = ammy.isEmpty() ? json(nullptr) : json(utf8(ammy));
    // Written as "10:00-22:00", the form that GetServiceInfo splits when the hours come from the
    // back office.
    r["shedule"] = utf8(Options->AlcSaleFrom().toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
                        + Options->AlcSaleTo().toString(QStringLiteral("HH:mm")));
    r["isHoReCa"] = Options->UseOpenBottle();
    r["adress"] = utf8(Options->KassaName() + QStringLiteral(", ") + Options->KassaAdres());
    r["ver"] = version;
    r["verUtm"] = utf8(Options->ReadString(utm, QStringLiteral("UTMVersion"), QString()));
    r["errUtm"] = Options->ReadBool(utm, QStringLiteral("UTMError"), false);
    // An unset date is read as zero and sent as null by dateOrNull.
    r["dateGost"] = dateOrNull(Options->ReadDateTime(utm, QStringLiteral("UTMGOSTDate"), zero));
    r["dateRsa"] = dateOrNull(Options->ReadDateTime(utm, QStringLiteral("UTMPKIDate"), zero));
    r["dateFn"] = dateOrNull(Options->ReadDateTime(fr, QStringLiteral("FNExpireDate"), zero));
    r["errOfd"] = Options->ReadBool(fr, QStringLiteral("FRError"), false);
    r["kkmSerial"] = utf8(fr);
    r["IsAcquiring"] = Options->UsePinpad();
    return QByteArray::fromStdString(r.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool TVeskadoDataModule::SendMonitor()
{
    try {
        // Built inside the try block, so an exception while the data is gathered also ends as a
        // log line and false.
        const QByteArray body = BuildMonitorJSON();
        Log().Debug(QStringLiteral("Отправка мониторинга:") + QString::fromUtf8(body), QStringLiteral("Veskado"));
        QString reply;
        const bool delivered =
            PostRequest(body, address("VeskadoKkmUrl", QStringLiteral("/api/onLine?code=") + key("VeskadoOnlineKey")),
                        QString(), reply);
        Log().Info(QStringLiteral("Ответ сервера: ") + reply, QStringLiteral("Veskado"));
        // Nothing is kept for a repeat when the post fails; the next call sends the state of that
        // moment.
        return delivered;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Veskado"));
        return false;
    }
}
