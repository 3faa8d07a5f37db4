/*
 * Writes a check as goods records with their marks, then payments, then a closing record, and can
 * write a session record with the totals. head builds the fields that the records of a check begin
 * with, taking the number from docNumber. The totals grow with each goods record, so closeSession
 * has to come after the checks it sums up.
 */
#include "backoffice/shtrihsaleswriter.h"

#include "backoffice/exchangedatamodule.h"
#include "catalog/check.h"
#include "core/barcodeutils.h"
#include "core/settings/options.h"

#include <algorithm>
#include <vector>

namespace {
// Record codes for one check type: goods for the row itself, mark for an excise mark and code for
// other marking codes.
struct Codes {
    const char *goods, *mark, *code;
    bool negative;   // goods records negative
};

Codes codesOf(TCheckType t)
{
    switch (t) {
    case ctReturn:
    case ctCorrectSaleReturn: return {"13", "163", "183", true};
    case ctBuy:
    case ctCorrectBuy: return {"31", "160", "180", true};
    case ctReturnBuy:
    case ctCorrectBuyReturn: return {"33", "160", "180", false};
    // Sales and sale corrections land here, as does every type not named above.
    default: return {"11", "160", "180", false};
    }
}
} // namespace

int64_t TShtrihSalesWriter::docNumber(const TCheck &check) const
{
    const int start = Options->NonFiscalCheckStartNumber;
    if (check.FRPrinted || start == 0)
        return check.DocNumber;
    // With a start number of 1000, an unprinted check 25 gets 1027 when two unprinted checks were
    // closed before it.
    return start + check.DocNumber + Unprinted;
}

QStringList TShtrihSalesWriter::head(const TCheck &check, const char *code) const
{
    return {QString::number(Counter + 1), Date(check.DocDate), Time(check.DocDate), QLatin1String(code),
            QString::number(Ex.ExchangeOptions.KKMNumber), QString::number(docNumber(check)), QStringLiteral("1")};
}

void TShtrihSalesWriter::closeSession(const QDateTime &when)
{
    const QString kkm = QString::number(Ex.ExchangeOptions.KKMNumber);
    record({QString::number(Counter + 1), Date(when), Time(when), QStringLiteral("61"), kkm, QStringLiteral("0"),
            QStringLiteral("1"), QString::number(Num), kkm, Money(CashTotal), QStringLiteral("0.00"), Money(Total)});
}

void TShtrihSalesWriter::document(TCheck &check)
{
    const Codes codes = codesOf(check.CheckType);
    const bool returned = check.CheckType == ctReturn;
    const bool cash = check.PayMethod() == 0;
    for (const auto &r : check.Rows) {
        if (r->Deleted)
            continue;
        describe(*r);
        // Quantity and sum change sign while the price stays as it is: a return of 2 at 50.00 is
        // written as -2, 50.00 and -100.00, and lowers Total by 100.00.
        const Currency sum = codes.negative ? -r->Summa() : r->Summa();
        record(head(check, codes.goods)
               << Ex.GetProductCod(*r) << QString::number(r->Department) << Money(r->Price())
               << Qty(codes.negative ? -r->Quantity() : r->Quantity()) << Money(sum));
        Total += sum;
        if (cash)
            CashTotal += sum;
        if (r->AM.isEmpty())
            continue;
        // A copy, because the replace below changes the string in place and the row must keep its
        // mark.
        QString am = r->AM;
        if (r->ProductType != ptNotAlcohol || IsAlcoExciseMark(am)) {
            record(head(check, returned ? "163" : codes.mark) << am << QStringLiteral("0"));
        } else {
            QStringList f = head(check, returned ? "183" : codes.code)
                            << am.replace(QLatin1Char(';'), QStringLiteral("\\u003B")) << QStringLiteral("0");
            if (r->Product.MarkedType() == mtTobacco)
                f << QStringLiteral("5");
            else if (r->Product.MarkedType() == mtFootWear)
                f << QStringLiteral("1520");
            record(f);
        }
    }
    const Currency rows = check.Summa();
    const QString printed = check.FRPrinted ? QStringLiteral("0") : QStringLiteral("1");
    auto pay = [&](int method, Currency sum, Currency change) {
        record(head(check, "40") << QString() << printed << Money(change)
                                 << QString::number(Options->GetPayMethodNum(method)) << Money(returned ? -sum : sum));
    };
    // Without stored payments, one record for the whole sum stands in, with no change.
    if (check.PayList.isEmpty()) {
        pay(check.PayMethod(), rows, Currency());
    } else {
        const Currency paid = check.PayList.Summa();
        // Stored payments come back ordered by method; electronic ones are
        // written before cash, as they were taken at the register.
        std::vector<const TPay *> order;
        for (int i = 0; i < check.PayList.Count(); ++i)
            order.push_back(check.PayList[i]);
        // The partition is stable, so methods 0, 1, 2 become 1, 2, 0 and the electronic ones keep
        // their order.
        std::stable_partition(order.begin(), order.end(), [](const TPay *p) { return p->PayMethod != 0; });
        for (const TPay *p : order) {
            if (p->Summa <= Currency())
                continue;
            if (p->PayMethod == 0)
                pay(0, p->Summa, paid - rows);
            else
                pay(p->PayMethod, p->Summa > rows ? rows : p->Summa, Currency());
        }
    }
    const Currency closing = returned ? -rows : rows;
    // The head is built before Unprinted grows, so the closing record has the same number as the
    // check's other records; the next unprinted check sees the raised count.
    QStringList f = head(check, "55");
    if (!check.FRPrinted && Options->NonFiscalCheckStartNumber != 0)
        ++Unprinted;
    record(f << QStringLiteral("0") << QStringLiteral("0") << QString::number(check.Smena) << QStringLiteral("0")
             << Money(closing));
}
