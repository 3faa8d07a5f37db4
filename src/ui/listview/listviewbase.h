#pragma once

#include "ui/listview/listviewgeometry.h"
#include "ui/listview/listviewstyle.h"
#include "ui/listview/listviewstyleobject.h"
#include "ui/listview/listviewtypes.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QScroller>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFont;
class QKeyEvent;
class QLineEdit;
class QScrollBar;
class TAppearanceListViewItems;
class TListItemAppearance;
class TListItemDrawable;
class TListItemText;
class TListItemTextButton;
class TListViewItem;

// The list control of every screen: items laid out along a scroll axis (Y, or
// X when Horizontal), kinetic touch scrolling with elastic ends, an overlay
// scroll bar, selection, edit mode with check glyphs, swipe-to-delete,
// pull-to-refresh, a search box, and a column mode in which each item is a row
// of tiles. Events are plain callbacks; an unset one is not raised. Sender is
// always the list.
class TListViewBase : public QAbstractScrollArea {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TColumnClick = std::function<void(QObject *Sender, int Column, double X, double Y,
                                            TListViewItem *AItem, const QString &DrawebleName)>;
    using TScrollEnd = std::function<void(QObject *Sender)>;
    using TSwipeDirectionEvent = std::function<void(QObject *Sender, TSwipeDirection Direction)>;
    using TItemEvent = std::function<void(QObject *Sender, TListViewItem *AItem)>;
    using TItemClickEx = std::function<void(QObject *Sender, int ItemIndex, const QPointF &LocalClickPos,
                                            TListItemDrawable *ItemObject)>;
    using TButtonClick = std::function<void(QObject *Sender, TListViewItem *AItem, TListItemDrawable *AObject)>;
    using TDeletingItem = std::function<void(QObject *Sender, int AIndex, bool &ACanDelete)>;
    using TDeleteItem = std::function<void(QObject *Sender, int AIndex)>;
    using TKeyDown = std::function<void(QObject *Sender, QKeyEvent *Event, bool &Handled)>;

    explicit TListViewBase(QWidget *parent = nullptr);
    ~TListViewBase() override;

    // Items, their look and the pictures image drawables refer to by index.
    TAppearanceListViewItems &Items() const { return *m_items; }
    int ItemCount() const;
    TListItemAppearance &ItemAppearance() const { return *m_appearance; }
    const QList<QIcon> &Images() const { return m_images; }
    void SetImages(const QList<QIcon> &images);

    // Batch changes; at the outermost end a set search filter is applied again.
    void BeginUpdate();
    virtual void EndUpdate();
    bool IsUpdating() const { return m_updateCount > 0; }

    // Selection (-1: none).
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    TListViewItem *Selected() const;
    bool AllowSelection() const { return m_allowSelection; }
    void SetAllowSelection(bool value);
    bool AlternatingColors() const { return m_alternatingColors; }
    void SetAlternatingColors(bool value);
    bool EditMode() const { return m_editMode; }
    void SetEditMode(bool value);
    bool CanSwipeDelete() const { return m_canSwipeDelete; }
    void SetCanSwipeDelete(bool value);
    QString DeleteButtonText() const { return m_deleteButtonText; }
    void SetDeleteButtonText(const QString &text);
    bool PullToRefresh() const { return m_pullToRefresh; }
    void SetPullToRefresh(bool value);
    bool SearchVisible() const { return m_searchVisible; }
    void SetSearchVisible(bool value);
    QLineEdit *SearchBox() const { return m_searchEdit; }
    void SearchBoxClear();

