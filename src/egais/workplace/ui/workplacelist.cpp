/*
 * Builds list widgets whose rows consist of named texts, each with its own colour, and adds tap
 * handling, search and filling by screenfuls. Role gives every name a pair of item data roles;
 * SetDrawable writes them and the delegate reads them back to measure and paint the lines. The
 * joined texts also become the item's ordinary text, which the search matches against. A list
 * finds its search box through a dynamic property, so rows added later are filtered like those
 * already there.
 */
#include "egais/workplace/ui/workplacelist.h"

#include "core/ui/texttone.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMutex>

#include <functional>

namespace workplacelist {

namespace {

// Drawable roles start here and grow upwards without limit, so other custom roles on these items
// must stay below this number.
constexpr int FirstDrawableRole = Qt::UserRole + 300;
// Used as a name for Role: the item's list of drawable names is stored under it, so no drawable
// may bear this name.
const char *const NamesProperty = "workplaceDrawables";
const QString DeleteImageName = QStringLiteral("DeleteImage");
const char *const SearchBoxProperty = "workplaceSearchBox";

// A list without a search box yields an empty string, which callers treat as no filter.
QString searchText(const QListWidget *List)
{
    const auto *box = qobject_cast<QLineEdit *>(List->property(SearchBoxProperty).value<QObject *>());
    return box ? box->text().trimmed() : QString();
}

// Blank values leave no empty line: "A", "" and "B" become "A" and "B" on two lines. This text
// serves the search; the delegate paints from the separate roles.
void refreshShownText(QListWidgetItem *Item)
{
    const QStringList names = Item->data(Role(QString::fromLatin1(NamesProperty))).toStringList();
    QStringList lines;
    for (const QString &name : names) {
        const QString text = Item->data(Role(name)).toString();
        if (!text.trimmed().isEmpty())
            lines << text;
    }
    Item->setText(lines.join(QLatin1Char('\n')));
}

// Paints an item's drawables line by line, each in the tone of its stated
// colour (the red marks count of a party beside its plain lines).
class TDrawablesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With the text cleared, the style draws only the background, selection and the like; the
        // lines are painted below over it.
        opt.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(2, 0, -2, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        // The style sheet's colours reach the view's own palette, not the option's.
        const QPalette &palette = view ? view->palette() : opt.palette;
        const QColor plain = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setFont(opt.font);
        const QString deleteImage = index.data(Role(DeleteImageName)).toString();
        if (!deleteImage.isEmpty()) {
            // QRect's right() is the last pixel inside, hence the + 1. In a row from 0 to 299 with
            // a strip of 48, the image covers 252 to 299, the same pixels TItemTapFilter counts as
            // a delete tap.
            const QRect image(opt.rect.right() - DeleteImageWidth + 1, opt.rect.top(), DeleteImageWidth, opt.rect.height());
            QFont big = opt.font;
            big.setPointSizeF(big.pointSizeF() * 1.5);
            painter->setFont(big);
            painter->setPen(plain);
            painter->drawText(image, Qt::AlignCenter, deleteImage);
            painter->setFont(opt.font);
            text.setRight(std::min(text.right(), image.left() - 4));
        }
        int y = text.top();
        for (const auto &[line, color] : lines(index)) {
            const int height = lineHeight(opt, text.width(), line);
            // A colour of 0 means none was stated. Selected rows ignore the stated colours, as
            // those are toned for the Base background and not for the highlight.
            painter->setPen(color && !selected ? TextToneColourOn(ToneOfColour(color), palette.color(QPalette::Base)) : plain);
            painter->drawText(QRect(text.left(), y, text.width(), height), Qt::TextWordWrap, line);
            y += height;
        }
        painter->restore();
    }

    // Uses the same lines and lineHeight as paint, so a change to the spacing of one needs the
    // other changed. Without a widget, a view 400 wide is assumed.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        int width = (opt.widget ? opt.widget->width() : 400) - 24;
        if (!index.data(Role(DeleteImageName)).toString().isEmpty())
            width -= DeleteImageWidth;
        int height = 0;
        for (const auto &[line, color] : lines(index))
            height += lineHeight(opt, std::max(width, 50), line);
        // A size hint set on the item can only raise the height; without one toSize gives a height
        // of -1 and the measured height wins.
        const QSize own = index.data(Qt::SizeHintRole).toSize();
        return QSize(width, std::max(height + 8, own.height()));
    }

private:
    // Laying a wrapped line out is most of a list's layout and paint, and
    // the lines of a refreshed list mostly come again ("факт: 3", "+1").
    struct TLineKey {
        QString Line;
        QFont Font;
        int Width;
        // Equality and qHash must cover the same three fields, or equal keys could miss each other
        // in the cache.
        bool operator==(const TLineKey &o) const { return Width == o.Width && Line == o.Line && Font == o.Font; }
    };
    friend size_t qHash(const TLineKey &k, size_t seed) { return qHashMulti(seed, k.Line, k.Font, k.Width); }
    // Mutable because paint and sizeHint are const yet fill the cache.
    mutable QHash<TLineKey, int> m_heights;

