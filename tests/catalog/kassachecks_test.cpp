/*
 * Stores receipts through the kassa module and checks both the reloaded TCheck and the raw tables
 * CheckData, CheckRows and CheckPayTypes. SaveCheck writes header, rows and payments as one unit
 * and puts the new keys into the objects, while SaveCheckRow writes a single row when the rest of
 * the stored receipt still matches. Loading can filter rows by product kind. Triggers and dropped
 * tables provoke failures halfway, to show that the stored state and the keys in memory stay as
 * they were.
 */
#include "catalog/kassatables.h"
#include "catalogtestsupport.h"
#include "core/log.h"

#include <QStringList>
#include <tuple>

using catalogtest::money;

namespace {

class ChecksTest : public catalogtest::KassaDBTest {
protected:
    // A failed ASSERT leaves a test early, while a log observer may still refer to that test's
    // locals. TearDown runs in that case too and removes it.
    void TearDown() override
    {
        SetLogObserver(nullptr);
        catalogtest::KassaDBTest::TearDown();
    }

    // A row of a stored card (or of a free name when productCod is 0).
    static TCheckRow *addRow(TCheck &check, const QString &name, const char *price, double quantity,
                             TProductTypes type = ptNotAlcohol, int productCod = 0)
    {
        auto *row = new TCheckRow;
        // With productCod 0 the row has no stored card, so fractional quantities such as 1.25 are
        // kept.
        row->Product.Cod = productCod;
        row->Product.ShortName = name;
        row->Product.SetProductType(type);
        row->SetPrice(money(price));
        row->SetQuantity(quantity);
        row->Order = int(check.Rows.size());
        // The receipt owns the row from here on; the returned pointer is good while the receipt
        // holds it.
        check.AddRow(row);
        return row;
    }
    // Two rows, 950.00 in all, paid 1000.00 in cash.
    static void fill(TCheck &check)
    {
        // The milliseconds matter: a test compares the reloaded DocDate for equality, so they have
        // to survive storage.
        check.DocDate = QDateTime(QDate(2024, 12, 25), QTime(15, 30, 5, 120));
        check.Smena = 3;
        check.DocNumber = 7;
        check.FRSerialNumber = "FR1";
        check.FNSerialNumber = "FN1";
        check.Kassir = "Кассир";
        addRow(check, "Хлеб", "50.00", 3);
        addRow(check, "Сыр", "400.00", 2);
        // The payment is 50.00 more than the total, so storing it has to split off change.
        check.PayList.AddPay(PayMethodCash, money("1000.00"), -1);
    }
    int rowsOf(int cod) { return count(QStringLiteral("select count(*) from CheckRows where CheckCod = %1").arg(cod)); }
    int paysOf(int cod) { return count(QStringLiteral("select count(*) from CheckPayTypes where CheckCod = %1").arg(cod)); }

