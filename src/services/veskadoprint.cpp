/*
 * Turns back-office print tasks and waybills into laid-off cheques for the till, reports finished
 * ones back, submits marks for return, and posts return cheques to the UTM against negative EGAIS
 * stock. Cheques made for printing carry a TaskID, which later shows that they exist already and,
 * once they are done, identifies them in the report. SendReturnChecksToNegatives works separately:
 * it matches sold marks with the local cheque archive, posts one cheque per mark and throws to its
 * caller when it cannot go on.
 */
#include "services/veskadodatamodule.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/datetimeutils.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisservice.h"
#include "egais/utm.h"
#include "services/veskadoreplies.h"

#include <QThread>
#include <QUrl>

using json = nlohmann::ordered_json;

namespace {

// Row limit of one cheque made from a waybill: 120 rows become cheques of 50, 50 and 20.
constexpr int TaskCheckRows = 50;

// Accepts a comma or a point, so "0,7" and " 0.7 " both give 0.7; text that is not a number gives
// 0. The copy is needed because replace changes the string in place.
double readNumber(const QString &value)
{
    return QString(value).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
}

// Common header of cheques waiting to be printed. The laid-off status keeps them apart from done
// ones, which GetTaskPrint reports, and the shift and time are those of creation.
void fillTaskHeader(TCheck &aCheck, const QString &aTaskID)
{
    aCheck.FRSerialNumber = Options->FRSerialNumber();
    aCheck.FNSerialNumber = Options->FNSerialNumber();
    aCheck.DocDate = DateTimeUtils::Now();
    aCheck.Smena = Options->LastSmenaNumber();
    aCheck.CheckType = ctSale;
    aCheck.Status = csLayOff;
    aCheck.TaskID = aTaskID;
}

} // namespace

// Tasks are read from and results posted to this same address. It contains the key, so it may be
// logged only through MaskedURL.
QString TVeskadoDataModule::taskPrintURL() const
{
    return address("VeskadoKkmUrl", QStringLiteral("/api/TaskPrint?code=") + key("VeskadoPrintKey")
                                        + QStringLiteral("&FSRARID=") + UrlPart(Options->FSRARID()));
}

