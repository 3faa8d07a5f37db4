#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class QListWidget;
class QListWidgetItem;
class QWidget;

// The plain lists of the workplace's secondary screens: every item keeps
// each drawable's text under its own role (tests and the screenshot check
// read them), and its shown text is the drawables joined line by line.
namespace workplacelist {

inline constexpr int TagRole = 0x0100 + 200;     // Qt::UserRole + 200: the item's tag
inline constexpr int DataRole = 0x0100 + 201;    // the item's data object (a pointer or a key)
inline constexpr int HeaderRole = 0x0100 + 202;  // true for a group header

// The role of a drawable name; the same name always gives the same role.
int Role(const QString &Name);
QString Text(const QListWidgetItem *Item, const QString &Name);
quint32 Color(const QListWidgetItem *Item, const QString &Name);

QListWidget *MakeList(QWidget *Parent, const QString &ObjectName);
// One item; a colour of 0 keeps the list's own.
QListWidgetItem *AddRow(QListWidget *List, const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor = 0,
                        const QString &ColoredDrawable = QStringLiteral("Text"));
// The same item not yet in a list, to give it more data before it joins one.
QListWidgetItem *MakeRow(const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor = 0,
                         const QString &ColoredDrawable = QStringLiteral("Text"));
QListWidgetItem *AddHeader(QListWidget *List, const QString &Text);
// Sets one drawable of an item and refreshes its shown text.
void SetDrawable(QListWidgetItem *Item, const QString &Name, const QString &Value, quint32 Color = 0);
// The last item's bottom lies no more than 10 points below the list's height
// (an empty list counts as such): the lazy lists take their next record.
bool NearEnd(QListWidget *List);
// Adds Next()'s items (until it gives none) while the list is near its end.
void FillToEnd(QListWidget *List, const std::function<QListWidgetItem *()> &Next);

} // namespace workplacelist
