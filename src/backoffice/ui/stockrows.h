#pragma once

#include <memory>
#include <vector>

// The rows of a stock document or an inventory: positions by the row and by
// its product.
namespace stockui {

// The row's position, -1 when it is not one of them.
template <class Row>
int rowIndexOf(const std::vector<std::unique_ptr<Row>> &rows, const Row *row)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == row)
            return int(i);
    return -1;
}

// The first row of the product but except, -1 when there is none.
template <class Row>
int productRowOf(const std::vector<std::unique_ptr<Row>> &rows, int productCod, const Row *except = nullptr)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() != except && rows[i]->Product.Cod == productCod)
            return int(i);
    return -1;
}

// The row out of the rows, removed first by drop, when it is one of them.
template <class Row, class Drop>
void eraseRow(std::vector<std::unique_ptr<Row>> &rows, Row *row, const Drop &drop)
{
    const int index = rowIndexOf(rows, static_cast<const Row *>(row));
    if (index < 0)
        return;
    drop(*row);
    rows.erase(rows.begin() + index);
}

} // namespace stockui
