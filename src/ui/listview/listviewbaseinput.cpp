// Pointer, keyboard and kinetic scrolling of TListViewBase.
#include "ui/listview/listviewbase.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/listviewpainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScrollerProperties>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace LG = ListViewGeometry;

// Answers the two events by which QScroller drives a widget: ScrollPrepare asks for the geometry
// before a gesture, Scroll delivers each new position. Everything else goes to the base class.
bool TListViewBase::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ScrollPrepare: {
        auto *prepare = static_cast<QScrollPrepareEvent *>(e);
        // The sums are brought up to date before the maximum is read, so the scroller gets a range
        // that matches the current items.
        RecalcHeightSums();
        const double max = MaxScrollPos();
        prepare->setViewportSize(viewport()->size());
        // The cross axis gets an extent of 0, which leaves the scroller only one direction to move
        // in.
        prepare->setContentPosRange(m_horizontal ? QRectF(0, 0, max, 0) : QRectF(0, 0, 0, max));
        prepare->setContentPos(m_horizontal ? QPointF(m_scrollViewPos, 0) : QPointF(0, m_scrollViewPos));
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        auto *scroll = static_cast<QScrollEvent *>(e);
        // Overshoot is added to the content position, so a list pulled 30 beyond its start arrives
        // here as -30. Pull-to-refresh relies on these negative positions.
        scrollAnimationChanged(axisOf(scroll->contentPos() + scroll->overshootDistance()));
        return true;
    }
    default:
        return QAbstractScrollArea::event(e);
    }
}

void TListViewBase::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e);
    if (OnPainting)
        OnPainting(this);
    QPainter painter(viewport());
    TListViewPainter(*this, painter).PaintItems(1.0);
}

void TListViewBase::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    doResize();
}

// Starts a press and decides who owns it: a running fling, the visible delete button, a text
// button, or the item itself. mouseMoveEvent and mouseReleaseEvent then follow the fields set
// here.
void TListViewBase::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPointF pos = e->position();
    resetPress();
    m_pressed = true;
    m_mouseDownAt = pos;
    m_mouseClickPrev = pos;
    m_mouseClickDelta = QPointF();
    m_minPosInDrag = m_scrollViewPos;

    // A touch during a fling catches the list; it is no tap.
    if (m_scroller->state() == QScroller::Scrolling) {
        // Entering Drag at once sends the release down the drag branch, so catching the list
        // selects and clicks nothing.
        m_dragListMode = TInternalDragMode::Drag;
        feedScroller(QScroller::InputPress, pos);
        return;
    }
    // While the delete button shows, the whole press belongs to it. Returning before an item index
    // is recorded keeps this press from selecting or swiping a row.
    if (m_deleteButtonIndex >= 0) {
        if (DeleteButtonRect().contains(pos)) {
            m_pressOnDeleteButton = true;
        } else {
            m_pressOnlyHidesDeleteButton = true;
            m_deleteButtonIndex = -1;
            viewport()->update();
        }
        return;
    }

    const int index = itemIndexAt(pos);
    // Items with another purpose are not recorded as pressed, but m_pressed stays true, so a drag
    // that begins on them still scrolls the list.
    if (index < 0 || m_items->Item(index)->Purpose() != TListItemPurpose::None)
        return;
    m_pressedItemIndex = index;
    m_clickEventMousePos = pos - ItemRectInView(index, LocalRect(), 0).topLeft();
    // A press on a text button returns before the selection timer starts, so holding the button
    // does not select its row.
    if (auto *button = dynamic_cast<TListItemTextButton *>(drawableAt(index, pos))) {
        m_pressedButton = button;
        button->Pressed = true;
        viewport()->update();
        return;
    }
    if (m_allowSelection)
        m_tapSelectionTimer.start();
}

