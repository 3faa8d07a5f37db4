#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TEGAISTTN;

// An EGAIS waybill as ";"-separated text, one line per excise mark (one for
// a row without marks). Sku gives the accounting program's code of the goods
// with an alcohol code, empty when none.
class TTTNCSVWriter {
public:
    static QByteArray Build(const TEGAISTTN &aTTN, const std::function<QString(const QString &alcCode)> &Sku);
};
