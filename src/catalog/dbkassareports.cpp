// Text reports of a shift for a receipt printer: every line ends in one CR.
#include "catalog/dbkassadatamodule.h"

#include "core/settings/options.h"
#include "core/utils.h"

namespace {

// How a group of a receipt type enters the totals: money taken +1, money
// paid out -1, no money 0 (open bottle, session opening and closing).
int signOf(int checkType)
{
    // The return of a purchase brings money in, so it stands with the sale, and corrections follow
    // the type they correct. A sale of 500.00 and a return of 100.00 thus total 400.00. Types
    // under default are still printed by the reports but add nothing to the sums.
    switch (checkType) {
    case ctSale:
    case ctReturnBuy:
    case ctCorrectSale:
    case ctCorrectBuyReturn:
        return 1;
    case ctReturn:
    case ctBuy:
    case ctCorrectSaleReturn:
    case ctCorrectBuy:
        return -1;
    default:
        return 0;
    }
}

// Collects one report as a single string. The helpers that print go through line(), which is what
// keeps the line ending the same everywhere.
class TReportText {
public:
    explicit TReportText(int width) : w(width) {}
    void line(const QString &s = QString()) { text += s + QChar(u'\r'); }
    // A negative length would not make a valid string, so it is raised to zero and gives an empty
    // line.
    void run(QChar c, int n) { line(QString(std::max(n, 0), c)); }
    // Caption with the value right-aligned in the rest of the width.
    void value(const QString &caption, const QString &v) { line(caption + PadLeft(v, w - int(caption.size()), QStringLiteral(" "))); }
    static QString money(Currency v) { return v.toString(2); }
    // Three decimals always: 1.5 is printed as 1.500.
    static QString quantity(double v) { return QString::number(v, 'f', 3); }

    // Paper width in characters, not in printer dots.
    int w;
    QString text;
};

// Shared tail of the queries that read receipt rows. It begins with a space because it is glued
// straight onto the select list. An empty serial turns its condition off. Deleted is tested for
// null separately, since comparing null with a value is never true and would drop such rows from
// the report.
const char *const CountedRows =
    " from CheckRows inner join CheckData on CheckData.Cod = CheckRows.CheckCod "
    "where CheckData.StatusCod = 2 and CheckData.Smena = :Smena "
    "and (CheckData.FRSerialNumber = :FRSerialNumber or :FRSerialNumber = '') "
    "and (CheckData.FNSerialNumber = :FNSerialNumber or :FNSerialNumber = '') "
    "and (CheckRows.Deleted is null or CheckRows.Deleted <> CAST(1 as BOOL))";

// Binds the three parameters that each shift query must contain: Smena, FRSerialNumber and
// FNSerialNumber. The query comes back with no row read, so the caller steps it with next().
db::Query shiftQuery(db::Connection &c, const QString &sql, const TFRSerial &serial, int smena)
{
    db::Query q(c, sql);
    q.bind("Smena", smena).bind("FRSerialNumber", serial.FRSerialNumber).bind("FNSerialNumber", serial.FNSerialNumber);
    return q;
}

// The sums arrive already signed by receipt type. A null checks leaves out the receipt count line,
// which is how the product report calls it.
void shiftTotals(TReportText &r, const int *checks, Currency sum, Currency discount)
{
    r.run('=', r.w);
    r.line(QStringLiteral("ИТОГО ПО СМЕНЕ"));
    if (checks)
        r.value(QStringLiteral(" Чеков:"), QString::number(*checks));
    r.value(QStringLiteral(" Сумма:"), TReportText::money(sum));
    r.value(QStringLiteral(" Скидка:"), TReportText::money(discount));
}

} // namespace

