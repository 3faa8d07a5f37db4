/*
 * Runs one sale across several registers by applying each operation to every register's check and
 * combining the answers. Setters write to all checks, which lets getters such as CheckType read
 * just the first. Payments collect in the sale's own PayList and reach the checks only through
 * SavePayInfoToCheck, which works from the check sums, so prices and discounts must be final
 * before it runs. Price, discount and rounding changes meet in applyDiscount, while its two public
 * wrappers decide whether the result is stored.
 */
#include "fiscal/frlist.h"

#include "catalog/receiptmath.h"
#include "fiscal/checkstore.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "report/scriptdatamodule.h"
#include "core/utils.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace ReceiptMath;

void TFRList::NewCheck()
{
    for (auto &fr : m_items) {
        fr->NewCheck();
        // Must follow fr->NewCheck(), which replaces the check and would lose the type.
        if (Options->KassaMode() == kmBuy)
            fr->Check->CheckType = ctBuy;
    }
    PayList.ClearPay(true);
    Closed = false;
}

void TFRList::CancelCheck()
{
    for (auto &fr : m_items)
        fr->CancelCheck();
    Closed = true;
}

void TFRList::LayOffCheck()
{
    // Registers without rows are skipped, so no empty check is laid off; CancelCheck, in contrast,
    // cancels them all.
    for (auto &fr : m_items)
        if (fr->Check->RowsCount() > 0)
            fr->LayOffCheck();
    Closed = true;
}

void TFRList::SaveCheck(bool onlyStatus)
{
    for (auto &fr : m_items)
        fr->SaveCheck(onlyStatus);
}

void TFRList::ClearRows()
{
    // Destroys the rows, so any TCheckRow pointer held elsewhere becomes invalid. Nothing is saved
    // here.
    for (auto &fr : m_items)
        fr->Check->Rows.clear();
}

void TFRList::DeleteRow(TCheckRow *aRow)
{
    // The row is offered to every check, and a check that reports the deletion is saved at once,
    // because RefreshDiscount below saves nothing when no discount or rounding applies.
    for (auto &fr : m_items)
        if (fr->Check->DeleteRow(aRow))
            fr->SaveCheck(false);
    RefreshDiscount();
}

void TFRList::SetCard(const TCard &aCard)
{
    for (auto &fr : m_items)
        fr->Check->Card = aCard;
}

void TFRList::ClearDiscount()
{
    // Only the card and the rate on the checks are cleared; the rows are not recalculated and
    // nothing is saved.
    SetCardNumber(QString());
    for (auto &fr : m_items) {
        fr->Check->DiscountProc = 0;
        fr->Check->Card.Clear();
    }
}

Currency TFRList::Summa() const
{
    Currency s;
    for (auto &fr : m_items)
        s += fr->Check->Summa();
    return s;
}

Currency TFRList::PaidSumma() const
{
    // Counts the payments already spread over the checks, not those waiting in the sale's PayList.
    Currency s;
    for (auto &fr : m_items)
        s += fr->Check->PayList.PaidSumma();
    return s;
}

Currency TFRList::DiscountSumma() const
{
    Currency s;
    for (auto &fr : m_items)
        s += fr->Check->DiscountSumma();
    return s;
}

int TFRList::RowsCount() const
{
    int n = 0;
    for (auto &fr : m_items)
        n += fr->Check->RowsCount();
    return n;
}

int TFRList::RealFRCount() const
{
    int n = 0;
    for (auto &fr : m_items)
        if ((fr->FRParams.FRNumber == 1 || fr->FRParams.FRNumber == 2) && fr->FRParams.isFiscalPrinter())
            ++n;
    return n;
}

int TFRList::OFDNonSendedDocs() const
{
    int n = 0;
    for (auto &fr : m_items)
        n += fr->Status.OFDNonSendedDocs;
    return n;
}

