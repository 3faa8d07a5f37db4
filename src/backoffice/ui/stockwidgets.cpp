#include "backoffice/ui/stockwidgets.h"

#include "core/settings/options.h"
#include "core/ui/winstylesdatamodule.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <functional>

namespace stockui {

QPushButton *touchButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(TouchHeight);
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    return b;
}

QLabel *label(const QString &text, QWidget *parent, TTextRole role)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    SetTextRole(l, role, role == TTextRole::Title);
    return l;
}

QList<QIcon> InventImages()
{
    auto draw = [](QColor colour, const std::function<void(QPainter &)> &mark) {
        QPixmap pixmap(48, 48);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(2, 2, 44, 44));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        mark(p);
        return QIcon(pixmap);
    };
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
    list->ApplyStyle(TWinStylesDataModule::ListStyle(Options && Options->KassaClassicStyle()));
    list->SetCanSwipeDelete(false);
    list->SetAlternatingColors(true);
    list->SetImages(InventImages());
    return list;
}

QString dateText(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
}


void fillWhileInView(TListView *list, const std::function<bool()> &AddItem)
{
    const double limit = list->LocalRect().height() + 10;
    auto lastBottom = [list] {
        const int count = list->ItemCount();
        return count == 0 ? -1.0 : list->GetItemRect(count - 1).bottom();
    };
    list->BeginUpdate();
    while (lastBottom() <= limit && AddItem()) {
    }
    list->EndUpdate();
}

} // namespace stockui
