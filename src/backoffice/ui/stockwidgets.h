#pragma once

#include "core/ui/touchfont.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QDateTime;
class QLabel;
class QPushButton;
class QWidget;
class TListItemAppearance;
class TListItemText;
class TListView;

// The widgets the stock screens (inventories, stock documents) share.
namespace stockui {

constexpr int TouchHeight = 48;

QPushButton *touchButton(const QString &text, const char *name, QWidget *parent);
QLabel *label(const QString &text, QWidget *parent, TTextRole role = TTextRole::Body);
// 0 "ok", 1 "false", 2 "Plus", 3 "Minus".
QList<QIcon> InventImages();
TListItemText *addText(TListItemAppearance &a, const char *name, double x, double y, double w, bool trailing);
void addImage(TListItemAppearance &a, const char *name, double x, double y);
// A touch list in the screens' style with the images above.
TListView *newList(QWidget *parent, const char *name);
// "dd-MM-yyyy hh:mm".
QString dateText(const QDateTime &d);
// Items of a list made only as it paints: AddItem is called while the last
// item's bottom is within the view (10 px more) and it adds one.
void fillWhileInView(TListView *list, const std::function<bool()> &AddItem);

} // namespace stockui
