/*
 * Drives TListView with synthesised mouse, wheel and key events and checks which handlers run,
 * where the list scrolls and which item ends up selected, checked or deleted. A gesture is a
 * Press, some Moves and a Release sent to the viewport in that order, and Tap is the case without
 * movement. The coordinates rest on MakeList's default rows of 95 units, so y 50 lies in item 0
 * and y 150 in item 1. Release runs the list's postponed work before a test reads results, and
 * tests that fling also wait for the scroller to become idle.
 */
#include "listviewtestkit.h"
#include "kit/waitfor.h"

#include "ui/listview/listitemtextbutton.h"

#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>
#include <gtest/gtest.h>

using listviewkit::MakeList;
using listviewkit::Settle;

namespace {

// Counts every click notification of a list.
struct Clicks {
    int listItem = 0;
    int item = 0;
    int itemEx = 0;
    int column = 0;
    int lastColumn = 0;
    QString lastName;
    // Not owned here: it points at the object the list last reported and stays null until a click
    // arrives.
    TListItemDrawable *lastObject = nullptr;
    QPointF lastPos;

    // Assigns the handlers, replacing those set before on the same events. They capture this
    // object's address, so it must not move or go away while the list can still raise clicks.
    void Attach(TListView &list)
    {
        list.OnListItemClick = [this](QObject *, TListViewItem *) { ++listItem; };
        list.OnItemClick = [this](QObject *, TListViewItem *) { ++item; };
        list.OnItemClickEx = [this](QObject *, int, const QPointF &pos, TListItemDrawable *object) {
            ++itemEx;
            lastPos = pos;
            lastObject = object;
        };
        list.OnColumnClick = [this](QObject *, int c, double, double, TListViewItem *, const QString &name) {
            ++column;
            lastColumn = c;
            lastName = name;
        };
    }
};

void Press(TListView &list, QPoint at)
{
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
}

void Move(TListView &list, QPoint to)
{
    QTest::mouseMove(list.viewport(), to);
    QTest::qWait(20);   // kinetic scrolling follows the finger on its frame timer
}

// Clicks are raised as postponed work, so without Settle the expectations after a release would
// run before the handlers had been called.
void Release(TListView &list, QPoint at)
{
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    Settle();
}

void Tap(TListView &list, QPoint at)
{
    Press(list, at);
    Release(list, at);
}

// Processes events until the scroller is idle or the timeout passes. The ASSERT leaves only this
// helper, so after a timeout the calling test is marked failed but carries on.
void WaitUntilScrollStops(TListView &list)
{
    QTest::qWaitFor([&] { return list.getAniCalc()->state() == QScroller::Inactive; }, kit::WaitTimeoutMs);
    ASSERT_EQ(list.getAniCalc()->state(), QScroller::Inactive);
}

} // namespace

// All three handlers write to one vector, so the comparison checks their order as well as their
// number.
TEST(ListViewInput, TapRaisesClicksInOrder)
{
    auto list = MakeList(400, 300, 5);
    std::vector<QString> order;
    list->OnListItemClick = [&](QObject *, TListViewItem *) { order.push_back("list"); };
    list->OnItemClick = [&](QObject *, TListViewItem *) { order.push_back("item"); };
    QPointF pos;
    TListItemDrawable *object = nullptr;
    list->OnItemClickEx = [&](QObject *, int index, const QPointF &p, TListItemDrawable *o) {
        order.push_back("ex" + QString::number(index));
        pos = p;
        object = o;
    };
    Tap(*list, QPoint(120, 150));
    EXPECT_EQ(order, (std::vector<QString>{"list", "item", "ex1"}));
    EXPECT_EQ(list->ItemIndex(), 1);
    // The position is relative to the item: item 1 starts at y 95, so a tap at y 150 arrives as
    // 55, while x stays 120.
    EXPECT_EQ(pos, QPointF(120, 55));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name, "Text");
}

