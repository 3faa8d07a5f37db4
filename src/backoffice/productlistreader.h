#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TProductInfo;

// Reads a product list file: a JSON array of product objects. The lists
// may be arrays of strings or objects holding them in "items"; updateDate is
// read back as the wall time it was written from.
class TProductListReader {
public:
    // Hands every element that converts to `each`, in file order; an element
    // that does not convert is logged and skipped (the count is returned).
    // Raises, naming the file, when the text is not a JSON array: then
    // nothing was handed on.
    static int Read(const QByteArray &bytes, const QString &fileName,
                    const std::function<void(const TProductInfo &)> &each);
};
