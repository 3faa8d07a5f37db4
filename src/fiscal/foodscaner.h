#pragma once

#include "catalog/product.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TRestDataModule;

using TProductList = std::vector<std::unique_ptr<TProduct>>;

// Client of the product-recognition service: the picture of what lies on
// the scales, then the codes recognised in it with their probabilities.
// Blocking; runs in a background task, with its own database connection.
class TFoodScaner {
public:
    TFoodScaner();
    ~TFoodScaner();
    TFoodScaner(const TFoodScaner &) = delete;
    TFoodScaner &operator=(const TFoodScaner &) = delete;

    // Appends the recognised products to List, best first; false when the
    // picture could not be had. A failed recognition is true with nothing.
    bool Scan(TProductList &List);
    QString LastError() const { return fLastError; }
    // The caller's limit on each request (connect and whole answer).
    void SetTimeoutMs(int ms);

    // Highest score first; equal scores keep their order.
    static void SortByScore(TProductList &List);
    // The (code, score) pairs of a "/predict" reply; false when it is not
    // an object with an "items" array.
    static bool ReadPrediction(const QByteArray &aBody, std::vector<std::pair<QString, double>> &aItems);

    static const char *const UserAgent;

private:
    std::unique_ptr<TRestDataModule> HTTP;
    QString fLastError;
};
