/*
 * Works out the change for a cash sale and closes the receipt with the cash received.
 * PaySummaLabel is both the display and the storage of the received amount: keys and banknote
 * buttons rewrite its text, and UpdateChange() parses it back and compares it with the receipt
 * total. Show() must run before input, because it fills in the total and resets the two flags that
 * decide whether the next input replaces that amount or extends it.
 */
#include "sale/ui/kassaformpaychangeframe.h"

#include "catalog/paylist.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/ui/touchfont.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/payframeparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using payframe::ParseAmount;

namespace {

QLabel *label(const QString &text, QWidget *parent, const char *name, TTextRole role, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    SetTextRole(l, role, bold);
    return l;
}

} // namespace

TKassaFormPayChangeFrame::TKassaFormPayChangeFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormPayChangeFrame"));
    auto *main = new QVBoxLayout(this);
    InfoLabel = label(QStringLiteral("Расчет сдачи"), this, "InfoLabel", TTextRole::Title, true);
    main->addWidget(InfoLabel);
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("К оплате:"), this, "CheckSummaCaption", TTextRole::Title), 0, 0);
    CheckSummaLabel = label(QStringLiteral("0.00"), this, "CheckSummaLabel", TTextRole::Title, true);
    grid->addWidget(CheckSummaLabel, 0, 1);
    grid->addWidget(label(QStringLiteral("полученно от покупателя"), this, "PaySummaCaption", TTextRole::Title), 1, 0);
    PaySummaLabel = label(QString(), this, "PaySummaLabel", TTextRole::Title, true);
    PaySummaLabel->setMinimumHeight(56);
    PaySummaLabel->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(PaySummaLabel, 1, 1);
    grid->addWidget(label(QStringLiteral("сдача"), this, "PayCheckChangeCaption", TTextRole::Title), 2, 0);
    PayCheckChangeLabel = label(QStringLiteral("0.00"), this, "PayCheckChangeLabel", TTextRole::Title, true);
    grid->addWidget(PayCheckChangeLabel, 2, 1);
    main->addLayout(grid);
    main->addStretch(1);
    m_banknotesCaption = label(QStringLiteral("Купюры"), this, "Label2", TTextRole::Body);
    main->addWidget(m_banknotesCaption);
    GridLayout1 = payframe::BanknoteGrid(this, BanknoteButtons, [this](int v) { CornerButton1Click(v); });
    main->addWidget(GridLayout1);
}

void TKassaFormPayChangeFrame::resizeEvent(QResizeEvent *event)
{
    TKassaFormBaseFrame::resizeEvent(event);
    payframe::FitBanknotes(this, {m_banknotesCaption, GridLayout1}, event->size().height());
}

void TKassaFormPayChangeFrame::Show()
{
    TKassaFormBaseFrame::Show();
    // The prefilled amount equals the total, so Enter pressed at once closes with zero change.
    // Both flags mark that amount as a suggestion which the first digit or the first banknote
    // replaces.
    valueFirstEdit = true;
    SdachaBegin = true;
    const QString total = KassaForm.Sale().FRList->Summa().toString(2);
    CheckSummaLabel->setText(total);
    PaySummaLabel->setText(total);
    UpdateChange();
}

void TKassaFormPayChangeFrame::UpdateChange()
{
    Currency received;
    // Text that does not parse leaves the previous change on screen.
    if (!ParseAmount(PaySummaLabel->text(), received))
        return;
    const Currency total = KassaForm.Sale().FRList->Summa();
    PayCheckChangeLabel->setText((received - total).toString(2));
    payframe::ColourChange(PayCheckChangeLabel, received >= total);
}

void TKassaFormPayChangeFrame::CornerButton1Click(int Roubles)
{
    Currency received;
    // The first banknote after Show() counts from zero instead of adding to the displayed amount.
    // For a total of 730, pressing 500 twice gives 500 and then 1000, so the change goes from
    // -230.00 to 270.00.
    if (SdachaBegin)
        SdachaBegin = false;
    else if (!Currency::tryParse(PaySummaLabel->text(), received))
        received = Currency();
    PaySummaLabel->setText(payframe::AmountText(received + Currency::fromUnits(Roubles)));
    UpdateChange();
}

void TKassaFormPayChangeFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TKassaFormBaseFrame::FrameKeyDown(Key, KeyChar, Shift);
    const QString text = PaySummaLabel->text();
    if (Key == vk::Return) {
        // A scanner types its digits into the same field, so a valid EAN is treated as a stray
        // scan and dropped before it can be taken for money.
        if (IsValidEAN(text)) {
            PaySummaLabel->clear();
            UpdateChange();
            return;
        }
        Currency received;
        TSaleController &sale = KassaForm.Sale();
        if (ParseAmount(text, received) && received >= sale.FRList->Summa()) {
            // Earlier payments are cleared first so that the cash entry does not add to them. The
            // entry carries the full amount received, not the receipt total, which keeps the
            // change in the payment.
            sale.FRList->PayList.ClearPay(false);
            sale.FRList->PayList.AddPay(PayMethodCash, received, -1);
            valueFirstEdit = false;
            sale.CloseCheck(false);
            return;
        }
        // Too little money keeps the receipt open, and further digits extend the shown amount.
        valueFirstEdit = false;
        return;
    }
    const QChar ch = KeyChar == QLatin1Char(',') ? QLatin1Char('.') : KeyChar;
    if (Key == vk::Back) {
        PaySummaLabel->setText(text.left(text.size() - 1));
    } else if (Key == vk::Delete) {
        PaySummaLabel->clear();
    } else if (Key == 0 && (ch.isDigit() || ch == QLatin1Char('.'))) {
        // With 150.00 prefilled, typing 5 and then 0 gives "5" and then "50". The new text is
        // shown only if it still parses as an amount; otherwise the key has no effect.
        const QString next = valueFirstEdit ? QString(ch) : text + ch;
        Currency probe;
        if (ParseAmount(next, probe))
            PaySummaLabel->setText(next);
    }
    UpdateChange();
    valueFirstEdit = false;
}