    int lineHeight(const QStyleOptionViewItem &opt, int width, const QString &line) const
    {
        TLineKey key{line, opt.font, width};
        if (auto it = m_heights.constFind(key); it != m_heights.cend())
            return *it;
        // Dropping everything bounds the memory without tracking use; the lines still shown are
        // simply measured again.
        if (m_heights.size() > 4096)
            m_heights.clear();
        const int height = opt.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, line).height();
        m_heights.insert(std::move(key), height);
        return height;
    }

    // Gives the texts to paint with their colours, in the order the drawables were first set. The
    // delete image is left out since paint draws it in its own strip.
    static QList<std::pair<QString, quint32>> lines(const QModelIndex &index)
    {
        QList<std::pair<QString, quint32>> out;
        const QStringList names = index.data(Role(QString::fromLatin1(NamesProperty))).toStringList();
        if (names.isEmpty()) {
            // A plain item: its text in its stated foreground, if any.
            const QVariant foreground = index.data(Qt::ForegroundRole);
            const quint32 colour = foreground.isValid() ? foreground.value<QBrush>().color().rgba() : 0;
            out.push_back({index.data(Qt::DisplayRole).toString(), colour});
            return out;
        }
        for (const QString &name : names) {
            const QString text = index.data(Role(name)).toString();
            if (name != DeleteImageName && !text.trimmed().isEmpty())
                out.push_back({text, index.data(Role(name) + 1).toUInt()});
        }
        return out;
    }
};

// A child of the viewport it watches, so it goes with it; the list itself is
// touched only for a mouse event (the viewport hears its last events while
// the list is being destroyed).
class TItemTapFilter : public QObject {
public:
    TItemTapFilter(QListWidget *list, std::function<void(QListWidgetItem *, bool)> tap)
        : QObject(list->viewport()), m_list(list), m_tap(std::move(tap))
    {
        list->viewport()->installEventFilter(this);
    }

protected:
    // A tap is a mouse release over an item. A release over empty space passes on to the list.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double click arrives as press, release, double click, release. The first release
            // has already reported the tap, so the flag swallows the second and the handler runs
            // once.
            m_afterDoubleClick = true;
            return true;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (m_afterDoubleClick) {
            m_afterDoubleClick = false;
            return true;
        }
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        QListWidgetItem *item = m_list->itemAt(at);
        if (!item)
            return false;
        const QRect r = m_list->visualItemRect(item);
        // The flag depends on position alone, even for rows without a delete image. Nothing reads
        // the item after this call, which matters if the handler rebuilds the list.
        m_tap(item, at.x() > r.right() - DeleteImageWidth);
        return true;
    }

private:
    QListWidget *m_list;
    std::function<void(QListWidgetItem *, bool)> m_tap;
    bool m_afterDoubleClick = false;
};

} // namespace

// Each name takes two roles, the value and, one above it, the colour: the first name gets offsets
// 0 and 1, the second 2 and 3. Numbers follow the order of first use, so they hold for one run
// only and must not be stored. The mutex lets several threads ask.
int Role(const QString &Name)
{
    static QMutex mutex;
    static QHash<QString, int> roles;
    QMutexLocker lock(&mutex);
    auto it = roles.find(Name);
    if (it == roles.end())
        it = roles.insert(Name, FirstDrawableRole + 2 * int(roles.size()));
    return *it;
}

QString Text(const QListWidgetItem *Item, const QString &Name)
{
    return Item ? Item->data(Role(Name)).toString() : QString();
}

quint32 Color(const QListWidgetItem *Item, const QString &Name)
{
    return Item ? Item->data(Role(Name) + 1).toUInt() : 0;
}