// A press may report one direction at most, however far the finger goes on, and a press that
// became a swipe must not also count as a click on an item, object or column.
TEST(ListViewInput, SwipeDirectionOncePerPressAndNoClick)
{
    auto list = MakeList(600, 300, 5);
    list->SetAutoColumns(true);
    // In column mode Tag is the number of tiles in the row, so item 0 gets two and the closing tap
    // at x 100 has a column to hit.
    list->Items()[0]->Tag = 2;
    list->SetCanSwipeDirection(true);
    std::vector<TSwipeDirection> swipes;
    list->OnSwipeDirection = [&](QObject *, TSwipeDirection d) { swipes.push_back(d); };
    Clicks clicks;
    clicks.Attach(*list);

    Press(*list, QPoint(300, 50));
    Move(*list, QPoint(250, 50));
    EXPECT_EQ(swipes, std::vector<TSwipeDirection>{TSwipeDirection::ToLeft});
    Move(*list, QPoint(100, 50));
    EXPECT_EQ(swipes.size(), 1u);
    Release(*list, QPoint(100, 50));
    // The list-wide click and the selection still happen on a swipe; only the more specific clicks
    // are withheld.
    EXPECT_EQ(clicks.listItem, 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(clicks.item, 0);
    EXPECT_EQ(clicks.itemEx, 0);
    EXPECT_EQ(clicks.column, 0);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);
    EXPECT_EQ(list->DeleteButtonIndex(), -1);

    // The next press starts afresh.
    Press(*list, QPoint(100, 150));
    Move(*list, QPoint(150, 150));
    Release(*list, QPoint(150, 150));
    EXPECT_EQ(swipes, (std::vector<TSwipeDirection>{TSwipeDirection::ToLeft, TSwipeDirection::ToRight}));
    EXPECT_EQ(clicks.item, 0);

    // A plain tap on the same list does raise them all.
    Tap(*list, QPoint(100, 50));
    EXPECT_EQ(clicks.item, 1);
    EXPECT_EQ(clicks.itemEx, 1);
    EXPECT_EQ(clicks.column, 1);
}

// With swiping on but no handler set, the sideways move is swallowed: it shows no delete button,
// and the later move down does not drag the list either. Twenty rows make the content taller than
// the view, so the zero position is not due to a lack of content.
TEST(ListViewInput, SwipeDirectionWithoutHandlerNeitherScrollsNorDeletes)
{
    auto list = MakeList(400, 300, 20);
    list->SetCanSwipeDirection(true);
    Clicks clicks;
    clicks.Attach(*list);
    Press(*list, QPoint(300, 50));
    Move(*list, QPoint(200, 50));
    Move(*list, QPoint(200, 120));
    Release(*list, QPoint(200, 120));
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);
    EXPECT_EQ(list->DeleteButtonIndex(), -1);
    // The click goes to the item under the finger at release: the press at y 50 was on item 0, the
    // release at y 120 falls in item 1, which covers 95 to 190.
    EXPECT_EQ(clicks.item, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST(ListViewInput, TapSelectionShownBeforeMoveStopsTheSwipe)
{
    auto list = MakeList(400, 300, 5);
    list->SetCanSwipeDirection(true);
    int swipes = 0;
    list->OnSwipeDirection = [&](QObject *, TSwipeDirection) { ++swipes; };
    Press(*list, QPoint(300, 50));
    // The finger is still down here. The selection appears after a delay, and once it is shown the
    // same press can no longer turn into a swipe.
    QTest::qWaitFor([&] { return list->ItemIndex() == 0; }, kit::WaitTimeoutMs);
    EXPECT_EQ(list->ItemIndex(), 0) << "the pressed item shows as selected";
    Move(*list, QPoint(200, 50));
    Release(*list, QPoint(200, 50));
    EXPECT_EQ(swipes, 0);
}

// A list offers no swipe delete unless its screen turns it on, and then
// removes an item only through the screen's own delete.
TEST(ListViewInput, SwipeDeleteIsOffUntilTheScreenGivesItsDelete)
{
    auto list = MakeList(400, 300, 5);
    EXPECT_FALSE(list->CanSwipeDelete());
    Press(*list, QPoint(300, 150));
    Move(*list, QPoint(240, 150));
    Release(*list, QPoint(240, 150));
    EXPECT_EQ(list->DeleteButtonIndex(), -1);
    list->SetCanSwipeDelete(true);   // on, without a delete of the screen
    Press(*list, QPoint(300, 150));
    Move(*list, QPoint(240, 150));
    Release(*list, QPoint(240, 150));
    ASSERT_EQ(list->DeleteButtonIndex(), 1);
    // The button shows and can be tapped, but with no OnDeleteItem handler the list keeps all five
    // items.
    Tap(*list, list->DeleteButtonRect().center().toPoint());
    EXPECT_EQ(list->ItemCount(), 5);
}

// Walks one list through a refused delete, an accepted one, a dismissed button and finally the
// feature switched off. The steps depend on each other, since the accepted delete shifts the later
// indexes.
TEST(ListViewInput, SwipeToDelete)
{
    auto list = MakeList(400, 300, 5);
    list->SetCanSwipeDelete(true);
    Clicks clicks;
    clicks.Attach(*list);
    std::vector<int> deleting, deleted;
    // Captured by reference, so changing it later alters the answer of the handler already
    // installed.
    bool allow = false;
    list->OnDeletingItem = [&](QObject *, int index, bool &can) {
        deleting.push_back(index);
        can = allow;
    };
    list->OnDeleteItem = [&](QObject *, int index) { deleted.push_back(index); };

    Press(*list, QPoint(300, 150));
    Move(*list, QPoint(240, 150));
    Release(*list, QPoint(240, 150));
    EXPECT_EQ(list->DeleteButtonIndex(), 1);
    EXPECT_EQ(clicks.listItem, 0);

    const QRectF button = list->DeleteButtonRect();
    EXPECT_EQ(button.right(), 400);
    Tap(*list, button.center().toPoint());
    EXPECT_EQ(deleting, std::vector<int>{1});
    // A refusal in OnDeletingItem stops the delete before OnDeleteItem is called, and the button
    // goes away all the same.
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->DeleteButtonIndex(), -1);

    allow = true;
    Press(*list, QPoint(300, 150));
    Move(*list, QPoint(240, 150));
    Release(*list, QPoint(240, 150));
    Tap(*list, list->DeleteButtonRect().center().toPoint());
    EXPECT_EQ(deleted, std::vector<int>{1});
    // The handler only records the index, so it is the list that takes the item out.
    EXPECT_EQ(list->ItemCount(), 4);
    // Tags were given in order of creation, so tag 2 at index 1 proves that the old item 1 went
    // and the next one moved up.
    EXPECT_EQ(list->Items()[1]->Tag, 2);

    // A tap elsewhere only hides the button.
    Press(*list, QPoint(300, 50));
    Move(*list, QPoint(200, 50));
    Release(*list, QPoint(200, 50));
    Tap(*list, QPoint(50, 150));
    EXPECT_EQ(list->DeleteButtonIndex(), -1);
    EXPECT_EQ(clicks.listItem, 0);
    EXPECT_EQ(list->ItemCount(), 4);

    list->SetCanSwipeDelete(false);
    Press(*list, QPoint(300, 50));
    Move(*list, QPoint(200, 50));
    Release(*list, QPoint(200, 50));
    EXPECT_EQ(list->DeleteButtonIndex(), -1);
}

