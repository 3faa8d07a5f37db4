/*
 * Parses and formats numbers, short texts and addresses, rounds money, and passes files and links
 * to the desktop. The functions share no changing state, and bad input is mostly reported through
 * the result: false, an empty string or the input unchanged. The parsers leave their output
 * argument alone on failure, and the formatters work on UTF-16 units, not on whole characters.
 */
#include "core/utils.h"
#include "core/desktopopener.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

bool parseCDouble(const QString &text, double &value)
{
    bool ok = false;
    // QString::toDouble is the C locale and rejects digit-group separators.
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    value = d;
    return true;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

struct UnitForms {
    const char *one;
    const char *few;
    const char *many;
};

// Indexed by the value of TUnit, so the rows must stay in the order of that enum.
constexpr UnitForms unitForms[] = {
    {"секунда", "секунды", "секунд"},
    {"минута", "минуты", "минут"},
    {"час", "часа", "часов"},
    {"день", "дня", "дней"},
    {"неделя", "недели", "недель"},
    {"месяц", "месяца", "месяцев"},
    {"год", "года", "лет"},
    {"век", "века", "веков"},
};

} // namespace

bool TryStrToCurrAnySep(const QString &text, Currency &value)
{
    // Currency::tryParse takes '.' or ',' as the one decimal separator.
    return Currency::tryParse(text, value);
}

bool TryStrToFloatAnySep(const QString &text, double &value)
{
    const QString s = text.trimmed();
    if (parseCDouble(s, value))
        return true;
    // With a point present the comma is not tried: "1,234.5" fails, while "1,234" goes on and
    // reads as 1.234.
    if (s.contains('.'))
        return false;
    QString comma = s;
    comma.replace(',', '.');
    return parseCDouble(comma, value);
}

QString TrimLeadingChars(const QString &text, QChar ch, int keepCount)
{
    // The most characters that may go. "0000" with keepCount 1 gives a limit of 3 and leaves "0";
    // a keepCount above the length makes the limit negative, so nothing is removed.
    const qsizetype limit = text.size() - std::max(keepCount, 0);
    qsizetype i = 0;
    while (i < limit && text[i] == ch)
        ++i;
    return text.mid(i);
}

QString PadLeft(const QString &text, int width, const QString &fill)
{
    if (text.size() >= width)
        return text;
    // One copy of fill per missing character, so the result is exactly width long only when fill
    // is a single character: "7" to width 3 with "0" gives "007".
    return fill.repeated(width - text.size()) + text;
}

