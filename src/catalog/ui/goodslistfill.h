#pragma once

#include <functional>

class TListView;

// The lazy fill of a goods list as it is painted: rows come through addNext
// until eof() or until the last row reaches reserve pixels below the view,
// inside one update of the view. An exception of addNext ends the update and
// goes on to the caller.
void FillGoodsListToView(TListView *view, double reserve, const std::function<bool()> &eof,
                         const std::function<void()> &addNext);
