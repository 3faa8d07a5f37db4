/*
 * Turns a prepared report into PDF, CSV, HTML, plain text or RTF and saves it to disk. PDF hands
 * the positioned items to the page renderer, while the other formats rebuild rows from item
 * coordinates through pageRows. CSV, text and HTML first compute one list of column edges over the
 * whole report and place each cell with columnOf, so a column keeps its index from page to page.
 * RTF does without columns and puts tabs between the items of a row.
 */
#include "report/reportexport.h"

#include "core/atomicfile.h"
#include "report/reportbarcode.h"
#include "report/reportrender.h"
#include "core/userinteraction.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <algorithm>
#include <map>
#include <set>

namespace {

struct Cell {
    double x = 0;
    QString text;
    const TPreparedItem *item = nullptr;
};

// Rows of a page: items whose top edges lie within half a millimetre.
std::vector<std::vector<Cell>> pageRows(const TPreparedPage &page, bool withPictures)
{
    std::vector<const TPreparedItem *> items;
    for (const TPreparedItem &i : page.items) {
        const auto k = i.object->kind;
        if (k == TReportObject::Text || (withPictures && (k == TReportObject::Barcode || k == TReportObject::Picture)))
            items.push_back(&i);
    }
    std::stable_sort(items.begin(), items.end(), [](auto a, auto b) {
        return a->rect.top() < b->rect.top() - 0.5 || (std::abs(a->rect.top() - b->rect.top()) <= 0.5 && a->rect.left() < b->rect.left());
    });
    std::vector<std::vector<Cell>> rows;
    double rowTop = -1e9;
    for (const TPreparedItem *i : items) {
        // rowTop stays at the first item of the row and does not follow later ones, so a row
        // cannot creep down the page: after a first top of 10.0 mm, 10.4 joins the row and 10.6
        // opens a new one.
        if (rows.empty() || i->rect.top() > rowTop + 0.5) {
            rows.emplace_back();
            rowTop = i->rect.top();
        }
        QString text = i->object->kind == TReportObject::Text ? i->text : QString();
        text.replace('\n', ' ');
        rows.back().push_back({i->rect.left(), text, i});
    }
    // The exporters append cells in this order, so it is also the reading order inside a shared
    // column and along an RTF line.
    for (auto &r : rows)
        std::sort(r.begin(), r.end(), [](const Cell &a, const Cell &b) { return a.x < b.x; });
    return rows;
}

// Column index of each left edge across the whole report.
std::vector<double> columnEdges(const TPreparedReport &report, bool withPictures)
{
    // Edges are counted in whole half millimetres, so small differences in placement share a
    // column: 20.1 and 20.2 both give 40 (20.0 mm), 20.3 gives 41 (20.5 mm). Without pictures, an
    // empty text opens no column.
    std::set<long> edges;
    for (const TPreparedPage &p : report.pages)
        for (const auto &row : pageRows(p, withPictures))
            for (const Cell &c : row)
                if (!c.text.isEmpty() || withPictures)
                    edges.insert(std::lround(c.x * 2));
    std::vector<double> out;
    for (long e : edges)
        out.push_back(e / 2.0);
    return out;
}

// Must round x exactly as columnEdges does, or the search would miss the stored edge. An edge that
// was not stored, as for an empty text, gives the next column or edges.size(), so callers check
// the range before indexing.
int columnOf(const std::vector<double> &edges, double x)
{
    const auto it = std::lower_bound(edges.begin(), edges.end(), std::lround(x * 2) / 2.0 - 1e-9);
    return int(it - edges.begin());
}

// Quotes inside a quoted cell are doubled: a;"b" comes out as "a;""b""".
QString csvCell(const QString &text)
{
    if (!text.contains(';') && !text.contains('"') && !text.contains('\n'))
        return text;
    QString s = text;
    s.replace('"', QStringLiteral("\"\""));
    return '"' + s + '"';
}

QString htmlEscape(const QString &s)
{
    return s.toHtmlEscaped();
}

QImage itemImage(const TPreparedItem &i)
{
    // A 40 x 15 mm item gives 320 x 120 pixels; the minimum of 1 keeps a flat rectangle from
    // asking for an image without pixels.
    const QSize size(std::max(1, int(i.rect.width() * 8)), std::max(1, int(i.rect.height() * 8)));   // 8 px/mm
    if (i.object->kind == TReportObject::Barcode)
        return TReportBarcode::Image(i.object->barcodeType, i.text, size, i.object->barcodeText);
    return i.picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray pngBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

QString rtfText(const QString &s)
{
    QString out;
    for (const QChar c : s) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\' + QString(c);
        else if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    return out;
}

} // namespace

QByteArray TReportExport::ToPDF(const TPreparedReport &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it is gone before bytes is returned and
        // nothing still writes to the buffer.
        QPdfWriter w(&buffer);
        w.setCreator(QStringLiteral("МИРВАЛТ"));
        w.setTitle(report.reportTemplate->name);
        w.setResolution(600);
        if (!TReportRender::Render(report, w))
            throw std::runtime_error("Не удалось построить PDF отчета");
    }
    return bytes;
}

// Each line has one cell per column of the whole report, so the number of separators stays the
// same even where a page leaves columns empty.
QString TReportExport::ToCSV(const TPreparedReport &report)
{
    const auto edges = columnEdges(report, false);
    QString out;
    for (const TPreparedPage &p : report.pages)
        for (const auto &row : pageRows(p, false)) {
            std::vector<QString> cells(edges.size());
            for (const Cell &c : row) {
                const int col = columnOf(edges, c.x);
                if (col < int(cells.size()))
                    cells[size_t(col)] += cells[size_t(col)].isEmpty() ? c.text : ' ' + c.text;
            }
            QStringList line;
            for (const QString &c : cells)
                line << csvCell(c);
            out += line.join(';') + QStringLiteral("\r\n");
        }
    return out;
}

