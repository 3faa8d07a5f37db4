/*
 * Runs the scrolling, selection, search and click handling of an item list. Item sizes are kept in
 * m_sizes and their running sums in m_heightSums, from which ListViewGeometry works out
 * rectangles, hits and scroll limits. Changes only mark these as out of date, and RecalcHeightSums
 * rebuilds them on demand, so it has to run before the sums are read. MoveScrollPos applies a new
 * position and raises the scroll events, and SyncScrollBar mirrors the position to the bar. Clicks
 * and other delayed work pass through a queue emptied by a timer.
 */
#include "ui/listview/listviewbase.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listviewbasehelper.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/measureitemtext.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace LG = ListViewGeometry;

// The items borrow the appearance, so it has to be constructed before them.
TListViewBase::TListViewBase(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_appearance(std::make_unique<TListItemAppearance>())
    , m_items(std::make_unique<TAppearanceListViewItems>(m_appearance.get()))
    , m_deleteButtonText(QStringLiteral("Удалить"))
{
    setFrameShape(QFrame::NoFrame);
    // Our own bar overlays the items instead of taking room beside them.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    m_clock.start();

    m_items->OnChanged = [this](TAppearanceListViewItems::TChange change, int index, int delta) {
        itemsChanged(static_cast<int>(change), index, delta);
    };
    m_appearance->OnHeightChanged = [this] {
        // Both steps are needed: relayout marks the sums out of date, but the sizes under them are
        // read anew only when m_sizesStale is set.
        m_sizesStale = true;
        relayout();
        if (m_openRows > 0)
            updateGeometry();   // the rows it opens with are of the new height
    };

    m_scrollBar = new QScrollBar(Qt::Vertical, viewport());
    // A thin handle over the items, as touch lists show it.
    m_scrollBar->setStyleSheet(QStringLiteral(
        "QScrollBar { background: transparent; border: none; }"
        "QScrollBar::handle { background: rgba(128, 128, 128, 150); border-radius: 4px; margin: 4px;"
        " min-height: 24px; min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // SyncScrollBar sets the bar from the list; without this check its changes would come back
        // as moves by the user.
        if (m_syncingScrollBar)
            return;
        MoveScrollPos(value);
        const double scale = devicePixelRatioF();
        // Settles the position on a whole device pixel. At a scale of 1.5, position 101 is 151.5
        // device pixels, rounded to 152, which gives about 101.33.
        if (scale > 0.0001)
            MoveScrollPos(std::round(m_scrollViewPos * scale) / scale);
        SyncScrollBar();
    });

    m_searchEdit = new QLineEdit(viewport());
    m_searchEdit->setPlaceholderText(QStringLiteral("Поиск"));
    m_searchEdit->setClearButtonEnabled(true);
    m_searchEdit->setFixedHeight(kSearchBoxHeight);
    m_searchEdit->hide();
    // Clearing the box in code takes this path too, so it also removes the filter.
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this](const QString &text) { applySearchText(text); });

    // Kinetic scrolling is fed from our own press handling once a press turns
    // into a drag, so taps, swipes and drags stay ours to tell apart.
    m_scroller = QScroller::scroller(this);
    updateScrollerProperties();
    connect(m_scroller, &QScroller::stateChanged, this, &TListViewBase::scrollerStateChanged);

    m_tapSelectionTimer.setSingleShot(true);
    m_tapSelectionTimer.setInterval(kTapSelectionDelay);
    connect(&m_tapSelectionTimer, &QTimer::timeout, this, [this] { applyTapSelection(); });
    m_incidentTimer.setSingleShot(true);
    // A zero interval runs the queued incidents once control is back in the event loop, outside
    // the handler that queued them.
    m_incidentTimer.setInterval(0);
    connect(&m_incidentTimer, &QTimer::timeout, this, [this] { processIncidents(); });

    // Has to come after the scroll bar is made, because ApplyStyle ends in doResize, which places
    // and synchronises it.
    ApplyStyle(TListViewStyle::Light());
    ListViewHelper().Register(this);
}

TListViewBase::~TListViewBase()
{
    ListViewHelper().Unregister(this);
    // The scroller outlives our members a little and reports its stop.
    disconnect(m_scroller, nullptr, this, nullptr);
    m_scroller->stop();
    // The callback captures this; cutting it keeps the items from calling into a view whose
    // members are being destroyed.
    m_items->OnChanged = nullptr;
}

int TListViewBase::ItemCount() const
{
    return m_items->Count();
}

void TListViewBase::SetImages(const QList<QIcon> &images)
{
    m_images = images;
    viewport()->update();
}

