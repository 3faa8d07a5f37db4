/*
 * Recognises scanned codes by length, fixed positions and patterns, and cuts product codes,
 * weights, prices and serials out of them. GetBarcodeType is the centre: it normalises the text in
 * place and tries the kinds in a fixed order, and the mark functions at the end call it on a copy
 * before they cut fields. Text typed under a Russian keyboard layout is mapped back to Latin
 * through two tables paired by index. Nothing is kept between calls except constant tables and one
 * compiled pattern.
 */
#include "core/barcodeutils.h"

#include "core/utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

constexpr char16_t russianLetters[] =
    u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮйцукенгшщзхъфывапролджэячсмитьбюёЁ";
static_assert(std::size(russianLetters) - 1 == 66);

// The same key of a Russian and a Latin keyboard layout, pair by pair.
constexpr char16_t layoutRussian[] =
    u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,"
    u"йцукенгшщзхъфывапролджэ\\ячсмитьбю."
    u"ёЁ!\"ї;%:?";
constexpr char16_t layoutLatin[] =
    u"QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?"
    u"qwertyuiop[]asdfghjkl;'\\zxcvbnm,./"
    u"`~!@#$%^&";
// The tables are paired by index, so a character lost from one would shift all later pairs. One is
// subtracted for the terminating zero.
static_assert(std::size(layoutRussian) - 1 == 77);
static_assert(std::size(layoutLatin) == std::size(layoutRussian));

constexpr char16_t base80Alphabet[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"%&'*+-./_,:;=<>?";
static_assert(std::size(base80Alphabet) - 1 == 80);

const QRegularExpression &exciseMarkPattern()
{
    // Compiled once, on the first call; C++ makes that initialisation safe between threads.
    static const QRegularExpression re(QStringLiteral(
        R"(([1-9]\d{2}|\d([1-9]\d|\d[1-9])){2}([1-9]\d{7}|\d([1-9]\d{6}|\d([1-9]\d{5}|\d([1-9]\d{4}|\d([1-9]\d{3}|\d([1-9]\d{2}|\d([1-9]\d|\d[1-9])))))))(0[1-9]|1[0-2])(1[8-9]|[2-9][0-9])([1-9]\d{2}|\d([1-9]\d|\d[1-9]))[0-9A-Z]{129}|\d\d[a-zA-Z0-9]{21}\d[0-1]\d[0-3]\d{10}[a-zA-Z0-9]{31}|[0-9]{40})"));
    return re;
}

bool exciseMarkFound(const QString &code)
{
    // Searched, not anchored; no alternative can match empty text.
    return exciseMarkPattern().match(code).hasMatch();
}

// Field at a 1-based position; shorter (or empty) near the end of the code.
QString field(const QString &code, qsizetype position, qsizetype length)
{
    // field(code, 3, 14) takes indices 2 to 15. A position past the end gives empty text, so
    // callers can compare fields without checking the length first.
    return code.mid(position - 1, length);
}

bool isAsciiDigits(const QString &text)
{
    // Empty text is refused, so a missing field does not pass for a number.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Text of zeros alone becomes empty.
QString withoutLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return text.mid(i);
}

void toLatinIfRussian(QString &code)
{
    if (HasRussianLayoutLetters(code))
        code = RussianLayoutToLatin(code);
}

void insertClamped(QString &text, qsizetype position, const QString &what)
{
    // QString::insert past the end would fill the gap with spaces; the clamp appends instead.
    text.insert(std::min(position, text.size()), what);
}

} // namespace

TBarcodeType GetBarcodeType(QString &code)
{
    code.remove(GroupSeparator);
    // The order matters: a long tobacco mark also has 01 at position 1 and 21 at 17, so the looser
    // IsShortMarkCode has to come after IsTobaccoMark.
    if (IsValidEAN(code))
        return btEAN;
    if (IsAlcoExciseMark(code))
        return btAM;
    if (IsTobaccoMark(code))
        return btTobaco;
    if (IsShortMarkCode(code))
        return btMark;
    return btUnknown;
}

bool IsValidEAN(const QString &code)
{
    if (!isAsciiDigits(code))
        return false;
    switch (code.size()) {
    case 8:
    case 12:
    case 13:
    case 14:
        // The last character must equal the check digit computed from those before it. Totals of
        // 8, 12, 13 and 14 pass 7, 11, 12 and 13 digits on.
        return code.back() == EANCheckDigit(code.left(code.size() - 1)).front();
    default:
        return false;
    }
}

QString EANCheckDigit(const QString &digits)
{
    const qsizetype n = digits.size();
    // Positions count from the left, so which ones weigh 3 depends on the length: the last digit
    // before the check digit must be among them. For 200000000015 the even positions give 5 * 3,
    // the odd ones 2 + 1; the sum 18 makes the check digit 2.
    const bool oddWeighted = n == 7 || n == 11 || n == 13;
    const bool evenWeighted = n == 12;
    int sum = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        // digitValue is -1 for a character that is no digit; it counts as 0.
        const int d = std::max(digits[i - 1].digitValue(), 0);
        const bool odd = i % 2 == 1;
        const int weight = (oddWeighted && odd) || (evenWeighted && !odd) ? 3 : 1;
        sum += d * weight;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return QString(QChar(u'0' + (10 - sum % 10) % 10));
}

