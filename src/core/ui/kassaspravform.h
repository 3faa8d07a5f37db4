#pragma once

#include <QString>

class TProduct;

// Pickers of the goods catalogue: a stand-in with the least behaviour (a
// choice over the names) until the catalogue screen exists.
class TKassaSpravForm {
public:
    static bool GetProduct(const QString &caption, TProduct &product);
    static bool GetGroupProduct(const QString &caption, TProduct &group);
};
