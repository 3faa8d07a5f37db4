/*
 * Turns item sizes and a scroll position into slots, rectangles, index ranges and gesture
 * decisions, keeping no state between calls. CalcHeightSums comes first: the lookups by position
 * read its sums and need them in ascending order. ItemAtPosition is the shared search behind hit
 * testing, the visible range and the top item. For drawing, ContentRect gives a common box,
 * ItemDrawablesRect moves it to an item and PlaceInBox sets a drawable inside it.
 */
#include "ui/listview/listviewgeometry.h"

#include <algorithm>
#include <cmath>

namespace ListViewGeometry {

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Sizes 40, 50, 30 with start 10, gap 5 and endOffset 8 give sums 10, 55, 110 and return 110 + 8 +
// 30 = 148.
int CalcHeightSums(const std::vector<int> &sizes, int start, int gap, int endOffset,
                   std::vector<int> &sums)
{
    const int count = static_cast<int>(sizes.size());
    // At least one element is kept, so the write to sums[0] is valid for an empty list.
    sums.resize(std::max(count, 1));
    sums[0] = start;
    for (int i = 1; i < count; ++i) {
        start += sizes[i - 1] + gap;
        sums[i] = start;
    }
    start += endOffset;
    if (count > 0)
        start += sizes[count - 1];
    return start;
}

QRectF ItemRectInView(bool horizontal, const QRectF &local, int sideSpace, double scrollPos,
                      int gap, int entry, int size, int inset, double searchTop)
{
    const double s = sideSpace;
    // The vertical gap is cut from the top of the slot: entry 100, size 50, gap 4 and scroll 30
    // give a top of 74 and a height of 46, with no side space or inset.
    if (!horizontal)
        return QRectF(local.left() + s + inset, local.top() + s + gap + entry - scrollPos,
                      local.width() - 2 * (s + inset), size - gap);
    const double top = local.top() + s + inset;
    const double bottom = top + local.height() - 2 * (s + inset);
    return QRectF(QPointF(local.left() + s + entry - scrollPos, top + searchTop),
                  QPointF(local.left() + s + entry - scrollPos + size - s, bottom));
}

QRectF ContentRect(bool horizontal, const QRectF &local, int sideSpace, const QMarginsF &spaces,
                   double defaultItemHeight)
{
    const double left = sideSpace + local.left() + spaces.left();
    const double top = sideSpace + local.top() + spaces.top();
    if (!horizontal)
        return QRectF(QPointF(left, top),
                      QPointF(local.right() - (sideSpace + spaces.right()),
                              top + defaultItemHeight - (spaces.top() + spaces.bottom())));
    return QRectF(QPointF(left, top),
                  QPointF(left + defaultItemHeight - (spaces.left() + spaces.right()),
                          local.bottom() - (sideSpace + spaces.bottom())));
}

QRectF ItemDrawablesRect(bool horizontal, const QRectF &content, int entry, int extent,
                         double scrollPos, const QMarginsF &spaces)
{
    // Only the scroll axis changes; the cross-axis place and size come from content. An extent of
    // 55 with spaces of 4 and 4 leaves 47.
    if (!horizontal)
        return QRectF(content.left(), entry + content.top() - scrollPos, content.width(),
                      extent - (spaces.top() + spaces.bottom()));
    return QRectF(entry + content.left() - scrollPos, content.top(),
                  extent - (spaces.left() + spaces.right()), content.height());
}

int ItemExtent(const std::vector<int> &sums, const std::vector<int> &sizes, int index)
{
    const int count = static_cast<int>(sizes.size());
    if (index < 0 || index >= count)
        return 0;
    // The second bound covers sums that hold fewer entries than sizes; the item's own size is used
    // then.
    if (index + 1 < count && index + 1 < static_cast<int>(sums.size()))
        return sums[index + 1] - sums[index];
    return sizes[index];
}

int MaxScrollPos(int maxKnownHeight, int sideSpace, double viewExtent)
{
    // Content of 1000 with side space 10 in a view of 600 scrolls to 420. Content that fits gives
    // 0.
    const int result = static_cast<int>(std::trunc(maxKnownHeight + 2.0 * sideSpace - viewExtent));
    return result < 1 ? 0 : result;
}

// Clamps to the first and last item instead of failing. With sums 10, 55, 110, position 54 gives
// 0, 55 gives 1 and 500 gives 2, so a gap belongs to the item before it.
int ItemAtPosition(const std::vector<int> &sums, int count, int p)
{
    if (count <= 0)
        return -1;
    if (p < 1)
        return 0;
    if (p >= sums[count - 1])
        return count - 1;
    // Largest index whose entry is at or before p.
    const auto end = sums.begin() + count;
    const auto it = std::upper_bound(sums.begin(), end, p);
    // Positions from 1 up to the first entry have no entry before them and count as item 0.
    return it == sums.begin() ? 0 : static_cast<int>(it - sums.begin()) - 1;
}

int ContentPosition(double scrollPos, double coordinate, double edge, int sideSpace)
{
    return RoundHalfEven(scrollPos + coordinate - (edge + sideSpace));
}

int FindItemByPosition(const std::vector<int> &sums, int count, int lastSize, int p)
{
    if (count <= 0)
        return -1;
    // The sums hold no end for the last item, so its size is added: with a last entry of 110 and
    // size 30, 139 is a hit and 140 is not.
    if (p < sums[count - 1] + lastSize)
        return ItemAtPosition(sums, count, p);
    return -1;
}

TItemRange RangeInView(const std::vector<int> &sums, int count, double scrollPos, int sideSpace,
                       double viewExtent, bool paging)
{
    TItemRange range;
    if (count <= 0)
        return range;
    range.First = std::clamp(ItemAtPosition(sums, count, static_cast<int>(std::trunc(scrollPos - sideSpace))),
                             0, count - 1);
    const double farEdge = std::ceil(scrollPos + viewExtent);
    range.Last = count - 1;
    // Starts after First, so Last is at least First + 1 unless First is the last item. With
    // entries 0, 50, 100, 150, 200 and a far edge of 100, paging ends at 1 and painting at 2.
    for (int j = range.First + 1; j <= count - 2; ++j) {
        const int next = sums[j + 1];
        if (paging ? next >= farEdge : next > farEdge) {
            range.Last = j;
            break;
        }
    }
    return range;
}

int TopItemIndex(const std::vector<int> &sums, int count, double scrollPos, int sideSpace)
{
    int index = ItemAtPosition(sums, count, static_cast<int>(std::trunc(scrollPos - sideSpace)));
    index = std::max(index, 0);
    // The upper clamp comes second, which turns an empty list into -1.
    return std::min(index, count - 1);
}

std::optional<double> ScrollToTarget(double itemStart, double itemEnd, double viewStart,
                                     double viewEnd, int sideSpace, int entry, int size,
                                     int headerSize)
{
    // The start is tested first, so an item sticking out at both ends is aligned to its beginning.
    if (itemStart < viewStart)
        return double(sideSpace + entry - headerSize);
    if (itemEnd > viewEnd)
        return sideSpace + entry - ((viewEnd - viewStart) - size);
    return std::nullopt;
}

double ScrollBarVisiblePart(double viewExtent, double scrollPos, int maxKnownHeight)
{
    // Overscroll shrinks the part at either end: a view of 600 over content of 1000 gives 550 at
    // both -50 and 450.
    if (scrollPos < 0)
        return viewExtent + scrollPos;
    if (scrollPos > maxKnownHeight - viewExtent)
        return viewExtent - (scrollPos - (maxKnownHeight - viewExtent));
    return viewExtent;
}

TColumnLayout ColumnLayout(double width, double columnWidth)
{
    // A width of 0 or less would divide by zero: no tiles then.
    if (columnWidth <= 0)
        return {};
    TColumnLayout layout;
    layout.Columns = static_cast<int>(std::floor(width / columnWidth));
    // The spare width is shared by one gap more than there are columns. Width 350 with columns of
    // 100 gives 3 columns and 50 / 4, cut to 12.
    layout.Offset = static_cast<int>(std::trunc((width - columnWidth * layout.Columns) / (layout.Columns + 1)));
    return layout;
}

double TileLeft(int k, double columnWidth, int columnOffset)
{
    return (k - 1) * columnWidth + double(k) * columnOffset;
}

int TilesInRow(int tag, int columns)
{
    return std::max(0, std::min(tag, columns));
}

int TileAt(double x, int tiles, double columnWidth, int columnOffset)
{
    // Where neighbouring tiles touch, the shared edge goes to the lower number.
    for (int k = 1; k <= tiles; ++k) {
        const double left = TileLeft(k, columnWidth, columnOffset);
        if (left <= x && x <= left + columnWidth)
            return k;
    }
    return 0;
}

int VisibleCount(double viewExtent, double itemHeight)
{
    if (itemHeight <= 0)
        return 0;
    // Rounds rather than cuts, so a partly visible item may count: 600 / 44 = 13.6 gives 14.
    return RoundHalfEven(viewExtent / itemHeight);
}

double SeparatorThickness(double scale)
{
    if (scale <= 0.0001)
        return 1;
    // One device pixel below scale 2, two from there on: scale 1.5 gives 0.67, scale 2 gives 1.
    return scale >= 2 ? 2 / scale : 1 / scale;
}

double SnapToPixel(double v, double scale)
{
    if (scale <= 0.0001)
        return v;
    return std::trunc(v * scale) / scale;
}

QRectF PlaceInBox(const QRectF &box, double width, double height, const QPointF &offset,
                  TListItemAlign hAlign, TListItemAlign vAlign)
{
    // A size of 0 or less means filling the box, and then all three alignments coincide before the
    // offset is added.
    const double w = width > 0 ? width : box.width();
    const double h = height > 0 ? height : box.height();
    auto place = [](double start, double extent, double own, TListItemAlign align) {
        switch (align) {
        case TListItemAlign::Leading: return start;
        case TListItemAlign::Center: return start + (extent - own) / 2;
        case TListItemAlign::Trailing: return start + extent - own;
        }
        return start;
    };
    return QRectF(place(box.left(), box.width(), w, hAlign) + offset.x(),
                  place(box.top(), box.height(), h, vAlign) + offset.y(), w, h);
}

bool HitByPlace(const QPointF &point, const QPointF &placeOffset, double width, double height)
{
    return placeOffset.x() <= point.x() && point.x() <= placeOffset.x() + width
        && placeOffset.y() <= point.y() && point.y() <= placeOffset.y() + height;
}

TDragDecision DecideDrag(double dx, double dAxis, bool canSwipeDelete, bool canSwipeDirection,
                         bool tapSelectionApplied)
{
    // Swipes are tested before scrolling, and a direction swipe wins over delete. With only delete
    // allowed, dx 45 and dAxis 12 give SwipeDelete; after a tap selection the same movement
    // scrolls. Both limits are exclusive, so exactly 40 and 10 start nothing.
    if (std::abs(dx) > 40 && (canSwipeDelete || canSwipeDirection) && !tapSelectionApplied)
        return canSwipeDirection ? TDragDecision::SwipeDirection : TDragDecision::SwipeDelete;
    if (std::abs(dAxis) > 10)
        return TDragDecision::Scroll;
    return TDragDecision::None;
}

} // namespace ListViewGeometry