QString MakeEAN13(int64_t prefix, int64_t number)
{
    const QString p = QString::number(prefix);
    const QString n = QString::number(number);
    // Prefix 20 and number 15 leave 8 zeros: 200000000015, then check digit 2.
    const qsizetype zeros = 12 - p.size() - n.size();
    const QString body = p + QString(std::max<qsizetype>(zeros, 0), u'0') + n;
    return body + EANCheckDigit(body);
}

bool IsAlcoExciseMark(QString &code)
{
    // The length is tested first, so codes of other lengths stay unchanged for the tests that
    // follow.
    if (code.size() != 68 && code.size() != 150)
        return false;
    toLatinIfRussian(code);
    // Must precede the search: the 129-character tail of the pattern's first alternative accepts
    // only digits and capitals.
    for (QChar &c : code) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return exciseMarkFound(code);
}

bool IsAlcoExciseMark150(const QString &code)
{
    return code.size() == 150 && exciseMarkFound(code);
}

bool IsTobaccoMark(QString &code)
{
    bool result = false;
    if (code.size() == 29)
        result = true;
    else if (code.size() > 32)
        result = field(code, 1, 2) == u"01" && field(code, 17, 2) == u"21" && field(code, 26, 4) == u"8005";
    if (result)
        toLatinIfRussian(code);
    return result;
}

bool IsShortMarkCode(QString &code)
{
    const bool result = field(code, 1, 2) == u"01" && field(code, 17, 2) == u"21";
    if (result)
        toLatinIfRussian(code);
    return result;
}

bool IsGS1MarkCode(const QString &code)
{
    return code.size() >= 20 && field(code, 1, 2) == u"01" && field(code, 17, 2) == u"21";
}

bool HasRussianLayoutLetters(const QString &text)
{
    // Letters only. Signs such as the full stop and the comma occur in both layouts and must not
    // trigger a conversion, which would spoil a Latin code: it turns "." into "/".
    const QStringView letters(russianLetters, std::size(russianLetters) - 1);
    for (const QChar c : text) {
        if (letters.contains(c))
            return true;
    }
    return false;
}

QString RussianLayoutToLatin(const QString &text)
{
    const QStringView from(layoutRussian, std::size(layoutRussian) - 1);
    QString out = text;
    for (QChar &c : out) {
        // Each character is looked up once, so a result is not mapped again: "ю" becomes "." and
        // stays so.
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = QChar(layoutLatin[i]);
    }
    return out;
}

// Template 22BBBBBWWWWW0 with barcode 2200123015006 gives product code 00123, or 123 without
// leading zeros, and 01500 grams, so 1.5. Other template characters are skipped and not compared.
// The result is true even if no weight was found; weight is then 0.
bool ParseWeightBarcode(const QString &shablon, const QString &barcode, bool clearLeadingZeros,
                        QString &productCode, double &weight)
{
    productCode.clear();
    weight = 0;
    if (barcode.size() < shablon.size())
        return false;
    QString weightText;
    for (qsizetype i = 0; i < shablon.size(); ++i) {
        if (shablon[i] == u'B')
            productCode += barcode[i];
        else if (shablon[i] == u'W')
            weightText += barcode[i];
    }
    if (clearLeadingZeros)
        productCode = withoutLeadingZeros(productCode);
    double grams = 0;
    if (!weightText.isEmpty() && TryStrToFloatAnySep(weightText, grams) && grams > 0)
        weight = grams / 1000;
    return true;
}

void ParseGS1Weight(const QString &code, QString &gtin, double &weight)
{
    const QString c = code.trimmed();
    gtin.clear();
    weight = 0;
    if (c.size() > 16)
        gtin = withoutLeadingZeros(field(c, 3, 14));
    const qsizetype at = c.indexOf(QStringLiteral("3103"));
    // Index 16 is position 17, just behind the GTIN, whose own digits may happen to contain 3103.
    // The number after it is in thousandths: 001250 gives 1.25.
    if (at >= 16) {   // after position 16
        double value = 0;
        if (TryStrToFloatAnySep(c.mid(at + 4), value))
            weight = value / 1000;
    }
}

