/*
 * Maps each registered list view's address to one heap-allocated extra-fields object that the
 * registry owns. Pointers lent by GetExtraFields last until Unregister, or a second Register for
 * the same view, destroys that object.
 */
#include "ui/listview/listviewbasehelper.h"

#include <stdexcept>

TListViewBaseHelper::TListViewBaseHelper() = default;

TListViewBaseHelper::~TListViewBaseHelper() = default;

void TListViewBaseHelper::Register(const TListViewBase *listView)
{
    m_extraFields[listView] = std::make_unique<TListViewExtraFields>();
}

void TListViewBaseHelper::Unregister(const TListViewBase *listView)
{
    m_extraFields.erase(listView);
}

TListViewExtraFields *TListViewBaseHelper::GetExtraFields(const TListViewBase *listView) const
{
    const auto it = m_extraFields.find(listView);
    if (it == m_extraFields.end())
        throw std::out_of_range("Список не зарегистрирован");
    return it->second.get();
}

TListViewBaseHelper &ListViewHelper()
{
    static TListViewBaseHelper helper;
    return helper;
}