void TListViewBase::BeginUpdate()
{
    ++m_updateCount;
}

void TListViewBase::EndUpdate()
{
    // Updates nest, and only the call that brings the counter to zero goes on. An EndUpdate
    // without a matching BeginUpdate is ignored.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    RecalcHeightSums();
    // Covers a total that was already recalculated during the batch, when RecalcHeightSums could
    // only leave this note instead of touching the bar.
    if (m_needsScrollingLimitsUpdate) {
        m_needsScrollingLimitsUpdate = false;
        SyncScrollBar();
    }
    viewport()->update();
}

void TListViewBase::SetItemIndex(int index)
{
    // An index outside the items clears the selection.
    ApplyItemIndex(index, false, false);
}

TListViewItem *TListViewBase::Selected() const
{
    return m_itemIndex >= 0 ? m_selectedItem : nullptr;
}

void TListViewBase::SetAllowSelection(bool value)
{
    m_allowSelection = value;
}

void TListViewBase::SetAlternatingColors(bool value)
{
    m_alternatingColors = value;
    viewport()->update();
}

void TListViewBase::SetEditMode(bool value)
{
    if (value == m_editMode)
        return;
    m_editMode = value;
    m_deleteButtonIndex = -1;
    // A new layout round makes updateItemObjects call OnUpdateObjects once more for each item it
    // visits. Edit mode needs this because drawablesRect then leaves plain items less width.
    ++m_layoutRound;
    viewport()->update();
}

void TListViewBase::SetCanSwipeDelete(bool value)
{
    m_canSwipeDelete = value;
    // A delete button already open is closed as well, not just barred from opening again.
    if (!value && m_deleteButtonIndex >= 0) {
        m_deleteButtonIndex = -1;
        viewport()->update();
    }
}

void TListViewBase::SetDeleteButtonText(const QString &text)
{
    m_deleteButtonText = text;
    viewport()->update();
}

void TListViewBase::SetPullToRefresh(bool value)
{
    m_pullToRefresh = value;
}

void TListViewBase::SetSearchVisible(bool value)
{
    if (value == m_searchVisible)
        return;
    m_searchVisible = value;
    // Emptying the box drops its filter; otherwise a hidden box would leave the list filtered with
    // no text in sight.
    if (!value)
        m_searchEdit->clear();
    m_searchEdit->setVisible(value);
    // The box also takes part in the sums, as the start of a vertical list, so the children are
    // placed and then the items laid out again.
    placeChildren();
    relayout();
}

void TListViewBase::SearchBoxClear()
{
    m_searchEdit->clear();
}

void TListViewBase::SetAutoColumns(bool value)
{
    if (value == m_autoColumns)
        return;
    m_autoColumns = value;
    doResize();
}

void TListViewBase::SetColumnWidth(double value)
{
    if (std::abs(value - m_columnWidth) <= 0.001)
        return;
    m_columnWidth = value;
    doResize();
}

void TListViewBase::SetHorizontal(bool value)
{
    if (value == m_horizontal)
        return;
    m_horizontal = value;
    // Set ahead of RebuildOrientation, whose doResize already reads the sums: the top and bottom
    // offsets count in a vertical list only.
    m_heightSumsNeedUpdate = true;
    RebuildOrientation();
    SyncScrollBar();
}

void TListViewBase::SetShowScrollBar(bool value)
{
    if (value == m_showScrollBar)
        return;
    m_showScrollBar = value;
    RebuildOrientation();
    SyncScrollBar();
}

void TListViewBase::SetCanScroll(bool value)
{
    // Stops a running kinetic scroll before the setting changes.
    m_scroller->stop();
    m_canScroll = value;
}

void TListViewBase::SetOffsetTop(int value)
{
    if (value == m_topOffset)
        return;
    m_topOffset = value;
    relayout();
}

void TListViewBase::SetOffsetBottom(int value)
{
    if (value == m_bottomOffset)
        return;
    m_bottomOffset = value;
    relayout();
}

void TListViewBase::SetItemBottomOffset(int value)
{
    if (value == m_itemBottomOffset)
        return;
    m_itemBottomOffset = value;
    relayout();
}

void TListViewBase::SetSeparatorLeftOffset(double value)
{
    if (value == m_separatorLeftOffset)
        return;
    m_separatorLeftOffset = value;
    relayout();
}

void TListViewBase::SetSeparatorRightOffset(double value)
{
    if (value == m_separatorRightOffset)
        return;
    m_separatorRightOffset = value;
    relayout();
}

void TListViewBase::SetTransparentItems(bool value)
{
    m_transparentItems = value;
    viewport()->update();
}

