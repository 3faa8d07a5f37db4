#include "ui/listview/listviewpainter.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemdrawable.h"
#include "ui/listview/listviewbase.h"
#include "ui/listview/listviewitem.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace LG = ListViewGeometry;

TListViewPainter::TListViewPainter(TListViewBase &list, QPainter &painter)
    : m_list(list)
    , m_painter(painter)
    , m_scale(list.devicePixelRatioF())
    , m_thickness(LG::SeparatorThickness(m_scale))
{
}

void TListViewPainter::PaintItems(double opacity)
{
    TListViewBase &l = m_list;
    const QRectF local = l.LocalRect();
    if (l.m_style.Background.alpha() > 0)
        m_painter.fillRect(local, l.m_style.Background);

    const int count = l.ItemCount();
    l.RecalcHeightSums();
    auto range = LG::RangeInView(l.m_heightSums, count, l.m_scrollViewPos, l.m_sideSpace, l.viewExtent());
    if (count > 0) {
        // Layout handlers may resize items: measure again after them.
        l.updateItemObjects(range.First, range.Last);
        if (l.m_heightSumsNeedUpdate) {
            l.RecalcHeightSums();
            range = LG::RangeInView(l.m_heightSums, l.ItemCount(), l.m_scrollViewPos, l.m_sideSpace, l.viewExtent());
        }
    }

    m_painter.save();
    QRectF clip = local;
    clip.setTop(clip.top() + l.searchHeight());
    m_painter.setClipRect(clip);
    if (l.ItemCount() > 0) {
        const bool anyFill = l.m_style.ItemFill.alpha() != 0
            || (l.m_alternatingColors && l.m_style.ItemFillAlt.alpha() != 0);
        if (anyFill)
            PaintItemBackgrounds(range.First, range.Last, local, opacity, -1);
        if (l.m_itemIndex >= range.First && l.m_itemIndex <= range.Last)
            PaintSelection(l.m_itemIndex, local, opacity);
        paintDrawables(range.First, range.Last);
        paintDeleteButton();
    }
    m_painter.restore();
    paintPullRefresh(local);
}

bool TListViewPainter::skipped(int index) const
{
    const TAppearanceListViewItems &items = m_list.Items();
    if (items[index]->Count() >= 1)
        return false;
    return !(index > 0 && items[index - 1]->Purpose() != TListItemPurpose::None);
}

void TListViewPainter::PaintItemBackgrounds(int first, int last, const QRectF &localRect, double opacity,
                                            int stickyIndex)
{
    const TListViewBase &l = m_list;
    const TAppearanceListViewItems &items = l.Items();
    const int n = items.Count();
    const QColor separator = l.m_transparentSeparator ? QColor(Qt::transparent) : l.m_style.Separator;

    for (int i = first; i <= last; ++i) {
        if (i == stickyIndex || skipped(i))
            continue;
        const TListViewItem *item = items[i];
        if (item->Purpose() != TListItemPurpose::None)
            continue;
        const QRectF r = l.ItemRectInView(i, localRect, 0);

        if (!l.m_itemBoxLight) {
            if (!l.m_transparentItems) {
                QColor color = l.m_style.ItemFill;
                const int alternation = item->HeaderRef() == -1 ? i : std::max(0, i - item->HeaderRef() - 1);
                if (l.m_alternatingColors && alternation % 2 == 1)
                    color = l.m_style.ItemFillAlt;
                // An item's own colour wins over the alternation.
                if (item->Data(QStringLiteral("aUseCustomColor")).toBool())
                    color = QColor::fromRgba(item->Data(QStringLiteral("aCustomColor")).toUInt());
                fill(r, color, opacity);
            }
        } else if (l.m_autoColumns) {
            const int tiles = LG::TilesInRow(item->Tag, l.m_columns);
            for (int k = 1; k <= tiles; ++k)
                l.m_itemBoxLight->Paint(m_painter, tileRect(k, r), opacity);
        } else {
            l.m_itemBoxLight->Paint(m_painter, r, opacity);
        }

        if (separator.alpha() == 0)
            continue;
        const TListViewItem *prev = i > 0 ? items[i - 1] : nullptr;
        const TListViewItem *next = i < n - 1 ? items[i + 1] : nullptr;
        const double sl = l.m_separatorLeftOffset;
        const double sr = l.m_separatorRightOffset;
        const bool leading = (i > 0 || l.m_showFirstSeparator) && (i < n - 1 || l.m_showLastSeparator)
            && (i == 0 || (prev->Purpose() == TListItemPurpose::None && prev->Count() == 0));
        const bool trailing = (i < n - 1 || l.m_showLastSeparator)
            && (i == n - 1 || next->Purpose() == TListItemPurpose::None);
        if (!l.m_horizontal) {
            if (leading) {
                const double top = LG::SnapToPixel(r.top(), m_scale);
                fill(QRectF(QPointF(r.left() + sl, top), QPointF(r.right() - sr, top + m_thickness)), separator, opacity);
            }
            if (trailing) {
                const double top = LG::SnapToPixel(r.bottom() - m_thickness, m_scale);
                fill(QRectF(QPointF(r.left() - 1 + sl, top), QPointF(r.right() + 1 - sr, top + m_thickness)),
                     separator, opacity);
            }
        } else {
            const double left = LG::SnapToPixel(r.left(), m_scale);
            if (leading)
                fill(QRectF(QPointF(left, r.top() + sl), QPointF(left + 1, r.bottom() - sr)), separator, opacity);
            if (trailing)
                fill(QRectF(QPointF(left, r.top() - 1 + sl), QPointF(left + 1, r.bottom() + 1 - sr)), separator, opacity);
        }
    }

    // Headers and footers over the plain items.
    for (int i = first; i <= last; ++i) {
        if (i == stickyIndex || skipped(i) || items[i]->Purpose() == TListItemPurpose::None)
            continue;
        if (l.m_transparentHeaders)
            continue;
        QRectF r = l.ItemRectInView(i, localRect, 0);
        if (i == 0)
            r.translate(0, 1);
        if (l.m_headerStyleImage)
            l.m_headerStyleImage->Paint(m_painter, r, opacity);
        else
            fill(r, l.m_style.Header, opacity);
    }
}

