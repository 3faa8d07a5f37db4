/*
 * Turns typed amounts into Currency and back into short text, builds the banknote buttons, decides
 * whether they fit and sets the tone of the change label. The functions keep no state; whatever
 * they work on is passed in by the payment frame.
 */
#include "sale/ui/payframeparts.h"

#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"

#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace payframe {

bool ParseAmount(const QString &text, Currency &value)
{
    // A lone "," becomes ".", then ".0", then "0.0", and so reads as zero. Empty text gives false.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // A number being typed: "12." and ".5" are on their way to 12.50 and 0.50.
    if (t.endsWith(QLatin1Char('.')))
        t += QLatin1Char('0');
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return !t.isEmpty() && Currency::tryParse(t, value);
}

QString AmountText(Currency value)
{
    QString s = value.toString(2);
    // Zeros are cut only behind a point: 12.50 gives "12.5" and 5.00 gives "5", while the zeros of
    // a whole 100 stay.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QWidget *BanknoteGrid(QWidget *parent, QList<QPushButton *> &buttons, const std::function<void(int)> &onClick)
{
    auto *grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("GridLayout1"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    const int values[] = {50, 100, 200, 500, 1000, 2000, 5000};
    int i = 0;
    for (int v : values) {
        auto *b = new QPushButton(QString::number(v), grid);
        b->setObjectName(QStringLiteral("Banknote%1").arg(v));
        b->setMinimumHeight(56);
        // A press leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        SetTextRole(b, TTextRole::Body, true);
        QObject::connect(b, &QPushButton::clicked, grid, [onClick, v] { onClick(v); });
        // Four to a row: 50 to 500 fill the first, and 1000 (i = 4) starts the second.
        layout->addWidget(b, i / 4, i % 4);
        buttons << b;
        ++i;
    }
    return grid;
}

void FitBanknotes(QWidget *frame, const QList<QWidget *> &banknotes, int height)
{
    if (!frame->layout())
        return;
    // The layout's minimum leaves hidden widgets out, so their heights are added back. The need is
    // then the same in both states: sums of 300 and a hidden grid of 120 with spacing 6 need 426,
    // as they do with the grid shown. Otherwise hiding the notes would make room for them and they
    // would flip at each call.
    int need = frame->layout()->minimumSize().height();
    for (const QWidget *w : banknotes)
        if (w->isHidden())
            need += w->minimumSizeHint().height() + frame->layout()->spacing();
    for (QWidget *w : banknotes)
        w->setVisible(height >= need);
}

void ColourChange(QWidget *label, bool enough)
{
    SetTextTone(label, enough ? TTextTone::Information : TTextTone::Refusal);
}

} // namespace payframe
