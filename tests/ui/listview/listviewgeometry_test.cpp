#include "ui/listview/listviewgeometry.h"

#include <gtest/gtest.h>

using namespace ListViewGeometry;

TEST(ListViewGeometry, HeightSums)
{
    struct Case {
        std::vector<int> sizes;
        int start, gap, end;
        std::vector<int> sums;
        int total;
    };
    const Case cases[] = {
        {{95, 95, 95}, 10, 5, 20, {10, 110, 210}, 325},
        {{}, 10, 5, 20, {10}, 30},             // no items: one entry, offsets only
        {{80}, 10, 5, 20, {10}, 110},          // one item: no gap
        {{50, 30, 20}, 0, 0, 0, {0, 50, 80}, 100},
    };
    for (const Case &c : cases) {
        std::vector<int> sums;
        EXPECT_EQ(CalcHeightSums(c.sizes, c.start, c.gap, c.end, sums), c.total);
        EXPECT_EQ(sums, c.sums);
    }
}

TEST(ListViewGeometry, ItemAtPositionAndFind)
{
    const std::vector<int> sums{0, 100, 200, 300};
    struct Case {
        int p, at, found;
    };
    const Case cases[] = {
        {-50, 0, 0}, {0, 0, 0}, {99, 0, 0}, {100, 1, 1}, {150, 1, 1},
        {300, 3, 3}, {399, 3, 3}, {400, 3, -1}, {1000, 3, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ItemAtPosition(sums, 4, c.p), c.at) << c.p;
        EXPECT_EQ(FindItemByPosition(sums, 4, 100, c.p), c.found) << c.p;
    }
    EXPECT_EQ(ItemAtPosition({0}, 0, 10), -1);
    EXPECT_EQ(FindItemByPosition({0}, 0, 0, 10), -1);
    EXPECT_EQ(TopItemIndex({0}, 0, 0, 0), -1);
    EXPECT_EQ(ContentPosition(10, 20.5, 0, 0), 30);   // half to even
    EXPECT_EQ(ContentPosition(10, 21.5, 0, 0), 32);
}

TEST(ListViewGeometry, RangesInView)
{
    // Ten items of 100 in a view of 300.
    std::vector<int> sums;
    CalcHeightSums(std::vector<int>(10, 100), 0, 0, 0, sums);
    struct Case {
        double pos;
        bool paging;
        int first, last;
    };
    const Case cases[] = {
        {0, false, 0, 3},    // item 3 starts exactly at the far edge and is counted
        {0, true, 0, 2},
        {150, false, 1, 4},
        {650, false, 6, 9},
        {900, false, 9, 9},
    };
    for (const Case &c : cases) {
        const TItemRange r = RangeInView(sums, 10, c.pos, 0, 300, c.paging);
        EXPECT_EQ(r.First, c.first) << c.pos;
        EXPECT_EQ(r.Last, c.last) << c.pos;
    }
}

TEST(ListViewGeometry, MaxScrollPosAndScrollBar)
{
    EXPECT_EQ(MaxScrollPos(1000, 0, 300), 700);
    EXPECT_EQ(MaxScrollPos(1000, 5, 300.5), 709);
    EXPECT_EQ(MaxScrollPos(200, 0, 300), 0);       // content shorter than the view
    EXPECT_EQ(MaxScrollPos(300, 0, 299.5), 0);     // below 1
    EXPECT_DOUBLE_EQ(ScrollBarVisiblePart(300, -50, 1000), 250);
    EXPECT_DOUBLE_EQ(ScrollBarVisiblePart(300, 100, 1000), 300);
    EXPECT_DOUBLE_EQ(ScrollBarVisiblePart(300, 750, 1000), 250);
}

TEST(ListViewGeometry, ItemRectangles)
{
    const QRectF local(0, 0, 400, 300);
    // Gap 5 with items of 95: backgrounds 90 high, 5 into their slots, 10 apart.
    std::vector<int> sums;
    CalcHeightSums({95, 95, 95}, 0, 5, 0, sums);
    const QRectF first = ItemRectInView(false, local, 0, 0, 5, sums[0], 95, 0);
    const QRectF second = ItemRectInView(false, local, 0, 0, 5, sums[1], 95, 0);
    EXPECT_EQ(first, QRectF(0, 5, 400, 90));
    EXPECT_DOUBLE_EQ(second.top() - first.bottom(), 10);
    // Scrolled and inset by the side space.
    EXPECT_EQ(ItemRectInView(false, local, 4, 30, 0, 100, 50, 0), QRectF(4, 74, 392, 50));
    // Horizontal: along X, narrowed by the side space, below a search box.
    EXPECT_EQ(ItemRectInView(true, local, 4, 30, 0, 100, 50, 0, 40), QRectF(74, 44, 46, 252));

    // Drawables of a non-last item are laid out over its slot and the gap.
    const QMarginsF spaces(10, 6, 11, 6);
    const QRectF content = ContentRect(false, local, 0, spaces, 95);
    EXPECT_EQ(content, QRectF(QPointF(10, 6), QPointF(389, 89)));
    const std::vector<int> sizes{95, 95, 95};
    EXPECT_EQ(ItemExtent(sums, sizes, 0), 100);
    EXPECT_EQ(ItemExtent(sums, sizes, 2), 95);
    EXPECT_EQ(ItemDrawablesRect(false, content, sums[1], 100, 20, spaces), QRectF(10, 86, 379, 88));
}

