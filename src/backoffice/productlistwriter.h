#pragma once

#include <QByteArray>

class TDBKassaDataModule;

// The product list file: every live group, then every live product, each by
// ascending key, as one JSON array on one line behind a byte-order mark;
// "rest" is the current stock.
class TProductListWriter {
public:
    static QByteArray Build(TDBKassaDataModule &db);
};
