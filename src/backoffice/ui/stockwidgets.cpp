/*
 * Builds the named, touch-sized widgets of the stock screens and formats the values they show. The
 * parent passed in owns each widget, and the callers get plain pointers to use. A list starts in
 * newList, where the look names the texts and the image of an item; setFixState, addScanHeader and
 * widenText later reach them by fixed names such as "Text" and "StatusImage", so a look has to use
 * the same ones. Items come last, a screenful at a time, through fillWhileInView.
 */
#include "backoffice/ui/stockwidgets.h"

#include "core/settings/options.h"
#include "core/ui/kassaimages.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>

namespace stockui {

QPushButton *touchButton(const QString &text, const char *name, QWidget *parent, std::function<void()> onClick)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TouchHeight);
    // Without focus a tapped button does not take the keyboard from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    // An empty function is not connected, as calling one throws. The button is also the
    // connection's context, so the handler goes away with it.
    if (onClick)
        QObject::connect(b, &QPushButton::clicked, b, std::move(onClick));
    return b;
}

QPushButton *okButton(const QString &text, const char *name, QWidget *parent, std::function<void()> onClick)
{
    QPushButton *b = touchButton(text, name, parent, std::move(onClick));
    b->setProperty("role", QStringLiteral("ok"));
    return b;
}

// panel is an output: the caller's pointer is overwritten with the new widget, which owns the
// returned layout. The caller still has to place the panel on its page.
QHBoxLayout *buttonPanel(QWidget *&panel, const char *name, QWidget *parent)
{
    panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return new QHBoxLayout(panel);
}

QLabel *label(const QString &text, QWidget *parent, TTextRole role)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    SetTextRole(l, role, role == TTextRole::Title);
    return l;
}

QLabel *namedLabel(const char *name, QWidget *parent)
{
    QLabel *l = label(QString(), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit *touchEdit(const char *name, QWidget *parent, TTextRole role)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(TouchHeight);
    SetTextRole(e, role);
    return e;
}

QCheckBox *fixedBox(const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("AcceptedCheckBox"));
    box->setEnabled(false);
    box->setMinimumHeight(TouchHeight);
    SetTextRole(box, TTextRole::Body);
    return box;
}

void addButtons(QHBoxLayout *bar, std::initializer_list<QPushButton *> buttons)
{
    for (QPushButton *b : buttons)
        bar->addWidget(b);
    bar->addStretch();
}

QList<QIcon> InventImages()
{
    // Each icon is a filled disc, drawn without an outline, with a white mark over it; the pen is
    // set after the disc for that reason. The disc spans 2 to 46 of the 48 units, so the marks
    // keep inside it.
    auto draw = [](QColor colour, const std::function<void(QPainter &)> &mark) {
        return PaintedIcon(48, [&](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QRectF(2, 2, 44, 44));
            p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            mark(p);
        });
    };
    // The position in this list is the number stored in an item's data: setFixState writes 0 for
    // the tick and 1 for the cross, so new icons belong at the end.
    return {draw(QColor(0x1A, 0x9F, 0x1A),
                 [](QPainter &p) { p.drawPolyline(QPolygonF({QPointF(13, 25), QPointF(21, 33), QPointF(35, 16)})); }),
            draw(QColor(0xD0, 0x20, 0x20),
                 [](QPainter &p) {
                     p.drawLine(QPointF(15, 15), QPointF(33, 33));
                     p.drawLine(QPointF(33, 15), QPointF(15, 33));
                 }),
            draw(QColor(0xA5, 0x2A, 0x2A),
                 [](QPainter &p) {
                     p.drawLine(QPointF(13, 24), QPointF(35, 24));
                     p.drawLine(QPointF(24, 13), QPointF(24, 35));
                 }),
            draw(QColor(0xD0, 0x20, 0x20), [](QPainter &p) { p.drawLine(QPointF(13, 24), QPointF(35, 24)); })};
}

TListItemText *addText(TListItemAppearance &a, const char *name, double x, double y, double w, bool trailing)
{
    TListItemText *t = a.AddText(QString::fromLatin1(name));
    t->Width = w;
    t->Height = 26;
    t->PlaceOffset = QPointF(x, y);
    t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
    t->Trimming = TTextTrimming::Character;
    return t;
}

