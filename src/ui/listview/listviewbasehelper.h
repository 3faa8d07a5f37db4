#pragma once

#include "ui/listview/listviewextrafields.h"

#include <memory>
#include <unordered_map>

class TListViewBase;

// The process-wide registry of the extra fields of every live list view.
class TListViewBaseHelper {
public:
    TListViewBaseHelper();
    ~TListViewBaseHelper();

    void Register(const TListViewBase *listView);
    void Unregister(const TListViewBase *listView);
    // Throws std::out_of_range for a list view that is not registered.
    TListViewExtraFields *GetExtraFields(const TListViewBase *listView) const;

private:
    std::unordered_map<const TListViewBase *, std::unique_ptr<TListViewExtraFields>> m_extraFields;
};

// The registry, created on first use; main thread only.
TListViewBaseHelper &ListViewHelper();
