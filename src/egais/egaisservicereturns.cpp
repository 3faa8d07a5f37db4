/*
 * Turns negative EGAIS rests into return cheques, one mark to a cheque. A first pass walks the
 * rests, picks marks from earlier sales in the cheque archive and builds a report; once that is
 * accepted, a second pass sends, archives and saves the returns one by one. Nothing goes out
 * before the whole plan is known. The pause between cheques lives outside the call and is atomic,
 * so another thread may set it.
 */
#include "egais/egaisservice.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/barcodeutils.h"
#include "core/db/query.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "egais/dbegaisdatamodule.h"
#include "egais/egais.h"
#include "egais/egaisdocs.h"
#include "egais/egaisfeedback.h"
#include "egais/markarhivdatamodule.h"

#include <QSet>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<int> g_pauseMs{1000};

} // namespace

QString LostReturnText(const QString &Number)
{
    return QStringLiteral("Ответ УТМ не получен: чек возврата ") + Number +
           QStringLiteral(" мог дойти до ЕГАИС. Проверьте его в ЕГАИС, прежде чем отправлять возвраты снова");
}

namespace {

// The text travels as UTF-8 in what(), so whoever shows it must decode it as UTF-8.
[[noreturn]] void Raise(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

// A stored mark that does not decode is no mark to return, not a reason to
// stop every later return.
QString codeOf(TEGAIS &aEGAIS, const QString &aMark)
{
    try {
        return aEGAIS.GetAPCodFromAM(aMark);
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

// The loop reads the value before each sleep, so a change applies from the next pause. It must not
// be negative, because the loop casts it to unsigned.
void SetReturnChecksPauseMs(int ms)
{
    g_pauseMs = ms;
}

// Returns how many cheques were sent, or 0 when the owner declines the report. Raises when there
// are no negative rests, when no mark is found, or when the run has to stop midway. aOwner may be
// null: then no question is asked, and a refused cheque is logged and passed over.
int SendReturnChecksForNegativeRests(TEGAIS &aEGAIS, IEGAISFeedback *aOwner)
{
    Log().Info(QStringLiteral("Начало отправки чеков возврата по отрицательным остаткам"));
    // Connections of its own: the exchange cycle runs this on its thread.
    TDBKassaDataModule kassa;
    kassa.ConnectDB(false);
    TMarkArhivDataModule arhiv;
    arhiv.ConnectDB(false);

    TEGAISRests negative;
    aEGAIS.DBDataModule().LoadRests(aEGAIS.FSRARID(), 2, true, negative);
    if (negative.Rows.empty())
        Raise(QStringLiteral("Нет отрицательных остатков ЕГАИС"));

    // Newest sales come first, so the latest marks are used up before older ones.
    const QString sql = QStringLiteral(
        "select CheckRows.ProductCod, CheckRows.ProductName, CheckRows.Nalog, CheckRows.Price, CheckRows.Barcode, "
        "CheckRows.AM, CheckRows.AlcCode, CheckRows.Department, CheckData.DocDate, CheckData.DocNumber, "
        "CheckData.CheckTypeCod from CheckRows join CheckData on CheckData.Cod = CheckRows.CheckCod "
        "where CheckData.StatusCod = 2 and CheckData.Sended = CAST(1 as BOOL) and CheckData.FSRARID = :FSRARID "
        "and CheckRows.AlcCode = :AlcCode order by CheckData.DocDate desc");
    std::vector<std::unique_ptr<TCheckRow>> rows;
    QSet<QString> taken;   // a mark goes back once, even if two rests name its code
    QStringList report;
    double needed = 0, missing = 0;
    for (const auto &rest : negative.Rows) {
        double need = -rest->Quantity;
        needed += need;
        report << QStringLiteral("--------------------------")
               << rest->Product.AlcCod + QStringLiteral(" ") + rest->Product.Name() + QStringLiteral(" = ") +
                      QString::number(rest->Quantity);
        db::Query q(kassa.KassaDatabase, sql);
        q.bind("FSRARID", aEGAIS.FSRARID()).bind("AlcCode", rest->Product.AlcCod);
        // Each mark covers one unit. A rest of -2.5 takes three marks if the archive has them:
        // need runs 2.5, 1.5, 0.5, -0.5, and nothing is missing. need is tested before q.next(),
        // so no further row is read once it is met.
        while (need > 0 && q.next()) {
            const QString mark = q["AM"].toString();
            QString held;
            // Checks on the row itself come before those that ask the mark archive and the EGAIS
            // database, so a row that fails early costs no lookup. The last one decodes the mark,
            // because the stored AlcCode matched by the query may differ from what the mark says.
            if (q["CheckTypeCod"].toInt() != ctSale || mark.isEmpty() || taken.contains(mark) || IsAlcoExciseMark150(mark) ||
                arhiv.ValidateAM(mark, held) || aEGAIS.DBDataModule().isMarkInMarkedParty(mark) ||
                codeOf(aEGAIS, mark) != rest->Product.AlcCod)
                continue;
            auto row = std::make_unique<TCheckRow>();
            row->Product.Cod = q["ProductCod"].toInt();
            row->Product.ShortName = q["ProductName"].toString();
            row->Product.SetProductType(ptAlcohol);
            row->ProductName = row->Product.ShortName;
            row->ProductType = ptAlcohol;
            row->Nalog = q["Nalog"].toInt();
            row->Product.Nalog = row->Nalog;
            // Quantity is 1 whatever the sale row held, to agree with one mark per row and need -=
            // 1.
            row->SetStored(q["Price"].toCurrency(), 1, 0, Currency());
            row->Barcode = q["Barcode"].toString();
            row->AM = mark;
            row->AlcCode = q["AlcCode"].toString();
            row->Department = q["Department"].toInt();
            rows.push_back(std::move(row));
            taken.insert(mark);
            need -= 1;
            report << QStringLiteral("  ") + mark + QStringLiteral(" - Чек: ") + QString::number(q["DocNumber"].toInt64()) +
                          QStringLiteral(" от ") + q["DocDate"].toDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
        }
        // With a rest of -3 and two usable marks, 1 is left here; it is reported but does not stop
        // the other returns.
        if (need > 0) {
            report << QStringLiteral("  ! НЕ РАСПРЕДЕЛЕНО: ") + QString::number(need);
            missing += need;
        }
    }
    if (rows.empty())
        Raise(QStringLiteral("Не удалось найти чеки продажи марок в архиве чеков"));
    report.prepend(QStringLiteral("Необходимо отправить чеков:") + QString::number(rows.size()));
    report.prepend(QStringLiteral("Не возможно вернуть:") + QString::number(missing));
    report.prepend(QStringLiteral("Необходимо сделать возвратов: ") + QString::number(needed));
    report.prepend(QStringLiteral("Отрицательных товаров:") + QString::number(negative.Rows.size()));
    report.prepend(QStringLiteral("ОТЧЕТ О ВОЗВРАТАХ по минусам. Нажмите Да для отправки чеков в ЕГАИС"));
    const QString text = report.join(QStringLiteral("\r\n"));
    if (aOwner && !aOwner->AskOkCancel(text))
        return 0;
    Log().Info(text);

    int sent = 0;
    bool ignore = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        TCheck check;
        auto *row = new TCheckRow;
        row->Assign(*rows[i]);
        check.AddRow(row);
        check.FRSerialNumber = Options->FRSerialNumber();
        check.FNSerialNumber = Options->FNSerialNumber();
        check.DocDate = aEGAIS.Now();
        check.Smena = Options->LastSmenaNumber();
        // The number follows the place in the plan, not the count sent: the third row is 9002 even
        // if the second was refused.
        check.DocNumber = 9000 + int64_t(i);
        check.CheckType = ctReturn;
        check.Status = csNew;
        const QString number = QString::number(check.DocNumber);
        Log().Info(QStringLiteral("Отправляем чек:") + number + QStringLiteral("/ АМ: ") + row->AM);
        check.SendedEGAIS = SendCheckToEGAIS(aEGAIS, check, true, QDateTime());
        if (check.SendedEGAIS) {
            Log().Info(QStringLiteral("Отправлен чек:") + number);
            ++sent;
            check.Status = csDone;
            // Marks are archived before the save, so if the save raises they already count as
            // returned.
            arhiv.AddCheckMarksToArhiv(ptAlcohol, check, true);
            // A save that fails raises: no further cheque goes out.
            kassa.SaveCheck(check, false);
        } else if (check.EGAISState == TCheck::egaisAnswerLost) {
            // The UTM may hold the cheque: its marks count as returned, so no
            // later run builds a second return of them, the cheque is kept with
            // what was posted, and nothing more goes out now.
            Log().Info(QStringLiteral("Ответ УТМ не получен по чеку ") + number + QStringLiteral(": ") + aEGAIS.LastErrorMessage);
            check.Status = csDone;
            arhiv.AddCheckMarksToArhiv(ptAlcohol, check, true);
            kassa.SaveCheck(check, false);
            Raise(LostReturnText(number));
        } else {
            // A refused cheque is neither archived nor saved, so its mark stays available to a
            // later run.
            const QString error = aEGAIS.LastErrorMessage;
            Log().Info(QStringLiteral("Не отправлен чек в УТМ: ") + error);
            // The question comes at the first refusal; agreeing covers the rest of the run, while
            // declining raises and leaves the cheques already sent in place.
            if (aOwner && !ignore) {
                if (!aOwner->AskOkCancel(QStringLiteral("Ошибка отправки чека: ") + error +
                                         QStringLiteral("\r\nИгнорировать и продолжить отправку?")))
                    Raise(QStringLiteral("Не отправлен чек в УТМ: ") + error);
                ignore = true;
            }
        }
        QThread::msleep(unsigned(g_pauseMs.load()));
    }
    return sent;
}