// Each listed task is in one of three states: unknown, so a cheque is created; known but not done,
// so nothing happens; done, so it is reported. A done task is reported again for as long as the
// server lists it.
void TVeskadoDataModule::GetTaskPrint()
{
    try {
        Log().Info(QStringLiteral("Получаем чеки для печати на кассе"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(taskPrintURL(), reply))
            return;
        Log().Info(QStringLiteral("ответ: ") + reply, QStringLiteral("GetTaskPrint"));
        TDBKassaDataModule db;
        db.ConnectDB(false);
        const json tasks = json::parse(reply.toStdString());
        if (!tasks.is_array())
            throw std::runtime_error("Ответ сервера не является массивом JSON");
        std::vector<std::unique_ptr<TCheck>> printed;
        for (const json &task : tasks) {
            // An exception here skips the report below. Cheques already saved remain, and done
            // ones are collected again on the next call if their tasks are still listed.
            const TVeskadoReplies::TPrintTask t = TVeskadoReplies::ReadPrintTask(task);
            const QString id = t.id;
            auto check = std::make_unique<TCheck>();
            if (!db.LoadCheckByTaskID(id, *check)) {
                TCheck fresh;
                fillTaskHeader(fresh, id);
                // AddRow hands the row over to the cheque; nothing here deletes it.
                auto *row = new TCheckRow;
                // The type is set on both the product and the row, as they are separate fields.
                row->Product.SetProductType(ptNotAlcohol);
                row->ProductType = ptNotAlcohol;
                row->Product.ShortName = t.name;
                row->Product.FullName = row->Product.ShortName;
                row->ProductName = row->Product.ShortName;
                row->SetQuantity(t.quantity);
                row->SetPrice(t.price);
                fresh.AddRow(row);
                db.SaveCheck(fresh, false);
            } else if (check->Status == csDone) {
                // Keeps the cheque alive until the report is sent, since the list below holds
                // plain pointers to it.
                printed.push_back(std::move(check));
            }
        }
        // Without finished cheques no request is made.
        if (!printed.empty()) {
            std::vector<TCheck *> list;
            for (auto &c : printed)
                list.push_back(c.get());
            SendTaskPrintResult(list);
        }
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetTaskPrint"));
    }
}

// Reports the given cheques in one request. They succeed or fail together: one TaskID that is not
// a number throws before anything is posted, and the result is false.
bool TVeskadoDataModule::SendTaskPrintResult(const std::vector<TCheck *> &aChecks)
{
    try {
        Log().Info(QStringLiteral("Отправка подтверждения отправки чека в офис"), QStringLiteral("Veskado"));
        json list = json::array();
        for (const TCheck *c : aChecks) {
            bool ok = false;
            // The id is sent as a JSON number, the receipt and shift numbers as strings. "42"
            // becomes 42, while "A42" or an empty id clears ok.
            const qint64 id = c->TaskID.trimmed().toLongLong(&ok);
            if (!ok)
                throw std::runtime_error(("Идентификатор задания не число: " + c->TaskID).toStdString());
            json o;
            o["id"] = id;
            o["numReceipt"] = QString::number(c->DocNumber).toStdString();
            o["numReport"] = QString::number(c->Smena).toStdString();
            o["serialNum"] = c->FRSerialNumber.toStdString();
            o["dateReceipt"] = TimeStamp(c->DocDate).toStdString();
            list.push_back(std::move(o));
        }
        // The escaped body is plain ASCII, so the Latin-1 conversion for the log loses nothing.
        const QByteArray body = EscapedJSON(list);
        Log().Info(QString::fromLatin1(body), QStringLiteral("SendTaskPrintResult"));
        QString reply;
        const bool delivered = PostRequest(body, taskPrintURL(), QString(), reply);
        Log().Info(QStringLiteral("Ответ сервера: ") + reply, QStringLiteral("SendTaskPrintResult"));
        return delivered;
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("SendTaskPrintResult"));
        return false;
    }
}

// Sends the marks of all rows as one flat list, without saying which product they belong to. A
// document without marks still goes out, with an empty list. There is no handler here, so
// exceptions reach the caller.
bool TVeskadoDataModule::SendDocToReturn(TEGAISTTN &aDoc)
{
    json marks = json::array();
    // A list of string-keyed pairs becomes a JSON object, so each mark turns into an object with
    // Marka and Available.
    for (const auto &row : aDoc.Rows)
        for (const TEGAISMark *m : row->Marks())
            marks.push_back({{"Marka", m->Mark.toStdString()}, {"Available", true}});
    const json request = {{"CarNumber", aDoc.TRANSPORT_REGNUMBER.toStdString()}, {"Marks", std::move(marks)}};
    const QByteArray body = EscapedJSON(request);
    const QString url = address("VeskadoPosUrl", QStringLiteral("/api/CreateReturnDocs/") + UrlPart(Options->FSRARID()));
    Log().Debug(QStringLiteral("Отправка марок на автовозврат:") + MaskedURL(url) + QStringLiteral(": ") + QString::fromLatin1(body),
                QStringLiteral("Veskado"));
    QString reply;
    const bool delivered = PostRequest(body, url, QStringLiteral("application/json"), reply);
    Log().Info(QStringLiteral("Ответ сервера: ") + reply, QStringLiteral("Veskado"));
    return delivered;
}

// The waybill's RegID serves as TaskID, so the cheques made from one waybill share it.
void TVeskadoDataModule::SaveTaskCheck(TCheck &aCheck, const TEGAISTTN &aDoc, TDBKassaDataModule &aDB)
{
    fillTaskHeader(aCheck, aDoc.RegID);
    aDB.SaveCheck(aCheck, false);
}