QString GroupDigits(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // n - i digits are still to come, so groups are counted from the right: for 7 digits the
        // spaces fall before i = 1 and i = 4. The i > 0 test keeps "123456" from starting with a
        // space.
        if (i > 0 && (n - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

QString NumberWithUnit(int n, TUnit unit)
{
    const int index = static_cast<int>(unit);
    if (index < 0 || index >= static_cast<int>(std::size(unitForms)))
        return QString::number(n);
    const UnitForms &forms = unitForms[index];
    // The last digit picks the form, except that 11 to 14 take the "many" form: 21 is "one" and 22
    // "few", but 11, 12 and 111 are "many".
    const int mod10 = n % 10;
    const int mod100 = n % 100;
    const char *word = forms.many;
    if (mod10 == 1 && mod100 != 11)
        word = forms.one;
    else if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
        word = forms.few;
    return QString::number(n) + ' ' + QString::fromUtf8(word);
}

bool StartsWithAnyOf(const QString &list, const QString &text)
{
    QString item;
    // Tests the item collected so far and clears it for the next. Empty items, as in "a,,b", must
    // be skipped because every text starts with an empty string.
    auto matches = [&]() {
        const QString trimmed = item.trimmed();
        item.clear();
        return !trimmed.isEmpty() && text.startsWith(trimmed, Qt::CaseInsensitive);
    };
    for (const QChar c : list) {
        if (c == ',' || c == '\r' || c == '\n') {
            if (matches())
                return true;
        } else {
            item += c;
        }
    }
    // The last item has no separator after it, so it is tested here.
    return matches();
}

QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    // An empty marker would be found at once, at the position where the search starts. The empty
    // result also stands for a missing marker, so a caller cannot tell that from empty text
    // between the two.
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return QString();
    qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return QString();
    start += startMarker.size();
    // The search resumes past the start marker, so both markers may be the same text.
    const qsizetype end = text.indexOf(endMarker, start);
    if (end < 0)
        return QString();
    QString r = text.mid(start, end - start);
    r.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    r.replace(QStringLiteral("&laquo;"), QStringLiteral("\""));
    r.replace(QStringLiteral("&raquo;"), QStringLiteral("\""));
    r.replace(QStringLiteral("<br>"), QStringLiteral("\n\r"));
    r.replace(QStringLiteral("<br />"), QStringLiteral("\n\r"));
    r.replace(QStringLiteral("&#133;"), QStringLiteral(" "));
    r.replace(QStringLiteral("&#151;"), QStringLiteral("-"));
    return r;
}

QString InsertEverySecond(const QString &hex, const QString &separator)
{
    if (separator.isEmpty())
        return hex;
    QString out;
    out.reserve(hex.size() + hex.size() / 2 * separator.size());
    for (qsizetype i = 0; i < hex.size(); ++i) {
        out += hex[i];
        // Odd indexes end a pair; the second test drops the separator at the end. "A1B2C3" with
        // "-" gets one after indexes 1 and 3 and becomes "A1-B2-C3".
        if (i % 2 == 1 && i + 1 < hex.size())
            out += separator;
    }
    return out;
}

QString TextToHex(const QString &text, const QString &separator)
{
    QString hex;
    hex.reserve(text.size() * 2);
    // Four digits above 255, so the text stays in whole pairs.
    for (const QChar c : text)
        hex += QString::number(c.unicode(), 16).toUpper().rightJustified(c.unicode() < 256 ? 2 : 4, '0');
    return InsertEverySecond(hex, separator);
}

QByteArray HexToBytes(const QString &hex)
{
    // An odd last digit is dropped by the division, and the zero fill is what remains after a bad
    // pair: "41G042" gives the bytes 41 00 00, the valid 42 included in the loss.
    QByteArray out(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int hi = hexValue(hex[2 * i]);
        const int lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString SafeBaseName(const QString &name)
{
    // Both separators count, whatever the platform. With neither present both searches give -1,
    // cut + 1 is 0 and the whole name is kept; a name ending in a separator leaves an empty base
    // and is refused below.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString base = name.mid(cut + 1);
    const bool control = std::any_of(base.begin(), base.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || control)
        return QString();
    return base;
}

QString Base64OfText(const QString &text, bool stripLineBreaks)
{
    const QString b64 = QString::fromLatin1(text.toUtf8().toBase64());
    if (stripLineBreaks)
        return b64;
    constexpr qsizetype lineLength = 76;
    QString out;
    out.reserve(b64.size() + b64.size() / lineLength * 2);
    for (qsizetype i = 0; i < b64.size(); i += lineLength) {
        // The break goes before every line but the first, so the text does not end with one: 100
        // characters become lines of 76 and 24.
        if (i > 0)
            out += QStringLiteral("\r\n");
        out += b64.mid(i, lineLength);
    }
    return out;
}

QString TextSHA1(const QString &text)
{
    // The hash covers the UTF-8 bytes; the result is 40 lower-case hex digits, unlike the upper
    // case of TextToHex.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void SplitAddressPort(const QString &address, QString &host, int &port)
{
    qsizetype split = -1;
    // Scans from the end, so the last separator wins: "server:8080" gives "server" and 8080. A
    // tail that is not a number is still cut from the host, and the port becomes 0.
    for (qsizetype i = address.size() - 1; i >= 0; --i) {
        const QChar c = address[i];
        if (c == '\\' || c == ':' || c == '/') {
            split = i;
            break;
        }
    }
    if (split < 0) {
        host = address;
        port = 0;
        return;
    }
    host = address.left(split);
    bool ok = false;
    const int value = address.mid(split + 1).toInt(&ok);
    port = ok ? value : 0;
}

bool IsLocalAddress(const QString &address)
{
    return address.contains(QStringLiteral("localhost"), Qt::CaseInsensitive)
        || address.contains(QStringLiteral("127.0.0.1"));
}

Currency RoundSum(Currency amount, Currency step, int method)
{
    // Exact integer rounding on the ten-thousandths instead of switching the
    // FPU mode: same results, no per-thread state to restore.
    int64_t unit = 0;
    if (step == Currency::fromRaw(1000))
        unit = 1000;
    else if (step == Currency::fromUnits(1))
        unit = 10000;
    else if (step == Currency::fromUnits(10))
        unit = 100000;
    else
        return amount;

    const int64_t raw = amount.raw();
    int64_t q = raw / unit;
    int64_t rem = raw % unit;
    // C++ division truncates toward zero, so negative amounts need this step. For -1.25 with step
    // 0.1, raw -12500 and unit 1000 give q = -12 and rem = -500, corrected to q = -13 and rem =
    // 500.
    if (rem < 0) {   // floor division: 0 <= rem < unit
        rem += unit;
        --q;
    }
    if (method == -1) {
        // already floored
    } else if (method == 1) {
        if (rem > 0)
            ++q;
    } else if (2 * rem > unit || (2 * rem == unit && (q % 2 != 0))) {
        ++q;
    }
    int64_t rounded = 0;
    // Rounding can leave the int64_t range when the amount lies close to either end of it.
    if (__builtin_mul_overflow(q, unit, &rounded)) [[unlikely]]
        Currency::throwOutOfRange(amount.toPlainString());
    return Currency::fromRaw(rounded);
}

void BeepAsync(int frequencyHz, int durationMs)
{
    // The lambda captures nothing, so the detached thread cannot outlive data of its caller.
    // Standard error is tried first; with no terminal on either stream nothing is written.
    std::thread([] {
        static const char bel = '\a';
        if (isatty(STDERR_FILENO))
            (void)!write(STDERR_FILENO, &bel, 1);
        else if (isatty(STDOUT_FILENO))
            (void)!write(STDOUT_FILENO, &bel, 1);
    }).detach();
}

bool RunProgram(const QString &program, const QString &parameters)
{
    if (!parameters.isEmpty() || program.isEmpty())
        return false;
    const QFileInfo file(program);
    return file.exists() && OpenWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool RunAndWait(const QString &commandLine)
{
    return false;
}

bool OpenURL(const QString &address)
{
    // Only links a browser or mail program answers: a stored address never starts anything else.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a scheme is refused, not completed with http.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")))
        return false;
    return OpenWithDesktop(url);
}

void ClockLabelAction() {}

bool PreferPlainHTTP()
{
    return false;
}
