#pragma once

#include <QByteArray>
#include <QString>

class TInvent;
class TProduct;

// A stock inventory as ";"-separated text: code, name, counted quantity and
// price of each row. The rows' product cards must be loaded.
class TInventCSVWriter {
public:
    static QByteArray Build(const TInvent &Invent);
    // The product's code in the file: its exchange code (five digits for
    // the partner "ТЕЛМА"), else its own code.
    static QString ProductCode(const TProduct &Product);
};
