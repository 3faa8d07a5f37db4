/*
 * Holds the mark matching and the sums of one document row. Adding a mark and testing its presence
 * look for a stored code inside the given one, so a longer scan matches a shorter stored code but
 * not the reverse.
 */
#include "backoffice/restdocrow.h"

namespace {
// An empty stored code would occur inside every scan and confirm it.
bool occursIn(const QString &stored, const QString &code)
{
    return !stored.isEmpty() && code.contains(stored);
}
} // namespace

// Works in double and rounds once at the end: 0.333 at 99.99 is 33.29667 and comes out as 33.30.
Currency RoundedRowSum(double quantity, Currency price)
{
    return Currency::fromDouble(quantity * price.toDouble()).roundTo(2);
}

void TRestDocRow::AddMark(const QString &aMark, bool aChecked)
{
    QString code = aMark;
    // "(01)046(21)AB" becomes "0104621AB", the form in which codes are compared and stored here.
    code.replace(QStringLiteral("(01)"), QStringLiteral("01"));
    code.replace(QStringLiteral("(21)"), QStringLiteral("21"));
    code.replace(QStringLiteral("(8005)"), QStringLiteral("8005"));
    bool found = false;
    for (BackU::TCRPTMark &m : Marks)
        if (occursIn(m.Mark, code)) {
            m.Checked = m.Checked || aChecked;
            found = true;
        }
    if (!found && !code.isEmpty())
        Marks.push_back({code, QString(), aChecked});
}

bool TRestDocRow::isMarkPresent(const QString &aMark) const
{
    for (const BackU::TCRPTMark &m : Marks)
        if (occursIn(m.Mark, aMark))
            return true;
    return false;
}

bool TRestDocRow::isMarkChecked(const QString &aMark) const
{
    // Whole codes are compared, so a scan with a tail counts as unchecked here.
    for (const BackU::TCRPTMark &m : Marks)
        if (!m.Mark.isEmpty() && m.Mark == aMark)
            return m.Checked;
    return false;
}

int TRestDocRow::CheckedMarks() const
{
    int n = 0;
    for (const BackU::TCRPTMark &m : Marks)
        n += m.Checked ? 1 : 0;
    return n;
}

Currency TRestDocRow::SummaZak() const
{
    return RoundedRowSum(Quantity, PriceZak);
}

Currency TRestDocRow::SummaRoz() const
{
    return RoundedRowSum(Quantity, PriceRoz);
}
