/*
 * Draws a label's value in lines broken by BreakLines instead of by QLabel, so that sizing,
 * painting and the tap share one way of breaking. heightForWidth breaks the value at a candidate
 * width within the line limit; painting breaks it at the present size, within the lines that fit
 * the height too. The lines are not cached, so each query lays the text out anew. Rich text, a
 * pixmap or a movie is left to QLabel.
 */
#include "core/ui/valuelabel.h"

#include "core/ui/messagedialogform.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>

namespace {

// About the width of a line of a paragraph: a label asks for no more, and a
// longer value wraps.
constexpr int PreferredChars = 40;
// What a label may shrink to before it breaks a short value.
constexpr int MinimumChars = 10;

// The space a line wraps at belongs to that line's text and would push centred or right-aligned
// text aside.
QString withoutTrailingSpace(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

} // namespace

// One function for all labels: setting it changes what a tap does everywhere, and an empty one
// turns the tap off.
std::function<void(QWidget *, const QString &)> TValueLabel::ShowWhole = [](QWidget *label, const QString &value) {
    (new TMessageDialogForm(value, false, label->window(), TProc()))->Show();
};

TValueLabel::TValueLabel(QWidget *parent, int maxLines) : TValueLabel(QString(), parent, maxLines) {}

TValueLabel::TValueLabel(const QString &text, QWidget *parent, int maxLines)
    : QLabel(text, parent), m_maxLines(std::max(0, maxLines))
{
    setWordWrap(true);   // the size policy then says the height follows the width
}

void TValueLabel::SetMaxLines(int lines)
{
    m_maxLines = std::max(0, lines);
    updateGeometry();
    update();
}

// Laying out stops one line past maxLines, which proves that more would follow. With maxLines 3
// and a value of five lines, the fourth is made, the list is cut to three and the third is redone
// from its start in the value. The result has at least one line: an empty value, like an empty
// paragraph, gives an empty line.
QStringList TValueLabel::BreakLines(const QString &text, const QFont &font, int width, int maxLines, bool *elided)
{
    if (elided)
        *elided = false;
    width = std::max(width, 1);
    QString value = text;
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    QList<qsizetype> starts;   // of each line in value
    auto full = [&] { return maxLines > 0 && lines.size() > maxLines; };
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype at = 0;
    while (!full()) {
        qsizetype end = value.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = value.size();
        const QString paragraph = value.mid(at, end - at);
        if (paragraph.isEmpty()) {
            lines << QString();
            starts << at;
        } else {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid() && !full(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << withoutTrailingSpace(paragraph.mid(line.textStart(), line.textLength()));
                starts << at + line.textStart();
            }
            layout.endLayout();
        }
        if (end >= value.size())
            break;
        at = end + 1;
    }
    if (full()) {
        // The last line that shows takes the rest of the value, elided.
        lines.resize(maxLines);
        // Taken from value, not from the lines, which have lost their trailing spaces.
        QString rest = value.mid(starts[maxLines - 1]);
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.last() = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        if (elided)
            *elided = true;
    }
    return lines;
}

bool TValueLabel::plain() const
{
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    return !rich && pixmap().isNull() && !movie();
}

// The frame and contents margins are read off the present geometry and taken from the candidate
// width: a label 200 wide with 196 inside and a margin of 2 leaves 292 of 300.
int TValueLabel::textWidth(int width) const
{
    return width - (this->width() - contentsRect().width()) - 2 * margin();
}

int TValueLabel::linesHeight(int lines) const
{
    return std::max(1, lines) * QFontMetrics(font()).lineSpacing() + (height() - contentsRect().height())
           + 2 * margin();
}

// At least 1, so BreakLines never gets a 0 from here and takes it for no limit. A height of 50
// with a line spacing of 16 gives 3 lines, or 2 under a limit of 2.
int TValueLabel::linesRoom() const
{
    const int spacing = QFontMetrics(font()).lineSpacing();
    int room = std::max(1, (contentsRect().height() - 2 * margin()) / std::max(1, spacing));
    if (m_maxLines > 0)
        room = std::min(room, m_maxLines);
    return room;
}

QStringList TValueLabel::ShownLines() const
{
    return BreakLines(text(), font(), textWidth(width()), linesRoom());
}

bool TValueLabel::Elided() const
{
    if (!plain())
        return false;
    bool elided = false;
    BreakLines(text(), font(), textWidth(width()), linesRoom(), &elided);
    return elided;
}

bool TValueLabel::hasHeightForWidth() const
{
    return plain() || QLabel::hasHeightForWidth();
}

int TValueLabel::heightForWidth(int width) const
{
    if (!plain())
        return QLabel::heightForWidth(width);
    return linesHeight(int(BreakLines(text(), font(), textWidth(width), m_maxLines).size()));
}

QSize TValueLabel::sizeHint() const
{
    if (!plain())
        return QLabel::sizeHint();
    const QFontMetrics metrics(font());
    int natural = 0;
    QString value = text();
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : value.split(QLatin1Char('\n')))
        natural = std::max(natural, metrics.horizontalAdvance(paragraph));
    const int extra = (width() - contentsRect().width()) + 2 * margin();
    // With an average character 8 wide the cap is 320: before the margins, a value 100 wide asks
    // for 101, and one 500 wide for 320 and wraps.
    const int w = std::min(natural + 1, PreferredChars * metrics.averageCharWidth()) + extra;
    return {w, heightForWidth(w)};
}

QSize TValueLabel::minimumSizeHint() const
{
    if (!plain())
        return QLabel::minimumSizeHint();
    const QSize preferred = sizeHint();
    const int extra = (width() - contentsRect().width()) + 2 * margin();
    const int least = MinimumChars * QFontMetrics(font()).averageCharWidth() + extra;
    // The height stays that of the preferred width; for a narrower label the layout has
    // heightForWidth to ask.
    return {std::min(preferred.width(), least), preferred.height()};
}

void TValueLabel::paintEvent(QPaintEvent *event)
{
    if (!plain()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = ShownLines();
    const int spacing = QFontMetrics(font()).lineSpacing();
    const int used = int(lines.size()) * spacing;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    // One line is drawn even in a box too low for it: 16 high in a box of 10 and centred, it
    // starts 3 above the top.
    int y = box.top();
    if (align & Qt::AlignVCenter)
        y += (box.height() - used) / 2;
    else if (align & Qt::AlignBottom)
        y += box.height() - used;
    QStyleOption option;
    option.initFrom(this);
    for (const QString &line : lines) {
        // Single-line, since the breaks are already decided and the style must not wrap again.
        style()->drawItemText(&painter, QRect(box.left(), y, box.width(), spacing),
                              int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                              option.palette, isEnabled(), line, foregroundRole());
        y += spacing;
    }
}

void TValueLabel::mousePressEvent(QMouseEvent *event)
{
    // Taken so that the release comes here too.
    if (event->button() == Qt::LeftButton && Elided()) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TValueLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label cancels the tap. Elided is asked again because the text or size
    // may have changed since the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Elided()
        && ShowWhole) {
        event->accept();
        ShowWhole(this, text());
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