// Works in two passes: padding needs the widest cell of a column over all pages, so the rows are
// collected first and written afterwards.
QString TReportExport::ToText(const TPreparedReport &report)
{
    const auto edges = columnEdges(report, false);
    std::vector<std::vector<QString>> lines;
    std::vector<int> widths(edges.size(), 0);
    for (const TPreparedPage &p : report.pages)
        for (const auto &row : pageRows(p, false)) {
            std::vector<QString> cells(edges.size());
            for (const Cell &c : row) {
                const int col = columnOf(edges, c.x);
                if (col < int(cells.size()) && !c.text.isEmpty())
                    cells[size_t(col)] += cells[size_t(col)].isEmpty() ? c.text : ' ' + c.text;
            }
            for (size_t i = 0; i < cells.size(); ++i)
                widths[i] = std::max(widths[i], int(cells[i].size()));
            lines.push_back(std::move(cells));
        }
    QString out;
    for (const auto &cells : lines) {
        QString line;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (widths[i] == 0)
                continue;   // an empty column
            if (!line.isEmpty())
                line += ' ';
            line += cells[i].leftJustified(widths[i]);
        }
        while (line.endsWith(' '))
            line.chop(1);
        out += line + '\n';
    }
    return out;
}

QString TReportExport::ToHTML(const TPreparedReport &report)
{
    // Counting pictures in means that even an empty text opens a column. Each page gets its own
    // table, all with the same number of cells per row.
    const auto edges = columnEdges(report, true);
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n")
                      .arg(htmlEscape(report.reportTemplate->name));
    for (const TPreparedPage &p : report.pages) {
        out += QStringLiteral("<table>\n");
        for (const auto &row : pageRows(p, true)) {
            std::vector<QString> cells(edges.size());
            for (const Cell &c : row) {
                const int col = columnOf(edges, c.x);
                if (col >= int(cells.size()))
                    continue;
                // Text is escaped before it joins the markup, or a < in a report value would start
                // a tag.
                if (c.item->object->kind == TReportObject::Text)
                    cells[size_t(col)] += htmlEscape(c.text);
                else
                    cells[size_t(col)] += QStringLiteral("<img src=\"data:image/png;base64,%1\" alt=\"%2\">")
                                              .arg(QString::fromLatin1(pngBytes(itemImage(*c.item)).toBase64()),
                                                   htmlEscape(c.item->text));
            }
            out += QStringLiteral("<tr>");
            for (const QString &c : cells)
                out += QStringLiteral("<td>") + c + QStringLiteral("</td>");
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

QByteArray TReportExport::ToRTF(const TPreparedReport &report)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 %1;}}\n{\\info{\\title %2}}\n")
                      .arg(report.reportTemplate->fontFamily, rtfText(report.reportTemplate->name));
    bool firstPage = true;
    for (const TPreparedPage &p : report.pages) {
        // The break goes before each page but the first, so none trails after the last.
        if (!firstPage)
            out += QStringLiteral("\\page\n");
        firstPage = false;
        for (const auto &row : pageRows(p, true)) {
            QStringList cells;
            for (const Cell &c : row) {
                if (c.item->object->kind == TReportObject::Text) {
                    cells << rtfText(c.text);
                } else {
                    const QImage img = itemImage(*c.item);
                    cells << QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2 %3}")
                                 .arg(img.width()).arg(img.height())
                                 .arg(QString::fromLatin1(pngBytes(img).toHex()));
                }
            }
            out += cells.join(QStringLiteral("\\tab ")) + QStringLiteral("\\par\n");
        }
    }
    out += '}';
    // Text that went through rtfText is pure ASCII by now, so Latin-1 loses none of it.
    return out.toLatin1();
}

QString TReportExport::Extension(Format format)
{
    switch (format) {
    case PDF: return QStringLiteral("pdf");
    case CSV: return QStringLiteral("csv");
    case HTML: return QStringLiteral("html");
    case Text: return QStringLiteral("txt");
    case RTF: return QStringLiteral("rtf");
    }
    return {};
}

bool TReportExport::SaveToFile(const TPreparedReport &report, Format format, const QString &fileName, bool askOverwrite)
{
    // Asked before anything is built, so declining costs no rendering. Any answer but 0, the index
    // of the replacing option, cancels.
    if (askOverwrite && QFileInfo::exists(fileName)
        && UserInteraction().Question(QStringLiteral("Файл %1 уже существует. Заменить его?").arg(fileName),
                                      {QStringLiteral("Заменить"), QStringLiteral("Отмена")}) != 0)
        return false;
    // The content is complete in memory before the file is touched, so an exception from an
    // exporter leaves an existing file as it was. HTML declares UTF-8 in its header and must be
    // encoded that way.
    QByteArray bytes;
    switch (format) {
    case PDF: bytes = ToPDF(report); break;
    case CSV: bytes = ToCSV(report).toUtf8(); break;
    case HTML: bytes = ToHTML(report).toUtf8(); break;
    case Text: bytes = ToText(report).toUtf8(); break;
    case RTF: bytes = ToRTF(report); break;
    }
    AtomicFile::save(fileName, bytes);
    return true;
}