    // A trigger that refuses the CheckRows insert of the given row number.
    void refuseRow(int rowNum)
    {
        // PostgreSQL needs a separate trigger function, while SQLite takes the condition in the
        // trigger itself. Both raise the same text, which the tests look for in the error. The
        // trigger stays until the database goes, so later saves in the same test meet it too.
        if (isPostgres()) {
            kassa->KassaDatabase.execScript(
                QStringLiteral("create function refuse_row() returns trigger as $$ begin "
                               "if new.RowNum = %1 then raise exception 'строка отклонена'; end if; return new; end $$ "
                               "language plpgsql;"
                               "create trigger refuse before insert on CheckRows for each row execute function refuse_row();")
                    .arg(rowNum));
        } else {
            kassa->KassaDatabase.execScript(
                QStringLiteral("create trigger refuse before insert on CheckRows when new.RowNum = %1 "
                               "begin select raise(abort, 'строка отклонена'); end;")
                    .arg(rowNum));
        }
    }
};

TEST_P(ChecksTest, SavesNewUpdatesAndReinsertsAMissingKey)
{
    QStringList lines;
    // Message and tag are joined so that one list comparison covers the text, the tag and the
    // order of the entries.
    SetLogObserver([&](TLogType, const QString &message, const QString &tag) { lines << message + "|" + tag; });
    TCheck check;
    fill(check);
    ASSERT_TRUE(kassa->SaveCheck(check, false));
    const int cod = check.Cod;
    ASSERT_GT(cod, 0);
    EXPECT_EQ(rowsOf(cod), 2);
    EXPECT_EQ(paysOf(cod), 1);
    EXPECT_GT(check.Rows[0]->Cod, 0);
    // Each row's key names its own stored row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckRows where Cod = %1 and ProductName = 'Сыр'")
                        .arg(check.Rows[1]->Cod)),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckRows where Cod = %1 and ProductName = 'Хлеб'")
                        .arg(check.Rows[0]->Cod)),
              1);
    EXPECT_EQ(lines, QStringList({"Запись чека|", "Запись строк чека|", " Строка: Хлеб/3*50|SaveCheckRows",
                                  " Строка: Сыр/2*400|SaveCheckRows"}));

    check.Kassir = "Другой";
    // Saving under an existing key replaces the stored rows: the count stays 2 and does not grow
    // to 4.
    kassa->SaveCheck(check, false);
    EXPECT_EQ(check.Cod, cod);
    EXPECT_EQ(count("select count(*) from CheckData"), 1);
    EXPECT_EQ(count("select count(*) from CheckRows"), 2);

    // OnlyStatus: header and payments, the stored rows stay.
    addRow(check, "Вода", "10.50", 1.25);
    check.Status = csDone;
    // The receipt in memory has three rows now, but a status save leaves the two stored ones
    // alone.
    kassa->SaveCheck(check, true);
    EXPECT_EQ(rowsOf(cod), 2);
    EXPECT_EQ(count("select StatusCod from CheckData"), 2);

    // The object still carries the key of the deleted record. The next save finds nothing to
    // update and has to insert the header with all three rows, including the one the status save
    // left out.
    kassa->DeleteCheck(cod);
    EXPECT_EQ(rowsOf(cod) + paysOf(cod), 0);
    lines.clear();
    kassa->SaveCheck(check, false);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckData where Cod = %1").arg(check.Cod)), 1);
    EXPECT_EQ(rowsOf(check.Cod), 3);
    EXPECT_TRUE(lines.contains(" Строка: Вода/1.25*10.5|SaveCheckRows"));
}

TEST_P(ChecksTest, StoresAndReloadsHeaderRowsAndPayments)
{
    TCheck check;
    fill(check);
    // A receipt that went through the printer is stored as done even though its status was never
    // moved on, so it is not offered again as open.
    check.FRPrinted = true;   // printed but still csNew
    check.PayList.AddPay(PayMethodCard, Currency(), -1);
    check.CheckType = ctReturn;
    check.SNO = 2;
    check.TaskID = "T1";
    check.FDNumber = "123";
    kassa->SaveCheck(check, false);
    db::Query pay(kassa->KassaDatabase, "select PayMethod, Summa, Change from CheckPayTypes");
    ASSERT_TRUE(pay.next());
    EXPECT_EQ(pay[0].toInt(), PayMethodCash);
    // The stored amount is what the receipt cost, with the change kept beside it. Loading adds
    // them again, 950.00 + 50.00, and so restores the 1000.00 the customer gave.
    EXPECT_EQ(pay[1].toCurrency(), money("950.00"));
    EXPECT_EQ(pay[2].toCurrency(), money("50.00"));
    EXPECT_FALSE(pay.next());   // the zero card payment is not stored
    EXPECT_EQ(count("select StatusCod from CheckData"), 2);

    TCheck back;
    // A value set beforehand shows that loading overwrites the field instead of leaving the old
    // content.
    back.FDNumber = "kept";
    ASSERT_TRUE(kassa->LoadCheck(check.Cod, back, "111", false));
    EXPECT_EQ(back.Status, csDone);
    EXPECT_EQ(back.CheckType, ctReturn);
    EXPECT_EQ(back.DocDate, check.DocDate);
    EXPECT_EQ(back.DocNumber, 7);
    EXPECT_EQ(back.FDNumber, "123");
    EXPECT_EQ(back.SNO, 2);
    EXPECT_EQ(back.TaskID, "T1");
    EXPECT_EQ(back.FRNumber, 1);   // a stored 0 reads as 1
    ASSERT_EQ(back.PayList.Count(), 1);
    EXPECT_EQ(back.PayList[0]->Summa, money("1000.00"));
    EXPECT_EQ(back.PayList[0]->PinPadNumber, -1);
    ASSERT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Rows[1]->ProductName, "Сыр");
    EXPECT_EQ(back.Rows[1]->Price(), money("400.00"));
    EXPECT_EQ(back.Rows[1]->Quantity(), 2);
    EXPECT_EQ(back.Summa(), money("950.00"));
}