void TListViewBase::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed) {
        e->ignore();
        return;
    }
    const QPointF pos = e->position();
    if (m_pressOnDeleteButton || m_pressOnlyHidesDeleteButton || m_pressedButton)
        return;
    // The steps add up to the whole movement since the press, which is what DecideDrag measures
    // against its thresholds.
    m_mouseClickDelta += pos - m_mouseClickPrev;
    m_mouseClickPrev = pos;

    // Once a drag or swipe has begun, the mode holds until the release and no new decision is
    // taken.
    if (m_dragListMode == TInternalDragMode::Drag) {
        feedScroller(QScroller::InputMove, pos);
        return;
    }
    if (m_dragListMode == TInternalDragMode::Swype)
        return;

    switch (LG::DecideDrag(m_mouseClickDelta.x(), axisOf(m_mouseClickDelta), m_canSwipeDelete,
                           m_canSwipeDirection, m_tapSelectionApplied)) {
    case LG::TDragDecision::SwipeDirection:
        // The mode stays None after this swipe, so the flag is what limits the callback to one
        // call per press. Pressed at x 200 and now at 150, 200 > 190 gives ToLeft; now at 250, 200
        // > 290 fails and gives ToRight.
        if (OnSwipeDirection && !m_mouseClickSwipeEventSend) {
            m_mouseClickSwipeEventSend = true;
            OnSwipeDirection(this, m_mouseDownAt.x() > pos.x() + 40 ? TSwipeDirection::ToLeft
                                                                    : TSwipeDirection::ToRight);
        }
        break;
    case LG::TDragDecision::SwipeDelete:
        // A delete swipe needs a recorded item. The button itself appears only on release, when
        // m_deleteButtonIndex is set.
        if (m_pressedItemIndex >= 0) {
            m_dragListMode = TInternalDragMode::Swype;
            m_tapSelectionTimer.stop();
        }
        break;
    case LG::TDragDecision::Scroll:
        m_dragListMode = TInternalDragMode::Drag;
        m_tapSelectionTimer.stop();
        // The scroller is pressed at the current point, not where the finger went down, so the
        // distance spent on recognising the drag does not make the list jump.
        feedScroller(QScroller::InputPress, pos);
        break;
    case LG::TDragDecision::None:
        break;
    }
}

// Finishes the press in the order delete button, drag, swipe, tap. Callbacks for the delete
// button, pull-to-refresh, button and item run after resetPress, so they find no press in
// progress.
void TListViewBase::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_pressed) {
        e->ignore();
        return;
    }
    const QPointF pos = e->position();
    m_tapSelectionTimer.stop();

    if (m_pressOnlyHidesDeleteButton) {
        resetPress();
        return;
    }
    if (m_pressOnDeleteButton) {
        // Releasing outside the rectangle cancels the delete but leaves the button showing,
        // because resetPress does not touch m_deleteButtonIndex.
        const bool confirmed = DeleteButtonRect().contains(pos);
        resetPress();
        if (confirmed)
            confirmDelete();
        return;
    }
    if (m_dragListMode == TInternalDragMode::Drag) {
        feedScroller(QScroller::InputRelease, pos);
        // The farthest point of the drag counts, not the last one: a list pulled far enough and
        // then eased back still refreshes.
        const bool pulled = m_pullToRefresh && m_minPosInDrag <= -kPullRefreshDistance;
        resetPress();
        if (pulled && OnPullRefresh)
            OnPullRefresh(this);
        return;
    }
    if (m_dragListMode == TInternalDragMode::Swype) {
        m_deleteButtonIndex = m_pressedItemIndex;
        resetPress();
        viewport()->update();
        return;
    }

    // A tap.
    const bool swipeSent = m_mouseClickSwipeEventSend;
    // Copied because resetPress clears both fields before they are needed below.
    TListItemTextButton *pressedButton = m_pressedButton;
    const int index = itemIndexAt(pos);
    TListViewItem *item = index >= 0 ? m_items->Item(index) : nullptr;
    if (item && item->Purpose() == TListItemPurpose::None) {
        m_clickEventItemIndex = index;
        m_clickEventMousePos = pos - ItemRectInView(index, LocalRect(), 0).topLeft();
        m_clickEventControl = drawableAt(index, pos);
        if (pressedButton) {
            // A button click needs press and release on the same button; sliding off it clicks
            // neither the button nor the row.
            if (m_clickEventControl == pressedButton) {
                resetPress();
                if (OnButtonClick)
                    OnButtonClick(this, item, pressedButton);
                if (!swipeSent)
                    queueIncident(TDelayedIncident::ClickEvent);
            }
        } else {
            resetPress();
            if (m_editMode)
                item->SetChecked(!item->Checked());
            if (m_allowSelection)
                ApplyItemIndex(index, false, false);
            if (OnListItemClick)
                OnListItemClick(this, item);
            // The handler may have changed the items.
            if (!swipeSent && index < ItemCount() && m_items->Item(index) == item) {
                // Reached only if the same item still stands at the same index after
                // OnListItemClick, and no direction swipe was reported during this press.
                DoItemClick(item);
                queueIncident(TDelayedIncident::ClickEvent);
            }
        }
    }
    // Also ends presses released over no item, over an item with another purpose, or away from the
    // pressed button.
    resetPress();
}

