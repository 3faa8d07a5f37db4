/*
 * Splits a receipt total over its payment methods and closes the receipt once they cover it.
 * Show() takes the total and a pointer to the sale's own payment list, so edits here change the
 * receipt directly. Digits, banknotes and row selection lead to SetPaySumma(), which rebalances
 * the other methods and then refreshes the row texts and totals. EnteredString holds the entry in
 * progress: while it is empty, the next digit or banknote starts a new amount, and choosing
 * another row empties it.
 */
#include "sale/ui/kassaformpayframe.h"

#include "catalog/paylist.h"
#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/ui/touchfont.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"
#include "sale/ui/payframeparts.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using payframe::AmountText;
using payframe::ParseAmount;

namespace {

QLabel *label(const QString &text, QWidget *parent, const char *name, TTextRole role, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    SetTextRole(l, role, bold);
    return l;
}

QString money(Currency c)
{
    return c.toString(2);
}

} // namespace

TKassaFormPayFrame::TKassaFormPayFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormPayFrame"));
    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("К оплате по чеку"), this, "PayCheckSummaCaption", TTextRole::Title));
    top->addStretch(1);
    PayCheckSummaLabel = label(QStringLiteral("0.00"), this, "PayCheckSummaLabel", TTextRole::Title, true);
    top->addWidget(PayCheckSummaLabel);
    main->addLayout(top);

    PayMethodsListView = new TListView(this);
    // Options may still be null while the frame is built, and the list then takes the non-classic
    // style. Show() reads Options without such a check, so it must exist by then.
    PayMethodsListView->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    PayMethodsListView->setObjectName(QStringLiteral("PayMethodsListView"));
    // The frame's key rule holds while the list has the keyboard.
    form.RouteKeysFrom(PayMethodsListView);
    TListItemAppearance &look = PayMethodsListView->ItemAppearance();
    look.Clear();
    look.SetItemHeight(80);
    const QFont base = PayMethodsListView->font();
    // One text element of a list row: its offset and size within the 80-unit row, and whether it
    // sits at the trailing edge. The names are the keys FillPayMethodsList() passes to SetData(),
    // so both places must change together.
    struct Drawable {
        const char *name;
        double x, y, w, h;
        TTextRole role;
        bool trailing;
    };
    for (const Drawable &d : {Drawable{"Text", 8, 4, 600, 40, TTextRole::Title, false},
                              Drawable{"DetailText", 8, 46, 600, 28, TTextRole::Caption, false},
                              Drawable{"SummaText", 0, 16, 280, 44, TTextRole::Title, true}}) {
        TListItemText *t = look.AddText(QLatin1String(d.name));
        t->PlaceOffset = QPointF(d.x, d.y);
        t->Width = d.w;
        t->Height = d.h;
        t->Font = base;
        t->Font.setPointSize(TextPointSize(d.role));
        t->Trimming = TTextTrimming::Character;
        if (d.trailing) {
            t->Align = TListItemAlign::Trailing;
            t->TextAlign = TListItemAlign::Trailing;
        }
    }
    PayMethodsListView->OnItemClick = [this](QObject *, TListViewItem *item) {
        if (item)
            PayMethodsListViewItemClick(PayMethodsListView->ItemIndex());
    };
    main->addWidget(PayMethodsListView, 1);

    auto *totals = new QHBoxLayout;
    totals->addWidget(label(QStringLiteral("ИТОГО:"), this, "PaySummaCaption", TTextRole::Title));
    PaySummaLabel = label(QStringLiteral("0.00"), this, "PaySummaLabel", TTextRole::Title, true);
    totals->addWidget(PaySummaLabel);
    totals->addStretch(1);
    totals->addWidget(label(QStringLiteral("Сдача:"), this, "PayCheckChangeCaption", TTextRole::Title));
    PayCheckChangeLabel = label(QStringLiteral("0.00"), this, "PayCheckChangeLabel", TTextRole::Title, true);
    totals->addWidget(PayCheckChangeLabel);
    main->addLayout(totals);

    // Builds a check box inside its own wrapper widget and returns the wrapper through the layout
    // parameter, so that Show() can hide the whole block by its setting. NoFocus leaves the
    // keyboard with the list.
    auto makeSwitch = [this](const QString &caption, const char *name, QWidget *&layout) {
        layout = new QWidget(this);
        auto *l = new QHBoxLayout(layout);
        l->setContentsMargins(0, 0, 0, 0);
        auto *s = new QCheckBox(caption, layout);
        s->setObjectName(QLatin1String(name));
        s->setMinimumHeight(48);
        s->setFocusPolicy(Qt::NoFocus);
        SetTextRole(s, TTextRole::Body);
        l->addWidget(s);
        return s;
    };
    auto *switches = new QHBoxLayout;
    PrepaidSwitch = makeSwitch(QStringLiteral("Клиент вносит ПРЕДОПЛАТУ"), "PrepaidSwitch", PrepaidLayout);
    CreditSwitch = makeSwitch(QStringLiteral("Клиент гасит КРЕДИТ"), "CreditSwitch", CreditLayout);
    switches->addWidget(PrepaidLayout);
    switches->addWidget(CreditLayout);
    switches->addStretch(1);
    main->addLayout(switches);
    // The two switches exclude each other. Unchecking the other one fires its toggled(false),
    // which the handlers ignore, so they do not call each other in a loop.
    connect(PrepaidSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CreditSwitch->setChecked(false);
    });
    connect(CreditSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            PrepaidSwitch->setChecked(false);
    });
    m_banknotes = payframe::BanknoteGrid(this, BanknoteButtons, [this](int v) { CornerButton1Click(v); });
    main->addWidget(m_banknotes);
}