void ParseTobaccoMark(const QString &code, QString &gtin, Currency &price)
{
    const QString c = code.trimmed();
    gtin.clear();
    price = Currency();
    const bool gs1 = IsGS1MarkCode(c);
    if (c.size() > 14)
        gtin = withoutLeadingZeros(gs1 ? field(c, 3, 14) : field(c, 1, 14));
    // Such codes keep their GTIN but get a zero price.
    if (c.contains(QStringLiteral("test"), Qt::CaseInsensitive))
        return;
    if (gs1) {
        // The six digits after 8005 are kopecks, and one kopeck is 100 raw units: 012500 gives raw
        // 1250000, which is 125 roubles.
        const QString digits = field(c, 30, 6);
        if (isAsciiDigits(digits))
            price = Currency::fromRaw(digits.toLongLong() * (Currency::Scale / 100));
        return;
    }
    // Four base-80 characters hold the price in kopecks: ACAA is 2 * 80 * 80 = 12800, so 128
    // roubles. Four characters can express far more than the limit of 10000 roubles below, above
    // which the price is taken as unknown and set to zero.
    const int64_t kopecks = DecodeBaseN(field(c, 22, 4), 80);
    price = Currency::fromRaw(kopecks * (Currency::Scale / 100));
    // A character outside the alphabet counts -1 and can make the sum
    // negative: no real maximum retail price is.
    if (price > Currency::fromUnits(10000) || price < Currency())
        price = Currency();
}

int64_t DecodeBaseN(const QString &text, uint8_t base)
{
    // Wrapping arithmetic: an over-long text gives garbage, not undefined behaviour.
    uint64_t factor = 1;
    uint64_t sum = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // Runs from the last character, whose factor is 1: with base 80, BC is 1 * 80 + 2 = 82. An
        // index of -1 becomes 2^64 - 1, which subtracts the factor modulo 2^64.
        sum += factor * static_cast<uint64_t>(static_cast<int64_t>(CodeAlphabetIndex(text[i])));
        factor *= base;
    }
    return static_cast<int64_t>(sum);
}

int CodeAlphabetIndex(QChar ch)
{
    const QStringView alphabet(base80Alphabet, std::size(base80Alphabet) - 1);
    // Case matters: "A" is 0, "a" is 26, "0" is 52. A character outside the alphabet gives -1.
    return static_cast<int>(alphabet.indexOf(ch));
}

QString MarkToProductCodeHex(const QString &code, const QString &separator)
{
    QString c = code;
    QString head;
    QString gtin;
    QString serial;
    switch (GetBarcodeType(c)) {
    case btTobaco:
        head = QStringLiteral("444D");
        if (IsGS1MarkCode(c)) {
            gtin = field(c, 3, 14);
            serial = field(c, 19, 7);
        } else {
            gtin = field(c, 1, 14);
            serial = field(c, 15, 7);
        }
        break;
    case btMark:
        head = QStringLiteral("444D");
        gtin = field(c, 3, 14);
        serial = field(c, 19, 13);
        break;
    default:
        break;
    }
    // For the other barcode types gtin is still empty, so they end in the exception too.
    bool ok = isAsciiDigits(gtin);
    const qlonglong value = ok ? gtin.toLongLong(&ok) : 0;
    if (!ok)
        throw std::runtime_error((QStringLiteral("Ошибка получения GTIN из кода маркировки: ") + gtin
                                  + QStringLiteral("\r\nПроверьте правильность кода маркировки"))
                                     .toStdString());
    // A 14-digit number is below 2^48 and so fits 12 hex digits: 00000000000255 becomes
    // 0000000000FF.
    const QString hex = head + QString::number(value, 16).toUpper().rightJustified(12, u'0')
        + TextToHex(serial);
    return InsertEverySecond(hex, separator);
}

QString AddMarkGroupSeparators(const QString &code, const QString &separator)
{
    QString result = code;
    if (separator.isEmpty())
        return result;
    // Classified on a copy, because GetBarcodeType strips group separators and may rewrite
    // letters; the result keeps the caller's text.
    QString copy = code;
    switch (GetBarcodeType(copy)) {
    case btTobaco:
        if (IsGS1MarkCode(result) && result.size() >= 36) {
            const qsizetype at = result.indexOf(QStringLiteral("8005"));
            if (at >= 0 && !result.contains(separator)) {
                result.insert(at, separator);
                // The 10 characters are 8005 and its six price digits. With 8005 at index 25 and a
                // one-character separator, the second one goes to index 36.
                insertClamped(result, at + separator.size() + 10, separator);
            }
        }
        break;
    case btMark:
        if (!result.contains(separator)) {
            // Indices are 0-based: index 29 is position 30.
            const qsizetype at91 = result.indexOf(QStringLiteral("91"), 29);
            if (at91 >= 30)
                result.insert(at91, separator);
            if (at91 >= 0) {
                // Searched after the insertion before 91, so the index already allows for the
                // shift.
                const qsizetype at92 = result.indexOf(QStringLiteral("92"), at91);
                if (at92 >= 30)
                    result.insert(at92, separator);
            }
            const qsizetype at93 = result.indexOf(QStringLiteral("93"), 19);
            if (at93 >= 20)
                result.insert(at93, separator);
        }
        break;
    default:
        break;
    }
    return result;
}

QString ShortMarkCode(const QString &code)
{
    QString c = code;
    switch (GetBarcodeType(c)) {
    case btTobaco:
        if (IsGS1MarkCode(c) && c.size() >= 36)
            return c.left(35);
        return c;
    case btMark:
        // 31 is 01, 14 digits, 21 and 13 serial characters.
        return c.size() < 32 ? c : c.left(31);
    default:
        return QString();
    }
}
