#include "egais/workplace/ui/workplacelist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QListWidget>
#include <QMutex>

namespace workplacelist {

namespace {

constexpr int FirstDrawableRole = Qt::UserRole + 300;
const char *const NamesProperty = "workplaceDrawables";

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

// Paints an item's drawables line by line, each in its own colour (the
// red marks count of a party beside its plain lines).
class TDrawablesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(2, 0, -2, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        // The style sheet's colours reach the view's own palette, not the option's.
        const QPalette &palette = view ? view->palette() : opt.palette;
        const QColor plain = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setFont(opt.font);
        int y = text.top();
        for (const auto &[line, color] : lines(index)) {
            const QRect bounds = opt.fontMetrics.boundingRect(QRect(text.left(), y, text.width(), 10000), Qt::TextWordWrap, line);
            painter->setPen(color && !selected ? QColor::fromRgba(color) : plain);
            painter->drawText(QRect(text.left(), y, text.width(), bounds.height()), Qt::TextWordWrap, line);
            y += bounds.height();
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const int width = (opt.widget ? opt.widget->width() : 400) - 24;
        int height = 0;
        for (const auto &[line, color] : lines(index))
            height += opt.fontMetrics.boundingRect(QRect(0, 0, std::max(width, 50), 10000), Qt::TextWordWrap, line).height();
        const QSize own = index.data(Qt::SizeHintRole).toSize();
        return QSize(width, std::max(height + 8, own.height()));
    }

private:
    static QList<std::pair<QString, quint32>> lines(const QModelIndex &index)
    {
        QList<std::pair<QString, quint32>> out;
        const QStringList names = index.data(Role(QString::fromLatin1(NamesProperty))).toStringList();
        if (names.isEmpty()) {
            out.push_back({index.data(Qt::DisplayRole).toString(), 0});
            return out;
        }
        for (const QString &name : names) {
            const QString text = index.data(Role(name)).toString();
            if (!text.trimmed().isEmpty())
                out.push_back({text, index.data(Role(name) + 1).toUInt()});
        }
        return out;
    }
};

} // namespace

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
    list->setUniformItemSizes(false);
    list->setAlternatingRowColors(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setItemDelegate(new TDrawablesDelegate(list));
    return list;
}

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
    auto *item = new QListWidgetItem(List);
    for (const auto &[name, text] : Drawables)
        SetDrawable(item, name, text, name == ColoredDrawable ? TextColor : 0);
    return item;
}

QListWidgetItem *AddHeader(QListWidget *List, const QString &Text)
{
    auto *item = AddRow(List, {{QStringLiteral("Text"), Text}});
    item->setData(HeaderRole, true);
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
    List->doItemsLayout();
    const QRect last = List->visualItemRect(List->item(List->count() - 1));
    return last.bottom() <= List->viewport()->height() + 10;
}

} // namespace workplacelist
