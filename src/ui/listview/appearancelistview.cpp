/*
 * Adds colours, a visible range and item clearing on top of TListViewBase. The colour setters
 * write the list's own copy of the style through setColor, which also schedules a repaint. Some
 * also write the appearance's template drawables, which reach an item only when it is filled from
 * them. EndUpdate puts the search filter back in force after a batch, relying on the
 * AreItemsChanged flag that the base raises on structural changes.
 */
#include "ui/listview/appearancelistview.h"

#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listitemtextbutton.h"
#include "ui/listview/listviewbasehelper.h"
#include "ui/listview/listviewitem.h"

#include <algorithm>

TAppearanceListView::TAppearanceListView(QWidget *parent)
    : TListViewBase(parent)
{
    m_transparentSeparator = false;
    m_transparentItems = false;
    m_autoPositionToItem = false;
    m_separatorLeftOffset = 0;
    m_separatorRightOffset = 0;
    m_makeSelectedItemVisible = true;
    m_showScrollBar = true;
    SyncScrollBar();
    // Has to follow SyncScrollBar, which ends by computing m_topItemIndex itself; set earlier, the
    // -1 would be overwritten.
    m_topItemIndex = -1;
}

void TAppearanceListView::EndUpdate()
{
    // The base call lowers the update counter, so IsUpdating below tells whether this was the
    // outermost EndUpdate.
    TListViewBase::EndUpdate();
    if (IsUpdating())
        return;
    // Items added or changed in the batch go through a search filter set before it.
    TListViewExtraFields *extra = ListViewHelper().GetExtraFields(this);
    if (!extra->AreItemsChanged)
        return;
    extra->AreItemsChanged = false;
    if (auto filter = Items().Filter()) {
        // SetFilter rebuilds the shown items and reports a structural change, which raises
        // AreItemsChanged again. That is why the flag is cleared once more afterwards; otherwise
        // the next EndUpdate would filter again with nothing changed.
        Items().SetFilter(filter);
        extra->AreItemsChanged = false;
    }
}

void TAppearanceListView::SetCustomColorForItem(int AIndex, QRgb AColor)
{
    TListViewItem *item = Items().Item(AIndex);
    item->SetData(QStringLiteral("aUseCustomColor"), true);
    item->SetData(QStringLiteral("aCustomColor"), static_cast<uint>(AColor));
    viewport()->update();
}

void TAppearanceListView::SetDefaultColorForItem(int AIndex)
{
    // Only the flag is lowered; the colour stored under "aCustomColor" stays in the item's data.
    Items().Item(AIndex)->SetData(QStringLiteral("aUseCustomColor"), false);
    viewport()->update();
}

bool TAppearanceListView::IsCustomColorUsed(int AIndex) const
{
    return Items().Item(AIndex)->Data(QStringLiteral("aUseCustomColor")).toBool();
}

void TAppearanceListView::setColor(QColor &field, QRgb color)
{
    // fromRgba keeps the alpha of the value, so 0x80FF0000 gives a half transparent red; the
    // QColor constructor taking a QRgb would make it opaque.
    field = QColor::fromRgba(color);
    viewport()->update();
}

void TAppearanceListView::SetColorItemSelected(QRgb color)
{
    // Drops the selection object ApplyStyle took from the style. A later ApplyStyle brings it back
    // and replaces the colour set here.
    m_selectionStyleImage.reset();
    setColor(m_style.Selection, color);
}

void TAppearanceListView::SetColorBackground(QRgb color)
{
    setColor(m_style.Background, color);
}

void TAppearanceListView::SetColorItemFill(QRgb color)
{
    setColor(m_style.ItemFill, color);
}

void TAppearanceListView::SetColorItemFillAlt(QRgb color)
{
    setColor(m_style.ItemFillAlt, color);
}

void TAppearanceListView::SetColorItemSeparator(QRgb color)
{
    setColor(m_style.Separator, color);
}