void TListViewPainter::PaintSelection(int index, const QRectF &localRect, double opacity)
{
    const TListViewBase &l = m_list;
    const TAppearanceListViewItems &items = l.Items();
    QRectF r = l.ItemRectInView(index, localRect, 0);
    const bool nextIsHeader = index + 1 < items.Count() && items[index + 1]->Purpose() != TListItemPurpose::None;
    if (!nextIsHeader)
        r.setBottom(r.bottom() - m_thickness);
    r.setTop(LG::SnapToPixel(r.top() - m_thickness, m_scale) + m_thickness);
    r.setBottom(LG::SnapToPixel(r.bottom(), m_scale));
    if (l.m_itemBoxLight)
        r.setTop(r.top() + 1);

    QRectF target = r;
    if (l.m_autoColumns) {
        // Only the tile under the last tap is highlighted.
        const int tiles = LG::TilesInRow(items[index]->Tag, l.m_columns);
        const int k = LG::TileAt(l.m_clickEventMousePos.x(), tiles, l.m_columnWidth, l.m_marg);
        if (k < 1)
            return;
        target = tileRect(k, r);
    }
    if (l.m_selectionStyleImage)
        l.m_selectionStyleImage->Paint(m_painter, target, opacity);
    else
        fill(target, l.m_style.Selection, opacity);
}

void TListViewPainter::paintDrawables(int first, int last)
{
    const TListViewBase &l = m_list;
    const TAppearanceListViewItems &items = l.Items();
    TListItemPaintContext context;
    context.Style = &l.m_style;
    context.Images = &l.m_images;
    for (int i = first; i <= last; ++i) {
        const TListViewItem *item = items[i];
        const QRectF box = l.drawablesRect(i);
        context.Selected = i == l.m_itemIndex && !l.m_autoColumns;
        context.Header = item->Purpose() != TListItemPurpose::None;
        if (l.m_editMode && !context.Header)
            paintEditGlyph(item->Checked(), QRectF(box.left() - TListViewBase::kEditGlyphWidth, box.top(),
                                                   TListViewBase::kEditGlyphWidth, box.height()));
        for (int k = 0; k < item->Count(); ++k) {
            const TListItemDrawable *object = item->Object(k);
            if (object->Visible)
                object->Paint(m_painter, object->PlaceIn(box), context);
        }
    }
}

void TListViewPainter::paintEditGlyph(bool checked, const QRectF &box)
{
    const TListViewStyle &style = m_list.m_style;
    QRectF glyph(0, 0, 24, 24);
    glyph.moveCenter(box.center());
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(style.DetailText, 2));
    m_painter.setBrush(checked ? QBrush(style.Selection) : QBrush(Qt::NoBrush));
    m_painter.drawRoundedRect(glyph, 4, 4);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(glyph.left() + 5, glyph.center().y());
        tick.lineTo(glyph.left() + 10, glyph.bottom() - 6);
        tick.lineTo(glyph.right() - 5, glyph.top() + 6);
        m_painter.setPen(QPen(style.DefaultText, 2.5));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(tick);
    }
    m_painter.restore();
}

void TListViewPainter::paintDeleteButton()
{
    const QRectF r = m_list.DeleteButtonRect();
    if (r.isEmpty())
        return;
    const TListViewStyle &style = m_list.m_style;
    fill(r, style.DeleteButtonTint, 1);
    m_painter.save();
    m_painter.setPen(style.DeleteButtonText);
    m_painter.drawText(r, Qt::AlignCenter, m_list.m_deleteButtonText);
    m_painter.restore();
}

void TListViewPainter::paintPullRefresh(const QRectF &localRect)
{
    const TListViewBase &l = m_list;
    if (!l.m_pullToRefresh || l.m_scrollViewPos >= 0)
        return;
    const double pulled = -l.m_scrollViewPos;
    QRectF strip = l.m_horizontal ? QRectF(localRect.left(), localRect.top(), pulled, localRect.height())
                                  : QRectF(localRect.left(), localRect.top() + l.searchHeight(), localRect.width(), pulled);
    const double radius = std::min(14.0, std::min(strip.width(), strip.height()) / 2 - 2);
    if (radius <= 2)
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(QPen(l.m_style.PullRefreshStroke, 2));
    const bool armed = pulled >= TListViewBase::kPullRefreshDistance;
    m_painter.setBrush(armed ? QBrush(l.m_style.PullRefreshIndicator) : QBrush(Qt::NoBrush));
    m_painter.drawEllipse(strip.center(), radius, radius);
    m_painter.restore();
}

void TListViewPainter::fill(const QRectF &rect, const QColor &color, double opacity)
{
    if (color.alpha() == 0 || rect.isEmpty())
        return;
    m_painter.save();
    m_painter.setOpacity(m_painter.opacity() * opacity);
    m_painter.fillRect(rect, color);
    m_painter.restore();
}

QRectF TListViewPainter::tileRect(int k, const QRectF &row) const
{
    return QRectF(LG::TileLeft(k, m_list.m_columnWidth, m_list.m_marg), row.top(), m_list.m_columnWidth,
                  row.height());
}