void TKassaFormPayFrame::resizeEvent(QResizeEvent *event)
{
    TKassaFormBaseFrame::resizeEvent(event);
    payframe::FitBanknotes(this, {m_banknotes}, event->size().height());
}

void TKassaFormPayFrame::Show()
{
    TKassaFormBaseFrame::Show();
    TSaleController &sale = KassaForm.Sale();
    // The total is a copy taken here, while the payments are edited in place through the pointer.
    // Both must be set before FillPayMethodsList(), which uses them at once.
    fCheckSumma = sale.FRList->Summa();
    fPayList = &sale.FRList->PayList;
    PrepaidLayout->setVisible(Options->UsePrepaidPay());
    CreditLayout->setVisible(Options->UseCreditPay());
    FirstStart = true;
    EnteredString.clear();
    FillPayMethodsList();
}

int TKassaFormPayFrame::selected() const
{
    // Rows are added in payment order, so a row index is also a payment index. The result is -1
    // when nothing is selected, before the first Show(), or when the index lies outside the list.
    const int i = PayMethodsListView->ItemIndex();
    return fPayList && i >= 0 && i < fPayList->Count() ? i : -1;
}

void TKassaFormPayFrame::select(int index)
{
    // The click handler is called explicitly so that the arrow keys have the same effect as a tap
    // on the row.
    PayMethodsListView->SetItemIndex(index);
    PayMethodsListViewItemClick(index);
}

void TKassaFormPayFrame::FillPayMethodsList()
{
    EnteredString.clear();
    PayCheckSummaLabel->setText(money(fCheckSumma));
    PayMethodsListView->BeginUpdate();
    PayMethodsListView->Items().Clear();
    // Whatever the payments do not cover yet goes to the first method, unless that one is already
    // paid. With a receipt of 500 and payments of 200 in total, the first method grows by 300.
    if (!fPayList->isEmpty() && fCheckSumma > fPayList->Summa() && !(*fPayList)[0]->Paid)
        (*fPayList)[0]->Summa += fCheckSumma - fPayList->Summa();
    for (int i = 0; i < fPayList->Count(); ++i) {
        const TPay &p = *(*fPayList)[i];
        TListViewItem *item = PayMethodsListView->Items().Add();
        // RefreshPaySummaTexts() finds the payment of a row through this tag.
        item->Tag = i;
        item->SetText(p.Name);
        item->SetData(QStringLiteral("Text"), p.Name);
        item->SetData(QStringLiteral("DetailText"), p.Detail);
        item->SetData(QStringLiteral("SummaText"), money(p.Summa));
    }
    PayMethodsListView->EndUpdate();
    if (fPayList->Count() > 0)
        PayMethodsListView->SetItemIndex(0);
    UpdatePayTotals();
}