TEST(ListViewInput, DragScrollsKineticallyWithinBounds)
{
    auto list = MakeList(400, 300, 50);
    Clicks clicks;
    clicks.Attach(*list);
    Press(*list, QPoint(200, 250));
    Move(*list, QPoint(200, 245));
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0) << "5 units do not start a drag";
    // Small steps let the scroller follow the finger: y runs 238, 215 and so on down to 100, a
    // travel of 150 from the press. The bounds below are loose because the start threshold and
    // frame timing affect the exact position.
    for (int y = 238; y >= 100; y -= 23)
        Move(*list, QPoint(200, y));
    EXPECT_GT(list->ScrollViewPos(), 100);
    EXPECT_LT(list->ScrollViewPos(), 160);
    EXPECT_TRUE(list->ScrollBar()->isVisible());
    Release(*list, QPoint(200, 100));
    WaitUntilScrollStops(*list);
    EXPECT_GE(list->ScrollViewPos(), 100);
    EXPECT_LE(list->ScrollViewPos(), list->MaxScrollPos());
    // Neither counter can be negative, so a zero sum means both are zero.
    EXPECT_EQ(clicks.listItem + clicks.itemEx, 0);
    EXPECT_EQ(list->ItemIndex(), -1);

    // Past the top the list stretches and springs back.
    list->SetScrollViewPos(0);
    int refreshes = 0;
    list->SetPullToRefresh(true);
    list->OnPullRefresh = [&](QObject *) { ++refreshes; };
    Press(*list, QPoint(200, 50));
    for (int y = 62; y <= 262; y += 25)
        Move(*list, QPoint(200, y));
    // Positions above the top are negative. The pull has to go beyond the refresh distance while
    // the finger is down, or the release would not ask for a refresh.
    EXPECT_LT(list->ScrollViewPos(), -TListViewBase::kPullRefreshDistance);
    Release(*list, QPoint(200, 262));
    EXPECT_EQ(refreshes, 1);
    WaitUntilScrollStops(*list);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);
}