// Splits a waybill into laid-off cheques. A repeated call for the same RegID finds a saved cheque
// and creates nothing; errors are only logged.
void TVeskadoDataModule::CreateTaskPrintOnTTN(TEGAISTTN &aDoc)
{
    try {
        Log().Info(QStringLiteral("Создаем чеки по ТТН для печати на кассе: ") + aDoc.RegID, QStringLiteral("Veskado"));
        TDBKassaDataModule db;
        db.ConnectDB(false);
        {
            TCheck existing;
            // One cheque with this RegID is enough to stop, however many the waybill was split
            // into.
            if (db.LoadCheckByTaskID(aDoc.RegID, existing)) {
                Log().Info(QStringLiteral("Чеки уже созданы. Прерываемся"), QStringLiteral("Veskado"));
                return;
            }
        }
        auto check = std::make_unique<TCheck>();
        // Captures check by reference, because it replaces the cheque when the old one is full.
        auto add = [&](const TEGAISRow &row, double quantity, const QString &mark) {
            // A full cheque is saved only when another row arrives: the 51st row saves the first
            // 50 and starts a new cheque. The last cheque is therefore left for the code after the
            // loop.
            if (check->RowsCount() >= TaskCheckRows) {
                SaveTaskCheck(*check, aDoc, db);
                check = std::make_unique<TCheck>();
            }
            const bool marked = row.Product.isMarked();
            auto *r = new TCheckRow;
            r->Product.ShortName = row.Product.Name();
            r->Product.FullName = r->Product.ShortName;
            r->ProductName = r->Product.ShortName;
            r->ProductType = marked ? ptAlcohol : ptBeer;
            r->Product.SetProductType(r->ProductType);
            r->AlcCode = row.Product.AlcCod;
            // The waybill price plus 1 percent, raised to the looked-up value if that is higher.
            // At 200.00 the price is 202.00; a looked-up 205.00 makes it 205.00, while 190.00 or
            // zero leaves 202.00.
            Currency price = Currency::fromDouble(row.Price.toDouble() * 1.01);
            const Currency mrc = db.GetAlcoMRC(row.Product.AlcCod, row.Product.ProductVCode,
                                               readNumber(row.Product.Capacity), readNumber(row.Product.AlcVolume));
            if (mrc > Currency() && mrc > price)
                price = mrc;
            r->SetQuantity(quantity);
            r->SetPrice(price);
            r->AM = mark;
            check->AddRow(r);
        };
        for (const auto &row : aDoc.Rows) {
            // A marked row gives one cheque row of quantity 1 for each mark, so three marks make
            // three rows, and no marks make none. Other goods keep their whole quantity in a
            // single row with an empty mark.
            if (row->Product.isMarked()) {
                for (const TEGAISMark *m : row->Marks())
                    add(*row, 1, m->Mark);
            } else {
                add(*row, row->Quantity, QString());
            }
        }
        // Saves the last, partly filled cheque; a waybill that produced no rows saves nothing.
        if (check->RowsCount() > 0)
            SaveTaskCheck(*check, aDoc, db);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("CreateTaskPrintOnTTN"));
    }
}

// Appends to aMarks without clearing it. A failure is only logged, so to the caller it looks the
// same as an answer with no marks.
void TVeskadoDataModule::GetSoldMarks(const QString &aAlcCode, int aCount, QStringList &aMarks)
{
    try {
        Log().Info(QStringLiteral("Получаем список проданных марок"), QStringLiteral("Veskado"));
        QString reply;
        if (!GetRequest(address("VeskadoPosUrl", QStringLiteral("/api/soldMarks/") + UrlPart(Options->FSRARID())
                                                     + QLatin1Char('/') + UrlPart(aAlcCode) + QLatin1Char('/')
                                                     + QString::number(aCount)),
                        reply))
            return;
        const json marks = json::parse(reply.toStdString());
        if (!marks.is_array())
            throw std::runtime_error("Ответ сервера не является массивом JSON");
        for (const json &m : marks)
            aMarks << TVeskadoReplies::Text(m);
    } catch (const std::exception &e) {
        Log().Error(QString::fromUtf8(e.what()), QStringLiteral("GetSoldMarks"));
    }
}