void TKassaFormPayFrame::UpdatePayTotals()
{
    const Currency total = fPayList->Summa();
    PaySummaLabel->setText(money(total));
    const Currency change = total - fCheckSumma;
    PayCheckChangeLabel->setText(money(change));
    payframe::ColourChange(PayCheckChangeLabel, change >= Currency());
}

void TKassaFormPayFrame::RefreshPaySummaTexts()
{
    PayMethodsListView->BeginUpdate();
    for (int i = 0; i < PayMethodsListView->Items().Count(); ++i) {
        TListViewItem *item = PayMethodsListView->Items()[i];
        if (item->Tag >= 0 && item->Tag < fPayList->Count())
            item->SetData(QStringLiteral("SummaText"), money((*fPayList)[item->Tag]->Summa));
    }
    PayMethodsListView->EndUpdate();
}

void TKassaFormPayFrame::SetPaySumma(int Index, Currency Amount, bool Add)
{
    TPayList &list = *fPayList;
    TPay &p = *list[Index];
    // A payment already made keeps its amount, here and in the balancing loop below.
    if (p.Paid)
        return;
    const Currency C = fCheckSumma;
    p.Summa = Add ? p.Summa + Amount : Amount;
    // Only cash may exceed the receipt.
    if (p.PayMethod != PayMethodCash && p.Summa > C)
        p.Summa = C;
    // The list sum is read again on each pass, so each method absorbs what the ones before it left
    // over. For a receipt of 1000 held by cash, setting a card to 300 makes the sum 1300 and cash
    // drops by 300 to 700. Setting cash to 1500 would push the card to -500, so it stops at zero
    // and 500 remains as change.
    for (int i = 0; i < list.Count(); ++i) {
        TPay &o = *list[i];
        if (i == Index || o.Paid)
            continue;
        o.Summa += C - list.Summa();
        if (o.Summa < Currency())
            o.Summa = Currency();
    }
    if (C > list.Summa()) {
        for (int i = 0; i < list.Count(); ++i) {
            TPay &o = *list[i];
            if (o.PayMethod != PayMethodCash)
                continue;
            if (i != Index && C > o.Summa) {
                o.Summa += C - list.Summa();
                if (o.Summa < Currency())
                    o.Summa = Currency();
            }
            break;
        }
    }
    RefreshPaySummaTexts();
    UpdatePayTotals();
}

void TKassaFormPayFrame::PayMethodsListViewItemClick(int Index)
{
    EnteredString.clear();
    if (Index < 0 || Index >= fPayList->Count())
        return;
    // Until the first amount key, choosing an empty method moves the whole receipt to it, provided
    // the payments match the total exactly. With 500 in cash, stepping down to the card gives card
    // 500 and cash 0. FirstStart ends this, so that later navigation does not overwrite a split
    // made by hand.
    if (FirstStart && (*fPayList)[Index]->Summa == Currency() && fPayList->Summa() == fCheckSumma)
        SetPaySumma(Index, fCheckSumma, false);
}

void TKassaFormPayFrame::CornerButton1Click(int Roubles)
{
    const int i = selected();
    if (i < 0)
        return;
    // The first banknote replaces the amount of the row and the following ones add to it: on a row
    // showing 730, pressing 500 twice gives 500 and then 1000. Storing the result afterwards makes
    // EnteredString non-empty, which selects adding, and it records the amount after any cap.
    SetPaySumma(i, Currency::fromUnits(Roubles), !EnteredString.isEmpty());
    EnteredString = money((*fPayList)[i]->Summa);
}