// After a fling the list must come to rest with an item's edge at the top, not partway through a
// row.
TEST(ListViewInput, AutoPositionToItemAfterFling)
{
    auto list = MakeList(400, 300, 50);
    list->SetAutoPositionToItem(true);
    Press(*list, QPoint(200, 250));
    for (int y = 238; y >= 60; y -= 30)
        Move(*list, QPoint(200, y));
    Release(*list, QPoint(200, 60));
    WaitUntilScrollStops(*list);
    EXPECT_GT(list->ScrollViewPos(), 0);
    // Rows are 95 high, so a resting place on an item boundary is a multiple of 95, such as 190
    // for item 2.
    EXPECT_EQ(int(list->ScrollViewPos()) % 95, 0);
}

// Switching scrolling off has to block every route tried here: drag, wheel and scroll bar. The
// second half repeats wheel and bar with scrolling on, to show that those inputs do work.
TEST(ListViewInput, NothingMovesWhenScrollingIsOff)
{
    auto list = MakeList(400, 300, 50);
    list->SetCanScroll(false);
    Press(*list, QPoint(200, 250));
    for (int y = 238; y >= 60; y -= 30)
        Move(*list, QPoint(200, y));
    Release(*list, QPoint(200, 60));
    WaitUntilScrollStops(*list);
    // An angle delta of -120 is one wheel notch down, which moves the list by one row of 95.
    // sendEvent delivers at once and takes no ownership, so the same stack object can be sent
    // again below.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    list->ScrollBar()->setValue(500);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);

    list->SetCanScroll(true);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 95);
    list->ScrollBar()->setValue(500);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 500);
}

TEST(ListViewInput, KeysMoveTheSelection)
{
    auto list = MakeList(400, 300, 20);
    list->setFocus();
    QTest::keyClick(list.get(), Qt::Key_Down);
    // Nothing is selected at first, so the first Down picks item 0 instead of stepping past it.
    EXPECT_EQ(list->ItemIndex(), 0);
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(list->ItemIndex(), 0);
    QTest::keyClick(list.get(), Qt::Key_PageDown);   // three items fit before the far edge
    EXPECT_EQ(list->ItemIndex(), 3);
    QTest::keyClick(list.get(), Qt::Key_End);
    EXPECT_EQ(list->ItemIndex(), 19);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), list->MaxScrollPos());
    QTest::keyClick(list.get(), Qt::Key_Home);
    EXPECT_EQ(list->ItemIndex(), 0);

    bool seen = false;
    list->OnKeyDown = [&](QObject *, QKeyEvent *e, bool &handled) {
        seen = true;
        // Setting handled keeps the key from the list's own navigation, so Down leaves the
        // selection at item 0.
        handled = e->key() == Qt::Key_Down;
    };
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_TRUE(seen);
    EXPECT_EQ(list->ItemIndex(), 0);
}

TEST(ListViewInput, EditModeButtonsAndDoubleTap)
{
    // Starts empty so that the button is part of the appearance before the items are added.
    auto list = MakeList(400, 300, 0);
    TListItemTextButton *proto = list->ItemAppearance().AddTextButton("TextButton");
    proto->Width = 80;
    proto->Height = 40;
    proto->Align = TListItemAlign::Trailing;
    proto->VertAlign = TListItemAlign::Center;
    for (int i = 0; i < 3; ++i)
        list->Items().Add()->SetText(QString::number(i));
    Clicks clicks;
    clicks.Attach(*list);
    TListItemDrawable *pressedButton = nullptr;
    list->OnButtonClick = [&](QObject *, TListViewItem *, TListItemDrawable *object) { pressedButton = object; };

    // The button lies in the item's content box: 389 - 80 .. 389, centred.
    Tap(*list, QPoint(350, 47));
    // The tap at (350, 47) is inside the button, which spans x 309 to 389 and, centred in a 95
    // high row, about y 27 to 67.
    ASSERT_NE(pressedButton, nullptr);
    EXPECT_EQ(pressedButton->Name, "TextButton");
    EXPECT_EQ(clicks.itemEx, 1);
    EXPECT_EQ(clicks.lastObject, pressedButton);
    EXPECT_EQ(list->ItemIndex(), -1) << "a button does not select its item";

    list->SetEditMode(true);
    // In edit mode a tap on a row flips its check mark, so the second tap at the same place clears
    // it again.
    Tap(*list, QPoint(100, 140));
    EXPECT_TRUE(list->Items()[1]->Checked());
    Tap(*list, QPoint(100, 140));
    EXPECT_FALSE(list->Items()[1]->Checked());

    int doubles = 0;
    list->OnDblClick = [&](QObject *) { ++doubles; };
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, 240));
    Settle();
    EXPECT_EQ(doubles, 1);
}
