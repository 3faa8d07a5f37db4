#include "ui/listview/listviewitem.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"

#include <QImage>
#include <QPixmap>

TListViewItem::TListViewItem(TAppearanceListViewItems *owner)
    : m_owner(owner)
{
}

TListViewItem::~TListViewItem() = default;

void TListViewItem::SetText(const QString &text)
{
    m_text = text;
    applyToDrawable(QStringLiteral("Text"), text);
    changed(false);
}

void TListViewItem::SetDetail(const QString &detail)
{
    m_detail = detail;
    applyToDrawable(QStringLiteral("Detail"), detail);
    changed(false);
}

void TListViewItem::SetImageIndex(int index)
{
    m_imageIndex = index;
    applyToDrawable(QStringLiteral("Image"), index);
    changed(false);
}

void TListViewItem::SetPurpose(TListItemPurpose purpose)
{
    if (purpose == m_purpose)
        return;
    m_purpose = purpose;
    if (m_owner)
        m_owner->fillFromAppearance(*this);
    changed(true);
}

void TListViewItem::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    changed(true);
}

void TListViewItem::SetChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    changed(false);
}

int TListViewItem::Index() const
{
    return m_owner ? m_owner->IndexOf(this) : -1;
}

QVariant TListViewItem::Data(const QString &name) const
{
    const auto it = m_data.constFind(name);
    if (it != m_data.constEnd())
        return *it;
    if (auto text = Find<TListItemText>(name))
        return text->Text;
    if (auto button = Find<TListItemTextButton>(name))
        return button->Text;
    return QVariant();
}

void TListViewItem::SetData(const QString &name, const QVariant &value)
{
    if (name == QLatin1String("Text")) {
        m_data.insert(name, value);
        SetText(value.toString());
        return;
    }
    m_data.insert(name, value);
    applyToDrawable(name, value);
    changed(false);
}

TListItemDrawable *TListViewItem::Object(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_objects[index].get();
}

TListItemDrawable *TListViewItem::FindDrawable(const QString &name) const
{
    for (const auto &object : m_objects)
        if (object->Name == name)
            return object.get();
    return nullptr;
}

TListItemText *TListViewItem::AddText(const QString &name)
{
    return static_cast<TListItemText *>(AddObject(std::make_unique<TListItemText>(name)));
}

TListItemImage *TListViewItem::AddImage(const QString &name)
{
    return static_cast<TListItemImage *>(AddObject(std::make_unique<TListItemImage>(name)));
}

TListItemTextButton *TListViewItem::AddTextButton(const QString &name)
{
    return static_cast<TListItemTextButton *>(AddObject(std::make_unique<TListItemTextButton>(name)));
}

TListItemDrawable *TListViewItem::AddObject(std::unique_ptr<TListItemDrawable> object)
{
    m_objects.push_back(std::move(object));
    changed(false);
    return m_objects.back().get();
}

void TListViewItem::ClearObjects()
{
    m_objects.clear();
    changed(false);
}

void TListViewItem::Invalidate()
{
    changed(false);
}

void TListViewItem::applyToDrawable(const QString &name, const QVariant &value)
{
    TListItemDrawable *object = FindDrawable(name);
    if (!object)
        return;
    if (auto text = dynamic_cast<TListItemText *>(object)) {
        text->Text = value.toString();
    } else if (auto button = dynamic_cast<TListItemTextButton *>(object)) {
        button->Text = value.toString();
    } else if (auto image = dynamic_cast<TListItemImage *>(object)) {
        if (value.typeId() == QMetaType::QPixmap)
            image->Bitmap = value.value<QPixmap>();
        else if (value.typeId() == QMetaType::QImage)
            image->Bitmap = QPixmap::fromImage(value.value<QImage>());
        else
            image->ImageIndex = value.toInt();
    }
}

void TListViewItem::changed(bool sizeChanged)
{
    if (m_owner)
        m_owner->itemChanged(this, sizeChanged);
}
