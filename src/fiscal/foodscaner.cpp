/*
 * Fetches a picture from the recognition service, posts it back for prediction and turns the
 * answer into products sorted by score. Scan drives the whole path: ReadPrediction parses the
 * reply into code and score pairs, the register database fills in each product it can, and
 * SortByScore orders the list. Both requests share one HTTP object, so the picture is taken out of
 * it before the second request. Database trouble is only logged and does not fail the scan.
 */
#include "fiscal/foodscaner.h"

#include "catalog/dbkassadatamodule.h"
#include "core/log.h"
#include "core/net/restdatamodule.h"
#include "core/settings/options.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using json = nlohmann::json;

namespace {
const QString Tag = QStringLiteral("TFoodScaner");
}

const char *const TFoodScaner::UserAgent = "Mirvalt URI Client";

TFoodScaner::TFoodScaner() : HTTP(std::make_unique<TRestDataModule>()) {}

TFoodScaner::~TFoodScaner() = default;

void TFoodScaner::SetTimeoutMs(int ms)
{
    HTTP->SetTimeout(ms);
}

bool TFoodScaner::ReadPrediction(const QByteArray &aBody, std::vector<std::pair<QString, double>> &aItems)
{
    // With exceptions turned off, bad JSON gives a discarded value, which the next test turns into
    // false.
    const json reply = json::parse(aBody.constData(), aBody.constData() + aBody.size(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return false;
    const auto items = reply.find("items");
    if (items == reply.end() || !items->is_array())
        return false;
    // Each element yields a pair, even one that is not an object: it gets an empty code and score
    // 0.
    for (const json &e : *items) {
        QString code;
        double score = 0;
        if (e.is_object()) {
            if (const auto c = e.find("code"); c != e.end()) {
                // A code may come as text or as a number; 1042 is turned into "1042".
                if (c->is_string())
                    code = QString::fromStdString(c->get<std::string>());
                else if (c->is_number())
                    code = QString::fromStdString(c->dump());
            }
            if (const auto s = e.find("score"); s != e.end()) {
                if (s->is_number())
                    score = s->get<double>();
                else if (s->is_string())
                    score = QString::fromStdString(s->get<std::string>()).trimmed().toDouble();
            }
        }
        // Text such as "nan" converts to a double too, and a NaN would break the strict ordering
        // that the sort in SortByScore requires.
        if (!std::isfinite(score))
            score = 0;
        aItems.emplace_back(code, score);
    }
    return true;
}

void TFoodScaner::SortByScore(TProductList &List)
{
    std::stable_sort(List.begin(), List.end(), [](const auto &a, const auto &b) { return a->Score > b->Score; });
}

bool TFoodScaner::Scan(TProductList &List)
{
    fLastError.clear();
    HTTP->ClearHTTPHeaders();
    HTTP->SetHTTPHeader(QStringLiteral("User-Agent"), QString::fromLatin1(UserAgent));
    const QString base = Options->FoodScanerAdres();

    HTTP->ExecuteHTTP("GET", base + QStringLiteral("/get_image"));
    Log().Info(QStringLiteral("Ответ:") + HTTP->StatusText(), Tag);
    if (HTTP->StatusCode() != 200 || HTTP->RawBytes().isEmpty()) {
        fLastError = QStringLiteral("Не удалось получить изображение: %1 %2").arg(HTTP->StatusCode()).arg(HTTP->StatusText());
        return false;
    }
    const QByteArray picture = HTTP->RawBytes();

    // The random part makes it practically impossible for the boundary to occur inside the picture
    // bytes, where it would end the part early.
    const QByteArray boundary = "----MirvaltBoundary" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray body = "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"image\"; filename=\"image.jpg\"\r\n\r\n";
    body += picture;
    body += "\r\n--" + boundary + "--\r\n";
    HTTP->SetHTTPHeader(QStringLiteral("Content-Type"),
                        QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(boundary));
    HTTP->ExecuteHTTP("POST", base + QStringLiteral("/predict"), body);
    Log().Info(QStringLiteral("Ответ:") + HTTP->StatusText(), Tag);

    std::vector<std::pair<QString, double>> items;
    if (HTTP->StatusCode() != 200 || HTTP->RawBytes().isEmpty() || !ReadPrediction(HTTP->RawBytes(), items)) {
        fLastError = QStringLiteral("Распознавание не удалось: %1 %2").arg(HTTP->StatusCode()).arg(HTTP->StatusText());
        // Still true, as the picture was obtained; List is unchanged and only LastError tells of
        // the failure.
        return true;
    }
    // The register database of this thread: a connection belongs to its thread.
    std::unique_ptr<TDBKassaDataModule> kassa;
    if (!items.empty()) {
        try {
            kassa = std::make_unique<TDBKassaDataModule>();
            kassa->ConnectDB(false);
        } catch (const std::exception &e) {
            Log().Error(QString::fromUtf8(e.what()), Tag);
            // Left null, so the loop below skips the lookups and the products carry just code and
            // score.
            kassa.reset();
        }
    }
    for (const auto &[code, score] : items) {
        auto product = std::make_unique<TProduct>();
        product->ExchangeCod = code;
        if (kassa && !code.isEmpty()) {
            // Caught per item, so one failed lookup does not lose the remaining products.
            try {
                kassa->FindByExtCode(code, *product);
            } catch (const std::exception &e) {
                Log().Error(QString::fromUtf8(e.what()), Tag);
            }
        }
        // Assigned after the lookup, so nothing the lookup writes into the product can replace the
        // score.
        product->Score = score;
        List.push_back(std::move(product));
    }
    SortByScore(List);
    return true;
}