QString TFRList::ClientContact() const { return first() ? first()->ClientContact : QString(); }
void TFRList::SetClientContact(const QString &v)
{
    for (auto &fr : m_items)
        fr->Check->ClientContact = v;
}
QString TFRList::CardNumber() const { return first() ? first()->CardNumber : QString(); }
void TFRList::SetCardNumber(const QString &v)
{
    for (auto &fr : m_items)
        fr->Check->CardNumber = v;
}
TCheckType TFRList::CheckType() const { return first() ? first()->CheckType : ctSale; }
void TFRList::SetCheckType(TCheckType v)
{
    for (auto &fr : m_items)
        fr->Check->CheckType = v;
}
TCheckStatus TFRList::Status() const { return first() ? first()->Status : csNew; }
double TFRList::DiscountProc() const { return first() ? first()->DiscountProc : 0; }
void TFRList::SetDiscountProc(double v)
{
    for (auto &fr : m_items)
        fr->Check->SetDiscount(v);
    // Recalculates the rows after every check has the new rate, because rounding works on the
    // total of the whole sale.
    RefreshDiscount();
}
int TFRList::TableNumber() const { return first() ? first()->OrderNumber : 0; }
const TCard *TFRList::Card() const { return first() ? &first()->Card : nullptr; }
QString TFRList::RRN() const { return first() ? first()->RRN : QString(); }
void TFRList::SetRRN(const QString &v)
{
    for (auto &fr : m_items)
        fr->Check->RRN = v;
}
void TFRList::SetPaymentMode(int v)
{
    for (auto &fr : m_items)
        fr->Check->SetPaymentMode(v);
}
bool TFRList::isCorrectionCheck() const
{
    const TCheckType t = CheckType();
    return t == ctCorrectSale || t == ctCorrectSaleReturn || t == ctCorrectBuy || t == ctCorrectBuyReturn;
}

// Forms a whole function body: expr may use fr and c, and the first register that satisfies it
// ends the search. An empty list gives false.
#define MV_ANY(expr)              \
    for (auto &fr : m_items) {    \
        const TCheck &c = *fr->Check; \
        if (expr)                 \
            return true;          \
    }                             \
    return false

bool TFRList::isReadOnly() const { MV_ANY(c.isReadOnly()); }
bool TFRList::FromLayOff() const { MV_ANY(c.FromLayOff); }
bool TFRList::isAMPresent(const QString &aAM) const { MV_ANY(c.isAMPresent(aAM)); }
bool TFRList::HaveAlcohol() const { MV_ANY(c.HaveAlcohol() || c.HaveBeer()); }
bool TFRList::HaveNonSummaRows() const { MV_ANY(c.HaveNonSummaRows()); }
bool TFRList::HaveNonFiscalCheck() const { MV_ANY(fr->FRParams.FRNumber == 3 && c.RowsCount() > 0); }
bool TFRList::SendedEGAIS() const { MV_ANY(c.SendedEGAIS); }
bool TFRList::SendedCRPT() const { MV_ANY(c.SendedCRPT); }
bool TFRList::Paid() const { MV_ANY(c.Paid()); }
#undef MV_ANY

TFR *TFRList::GetFRonNumber(int aNum) const
{
    // Searches by register number, which need not match the list position. The list keeps
    // ownership of the result.
    for (auto &fr : m_items)
        if (fr->FRParams.FRNumber == aNum)
            return fr.get();
    return nullptr;
}

int TFRList::GetPrinterIndex() const
{
    // Gives a list position. The fallback 0 is also returned for an empty list, so the caller must
    // check it against Count().
    for (int i = 0; i < Count(); ++i)
        if (!m_items[size_t(i)]->FRParams.isVirtual())
            return i;
    return 0;
}

int TFRList::GetNonVirtualFRNumber() const
{
    // Gives the register number less one, not a list position: if the list held only register 2,
    // this would return 1 while GetPrinterIndex returns 0.
    for (auto &fr : m_items)
        if (!fr->FRParams.isVirtual())
            return fr->FRParams.FRNumber - 1;
    return 0;
}

QString TFRList::GetPayMethodName() const
{
    QStringList names;
    for (const auto &p : PayList)
        if (p->Summa > Currency())
            names << p->Name;
    return names.join(QStringLiteral(", "));
}