    // Column (tile) mode.
    bool AutoColumns() const { return m_autoColumns; }
    void SetAutoColumns(bool value);
    double ColumnWidth() const { return m_columnWidth; }
    void SetColumnWidth(double value);
    int Columns() const { return m_columns; }
    int ColumnOffset() const { return m_marg; }

    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool value);
    bool ShowScrollBar() const { return m_showScrollBar; }
    void SetShowScrollBar(bool value);
    bool CanScroll() const { return m_canScroll; }
    void SetCanScroll(bool value);
    int OffsetTop() const { return m_topOffset; }
    void SetOffsetTop(int value);
    int OffsetBottom() const { return m_bottomOffset; }
    void SetOffsetBottom(int value);
    int ItemBottomOffset() const { return m_itemBottomOffset; }
    void SetItemBottomOffset(int value);
    double SeparatorLeftOffset() const { return m_separatorLeftOffset; }
    void SetSeparatorLeftOffset(double value);
    double SeparatorRightOffset() const { return m_separatorRightOffset; }
    void SetSeparatorRightOffset(double value);
    bool TransparentItems() const { return m_transparentItems; }
    void SetTransparentItems(bool value);
    bool TransparentSeparators() const { return m_transparentSeparator; }
    void SetTransparentSeparators(bool value);
    bool TransparentHeaders() const { return m_transparentHeaders; }
    void SetTransparentHeaders(bool value);
    bool ShowFirstSeparator() const { return m_showFirstSeparator; }
    void SetShowFirstSeparator(bool value) { m_showFirstSeparator = value; }
    bool ShowLastSeparator() const { return m_showLastSeparator; }
    void SetShowLastSeparator(bool value) { m_showLastSeparator = value; }
    bool AutoPositionToItem() const { return m_autoPositionToItem; }
    void SetAutoPositionToItem(bool value) { m_autoPositionToItem = value; }
    bool MakeSelectedItemVisible() const { return m_makeSelectedItemVisible; }
    void SetMakeSelectedItemVisible(bool value) { m_makeSelectedItemVisible = value; }
    bool CanSwipeDirection() const { return m_canSwipeDirection; }
    void SetCanSwipeDirection(bool value) { m_canSwipeDirection = value; }

    // The rows a screen whose work is this list opens with room for (0: none
    // asked); the size hint holds them as they are drawn (RowsHeight).
    int OpenRows() const { return m_openRows; }
    void SetOpenRows(int rows);
    QSize sizeHint() const override;
    // The height the list's first rows take as drawn, the gaps between them
    // included.
    int RowsHeight(int rows) const;

    int SideSpace() const { return m_sideSpace; }
    void SetSideSpace(int value);
    QMarginsF ItemSpaces() const { return m_itemSpaces; }
    void SetItemSpaces(const QMarginsF &value);

    // The scroll position along the axis. Writing it holds it between 0 and
    // MaxScrollPos and moves there.
    double ScrollViewPos() const { return m_scrollViewPos; }
    void SetScrollViewPos(double value);

    // Layout along the scroll axis.
    void RecalcHeightSums();
    QRectF ItemRectInView(int index, const QRectF &localRect, int inset) const;
    int MaxScrollPos() const;
    int ItemAtPosition(int position);
    void UpdateTopItemIndex();
    QRectF LocalRect() const;
    const std::vector<int> &HeightSums() const { return m_heightSums; }
    int MaxKnownHeight() const { return m_maxKnownHeight; }

    void ScrollTo(int itemIndex);
    QRectF GetItemRect(int itemIndex);
    int FindItemByPosition(double x, double y);
    void RebuildOrientation();
    int getHeightByIndex(int index);
    int getItemTextHeight(const TListItemText *text, double width) const;
    int getItemTextButtonHeight(const TListItemTextButton *button, double width) const;
    int getItemTextWidth(const TListItemText *text) const;
    int getItemTextButtonWidth(const TListItemTextButton *button) const;
    double GetScrollWidth() const { return kScrollBarThickness; }
    QScroller *getAniCalc() const { return m_scroller; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }

    // The one path by which the position changes (property, bar, animation).
    void MoveScrollPos(double newPos);
    void SyncScrollBar();
    void HandleIncident(const TDelayedIncidentEntry &entry);
    void ApplyItemIndex(int index, bool noSelect, bool noFade);

    // The style's colours and objects; a style change replaces every override.
    void ApplyStyle(const TListViewStyle &style);
    const TListViewStyle &Style() const { return m_style; }

    // Swipe-to-delete: the item whose delete button shows, -1 for none.
    int DeleteButtonIndex() const { return m_deleteButtonIndex; }
    QRectF DeleteButtonRect() const;

    TColumnClick OnColumnClick;
    TScrollEnd OnScrollEnd;
    TSwipeDirectionEvent OnSwipeDirection;
    TNotifyEvent OnScrollViewChange;
    TNotifyEvent OnChange;              // the selection changed
    TNotifyEvent OnPainting;            // before every paint; lists fill lazily here
    TItemEvent OnUpdateObjects;         // an item is laid out (new, or the list resized)
    TItemEvent OnListItemClick;         // every tap on an item, swipes included
    TItemClickEx OnItemClickEx;
    TButtonClick OnButtonClick;
    TDeletingItem OnDeletingItem;
    TDeleteItem OnDeleteItem;
    TNotifyEvent OnPullRefresh;
    TNotifyEvent OnItemsChange;
    TNotifyEvent OnDblClick;
    TKeyDown OnKeyDown;

    static constexpr int kScrollBarThickness = 16;
    static constexpr int kEditGlyphWidth = 40;
    static constexpr int kSearchBoxHeight = 40;
    static constexpr double kPullRefreshDistance = 64;
    static constexpr double kDeleteButtonWidth = 110;
    static constexpr int kTapSelectionDelay = 100;