int TKassaFormPayFrame::PaymentModeSign() const
{
    // The switches outrank the amounts. With both switches off and credit enabled, a receipt of
    // 1000 gives 6 when the credit sum is 1000, 5 when it is 400, and 0 when it is zero.
    const bool credit = Options->UseCreditPay();
    if (credit && CreditSwitch->isChecked())
        return 7;
    if (PrepaidSwitch->isChecked())
        return 1;
    if (credit) {
        const Currency k = fPayList->CreditSumma();
        if (k == fCheckSumma)
            return 6;
        if (k > Currency() && k < fCheckSumma)
            return 5;
    }
    return 0;
}

void TKassaFormPayFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    TKassaFormBaseFrame::FrameKeyDown(Key, KeyChar, Shift);
    const int count = fPayList ? fPayList->Count() : 0;
    const int current = selected();
    switch (Key) {
    case vk::Return:
        if (fPayList->Summa() < fCheckSumma)
            return;
        // The mode has to be set before the receipt closes; a sign of 0 leaves it as it was.
        if (const int sign = PaymentModeSign())
            KassaForm.Sale().FRList->SetPaymentMode(sign);
        KassaForm.Sale().CloseCheck(false);
        return;
    case vk::Up:
        if (count > 0)
            select(current <= 0 ? count - 1 : current - 1);
        return;
    case vk::Down:
        // Down wraps from the last row to the first and Up does the reverse; a single row stays
        // selected.
        if (count > 0)
            select(current < 0 ? 0 : (current == count - 1 ? (count >= 2 ? 0 : current) : current + 1));
        return;
    case vk::Home:
        if (count >= 2)
            select(0);
        return;
    case vk::End:
        if (count >= 2)
            select(count - 1);
        return;
    default:
        break;
    }
    if (current < 0)
        return;
    QChar ch = KeyChar == QLatin1Char(',') ? QLatin1Char('.') : KeyChar;
    FirstStart = false;
    TPay &p = *(*fPayList)[current];
    if (p.Paid)
        return;
    // A zero amount counts as empty text, so Backspace on it yields "0" below instead of cutting
    // into a formatted zero.
    const QString shown = p.Summa > Currency() ? AmountText(p.Summa) : QString();
    // The amounts are saved only when an entry begins, because each accepted digit already changes
    // the payments. This copy is what a scanned barcode restores.
    if (EnteredString.isEmpty())
        m_beforeEntry = snapshot();
    QString s;
    if (Key == vk::Back)
        s = shown.left(shown.size() - 1);
    else if (Key == vk::Delete)
        s.clear();
    else if (Key == 0 && (ch.isDigit() || ch == QLatin1Char('.')))
        s = EnteredString + ch;
    else
        s = shown;
    if (s.isEmpty())
        s = QStringLiteral("0");
    Currency value;
    // Text that is not an amount is ignored, and both the row and EnteredString keep their values.
    if (!ParseAmount(s, value))
        return;
    if (IsValidEAN(s)) {
        // A scanned barcode: the amounts go back to what they were before it.
        EnteredString.clear();
        restore(m_beforeEntry);
        return;
    }
    SetPaySumma(current, value, false);
    EnteredString = s;
}

std::vector<Currency> TKassaFormPayFrame::snapshot() const
{
    std::vector<Currency> sums;
    for (const auto &p : *fPayList)
        sums.push_back(p->Summa);
    return sums;
}

void TKassaFormPayFrame::restore(const std::vector<Currency> &sums)
{
    // Paid entries are skipped, and the size check covers a list that has grown since the
    // snapshot.
    for (int i = 0; i < fPayList->Count() && size_t(i) < sums.size(); ++i)
        if (!(*fPayList)[i]->Paid)
            (*fPayList)[i]->Summa = sums[size_t(i)];
    RefreshPaySummaTexts();
    UpdatePayTotals();
}
