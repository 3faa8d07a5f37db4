#pragma once

#include "ui/listview/listviewtypes.h"

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

// The list view's layout along its scroll axis (Y, or X when horizontal), as
// functions of plain values so they can be checked without a widget.
// "Entry" of an item is where its slot begins in content coordinates; "size"
// is its extent along the axis.
namespace ListViewGeometry {

// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(double v);

// Fills sums with one entry per item (just start when there are none) and
// returns the whole content extent: start, every size, the gap between
// neighbours and endOffset after the last item.
int CalcHeightSums(const std::vector<int> &sizes, int start, int gap, int endOffset,
                   std::vector<int> &sums);

// Background rectangle of an item in the list's local coordinates.
// searchTop: height of a search box standing above the items (horizontal only).
QRectF ItemRectInView(bool horizontal, const QRectF &local, int sideSpace, double scrollPos,
                      int gap, int entry, int size, int inset, double searchTop = 0);

// The box in which every item's drawables are laid out, before moving it to an item.
QRectF ContentRect(bool horizontal, const QRectF &local, int sideSpace, const QMarginsF &spaces,
                   double defaultItemHeight);

// That box moved to one item; extent is the distance to the next entry (the
// item's size for the last one), so it includes the gap.
QRectF ItemDrawablesRect(bool horizontal, const QRectF &content, int entry, int extent,
                         double scrollPos, const QMarginsF &spaces);

// Distance to the next entry, or the item's own size for the last item.
int ItemExtent(const std::vector<int> &sums, const std::vector<int> &sizes, int index);

int MaxScrollPos(int maxKnownHeight, int sideSpace, double viewExtent);

// Index of the item whose slot holds content position p; -1 with no items.
int ItemAtPosition(const std::vector<int> &sums, int count, int p);

// Content position under a local coordinate along the axis.
int ContentPosition(double scrollPos, double coordinate, double edge, int sideSpace);

// Item under a content position: -1 with no items or beyond the last item's end.
int FindItemByPosition(const std::vector<int> &sums, int count, int lastSize, int p);

struct TItemRange {
    int First = 0;
    int Last = -1;
};
// Items in view; paging stops at the first item whose next entry reaches the
// far edge, painting at the first one beyond it.
TItemRange RangeInView(const std::vector<int> &sums, int count, double scrollPos, int sideSpace,
                       double viewExtent, bool paging = false);

// First item in view, -1 with no items.
int TopItemIndex(const std::vector<int> &sums, int count, double scrollPos, int sideSpace);

// Where ScrollTo moves the list to bring an item into view; nothing when the
// item is already fully in view. headerSize: size of the header the item
// belongs to (0 when none), which stays on top of it.
std::optional<double> ScrollToTarget(double itemStart, double itemEnd, double viewStart,
                                     double viewEnd, int sideSpace, int entry, int size,
                                     int headerSize);

// Part of the view the content covers, for the scroll bar's thumb.
double ScrollBarVisiblePart(double viewExtent, double scrollPos, int maxKnownHeight);

// Column (tile) mode: tiles that fit the width and the equal gap around them.
// A column width of 0 or less gives no columns.
struct TColumnLayout {
    int Columns = 0;
    int Offset = 0;
};
TColumnLayout ColumnLayout(double width, double columnWidth);

// Left edge of tile k (from 1) from the list's left edge.
double TileLeft(int k, double columnWidth, int columnOffset);

// Tiles shown in a row: its Tag, at most the columns that fit.
int TilesInRow(int tag, int columns);

// Tile (from 1) whose span holds x, both ends included; 0 for none.
int TileAt(double x, int tiles, double columnWidth, int columnOffset);

// Items of the given height that fit the view; 0 for a height of 0 or less.
int VisibleCount(double viewExtent, double itemHeight);

double SeparatorThickness(double scale);
double SnapToPixel(double v, double scale);

// Where a drawable lands in the box of its item.
QRectF PlaceInBox(const QRectF &box, double width, double height, const QPointF &offset,
                  TListItemAlign hAlign, TListItemAlign vAlign);

// Hit test of a drawable by its place offset and size, all ends included.
bool HitByPlace(const QPointF &point, const QPointF &placeOffset, double width, double height);

// What a movement of the current press starts. dx, dAxis: movement since the
// press across X and along the scroll axis.
enum class TDragDecision { None, SwipeDirection, SwipeDelete, Scroll };
TDragDecision DecideDrag(double dx, double dAxis, bool canSwipeDelete, bool canSwipeDirection,
                         bool tapSelectionApplied);

} // namespace ListViewGeometry
