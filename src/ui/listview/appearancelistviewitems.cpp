/*
 * Keeps the items in two lists: m_all owns them in order, and m_shown points to those the filter
 * lets through, which is what indexes address. Insertions and deletions update both lists before
 * notify tells the view, so a handler finds them in agreement. The appearance is borrowed and has
 * to outlive this object.
 */
#include "ui/listview/appearancelistviewitems.h"

#include "ui/listview/listitemappearance.h"
#include "ui/listview/listviewitem.h"

#include <algorithm>
#include <stdexcept>

TAppearanceListViewItems::TAppearanceListViewItems(const TListItemAppearance *appearance)
    : m_appearance(appearance)
{
}

TAppearanceListViewItems::~TAppearanceListViewItems()
{
    // Items must not report back while they go.
    for (auto &item : m_all)
        item->m_owner = nullptr;
}

TListViewItem *TAppearanceListViewItems::Add()
{
    return Insert(Count());
}

TListViewItem *TAppearanceListViewItems::Insert(int index)
{
    // Unlike Item, a bad index is pulled into range: -3 inserts first, 99 among 5 items appends.
    index = std::clamp(index, 0, Count());
    auto item = std::make_unique<TListViewItem>(this);
    fillFromAppearance(*item);
    TListViewItem *raw = item.get();

    auto allPos = m_all.end();
    if (index < Count()) {
        // Translates the shown index into a place in m_all. With A, B, C owned and B hidden,
        // Insert(1) goes before C and gives A, B, new, C.
        TListViewItem *before = m_shown[index];
        allPos = std::find_if(m_all.begin(), m_all.end(), [before](const auto &p) { return p.get() == before; });
    }
    m_all.insert(allPos, std::move(item));
    m_shown.insert(m_shown.begin() + index, raw);
    notify(TChange::Structure, index, +1);
    return raw;
}

void TAppearanceListViewItems::Delete(int index)
{
    TListViewItem *item = Item(index);
    m_shown.erase(m_shown.begin() + index);
    const auto it = std::find_if(m_all.begin(), m_all.end(), [item](const auto &p) { return p.get() == item; });
    // Keeps the item alive until the notification is over, since a handler may still hold its
    // pointer.
    std::unique_ptr<TListViewItem> gone = std::move(*it);
    m_all.erase(it);
    gone->m_owner = nullptr;
    notify(TChange::Structure, index, -1);
}

TListViewItem *TAppearanceListViewItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Индекс элемента списка вне допустимого диапазона");
    return m_shown[index];
}

void TAppearanceListViewItems::Clear()
{
    if (m_all.empty())
        return;
    // The raw pointers go before the items they point to are destroyed.
    m_shown.clear();
    for (auto &item : m_all)
        item->m_owner = nullptr;
    m_all.clear();
    notify(TChange::Structure, -1, 0);
}

int TAppearanceListViewItems::IndexOf(const TListViewItem *item) const
{
    // Compares addresses without touching the item, and gives -1 for one the filter hides.
    const auto it = std::find(m_shown.begin(), m_shown.end(), item);
    return it == m_shown.end() ? -1 : static_cast<int>(it - m_shown.begin());
}

void TAppearanceListViewItems::SetFilter(TFilterPredicate filter)
{
    m_filter = std::move(filter);
    rebuildShown();
}

void TAppearanceListViewItems::fillFromAppearance(TListViewItem &item) const
{
    if (m_appearance)
        m_appearance->FillItem(item);
}

void TAppearanceListViewItems::itemChanged(TListViewItem *item, bool sizeChanged)
{
    // No index: looking it up would make filling a long list quadratic.
    Q_UNUSED(item);
    notify(sizeChanged ? TChange::Size : TChange::Content, -1, 0);
}

void TAppearanceListViewItems::rebuildShown()
{
    m_shown.clear();
    m_shown.reserve(m_all.size());
    for (const auto &item : m_all)
        if (!m_filter || m_filter(item->Text()))
            m_shown.push_back(item.get());
    // Index -1 with delta 0 makes the view look up its selected item again, as positions may have
    // shifted.
    notify(TChange::Structure, -1, 0);
}

void TAppearanceListViewItems::notify(TChange change, int index, int delta)
{
    if (OnChanged)
        OnChanged(change, index, delta);
}