void TListViewBase::SetTransparentSeparators(bool value)
{
    m_transparentSeparator = value;
    viewport()->update();
}

void TListViewBase::SetTransparentHeaders(bool value)
{
    m_transparentHeaders = value;
    viewport()->update();
}

void TListViewBase::SetSideSpace(int value)
{
    if (value == m_sideSpace)
        return;
    m_sideSpace = value;
    relayout();
}

void TListViewBase::SetItemSpaces(const QMarginsF &value)
{
    m_itemSpaces = value;
    ++m_layoutRound;
    viewport()->update();
}

void TListViewBase::SetScrollViewPos(double value)
{
    // The upper limit depends on the total height, so the sums are brought up to date before the
    // value is clamped. A value of -20 becomes 0.
    RecalcHeightSums();
    MoveScrollPos(std::clamp(value, 0.0, double(MaxScrollPos())));
    SyncScrollBar();
}

void TListViewBase::SetOpenRows(int rows)
{
    if (rows == m_openRows)
        return;
    // Zero, which negative values become, turns the minimum height in sizeHint off.
    m_openRows = std::max(0, rows);
    updateGeometry();
}

int TListViewBase::RowsHeight(int rows) const
{
    // The list's first rows as they are drawn: each item at its own height
    // (a header between them too), the rows not there yet at the item height.
    int height = 0;
    int counted = 0;
    for (int i = 0; counted < rows && i < ItemCount(); ++i) {
        const TListViewItem *item = m_items->Item(i);
        // Sizes come straight from the items, so this works without up-to-date sums. It counts a
        // header at its set height, not at one grown by wrapping.
        height += (item->m_height > 0 ? item->m_height : m_appearance->HeightFor(item->m_purpose)) + m_itemBottomOffset;
        if (item->m_purpose == TListItemPurpose::None)
            ++counted;
    }
    // Adds the rows still missing. For 3 rows, a list with a header of 32 and two items of 44
    // gives 120, plus 44 for the third row, so 164 with no bottom offset.
    return height + (rows - std::min(rows, counted)) * (m_appearance->ItemHeight() + m_itemBottomOffset);
}

QSize TListViewBase::sizeHint() const
{
    QSize hint = QAbstractScrollArea::sizeHint();
    if (m_openRows > 0 && !m_horizontal) {
        const int rows = RowsHeight(m_openRows);
        // Only ever raises the base hint. The frame counts twice, for top and bottom.
        hint.setHeight(std::max(hint.height(), rows + m_topOffset + m_bottomOffset + searchHeight() + 2 * frameWidth()));
    }
    return hint;
}

void TListViewBase::RecalcHeightSums()
{
    // Cheap to call when nothing changed, which is why readers of the sums call it freely.
    // m_sizesStale has no effect until m_heightSumsNeedUpdate is set too.
    if (!m_heightSumsNeedUpdate)
        return;
    if (m_sizesStale)
        rebuildSizes();
    int start = 0;
    int endOffset = 0;
    // A vertical list makes room for the top offset and the search box in the sums themselves. A
    // horizontal one scrolls sideways, so ItemRectInView and drawablesRect add the box's height
    // instead.
    if (!m_horizontal) {
        start = m_topOffset + searchHeight();
        endOffset = m_bottomOffset;
    }
    const int total = LG::CalcHeightSums(m_sizes, start, m_itemBottomOffset, endOffset, m_heightSums);
    // Cleared, and the new total stored, before SyncScrollBar runs, because that calls back here
    // through UpdateTopItemIndex and should find the work done.
    m_heightSumsNeedUpdate = false;
    if (total != m_maxKnownHeight) {
        m_maxKnownHeight = total;
        if (IsUpdating())
            m_needsScrollingLimitsUpdate = true;
        else
            SyncScrollBar();
    }
}

void TListViewBase::rebuildSizes()
{
    const int count = ItemCount();
    m_sizes.resize(count);
    int header = -1;
    for (int i = 0; i < count; ++i) {
        TListViewItem *item = m_items->Item(i);
        // An item's own height wins when positive; 0 or less means the height the appearance gives
        // its purpose.
        int size = item->m_height > 0 ? item->m_height : m_appearance->HeightFor(item->m_purpose);
        if (item->m_purpose == TListItemPurpose::Header && item->m_height <= 0)
            size = headerSize(item, size);
        m_sizes[i] = size;
        switch (item->m_purpose) {
        case TListItemPurpose::None:
            // Plain items refer to the nearest header above, or -1. A footer gets -1 but does not
            // end the section: header, item, footer, item gives 0, 0, -1, 0.
            item->m_headerRef = header;
            break;
        case TListItemPurpose::Header:
            header = i;
            item->m_headerRef = i;
            break;
        case TListItemPurpose::Footer:
            item->m_headerRef = -1;
            break;
        }
    }
    m_sizesStale = false;
    // doResize compares against this width to tell whether wrapped headers have to be measured
    // again.
    m_sizedWidth = width();
}

