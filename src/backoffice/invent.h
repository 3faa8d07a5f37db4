#pragma once

#include "catalog/product.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One counted product of a stock inventory: the rest the stock tables held
// (Quantity) and the counted one (RealQuantity).
class TInventRow {
public:
    // The product card with its key, the quantities and the flag; not the
    // row's own key.
    void Assign(const TInventRow &aRow);

    int Cod = 0;
    TProduct Product;
    double Quantity = 0;
    double RealQuantity = 0;
    bool Checked = false;
};

// A stock inventory; fixing it makes the counted quantities the rests.
class TInvent {
public:
    // Date, notes and copies of the rows: a new, unfixed inventory.
    void Assign(const TInvent &aInvent);

    int Cod = 0;
    QDateTime DocDate;
    bool Accepted = false;
    QDateTime AcceptDate;
    QString Notes;
    std::vector<std::unique_ptr<TInventRow>> Rows;
    QStringList Marks;
};