void addImage(TListItemAppearance &a, const char *name, double x, double y)
{
    TListItemImage *i = a.AddImage(QString::fromLatin1(name));
    i->Width = 32;
    i->Height = 32;
    i->PlaceOffset = QPointF(x, y);
}

TListView *newList(QWidget *parent, const char *name)
{
    auto *list = new TListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    // With no Options yet the list gets the style that is not the classic one.
    list->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    list->SetCanSwipeDelete(false);
    list->SetAlternatingColors(true);
    list->SetImages(InventImages());
    return list;
}

TListView *newList(QWidget *parent, const char *name, const TListLook &look)
{
    TListView *list = newList(parent, name);
    if (look.search)
        list->SetSearchVisible(true);
    TListItemAppearance &a = list->ItemAppearance();
    a.Clear();
    // The sign of x chooses the alignment: -10 gives a trailing text, 0 and above a leading one.
    for (const TSpot &spot : look.texts)
        addText(a, spot.name, spot.x, spot.y, spot.w, spot.x < 0);
    addImage(a, look.image.name, look.image.x, look.image.y);
    if (look.header)
        a.AddText(QStringLiteral("Text"), TListItemPurpose::Header);
    a.SetItemHeight(look.itemHeight);
    if (look.header)
        a.SetHeaderHeight(TouchHeight);
    return list;
}

QString dateText(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}

// acceptDate is read only when accepted is true; otherwise the line ends in "НЕТ" and any date
// will do.
void setFixState(TListViewItem *item, bool accepted, const QDateTime &acceptDate)
{
    item->SetData(QStringLiteral("StatusImage"), accepted ? 0 : 1);
    item->SetData(QStringLiteral("Detail1Text"),
                  QStringLiteral("Остатки зафиксированы: ") +
                      (accepted ? acceptDate.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QStringLiteral("НЕТ")));
}

// The header is an item like the rows and counts in ItemCount, so with it first the row at
// position 0 is item 1 for selectItem.
void addScanHeader(TListView *list)
{
    TListViewItem *header = list->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetData(QStringLiteral("Text"), QStringLiteral("Считывайте штрихкод или марку товара"));
    header->Tag = -1;
}

void selectItem(TListView *list, int index)
{
    // An index outside the list, such as the -1 of a failed search, leaves the selection and the
    // scroll position alone.
    if (index >= 0 && index < list->ItemCount()) {
        list->SetItemIndex(index);
        list->ScrollTo(index);
    }
}

void widenText(TListView *list)
{
    list->OnUpdateObjects = [list](QObject *, TListViewItem *item) {
        // Header items have a "Text" too, so the purpose is checked and their width is left alone.
        // A list 500 wide gives a row 390; one 180 wide would give 70 and gets the minimum of 100.
        if (auto *t = item->Find<TListItemText>(QStringLiteral("Text")))
            if (item->Purpose() == TListItemPurpose::None)
                t->Width = std::max(100.0, list->LocalRect().width() - 110);
    };
}

QString quantityText(double value, int decimals)
{
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // With 3 decimals 0.0625 is scaled to 62.5, rounded away from zero to 63 and printed as 0.063.
    // 1.5 is printed as 1.500 and loses its zeros below; 2 becomes "2." first and then loses the
    // point as well.
    QString t = QString::number(std::round(value * scale) / scale, 'f', decimals);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A small negative value that rounds to zero, such as -0.0001, is shown without its sign.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

void fillWhileInView(TListView *list, const std::function<bool()> &AddItem)
{
    const double limit = list->LocalRect().height() + 10;
    auto lastBottom = [list] {
        const int count = list->ItemCount();
        // An empty list answers -1, which is below the limit, so the first item is always asked
        // for.
        return count == 0 ? -1.0 : list->GetItemRect(count - 1).bottom();
    };
    list->BeginUpdate();
    // The place is checked before AddItem, so no item is made that the view does not need yet.
    // With a view 100 high and items of 40 the bottoms are 40, 80 and 120, and the loop stops
    // after the third, past 110. AddItem must add an item whenever it returns true, or the bottom
    // never moves and the loop goes on.
    while (lastBottom() <= limit && AddItem()) {
    }
    list->EndUpdate();
}

} // namespace stockui
