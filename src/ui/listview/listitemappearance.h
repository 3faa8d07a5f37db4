#pragma once

#include "ui/listview/listviewtypes.h"

#include <functional>
#include <memory>
#include <vector>

class QString;
class TListItemDrawable;
class TListItemImage;
class TListItemText;
class TListItemTextButton;
class TListViewItem;

// The look every new item starts with: its height and the drawables it gets
// (one template for plain items, one for headers and footers). By default a
// plain item has a text "Text" and a header a bold text "Text".
class TListItemAppearance {
public:
    TListItemAppearance();
    ~TListItemAppearance();
    TListItemAppearance(const TListItemAppearance &) = delete;
    TListItemAppearance &operator=(const TListItemAppearance &) = delete;

    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);
    int HeaderHeight() const { return m_headerHeight; }
    void SetHeaderHeight(int height);
    int FooterHeight() const { return m_footerHeight; }
    void SetFooterHeight(int height);
    int HeightFor(TListItemPurpose purpose) const;

    // Template drawables for items of the purpose (headers and footers share one).
    TListItemText *AddText(const QString &name, TListItemPurpose purpose = TListItemPurpose::None);
    TListItemImage *AddImage(const QString &name, TListItemPurpose purpose = TListItemPurpose::None);
    TListItemTextButton *AddTextButton(const QString &name, TListItemPurpose purpose = TListItemPurpose::None);
    TListItemDrawable *Find(const QString &name, TListItemPurpose purpose = TListItemPurpose::None) const;
    template <class T>
    T *FindT(const QString &name, TListItemPurpose purpose = TListItemPurpose::None) const
    {
        return dynamic_cast<T *>(Find(name, purpose));
    }
    void Clear(TListItemPurpose purpose = TListItemPurpose::None);

    // Gives the item copies of the template drawables of its purpose.
    void FillItem(TListViewItem &item) const;

    // Raised when a height changes.
    std::function<void()> OnHeightChanged;

private:
    using TObjects = std::vector<std::unique_ptr<TListItemDrawable>>;
    TObjects &objectsFor(TListItemPurpose purpose);
    const TObjects &objectsFor(TListItemPurpose purpose) const;
    TListItemDrawable *add(std::unique_ptr<TListItemDrawable> object, TListItemPurpose purpose);
    void setHeight(int &field, int height);

    int m_itemHeight = 44;
    int m_headerHeight = 32;
    int m_footerHeight = 32;
    TObjects m_itemObjects;
    TObjects m_headerObjects;
};