// Qt sends this event in place of the second press. Without passing it on, m_pressed would stay
// false and the release that follows would be ignored.
void TListViewBase::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double tap; its release is a tap of its own.
    mousePressEvent(e);
    if (OnDblClick)
        OnDblClick(this);
}

void TListViewBase::wheelEvent(QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    const int steps = m_horizontal && delta.x() != 0 ? delta.x() : delta.y();
    if (steps == 0) {
        e->ignore();
        return;
    }
    // Qt reports 120 per wheel notch, so one notch moves the list by one item height. At position
    // 100 with items 44 high, +120 leads to 56, towards the start.
    SetScrollViewPos(m_scrollViewPos - steps / 120.0 * m_appearance->ItemHeight());
    e->accept();
}

// OnKeyDown sees the key first and can consume it. Keys not handled here are ignored, which lets
// Qt offer them to the parent widget.
void TListViewBase::keyPressEvent(QKeyEvent *e)
{
    if (OnKeyDown) {
        bool handled = false;
        OnKeyDown(this, e, handled);
        if (handled) {
            e->accept();
            return;
        }
    }
    const int count = ItemCount();
    int index = m_itemIndex;
    switch (e->key()) {
    case Qt::Key_Up:
        index = std::max(0, index - 1);
        break;
    case Qt::Key_Down:
        index = std::min(count - 1, index + 1);
        break;
    case Qt::Key_Home:
        index = 0;
        break;
    case Qt::Key_End:
        index = count - 1;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        RecalcHeightSums();
        const auto range = LG::RangeInView(m_heightSums, count, m_scrollViewPos, m_sideSpace, viewExtent(), true);
        // The step is the distance between the first and last item in view, at least 1. With items
        // 3 to 9 in view, Page Down goes from 4 to 10 and Page Up from 4 to 0.
        const int step = std::max(1, range.Last - range.First);
        index = e->key() == Qt::Key_PageDown ? std::min(count - 1, std::max(index, 0) + step)
                                             : std::max(0, index - step);
        break;
    }
    default:
        e->ignore();
        return;
    }
    // The index computed for an empty list is meaningless (End gives -1), so it is dropped before
    // it can be applied.
    if (count == 0) {
        e->ignore();
        return;
    }
    ApplyItemIndex(index, false, false);
    e->accept();
}

void TListViewBase::applyTapSelection()
{
    // Selection applies only while an item is still held and the press has not turned into a drag
    // or swipe.
    if (!m_pressed || m_dragListMode != TInternalDragMode::None || m_pressedItemIndex < 0)
        return;
    // Makes DecideDrag refuse swipes for the rest of this press; scrolling stays possible.
    m_tapSelectionApplied = true;
    ApplyItemIndex(m_pressedItemIndex, false, false);
    // The pressed tile shows its highlight at once.
    if (m_autoColumns)
        viewport()->update();
}

