/*
 * Keeps five edit texts and one row in step. A changed text enters through set, which stores it
 * and runs that edit's rule; the rule updates the row and may set other edits, silently or with
 * their own rules. The chain ends because set ignores an equal text and the margin text is stored
 * without its rule. Load has to come first, since Apply takes the quantity and the prices from the
 * texts, not from the row.
 */
#include "backoffice/restdocroweditor.h"

#include "core/utils.h"
#include "core/valuelimits.h"

#include <cmath>

namespace {

// Up to `decimals` decimals, halves away from zero, no trailing zeros.
QString plainDouble(double value, int decimals)
{
    // With 3 decimals 1.23456 is scaled to 1234.56, rounded to 1235 and printed as 1.235; 2.500 is
    // then trimmed to 2.5 and 3.000 to 3.
    const double scale = std::pow(10.0, decimals);
    QString t = QString::number(std::round(value * scale) / scale, 'f', decimals);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    // A small negative value such as -0.0001 rounds to a negative zero, which would show as "-0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

Currency hundred()
{
    return Currency::fromUnits(100);
}

} // namespace

const std::vector<Currency> &TRestDocRowEditor::Steps()
{
    // fromRaw counts ten-thousandths, so 100 is 0.01 and 1000 is 0.1.
    static const std::vector<Currency> steps{Currency::fromRaw(100), Currency::fromRaw(1000), Currency::fromUnits(1),
                                             Currency::fromUnits(10)};
    return steps;
}

QString TRestDocRowEditor::Money2(Currency value)
{
    return value.roundTo(2).toPlainString();
}

void TRestDocRowEditor::Load(Currency step)
{
    set(eQuantity, plainDouble(m_row.Quantity, 3), false);
    set(ePriceZak, m_row.PriceZak.toPlainString(), false);
    set(ePriceRoz, m_row.PriceRoz.toPlainString(), false);
    // The card's margin outlasts Load only when the row has no purchase price: otherwise
    // updateMargin below replaces it with the margin the two prices give. Where it stays, it sets
    // the retail price once a purchase price is typed.
    if (m_row.MarginProc.isZero())
        m_row.MarginProc = Currency::fromDouble(m_row.Product.MarginProc);
    // Chosen after the prices, so on a new editor the rules run above do not round the retail
    // price to the step.
    m_step = Currency();
    for (Currency s : Steps())
        if (s == step)
            m_step = s;
    updateMargin();
}

void TRestDocRowEditor::StepChosen(Currency step)
{
    m_step = Currency();
    for (Currency s : Steps())
        if (s == step)
            m_step = s;
    // The retail price is worked out again from the margin with the new step, and the margin then
    // follows the rounded price.
    calcPriceRoz(true);
}

void TRestDocRowEditor::set(TEdit edit, const QString &text, bool silent)
{
    // An edit only reports a change of its text.
    if (m_texts[edit] == text)
        return;
    // Stored before the rule runs, because the rule reads its text from m_texts and may set the
    // same edit again.
    m_texts[edit] = text;
    if (!silent)
        runRule(edit);
}

void TRestDocRowEditor::runRule(TEdit edit)
{
    const QString text = m_texts[edit];
    switch (edit) {
    case eQuantity: {
        double value = 0;
        if (!TryStrToFloatAnySep(text, value)) {
            set(eQuantity, QString(), true);
            return;
        }
        // A value no count can be (a barcode typed into the field) stays
        // the edit's text, for the save to refuse; the row keeps its own.
        if (value > ValueLimits::MaxQuantity)
            return;
        m_row.Quantity = value;
        // Here the sum's rule runs too and writes the price text back from the rounded sum: 3 at
        // 33.3333 is 99.9999, shown as 100.00, and the price edit becomes 33.33. The row keeps
        // 33.3333 until Apply.
        if (value > 0)
            set(eSumma, Money2(m_row.SummaZak()), false);
        return;
    }
    case ePriceZak: {
        Currency value;
        if (TryStrToCurrAnySep(text, value)) {
            if (value > ValueLimits::MaxPrice)
                return;
            m_row.PriceZak = value;
            // The retail price follows through the row's margin. The sum is then set silently,
            // since its rule would rewrite the price text that is being typed.
            calcPriceRoz(true);
        } else {
            set(ePriceZak, QString(), true);
        }
        set(eSumma, Money2(m_row.SummaZak()), true);
        return;
    }
    case eSumma: {
        // A sum of 100.00 for a quantity of 3 puts 33.33 into the price edit. That is done
        // silently, because the price's rule would turn the typed sum into 99.99.
        Currency sum;
        if (!TryStrToCurrAnySep(text, sum)) {
            set(eSumma, QString(), true);
            return;
        }
        // The row's price itself changes only when the row is saved.
        if (m_row.Quantity > 0 && sum.toExtended() / m_row.Quantity <= ValueLimits::MaxPrice.toExtended())
            set(ePriceZak, Money2(Currency::fromExtended(sum.toExtended() / m_row.Quantity)), true);
        return;
    }
    case ePriceRoz: {
        // A text that is no number becomes "0" and the rule runs again, so the row's retail price
        // drops to zero; the purchase price's rule leaves the row's price alone in that case.
        Currency value;
        if (!TryStrToCurrAnySep(text, value)) {
            set(ePriceRoz, QStringLiteral("0"), false);
            return;
        }
        if (value > ValueLimits::MaxPrice)
            return;
        m_row.PriceRoz = value;
        updateMargin();
        return;
    }
    case eMargin: {
        Currency value;
        if (!TryStrToCurrAnySep(text, value)
            || m_row.PriceZak.toExtended() * (1 + value.toExtended() / 100) > ValueLimits::MaxPrice.toExtended())
            return;
        m_row.MarginProc = value;
        m_row.PriceRoz = Currency::fromExtended(m_row.PriceZak.toExtended() * (1 + value.toExtended() / 100));
        // False leaves the margin as typed, even when rounding to the step makes the real margin
        // differ.
        calcPriceRoz(false);
        return;
    }
    case EditCount:
        return;
    }
}

void TRestDocRowEditor::calcPriceRoz(bool updateMarginToo)
{
    // Both values must be above zero, otherwise the retail price stays as it was.
    if (!(m_row.PriceZak > Currency()) || !(m_row.MarginProc > Currency()))
        return;
    // A purchase price of 80.00 with a margin of 25 gives 80 + 80 * 25 / 100 = 100.00.
    Currency price = Currency::fromExtended(m_row.PriceZak.toExtended() +
                                            m_row.PriceZak.toExtended() * m_row.MarginProc.toExtended() / 100);
    // No step and the step 0.01 are alike: the price text is rounded to two decimals anyway.
    if (m_step > Currency::fromRaw(100))
        price = RoundSum(price, m_step, 0);
    m_row.PriceRoz = price;
    set(ePriceRoz, Money2(price), true);
    if (updateMarginToo)
        updateMargin();
}

void TRestDocRowEditor::updateMargin()
{
    if (m_row.PriceZak > Currency()) {
        const long double zak = m_row.PriceZak.toExtended();
        // The reverse of calcPriceRoz: 80.00 bought and 100.00 sold give 20 / 80 * 100 = 25. The
        // test above keeps the divisor from being zero.
        m_row.MarginProc = Currency::fromExtended((m_row.PriceRoz.toExtended() - zak) / zak * hundred().toExtended());
        // Written past set on purpose of order: the margin's rule would recalculate the retail
        // price that has just led here.
        m_texts[eMargin] = Money2(m_row.MarginProc);
    } else {
        // Only the text is emptied; the row keeps its margin for a purchase price entered later.
        m_texts[eMargin].clear();
    }
}

QString TRestDocRowEditor::Apply(TRestsDocType docType)
{
    if (m_row.Product.Cod < 1)
        return QStringLiteral("Укажите товар");
    double quantity = 0;
    if (!TryStrToFloatAnySep(m_texts[eQuantity], quantity) || !(quantity > 0))
        return QStringLiteral("Укажите количество");
    if (quantity > ValueLimits::MaxQuantity)
        return ValueLimits::QuantityTooLarge();
    // For the other document types the price texts are neither parsed nor checked, and the row
    // keeps the prices it has.
    const bool prices = docType == rdtTTNPlus || docType == rdtTTNMinus;
    // An emptied price edit means no price.
    Currency zak, roz;
    if (prices) {
        if (!TryStrToCurrAnySep(m_texts[ePriceZak], zak))
            zak = Currency();
        if (!TryStrToCurrAnySep(m_texts[ePriceRoz], roz))
            roz = Currency();
        if (zak > ValueLimits::MaxPrice || roz > ValueLimits::MaxPrice)
            return ValueLimits::PriceTooLarge();
    }
    // The row is written only after the last check, so a refusal changes nothing in it.
    m_row.Quantity = std::round(quantity * 1000) / 1000;   // halves away from zero
    if (prices) {
        m_row.PriceZak = zak;
        m_row.PriceRoz = roz;
    }
    return QString();
}

// Adds sums already rounded per row: three rows of 0.333 at 10.01 give 3.33 each and 9.99 in
// total, not 10.00.
QString RestDocRowsTotalText(const std::vector<std::unique_ptr<TRestDocRow>> &rows)
{
    double quantity = 0;
    Currency zak, roz;
    for (const auto &row : rows) {
        quantity += row->Quantity;
        zak += row->SummaZak();
        roz += row->SummaRoz();
    }
    return QStringLiteral("ИТОГО: строк = ") + QString::number(rows.size()) + QStringLiteral(". кол-во = ") +
           plainDouble(quantity, 4) + QStringLiteral(". сумма розн = ") + roz.toString(2) +
           QStringLiteral(". сумма зак = ") + zak.toString(2);
}
