/*
 * Holds the template drawables and heights that new list items are built from. The Add methods put
 * a drawable into one of two template lists, and FillItem clones the matching list into an item
 * and then copies the item's own values into the clones named "Text", "Detail" and "Image". Height
 * changes are announced through OnHeightChanged, on which the list view lays itself out again.
 */
#include "ui/listview/listitemappearance.h"

#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listviewitem.h"

TListItemAppearance::TListItemAppearance()
{
    AddText(QStringLiteral("Text"));
    TListItemText *header = AddText(QStringLiteral("Text"), TListItemPurpose::Header);
    header->Font.setBold(true);
    // A header wider than its list (a side panel opened beside it) takes
    // the lines it needs (TListViewBase::headerSize); one held to a fixed
    // height ends in "…" rather than being cut through a letter at the edge.
    header->Trimming = TTextTrimming::Character;
}

// Defined here because the header only forward declares TListItemDrawable, and destroying the
// unique_ptr vectors needs the complete type.
TListItemAppearance::~TListItemAppearance() = default;

void TListItemAppearance::SetItemHeight(int height)
{
    setHeight(m_itemHeight, height);
}

void TListItemAppearance::SetHeaderHeight(int height)
{
    setHeight(m_headerHeight, height);
}

void TListItemAppearance::SetFooterHeight(int height)
{
    setHeight(m_footerHeight, height);
}

int TListItemAppearance::HeightFor(TListItemPurpose purpose) const
{
    switch (purpose) {
    case TListItemPurpose::Header: return m_headerHeight;
    case TListItemPurpose::Footer: return m_footerHeight;
    case TListItemPurpose::None: break;
    }
    // Plain items leave the switch by break and get their height here.
    return m_itemHeight;
}

TListItemText *TListItemAppearance::AddText(const QString &name, TListItemPurpose purpose)
{
    // The cast holds because add returns the very object it was given. The pointer stays valid
    // when the vector grows, since only the owning pointers move, but not after Clear.
    return static_cast<TListItemText *>(add(std::make_unique<TListItemText>(name), purpose));
}

TListItemImage *TListItemAppearance::AddImage(const QString &name, TListItemPurpose purpose)
{
    return static_cast<TListItemImage *>(add(std::make_unique<TListItemImage>(name), purpose));
}

TListItemTextButton *TListItemAppearance::AddTextButton(const QString &name, TListItemPurpose purpose)
{
    return static_cast<TListItemTextButton *>(add(std::make_unique<TListItemTextButton>(name), purpose));
}

TListItemDrawable *TListItemAppearance::Find(const QString &name, TListItemPurpose purpose) const
{
    // The first match wins, so a second drawable of the same name in one list cannot be reached by
    // name.
    for (const auto &object : objectsFor(purpose))
        if (object->Name == name)
            return object.get();
    return nullptr;
}

void TListItemAppearance::Clear(TListItemPurpose purpose)
{
    // Clearing for Header also empties the template of Footer, and the other way round. Items
    // already filled keep their clones.
    objectsFor(purpose).clear();
}

void TListItemAppearance::FillItem(TListViewItem &item) const
{
    // Throws away the item's previous drawables, so pointers to them and changes made to them are
    // lost.
    item.m_objects.clear();
    for (const auto &object : objectsFor(item.Purpose()))
        item.m_objects.push_back(object->Clone());
    if (auto text = item.Find<TListItemText>(QStringLiteral("Text")))
        text->Text = item.Text();
    if (auto detail = item.Find<TListItemText>(QStringLiteral("Detail")))
        detail->Text = item.Detail();
    if (auto image = item.Find<TListItemImage>(QStringLiteral("Image")))
        image->ImageIndex = item.ImageIndex();
}

TListItemAppearance::TObjects &TListItemAppearance::objectsFor(TListItemPurpose purpose)
{
    return purpose == TListItemPurpose::None ? m_itemObjects : m_headerObjects;
}

const TListItemAppearance::TObjects &TListItemAppearance::objectsFor(TListItemPurpose purpose) const
{
    return purpose == TListItemPurpose::None ? m_itemObjects : m_headerObjects;
}

TListItemDrawable *TListItemAppearance::add(std::unique_ptr<TListItemDrawable> object, TListItemPurpose purpose)
{
    TObjects &objects = objectsFor(purpose);
    objects.push_back(std::move(object));
    return objects.back().get();
}

void TListItemAppearance::setHeight(int &field, int height)
{
    // An unchanged height raises nothing, which spares the list a new layout.
    if (field == height)
        return;
    field = height;
    if (OnHeightChanged)
        OnHeightChanged();
}
