#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TListItemAppearance;
class TListViewItem;

// The items of a list view. Indexes and Count address the items shown: all of
// them, or those the filter keeps. New items show until the filter is applied
// again (by SetFilter, or at the list's end of update).
class TAppearanceListViewItems {
public:
    using TFilterPredicate = std::function<bool(const QString &text)>;
    enum class TChange { Structure, Size, Content };

    explicit TAppearanceListViewItems(const TListItemAppearance *appearance);
    ~TAppearanceListViewItems();
    TAppearanceListViewItems(const TAppearanceListViewItems &) = delete;
    TAppearanceListViewItems &operator=(const TAppearanceListViewItems &) = delete;

    TListViewItem *Add();
    TListViewItem *Insert(int index);
    // Throw std::out_of_range for an index outside the items shown.
    void Delete(int index);
    TListViewItem *Item(int index) const;
    TListViewItem *operator[](int index) const { return Item(index); }
    void Clear();

    int Count() const { return static_cast<int>(m_shown.size()); }
    int IndexOf(const TListViewItem *item) const;
    int UnfilteredCount() const { return static_cast<int>(m_all.size()); }

    const TFilterPredicate &Filter() const { return m_filter; }
    void SetFilter(TFilterPredicate filter);

    // (change, index, delta): delta +1 inserted at index, -1 deleted at index,
    // 0 for a change of one item (index) or of all (index -1).
    std::function<void(TChange, int, int)> OnChanged;

private:
    friend class TListViewItem;
    void fillFromAppearance(TListViewItem &item) const;
    void itemChanged(TListViewItem *item, bool sizeChanged);
    void rebuildShown();
    void notify(TChange change, int index, int delta);

    const TListItemAppearance *m_appearance;
    std::vector<std::unique_ptr<TListViewItem>> m_all;
    std::vector<TListViewItem *> m_shown;
    TFilterPredicate m_filter;
};
