#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

// Pieces the payment frames share.
namespace payframe {

// An amount typed with '.' or ',' as the decimal separator.
bool ParseAmount(const QString &text, Currency &value);
// "0.##": no trailing zeros, no point without decimals.
QString AmountText(Currency value);
// The seven banknote buttons (50 ... 5000) in a grid; onClick gets roubles.
QWidget *BanknoteGrid(QWidget *parent, QList<QPushButton *> &buttons, const std::function<void(int)> &onClick);
// The banknotes (and their caption) only where the frame, height px high,
// holds them beside its sums (its least height with them shown); else the
// sums keep their room.
void FitBanknotes(QWidget *frame, const QList<QWidget *> &banknotes, int height);
// Blue when the buyer paid enough, red for a shortfall.
void ColourChange(QWidget *label, bool enough);

} // namespace payframe
