#pragma once

// Per-list state kept beside the list view: whether its items changed since
// the search filter was last applied again.
class TListViewExtraFields {
public:
    bool AreItemsChanged = false;
};