QListWidget *MakeList(QWidget *Parent, const QString &ObjectName)
{
    auto *list = new QListWidget(Parent);
    list->setObjectName(ObjectName);
    list->setWordWrap(true);
    // Rows wrap to different heights, so the view may not take one row's size for all.
    list->setUniformItemSizes(false);
    list->setAlternatingRowColors(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // setItemDelegate takes no ownership; the list as parent deletes the delegate.
    list->setItemDelegate(new TDrawablesDelegate(list));
    return list;
}

void OnItemTap(QListWidget *List, std::function<void(QListWidgetItem *Item, bool OnDeleteImage)> Tap)
{
    // The viewport owns the filter. After a second call for the same list the newer filter runs
    // first and consumes the taps on items, so the older handler gets none.
    new TItemTapFilter(List, std::move(Tap));
}

// Setting a known name again replaces its value and colour but keeps its line position.
void SetDrawable(QListWidgetItem *Item, const QString &Name, const QString &Value, quint32 Color)
{
    QStringList names = Item->data(Role(QString::fromLatin1(NamesProperty))).toStringList();
    if (!names.contains(Name)) {
        names << Name;
        Item->setData(Role(QString::fromLatin1(NamesProperty)), names);
    }
    Item->setData(Role(Name), Value);
    Item->setData(Role(Name) + 1, Color);
    refreshShownText(Item);
}

QListWidgetItem *AddRow(QListWidget *List, const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor,
                        const QString &ColoredDrawable)
{
    QListWidgetItem *item = MakeRow(Drawables, TextColor, ColoredDrawable);
    List->addItem(item);
    // Must follow addItem: until then the item has no list and ApplySearch returns at once.
    ApplySearch(item);
    return item;
}

QLineEdit *AddSearchBox(QListWidget *List, QWidget *Parent, std::function<void()> Searched)
{
    auto *box = new QLineEdit(Parent);
    box->setObjectName(List->objectName() + QStringLiteral("SearchBox"));
    box->setPlaceholderText(QStringLiteral("Поиск"));
    box->setClearButtonEnabled(true);
    box->setMinimumHeight(48);
    List->setProperty(SearchBoxProperty, QVariant::fromValue<QObject *>(box));
    // List is the connection's context, so the handler is dropped when the list is destroyed.
    QObject::connect(box, &QLineEdit::textChanged, List, [List, Searched = std::move(Searched)] {
        // One layout pass for the whole list, not one per item.
        List->setUpdatesEnabled(false);
        const QString text = searchText(List);
        for (int i = 0; i < List->count(); ++i) {
            QListWidgetItem *item = List->item(i);
            const bool hide = !text.isEmpty() && !item->text().contains(text, Qt::CaseInsensitive);
            // Touches only rows whose visibility changes. An empty search makes hide false for all
            // and shows every row again.
            if (item->isHidden() != hide)
                item->setHidden(hide);
        }
        List->setUpdatesEnabled(true);
        if (Searched)
            Searched();
    });
    return box;
}

// Filters a single row after it is added or changed. With an empty search it leaves the row's
// visibility as it is.
void ApplySearch(QListWidgetItem *Item)
{
    QListWidget *list = Item ? Item->listWidget() : nullptr;
    if (!list)
        return;
    const QString text = searchText(list);
    if (!text.isEmpty())
        Item->setHidden(!Item->text().contains(text, Qt::CaseInsensitive));
}

// The returned item belongs to no list, so the caller must add it to one or delete it. Only the
// drawable named ColoredDrawable gets TextColor.
QListWidgetItem *MakeRow(const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor, const QString &ColoredDrawable)
{
    // Filled before it joins a list: each drawable set on a listed item
    // would tell the view its data changed.
    auto *item = new QListWidgetItem;
    for (const auto &[name, text] : Drawables)
        SetDrawable(item, name, text, name == ColoredDrawable ? TextColor : 0);
    return item;
}

QListWidgetItem *AddHeader(QListWidget *List, const QString &Text)
{
    auto *item = AddRow(List, {{QStringLiteral("Text"), Text}});
    item->setData(HeaderRole, true);
    // Dropping the selectable flag keeps headers out of the selection, but taps on them are still
    // reported, so tap handlers need to check HeaderRole.
    item->setFlags(Qt::ItemIsEnabled);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    return item;
}

bool NearEnd(QListWidget *List)
{
    if (List->count() == 0)
        return true;
    // visualItemRect reads the current layout, so rows just added must be laid out first. With a
    // viewport 400 high, a last row ending at 410 or above counts as near.
    List->doItemsLayout();
    const QRect last = List->visualItemRect(List->item(List->count() - 1));
    return last.bottom() <= List->viewport()->height() + 10;
}

// Next must add its item to the list before returning it, or return null when there is no more
// data. With a viewport 100 high, end is 110, and rows of 40 without spacing take bottom from -1
// to 39, 79 and 119, so three are added.
void FillToEnd(QListWidget *List, const std::function<QListWidgetItem *()> &Next)
{
    if (!NearEnd(List))
        return;
    // The items below the last laid out are measured one by one: laying the
    // whole list out again for each would cost a refill its items squared.
    int bottom = List->count() == 0 ? -1 : List->visualItemRect(List->item(List->count() - 1)).bottom();
    const int end = List->viewport()->height() + 10;
    while (bottom <= end) {
        QListWidgetItem *item = Next();
        if (!item)
            return;
        bottom += List->sizeHintForIndex(List->indexFromItem(item)).height() + List->spacing();
    }
}

} // namespace workplacelist