// A header names what follows and is read whole: where its text is wider
// than its row (a side panel opened beside the list leaves it narrow) it
// takes the lines it needs instead of ending in "…".
int TListViewBase::headerSize(TListViewItem *item, int size)
{
    // Horizontal lists, empty texts and texts with a height of their own keep the size passed in.
    auto *text = m_horizontal ? nullptr : item->Find<TListItemText>(QStringLiteral("Text"));
    if (!text || text->Text.isEmpty() || text->Height > 0)
        return size;
    double room = width() - ((m_showScrollBar ? kScrollBarThickness : 0) + m_itemSpaces.left() + m_itemSpaces.right()
                             + 2.0 * m_sideSpace) - text->PlaceOffset.x();
    if (text->Width > 0)
        room = std::min(room, text->Width);
    // Guards the measuring against zero or negative room in a very narrow list.
    room = std::max(room, 1.0);
    // Decided anew at each rebuild, so a header goes back to one line once the list is wide
    // enough.
    text->WordWrap = QFontMetricsF(text->Font).horizontalAdvance(text->Text) > room;
    if (!text->WordWrap)
        return size;
    const int lines = measuredHeight(text->Text, text->Font, true, 0, room);
    return std::max(size, lines + static_cast<int>(std::ceil(m_itemSpaces.top() + m_itemSpaces.bottom())) + 4);
}

int TListViewBase::sizeOf(int index) const
{
    // The size vector may lag behind the items until RecalcHeightSums runs, so the index is
    // checked against the vector and not against ItemCount.
    return index >= 0 && index < static_cast<int>(m_sizes.size()) ? m_sizes[index] : 0;
}

QRectF TListViewBase::ItemRectInView(int index, const QRectF &localRect, int inset) const
{
    // Being const, this cannot refresh the sums. The caller does so first, and an item not
    // measured yet gives a null rectangle.
    if (index < 0 || index >= static_cast<int>(m_sizes.size()) || index >= static_cast<int>(m_heightSums.size()))
        return QRectF();
    return LG::ItemRectInView(m_horizontal, localRect, m_sideSpace, m_scrollViewPos, m_itemBottomOffset,
                              m_heightSums[index], m_sizes[index], inset,
                              m_horizontal ? searchHeight() : 0);
}

int TListViewBase::MaxScrollPos() const
{
    return LG::MaxScrollPos(m_maxKnownHeight, m_sideSpace, viewExtent());
}

int TListViewBase::ItemAtPosition(int position)
{
    RecalcHeightSums();
    return LG::ItemAtPosition(m_heightSums, ItemCount(), position);
}

void TListViewBase::UpdateTopItemIndex()
{
    RecalcHeightSums();
    m_topItemIndex = LG::TopItemIndex(m_heightSums, ItemCount(), m_scrollViewPos, m_sideSpace);
}

QRectF TListViewBase::LocalRect() const
{
    return QRectF(viewport()->rect());
}

double TListViewBase::viewExtent() const
{
    // The viewport's length along the scrolling direction.
    return m_horizontal ? viewport()->width() : viewport()->height();
}

int TListViewBase::searchHeight() const
{
    return m_searchVisible ? kSearchBoxHeight : 0;
}

void TListViewBase::ScrollTo(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= ItemCount())
        return;
    RecalcHeightSums();
    const QRectF local = LocalRect();
    const QRectF r = ItemRectInView(itemIndex, local, 0);
    const TListViewItem *item = m_items->Item(itemIndex);
    const int headerRef = item->HeaderRef();
    // The item's header counts only when it is another item; a header itself, or an item without
    // one, passes 0.
    const int headerSize = headerRef != -1 && headerRef != itemIndex ? sizeOf(headerRef) : 0;
    const auto target = m_horizontal
        ? LG::ScrollToTarget(r.left(), r.right(), local.left(), local.right(), m_sideSpace,
                             m_heightSums[itemIndex], sizeOf(itemIndex), headerSize)
        : LG::ScrollToTarget(r.top(), r.bottom(), local.top(), local.bottom(), m_sideSpace,
                             m_heightSums[itemIndex], sizeOf(itemIndex), headerSize);
    // No value means the position stays as it is, and no scroll event is raised.
    if (target)
        SetScrollViewPos(*target);
}

