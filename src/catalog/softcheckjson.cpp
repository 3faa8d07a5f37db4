/*
 * Turns the text of a soft check into a receipt: the file is read whole, parsed as JSON, checked
 * for the command and the date, and only then written into the TCheck. Fields pass through small
 * readers that return nothing for a missing or unreadable value, so the receipt or row keeps what
 * it had. Header fields go straight to the receipt, while readRow builds each position as a
 * separate row that the receipt then owns. A text of another kind returns false, and a broken one
 * throws.
 */
#include "catalog/softcheckjson.h"

#include "catalog/check.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <nlohmann/json.hpp>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// Every value as text: a string's content, a number's or Boolean's text.
std::optional<QString> textOf(const json &object, const char *key)
{
    // Null, objects and arrays count as missing, so callers handle one "no value" case.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null() || it->is_object() || it->is_array())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Goes through textOf, so 3 and "3" both give 3; 3.0 has the text "3.0", which is no integer, and
// counts as missing.
std::optional<int> intOf(const json &object, const char *key)
{
    const auto text = textOf(object, key);
    bool ok = false;
    const int v = text ? text->trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<double> numberOf(const json &object, const char *key)
{
    const auto text = textOf(object, key);
    bool ok = false;
    const double v = text ? QLocale::c().toDouble(text->trimmed(), &ok) : 0;
    // The text "inf" or "nan" converts successfully, so the finite test keeps it out of
    // quantities.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<Currency> moneyOf(const json &object, const char *key)
{
    const auto text = textOf(object, key);
    Currency v;
    if (!text || !Currency::tryParse(text->trimmed(), v))
        return std::nullopt;
    return v;
}

// Picks the tax code by substring, and the order matters because "20" and "10" also contain a 0:
// "20%" gives 2, "10%" gives 1, "0%" gives 0, and a text with none of these gives 3.
int nalogOf(const QString &taxes)
{
    if (taxes.contains(QLatin1String("18")) || taxes.contains(QLatin1String("20")))
        return 2;
    if (taxes.contains(QLatin1String("10")))
        return 1;
    if (taxes.contains('0'))
        return 0;
    return 3;
}

std::unique_ptr<TCheckRow> readRow(const json &p)
{
    auto row = std::make_unique<TCheckRow>();
    if (const auto v = textOf(p, "barcode"))
        row->Barcode = *v;
    if (const auto v = textOf(p, "am"))
        row->AM = *v;
    // Price and quantity as given: no minimum price, no rounding.
    if (const auto v = moneyOf(p, "price"))
        row->SetStored(*v, row->Quantity(), row->DiscountProc(), row->DiscountSumma());
    // SetStored takes all four values at once, so each call passes the row's current ones back and
    // changes just its own.
    if (const auto v = numberOf(p, "quantity"))
        row->SetStored(row->Price(), *v, row->DiscountProc(), row->DiscountSumma());
    // Must follow price and quantity, since the discount is the row's sum less the given one: a
    // sum of 200.00 with summa 190.00 stores 10.00, and with 205.00 stores -5.00. A zero, negative
    // or equal summa changes nothing.
    if (const auto v = moneyOf(p, "summa")) {
        if (*v > Currency() && *v != row->Summa())
            row->SetDiscountSumma(row->Summa() - *v);
    }
    if (const auto v = textOf(p, "code"))
        row->ExtCod = *v;
    if (const auto v = intOf(p, "deptNumber"))
        row->Product.Department = *v;
    if (const auto v = intOf(p, "productType")) {
        // The range test comes before the cast, so a number outside the enumeration leaves the
        // type as it was.
        if (*v >= ptNotAlcohol && *v <= ptBeer)
            row->Product.SetProductType(TProductTypes(*v));
    }
    if (const auto v = intOf(p, "itemType"))
        row->Product.fItemType = *v;
    if (const auto v = textOf(p, "customsDeclaration"))
        row->Product.CustomsDeclaration = *v;
    if (const auto v = textOf(p, "countryOfOrigin"))
        row->Product.CountryOfOrigin = *v;
    if (const auto v = textOf(p, "name"))
        row->Product.ShortName = *v;
    if (const auto v = textOf(p, "taxes"); v && !v->isEmpty())
        row->Product.Nalog = nalogOf(*v);
    if (!row->Barcode.isEmpty())
        row->Product.AddBarcode(row->Barcode);
    row->Product.ExtCod = row->ExtCod;
    row->Product.ExchangeCod = row->ExtCod;
    return row;
}

} // namespace

bool ParseSoftCheckText(TCheck &aCheck, const QByteArray &aText)
{
    QByteArray bytes = aText;
    // The parse gets the bytes without the byte order mark; the work is on a copy because aText is
    // const.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Removes each "---" in the whole text, inside string values too, before the parser sees it.
    bytes.replace("---", "");
    // The last argument turns parse exceptions off; a syntax error comes back as a discarded value
    // and is raised below with its own message.
    const json doc = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (doc.is_discarded())
        fail(QStringLiteral("Файл софт чека не является документом JSON"));
    if (!doc.is_object())
        return false;
    // Either spelling of the key will do; a missing key never equals the command.
    if (textOf(doc, "Command") != QStringLiteral("addSoftCheck") && textOf(doc, "command") != QStringLiteral("addSoftCheck"))
        return false;
    const auto soft = doc.find("softcheck");
    if (soft == doc.end() || !soft->is_object())
        return false;

    const auto created = textOf(*soft, "creationDate");
    const QDateTime date =
        created ? QDateTime::fromString(*created, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) : QDateTime();
    // Tested before the first write to aCheck, so a bad date leaves the receipt untouched. The
    // format is exact: "2024-05-01T10:00:00" passes, the same text with a trailing "Z" does not.
    if (!date.isValid())
        fail(QStringLiteral("Неверная дата софт чека (creationDate): ") + created.value_or(QString()));
    aCheck.DocDate = date;
    if (const auto v = textOf(*soft, "contragentName"))
        aCheck.ContragentName = *v;
    if (const auto v = textOf(*soft, "contragentINN"))
        aCheck.ContragentINN = *v;
    if (const auto v = textOf(*soft, "clientAdres"))
        aCheck.ClientContact = *v;
    // The file counts from 1 and the receipt from 0: 1 is stored as 0 and 6 as 5. Other numbers
    // leave SNO as it was.
    if (const auto v = intOf(*soft, "SNO"); v && *v >= 1 && *v <= 6)
        aCheck.SNO = int8_t(*v - 1);
    aCheck.Status = csLayOff;

    // Rows are appended to those already there, hence the need for a fresh receipt. Without a
    // positions array the result is still true, with no rows added.
    const auto positions = soft->find("positions");
    if (positions != soft->end() && positions->is_array())
        for (const json &p : *positions)
            if (p.is_object())
                aCheck.Rows.push_back(readRow(p));
    return true;
}

bool ParseSoftCheckJSON(TCheck &aCheck, const QString &aFileName)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось прочитать файл софт чека ") + aFileName + QStringLiteral(": ") + file.errorString());
    return ParseSoftCheckText(aCheck, file.readAll());
}