protected:
    // A tap that raised no swipe event; the appearance list raises OnItemClick.
    virtual void DoItemClick(TListViewItem *item);

    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    // Set by the appearance list view's constructor.
    int m_topItemIndex = 0;
    bool m_showScrollBar = false;
    bool m_makeSelectedItemVisible = false;
    bool m_autoPositionToItem = false;
    bool m_transparentItems = false;
    bool m_transparentSeparator = false;
    double m_separatorLeftOffset = 0;
    double m_separatorRightOffset = 0;

    // Effective style values, written by the style lookup and the colour overrides.
    TListViewStyle m_style;
    std::optional<TListViewStyleObject> m_itemBoxLight;
    std::optional<TListViewStyleObject> m_selectionStyleImage;
    std::optional<TListViewStyleObject> m_headerStyleImage;

private:
    friend class TListViewPainter;

    int m_openRows = 0;

    void doResize();
    void relayout();
    void itemsChanged(int change, int index, int delta);
    void rebuildSizes();
    int headerSize(TListViewItem *item, int size);
    int sizeOf(int index) const;
    double viewExtent() const;
    double axisOf(const QPointF &p) const { return m_horizontal ? p.x() : p.y(); }
    int searchHeight() const;
    void placeChildren();
    void queueIncident(TDelayedIncident incident, int data = 0);
    void processIncidents();
    void runClickEvent();
    void scrollAnimationStarted();
    void scrollAnimationChanged(double newPos);
    void scrollAnimationStopped();
    void scrollerStateChanged(QScroller::State state);
    void updateScrollerProperties();
    void feedScroller(QScroller::Input input, const QPointF &pos);
    void applyTapSelection();
    void resetPress();
    int itemIndexAt(const QPointF &local);
    TListItemDrawable *drawableAt(int index, const QPointF &local);
    QRectF drawablesRect(int index) const;
    void updateItemObjects(int first, int last);
    void confirmDelete();
    void applySearchText(const QString &text);
    int measuredHeight(const QString &text, const QFont &font, bool wordWrap, double ownHeight, double width) const;
    int measuredWidth(const QString &text, const QFont &font, bool wordWrap, double ownHeight) const;

    std::unique_ptr<TListItemAppearance> m_appearance;
    std::unique_ptr<TAppearanceListViewItems> m_items;
    QList<QIcon> m_images;
    int m_updateCount = 0;
    bool m_needsScrollingLimitsUpdate = false;

    int m_itemIndex = -1;
    TListViewItem *m_selectedItem = nullptr;
    bool m_allowSelection = true;
    bool m_alternatingColors = false;
    bool m_editMode = false;
    // Off unless the screen gives the gesture its own delete (OnDeletingItem).
    bool m_canSwipeDelete = false;
    QString m_deleteButtonText;
    bool m_pullToRefresh = false;
    bool m_searchVisible = false;
    QLineEdit *m_searchEdit = nullptr;

    bool m_autoColumns = false;
    double m_columnWidth = 180;
    int m_columns = 1;
    int m_marg = 0;
    bool m_horizontal = false;
    bool m_canScroll = true;
    int m_topOffset = 0;
    int m_bottomOffset = 0;
    int m_itemBottomOffset = 0;
    bool m_transparentHeaders = false;
    bool m_showFirstSeparator = false;
    bool m_showLastSeparator = false;
    bool m_canSwipeDirection = false;

    // Layout along the axis.
    std::vector<int> m_sizes;
    std::vector<int> m_heightSums;
    bool m_sizesStale = true;
    int m_sizedWidth = -1;   // the width the sizes were taken at (headers wrap by it)
    bool m_heightSumsNeedUpdate = true;
    int m_maxKnownHeight = 0;
    int m_sideSpace = 0;
    QMarginsF m_itemSpaces{10, 6, 11, 6};
    double m_scrollViewPos = 0;
    quint64 m_layoutRound = 1;

    // Kinetic scrolling and the overlay bar.
    QScroller *m_scroller = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    bool m_syncingScrollBar = false;
    bool m_scrollingActive = false;
    QElapsedTimer m_clock;

    // The current press.
    bool m_pressed = false;
    QPointF m_mouseDownAt;
    QPointF m_mouseClickPrev;
    QPointF m_mouseClickDelta;
    bool m_mouseClickSwipeEventSend = false;
    TInternalDragMode m_dragListMode = TInternalDragMode::None;
    int m_pressedItemIndex = -1;
    TListItemTextButton *m_pressedButton = nullptr;
    bool m_pressOnDeleteButton = false;
    bool m_pressOnlyHidesDeleteButton = false;
    bool m_tapSelectionApplied = false;
    double m_minPosInDrag = 0;
    QTimer m_tapSelectionTimer;
    int m_deleteButtonIndex = -1;

    // The tap record read by the click incident.
    int m_clickEventItemIndex = -1;
    QPointF m_clickEventMousePos;
    TListItemDrawable *m_clickEventControl = nullptr;

    std::deque<TDelayedIncidentEntry> m_incidents;
    QTimer m_incidentTimer;
};
