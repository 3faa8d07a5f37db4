#include "egais/workplace/ui/workplacelist.h"

#include <QAbstractItemView>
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
    if (Color)
        Item->setForeground(QColor::fromRgba(Color));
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