void TAppearanceListView::SetColorHeader(QRgb color)
{
    m_headerStyleImage.reset();
    setColor(m_style.Header, color);
}

void TAppearanceListView::SetColorText(QRgb color)
{
    // Changes the template only. Items hold clones of it, so those filled earlier keep the
    // TextColor they have.
    if (auto text = ItemAppearance().FindT<TListItemText>(QStringLiteral("Text")))
        text->TextColor = QColor::fromRgba(color);
    setColor(m_style.DefaultText, color);
}

void TAppearanceListView::SetColorTextSelected(QRgb color)
{
    setColor(m_style.DefaultTextSelected, color);
}

void TAppearanceListView::SetColorTextDetail(QRgb color)
{
    if (auto text = ItemAppearance().FindT<TListItemText>(QStringLiteral("Detail")))
        text->TextColor = QColor::fromRgba(color);
    setColor(m_style.DetailText, color);
}

void TAppearanceListView::SetColorTextHeader(QRgb color)
{
    if (auto text = ItemAppearance().FindT<TListItemText>(QStringLiteral("Text"), TListItemPurpose::Header))
        text->TextColor = QColor::fromRgba(color);
    setColor(m_style.HeaderText, color);
}

void TAppearanceListView::SetColorTextHeaderShadow(QRgb color)
{
    setColor(m_style.HeaderTextShadow, color);
}

void TAppearanceListView::SetColorButtonText(QRgb color)
{
    // Removes the entry under the name that TListItemTextButton::Paint asks the style for when it
    // draws a face behind the text.
    m_style.Objects.remove(QStringLiteral("button"));
    if (auto button = ItemAppearance().FindT<TListItemTextButton>(QStringLiteral("TextButton")))
        button->TextColor = QColor::fromRgba(color);
    setColor(m_style.ButtonText, color);
}

void TAppearanceListView::SetColorButtonTextPressed(QRgb color)
{
    setColor(m_style.ButtonTextPressed, color);
}

void TAppearanceListView::SetColorDeleteText(QRgb color)
{
    setColor(m_style.DeleteButtonText, color);
}

void TAppearanceListView::SetColorDeleteTintColor(QRgb color)
{
    setColor(m_style.DeleteButtonTint, color);
}

void TAppearanceListView::SetColorDeleteTextPressed(QRgb color)
{
    setColor(m_style.DeleteButtonTextPressed, color);
}

void TAppearanceListView::SetColorPullRefresh(QRgb color)
{
    setColor(m_style.PullRefreshStroke, color);
}

void TAppearanceListView::SetColorPullRefreshIndicator(QRgb color)
{
    setColor(m_style.PullRefreshIndicator, color);
}

void TAppearanceListView::SetColorStretchGlow(QRgb color)
{
    setColor(m_style.ScrollingStretchGlow, color);
}

int TAppearanceListView::getVisibleCount() const
{
    // Counts by the appearance's plain item height, so headers and items with a height of their
    // own make the result an estimate.
    const double extent = Horizontal() ? width() : height();
    return ListViewGeometry::VisibleCount(extent, ItemAppearance().ItemHeight());
}

int TAppearanceListView::getLastVisibleItemindex() const
{
    // Capped at the last item: first 5 plus 10 visible gives 15, but a list of 12 answers 11. For
    // an empty list the cap is -1.
    return std::min(getFirstVisibleItemIndex() + getVisibleCount(), ItemCount() - 1);
}

void TAppearanceListView::ItemsClearTrue()
{
    // Scrolls back while the items still exist. Each Delete below then reports its own removal, so
    // OnItemsChange is raised once per shown item.
    SetScrollViewPos(0);
    while (Items().Count() > 0)
        Items().Delete(0);
    // Items the search filter hides go too.
    Items().Clear();
}

void TAppearanceListView::DoItemClick(TListViewItem *item)
{
    if (OnItemClick)
        OnItemClick(this, item);
}