TEST_P(ChecksTest, MissingKeyLeavesTheReceiptAndTaskReceiptsPreferDone)
{
    TCheck check;
    check.Kassir = "нетронут";
    // For an unknown key the answer is false and the caller's receipt is not cleared.
    EXPECT_FALSE(kassa->LoadCheck(4711, check, "111", false));
    EXPECT_EQ(check.Kassir, "нетронут");

    TCheck done, cancelled;
    fill(done);
    done.TaskID = "task";
    done.Status = csDone;
    kassa->SaveCheck(done, false);
    fill(cancelled);
    cancelled.TaskID = "task";
    cancelled.Status = csCanceled;
    // The cancelled receipt is both saved later and dated later, so the done one cannot be chosen
    // by recency.
    cancelled.DocDate = done.DocDate.addDays(1);
    kassa->SaveCheck(cancelled, false);
    TCheck back;
    ASSERT_TRUE(kassa->LoadCheckByTaskID("task", back));
    EXPECT_EQ(back.Cod, done.Cod);
    kassa->DeleteCheck(done.Cod);
    // The cancelled receipt still exists under this task, but it is not given back in place of a
    // done one.
    EXPECT_FALSE(kassa->LoadCheckByTaskID("task", back));
}

TEST_P(ChecksTest, ProductTypeFilterAndOldPaymentMode)
{
    TCheck check;
    addRow(check, "Водка", "300", 1, ptAlcohol);
    addRow(check, "Пиво", "100", 1, ptBeer);
    addRow(check, "Хлеб", "50", 1, ptNotAlcohol);
    addRow(check, "Старый", "10", 1);
    kassa->SaveCheck(check, false);
    // Written straight into the table, because saving would fill in both fields. It imitates a row
    // stored without a product type.
    kassa->KassaDatabase.exec("update CheckRows set ProductType = null, PaymentMode = 0 where ProductName = 'Старый'");

    // The filter has a digit each for alcohol, beer and other goods, in that order. A row without
    // a type passes all filters, even "000", and a string shorter than three digits filters
    // nothing.
    const std::vector<std::tuple<QString, QString>> cases = {
        {"100", "Водка,Старый"}, {"000", "Старый"}, {"010", "Пиво,Старый"}, {"001", "Хлеб,Старый"},
        {"111", "Водка,Пиво,Хлеб,Старый"}, {"", "Водка,Пиво,Хлеб,Старый"}, {"11", "Водка,Пиво,Хлеб,Старый"},
    };
    for (const auto &[filter, expected] : cases) {
        TCheck back;
        kassa->LoadCheck(check.Cod, back, filter, false);
        QStringList names;
        for (const auto &r : back.Rows)
            names << r->ProductName;
        EXPECT_EQ(names.join(','), expected) << filter.toStdString();
        // A stored payment mode of 0 reads as 4. Index 3 exists here because "111" lets all four
        // rows through.
        if (filter == "111")
            EXPECT_EQ(back.Rows[3]->PaymentMode, 4);
    }
}

TEST_P(ChecksTest, RowValuesComeBackAsStored)
{
    TCheck check;
    TCheckRow *row = addRow(check, "Сыр", "400.00", 2);
    // The discount is stored while the options still admit it: 400.00 x 2 - 15.00 = 785.00.
    // Loading has to restore it without the admission rule that guards a newly set discount.
    row->SetDiscountSumma(money("15.00"));
    kassa->SaveCheck(check, false);
    // Settings that refuse discounts now do not drop the stored one.
    Options->SetDiscountProductType("000");
    TCheck back;
    kassa->LoadCheck(check.Cod, back, "111", false);
    ASSERT_EQ(back.Rows.size(), 1u);
    EXPECT_EQ(back.Rows[0]->DiscountSumma(), money("15.00"));
    EXPECT_EQ(back.Summa(), money("785.00"));
}