// First matches negative stock with recorded sales, then posts the returns, so nothing goes to the
// UTM before the full list is known. Throws when there is no negative stock, when no sale is
// found, or when the UTM's answer to a cheque is lost.
void TVeskadoDataModule::SendReturnChecksToNegatives()
{
    Log().Info(QStringLiteral("Начало отправки чеков возврата по отрицательным остаткам"));
    TDBKassaDataModule db;
    db.ConnectDB(false);
    TEGAIS egais;
    egais.UTM().host = Options->UtmHost();
    egais.UTM().port = Options->UtmPort().toInt();
    egais.UTM().fFSRARID = Options->FSRARID();
    // Lets the code look-up use the database module that belongs to this same egais object.
    egais.SetAlcCodeLookup(&egais.DBDataModule());
    const QString fsrarid = Options->FSRARID();

    TEGAISRests rests;
    egais.DBDataModule().LoadRests(fsrarid, 2, true, rests);
    if (rests.Rows.empty())
        throw std::runtime_error("Нет отрицательных остатков ЕГАИС");

    std::vector<std::unique_ptr<TCheckRow>> returns;
    QStringList report;
    double toReturn = 0, notReturned = 0;
    for (const auto &rest : rests.Rows) {
        const QString alcCode = rest->Product.AlcCod;
        // Turns the negative balance into the number still to be returned: -3 gives 3.
        double left = -rest->Quantity;
        toReturn += left;
        report << QStringLiteral("--------------------------")
               << alcCode + QLatin1Char(' ') + rest->Product.Name() + QStringLiteral(" = ") + QString::number(rest->Quantity);
        QStringList marks;
        // The count is cut to a whole number: for 2.5 two marks are requested, and the remaining
        // 0.5 is reported as not distributed.
        GetSoldMarks(alcCode, int(left), marks);
        for (const QString &mark : marks) {
            if (left <= 0)
                break;
            // Marks of 150 characters are passed over. For the others the code derived from the
            // mark must equal the product in hand, so a mark listed under another product is not
            // returned.
            if (mark.size() == 150 || egais.GetAPCodFromAM(mark) != alcCode)
                continue;
            // Only the sale of this very mark may be returned, with its own
            // product and price.
            db::Query q = db.CreateQuery(QStringLiteral(
                "select CheckRows.ProductCod, CheckRows.ProductName, CheckRows.Nalog, CheckRows.Price, CheckRows.Barcode, "
                "CheckRows.AM, CheckRows.AlcCode, CheckRows.Department, CheckData.DocDate, CheckData.DocNumber, "
                "CheckData.CheckTypeCod from CheckRows join CheckData on CheckRows.CheckCod = CheckData.Cod "
                "where CheckRows.AlcCode = :AlcCode and CheckRows.AM = :AM and CheckData.StatusCod = 2 "
                "and CheckData.Sended = cast(1 as BOOL) and CheckData.FSRARID = :FSRARID and CheckData.CheckTypeCod = 0 "
                "order by CheckData.DocDate desc"));
            // Sales are ordered newest first and only the first row is read. A mark without a
            // matching sale is skipped and does not reduce left.
            q.bind("AlcCode", alcCode).bind("AM", mark).bind("FSRARID", fsrarid);
            if (!q.next())
                continue;
            auto row = std::make_unique<TCheckRow>();
            row->Product.Cod = q["ProductCod"].toInt();
            row->Product.ShortName = q["ProductName"].toString();
            row->ProductName = row->Product.ShortName;
            row->Product.Nalog = q["Nalog"].toInt();
            row->Nalog = row->Product.Nalog;
            row->Product.SetProductType(ptAlcohol);
            row->ProductType = ptAlcohol;
            row->Product.Department = q["Department"].toInt();
            row->Department = row->Product.Department;
            row->SetQuantity(1);
            row->SetPrice(q["Price"].toCurrency());
            row->Barcode = q["Barcode"].toString();
            row->AM = mark;
            row->AlcCode = q["AlcCode"].toString();
            report << QStringLiteral("  ") + mark + QStringLiteral(" - Чек: ") + q["DocNumber"].toString() + QStringLiteral(" от ")
                          + q["DocDate"].toDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
            returns.push_back(std::move(row));
            // Reduced only once a return row exists, so what remains is the unmatched part: a
            // balance of -3 with two sales found leaves 1, which is added to notReturned.
            left -= 1;
        }
        if (left > 0) {
            report << QStringLiteral("  ! НЕ РАСПРЕДЕДЕНО: ") + QString::number(left);
            notReturned += left;
        }
    }
    if (returns.empty())
        throw std::runtime_error("Не удалось найти чеки продажи марок в архиве чеков");
    // The summary is built from the bottom up: each prepend goes above the previous one, so the
    // last becomes the title.
    report.prepend(QStringLiteral("Необходимо отправить чеков:") + QString::number(returns.size()));
    report.prepend(QStringLiteral("Не возможно вернуть:") + QString::number(notReturned));
    report.prepend(QStringLiteral("Необходимо сделать возвратов: ") + QString::number(toReturn));
    report.prepend(QStringLiteral("Отрицательных товаров:") + QString::number(rests.Rows.size()));
    report.prepend(QStringLiteral("ОТЧЕТ О ВОЗВРАТАХ по минусам. Нажмите Да для отправки чеков в ЕГАИС"));
    Log().Info(report.join(QLatin1Char('\n')));

    for (size_t i = 0; i < returns.size(); ++i) {
        TCheck check;
        check.FRSerialNumber = Options->FRSerialNumber();
        check.FNSerialNumber = Options->FNSerialNumber();
        check.DocDate = DateTimeUtils::Now();
        check.Smena = Options->LastSmenaNumber();
        // Numbers start from 9000 in each run, so the third cheque gets 9002.
        check.DocNumber = 9000 + qint64(i);
        check.CheckType = ctReturn;
        check.Status = csNew;
        check.FSRARID = fsrarid;
        // The cheque gets its own copy of the row, and the prepared one stays in returns.
        auto *row = new TCheckRow;
        row->Assign(*returns[i]);
        check.AddRow(row);
        Log().Info(QStringLiteral("Отправляем чек:") + QString::number(check.DocNumber) + QStringLiteral("/ АМ: ") + row->AM,
                   QStringLiteral("Veskado"));
        check.SendedEGAIS = SendCheckToEGAIS(egais, check, true, QDateTime());
        if (check.SendedEGAIS) {
            Log().Info(QStringLiteral("Отправлен чек:") + QString::number(check.DocNumber), QStringLiteral("Veskado"));
            check.Status = csDone;
            // By now the UTM has accepted the cheque. If saving fails or throws, the loop ends, so
            // that no more cheques are posted without a local record.
            bool saved = false;
            try {
                saved = db.SaveCheck(check, false);
            } catch (const std::exception &e) {
                Log().Error(QString::fromUtf8(e.what()), QStringLiteral("Veskado"));
            }
            if (!saved)
                break;   // no further cheques
        } else if (check.EGAISState == TCheck::egaisAnswerLost) {
            // The UTM may hold it: kept with what was posted, nothing more goes out.
            Log().Info(QStringLiteral("Ответ УТМ не получен по чеку ") + QString::number(check.DocNumber) + QStringLiteral(": ") +
                           egais.LastErrorMessage,
                       QStringLiteral("Veskado"));
            // Saved as done although SendedEGAIS is false, because the cheque may have been
            // accepted. The throw that follows keeps the remaining cheques from being posted and
            // gives the caller this cheque's number.
            check.Status = csDone;
            db.SaveCheck(check, false);
            throw std::runtime_error(LostReturnText(QString::number(check.DocNumber)).toStdString());
        } else {
            // Any other failure is logged without saving the cheque, and the loop goes on to the
            // next one.
            Log().Info(QStringLiteral("Не отправлен чек в УТМ: ") + egais.LastErrorMessage, QStringLiteral("Veskado"));
        }
        // Waits between cheques but not after the last, so three cheques mean two waits. Pause
        // must hold a function by then, since calling an empty std::function throws.
        if (i + 1 < returns.size())
            Pause(1000);
    }
}
