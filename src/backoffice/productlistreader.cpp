/*
 * Reads a JSON array of goods and hands each readable element to a callback as a TProductInfo.
 * Read parses the whole text, convert fills one product field by field, and the read overloads
 * check each value's type. A wrong type throws Bad, which costs that one element: it is logged and
 * counted, and reading goes on. Text that is not a JSON array throws std::runtime_error before the
 * callback is called at all.
 */
#include "backoffice/productlistreader.h"

#include "catalog/productinfo.h"
#include "core/datetimeutils.h"
#include "core/log.h"

#include <QTimeZone>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using json = nlohmann::json;

// Not a std::exception, so the catch in Read takes nothing but a format error found here.
struct Bad {};

// A missing key and a null are alike: both give nullptr, and the readers then leave the field as
// it was.
const json *member(const json &o, const char *name)
{
    const auto it = o.find(name);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

void read(const json &o, const char *name, QString &out)
{
    if (const json *v = member(o, name)) {
        if (!v->is_string())
            throw Bad{};
        out = QString::fromStdString(v->get_ref<const std::string &>());
    }
}

void read(const json &o, const char *name, bool &out)
{
    if (const json *v = member(o, name)) {
        if (!v->is_boolean())
            throw Bad{};
        out = v->get<bool>();
    }
}

void read(const json &o, const char *name, double &out)
{
    if (const json *v = member(o, name)) {
        if (!v->is_number())
            throw Bad{};
        out = v->get<double>();
    }
}

void read(const json &o, const char *name, int &out)
{
    if (const json *v = member(o, name)) {
        if (!v->is_number())
            throw Bad{};
        const double d = v->get<double>();
        // The range is tested before the cast, which is undefined for a value that does not fit.
        // 5.0 is accepted as 5; 5.5 and 3000000000 are refused.
        if (!(std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            throw Bad{};
        out = int(d);
    }
}

void read(const json &o, const char *name, Currency &out)
{
    double d = 0;
    // Without this test a missing price would overwrite the field with the 0 in d.
    if (member(o, name)) {
        read(o, name, d);
        try {
            out = Currency::fromDouble(d);
        } catch (const std::range_error &) {
            throw Bad{};
        }
    }
}

void read(const json &o, const char *name, QStringList &out)
{
    const json *v = member(o, name);
    if (!v)
        return;
    if (v->is_object()) {   // {"items": [...], ...}
        v = member(*v, "items");
        if (!v)
            return;
    }
    if (!v->is_array())
        throw Bad{};
    // Cleared only once an array is found, so a missing list keeps the old content and an empty
    // one empties it.
    out.clear();
    for (const json &s : *v) {
        if (!s.is_string())
            throw Bad{};
        out << QString::fromStdString(s.get_ref<const std::string &>());
    }
}

// The stored wall time, whatever zone marker follows it.
void readDate(const json &o, const char *name, QDateTime &out)
{
    QString text;
    read(o, name, text);
    if (text.isEmpty())
        return;
    QString wall = text;
    // 2024-03-05T14:07:09+03:00 has 25 characters with the sign at index 19, so six are cut and
    // 14:07:09 stays, not shifted. The length test keeps the index valid for short texts.
    if (wall.endsWith(u'Z') || wall.endsWith(u'z'))
        wall.chop(1);
    else if (wall.size() > 19 && (wall.at(wall.size() - 6) == u'+' || wall.at(wall.size() - 6) == u'-'))
        wall.chop(6);
    QDateTime d = QDateTime::fromString(wall, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!d.isValid())
        d = QDateTime::fromString(wall, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // A year before 1 parses, but no writer of ours (nor the register that
    // wrote the file) can give it back: the element is bad.
    if (!d.isValid() || d.date().year() < 1)
        throw Bad{};
    out = QDateTime(d.date(), d.time());
}

void convert(const json &o, TProductInfo &p)
{
    if (!o.is_object())
        throw Bad{};
    // The overload follows the field's type in TProductInfo, so changing that type also changes
    // which JSON values are accepted.
    read(o, "cod", p.fCod);
    read(o, "extCod", p.fExtCod);
    read(o, "exchangeCod", p.fExchangeCod);
    read(o, "shortName", p.fShortName);
    read(o, "weightCod", p.fWeightCod);
    read(o, "fullName", p.fFullName);
    read(o, "productType", p.fProductType);
    read(o, "hot", p.fhot);
    read(o, "tara", p.fTara);
    read(o, "weight", p.fWeight);
    read(o, "department", p.fDepartment);
    read(o, "freePrice", p.fFreePrice);
    read(o, "nalog", p.fNalog);
    read(o, "price", p.fPrice);
    read(o, "minPrice", p.fMinPrice);
    read(o, "deleted", p.fDeleted);
    read(o, "capacity", p.fCapacity);
    read(o, "alcVolume", p.fAlcVolume);
    read(o, "restrictDiscount", p.fRestrictDiscount);
    read(o, "openBottleQuantity", p.fOpenBottleQuantity);
    read(o, "freeName", p.fFreeName);
    read(o, "zeroPrice", p.fZeroPrice);
    read(o, "groupCod", p.fGroupCod);
    read(o, "groupObjectID", p.fGroupObjectID);
    read(o, "itsGroup", p.fitsGroup);
    read(o, "dontCheckRests", p.fDontCheckRests);
    read(o, "maxDiscountProc", p.fMaxDiscountProc);
    read(o, "marginProc", p.fMarginProc);
    read(o, "itemType", p.fItemType);
    read(o, "markedType", p.fMarkedType);
    read(o, "article", p.fArticle);
    read(o, "sNO", p.fSNO);
    read(o, "composition", p.fComposition);
    read(o, "expirationDays", p.fExpirationDays);
    readDate(o, "updateDate", p.fUpdateDate);
    read(o, "userID", p.fUserID);
    read(o, "barcodes", p.fBarcodes);
    read(o, "alcCodes", p.fAlcCodes);
    read(o, "objectId", p.fObjectId);
    read(o, "rest", p.fRest);
}

} // namespace

int TProductListReader::Read(const QByteArray &bytes, const QString &fileName,
                             const std::function<void(const TProductInfo &)> &each)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // With exceptions off, a syntax error gives a discarded value, tested below.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array())
        throw std::runtime_error(QStringLiteral("Файл %1 не является списком товаров в формате JSON")
                                     .arg(fileName)
                                     .toStdString());
    int skipped = 0;
    int n = 0;
    for (const json &element : doc) {
        ++n;
        // New for each element, so a key missing in one does not keep the value of the one before.
        TProductInfo info;
        try {
            convert(element, info);
        } catch (const Bad &) {
            ++skipped;
            Log().Error(QStringLiteral("Элемент %1 списка товаров %2 пропущен: неверный формат").arg(n).arg(fileName),
                        QStringLiteral("ImportProductList"));
            continue;
        }
        // Outside the try: an exception of the callback leaves Read, and the goods already handed
        // over stay handed over.
        each(info);
    }
    return skipped;
}