QRectF TListViewBase::GetItemRect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= ItemCount())
        return QRectF(0, 0, 0, 0);
    RecalcHeightSums();
    return ItemRectInView(itemIndex, LocalRect(), 0);
}

int TListViewBase::FindItemByPosition(double x, double y)
{
    const QRectF local = LocalRect();
    // Only the coordinate along the scrolling direction matters; the other one is not checked.
    const int position = m_horizontal ? LG::ContentPosition(m_scrollViewPos, x, local.left(), m_sideSpace)
                                      : LG::ContentPosition(m_scrollViewPos, y, local.top(), m_sideSpace);
    const int count = ItemCount();
    // Leaves before the last item's size is asked for, as an empty list has none.
    if (count == 0)
        return -1;
    RecalcHeightSums();
    return LG::FindItemByPosition(m_heightSums, count, sizeOf(count - 1), position);
}

void TListViewBase::RebuildOrientation()
{
    placeChildren();
    updateScrollerProperties();
    doResize();
    // This shows the bar without looking at the content. SetHorizontal and SetShowScrollBar call
    // SyncScrollBar next, which hides it again if the content fits.
    m_scrollBar->setVisible(m_showScrollBar);
    m_heightSumsNeedUpdate = true;
    RecalcHeightSums();
}

void TListViewBase::placeChildren()
{
    const QRect r = viewport()->rect();
    const int search = searchHeight();
    if (m_horizontal) {
        m_scrollBar->setOrientation(Qt::Horizontal);
        m_scrollBar->setGeometry(0, r.height() - kScrollBarThickness, r.width(), kScrollBarThickness);
    } else {
        m_scrollBar->setOrientation(Qt::Vertical);
        // The vertical bar starts below the search box, and its length stops at 0 when the
        // viewport is lower than the box.
        m_scrollBar->setGeometry(r.width() - kScrollBarThickness, search, kScrollBarThickness,
                                 std::max(0, r.height() - search));
    }
    m_scrollBar->raise();
    if (m_searchVisible) {
        m_searchEdit->setGeometry(0, 0, r.width(), kSearchBoxHeight);
        // Raised after the bar, so the box ends up on top.
        m_searchEdit->raise();
    }
}

int TListViewBase::getHeightByIndex(int index)
{
    RecalcHeightSums();
    // An index outside the items answers 0.
    return index >= 0 && index < ItemCount() ? sizeOf(index) : 0;
}

int TListViewBase::getItemTextHeight(const TListItemText *text, double width) const
{
    // A null text measures 0, so the result of a failed lookup can be passed straight in.
    return text ? measuredHeight(text->Text, text->Font, text->WordWrap, text->Height, width) : 0;
}

int TListViewBase::getItemTextButtonHeight(const TListItemTextButton *button, double width) const
{
    return button ? measuredHeight(button->Text, button->Font, button->WordWrap, button->Height, width) : 0;
}

int TListViewBase::getItemTextWidth(const TListItemText *text) const
{
    return text ? measuredWidth(text->Text, text->Font, text->WordWrap, text->Height) : 0;
}

int TListViewBase::getItemTextButtonWidth(const TListItemTextButton *button) const
{
    return button ? measuredWidth(button->Text, button->Font, button->WordWrap, button->Height) : 0;
}

// An empty text answers with the drawable's own height, for either measure.
int TListViewBase::measuredHeight(const QString &text, const QFont &font, bool wordWrap, double ownHeight,
                                  double width) const
{
    if (text.isEmpty())
        return static_cast<int>(std::ceil(ownHeight));
    // A width of 0 stands for the room of a full row: the list's width less the bar if shown, the
    // item spaces and both side spaces.
    const double maxWidth = width != 0 ? width
        : this->width() - ((m_showScrollBar ? kScrollBarThickness : 0) + m_itemSpaces.left()
                           + m_itemSpaces.right() + 2.0 * m_sideSpace);
    return static_cast<int>(std::ceil(MeasureItemText(text, font, wordWrap, maxWidth, 0).height()));
}

int TListViewBase::measuredWidth(const QString &text, const QFont &font, bool wordWrap, double ownHeight) const
{
    if (text.isEmpty())
        return static_cast<int>(std::ceil(ownHeight));
    return static_cast<int>(std::ceil(MeasureItemText(text, font, wordWrap, 0, 0).width()));
}

