#pragma once

#include "ui/listview/listviewbase.h"

#include <QColor>
#include <QRgb>

// The list view that owns appearances and items: its own colour per item,
// overrides of the style's colours, the range of items in view and a clearing
// that deletes the items one by one.
class TAppearanceListView : public TListViewBase {
    Q_OBJECT

public:
    explicit TAppearanceListView(QWidget *parent = nullptr);

    void EndUpdate() override;

    // Item colours, kept in the item's data ("aUseCustomColor", "aCustomColor").
    // An index outside the items throws std::out_of_range.
    void SetCustomColorForItem(int AIndex, QRgb AColor);
    void SetDefaultColorForItem(int AIndex);
    bool IsCustomColorUsed(int AIndex) const;

    void SetColorItemSelected(QRgb color);
    void SetColorBackground(QRgb color);
    void SetColorItemFill(QRgb color);
    void SetColorItemFillAlt(QRgb color);
    void SetColorItemSeparator(QRgb color);
    void SetColorHeader(QRgb color);
    void SetColorText(QRgb color);
    void SetColorTextSelected(QRgb color);
    void SetColorTextDetail(QRgb color);
    void SetColorTextHeader(QRgb color);
    void SetColorTextHeaderShadow(QRgb color);
    void SetColorButtonText(QRgb color);
    void SetColorButtonTextPressed(QRgb color);
    void SetColorDeleteText(QRgb color);
    void SetColorDeleteTintColor(QRgb color);
    void SetColorDeleteTextPressed(QRgb color);
    void SetColorPullRefresh(QRgb color);
    void SetColorPullRefreshIndicator(QRgb color);
    void SetColorStretchGlow(QRgb color);

    int getFirstVisibleItemIndex() const { return m_topItemIndex; }
    int getVisibleCount() const;
    int getLastVisibleItemindex() const;

    void ItemsClearTrue();

    TItemEvent OnItemClick;

protected:
    void DoItemClick(TListViewItem *item) override;

private:
    void setColor(QColor &field, QRgb color);
};
