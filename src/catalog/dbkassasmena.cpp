// Shifts, counters, sent flags and receipt housekeeping.
#include "catalog/dbkassadatamodule.h"

#include "core/datetimeutils.h"
#include "core/db/transaction.h"

#include <QHash>
#include <optional>

namespace {

// " and T.FRSerialNumber = :FRSerialNumber ..." for the fields given.
QString registerCondition(const TFRSerial &s, const QString &table)
{
    // With both serials given and table "CheckData" the result is " and CheckData.FRSerialNumber =
    // :FRSerialNumber and CheckData.FNSerialNumber = :FNSerialNumber"; with both empty it is an
    // empty string. The text starts with "and", so it must follow a condition, which is why some
    // queries carry "where 1 = 1".
    QString c;
    if (!s.FRSerialNumber.isEmpty())
        c += QStringLiteral(" and %1.FRSerialNumber = :FRSerialNumber").arg(table);
    if (!s.FNSerialNumber.isEmpty())
        c += QStringLiteral(" and %1.FNSerialNumber = :FNSerialNumber").arg(table);
    return c;
}

// Tests the same two fields as registerCondition, so exactly the placeholders put into the text
// get a value. Pass both functions the same serial.
void bindRegister(db::Query &q, const TFRSerial &s)
{
    if (!s.FRSerialNumber.isEmpty())
        q.bind("FRSerialNumber", s.FRSerialNumber);
    if (!s.FNSerialNumber.isEmpty())
        q.bind("FNSerialNumber", s.FNSerialNumber);
}

// Shared by two rules: GetUnsendedSmena looks only at receipts at least this old, and
// DeleteOldNewCheck closes new receipts older than this.
constexpr int SendWindowHours = 48;

} // namespace

// The shift comes from the receipts, not from the table Smena, so a shift without receipts is not
// seen.
int TDBKassaDataModule::GetStartSmenaNumOnDate(const TFRSerial &FRSerial, const QDateTime &aDate)
{
    db::Query q(KassaDatabase, QStringLiteral("select min(Smena) from CheckData where DocDate >= :D") +
                                   registerCondition(FRSerial, QStringLiteral("CheckData")));
    q.bind("D", aDate);
    bindRegister(q, FRSerial);
    return q.scalar().toInt();
}

// Paired with GetStartSmenaNumOnDate to bound a period. With no receipts inside the period the
// bounds cross: if shift 5 sold on day 1 and shift 6 on day 10, days 3 to 5 give start 6 and end
// 5.
int TDBKassaDataModule::GetEndSmenaNumOnDate(const TFRSerial &FRSerial, const QDateTime &aDate)
{
    db::Query q(KassaDatabase, QStringLiteral("select max(Smena) from CheckData where DocDate <= :D") +
                                   registerCondition(FRSerial, QStringLiteral("CheckData")));
    q.bind("D", aDate);
    bindRegister(q, FRSerial);
    return q.scalar().toInt();
}

int TDBKassaDataModule::GetLastSmenaNum(const TFRSerial &FRSerial)
{
    db::Query q(KassaDatabase, QStringLiteral("select max(Smena) from CheckData where 1 = 1") +
                                   registerCondition(FRSerial, QStringLiteral("CheckData")));
    bindRegister(q, FRSerial);
    const db::Value v = q.scalar();
    // max() over no rows yields one NULL, not an empty result, so a register without receipts
    // begins at shift 1.
    return v.isNull() ? 1 : v.toInt();
}

int TDBKassaDataModule::GetLastSmenaCheck(const TFRSerial &FRSerial, int Smena)
{
    // An empty serial means every register: the shift's numbers go on from
    // the largest used on any of them, so none is handed out twice.
    const TFRSerial serialOnly{FRSerial.FRSerialNumber, QString()};
    // Only the register serial filters here; receipts of the shift count whatever storage serial
    // they carry.
    db::Query q(KassaDatabase, QStringLiteral("select max(DocNumber) from CheckData where Smena = :Smena") +
                                   registerCondition(serialOnly, QStringLiteral("CheckData")));
    q.bind("Smena", Smena);
    bindRegister(q, serialOnly);
    return q.scalar().toInt();
}

