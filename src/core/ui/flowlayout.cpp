/*
 * Arranges items in centred rows with a single routine, doLayout, which either just measures the
 * height or also moves the items. Measuring and placing therefore follow the same row breaks.
 * Items keep their size hints, and the layout owns them until takeAt hands them out.
 */
#include "core/ui/flowlayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Only the layout items are
    // deleted here; the widgets belong to their parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int TFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, as callers walking a layout expect.
    return m_items.value(index);
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

int TFlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize TFlowLayout::sizeHint() const
{
    return minimumSize();
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int TFlowLayout::doLayout(const QRect &rect, bool apply) const
{
    // Rows of items that fit the width; each row centred, half a gap at the edges.
    QList<QList<QLayoutItem *>> rows;
    int rowWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const int w = item->sizeHint().width() + m_spacing;
        // Each item counts with one gap: at spacing 20, two tiles of 200 fill a width of 440
        // exactly and a third wraps. An item wider than the whole width still gets a row to
        // itself.
        if (rows.isEmpty() || (rowWidth + w > rect.width() && !rows.last().isEmpty())) {
            rows.append(QList<QLayoutItem *>());
            rowWidth = 0;
        }
        rows.last().append(item);
        rowWidth += w;
    }
    int y = rect.y() + m_spacing / 2;
    for (const QList<QLayoutItem *> &row : rows) {
        int width = 0, height = 0;
        for (QLayoutItem *item : row) {
            width += item->sizeHint().width() + m_spacing;
            height = std::max(height, item->sizeHint().height());
        }
        // The row's width includes half a gap at either end: 440 in 500 starts at 30 + 10 = 40 and
        // leaves 40 on the right.
        int x = rect.x() + (rect.width() - width) / 2 + m_spacing / 2;
        for (QLayoutItem *item : row) {
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), item->sizeHint()));
            x += item->sizeHint().width() + m_spacing;
        }
        y += height + m_spacing;
    }
    // Leaves half a gap below the last row: one row of 100 at spacing 20 gives 120, and no items
    // give 0.
    return y - rect.y() - m_spacing / 2;
}
