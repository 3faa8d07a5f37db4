#pragma once

#include "backoffice/restdoc.h"
#include "backoffice/restdocrow.h"
#include "core/currency.h"

#include <QString>
#include <memory>
#include <vector>

// The chained rules of the stock document row editor: quantity, purchase
// price, purchase sum, retail price, margin and the rounding step of the
// retail price. The screen hands every change of an edit's text to the
// matching ...Changed and then shows Texts(); a rule that changes another
// edit either runs that edit's rule too or sets it silently, as each rule
// says.
class TRestDocRowEditor {
public:
    enum TEdit { eQuantity, ePriceZak, eSumma, ePriceRoz, eMargin, EditCount };

    explicit TRestDocRowEditor(TRestDocRow &row) : m_row(row) {}

    // Fills the edits from the row: quantity, purchase and retail price (their
    // rules run), the card's margin when the row has none, the step, then the
    // margin from the prices.
    void Load(Currency step);

    void QuantityChanged(const QString &text) { set(eQuantity, text, false); }
    void PriceZakChanged(const QString &text) { set(ePriceZak, text, false); }
    void SummaChanged(const QString &text) { set(eSumma, text, false); }
    void PriceRozChanged(const QString &text) { set(ePriceRoz, text, false); }
    void MarginChanged(const QString &text) { set(eMargin, text, false); }
    // A rounding-step button: 0.01, 0.1, 1 or 10; any other value presses none.
    void StepChosen(Currency step);

    // The row's quantity and, for waybills, its prices from the edits. Empty
    // when the row may be saved, else the message for the user.
    QString Apply(TRestsDocType docType);

    const QString &Text(TEdit edit) const { return m_texts[edit]; }
    Currency Step() const { return m_step; }
    TRestDocRow &Row() const { return m_row; }

    // The steps the screen offers, in button order.
    static const std::vector<Currency> &Steps();
    // "0.##" of a money value.
    static QString Money2(Currency value);

private:
    void set(TEdit edit, const QString &text, bool silent);
    void runRule(TEdit edit);
    void calcPriceRoz(bool updateMargin);
    void updateMargin();

    TRestDocRow &m_row;
    QString m_texts[EditCount];
    Currency m_step;
};

// The totals line of a document's rows page.
QString RestDocRowsTotalText(const std::vector<std::unique_ptr<TRestDocRow>> &rows);