// Returns the first shift in the receipt list that is not marked as sent to the office, with the
// date of the first receipt met for it. When there is none the result is -1 and aSmenaData is left
// alone.
int TDBKassaDataModule::GetUnsendedSmena(QDateTime &aSmenaData, const TFRSerial &aFRSerial)
{
    // Shift number -> SendedOffice of its first row.
    QHash<int, bool> sent;
    {
        // Sorting by Cod within a number makes the lowest Cod win when a shift has several rows.
        // markSmena updates that same row, so a flag it sets is the one read here.
        db::Query s(KassaDatabase, QStringLiteral("select DocNumber, SendedOffice from Smena where 1 = 1") +
                                       registerCondition(aFRSerial, QStringLiteral("Smena")) +
                                       QStringLiteral(" order by DocNumber, Cod"));
        bindRegister(s, aFRSerial);
        while (s.next())
            if (!sent.contains(s[0].toInt()))
                sent.insert(s[0].toInt(), s[1].toBool());
    }
    db::Query q = GetCheckListQuery(aFRSerial, 0, csDone, false,
                                    db::SqlCondition("(CheckData.DocDate BETWEEN :FromDate AND :ToDate)"));
    q.bind("FromDate", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // One done receipt outside the window is enough for its shift to be considered, even when
    // later receipts of that shift are still inside it.
    q.bind("ToDate", DateTimeUtils::Now().addSecs(-SendWindowHours * 3600));
    // Without this flag a leading shift numbered 0 would equal the initial value of previous and
    // be skipped.
    bool first = true;
    int previous = 0;
    while (q.next()) {
        const int smena = q["Smena"].toInt();
        // Only neighbouring rows are compared; a shift number that turns up again later just costs
        // another lookup.
        if (!first && smena == previous)
            continue;
        first = false;
        previous = smena;
        // A shift without a row in Smena counts as not sent.
        if (!sent.value(smena, false)) {
            aSmenaData = q["DocDate"].toDateTime();
            return smena;
        }
    }
    return -1;
}

// Updates the shift's row with the lowest Cod or, when none matches the number and serials,
// inserts one. The select lives in its own block, so the query object is gone before the write
// begins.
void TDBKassaDataModule::markSmena(int Num, const TFRSerial &aFRSerial, const char *flag, bool value)
{
    int cod = 0;
    {
        db::Query find(KassaDatabase, QStringLiteral("select Cod from Smena where DocNumber = :Num") +
                                          registerCondition(aFRSerial, QStringLiteral("Smena")) +
                                          QStringLiteral(" order by Cod"));
        find.bind("Num", Num);
        bindRegister(find, aFRSerial);
        if (find.next())
            cod = find[0].toInt();
    }
    // A column name cannot be bound as a parameter, so it is placed in the statement text; the
    // values are all bound.
    const QString column = QLatin1String(flag);   // one of two fixed names
    db::Query q(KassaDatabase,
                cod > 0 ? QStringLiteral("update Smena set %1 = :Flag, DocNumber = :Num, FRSerialNumber = :FR, "
                                         "FNSerialNumber = :FN where Cod = :Cod")
                              .arg(column)
                        : QStringLiteral("insert into Smena(%1, DocNumber, FRSerialNumber, FNSerialNumber) "
                                         "values(:Flag, :Num, :FR, :FN)")
                              .arg(column));
    q.bind("Flag", value).bind("Num", Num).bind("FR", aFRSerial.FRSerialNumber).bind("FN", aFRSerial.FNSerialNumber);
    if (cod > 0)
        q.bind("Cod", cod);
    q.exec();
}

void TDBKassaDataModule::MarkSmenaAsSended(int Num, const TFRSerial &aFRSerial, bool ASended)
{
    markSmena(Num, aFRSerial, "SendedOffice", ASended);
}

void TDBKassaDataModule::MarkSmenaAsSendedEGAIS(int Num, const TFRSerial &aFRSerial)
{
    markSmena(Num, aFRSerial, "SendedEGAIS", true);
}

// One marked row is enough, whereas GetUnsendedSmena trusts the first row of a shift. A NULL flag
// fails the comparison and counts as not sent.
bool TDBKassaDataModule::isSmenaSendedEGAIS(int Num, const TFRSerial &aFRSerial)
{
    db::Query q(KassaDatabase, QStringLiteral("select count(*) from Smena where DocNumber = :Num and "
                                              "SendedEGAIS = CAST(1 as BOOL)") +
                                   registerCondition(aFRSerial, QStringLiteral("Smena")));
    q.bind("Num", Num);
    bindRegister(q, aFRSerial);
    return q.scalar().toInt() > 0;
}

void TDBKassaDataModule::MarkAllSmenaAsUnSended(const TFRSerial &aFRSerial)
{
    // Without a register serial every row, whatever the storage serial.
    TFRSerial s = aFRSerial;
    // A storage serial given alone would otherwise narrow the update; cleared, it leaves no
    // condition and all shifts are reset.
    if (s.FRSerialNumber.isEmpty())
        s.FNSerialNumber.clear();
    db::Query q(KassaDatabase, QStringLiteral("update Smena set SendedOffice = :F where 1 = 1") +
                                   registerCondition(s, QStringLiteral("Smena")));
    q.bind("F", false);
    bindRegister(q, s);
    q.exec();
}

// Appends to aList without clearing it. coalesce() turns NULL into an empty string, so receipts
// lacking both serials drop out while those with one stay. A register used with two storages gives
// two entries.
void TDBKassaDataModule::GetArhivFRSerialList(std::vector<TFRSerial> &aList)
{
    db::Query q(KassaDatabase, QStringLiteral("select distinct FRSerialNumber, FNSerialNumber from CheckData "
                                              "where coalesce(FRSerialNumber, '') <> '' or coalesce(FNSerialNumber, '') <> '' "
                                              "order by FRSerialNumber, FNSerialNumber"));
    while (q.next())
        aList.push_back({q[0].toString(), q[1].toString()});
}

bool TDBKassaDataModule::GetFRSerialList(std::vector<TFRSerial> &)
{
    return db::Query(KassaDatabase, QStringLiteral("select count(*) from CheckData")).scalar().toInt() > 0;
}

// Returns how many receipts were kept because of a payment. Those already marked Sended are passed
// over and not counted.
int TDBKassaDataModule::CancelLayOffChecks()
{
    std::vector<int> cods;
    {
        // The keys are gathered first because the updates below change StatusCod, the very column
        // this list is selected by.
        db::Query q = GetCheckListQuery(TFRSerial(), 0, csLayOff, true);
        while (q.next())
            if (!q["Sended"].toBool())
                cods.push_back(q["Cod"].toInt());
    }
    std::optional<db::Transaction> tx;
    // Inside a caller's transaction the work joins it and the commit is left to the caller;
    // otherwise a local one covers all the updates.
    if (!InTransaction())
        tx.emplace(KassaDatabase);
    db::Query paid(KassaDatabase, QStringLiteral("select count(*) from CheckPayTypes where CheckCod = :Cod and Paid = :Paid"));
    db::Query u(KassaDatabase, QStringLiteral("update CheckData set StatusCod = 1 where Cod = :Cod"));
    int left = 0;
    for (int cod : cods) {
        // A receipt whose payment went through stays: cancelling it would
        // leave the buyer charged with no receipt to return against.
        paid.bind("Cod", cod).bind("Paid", true);
        if (paid.scalar().toInt() > 0) {
            ++left;
            continue;
        }
        u.bind("Cod", cod);
        u.exec();
    }
    if (tx)
        tx->commit();
    return left;
}

int TDBKassaDataModule::GetLayOffChecksCount()
{
    return db::Query(KassaDatabase, QStringLiteral("select count(*) from CheckData where StatusCod = 3")).scalar().toInt();
}

// Zero stands both for no laid-off receipts and for an oldest date that is missing or zero.
int TDBKassaDataModule::GetLayOffChecksDays()
{
    const QDateTime oldest =
        db::Query(KassaDatabase, QStringLiteral("select min(DocDate) from CheckData where StatusCod = 3")).scalar().toDateTime();
    if (!oldest.isValid() || oldest <= DateTimeUtils::zeroDateTime())
        return 0;
    return int(DateTimeUtils::daysBetween(DateTimeUtils::Now(), oldest));
}

void TDBKassaDataModule::DeleteTasksChecks()
{
    std::vector<int> cods;
    {
        // The keys are read to the end before DeleteCheck starts removing rows from the table
        // being selected.
        db::Query q(KassaDatabase, QStringLiteral("select Cod from CheckData where StatusCod = 3 and "
                                                  "TaskID is not null and TaskID <> ''"));
        while (q.next())
            cods.push_back(q[0].toInt());
    }
    for (int cod : cods)
        DeleteCheck(cod);
}

// The rows stay in the table: status 0 becomes 1, and nothing is deleted.
void TDBKassaDataModule::DeleteOldNewCheck()
{
    db::Query q(KassaDatabase, QStringLiteral("update CheckData set StatusCod = 1 where StatusCod = 0 and DocDate < :D"));
    q.bind("D", DateTimeUtils::Now().addSecs(-SendWindowHours * 3600));
    q.exec();
}

bool TDBKassaDataModule::FillTablesList(QMap<int, TTable *> &aTablesList)
{
    // Sums are reset first so that a repeated call does not add to the last result. Two receipts
    // of 100 and 50 with one OrderNumber then give 150, and a table without receipts shows zero.
    for (TTable *t : aTablesList)
        t->Summa = Currency();
    if (aTablesList.isEmpty())
        return true;
    db::Query q(KassaDatabase, QStringLiteral("select OrderNumber, Summa from CheckData where StatusCod = 5"));
    while (q.next()) {
        const auto it = aTablesList.find(q[0].toInt());
        // Receipts whose order number has no table in the map are ignored.
        if (it != aTablesList.end())
            (*it)->Summa += q[1].toCurrency();
    }
    return true;
}
