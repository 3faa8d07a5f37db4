/*
 * Turns each check into a run of numbered sales records: document writes the opening record, one
 * for each row not deleted, the payments and two closing records. The Frontol 6 writer at the end
 * reuses document and overrides the goods, the payments and the widths of the empty tails. Numbers
 * are taken from Counter, so records have to be built in the order they are written. document also
 * adds row sums to Net and Returns, which closeSession writes out, so that call belongs after the
 * last check.
 */
#include "backoffice/atolsaleswriter.h"

#include "backoffice/atol6saleswriter.h"
#include "backoffice/exchangedatamodule.h"
#include "catalog/check.h"
#include "core/settings/options.h"

#include <cmath>

namespace {
// A ";" inside a mark would shift the record's later fields.
QString field(QString text)
{
    return text.replace(QLatin1Char(';'), QStringLiteral("\\u003B"));
}
} // namespace

bool TAtolSalesWriter::negative(const TCheck &check)
{
    return check.CheckType == ctReturn;
}

// A check that is neither a sale nor a return gets an empty operation field, while its amounts
// stay positive.
QString TAtolSalesWriter::operation(const TCheck &check)
{
    if (check.CheckType == ctSale)
        return QStringLiteral("0");
    if (check.CheckType == ctReturn)
        return QStringLiteral("1");
    return QString();
}

QStringList TAtolSalesWriter::head(const TCheck &check, const char *code) const
{
    return {QString::number(Counter + 1), Date(check.DocDate), Time(check.DocDate), QLatin1String(code),
            QStringLiteral("1"), QString::number(check.DocNumber), QStringLiteral("1")};
}

// Net has returns already taken off, so Net + Returns is the total without them: a sale of 100 and
// a return of 30 leave Net 70 and Returns 30, and the record shows 70 and 100.
void TAtolSalesWriter::closeSession(const QDateTime &when)
{
    record(QStringList{QString::number(Counter + 1), Date(when), Time(when), QStringLiteral("61"),
                       QString::number(Ex.ExchangeOptions.KKMNumber), QString::number(Num), QStringLiteral("1"), QString(),
                       QString(), Money(Net), QString(), Money(Net + Returns), QStringLiteral("10"), QString::number(Num)}
           + empties(shiftTail()));
}

QStringList TAtolSalesWriter::goods(TCheck &check, TCheckRow &row, const QStringList &)
{
    const bool neg = negative(check);
    const QString sum = Money(neg ? -row.Summa() : row.Summa());
    return head(check, "11") << Ex.GetProductCod(row) << QString() << Money(row.Price())
                             << Qty(neg ? -row.Quantity() : row.Quantity()) << sum << operation(check)
                             << QString::number(check.Smena) << Money(row.Price()) << sum << QString() << QString()
                             << row.Barcode << sum << QString::number(row.Department) << empties(12) << field(row.AM);
}

// The head passed in is shared by several payment records, so the code and the number are replaced
// here; the number has to come from Counter at the time of this record.
QStringList TAtolSalesWriter::payment(const TCheck &check, const QStringList &h, const char *code, int method,
                                      Currency sum) const
{
    QStringList f = h;
    f[3] = QLatin1String(code);
    f[0] = QString::number(Counter + 1);
    const QString s = Money(negative(check) ? -sum : sum);
    return f << QString() << QString::number(Options->GetPayMethodNum(method)) << s << QString() << s << operation(check)
             << QString::number(check.Smena) << empties(payTail());
}

void TAtolSalesWriter::payments(TCheck &check, const QStringList &h)
{
    const Currency total = check.Summa();
    if (check.PayList.isEmpty()) {
        record(payment(check, h, "40", check.PayMethod(), total));
        return;
    }
    for (int i = 0; i < check.PayList.Count(); ++i) {
        const TPay *p = check.PayList[i];
        if (p->Summa <= Currency())
            continue;
        // Only method 0 may exceed the check total: for a check of 80, a payment of 100 is written
        // as 100 with method 0 and as 80 with method 1.
        record(payment(check, h, "40", p->PayMethod, p->PayMethod > 0 && p->Summa > total ? total : p->Summa));
    }
}