TEST(ListViewGeometry, ScrollToTarget)
{
    // Item at entry 950 of size 95 below a 300-high view at 0.
    EXPECT_EQ(ScrollToTarget(950, 1045, 0, 300, 0, 950, 95, 0), 745.0);
    EXPECT_EQ(ScrollToTarget(100, 195, 0, 300, 0, 100, 95, 0), std::nullopt);
    // Above the view, under a header of 40.
    EXPECT_EQ(ScrollToTarget(-80, 15, 0, 300, 0, 400, 95, 40), 360.0);
}

TEST(ListViewGeometry, Columns)
{
    struct Case {
        double width, columnWidth;
        int columns, offset;
    };
    const Case cases[] = {
        {1000, 300, 3, 25}, {1300, 300, 4, 20}, {250, 300, 0, 250}, {770, 180, 4, 10},
        {900, 300, 3, 0}, {1000, 0, 0, 0}, {1000, -10, 0, 0},
    };
    for (const Case &c : cases) {
        const TColumnLayout l = ColumnLayout(c.width, c.columnWidth);
        EXPECT_EQ(l.Columns, c.columns) << c.width << " " << c.columnWidth;
        EXPECT_EQ(l.Offset, c.offset) << c.width << " " << c.columnWidth;
    }
    EXPECT_DOUBLE_EQ(TileLeft(1, 180, 10), 10);
    EXPECT_DOUBLE_EQ(TileLeft(2, 180, 10), 200);
    EXPECT_DOUBLE_EQ(TileLeft(3, 180, 10), 390);
    EXPECT_EQ(TilesInRow(3, 4), 3);
    EXPECT_EQ(TilesInRow(6, 4), 4);
    EXPECT_EQ(TilesInRow(0, 4), 0);
    EXPECT_EQ(TilesInRow(-2, 4), 0);

    struct Hit {
        double x;
        int tiles, offset, tile;
    };
    const Hit hits[] = {
        {300, 3, 0, 1},      // shared edge of tiles 1 and 2: the first
        {301, 3, 0, 2},
        {5, 3, 10, 0},       // gap before the first tile
        {195, 3, 10, 0},     // gap between tiles
        {10, 3, 10, 1}, {190, 3, 10, 1}, {200, 3, 10, 2},
        {600, 3, 10, 0},     // right of the last tile of a short row
        {50, 0, 10, 0},      // no tiles
    };
    for (const Hit &h : hits)
        EXPECT_EQ(TileAt(h.x, h.tiles, h.offset == 0 ? 300 : 180, h.offset), h.tile) << h.x;
}

TEST(ListViewGeometry, VisibleCountAndPixels)
{
    EXPECT_EQ(VisibleCount(300, 95), 3);
    EXPECT_EQ(VisibleCount(285, 95), 3);
    EXPECT_EQ(VisibleCount(237.5, 95), 2);   // 2.5 to even
    EXPECT_EQ(VisibleCount(300, 0), 0);
    EXPECT_EQ(VisibleCount(300, -5), 0);

    EXPECT_DOUBLE_EQ(SeparatorThickness(1), 1);
    EXPECT_DOUBLE_EQ(SeparatorThickness(1.5), 1 / 1.5);
    EXPECT_DOUBLE_EQ(SeparatorThickness(2), 1);
    EXPECT_DOUBLE_EQ(SeparatorThickness(3), 2.0 / 3);
    EXPECT_DOUBLE_EQ(SeparatorThickness(0), 1);
    EXPECT_DOUBLE_EQ(SnapToPixel(10.7, 1), 10);
    EXPECT_DOUBLE_EQ(SnapToPixel(10.7, 2), 10.5);
    EXPECT_DOUBLE_EQ(SnapToPixel(10.7, 0), 10.7);
}

TEST(ListViewGeometry, PlacesAndHits)
{
    const QRectF box(10, 20, 300, 100);
    EXPECT_EQ(PlaceInBox(box, 0, 0, QPointF(), TListItemAlign::Leading, TListItemAlign::Leading), box);
    EXPECT_EQ(PlaceInBox(box, 30, 25, QPointF(-208, 48), TListItemAlign::Trailing, TListItemAlign::Leading),
              QRectF(72, 68, 30, 25));
    EXPECT_EQ(PlaceInBox(box, 100, 50, QPointF(), TListItemAlign::Center, TListItemAlign::Trailing),
              QRectF(110, 70, 100, 50));

    EXPECT_TRUE(HitByPlace(QPointF(10, 10), QPointF(10, 10), 20, 20));
    EXPECT_TRUE(HitByPlace(QPointF(30, 30), QPointF(10, 10), 20, 20));
    EXPECT_FALSE(HitByPlace(QPointF(31, 30), QPointF(10, 10), 20, 20));
}

TEST(ListViewGeometry, DragDecisions)
{
    struct Case {
        double dx, dAxis;
        bool swipeDelete, swipeDirection, tapApplied;
        TDragDecision decision;
    };
    const Case cases[] = {
        {-50, 0, false, true, false, TDragDecision::SwipeDirection},
        {50, 20, true, true, false, TDragDecision::SwipeDirection},  // direction wins over delete
        {-50, 0, true, false, false, TDragDecision::SwipeDelete},
        {-50, 0, false, false, false, TDragDecision::None},
        {-50, 20, false, false, false, TDragDecision::Scroll},
        {-50, 20, true, true, true, TDragDecision::Scroll},          // tap selection already shown
        {-40, 0, true, true, false, TDragDecision::None},            // 40 is not beyond
        {0, -11, true, true, false, TDragDecision::Scroll},
        {0, 10, true, true, false, TDragDecision::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideDrag(c.dx, c.dAxis, c.swipeDelete, c.swipeDirection, c.tapApplied), c.decision)
            << c.dx << " " << c.dAxis;
}