// Builds two sections from separate queries: departments from the receipt rows, then payments from
// CheckPayTypes. The closing totals come from the first section alone; payments are totalled only
// within their own method. Each query lives in its own block, so the first is gone before the
// second starts.
QString TDBKassaDataModule::CreateZReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth)
{
    TReportText r(PaperWidth);
    r.line(QStringLiteral("Отчет по отделам и оплатам"));
    r.line(QStringLiteral("Смена №") + QString::number(Smena));
    r.line();
    int checks = 0;
    Currency sum, discount;
    {
        // Each row is rounded to two places before summing, so the total matches the sum of
        // rounded rows: three rows of 3.333 give 9.99, not 10.00. The count is distinct because
        // the join yields one line per receipt row, and a receipt with three rows in a group must
        // count as 1.
        db::Query q = shiftQuery(KassaDatabase,
                                 QStringLiteral("select CheckRows.Department, CheckData.CheckTypeCod, CheckRows.Nalog, "
                                                "sum(round(cast(CheckRows.Quantity * CheckRows.Price as numeric), 2)), "
                                                "sum(CheckRows.DiscountSumma), count(distinct CheckData.Cod)") +
                                     QLatin1String(CountedRows) +
                                     QStringLiteral(" group by CheckRows.Department, CheckData.CheckTypeCod, CheckRows.Nalog "
                                                    "order by CheckRows.Department, CheckData.CheckTypeCod, CheckRows.Nalog"),
                                 FRSerialNumber, Smena);
        // Needed because 0 can be a real department or type: without the flag, a first row with
        // department 0 would look unchanged and print no heading.
        bool first = true;
        int department = 0, type = 0;
        while (q.next()) {
            const int d = q[0].toInt(), t = q[1].toInt();
            // Headings are printed on change only, which relies on the query's order: rows of one
            // department, and of one type within it, must come together.
            const bool newDepartment = first || d != department;
            if (newDepartment) {
                r.run('=', r.w);
                r.value(QStringLiteral("Отдел:"), QString::number(d));
            }
            // A new department repeats the type heading even if the type is the same, as when
            // sales of department 1 are followed by sales of department 2.
            if (newDepartment || t != type) {
                r.run('-', r.w);
                r.line(CheckTypeDisplayName(TCheckType(t)));
            }
            first = false;
            department = d;
            type = t;
            const Currency summa = q[3].toCurrency(), disc = q[4].toCurrency();
            const int count = q[5].toInt();
            r.line(QStringLiteral("  ") + Options->GetNalogName(q[2].toInt()));
            r.value(QStringLiteral("   Чеков:"), QString::number(count));
            r.value(QStringLiteral("   Скидка:"), TReportText::money(disc));
            // Group figures are printed without a sign; only the totals below are signed. A return
            // of 100.00 with a discount of 10.00 shows 90.00 here and takes 90.00 off the shift
            // sum.
            r.value(QStringLiteral("   Сумма итого:"), TReportText::money(summa - disc));
            const int sign = signOf(t);
            // The count takes no sign: returns raise it just as sales do.
            checks += count;
            sum += Currency::fromRaw(sign * (summa.round2() - disc).raw());
            discount += Currency::fromRaw(sign * disc.raw());
        }
    }
    r.line();
    r.run('=', r.w);
    r.line(QStringLiteral("ОПЛАТЫ"));
    {
        // The conditions are written out instead of using CountedRows, because joining CheckRows
        // would repeat each payment once for every row of its receipt and inflate the sums.
        db::Query q = shiftQuery(
            KassaDatabase,
            QStringLiteral("select CheckPayTypes.PayMethod, CheckData.CheckTypeCod, sum(CheckPayTypes.Summa) "
                           "from CheckPayTypes inner join CheckData on CheckData.Cod = CheckPayTypes.CheckCod "
                           "where CheckData.StatusCod = 2 and CheckData.Smena = :Smena "
                           "and (CheckData.FRSerialNumber = :FRSerialNumber or :FRSerialNumber = '') "
                           "and (CheckData.FNSerialNumber = :FNSerialNumber or :FNSerialNumber = '') "
                           "group by CheckPayTypes.PayMethod, CheckData.CheckTypeCod "
                           "order by CheckPayTypes.PayMethod, CheckData.CheckTypeCod"),
            FRSerialNumber, Smena);
        bool first = true;
        int method = 0;
        Currency total;
        // Prints the total of the method just finished, working on the running total by reference.
        // Nothing is printed for zero, which covers the call before the first method and also a
        // method whose sales and returns cancel out, such as 500.00 against 500.00.
        auto closeMethod = [&] {
            if (total.isZero())
                return;
            r.line(QStringLiteral("  ") + QString(r.w - 2, '-'));
            r.value(QStringLiteral("  ИТОГО:"), TReportText::money(total));
        };
        while (q.next()) {
            const int m = q[0].toInt(), t = q[1].toInt();
            if (first || m != method) {
                // The previous method must be closed before the new heading is printed and before
                // total is reset, or its sum would be lost or land under the wrong name.
                closeMethod();
                r.run('-', r.w);
                r.line(Options->GetPayMethodName(m));
                total = Currency();
            }
            first = false;
            method = m;
            const Currency summa = q[2].toCurrency();
            r.value(QStringLiteral("  ") + CheckTypeDisplayName(TCheckType(t)), TReportText::money(summa));
            total += Currency::fromRaw(signOf(t) * summa.raw());
        }
        // The last method has no following row to close it, so it is closed here. With no payments
        // at all total is still zero and nothing is printed.
        closeMethod();
    }
    shiftTotals(r, &checks, sum, discount);
    return r.text;
}

