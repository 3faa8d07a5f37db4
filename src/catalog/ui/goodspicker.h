#pragma once

#include <QString>
#include <functional>

class TProduct;

// The goods and group pickers the screens of this library call (report
// parameters, label printing). The goods catalogue screen installs itself at
// start; until then (and in tests) a choice over the names stands in.
class TGoodsPicker {
public:
    using Picker = std::function<bool(const QString &caption, TProduct &result)>;
    static void SetPickers(Picker product, Picker group);

    static bool GetProduct(const QString &caption, TProduct &product);
    static bool GetGroupProduct(const QString &caption, TProduct &group);
};