void TFRList::SavePayInfoToCheck()
{
    // Cleared before the early exits, so repeating the call does not add payments twice, and a
    // sale with a zero total leaves none behind.
    for (auto &fr : m_items)
        fr->Check->PayList.ClearPay(false);
    const int n = Count();
    if (n == 0)
        return;
    const Currency total = Summa();
    if (total <= Currency())
        return;   // nothing to divide by

    // room is what each check still has to receive; it starts at the check's sum and falls with
    // every part given out.
    std::vector<Currency> checkSum(static_cast<size_t>(n)), room(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        room[size_t(i)] = checkSum[size_t(i)] = m_items[size_t(i)]->Check->Summa();

    Currency paySum;
    int lastPositive = -1;
    for (int k = 0; k < PayList.Count(); ++k)
        if (PayList[k]->Summa > Currency()) {
            paySum += PayList[k]->Summa;
            lastPositive = k;
        }
    // Only when payments match the sale can each check be filled to its own sum. With overpayment
    // the parts stay proportional: 200.00 paid for checks of 30.00 and 70.00 gives 60.00 and
    // 140.00.
    const bool exact = paySum == total;

    // parts[k][i]: the part of payment k on register i
    std::vector<std::vector<Currency>> parts(size_t(PayList.Count()), std::vector<Currency>(size_t(n)));
    for (int k = 0; k < PayList.Count(); ++k) {
        const TPay &p = *PayList[k];
        if (p.Summa <= Currency())
            continue;
        auto &part = parts[size_t(k)];
        bool done = false;
        // Taking the remainders absorbs earlier rounding. For checks of 33.34 and 66.66 paid by
        // 10.00, 10.00 and 80.00, the first two payments each give 3.33 and 6.67. The last then
        // gives 26.68 and 53.32, where its plain proportion would be 26.67 and leave the first
        // check 0.01 short.
        if (exact && k == lastPositive) {
            // The last payment fills what is left of every check.
            bool fits = true;
            Currency s;
            for (int i = 0; i < n; ++i) {
                fits = fits && room[size_t(i)] >= Currency();
                s += room[size_t(i)];
            }
            // If some check is already overfilled, or the remainders do not add up to this
            // payment, the proportional split below is used instead.
            if (fits && s == p.Summa) {
                for (int i = 0; i < n; ++i)
                    part[size_t(i)] = room[size_t(i)];
                done = true;
            }
        }
        if (!done) {
            Currency rest = p.Summa;
            for (int i = 0; i < n - 1; ++i) {
                Currency x = C(R2(X(p.Summa) * X(checkSum[size_t(i)]) / X(total)));
                if (exact)
                    x = std::min(x, std::max(room[size_t(i)], Currency()));
                // Keeps parts from being negative or exceeding what is left, so rest stays at or
                // above zero and is a valid upper bound for the next clamp.
                x = std::clamp(x, Currency(), rest);
                part[size_t(i)] = x;
                rest -= x;
            }
            // The last register takes the remainder rather than a rounded share, so the parts
            // always add up to the payment.
            part[size_t(n - 1)] = rest;
        }
        for (int i = 0; i < n; ++i)
            room[size_t(i)] -= part[size_t(i)];
    }

    // Each register's part is added, and marked paid, once.
    for (int k = PayList.Count() - 1; k >= 0; --k) {
        const TPay &p = *PayList[k];
        if (p.Summa <= Currency())
            continue;
        for (int i = 0; i < n; ++i) {
            TPayList &target = m_items[size_t(i)]->Check->PayList;
            // Adding comes first, and SetPayed then gets the same method, part and PinPadNumber as
            // the entry just added.
            target.AddPay(p.PayMethod, parts[size_t(k)][size_t(i)], p.PinPadNumber);
            // The bank's reference goes with the part: a refund needs it.
            if (p.Paid)
                target.SetPayed(p.PayMethod, parts[size_t(k)][size_t(i)], p.PinPadNumber, p.RRN, p.AuthCode,
                                p.SlipCheque);
        }
    }
}

void TFRList::LoadPayInfoFromCheck()
{
    // Brings back paid entries only, without their bank references. The sale's PayList is not
    // cleared first.
    for (auto &fr : m_items)
        for (const auto &e : fr->Check->PayList)
            if (e->Paid)
                PayList.SetPayed(e->PayMethod, e->Summa, e->PinPadNumber, QString(), QString(), QString());
}

bool TFRList::RefreshPrices()
{
    const TCard *card = Card();
    // Only cards of DiscountType 1 carry a price level. Changes are not saved here; the result
    // tells the caller whether a price differed.
    if (!card || card->CardType.DiscountType != 1)
        return false;
    bool changed = false;
    for (auto &fr : m_items)
        for (auto &r : fr->Check->Rows) {
            if (r->Deleted)
                continue;
            const Currency price = r->Product.DopPrice(card->CardType.PriceNum);
            if (price > Currency()) {
                if (r->Price() != price)
                    changed = true;
                r->SetPrice(price);
                // Sets the row's own rate again after the price, so that the discount follows the
                // new price and not the old one.
                r->SetDiscountProc(r->DiscountProc());
            }
        }
    return changed;
}

namespace {

bool eligible(const TCheckRow &r, const QString &types)
{
    // Position 0 switches alcohol, 1 beer and 2 goods that are neither; a missing position counts
    // as off. With "010" only beer gets discounts.
    auto on = [&](int pos) { return types.size() > pos && types[pos] == QLatin1Char('1'); };
    // Beer is tested first, so its own switch decides even if the product also counts as alcohol.
    if (r.Product.itsBeer())
        return on(1);
    if (!r.Product.itsAlc())
        return on(2);
    if (r.Product.ProductType() == ptAlcohol)
        return on(0);
    return false;
}

bool sumDiscount(const TCheckRow &r)
{
    // Rows with a discount or margin given as a sum keep it: they are neither recalculated from a
    // rate nor given a share of the rounding.
    return r.DiscountType == dtDiscountSumma || r.DiscountType == dtMarginSumma;
}

} // namespace

bool TFRList::RefreshDiscount()
{
    // The result says that discounts or rounding were applied, not that a row changed, so this can
    // save an unchanged receipt. RefreshDiscountIfChanged compares the rows to avoid that.
    const bool result = applyDiscount();
    if (result)
        SaveCheck(false);
    return result;
}

bool TFRList::RefreshDiscountIfChanged()
{
    struct Stored {
        Currency price, discountSumma;
        double discountProc;
    };
    // Deleted rows are recorded too: the comparison below matches rows by position, which works
    // because applyDiscount neither adds nor removes any.
    std::vector<Stored> before;
    for (auto &fr : m_items)
        for (auto &r : fr->Check->Rows)
            before.push_back({r->Price(), r->DiscountSumma(), r->DiscountProc()});
    if (!applyDiscount())
        return false;
    size_t i = 0;
    bool changed = false;
    for (auto &fr : m_items)
        for (auto &r : fr->Check->Rows) {
            const Stored &b = before[i++];
            if (b.price != r->Price() || b.discountSumma != r->DiscountSumma() || b.discountProc != r->DiscountProc())
                changed = true;
        }
    if (changed)
        SaveCheck(false);
    return changed;
}

bool TFRList::applyDiscount()
{
    const QString types = Options->DiscountProductType();
    bool result = false;
    Currency base;
    // "000" switches off every product group, so the pass over the rows is skipped and base stays
    // zero.
    if (types != QLatin1String("000")) {
        for (auto &fr : m_items) {
            const TCard &card = fr->Check->Card;
            for (auto &r : fr->Check->Rows) {
                if (r->Deleted || !eligible(*r, types))
                    continue;
                if (card.CardType.DiscountType == 1 && card.CardType.PriceNum >= 1 && card.CardType.PriceNum <= 4) {
                    // An unset level price would sell at 0: only a real price applies.
                    const Currency price = r->Product.DopPrice(card.CardType.PriceNum);
                    if (price > Currency())
                        r->SetPrice(price);
                }
                if (!sumDiscount(*r))
                    r->SetDiscountProc(r->DiscountProc());
                // Uses the price after any card level was applied. Rows with a fixed discount sum
                // count in base too, although the rounding pass passes over them.
                base += C(R2(X(r->Price()) * Ext(r->Quantity())));
            }
        }
        result = true;
    }

    const Currency step = Options->RoundTo();
    if (step != Currency::fromRaw(100)) {
        // Taken after the first pass, so the total already includes the fresh discounts.
        const Currency total = Summa();
        const Currency rounded = RoundSum(total, step, -1);
        const Currency d = total - rounded;
        // Only rounding down is spread over rows, and never the whole sum: a total of 0.50 rounded
        // to 0 leaves d equal to total and is skipped.
        if (d > Currency() && d < total) {
            Currency rest = d;
            TCheckRow *best = nullptr;
            Currency bestPrice;
            const bool onlyWeight = Options->RoundToOnlyWeight();
            for (auto &fr : m_items)
                for (auto &r : fr->Check->Rows) {
                    if (r->Deleted || !eligible(*r, types) || sumDiscount(*r))
                        continue;
                    if (onlyWeight && !r->Product.Weight)
                        continue;
                    // The strict comparison keeps the first of equally priced rows, and a row
                    // priced at zero is never chosen.
                    if (r->Price() > bestPrice) {
                        best = r.get();
                        bestPrice = r->Price();
                    }
                    Currency share;
                    if (base > Currency())
                        share = C(R2(X(C(R2(X(r->Price()) * Ext(r->Quantity())))) * X(d) / X(base)));
                    // Shares rounded up could exceed d. Spreading 0.50 over three rows of 33.50
                    // gives 0.17 and 0.17, and the third is cut from 0.17 to 0.16.
                    share = std::min(share, rest);
                    r->SetDiscountSumma(r->DiscountSumma() + share);
                    rest -= share;
                }
            // The highest-priced row takes what is left: 0.40 over three rows of 33.80 gives 0.13
            // each, and the first row gets the last 0.01. Shares of rows skipped above also end up
            // here.
            if (best && rest > Currency())
                best->SetDiscountSumma(best->DiscountSumma() + rest);
            result = true;
        }
    }
    return result;
}

bool TFRList::PrintString(const QString &aText)
{
    // Only the first hardware register prints. The header and the cut follow even when printing
    // failed, and the returned result is that of the text alone.
    for (auto &fr : m_items)
        if (fr->FRParams.isHardwareFR()) {
            const bool ok = fr->PrintString(aText, true);
            fr->PrintHeader();
            fr->CutPaper();
            return ok;
        }
    return false;
}

bool TFRList::PrintNonFiscalCheck(int FRNumber, TNonFiscalChequeType ChequeType, const QString &HeaderText,
                                  const TCheck *aFromCheck)
{
    if (m_items.empty())
        return false;
    // Printing works on a temporary check, so the sale's rows stay as they are. Without a given
    // receipt it gathers the live rows of all registers under the first check's data.
    TCheck M;
    auto copyLive = [&M](const TCheck &from) {
        for (const auto &r : from.Rows)
            if (!r->Deleted) {
                auto c = std::make_unique<TCheckRow>();
                c->Assign(*r);
                // AddRow receives the released pointer, so the row now belongs to M.
                M.AddRow(c.release());
            }
    };
    if (aFromCheck) {
        M.Assign(*aFromCheck);
        copyLive(*aFromCheck);
    } else {
        M.Assign(*first());
        for (auto &fr : m_items)
            copyLive(*fr->Check);
    }
    if (M.RowsCount() == 0)
        return false;
    // A given receipt prints its own payments: the sale's list is the open
    // sale's, empty once that sale closed.
    if (!aFromCheck) {
        M.PayList = PayList;
    } else {
        M.PayList = aFromCheck->PayList;
        // A stored receipt with no payments in memory has them read from the store by its Cod.
        if (M.PayList.Summa() == Currency() && aFromCheck->Cod > 0 && CheckStore())
            CheckStore()->LoadPayList(aFromCheck->Cod, M.PayList);
    }

    // A number from 1 up is used as list position plus one, without comparing FRParams.FRNumber; a
    // smaller one picks the first non-virtual register.
    const int index = FRNumber >= 1 ? FRNumber - 1 : GetPrinterIndex();
    if (index >= Count())
        throw std::out_of_range("Нет фискального регистратора № " + std::to_string(FRNumber));
    TFR &fr = *m_items[size_t(index)];
    QString text;
    {
        TScriptDataModule scripts;
        text = scripts.GetChequeText(M, int(ChequeType), fr.FRParams.RibbonWidth);
    }
    Log().Info(text, QStringLiteral("PrintNonFiscalCheck"));
    bool result;
    // A script's text replaces the driver's own layout, in which case HeaderText is not used.
    // Empty text hands the check to the driver.
    if (!text.isEmpty()) {
        result = fr.PrintString(text, true);
        fr.PrintHeader();
        fr.CutPaper();
    } else {
        result = fr.PrintNonFiscalCheck(M, ChequeType, HeaderText);
    }
    // The status is read again only after printing, so an out-of-paper exception can follow a
    // printout that has already begun, and the print result is then lost.
    fr.UpdateFRStatus(true);
    if (fr.Status.OutOfPaper)
        throw std::runtime_error("В принтере закончилась бумага");
    return result;
}