// Breaks the shift down by cashier, department, receipt type and payment method, with one block of
// figures for each Nalog value. The sum here is before discount: for 100.00 with 10.00 off, this
// report totals 100.00 and 10.00 side by side, while CreateZReportText totals 90.00.
QString TDBKassaDataModule::CreateCashierReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth)
{
    TReportText r(PaperWidth);
    r.line(QStringLiteral("Отчет по кассирам. Смена №") + QString::number(Smena));
    r.line();
    int checks = 0;
    Currency sum, discount;
    // PayMethod is read from the receipt itself, not from CheckPayTypes, so all rows of a receipt
    // fall under one method even if it was paid in several ways.
    db::Query q = shiftQuery(KassaDatabase,
                             QStringLiteral("select CheckData.Kassir, CheckRows.Department, CheckData.CheckTypeCod, "
                                            "CheckData.PayMethod, CheckRows.Nalog, sum(CheckRows.Quantity * CheckRows.Price), "
                                            "sum(CheckRows.DiscountSumma), count(distinct CheckData.Cod)") +
                                 QLatin1String(CountedRows) +
                                 QStringLiteral(" group by CheckData.Kassir, CheckRows.Department, CheckData.CheckTypeCod, "
                                                "CheckData.PayMethod, CheckRows.Nalog order by CheckData.Kassir, "
                                                "CheckRows.Department, CheckData.CheckTypeCod, CheckData.PayMethod, "
                                                "CheckRows.Nalog"),
                             FRSerialNumber, Smena);
    bool first = true;
    QString kassir;
    int department = 0, type = 0, method = 0;
    while (q.next()) {
        const QString k = q[0].toString();
        const int d = q[1].toInt(), t = q[2].toInt(), m = q[3].toInt();
        // Once a level changes, the flag stays set for the levels below, so a new cashier prints
        // the department, type and method headings again even when their values repeat.
        bool changed = first || k != kassir;
        if (changed) {
            r.run('=', r.w);
            r.value(QStringLiteral("Кассир: "), k);
        }
        if (changed || d != department) {
            changed = true;
            r.run('=', r.w);
            r.value(QStringLiteral("Отдел:"), QString::number(d));
        }
        if (changed || t != type) {
            changed = true;
            r.run('-', r.w);
            if (t == ctSale)
                r.line(QStringLiteral("ПРИХОД"));
            else if (t == ctReturn)
                r.line(QStringLiteral("ВОЗВРАТ ПРИХОДА"));
        }
        // The flag is not raised here, as no heading follows: the figures below are printed for
        // each row anyway.
        if (changed || m != method) {
            r.line(QStringLiteral(" ") + Options->GetPayMethodName(m));
            r.line(QStringLiteral(" ") + QString(r.w - 1, '-'));
        }
        first = false;
        kassir = k;
        department = d;
        type = t;
        method = m;
        const Currency summa = q[5].toCurrency(), disc = q[6].toCurrency();
        const int count = q[7].toInt();
        r.line(QStringLiteral("  ") + Options->GetNalogName(q[4].toInt()));
        r.value(QStringLiteral("     Чеков:"), QString::number(count));
        r.value(QStringLiteral("     Сумма:"), TReportText::money(summa));
        r.value(QStringLiteral("     Скидка:"), TReportText::money(disc));
        const int sign = signOf(t);
        checks += count;
        // Receipt types without money have sign 0, so their blocks are printed but leave both
        // totals unchanged.
        sum += Currency::fromRaw(sign * summa.raw());
        discount += Currency::fromRaw(sign * disc.raw());
    }
    shiftTotals(r, &checks, sum, discount);
    return r.text;
}

