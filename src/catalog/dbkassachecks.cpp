// Receipt storage: header, rows and payments of a receipt.
#include "catalog/dbkassadatamodule.h"

#include "catalog/kassatables.h"
#include "catalog/softcheckjson.h"
#include "core/fileutils.h"
#include "core/critical.h"
#include "core/db/batch.h"
#include "core/db/error.h"
#include "core/db/transaction.h"
#include "core/log.h"
#include "core/settings/options.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// A database error is reported by its own message; what() of other exceptions is read as UTF-8.
QString causeOf(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::Error *>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

// "0.###" / "0.##": up to that many decimals, '.' whatever the locale.
QString formatDecimals(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    // Only a text with a decimal point is stripped: 2.500 becomes 2.5 and 3.000 becomes 3, while
    // with no decimals asked for 100 must not shrink to 1.
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    // A small negative value rounds to "-0.000", which the stripping leaves as "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// The keys of a receipt and its rows before a save: a rolled-back key may
// later name another receipt's row, so a failed save puts them back.
class CheckKeys {
public:
    explicit CheckKeys(const TCheck &check) : m_cod(check.Cod)
    {
        m_rows.reserve(check.Rows.size());
        for (const auto &r : check.Rows)
            m_rows.push_back(r->Cod);
    }
    // Keys go back by position, so rows must not be added, removed or reordered between the
    // snapshot and this call.
    void restore(TCheck &check) const
    {
        check.Cod = m_cod;
        for (size_t i = 0; i < check.Rows.size() && i < m_rows.size(); ++i)
            check.Rows[i]->Cod = m_rows[i];
    }

private:
    int m_cod;
    std::vector<int> m_rows;
};

const QString &checkSelect()
{
    static const QString sql = QStringLiteral("select ") + CheckDataTable().selectList() + QStringLiteral(" from CheckData");
    return sql;
}

} // namespace

// Writes the header, the payments and, unless OnlyStatus is set, the rows in one transaction.
// Payments are rewritten even for a status change. On failure the keys in memory are put back and
// the error is raised, so false is not returned.
bool TDBKassaDataModule::SaveCheck(TCheck &aCheck, bool OnlyStatus)
{
    // With no Critical object the locker gets a null mutex and does nothing. Declared before the
    // transaction, the lock is held until that has ended.
    QMutexLocker lock(Critical ? &Critical->DBKassaCriticalSection : nullptr);
    Log().Info(QStringLiteral("Запись чека"));
    // Has to be taken before the first write, because saving assigns new keys to the receipt and
    // its rows.
    const CheckKeys before(aCheck);
    try {
        db::Transaction tx(KassaDatabase);
        // An unsaved receipt is always a new row; a stored key whose row
        // is gone gets a new one.
        const bool exists = CheckDataTable().exists(KassaDatabase, aCheck);
        // The header goes first: it settles aCheck.Cod, under which the payments and rows are
        // stored.
        CheckDataTable().save(KassaDatabase, aCheck, exists);
        SaveCheckPayList(aCheck.Cod, aCheck);
        if (!OnlyStatus)
            SaveCheckRows(aCheck.Cod, aCheck);
        tx.commit();
    } catch (const std::exception &e) {
        before.restore(aCheck);
        throw std::runtime_error((QStringLiteral("Ошибка сохранения чека в БД: ") + causeOf(e)).toStdString());
    }
    return true;
}

// Writes a single row if the database otherwise matches the receipt, and falls back to rewriting
// all rows if it does not. aRow should be one of aCheck.Rows, as the restoring of keys after a
// failure covers only those.
bool TDBKassaDataModule::SaveCheckRow(TCheck &aCheck, TCheckRow &aRow)
{
    QMutexLocker lock(Critical ? &Critical->DBKassaCriticalSection : nullptr);
    Log().Info(QStringLiteral("Запись строки чека"));
    const CheckKeys before(aCheck);
    try {
        db::Transaction tx(KassaDatabase);
        const bool exists = CheckDataTable().exists(KassaDatabase, aCheck);
        // Only the row is written when the stored rows are exactly the
        // receipt's others (and this one, when it is stored already).
        bool rowOnly = exists;
        // Keys that should be stored now. With rows 11 and 12 and a new aRow this is {11, 12}: if
        // the table holds just these, one insert is enough; if it also holds 13, the rows are
        // rewritten.
        std::vector<int> expected;
        if (rowOnly)
            for (const auto &r : aCheck.Rows) {
                // A new aRow has no stored counterpart yet, so its absence from the table is no
                // mismatch.
                if (r.get() == &aRow && r->Cod < 1)
                    continue;
                // Another row without a key would be missed by a single-row write, so the whole
                // set has to be saved.
                if (r->Cod < 1) {
                    rowOnly = false;
                    break;
                }
                expected.push_back(r->Cod);
            }
        if (rowOnly) {
            std::vector<int> stored;
            stored.reserve(expected.size() + 1);
            db::Query q(KassaDatabase, QStringLiteral("select Cod from CheckRows where CheckCod = :CheckCod"));
            q.bind("CheckCod", aCheck.Cod);
            while (q.next())
                stored.push_back(q[0].toInt());
            // The query sets no order and the receipt's rows may stand in another one, so both
            // lists are sorted before they are compared.
            std::sort(stored.begin(), stored.end());
            std::sort(expected.begin(), expected.end());
            rowOnly = stored == expected;
        }
        CheckDataTable().save(KassaDatabase, aCheck, exists);
        // The change stored with a cash payment depends on the receipt's Summa, which a changed
        // row alters, so the payments are written again too.
        SaveCheckPayList(aCheck.Cod, aCheck);
        if (!rowOnly) {
            SaveCheckRows(aCheck.Cod, aCheck);
        } else if (aRow.Cod >= 1) {
            db::Query update(KassaDatabase, CheckRowsTable().updateSql());
            CheckRowsTable().bindValues(update, aRow);
            // CheckCod is a written column that the row itself does not hold, so it is bound
            // separately after the row's values.
            update.bind("CheckCod", aCheck.Cod);
            update.bind("Cod", aRow.Cod);
            update.exec();
        } else {
            db::Query insert(KassaDatabase, CheckRowsTable().insertSql());
            CheckRowsTable().bindValues(insert, aRow);
            insert.bind("CheckCod", aCheck.Cod);
            insert.exec();
            // Has to follow the insert directly, before another insert can change the last key.
            aRow.Cod = GetLastRowID();
        }
        // SaveCheckRows logs the rows it writes, so only the single-row path logs here.
        if (rowOnly)
            Log().Info(QStringLiteral(" Строка: ") + aRow.Name() + '/' + formatDecimals(aRow.Quantity(), 3) + '*' +
                           formatDecimals(aRow.Price().toDouble(), 2),
                       QStringLiteral("SaveCheckRows"));
        tx.commit();
    } catch (const std::exception &e) {
        before.restore(aCheck);
        throw std::runtime_error((QStringLiteral("Ошибка сохранения чека в БД: ") + causeOf(e)).toStdString());
    }
    return true;
}

// Replaces the stored rows: the old ones are deleted and those in memory inserted anew, so each
// row gets a new key, even one that did not change. Rows flagged Deleted are written as well.
void TDBKassaDataModule::SaveCheckRows(int Cod, TCheck &aCheck)
{
    Log().Info(QStringLiteral("Запись строк чека"));
    // Inside SaveCheck's transaction no savepoint of its own.
    std::optional<db::Transaction> tx;
    // Called on its own, the method needs a transaction, or a failure after the delete would leave
    // the receipt without its rows.
    if (!InTransaction())
        tx.emplace(KassaDatabase);
    DeleteCheckRows(Cod);
    // Also serves as the switch for the loop below: on PostgreSQL it stays empty, since the batch
    // has written the rows already, and the loop then only logs.
    std::optional<db::Query> insert;
    if (isPG())
        saveCheckRowsBatched(Cod, aCheck);
    else
        insert.emplace(KassaDatabase, CheckRowsTable().insertSql());
    for (const auto &row : aCheck.Rows) {
        if (insert) {
            CheckRowsTable().bindValues(*insert, *row);
            insert->bind("CheckCod", Cod);
            insert->exec();
            row->Cod = GetLastRowID();
        }
        Log().Info(QStringLiteral(" Строка: ") + row->Name() + '/' + formatDecimals(row->Quantity(), 3) + '*' +
                       formatDecimals(row->Price().toDouble(), 2),
                   QStringLiteral("SaveCheckRows"));
    }
    if (tx)
        tx->commit();
}

// On PostgreSQL each statement is a round trip: the keys come from the
// sequence in one query and the rows go out as one pipelined batch.
void TDBKassaDataModule::saveCheckRowsBatched(int Cod, TCheck &aCheck)
{
    if (aCheck.Rows.empty())
        return;
    std::vector<int> keys;
    {
        db::Query q(KassaDatabase, QStringLiteral("select nextval(pg_get_serial_sequence('checkrows', 'cod')) "
                                                  "from generate_series(1, :N)"));
        q.bind("N", int(aCheck.Rows.size()));
        while (q.next())
            keys.push_back(q[0].toInt());
    }
    // Sorting makes the keys rise with the row order whatever order the query returned them in:
    // 41, 43, 42 go to the rows as 41, 42, 43.
    std::sort(keys.begin(), keys.end());
    // The loops below index keys by row, so the two counts have to agree.
    if (keys.size() != aCheck.Rows.size())
        throw db::Error(QStringLiteral("Не удалось получить ключи строк чека"));
    static const QStringList names = CheckRowsTable().writtenNames();
    static const int checkCod = int(names.indexOf(QStringLiteral("CheckCod")));
    QStringList columns = names;
    columns << QStringLiteral("Cod");
    static const QString sql = QStringLiteral("insert into CheckRows(") + columns.join(QStringLiteral(", ")) +
                               QStringLiteral(") values(:") + columns.join(QStringLiteral(", :")) + ')';
    db::Batch batch(columns);
    batch.reserve(int(aCheck.Rows.size()));
    for (size_t i = 0; i < aCheck.Rows.size(); ++i) {
        std::vector<db::Value> row = CheckRowsTable().values(*aCheck.Rows[i]);
        // Values are matched to columns by position: CheckCod is replaced at its index, and Cod
        // goes last here just as it does in columns.
        row[size_t(checkCod)] = db::Value(Cod);
        row.push_back(db::Value(keys[i]));
        batch.add(row);
    }
    db::Query insert(KassaDatabase, sql);
    insert.executeBatch(batch);
    // Set only after the batch has gone through, so an error before this point leaves the rows'
    // keys as they were.
    for (size_t i = 0; i < aCheck.Rows.size(); ++i)
        aCheck.Rows[i]->Cod = keys[i];
}

// Replaces the receipt's stored payments. The rows in memory have to be complete, because the
// change is worked out from aCheck.Summa().
void TDBKassaDataModule::SaveCheckPayList(int Cod, TCheck &aCheck)
{
    std::optional<db::Transaction> tx;
    if (!InTransaction())
        tx.emplace(KassaDatabase);
    DeleteCheckPay(Cod);
    db::Query insert(KassaDatabase, CheckPayTypesTable().insertSql());
    const Currency checkSumma = aCheck.Summa();
    for (const auto &entry : aCheck.PayList) {
        const TPay *pay = entry.get();
        // Entries with a zero or negative sum are not stored, so they are gone after the next
        // load.
        if (pay->Summa <= Currency())
            continue;
        Currency summa = pay->Summa;
        Currency change;
        if (pay->PayMethod == PayMethodCash) {
            // For a receipt of 850 paid with 300 by card and 1000 in cash, the change is 1300 -
            // 850 = 450. The cash entry is stored as Summa 550 and Change 450, and the stored sums
            // add up to 850.
            change = aCheck.PayList.Summa() - checkSumma;
            summa = pay->Summa - change;
        }
        // One statement serves all entries, so each parameter is bound on each pass and nothing
        // carries over from the entry before.
        insert.bind("CheckCod", Cod)
            .bind("PayMethod", pay->PayMethod)
            .bind("Summa", summa)
            .bind("Change", change)
            .bind("RRN", pay->RRN)
            .bind("AuthCode", pay->AuthCode)
            .bind("SlipCheque", pay->SlipCheque)
            .bind("Paid", pay->Paid);
        insert.exec();
    }
    if (tx)
        tx->commit();
}

// Returns false, with aCheck untouched, if there is no such receipt. The filter and the import
// flag limit only the rows that are loaded, not the header or the payments.
bool TDBKassaDataModule::LoadCheck(int Cod, TCheck &aCheck, const QString &aProductTypeFilter, bool aOnlyImportedProducts)
{
    try {
        db::Query q(KassaDatabase, checkSelect() + QStringLiteral(" where Cod = :Cod"));
        q.bind("Cod", Cod);
        if (!q.next())
            return false;
        return LoadCheckQuery(q, aCheck, aProductTypeFilter, aOnlyImportedProducts);
    } catch (const std::exception &e) {
        const QString cause = causeOf(e);
        // LoadCheckQuery has put this prefix on its errors already; they pass on unchanged so that
        // it does not appear twice.
        if (cause.startsWith(QStringLiteral("Ошибка загрузки чека из БД: ")))
            throw;
        throw std::runtime_error((QStringLiteral("Ошибка загрузки чека из БД: ") + cause).toStdString());
    }
}

// Loads the receipt the query stands on; the caller has to have called next() with success.
bool TDBKassaDataModule::LoadCheckQuery(db::Query &query, TCheck &aCheck, const QString &aProductTypeFilter,
                                        bool aOnlyImportedProducts)
{
    try {
        // The header comes first, as the steps below use its CardNumber and Cod.
        CheckDataTable().load(query, aCheck, m_checkColumns);
        if (!aCheck.CardNumber.isEmpty()) {
            // A card not found leaves the receipt's as it was.
            TCard card = aCheck.Card;
            // Inactive cards are accepted, so a receipt still shows a card that was switched off
            // after the sale. LoadCard handles its own errors, so a failed card look-up does not
            // stop the loading.
            if (LoadCard(aCheck.CardNumber, card, false))
                aCheck.Card = card;
        }
        LoadCheckPayList(aCheck);
        LoadCheckRows(aCheck.Cod, aCheck, aProductTypeFilter, aOnlyImportedProducts);
    } catch (const std::exception &e) {
        throw std::runtime_error((QStringLiteral("Ошибка загрузки чека из БД: ") + causeOf(e)).toStdString());
    }
    return true;
}

void TDBKassaDataModule::LoadCheckPayList(TCheck &aCheck)
{
    aCheck.PayList.Clear();
    db::Query q(KassaDatabase, QStringLiteral("select PayMethod, Summa, Change, RRN, AuthCode, Paid, SlipCheque "
                                              "from CheckPayTypes where CheckCod = :CheckCod order by PayMethod"));
    q.bind("CheckCod", aCheck.Cod);
    while (q.next()) {
        TPay *pay = aCheck.PayList.Add();
        pay->PayMethod = q[0].toInt();
        // Reverses the split made on saving: 550 stored with a change of 450 is again the 1000
        // handed over.
        pay->Summa = q[1].toCurrency() + q[2].toCurrency();
        pay->RRN = q[3].toString();
        pay->AuthCode = q[4].toString();
        pay->Paid = q[5].toBool();
        pay->SlipCheque = q[6].toString();
        // PinPadNumber is not among the columns read, so a loaded payment gets -1.
        pay->PinPadNumber = -1;
    }
}

void TDBKassaDataModule::LoadCheckRows(int Cod, TCheck &aCheck, const QString &aProductTypeFilter,
                                       bool aOnlyImportedProducts)
{
    // Conditions are fixed texts; the filter only chooses among them.
    QString sql = QStringLiteral("select ") + CheckRowsTable().selectList() +
                  QStringLiteral(", Products.ExchangeCod as ProductsExchangeCod from CheckRows "
                                 "left join Products on Products.Cod = CheckRows.ProductCod "
                                 "where CheckRows.CheckCod = :CheckCod");
    // The three flags stand for product types 1, 2 and 0, in that order: "101" admits types 1 and
    // 0, and rows without a type pass too. "111" or a text of another length means no restriction.
    if (aProductTypeFilter.size() == 3 && aProductTypeFilter != QLatin1String("111")) {
        sql += QStringLiteral(" and (CheckRows.ProductType is null");
        if (aProductTypeFilter[0] == '1')
            sql += QStringLiteral(" or CheckRows.ProductType = 1");
        if (aProductTypeFilter[1] == '1')
            sql += QStringLiteral(" or CheckRows.ProductType = 2");
        if (aProductTypeFilter[2] == '1')
            sql += QStringLiteral(" or CheckRows.ProductType = 0");
        sql += ')';
    }
    // A row with an empty code still counts if its product has one. The left join may find no
    // product, hence the coalesce.
    if (aOnlyImportedProducts)
        sql += QStringLiteral(" and CheckRows.ExchangeCod is not null and (CheckRows.ExchangeCod <> '' or "
                              "coalesce(Products.ExchangeCod, '') <> '')");
    sql += QStringLiteral(" order by CheckRows.RowNum");

    // Destroys the rows held so far, so pointers to them must not be used after this call.
    aCheck.Rows.clear();
    db::Query q(KassaDatabase, sql);
    q.bind("CheckCod", Cod);
    // Found once, before the loop. These four columns fill private fields of the row, which is why
    // they are read here and passed through SetStored.
    const int price = q.fieldIndex(u"Price");
    const int quantity = q.fieldIndex(u"Quantity");
    const int discountProc = q.fieldIndex(u"DiscountProc");
    const int discountSumma = q.fieldIndex(u"DiscountSumma");
    while (q.next()) {
        auto row = std::make_unique<TCheckRow>();
        CheckRowsTable().load(q, *row, m_checkRowColumns);
        // As stored: the writers would apply the card's and the settings'
        // rules before the card is loaded.
        row->SetStored(q[price].toCurrency(), q[quantity].toDouble(), q[discountProc].toDouble(),
                       q[discountSumma].toCurrency());
        // Taken before the move; the row object itself stays where it is, so the pointer remains
        // good after push_back.
        TCheckRow *r = row.get();
        aCheck.Rows.push_back(std::move(row));
        const int productCod = r->Product.Cod;
        if (productCod > 0) {
            TryToFindProduct(productCod, r->Barcode, r->ExchangeCod, r->ExtCod, r->ProductName, r->Product);
        } else {
            LoadProduct(productCod, r->Product);
            // Goods without a card keep the type stored with the row, because checks such as
            // AdmitsDiscount ask the Product and not the row.
            if (r->Product.Cod == 0)
                r->Product.SetProductType(r->ProductType);
        }
    }
}

// Several receipts may share a task. The newest finished one is preferred, then the newest that is
// not cancelled; if there are only cancelled ones, the result is false.
bool TDBKassaDataModule::LoadCheckByTaskID(const QString &aTaskID, TCheck &aCheck)
{
    int cod = 0;
    {
        db::Query q(KassaDatabase, QStringLiteral("select Cod, StatusCod from CheckData where TaskID = :TaskID "
                                                  "order by DocDate desc, Cod desc"));
        q.bind("TaskID", aTaskID);
        int notCancelled = 0;
        while (q.next()) {
            const int status = q[1].toInt();
            // Rows come newest first. With 12 new and 11 done, 12 is remembered but 11 is chosen;
            // with 12 cancelled and 10 new, it is 10.
            if (status == csDone) {
                cod = q[0].toInt();
                break;
            }
            if (status != csCanceled && notCancelled == 0)
                notCancelled = q[0].toInt();
        }
        if (cod == 0)
            cod = notCancelled;
    }
    return cod > 0 && LoadCheck(cod, aCheck, QStringLiteral("111"), false);
}

void TDBKassaDataModule::DeleteCheck(int CheckCod)
{
    KassaDatabase.exec(QStringLiteral("delete from CheckData where Cod = :Cod"), {{QStringLiteral("Cod"), CheckCod}});
    DeleteCheckRows(CheckCod);
    DeleteCheckPay(CheckCod);
}

void TDBKassaDataModule::DeleteCheckRows(int CheckCod)
{
    KassaDatabase.exec(QStringLiteral("delete from CheckRows where CheckCod = :CheckCod"),
                       {{QStringLiteral("CheckCod"), CheckCod}});
}

void TDBKassaDataModule::DeleteCheckPay(int CheckCod)
{
    KassaDatabase.exec(QStringLiteral("delete from CheckPayTypes where CheckCod = :CheckCod"),
                       {{QStringLiteral("CheckCod"), CheckCod}});
}

db::Query TDBKassaDataModule::GetCheckListQuery(const TFRSerial &FRSerial, int Smena, TCheckStatus Status,
                                                bool DescOrder, const db::SqlCondition &aFilter)
{
    QString sql = QStringLiteral("select ") + CheckDataTable().selectList() +
                  QStringLiteral(", (select count(*) from CheckPayTypes where CheckPayTypes.CheckCod = CheckData.Cod "
                                 "and CheckPayTypes.Summa > 0) as PayCount from CheckData");
    // Conditions are gathered here and their values bound after the query is built, under the same
    // tests. A condition added in one place needs its counterpart in the other.
    QStringList where;
    // A Smena below 1, csAll and an empty serial number each drop their condition. Smena 12 with
    // csDone and no serials filters by Smena and StatusCod only.
    if (Smena >= 1)
        where << QStringLiteral("CheckData.Smena = :Smena");
    if (Status != csAll)
        where << QStringLiteral("CheckData.StatusCod = :StatusCod");
    if (!FRSerial.FRSerialNumber.isEmpty())
        where << QStringLiteral("CheckData.FRSerialNumber = :FRSerialNumber");
    if (!FRSerial.FNSerialNumber.isEmpty())
        where << QStringLiteral("CheckData.FNSerialNumber = :FNSerialNumber");
    if (!aFilter.isEmpty())
        where << aFilter.text();
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += DescOrder ? QStringLiteral(" order by CheckData.DocDate desc, CheckData.DocNumber")
                     : QStringLiteral(" order by CheckData.DocDate, CheckData.DocNumber");
    db::Query q(KassaDatabase, sql);
    if (Smena >= 1)
        q.bind("Smena", Smena);
    if (Status != csAll)
        q.bind("StatusCod", int(Status));
    if (!FRSerial.FRSerialNumber.isEmpty())
        q.bind("FRSerialNumber", FRSerial.FRSerialNumber);
    if (!FRSerial.FNSerialNumber.isEmpty())
        q.bind("FNSerialNumber", FRSerial.FNSerialNumber);
    return q;
}

// The argument is compared with Smena, not with the receipt's key, so the query can return many
// receipts.
db::Query TDBKassaDataModule::GetCheckQuery(int Cod)
{
    db::Query q(KassaDatabase, checkSelect() + QStringLiteral(" where Smena = :Smena order by Smena, DocNumber"));
    q.bind("Smena", Cod);
    return q;
}

// aCheck is input as well as output: its OrderNumber and, with the second register in use, its
// FRSerialNumber select the receipt before loading overwrites them.
bool TDBKassaDataModule::GetLastNewCheck(TCheck &aCheck)
{
    QString sql = checkSelect() + QStringLiteral(" where (KassaNumber is null or KassaNumber = 0 or "
                                                 "KassaNumber = :KassaNumber)");
    // The numbers are TCheckStatus values: 5 is csInOrder, 0 is csNew.
    sql += aCheck.OrderNumber != 0 ? QStringLiteral(" and StatusCod = 5 and OrderNumber = :OrderNumber")
                                   : QStringLiteral(" and StatusCod = 0");
    // Read once, so that the condition in the text and the binding below cannot disagree.
    const bool fr2 = Options->UseFR2();
    if (fr2)
        sql += QStringLiteral(" and FRSerialNumber = :FRSerialNumber");
    // The highest key: no engine promises a natural order.
    sql += QStringLiteral(" order by Cod desc limit 1");
    try {
        db::Query q(KassaDatabase, sql);
        q.bind("KassaNumber", Options->KassaNumber());
        if (aCheck.OrderNumber != 0)
            q.bind("OrderNumber", aCheck.OrderNumber);
        if (fr2)
            q.bind("FRSerialNumber", aCheck.FRSerialNumber);
        if (!q.next())
            return false;
        return LoadCheckQuery(q, aCheck, QStringLiteral("111"), false);
    } catch (const std::exception &e) {
        const QString cause = causeOf(e);
        if (cause.startsWith(QStringLiteral("Ошибка загрузки чека из БД: ")))
            throw;
        throw std::runtime_error((QStringLiteral("Ошибка загрузки чека из БД: ") + cause).toStdString());
    }
}

// Imports the receipts found as files in a folder, one file at a time, and returns true if at
// least one was saved. Products are saved before the receipt, so that its rows carry the keys of
// stored cards.
bool TDBKassaDataModule::LoadChecksFromDir(const QString &aDir)
{
    const QDir dir(aDir);
    if (aDir.isEmpty() || !dir.exists())
        return false;
    bool imported = false;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString fileName = info.absoluteFilePath();
        Log().Info(QStringLiteral("Загрузка файла софт чека: ") + fileName, QStringLiteral("LoadChecksFromDir"));
        TCheck check;
        // A file that cannot be read stays for a person to look at; the
        // next one is read all the same.
        try {
            if (!ParseSoftCheckJSON(check, fileName))
                continue;
        } catch (const std::exception &e) {
            Log().Error(fileName + QStringLiteral(": ") + causeOf(e), QStringLiteral("LoadChecksFromDir"));
            continue;
        }
        for (const auto &row : check.Rows) {
            // The search works on a copy with its key cleared, so the row's own card is not
            // changed apart from its key.
            TProduct copy;
            copy.Assign(row->Product);
            copy.Cod = 0;
            if (FindByProduct(copy))
                row->Product.Cod = copy.Cod;
            // The file's codes, short name and barcode are put onto the card after the search, so
            // they replace what it found.
            copy.ExtCod = row->Product.ExtCod;
            copy.ShortName = row->Product.ShortName;
            copy.AddBarcode(row->Barcode);
            // A price in the file updates the card, while a zero price takes the card's: 80 in the
            // file makes the card 80, and 0 with a card at 75 makes the row 75. SetStored leaves
            // the row's discount as it is.
            if (!row->Price().isZero())
                copy.Price = row->Price();
            else
                row->SetStored(copy.Price, row->Quantity(), row->DiscountProc(), row->DiscountSumma());
            SaveProduct(copy, false);
            row->Product.Cod = copy.Cod;
        }
        SaveCheck(check, false);
        imported = true;
        // Deleted only after the receipt is saved. If saving raises, the import stops there and
        // the file is kept; a file left behind after success would be imported a second time.
        DeleteFileIfExists(fileName);
    }
    return imported;
}