// Returns the press state to idle, at the start of a press as well as at its end.
// m_deleteButtonIndex is left alone, so the delete button outlives the swipe that revealed it.
void TListViewBase::resetPress()
{
    // The button's own flag must be cleared through the pointer before the pointer is dropped, or
    // it would stay drawn as pressed.
    if (m_pressedButton) {
        m_pressedButton->Pressed = false;
        viewport()->update();
    }
    m_pressed = false;
    m_dragListMode = TInternalDragMode::None;
    m_pressedItemIndex = -1;
    m_pressedButton = nullptr;
    m_pressOnDeleteButton = false;
    m_pressOnlyHidesDeleteButton = false;
    m_tapSelectionApplied = false;
    m_mouseClickSwipeEventSend = false;
    m_tapSelectionTimer.stop();
}

void TListViewBase::confirmDelete()
{
    const int index = m_deleteButtonIndex;
    // The button is hidden before the handler is asked, so it disappears even when the delete is
    // refused.
    m_deleteButtonIndex = -1;
    viewport()->update();
    if (index < 0 || index >= ItemCount())
        return;
    // The item goes only when the screen's own delete took its data away:
    // a list never hides a row that its screen still holds.
    if (!OnDeletingItem)
        return;
    bool canDelete = true;
    OnDeletingItem(this, index, canDelete);
    // The bounds are checked again because the handler may have shortened the list.
    if (!canDelete || index >= ItemCount())
        return;
    m_items->Delete(index);
    if (OnDeleteItem)
        OnDeleteItem(this, index);
}

void TListViewBase::updateScrollerProperties()
{
    QScrollerProperties properties = m_scroller->scrollerProperties();
    // The press handling has already decided that this is a drag.
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.0);
    // Always-on overshoot works even when the content fits the view, so a short list can still be
    // pulled to refresh. The policies follow m_horizontal and have to be set again when it
    // changes.
    const QVariant on = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn);
    const QVariant off = QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, m_horizontal ? off : on);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, m_horizontal ? on : off);
    m_scroller->setScrollerProperties(properties);
}

void TListViewBase::feedScroller(QScroller::Input input, const QPointF &pos)
{
    // The scroller derives its speed from these timestamps, so press, move and release must all be
    // timed by the same clock.
    m_scroller->handleInput(input, viewport()->mapTo(this, pos), m_clock.elapsed());
}

void TListViewBase::scrollerStateChanged(QScroller::State state)
{
    switch (state) {
    case QScroller::Dragging:
    case QScroller::Scrolling:
        // Dragging usually passes into Scrolling; the flag makes the start run once for the whole
        // movement.
        if (!m_scrollingActive)
            scrollAnimationStarted();
        break;
    case QScroller::Inactive:
        scrollAnimationStopped();
        break;
    case QScroller::Pressed:
        break;
    }
}

void TListViewBase::scrollAnimationStarted()
{
    m_scrollingActive = true;
    SyncScrollBar();
}

void TListViewBase::scrollAnimationChanged(double newPos)
{
    MoveScrollPos(newPos);
    // Measured only while the finger drags, so a fling that overshoots the start does not count as
    // a pull.
    if (m_pressed && m_dragListMode == TInternalDragMode::Drag)
        m_minPosInDrag = std::min(m_minPosInDrag, m_scrollViewPos);
    SyncScrollBar();
}

void TListViewBase::scrollAnimationStopped()
{
    // Read before it is cleared: a press that ended without any scrolling also reports Inactive
    // and must not move the list.
    const bool wasActive = m_scrollingActive;
    m_scrollingActive = false;
    const double scale = devicePixelRatioF();
    // The list comes to rest on its top item or on a whole device pixel: at scale 2, 10.3 becomes
    // 21 / 2 = 10.5. The scale test keeps the division away from zero.
    if (wasActive && scale > 0.0001) {
        if (m_autoPositionToItem)
            ScrollTo(m_topItemIndex);
        else
            SetScrollViewPos(std::round(m_scrollViewPos * scale) / scale);
    }
    SyncScrollBar();
}