// Lists quantity, sum and discount of the goods by department and receipt type. As in the cashier
// report, the sum is before discount.
QString TDBKassaDataModule::CreateProductReportText(const TFRSerial &FRSerialNumber, int Smena, int PaperWidth)
{
    TReportText r(PaperWidth);
    r.line(QStringLiteral("Товарный отчет по товарам. Смена №") + QString::number(Smena));
    r.line();
    Currency sum, discount;
    // Goods are grouped by the name stored in the receipt row, not by product key. Two products
    // with the same name share one entry, and a product sold under two names in the shift gets
    // two.
    db::Query q = shiftQuery(KassaDatabase,
                             QStringLiteral("select CheckRows.Department, CheckData.CheckTypeCod, CheckRows.ProductName, "
                                            "sum(CheckRows.Quantity * CheckRows.Price), sum(CheckRows.Quantity), "
                                            "sum(CheckRows.DiscountSumma)") +
                                 QLatin1String(CountedRows) +
                                 QStringLiteral(" group by CheckRows.Department, CheckData.CheckTypeCod, CheckRows.ProductName "
                                                "order by CheckRows.Department, CheckData.CheckTypeCod, CheckRows.ProductName"),
                             FRSerialNumber, Smena);
    bool first = true;
    int department = 0, type = 0;
    while (q.next()) {
        const int d = q[0].toInt(), t = q[1].toInt();
        // The same change test as in CreateZReportText, resting on the same ordering of the rows.
        const bool newDepartment = first || d != department;
        if (newDepartment) {
            r.run('=', r.w);
            r.value(QStringLiteral("Отдел:"), QString::number(d));
        }
        if (newDepartment || t != type) {
            r.run('-', r.w);
            if (t == ctSale)
                r.line(QStringLiteral("ПРОДАЖА"));
            else if (t == ctReturn)
                r.line(QStringLiteral("ВОЗВРАТ"));
        }
        first = false;
        department = d;
        type = t;
        const Currency summa = q[3].toCurrency(), disc = q[5].toCurrency();
        r.line(QStringLiteral("------------"));
        r.line(q[2].toString());
        // Quantities are shown per product without a sign and are not added up for the shift.
        r.value(QStringLiteral("     Кол-во:"), TReportText::quantity(q[4].toDouble()));
        r.value(QStringLiteral("     Сумма:"), TReportText::money(summa));
        r.value(QStringLiteral("     Скидка:"), TReportText::money(disc));
        const int sign = signOf(t);
        sum += Currency::fromRaw(sign * summa.raw());
        discount += Currency::fromRaw(sign * disc.raw());
    }
    // Null for the count: this query does not count receipts, so the totals show money only.
    shiftTotals(r, nullptr, sum, discount);
    return r.text;
}

// Counts receipts of the shift with EGAISState above zero. StatusCod is not tested, unlike in the
// reports, so receipts in any status count. A null EGAISState does not satisfy the comparison and
// is left out.
int TDBKassaDataModule::CountEGAISAnswerLost(const TFRSerial &FRSerialNumber, int Smena)
{
    db::Query q = shiftQuery(KassaDatabase,
                             QStringLiteral("select count(*) from CheckData where CheckData.Smena = :Smena "
                                            "and (CheckData.FRSerialNumber = :FRSerialNumber or :FRSerialNumber = '') "
                                            "and (CheckData.FNSerialNumber = :FNSerialNumber or :FNSerialNumber = '') "
                                            "and CheckData.EGAISState > 0"),
                             FRSerialNumber, Smena);
    return q.next() ? q[0].toInt() : 0;
}