TEST_P(ChecksTest, AFailingRowInsertLeavesEverythingAsBefore)
{
    TCheck check;
    fill(check);
    kassa->SaveCheck(check, false);
    const int cod = check.Cod;
    // The first save is already in the database, so the refusal strikes a re-save after its
    // transaction has begun.
    refuseRow(2);
    check.Kassir = "после";
    addRow(check, "Третий", "1", 1);
    try {
        kassa->SaveCheck(check, false);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // The message puts a general prefix before the database's own text, so the cause stays
        // readable.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка сохранения чека в БД: ")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("строка отклонена")) << e.what();
    }
    EXPECT_EQ(check.Cod, cod);
    // An open transaction left behind would take in whatever is saved next.
    EXPECT_FALSE(kassa->InTransaction());
    EXPECT_EQ(rowsOf(cod), 2);
    EXPECT_EQ(paysOf(cod), 1);
    TCheck back;
    kassa->LoadCheck(cod, back, "111", false);
    // The header change was rolled back along with the rows.
    EXPECT_EQ(back.Kassir, "Кассир");

    // A new receipt keeps Cod 0, so its next save cannot overwrite another row.
    TCheck fresh;
    fill(fresh);
    addRow(fresh, "Третий", "1", 1);
    // The header insert had already produced a key when the row failed; that key must not remain
    // in the object.
    EXPECT_THROW(kassa->SaveCheck(fresh, false), std::runtime_error);
    EXPECT_EQ(fresh.Cod, 0);
    EXPECT_EQ(count("select count(*) from CheckData"), 1);
}

// A scan writes the row it added or changed; the other rows keep their
// stored keys. Stored rows that are not the receipt's others (a row gone
// from memory, one never stored) get the whole receipt written instead.
TEST_P(ChecksTest, SavingOneRowWritesThatRowOrTheWholeReceipt)
{
    TCheck check;
    fill(check);
    ASSERT_TRUE(kassa->SaveCheck(check, false));
    const int cod = check.Cod;
    const int first = check.Rows[0]->Cod, second = check.Rows[1]->Cod;
    // Reads the receipt back from the database, so the comparisons show what was stored and not
    // what is in memory.
    auto stored = [&] {
        TCheck back;
        kassa->LoadCheck(cod, back, "111", false);
        QStringList rows;
        for (const auto &r : back.Rows)
            rows << QStringLiteral("%1:%2*%3").arg(r->ProductName).arg(r->Quantity()).arg(r->Price().toString(2));
        return rows.join(',');
    };

    TCheckRow *water = addRow(check, "Вода", "10.50", 1);
    check.Kassir = "Другой";
    // The header goes along with the single row: the changed cashier is found in CheckData below.
    ASSERT_TRUE(kassa->SaveCheckRow(check, *water));
    EXPECT_GT(water->Cod, second);
    EXPECT_EQ(check.Rows[0]->Cod, first);
    EXPECT_EQ(check.Rows[1]->Cod, second);
    EXPECT_EQ(stored(), "Хлеб:3*50.00,Сыр:2*400.00,Вода:1*10.50");
    EXPECT_EQ(count(QStringLiteral("select count(*) from CheckData where Kassir = 'Другой'")), 1);

    const int waterCod = water->Cod;
    // A changed row is updated under its own key, and the keys of its neighbours stay, which shows
    // that they were not written anew.
    check.Rows[1]->SetQuantity(5);
    ASSERT_TRUE(kassa->SaveCheckRow(check, *check.Rows[1]));
    EXPECT_EQ(check.Rows[1]->Cod, second);
    EXPECT_EQ(water->Cod, waterCod);
    EXPECT_EQ(stored(), "Хлеб:3*50.00,Сыр:5*400.00,Вода:1*10.50");

    // A failing insert leaves the stored receipt and the row's key as they were.
    refuseRow(4);
    TCheckRow *refused = addRow(check, "Отказ", "1", 1);
    EXPECT_THROW(kassa->SaveCheckRow(check, *refused), std::runtime_error);
    EXPECT_EQ(refused->Cod, 0);
    EXPECT_FALSE(kassa->InTransaction());
    EXPECT_EQ(rowsOf(cod), 3);
    // Destroys the refused row, so the pointer to it is dead from here on. Left in place, the row
    // would be part of the next whole save and meet the trigger again.
    check.Rows.pop_back();

    // The bread left the receipt in memory only: the whole receipt is written.
    check.Rows.erase(check.Rows.begin());
    TCheckRow *tea = addRow(check, "Чай", "99.00", 1);
    tea->Order = 5;
    ASSERT_TRUE(kassa->SaveCheckRow(check, *tea));
    EXPECT_EQ(stored(), "Сыр:5*400.00,Вода:1*10.50,Чай:1*99.00");

    // A receipt never stored is written whole.
    TCheck fresh;
    fill(fresh);
    // The second row is the one passed, yet the first gets a key as well, because there is no
    // stored receipt to add a single row to.
    ASSERT_TRUE(kassa->SaveCheckRow(fresh, *fresh.Rows[1]));
    EXPECT_GT(fresh.Cod, cod);
    EXPECT_EQ(rowsOf(fresh.Cod), 2);
    EXPECT_GT(fresh.Rows[0]->Cod, 0);
}

