#pragma once

#include "core/ui/touchfont.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QDateTime;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TListItemAppearance;
class TListItemText;
class TListView;
class TListViewItem;

// The widgets the stock screens (inventories, stock documents) share.
namespace stockui {

constexpr int TouchHeight = 48;

// A click runs onClick.
QPushButton *touchButton(const QString &text, const char *name, QWidget *parent, std::function<void()> onClick = {});
// A button of the confirming kind.
QPushButton *okButton(const QString &text, const char *name, QWidget *parent, std::function<void()> onClick);
// A named panel of buttons in a row.
QHBoxLayout *buttonPanel(QWidget *&panel, const char *name, QWidget *parent);
QLabel *label(const QString &text, QWidget *parent, TTextRole role = TTextRole::Body);
// An empty label the screen fills.
QLabel *namedLabel(const char *name, QWidget *parent);
QLineEdit *touchEdit(const char *name, QWidget *parent, TTextRole role = TTextRole::Body);
// The read-only box that shows a document fixed.
QCheckBox *fixedBox(const QString &text, QWidget *parent);
// The buttons from the left, the rest of the bar empty.
void addButtons(QHBoxLayout *bar, std::initializer_list<QPushButton *> buttons);
// 0 "ok", 1 "false", 2 "Plus", 3 "Minus".
QList<QIcon> InventImages();
TListItemText *addText(TListItemAppearance &a, const char *name, double x, double y, double w, bool trailing);
void addImage(TListItemAppearance &a, const char *name, double x, double y);
// A touch list in the screens' style with the images above.
TListView *newList(QWidget *parent, const char *name);
// A text or image of a list item: a negative x is from the item's right edge
// (the text then aligned to its end).
struct TSpot {
    const char *name;
    double x, y, w = 0;
};
// A list item's look: its texts, its image and its height; a rows list has
// a header item with "Text"; a search box shown or not.
struct TListLook {
    std::vector<TSpot> texts;
    TSpot image;
    double itemHeight = 0;
    bool header = false;
    bool search = false;
};
// A touch list in the screens' style with the images above and that look.
TListView *newList(QWidget *parent, const char *name, const TListLook &look);
// "dd-MM-yyyy hh:mm".
QString dateText(const QDateTime &d);
// A list item's "ok" or "false" image and "Остатки зафиксированы: ..." line.
void setFixState(TListViewItem *item, bool accepted, const QDateTime &acceptDate);
// The rows list's first item: the header asking for a scan.
void addScanHeader(TListView *list);
// The item selected and scrolled to when it is in the list.
void selectItem(TListView *list, int index);
// A row item's "Text" as wide as the list leaves it.
void widenText(TListView *list);
// Up to the decimals, no trailing zeros ("0.###" for 3).
QString quantityText(double value, int decimals);
// Items of a list made only as it paints: AddItem is called while the last
// item's bottom is within the view (10 px more) and it adds one.
void fillWhileInView(TListView *list, const std::function<bool()> &AddItem);

} // namespace stockui