void TListViewBase::MoveScrollPos(double newPos)
{
    // Does not clamp; SetScrollViewPos does that before calling. A move within 0.0001, or with
    // scrolling switched off, leaves the position and raises no event.
    if (std::abs(newPos - m_scrollViewPos) > 0.0001 && m_canScroll) {
        m_scrollViewPos = newPos;
        viewport()->update();
        if (m_showScrollBar)
            m_scrollBar->setVisible(true);
        if (OnScrollViewChange)
            OnScrollViewChange(this);
        // Raised again at each move that ends at or past the limit, not once per visit to the end,
        // so a handler that loads more items has to expect repeats.
        if (newPos >= MaxScrollPos() && OnScrollEnd)
            OnScrollEnd(this);
    }
    // Runs even when the position stayed, since the items may have changed under it.
    UpdateTopItemIndex();
}

void TListViewBase::SyncScrollBar()
{
    const double view = viewExtent();
    const double part = LG::ScrollBarVisiblePart(view, m_scrollViewPos, m_maxKnownHeight);
    const int total = m_maxKnownHeight + 2 * m_sideSpace;
    // A page is at least 1 even for an empty viewport.
    const int page = std::max(1, LG::RoundHalfEven(part));
    // Changing the range or the value can emit valueChanged, which this flag makes the handler
    // ignore.
    m_syncingScrollBar = true;
    // The bar's largest value is the total less one page: 1000 with a page of 400 runs from 0 to
    // 600.
    m_scrollBar->setRange(0, std::max(0, total - page));
    m_scrollBar->setPageStep(page);
    // One step is half a plain item, 22 for a height of 44.
    m_scrollBar->setSingleStep(std::max(1, m_appearance->ItemHeight() / 2));
    m_scrollBar->setValue(LG::RoundHalfEven(m_scrollViewPos));
    // Hidden altogether when the list is told not to show its bar.
    m_scrollBar->setVisible(m_showScrollBar && (m_maxKnownHeight > view || m_scrollingActive));
    m_syncingScrollBar = false;
    UpdateTopItemIndex();
}

void TListViewBase::HandleIncident(const TDelayedIncidentEntry &entry)
{
    switch (entry.Incident) {
    case TDelayedIncident::ChangeRepainted:
        break;
    case TDelayedIncident::Invalidate:
        viewport()->update();
        break;
    case TDelayedIncident::SetItemIndex:
        ApplyItemIndex(entry.Data, false, false);
        break;
    case TDelayedIncident::ClickEvent:
        runClickEvent();
        break;
    }
}

void TListViewBase::queueIncident(TDelayedIncident incident, int data)
{
    m_incidents.push_back({incident, data});
    // Starting a running timer restarts it, so incidents queued together are handled in one pass.
    m_incidentTimer.start();
}

void TListViewBase::processIncidents()
{
    std::deque<TDelayedIncidentEntry> due;
    // Takes the queue over before handling it. A handler may queue more, and these go into the
    // emptied member for the next pass without disturbing the loop.
    due.swap(m_incidents);
    for (const auto &entry : due)
        HandleIncident(entry);
}

void TListViewBase::runClickEvent()
{
    const int index = m_clickEventItemIndex;
    // The index was stored before the delay, and the items may have become fewer since.
    if (index < 0 || index >= ItemCount())
        return;
    if (OnItemClickEx)
        OnItemClickEx(this, index, m_clickEventMousePos, m_clickEventControl);
    // The handler may have changed the items.
    if (!m_autoColumns || index >= ItemCount())
        return;
    TListViewItem *item = m_items->Item(index);
    // In a list with columns the item's Tag is passed as the count its tiles are worked out from.
    const int tiles = LG::TilesInRow(item->Tag, m_columns);
    const double x = m_clickEventMousePos.x();
    const double y = m_clickEventMousePos.y();
    // Columns count from 1; a result below that means no tile was hit.
    const int column = LG::TileAt(x, tiles, m_columnWidth, m_marg);
    if (column < 1 || !OnColumnClick)
        return;
    const double tileX = x - LG::TileLeft(column, m_columnWidth, m_marg);

    // Named parts of a tile, tested in row coordinates by their place and size.
    QString name;
    auto hit = [&](const char *prefix, bool onlyVisible) {
        // The column number completes the name, so column 2 looks for "bitmap2".
        const TListItemDrawable *object = item->FindDrawable(QLatin1String(prefix) + QString::number(column));
        if (!object || (onlyVisible && !object->Visible))
            return false;
        if (!LG::HitByPlace(QPointF(x, y), object->PlaceOffset, object->Width, object->Height))
            return false;
        name = object->Name;
        return true;
    };
    // Tested in this order, and the first hit gives the name. Only "oi_values" also has to be
    // visible. A tile hit outside these parts reports "item".
    if (!hit("bitmap", false) && !hit("oi_values", true) && !hit("price", false))
        name = QStringLiteral("item");
    OnColumnClick(this, column, tileX, y, item, name);
}

