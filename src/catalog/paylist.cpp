/*
 * Keeps the payments of one receipt from entry to closing. AddPay collects planned sums per method
 * and terminal, SetPayed turns one open entry into a taken payment, and ValidatePayList then fits
 * the list to the receipt sum. The Paid flag steers all three: a taken payment is neither added to
 * nor cut. The totals are recomputed from the entries at each call, so nothing has to be kept in
 * step with them.
 */
#include "catalog/paylist.h"

TPayList &TPayList::operator=(const TPayList &Source)
{
    // Without this check a self-assignment would clear the source before it is copied.
    if (&Source == this)
        return *this;
    // The old entries are destroyed here, so pointers got earlier from Add or operator[] no longer
    // hold.
    m_items.clear();
    for (const auto &s : Source.m_items)
        m_items.push_back(std::make_unique<TPay>(*s));
    return *this;
}

TPay *TPayList::Add()
{
    m_items.push_back(std::make_unique<TPay>());
    return m_items.back().get();
}

void TPayList::Delete(int i)
{
    m_items.erase(m_items.begin() + i);
}

void TPayList::AddPay(int PayMethod, Currency Summa, int PinPadNumber)
{
    for (const auto &p : m_items) {
        // A call with terminal -1 takes the first entry of the method whatever its terminal; a
        // call with terminal 2 needs an entry of terminal 2.
        if (p->PayMethod == PayMethod && (PinPadNumber == -1 || p->PinPadNumber == PinPadNumber)) {
            if (!p->Paid)
                p->Summa += Summa;
            return;
        }
    }
    TPay *p = Add();
    p->PayMethod = PayMethod;
    p->PinPadNumber = PinPadNumber;
    p->Summa = Summa;
}

void TPayList::SetPayed(int PayMethod, Currency Summa, int PinPadNumber, const QString &RRN, const QString &AuthCode,
                        const QString &SlipCheque)
{
    // One approval pays one entry: marking every matching entry with the
    // amount would count the same bank payment twice. The entry of that very
    // terminal first, else one open to any terminal.
    TPay *target = nullptr;
    for (const auto &p : m_items)
        if (!p->Paid && p->PayMethod == PayMethod && p->PinPadNumber == PinPadNumber) {
            target = p.get();
            break;
        }
    if (!target)
        for (const auto &p : m_items)
            if (!p->Paid && p->PayMethod == PayMethod && p->PinPadNumber == -1) {
                target = p.get();
                break;
            }
    if (!target)
        return;
    target->RRN = RRN;
    target->AuthCode = AuthCode;
    target->Paid = true;
    // The approved sum replaces the planned one: an entry of 100 approved for 80 holds 80, and
    // ValidatePayList later sees 20 missing.
    target->Summa = Summa;
    target->PinPadNumber = PinPadNumber;
    target->SlipCheque = SlipCheque;
}

void TPayList::ClearPay(bool All)
{
    // Entries are zeroed but stay in the list with their method and terminal, so a later AddPay
    // finds them again.
    for (const auto &p : m_items)
        if (All || !p->Paid) {
            p->Summa = Currency();
            p->Paid = false;
        }
}

void TPayList::ValidatePayList(Currency CheckSumma)
{
    // Merge like entries. Two approved bank payments with references of their
    // own stay apart: each reference is needed for its refund.
    auto mergeable = [](const TPay &a, const TPay &b) {
        if (a.PayMethod != b.PayMethod || a.PinPadNumber != b.PinPadNumber || a.Paid != b.Paid)
            return false;
        return !a.Paid || a.RRN.isEmpty() || b.RRN.isEmpty() || a.RRN == b.RRN;
    };
    // Erasing shifts the indexes, so each merge ends both loops and the search starts again until
    // a full pass merges nothing.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < m_items.size() && !merged; ++i)
            for (size_t j = i + 1; j < m_items.size() && !merged; ++j) {
                TPay &a = *m_items[i];
                TPay &b = *m_items[j];
                if (!mergeable(a, b))
                    continue;
                a.Summa += b.Summa;
                // The reference is carried over before the erase, which destroys b.
                if (a.RRN.isEmpty())
                    a.RRN = b.RRN;
                m_items.erase(m_items.begin() + std::ptrdiff_t(j));
                merged = true;
            }
    }

    // Electronic payments together never exceed the receipt: change is cash
    // only. Taken payments cannot shrink; the open ones give way, last first.
    Currency excess = ElectroSumma() - CheckSumma;
    for (auto it = m_items.rbegin(); it != m_items.rend() && excess > Currency(); ++it) {
        TPay &p = **it;
        if (p.PayMethod <= 0 || p.Paid || p.Summa <= Currency())
            continue;
        // With a receipt of 100 and open card entries of 80 and 50 the excess is 30: the last
        // entry drops to 20 and the first stays at 80.
        const Currency cut = std::min(excess, p.Summa);
        p.Summa -= cut;
        excess -= cut;
    }

    // Summed after the cut. A receipt of 100 with 50 by card and 20 in cash lacks 30, which goes
    // to the cash entry; a total above the receipt is left as it is.
    const Currency total = Summa();
    if (total < CheckSumma)
        AddPay(PayMethodCash, CheckSumma - total, -1);
}

Currency TPayList::CashSumma() const
{
    for (const auto &p : m_items)
        if (p->PayMethod == PayMethodCash)
            return p->Summa;
    return Currency();
}

Currency TPayList::PaidSumma() const
{
    Currency s;
    for (const auto &p : m_items)
        if (p->Paid)
            s += p->Summa;
    return s;
}

Currency TPayList::ElectroSumma() const
{
    Currency s;
    for (const auto &p : m_items)
        if (p->PayMethod > 0)
            s += p->Summa;
    return s;
}

Currency TPayList::CreditSumma() const
{
    Currency s;
    for (const auto &p : m_items)
        if (p->PayMethod == PayMethodCredit)
            s += p->Summa;
    return s;
}

Currency TPayList::PrepaidSumma() const
{
    Currency s;
    for (const auto &p : m_items)
        if (p->PayMethod == PayMethodPrepaid)
            s += p->Summa;
    return s;
}

Currency TPayList::Summa() const
{
    Currency s;
    for (const auto &p : m_items)
        s += p->Summa;
    return s;
}
