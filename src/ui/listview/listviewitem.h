#pragma once

#include "ui/listview/listviewtypes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TAppearanceListViewItems;
class TListItemDrawable;
class TListItemImage;
class TListItemText;
class TListItemTextButton;

// One entry of a list view: a plain item, a header or a footer, with its tag,
// named values and named drawables. In column mode one item is a row of tiles
// whose Tag holds the number of tiles.
class TListViewItem {
public:
    explicit TListViewItem(TAppearanceListViewItems *owner);
    ~TListViewItem();
    TListViewItem(const TListViewItem &) = delete;
    TListViewItem &operator=(const TListViewItem &) = delete;

    int Tag = 0;

    // Text, Detail and ImageIndex also fill the drawables "Text", "Detail" and
    // "Image" when the item has them. The search filter reads Text.
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    QString Detail() const { return m_detail; }
    void SetDetail(const QString &detail);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);

    // A change of purpose takes the drawables of the matching appearance.
    TListItemPurpose Purpose() const { return m_purpose; }
    void SetPurpose(TListItemPurpose purpose);
    // The header a plain item belongs to (-1 for none); a header's own index.
    int HeaderRef() const { return m_headerRef; }

    // Own size along the scroll axis; 0 takes the appearance's height.
    int Height() const { return m_height; }
    void SetHeight(int height);

    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);

    // Position among the items shown; -1 while the filter hides the item.
    int Index() const;

    // Named values. A value stored under a drawable's name also fills it:
    // text for texts and buttons, an image index or a picture for images.
    QVariant Data(const QString &name) const;
    void SetData(const QString &name, const QVariant &value);
    bool HasData(const QString &name) const { return m_data.contains(name); }

    // Drawables in paint order.
    int Count() const { return static_cast<int>(m_objects.size()); }
    TListItemDrawable *Object(int index) const;
    TListItemDrawable *FindDrawable(const QString &name) const;
    template <class T>
    T *Find(const QString &name) const { return dynamic_cast<T *>(FindDrawable(name)); }
    TListItemText *AddText(const QString &name);
    TListItemImage *AddImage(const QString &name);
    TListItemTextButton *AddTextButton(const QString &name);
    TListItemDrawable *AddObject(std::unique_ptr<TListItemDrawable> object);
    void ClearObjects();

    // Repaints the list after drawables were changed directly.
    void Invalidate();

private:
    friend class TAppearanceListViewItems;
    friend class TListViewBase;
    friend class TListItemAppearance;

    void applyToDrawable(const QString &name, const QVariant &value);
    void changed(bool sizeChanged);

    TAppearanceListViewItems *m_owner;
    QString m_text;
    QString m_detail;
    int m_imageIndex = -1;
    TListItemPurpose m_purpose = TListItemPurpose::None;
    int m_height = 0;
    int m_headerRef = -1;
    bool m_checked = false;
    QHash<QString, QVariant> m_data;
    std::vector<std::unique_ptr<TListItemDrawable>> m_objects;
    // The list's layout round in which OnUpdateObjects last ran for the item.
    quint64 m_layoutRound = 0;
};