void TListViewBase::ApplyItemIndex(int index, bool noSelect, bool noFade)
{
    Q_UNUSED(noSelect);
    Q_UNUSED(noFade);
    // Every index outside the items becomes -1, so -5 on a list without a selection counts as no
    // change and raises no OnChange.
    if (index < 0 || index >= ItemCount())
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    // The pointer is kept beside the index so that itemsChanged can find the item again after
    // filtering has moved it.
    m_selectedItem = index >= 0 ? m_items->Item(index) : nullptr;
    // Scrolls first, so an OnChange handler already sees the list at its new position.
    if (m_makeSelectedItemVisible && index != -1)
        ScrollTo(index);
    if (OnChange)
        OnChange(this);
    viewport()->update();
}

void TListViewBase::ApplyStyle(const TListViewStyle &style)
{
    // Replaces the whole style, including colours set one by one before.
    m_style = style;
    m_itemBoxLight = style.Object(QStringLiteral("boxlight"));
    // With a "boxlight" object the separator becomes fully transparent and the background comes
    // from ItemBoxBackground.
    if (m_itemBoxLight) {
        m_style.Separator = QColor::fromRgba(0);
        m_style.Background = style.ItemBoxBackground;
    }
    const auto boxDark = style.Object(QStringLiteral("boxdark"));
    // "boxdark" takes precedence over "selection".
    m_selectionStyleImage = boxDark ? boxDark : style.Object(QStringLiteral("selection"));
    m_headerStyleImage = style.Object(QStringLiteral("header"));
    // An opaque background covers the whole viewport: what lies below it
    // need not be painted first at every repaint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, m_style.Background.alpha() == 255);
    doResize();
}

QRectF TListViewBase::DeleteButtonRect() const
{
    if (m_deleteButtonIndex < 0)
        return QRectF();
    const QRectF local = LocalRect();
    const QRectF item = ItemRectInView(m_deleteButtonIndex, local, 0);
    // Leaves 8 of the item's height free, up to 56: an item of 44 gives 36, one of 80 gives 56,
    // and one below 8 gives 0.
    const double height = std::max(0.0, std::min(item.height() - 8, 56.0));
    const double right = m_horizontal ? item.right() : local.right();
    return QRectF(right - kDeleteButtonWidth, item.center().y() - height / 2, kDeleteButtonWidth, height);
}

void TListViewBase::DoItemClick(TListViewItem *item)
{
    // The base does nothing with a click; TAppearanceListView overrides this to raise OnItemClick.
    Q_UNUSED(item);
}

void TListViewBase::doResize()
{
    if (m_autoColumns) {
        const auto layout = LG::ColumnLayout(width(), m_columnWidth);
        m_columns = layout.Columns;
        m_marg = layout.Offset;
    }
    ++m_layoutRound;
    placeChildren();
    // A change of height alone leaves the sizes as they are.
    if (width() != m_sizedWidth) {
        m_sizesStale = true;   // a header's lines follow the width
        m_heightSumsNeedUpdate = true;
    }
    if (ItemCount() > 0) {
        RecalcHeightSums();
        const int max = MaxScrollPos();
        if (m_scrollViewPos > max) {
            // Written directly instead of through MoveScrollPos, so a shrinking limit pulls the
            // position in without scroll events and even while scrolling is switched off.
            m_scrollViewPos = max;
            UpdateTopItemIndex();
        }
    }
    if (IsUpdating())
        m_needsScrollingLimitsUpdate = true;
    else
        SyncScrollBar();
    viewport()->update();
}

void TListViewBase::relayout()
{
    // Renews the sums only. A change that affects item sizes has to set m_sizesStale first, as the
    // OnHeightChanged handler does.
    m_heightSumsNeedUpdate = true;
    RecalcHeightSums();
    viewport()->update();
}

