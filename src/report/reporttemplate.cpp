/*
 * Parses the text form of a report template into page settings, variables, queries and bands with
 * their objects. TReportTemplate::parse walks the lines once, remembering the current section; a
 * header switches the section and, for queries and bands, appends the entry that the following
 * key=value lines fill in. Band keys that are not band properties go to parseObject, which splits
 * off geometry, options and content. The first error ends parsing through fail(), which throws
 * with the line number, so a caller gets either a complete template or an exception.
 */
#include "report/reporttemplate.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace {

// Callers rely on this not returning: they use the checked value right after the test, with no
// else branch.
[[noreturn]] void fail(int line, const QString &what)
{
    throw std::runtime_error(QStringLiteral("Ошибка в шаблоне отчета, строка %1: %2").arg(line).arg(what).toStdString());
}

double number(const QString &text, int line)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        fail(line, QStringLiteral("ожидается число, а не \"%1\"").arg(text.trimmed()));
    return v;
}

// A count written in a template: a whole number in its range, so a typo like
// decimals=1e70 is an error on its line instead of a nonsense cast.
int wholeNumber(const QString &text, int line, int lowest, int highest)
{
    const double v = number(text, line);
    // The range is tested in negated form so that NaN, which fails every comparison, is rejected
    // too. With a range of 1 to 50, "1e1" gives 10 while "2.5" and "51" fail. Only after this
    // check does the value fit the cast to int.
    if (!(v >= lowest && v <= highest) || v != std::floor(v))
        fail(line, QStringLiteral("ожидается целое число от %1 до %2, а не \"%3\"").arg(lowest).arg(highest).arg(text.trimmed()));
    return int(v);
}

std::vector<double> numbers(const QString &text, int count, int line)
{
    // Runs of spaces and tabs count as one separator, so columns in a template may be aligned
    // freely.
    const QStringList parts = text.simplified().split(' ', Qt::SkipEmptyParts);
    if (parts.size() != count)
        fail(line, QStringLiteral("ожидается %1 числа: \"%2\"").arg(count).arg(text.trimmed()));
    std::vector<double> r;
    for (const QString &p : parts)
        r.push_back(number(p, line));
    return r;
}

// Used in both directions: parse() looks up a type by name, bandTypeName() a name by type. A new
// band type needs a row here to be accepted in a template.
const std::pair<const char *, TReportBand::Type> bandNames[] = {
    {"Title", TReportBand::Title},           {"PageHeader", TReportBand::PageHeader},
    {"GroupHeader", TReportBand::GroupHeader}, {"Data", TReportBand::Data},
    {"GroupFooter", TReportBand::GroupFooter}, {"Summary", TReportBand::Summary},
    {"PageFooter", TReportBand::PageFooter},
};

