/*
 * Pulls rows through the callbacks one call at a time, measuring the last row again after each.
 */
#include "catalog/ui/goodslistfill.h"

#include "ui/listview/listview.h"

void FillGoodsListToView(TListView *view, double reserve, const std::function<bool()> &eof,
                         const std::function<void()> &addNext)
{
    const double limit = view->LocalRect().height() + reserve;
    auto lastBottom = [view] {
        const int count = view->ItemCount();
        return count == 0 ? -1.0 : view->GetItemRect(count - 1).bottom();
    };
    view->BeginUpdate();
    try {
        // An addNext that adds no row leaves the bottom unchanged, so the loop asks again.
        while (!eof() && lastBottom() <= limit)
            addNext();
    } catch (...) {
        view->EndUpdate();
        throw;
    }
    view->EndUpdate();
}
