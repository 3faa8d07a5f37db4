/*
 * A layout that breaks its items into lines by their hinted widths. doLayout does the work for
 * both measuring and placing: heightForWidth runs it without moving anything, setGeometry runs it
 * with apply set. setGeometry also stores the width it was given, which minimumSize then uses to
 * ask for the height of all the lines. When the line count or height changes, a queued call makes
 * the parent layouts read that minimum again.
 */
#include "core/ui/wraprowlayout.h"

#include <QWidget>

#include <algorithm>
#include <utility>

TWrapRowLayout::TWrapRowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
}

TWrapRowLayout::~TWrapRowLayout()
{
    // The layout owns its items, but not the widgets inside them.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TWrapRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int TWrapRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TWrapRowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how callers walking a QLayout find
    // the end.
    return m_items.value(index);
}

QLayoutItem *TWrapRowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TWrapRowLayout::expandingDirections() const
{
    return {};
}

bool TWrapRowLayout::hasHeightForWidth() const
{
    return true;
}

int TWrapRowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

// As wide as the widest item; as high as all the lines at the width last
// given, so that a column holding the row cannot squeeze it to one line.
QSize TWrapRowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    // Before the first setGeometry the width is 0 and the minimum is one line high. Later the
    // larger of the last width and the minimum width is used, so the height is not measured at a
    // width the layout would refuse.
    if (m_width > 0)
        size.setHeight(std::max(size.height(), heightForWidth(std::max(m_width, size.width()))));
    return size;
}

// One line: the width of every item side by side.
QSize TWrapRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Gaps lie only between shown items: widths 50, 70 and 30 with spacing 6 give 150 + 12 = 162
    // plus the margins.
    return QSize(width + std::max(0, shown - 1) * m_hSpacing + m.left() + m.right(), height + m.top() + m.bottom());
}

void TWrapRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int height = doLayout(rect, true);
    m_width = rect.width();
    const int lines = std::exchange(m_laidLines, m_lines);
    // The minimum follows the lines: the layouts above read it again, once
    // this pass is over (not from inside their own setGeometry).
    if ((m_laidLines != lines || height != m_laidHeight) && !m_relayoutPosted) {
        // The flag keeps one request pending at most, however many passes come before the event
        // loop runs it.
        m_relayoutPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_relayoutPosted = false;
                invalidate();
                if (QWidget *w = parentWidget())
                    w->updateGeometry();
            },
            Qt::QueuedConnection);
    }
    m_laidHeight = height;
}

int TWrapRowLayout::doLayout(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // At least 1, so a rectangle narrower than its margins still gives items a positive width
    // limit.
    const int width = std::max(1, area.width());
    // Break into lines first, then share each line's spare room.
    QList<QList<QLayoutItem *>> lines(1);
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = std::min(item->sizeHint().width(), width);
        // With width 100 and spacing 6, items of 40 and 50 use 96; a third of 30 would need 132,
        // so it starts a new line. The first item of a line is accepted whatever its width, having
        // been cut to the row's width above.
        const int need = lines.last().isEmpty() ? w : used + m_hSpacing + w;
        if (!lines.last().isEmpty() && need > width) {
            lines.append(QList<QLayoutItem *>());
            used = w;
        } else {
            used = need;
        }
        lines.last().append(item);
    }
    int y = area.y();
    for (const QList<QLayoutItem *> &line : lines) {
        int height = 0;
        int natural = 0;
        int expanding = 0;
        for (QLayoutItem *item : line) {
            height = std::max(height, item->sizeHint().height());
            natural += std::min(item->sizeHint().width(), width);
            if (item->expandingDirections() & Qt::Horizontal)
                ++expanding;
        }
        natural += std::max(0, int(line.size()) - 1) * m_hSpacing;
        int spare = std::max(0, width - natural);
        if (apply) {
            int x = area.x();
            for (QLayoutItem *item : line) {
                // With nothing to widen, a right-aligned item takes the room before it.
                if (expanding == 0 && spare > 0 && (item->alignment() & Qt::AlignRight)) {
                    x += spare;
                    // Used up at once, so later right-aligned items simply follow this one.
                    spare = 0;
                }
                int w = std::min(item->sizeHint().width(), width);
                if (expanding > 0 && (item->expandingDirections() & Qt::Horizontal)) {
                    // Dividing what is left by the items left loses no pixel to rounding: 7 spare
                    // over two items gives 3, then 4.
                    const int extra = spare / expanding;
                    w += extra;
                    spare -= extra;
                    --expanding;
                }
                const int h = std::min(item->sizeHint().height(), height);
                item->setGeometry(QRect(x, y + (height - h) / 2, w, h));
                x += w + m_hSpacing;
            }
        }
        y += height + m_vSpacing;
    }
    m_lines = int(lines.size());
    const QMargins m = contentsMargins();
    // The loop adds a gap after the last line too, so one is taken off: two lines of 20 with
    // spacing 4 give 48 - 4 = 44 plus the margins. With no items the single empty line gives just
    // the margins.
    return y - m_vSpacing - area.y() + m.top() + m.bottom();
}