TEST_P(ChecksTest, AFailingLoadNamesTheCause)
{
    TCheck check;
    fill(check);
    kassa->SaveCheck(check, false);
    // Header and rows can still be read, so the load fails at the payments.
    kassa->KassaDatabase.exec("drop table CheckPayTypes");
    try {
        TCheck back;
        kassa->LoadCheck(check.Cod, back, "111", false);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка загрузки чека из БД: ")) << e.what();
        // Cutting ten characters breaks the leading prefix, so a match in the rest would mean that
        // the error was wrapped twice.
        EXPECT_FALSE(QString::fromUtf8(e.what()).mid(10).contains("Ошибка загрузки")) << e.what();
    }
}

TEST_P(ChecksTest, LastNewCheckIsTheHighestKeyOfThisWorkplace)
{
    Options->SetKassaNumber(2);
    std::vector<int> cods;
    // This workplace is number 2. Its own receipts and those with number 0 qualify, and those of 3
    // do not.
    for (int kassaNumber : {0, 2, 3, 2}) {
        TCheck c;
        fill(c);
        c.KassaNumber = kassaNumber;
        kassa->SaveCheck(c, false);
        cods.push_back(c.Cod);
    }
    TCheck done;
    fill(done);
    // This receipt has the highest key of all and is passed over because it is no longer open.
    done.Status = csDone;
    kassa->SaveCheck(done, false);
    TCheck back;
    ASSERT_TRUE(kassa->GetLastNewCheck(back));
    EXPECT_EQ(back.Cod, cods[3]);
    kassa->DeleteCheck(cods[3]);
    kassa->DeleteCheck(cods[1]);
    ASSERT_TRUE(kassa->GetLastNewCheck(back));
    // The receipt of workplace 3 has a higher key than this one and is still skipped.
    EXPECT_EQ(back.Cod, cods[0]);
    kassa->DeleteCheck(cods[0]);
    TCheck none;
    none.Kassir = "x";
    // What is left belongs to workplace 3 or is done, so nothing is found and the caller's receipt
    // stays untouched.
    EXPECT_FALSE(kassa->GetLastNewCheck(none));
    EXPECT_EQ(none.Kassir, "x");
}

TEST_P(ChecksTest, CheckListConditionsAreBound)
{
    // An empty serial, shift 0 and csAll each mean no restriction, so the statement must carry no
    // where clause.
    db::Query all = kassa->GetCheckListQuery(TFRSerial(), 0, csAll, false);
    EXPECT_FALSE(all.sql().contains("from CheckData where", Qt::CaseInsensitive)) << all.sql().toStdString();
    for (int day : {24, 25, 26}) {
        TCheck c;
        fill(c);
        c.DocDate = QDateTime(QDate(2024, 12, day), QTime(10, 0));
        c.Status = csDone;
        kassa->SaveCheck(c, false);
    }
    // The caller's condition is joined to the built-in ones and brings its own parameter names,
    // which the caller has to bind before the first next().
    db::Query q = kassa->GetCheckListQuery({"FR1", ""}, 3, csDone, true,
                                           db::SqlCondition(" (DocDate BETWEEN :FromDate AND :ToDate) "));
    q.bind("FromDate", QDateTime(QDate(2024, 12, 25), QTime(0, 0)));
    q.bind("ToDate", QDateTime(QDate(2024, 12, 27), QTime(0, 0)));
    QList<int> days;
    while (q.next()) {
        days << q["DocDate"].toDateTime().date().day();
        EXPECT_EQ(q["PayCount"].toInt(), 1);
    }
    // The range ends at midnight on the 27th, so the receipt of the 26th at 10:00 is inside and
    // that of the 24th is not. The newest comes first.
    EXPECT_EQ(days, QList<int>({26, 25}));
    db::Query other = kassa->GetCheckListQuery({"FR2", ""}, 0, csAll, false);
    EXPECT_FALSE(other.next());
}

MIRVALT_DB_TEST_SUITE(ChecksTest);

} // namespace