void TListViewBase::itemsChanged(int change, int index, int delta)
{
    const auto kind = static_cast<TAppearanceListViewItems::TChange>(change);
    if (kind == TAppearanceListViewItems::TChange::Content) {
        // New content leaves sizes and positions alone, so a repaint is enough.
        viewport()->update();
        return;
    }
    m_sizesStale = true;
    // Nothing is measured here, so filling a list item by item does not redo the sums at each one
    // unless a handler asks for them.
    m_heightSumsNeedUpdate = true;
    if (kind == TAppearanceListViewItems::TChange::Structure) {
        // TAppearanceListView::EndUpdate reads this flag to decide whether the filter has to be
        // applied again.
        ListViewHelper().GetExtraFields(this)->AreItemsChanged = true;
        // The selection stays with its item.
        if (delta > 0 && m_itemIndex >= index) {
            // With item 3 selected, an insertion at 1 moves the index to 4. OnChange stays silent,
            // as the selected item is the same.
            ++m_itemIndex;
        } else if (delta < 0) {
            if (index == m_itemIndex) {
                m_itemIndex = -1;
                m_selectedItem = nullptr;
            } else if (index < m_itemIndex) {
                --m_itemIndex;
            }
        } else if (delta == 0) {
            // After filtering or clearing, the item is looked up by address. One that is hidden or
            // gone gives -1, and its pointer is dropped below.
            m_itemIndex = m_selectedItem ? m_items->IndexOf(m_selectedItem) : -1;
            if (m_itemIndex < 0)
                m_selectedItem = nullptr;
        }
        // These refer to items or drawables by index or address, and either may now be wrong.
        m_deleteButtonIndex = -1;
        m_clickEventControl = nullptr;
        m_pressedButton = nullptr;
        m_pressedItemIndex = -1;
        // A tap still waiting for its selection would otherwise be applied to the changed list.
        m_tapSelectionTimer.stop();
        if (OnItemsChange)
            OnItemsChange(this);
    }
    viewport()->update();
}

void TListViewBase::updateItemObjects(int first, int last)
{
    for (int i = first; i <= last && i < ItemCount(); ++i) {
        TListViewItem *item = m_items->Item(i);
        // Each item is handled once per layout round, so visiting it again costs little until the
        // round number is raised.
        if (item->m_layoutRound == m_layoutRound)
            continue;
        // Marked before the handler runs, so a handler that leads back here does not get the same
        // item twice.
        item->m_layoutRound = m_layoutRound;
        if (!OnUpdateObjects)
            continue;
        // A handler that sets a header's text width changes the lines it takes.
        const auto *header =
            item->m_purpose == TListItemPurpose::Header ? item->Find<TListItemText>(QStringLiteral("Text")) : nullptr;
        const double width = header ? header->Width : 0;
        OnUpdateObjects(this, item);
        if (header && header->Width != width) {
            // Only marks the sizes; the next RecalcHeightSums wraps the header at its new width.
            m_sizesStale = true;
            m_heightSumsNeedUpdate = true;
        }
    }
}

QRectF TListViewBase::drawablesRect(int index) const
{
    const QRectF content = LG::ContentRect(m_horizontal, LocalRect(), m_sideSpace, m_itemSpaces,
                                           m_appearance->ItemHeight());
    // Reads the sums without a range check, so the caller passes a valid index and runs
    // RecalcHeightSums first, as drawableAt does.
    QRectF box = LG::ItemDrawablesRect(m_horizontal, content, m_heightSums[index],
                                       LG::ItemExtent(m_heightSums, m_sizes, index), m_scrollViewPos,
                                       m_itemSpaces);
    // Edit mode moves the left edge in on plain items only; headers and footers keep the full
    // width.
    if (m_editMode && m_items->Item(index)->Purpose() == TListItemPurpose::None)
        box.setLeft(box.left() + kEditGlyphWidth);
    // Across a horizontal list the search box stands above the items.
    if (m_horizontal)
        box.setTop(box.top() + searchHeight());
    return box;
}

TListItemDrawable *TListViewBase::drawableAt(int index, const QPointF &local)
{
    RecalcHeightSums();
    const TListViewItem *item = m_items->Item(index);
    const QRectF box = drawablesRect(index);
    // Goes from the last drawable back, so where two overlap, the later one is found. Hidden ones
    // are passed over.
    for (int i = item->Count() - 1; i >= 0; --i) {
        TListItemDrawable *object = item->Object(i);
        if (object->Visible && object->PlaceIn(box).contains(local))
            return object;
    }
    return nullptr;
}

int TListViewBase::itemIndexAt(const QPointF &local)
{
    return FindItemByPosition(local.x(), local.y());
}

void TListViewBase::applySearchText(const QString &text)
{
    if (text.isEmpty()) {
        // A null filter shows the whole list again.
        m_items->SetFilter(nullptr);
        return;
    }
    const QString needle = text.toLower();
    // Lower case on both sides makes the search ignore case: "МОЛ" finds "Молоко". The text is
    // captured by value because the items keep the filter and use it again after this call.
    m_items->SetFilter([needle](const QString &itemText) { return itemText.toLower().contains(needle); });
}
