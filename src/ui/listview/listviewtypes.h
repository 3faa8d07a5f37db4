#pragma once

// Small value types shared by the list view's classes.

enum class TSwipeDirection { ToLeft, ToRight };

enum class TListItemPurpose { None, Header, Footer };

// What the current press does: undecided, scrolls the list, or swipes an item
// towards its delete button.
enum class TInternalDragMode { None, Drag, Swype };

enum class TListItemAlign { Leading, Center, Trailing };

// Work the list postpones to its next timer tick.
enum class TDelayedIncident { ChangeRepainted, Invalidate, SetItemIndex, ClickEvent };

struct TDelayedIncidentEntry {
    TDelayedIncident Incident = TDelayedIncident::Invalidate;
    int Data = 0;
};
