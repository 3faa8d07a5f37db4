#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>

class QLineEdit;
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

// Items of any height, their lines wrapped and painted in the tones of their
// stated colours (a plain item's foreground too).
QListWidget *MakeList(QWidget *Parent, const QString &ObjectName);
// One item; a colour of 0 keeps the list's own.
QListWidgetItem *AddRow(QListWidget *List, const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor = 0,
                        const QString &ColoredDrawable = QStringLiteral("Text"));
// The same item not yet in a list, to give it more data before it joins one.
QListWidgetItem *MakeRow(const QList<std::pair<QString, QString>> &Drawables, quint32 TextColor = 0,
                         const QString &ColoredDrawable = QStringLiteral("Text"));
QListWidgetItem *AddHeader(QListWidget *List, const QString &Text);
// The drawable "DeleteImage" is drawn in this many points at the right end of its item.
inline constexpr int DeleteImageWidth = 60;
// Tap gets every click released on an item of the list, with whether it
// landed on the right end where the item's delete image is; the second click
// of a double click is no tap (the first may have removed the item under it).
void OnItemTap(QListWidget *List, std::function<void(QListWidgetItem *Item, bool OnDeleteImage)> Tap);
// A search box for the list: as the user types, the items whose shown text
// does not hold the typed text (in any case) are hidden, and so are the items
// added while it does; headers hide too. Searched runs after each change (a
// lazy list takes its next rows then). The caller places the box.
QLineEdit *AddSearchBox(QListWidget *List, QWidget *Parent, std::function<void()> Searched = {});
// Shows or hides one item of a list by the list's search box.
void ApplySearch(QListWidgetItem *Item);
// Sets one drawable of an item and refreshes its shown text.
void SetDrawable(QListWidgetItem *Item, const QString &Name, const QString &Value, quint32 Color = 0);
// The last item's bottom lies no more than 10 points below the list's height
// (an empty list counts as such): the lazy lists take their next record.
bool NearEnd(QListWidget *List);
// Adds Next()'s items (until it gives none) while the list is near its end.
void FillToEnd(QListWidget *List, const std::function<QListWidgetItem *()> &Next);

} // namespace workplacelist