// Applies space-separated options from left to right, so a later one overrides an earlier one of
// the same sort. Needs o.kind to be set already, because barcode type names are accepted for
// barcodes only.
void applyOptions(TReportObject &o, const QString &options, int line)
{
    for (const QString &opt : options.simplified().split(' ', Qt::SkipEmptyParts)) {
        const QString key = opt.section('=', 0, 0).toLower();
        // Options are split at spaces, so a value cannot contain one; a font family is therefore
        // written with underscores, "font=My_Font" giving "My Font".
        const QString value = opt.section('=', 1);
        if (key == QLatin1String("size")) o.fontSize = number(value, line);
        else if (key == QLatin1String("font")) o.fontFamily = QString(value).replace('_', ' ');
        else if (key == QLatin1String("bold")) o.bold = true;
        else if (key == QLatin1String("italic")) o.italic = true;
        else if (key == QLatin1String("underline")) o.underline = true;
        else if (key == QLatin1String("wrap")) o.wrap = true;
        else if (key == QLatin1String("stretch")) o.wrap = o.stretch = true;
        else if (key == QLatin1String("frame")) o.frame = true;
        else if (key == QLatin1String("left")) o.align = (o.align & Qt::AlignVertical_Mask) | Qt::AlignLeft;
        else if (key == QLatin1String("center")) o.align = (o.align & Qt::AlignVertical_Mask) | Qt::AlignHCenter;
        else if (key == QLatin1String("right")) o.align = (o.align & Qt::AlignVertical_Mask) | Qt::AlignRight;
        else if (key == QLatin1String("top")) o.align = (o.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        else if (key == QLatin1String("middle")) o.align = (o.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        else if (key == QLatin1String("bottom")) o.align = (o.align & Qt::AlignHorizontal_Mask) | Qt::AlignBottom;
        else if (key == QLatin1String("decimals")) o.decimals = wholeNumber(value, line, 0, 15);
        else if (key == QLatin1String("width")) o.lineWidth = number(value, line);
        else if (key == QLatin1String("color")) o.color = QColor(value);
        else if (key == QLatin1String("notext")) o.barcodeText = false;
        else if (o.kind == TReportObject::Barcode && QStringList{"EAN13", "CODE128", "PDF417", "DATAMATRIX", "QR"}.contains(opt.toUpper()))
            o.barcodeType = opt.toUpper();
        else
            fail(line, QStringLiteral("неизвестный параметр \"%1\"").arg(opt));
    }
    // Checked after the loop because the type may stand anywhere among the options.
    if (o.kind == TReportObject::Barcode && o.barcodeType.isEmpty())
        fail(line, QStringLiteral("не указан тип штрихкода"));
}

// Builds one object from a band line, the key giving its kind. The kind is set first, since both
// the reading of the geometry and the options depend on it.
TReportObject parseObject(const QString &kind, const QString &value, int line)
{
    TReportObject o;
    const QString k = kind.toLower();
    if (k == QLatin1String("text")) o.kind = TReportObject::Text;
    else if (k == QLatin1String("line")) o.kind = TReportObject::Line;
    else if (k == QLatin1String("barcode")) o.kind = TReportObject::Barcode;
    else if (k == QLatin1String("picture")) o.kind = TReportObject::Picture;
    else fail(line, QStringLiteral("неизвестный ключ \"%1\"").arg(kind));
    // "x y w h | options | content": the content may itself hold '|'.
    const qsizetype a = value.indexOf('|');
    // Only the first two bars separate. "10 5 80 6 | bold | a|b" has a = 10 and b = 17, giving the
    // options " bold " and the content "a|b". With a single bar b is -1: all the rest is options
    // and the content is empty.
    const qsizetype b = a < 0 ? -1 : value.indexOf('|', a + 1);
    const QString geometry = a < 0 ? value : value.left(a);
    const QString options = a < 0 ? QString() : value.mid(a + 1, b < 0 ? -1 : b - a - 1);
    const QString content = b < 0 ? QString() : value.mid(b + 1).trimmed();
    const auto g = numbers(geometry, 4, line);
    // For a line the last two numbers are the end point, not a size: "10 20 90 20" runs from (10,
    // 20) to (90, 20), a rectangle 80 wide and 0 high.
    o.rect = o.kind == TReportObject::Line ? QRectF(QPointF(g[0], g[1]), QPointF(g[2], g[3]))
                                           : QRectF(g[0], g[1], g[2], g[3]);
    applyOptions(o, options, line);
    try {
        if (o.kind == TReportObject::Picture)
            o.pictureFile = content;
        else
            o.content = TReportTextTemplate::parse(content);
    } catch (const std::exception &e) {
        // The expression parser does not know the line, so its message is thrown again with the
        // number added.
        fail(line, QString::fromUtf8(e.what()));
    }
    return o;
}

} // namespace

// Gives an empty string for a type that is not in the table.
QString TReportTemplate::bandTypeName(TReportBand::Type type)
{
    for (const auto &[n, t] : bandNames)
        if (t == type)
            return QString::fromLatin1(n);
    return {};
}

// Returns the first band of the type in file order, or null when there is none. The pointer refers
// into bands, so it does not survive changes to that vector.
const TReportBand *TReportTemplate::band(TReportBand::Type type) const
{
    for (const TReportBand &b : bands)
        if (b.type == type)
            return &b;
    return nullptr;
}

TReportTemplate TReportTemplate::parse(const QString &text)
{
    TReportTemplate t;
    enum { None, Report, Variables, Query, Band } section = None;
    QString category;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Counted from 1 over all lines, blank ones and comments included, so messages match what
        // an editor shows.
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // Missing words are read below with value(), which yields an empty string, so a bare
            // "[band]" ends in the unknown-type error instead of an out-of-range access.
            const QStringList words = trimmed.mid(1, trimmed.size() - 2).simplified().split(' ');
            const QString head = words.value(0).toLower();
            if (head == QLatin1String("report")) {
                section = Report;
            } else if (head == QLatin1String("variables")) {
                section = Variables;
                category = words.mid(1).join(' ');
                if (category.isEmpty())
                    category = QStringLiteral("Mirvalt");
            } else if (head == QLatin1String("query")) {
                if (words.size() != 2)
                    fail(lineNo, QStringLiteral("у запроса должно быть одно имя"));
                section = Query;
                // A repeated name is not merged: each header starts a new query, and the sql lines
                // below it go to that one.
                t.queries.push_back({words[1], QString()});
            } else if (head == QLatin1String("band")) {
                section = Band;
                TReportBand b;
                bool known = false;
                // Band names match in any letter case, so "[band data Sales]" opens a Data band on
                // the set "Sales".
                for (const auto &[n, type] : bandNames)
                    if (words.value(1).compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
                        b.type = type;
                        known = true;
                    }
                if (!known)
                    fail(lineNo, QStringLiteral("неизвестный тип полосы \"%1\"").arg(words.value(1)));
                b.dataSet = words.value(2);
                // These three types cannot do without a data set; for the others the word is
                // optional.
                if ((b.type == TReportBand::Data || b.type == TReportBand::GroupHeader || b.type == TReportBand::GroupFooter)
                    && b.dataSet.isEmpty())
                    fail(lineNo, QStringLiteral("у полосы %1 не указан набор данных").arg(words.value(1)));
                t.bands.push_back(std::move(b));
            } else {
                fail(lineNo, QStringLiteral("неизвестный раздел \"%1\"").arg(trimmed));
            }
            continue;
        }
        // Splits at the first '=' only, so the value may contain more of them, as in "size=10"
        // among the options or a comparison in SQL.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            fail(lineNo, QStringLiteral("ожидается \"ключ=значение\""));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        const QString lkey = key.toLower();
        switch (section) {
        case None:
            // No break is needed here, as fail() never returns.
            fail(lineNo, QStringLiteral("ключ вне раздела"));
        case Report:
            if (lkey == QLatin1String("name")) t.name = value.trimmed();
            else if (lkey == QLatin1String("pagewidth")) t.pageWidth = number(value, lineNo);
            else if (lkey == QLatin1String("pageheight")) t.pageHeight = number(value, lineNo);
            else if (lkey == QLatin1String("font")) t.fontFamily = value.trimmed();
            else if (lkey == QLatin1String("fontsize")) t.fontSize = number(value, lineNo);
            else if (lkey == QLatin1String("margins")) {
                const auto m = numbers(value, 4, lineNo);
                t.marginLeft = m[0], t.marginTop = m[1], t.marginRight = m[2], t.marginBottom = m[3];
            } else
                fail(lineNo, QStringLiteral("неизвестный ключ \"%1\"").arg(key));
            break;
        case Variables:
            t.variables.push_back({category, key, value.trimmed()});
            break;
        case Query:
            if (lkey != QLatin1String("sql"))
                fail(lineNo, QStringLiteral("неизвестный ключ \"%1\"").arg(key));
            // A long query is written as several sql lines joined by line breaks: "sql=select a"
            // and "sql=from b" give "select a", a newline and "from b". The break also keeps the
            // last word of one line apart from the first word of the next, since both are trimmed.
            if (!t.queries.back().sql.isEmpty())
                t.queries.back().sql += '\n';
            t.queries.back().sql += value.trimmed();
            break;
        case Band: {
            // A band section is entered only by appending a band, so back() exists and is the one
            // being described.
            TReportBand &b = t.bands.back();
            if (lkey == QLatin1String("height")) b.height = number(value, lineNo);
            else if (lkey == QLatin1String("columns")) b.columns = wholeNumber(value, lineNo, 1, 50);
            else if (lkey == QLatin1String("columngap")) b.columnGap = number(value, lineNo);
            else if (lkey == QLatin1String("newpage")) b.newPageAfter = value.trimmed() == QLatin1String("1");
            else if (lkey == QLatin1String("condition")) {
                try {
                    b.condition = TReportExpression::parse(value);
                } catch (const std::exception &e) {
                    fail(lineNo, QString::fromUtf8(e.what()));
                }
            } else
                b.objects.push_back(parseObject(key, value, lineNo));
            // Objects keep their file order within the band, and a misspelt band property is
            // reported by parseObject as an unknown key.
            break;
        }
        }
    }
    if (t.pageWidth <= t.marginLeft + t.marginRight || t.pageHeight <= t.marginTop + t.marginBottom)
        fail(0, QStringLiteral("поля не оставляют места на странице"));
    return t;
}