void TAtolSalesWriter::document(TCheck &check)
{
    // Has to come before the first head call, because a session record written here takes its own
    // number from Counter.
    beforeDocument(check);
    const bool neg = negative(check);
    const QString op = operation(check), smena = QString::number(check.Smena);
    record(head(check, "42") << empties(5) << op << smena << empties(docTail()));
    for (const auto &r : check.Rows) {
        if (r->Deleted)
            continue;
        describe(*r);
        record(goods(check, *r, head(check, "11")));
        if (check.CheckType == ctReturn) {
            Net -= r->Summa();
            Returns += r->Summa();
        } else {
            Net += r->Summa();
        }
    }
    payments(check, head(check, "40"));
    const Currency total = check.Summa();
    record(head(check, "45") << empties(4) << Money(total) << op << smena << empties(docTail()));
    const double q = std::round(check.Quantity() * 10000.0) / 10000.0;
    // This record carries the sign of a return, while "45" above gives the same total unsigned.
    record(head(check, "55") << empties(3) << Qty(neg ? -q : q) << Money(neg ? -total : total) << op << smena
                             << empties(docTail()));
}

// ---- Frontol 6

namespace {
// Alcohol is tested first, so it gives "1" whatever the marking. Four kinds share "7", though the
// catalogue reader knows them by separate numbers, so a kind read from a catalogue does not always
// come back as the same number.
QString kindCode(const TProduct &p)
{
    if (p.itsAlc())
        return QStringLiteral("1");
    switch (p.MarkedType()) {
    case mtNotMarked: return QStringLiteral("0");
    case mtTobacco: return QStringLiteral("4");
    case mtFootWear: return QStringLiteral("5");
    case mtMedicines: return QStringLiteral("3");
    case mtLightInductry:
    case mtPerfumes:
    case mtPhotoCameras:
    case mtTyres: return QStringLiteral("7");
    case mtFurs: return QStringLiteral("2");
    default: return QString();
    }
}
} // namespace

void TAtol6SalesWriter::openSession(const TCheck &check)
{
    record(QStringList{QString::number(Counter + 1), Date(check.DocDate), Time(check.DocDate), QStringLiteral("62"),
                       QString::number(Ex.ExchangeOptions.KKMNumber), QString::number(check.Smena), QStringLiteral("1")}
           + empties(5) + QStringList{QStringLiteral("8"), QString::number(check.Smena)} + empties(22));
    Opened = true;
}

void TAtol6SalesWriter::beforeDocument(const TCheck &check)
{
    if (!Opened)
        openSession(check);
}

// The two mark fields are filled independently: goods that are both marked and alcohol carry the
// mark in each, and goods that are neither leave both empty.
QStringList TAtol6SalesWriter::goods(TCheck &check, TCheckRow &row, const QStringList &h)
{
    const bool neg = negative(check);
    const QString sum = Money(neg ? -row.Summa() : row.Summa());
    const TProduct &p = row.Product;
    return QStringList(h) << Ex.GetProductCod(row) << QString() << Money(row.Price())
                          << Qty(neg ? -row.Quantity() : row.Quantity()) << sum << operation(check)
                          << QString::number(check.Smena) << Money(row.DiscountPrice()) << sum
                          << QString::number(row.Department) << p.Article << row.Barcode << sum
                          << QString::number(row.Department) << empties(10) << kindCode(p)
                          << (p.MarkedType() != mtNotMarked ? field(row.AM) : QString()) << (p.itsAlc() ? field(row.AM) : QString())
                          << empties(4) << row.AlcCode << empties(3);
}

void TAtol6SalesWriter::payments(TCheck &check, const QStringList &h)
{
    const Currency rows = check.Summa();
    auto both = [&](int method, Currency sum) {
        record(payment(check, h, "40", method, sum));
        record(payment(check, h, "43", method, sum));
    };
    if (check.PayList.isEmpty()) {
        both(check.PayMethod(), rows);
        return;
    }
    // Here the cap applies to every method, so 100 paid on a check of 80 is written as 80 twice,
    // and entries of zero or less are written too.
    for (int i = 0; i < check.PayList.Count(); ++i) {
        const TPay *p = check.PayList[i];
        both(p->PayMethod, p->Summa > rows ? rows : p->Summa);
    }
}
