#include "ui/screenchecks/screenchecks.h"

#include "core/ui/elidedcombobox.h"
#include "core/ui/overlayform.h"
#include "core/ui/parentcover.h"
#include "core/ui/wraprowlayout.h"
#include "core/ui/uiutils.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/listviewstyle.h"
#include "ui/listview/appearancelistviewitems.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <typeinfo>
#include <cmath>


namespace ScreenChecks {

namespace {

QColor over(const QColor &fg, const QColor &bg)
{
    const double a = fg.alphaF();
    return QColor::fromRgbF(float(fg.redF() * a + bg.redF() * (1 - a)), float(fg.greenF() * a + bg.greenF() * (1 - a)),
                            float(fg.blueF() * a + bg.blueF() * (1 - a)));
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const TListView *>(w);
}

// A part of another control (the edit inside a date field) or a control
// that is not meant for a finger (a hidden focus catcher).
bool skipped(const QWidget *w)
{
    if (w->property("touchTarget").isValid() && !w->property("touchTarget").toBool())
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            (p->property("touchTarget").isValid() && !p->property("touchTarget").toBool()))
            return true;
    return false;
}

// Inside a scrolled view: it may lie outside the view on purpose.
bool scrolled(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

QString textOf(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return {};
}

QString plainText(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    QString text = textOf(w).simplified();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    if (!text.isEmpty())
        name += QStringLiteral(" «%1»").arg(text);
    return name;
}

// The colour most of the area is painted in.
QColor background(const QImage &shot, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(shot.rect());
    const int step = r.width() * r.height() > 40000 ? 2 : 1;
    for (int y = r.top(); y <= r.bottom(); y += step)
        for (int x = r.left(); x <= r.right(); x += step)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    QRgb best = 0xFFFFFFFFu;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

// Light enough to read as a white panel on the dark style.
bool whitish(const QColor &c)
{
    return c.lightness() >= 200;
}

class Checker {
public:
    Checker(const QString &screen, QWidget *window, const QImage &shot, const Target &target)
        : m_screen(screen), m_window(window), m_shot(shot.convertToFormat(QImage::Format_RGB32)),
          m_touch(target.touchSize), m_dark(target.darkStyle), m_size(target.size), m_opened(target.opened),
          m_screenArea(target.screen)
    {
    }

    QStringList run()
    {
        checkMinimumSize();
        checkOnScreen();
        checkWindowLook();
        QWidget *root = m_window;
        for (QObject *child : m_window->children())
            if (auto *overlay = qobject_cast<TOverlayForm *>(child); overlay && shown(overlay))
                root = overlay;   // the last one is on top
            else if (auto *frame = qobject_cast<QWidget *>(child); frame && shown(frame) && frame->findChild<TParentCover *>(
                                                                      QString(), Qt::FindDirectChildrenOnly))
                root = frame;     // a frame that covers the window (a help page) hides what lies below
        visit(root);
        return m_findings;
    }

private:
    void say(const QWidget *w, const QString &what) { m_findings << QStringLiteral("%1: %2: %3").arg(m_screen, nameOf(w), what); }

    QRect inWindow(const QWidget *w) const { return QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()); }

    // Shown with the window: a window grabbed without being shown (the sale
    // screen) has no visible widget, yet it is drawn as when shown.
    bool shown(const QWidget *w) const { return w->isVisibleTo(m_window); }

    void visit(QWidget *w)
    {
        QList<QWidget *> inputs;
        for (QObject *child : w->children()) {
            auto *c = qobject_cast<QWidget *>(child);
            if (!c || !shown(c) || c->isWindow())
                continue;
            check(c);
            checkLayoutFaults(c);
            visit(c);
            if (!qobject_cast<TOverlayForm *>(c) && holdsInput(c))
                inputs << c;
        }
        checkOverlaps(inputs);
    }

    static bool isInput(const QWidget *w)
    {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
               || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTextEdit *>(w)
               || qobject_cast<const QPlainTextEdit *>(w);
    }

    // The widget is an input or holds a visible one (a row of a form).
    static bool holdsInput(const QWidget *w)
    {
        if (isInput(w))
            return true;
        for (const QWidget *c : w->findChildren<QWidget *>())
            if (isInput(c) && c->isVisibleTo(w) && c->window() == w->window())
                return true;
        return false;
    }

    // Fields laid over one another (a layout squeezed below its need): each
    // hides part of the other.
    void checkOverlaps(const QList<QWidget *> &siblings)
    {
        for (int i = 0; i < siblings.size(); ++i)
            for (int j = i + 1; j < siblings.size(); ++j) {
                const QRect both = siblings[i]->geometry().intersected(siblings[j]->geometry());
                if (both.width() > 1 && both.height() > 1)
                    say(siblings[i], QStringLiteral("заходит на %1 (%2x%3 px)")
                                         .arg(nameOf(siblings[j]))
                                         .arg(both.width())
                                         .arg(both.height()));
            }
    }

    void check(QWidget *w)
    {
        if (skipped(w))
            return;
        if (isControl(w)) {
            checkSize(w);
            checkPlace(w);
        } else if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty()) {
            checkPlace(w);   // a total or a prompt cut by the window is as lost as a button
        }
        if (auto *list = qobject_cast<TListView *>(w)) {
            checkListTexts(list);
            checkListLook(list, list->viewport());
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            checkListLook(view, view->viewport());
            checkItemTexts(view);
        }
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            // The number is drawn by the inner edit, in the spin box's own colours.
            if (auto *edit = spin->findChild<QLineEdit *>(); edit && shown(edit) && !edit->text().isEmpty())
                checkContrast(edit, QPalette::Text, spin);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (QLineEdit *edit = combo->lineEdit(); edit && shown(edit) && !edit->text().isEmpty())
                checkContrast(edit, QPalette::Text, combo);
            else if (!combo->isEditable() && !combo->currentText().isEmpty())
                checkContrast(w, QPalette::ButtonText);
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->text().isEmpty()) {
                checkContrast(w, w->foregroundRole());
                checkLabelFits(label);
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty()) {
                checkContrast(w, w->foregroundRole());
                checkButtonFits(button);
            }
        } else if (auto *rich = qobject_cast<QTextEdit *>(w); rich && !rich->document()->isEmpty()) {
            checkContrast(w, QPalette::Text);   // a page or a memo: its text on its own ground
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w); plain && !plain->document()->isEmpty()) {
            checkContrast(w, QPalette::Text);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!edit->text().isEmpty() && edit->echoMode() == QLineEdit::Normal)
                checkContrast(w, QPalette::Text);
            else if (edit->text().isEmpty() && !edit->placeholderText().isEmpty())
                checkContrast(w, QPalette::PlaceholderText);
            if (QFontMetrics(edit->font()).height() > edit->height() - 2)
                say(w, QStringLiteral("текст обрезан по высоте (%1 px в поле %2 px)")
                           .arg(QFontMetrics(edit->font()).height())
                           .arg(edit->height()));
        }
    }

    void checkSize(QWidget *w)
    {
        if (!m_touch)
            return;
        if (auto *list = qobject_cast<TListView *>(w)) {
            const int row = list->ItemAppearance().ItemHeight();
            if (row < MinTouchHeight)
                say(w, QStringLiteral("строка списка высотой %1 px, нужно не меньше %2").arg(row).arg(MinTouchHeight));
            return;
        }
        if (w->height() < MinTouchHeight)
            say(w, QStringLiteral("высота %1 px при 1024x768, нужно не меньше %2").arg(w->height()).arg(MinTouchHeight));
    }

    // A window that cannot shrink to the screen pushes its right or bottom
    // edge off it.
    void checkMinimumSize()
    {
        if (!m_size.isValid())
            return;
        const QSize min = m_window->minimumSize().expandedTo(m_window->minimumSizeHint());
        if (min.width() > m_size.width() || min.height() > m_size.height())
            m_findings << QStringLiteral("%1: %2: наименьший размер окна %3x%4 больше экрана %5x%6")
                              .arg(m_screen, nameOf(m_window))
                              .arg(min.width())
                              .arg(min.height())
                              .arg(m_size.width())
                              .arg(m_size.height());
    }

    // A shown window pushed partly off its screen hides its edge's controls.
    void checkOnScreen()
    {
        if (!m_screenArea.isValid() || !m_window->isVisible())
            return;
        const QRect frame = m_window->frameGeometry();
        if (!m_screenArea.contains(frame))
            m_findings << QStringLiteral("%1: %2: окно %3,%4 %5x%6 выходит за экран %7x%8")
                              .arg(m_screen, nameOf(m_window))
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(m_screenArea.width())
                              .arg(m_screenArea.height());
    }

    void checkPlace(QWidget *w)
    {
        if (scrolled(w))
            return;
        const QRect r = inWindow(w);
        if (!m_window->rect().contains(r)) {
            say(w, QStringLiteral("вне окна (%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
            return;
        }
        // Cut by any panel it lies in, not only its own.
        for (QWidget *p = w->parentWidget(); p && p != m_window; p = p->parentWidget())
            if (!QRect(p->mapTo(m_window, QPoint(0, 0)), p->size()).contains(r)) {
                say(w, QStringLiteral("выходит за свою панель %1").arg(nameOf(p)));
                return;
            }
    }

    // In the dark style every window takes the style book: one it never
    // reached stays in the plain light look and glares beside the others.
    void checkWindowLook()
    {
        if (!m_dark || !qApp->styleSheet().isEmpty())
            return;
        for (const QWidget *w = m_window; w; w = w->parentWidget())
            if (!w->styleSheet().isEmpty())
                return;   // a dialog takes its owner's
        m_findings << QStringLiteral("%1: %2: окно без оформления в тёмном стиле").arg(m_screen, nameOf(m_window));
    }

    // In the dark style a list takes the style's list look; a white panel
    // left from the default look glares and hides the light texts.
    void checkListLook(QWidget *list, QWidget *viewport)
    {
        if (!m_dark || !viewport || !shown(viewport))
            return;
        for (const QWidget *p = list; p; p = p->parentWidget())
            if (p->objectName() == QLatin1String("r1"))
                return;   // the dialog panel is white in both styles, and its lists with it
        const QRect r = QRect(viewport->mapTo(m_window, QPoint(0, 0)), viewport->size()).intersected(m_window->rect());
        if (r.width() < 8 || r.height() < 8)
            return;
        const QColor bg = background(m_shot, r);
        if (whitish(bg))
            say(list, QStringLiteral("белая панель (%1) в тёмном оформлении").arg(bg.name()));
    }

    // Where the widget shows in the window: a row scrolled out of its list is
    // cut by the list, a widget of an unshown window by its panels, and
    // neither shows where a panel laid over it (a side menu) covers it.
    QRect shownInWindow(QWidget *w) const
    {
        QRect r;
        if (m_window->isVisible()) {
            const QRect visible = w->visibleRegion().boundingRect();
            if (visible.isEmpty())
                return {};
            r = QRect(w->mapTo(m_window, visible.topLeft()), visible.size());
        } else {
            r = inWindow(w);
            for (QWidget *p = w->parentWidget(); p && p != m_window; p = p->parentWidget())
                r = r.intersected(inWindow(p));
        }
        // Less what the widgets laid over it cover (a frame over the bar).
        QRegion shown(r.intersected(m_window->rect()));
        for (QWidget *c = w; c && c != m_window && !shown.isEmpty(); c = c->parentWidget()) {
            QWidget *parent = c->parentWidget();
            if (!parent)
                break;
            const QObjectList &siblings = parent->children();
            for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i)
                if (auto *above = qobject_cast<QWidget *>(siblings[i]);
                    above && !above->isWindow() && above->isVisibleTo(m_window))
                    shown -= QRegion(inWindow(above));
        }
        QRect largest;   // a partly covered widget: the largest part left
        for (const QRect &part : shown)
            if (part.width() * part.height() > largest.width() * largest.height())
                largest = part;
        return largest;
    }

    // Where the widget draws its text, clear of its frame, border and box.
    QRect textArea(QWidget *w) const
    {
        QRect area;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            area = label->contentsRect();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->icon().isNull())
                return {};   // its picture lies beside the text
            if (qobject_cast<QPushButton *>(w))
                area = button->rect().adjusted(4, 4, -4, -4);
            else
                return {};   // a check or radio box: its box is drawn in the accent colour
        } else {   // an edit: its focus frame is drawn in the accent colour
            return {};
        }
        return QRect(w->mapTo(m_window, area.topLeft()), area.size());
    }

    // The painted colour lies between the background and the palette's
    // colour: the text is drawn in the palette's colour, smoothed at its edges.
    static bool blendOf(QRgb painted, const QColor &claimed, const QColor &bg)
    {
        const double v[3] = {claimed.redF() - bg.redF(), claimed.greenF() - bg.greenF(), claimed.blueF() - bg.blueF()};
        const double p[3] = {qRed(painted) / 255.0 - bg.redF(), qGreen(painted) / 255.0 - bg.greenF(),
                             qBlue(painted) / 255.0 - bg.blueF()};
        const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (vv < 1e-6)
            return false;
        const double t = (p[0] * v[0] + p[1] * v[1] + p[2] * v[2]) / vv;
        double off = 0;
        for (int i = 0; i < 3; ++i)
            off += (p[i] - t * v[i]) * (p[i] - t * v[i]);
        return t >= -0.05 && t <= 1.1 && std::sqrt(off) <= 0.08;
    }

    // A colour the text is painted in besides the palette's (a style sheet's
    // the palette missed, a rich text's span), read from the shot: of the
    // pixels of the text area that are neither the background nor a blend of
    // it with the palette's colour (nor a faint bevel), those farthest from
    // the background are the glyphs' cores. Invalid when there are none.
    QColor paintedText(const QRect &area, const QColor &bg, const QColor &claimed) const
    {
        const QRect r = area.intersected(m_shot.rect());
        if (r.isEmpty())
            return {};
        auto distance = [&](QRgb p) {
            const int dr = qRed(p) - bg.red(), dg = qGreen(p) - bg.green(), db = qBlue(p) - bg.blue();
            return dr * dr + dg * dg + db * db;
        };
        QHash<QRgb, int> others;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (const QRgb p = m_shot.pixel(x, y) | 0xFF000000u; distance(p) >= 40 * 40 && !blendOf(p, claimed, bg))
                    ++others[p];
        int farthest = 0;
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            farthest = std::max(farthest, distance(it.key()));
        QRgb best = 0;
        int most = 0;
        int cores = 0;
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            if (distance(it.key()) * 100 >= farthest * 64) {   // within 80 % of the farthest
                cores += it.value();
                if (it.value() > most) {
                    most = it.value();
                    best = it.key();
                }
            }
        if (cores < 4)
            return {};   // a stray pixel, not a text
        return QColor::fromRgb(best);
    }

    // colours: the widget whose palette gives the text's colour when the
    // text is drawn by a part of it. The text is judged in the colour it is
    // painted in (a style sheet's, a rich text's) where that differs from
    // the palette's.
    void checkContrast(QWidget *w, QPalette::ColorRole role, QWidget *colours = nullptr)
    {
        if (!w->isEnabled())
            return;   // a disabled control is faded on purpose
        const QRect r = shownInWindow(w);
        // Less than half a line in view (a control scrolled nearly out of its
        // area): no text shows to be read, and its border would pass for the
        // background.
        if (r.isEmpty() || r.height() < w->fontMetrics().height() / 2)
            return;
        const QColor bg = background(m_shot, r);
        QColor fg = over(w->palette().color(QPalette::Active, role), bg);
        double ratio = ::ContrastRatio(fg, bg);
        if (const QColor painted = paintedText(textArea(w).intersected(r), bg, fg);
            painted.isValid() && ::ContrastRatio(painted, bg) < ratio) {
            fg = painted;
            ratio = ::ContrastRatio(painted, bg);
        }
        const double need = RequiredContrast(w->font());
        if (ratio + 0.005 < need)
            say(colours ? colours : w, QStringLiteral("контраст %1:1 (%2 на %3), нужно не меньше %4:1")
                       .arg(ratio, 0, 'f', 2)
                       .arg(fg.name(), bg.name())
                       .arg(need, 0, 'f', 1));
    }

    // The list paints its rows itself: each text of a row in view against
    // the colour most of its place is painted in.
    void checkListTexts(TListView *list)
    {
        if (!list->isEnabled())
            return;
        const QRect view = list->viewport()->rect();
        const QPoint origin = list->viewport()->mapTo(m_window, QPoint(0, 0));
        int reported = 0;
        for (int i = 0; i < list->ItemCount() && reported < 3; ++i) {
            const QRect item = list->GetItemRect(i).toAlignedRect();
            if (!item.intersects(view))
                continue;
            const TListViewItem *row = list->Items().Item(i);
            for (int d = 0; d < row->Count(); ++d) {
                const auto *text = dynamic_cast<const TListItemText *>(row->Object(d));
                if (!text || text->Text.isEmpty() || !text->Visible)
                    continue;
                const QRect place = text->PlaceIn(item).toAlignedRect().intersected(item).intersected(view);
                if (place.isEmpty())
                    continue;
                // A header names what follows: it is read whole, never ended in "…".
                if (row->Purpose() != TListItemPurpose::None && !text->WordWrap &&
                    QFontMetricsF(text->Font).horizontalAdvance(text->Text) > text->PlaceIn(item).width() + 0.5) {
                    ++reported;
                    say(list, QStringLiteral("заголовок %1 «%2»: текст обрезан (нужно %3 px, есть %4)")
                                  .arg(i)
                                  .arg(text->Text.simplified().left(40))
                                  .arg(int(std::ceil(QFontMetricsF(text->Font).horizontalAdvance(text->Text))))
                                  .arg(int(text->PlaceIn(item).width())));
                }
                const QColor bg = background(m_shot, place.translated(origin));
                // As the list paints it: a selected row in its selected colours.
                const bool selected = i == list->ItemIndex() && !list->AutoColumns();
                const QColor colour = selected ? (text->SelectedTextColor.isValid() ? text->SelectedTextColor
                                                                                    : list->Style().DefaultTextSelected)
                                               : text->TextColor.isValid() ? text->TextColor : list->Style().DefaultText;
                const QColor fg = over(colour, bg);
                const double ratio = ::ContrastRatio(fg, bg);
                const double need = RequiredContrast(text->Font);
                if (ratio + 0.005 < need) {
                    ++reported;
                    say(list, QStringLiteral("строка %1 «%2»: контраст %3:1 (%4 на %5), нужно не меньше %6:1")
                                  .arg(i)
                                  .arg(text->Text.simplified().left(40))
                                  .arg(ratio, 0, 'f', 2)
                                  .arg(fg.name(), bg.name())
                                  .arg(need, 0, 'f', 1));
                }
            }
        }
    }

    // An item view's rows are painted by its delegate, in the colours their
    // data states: each row in view is judged in the colour read from the
    // shot where it differs from the view's text colour.
    void checkItemTexts(QAbstractItemView *view)
    {
        QAbstractItemModel *model = view->model();
        QWidget *viewport = view->viewport();
        if (!view->isEnabled() || !model || !viewport || !shown(viewport))
            return;
        const QRect area = shownInWindow(viewport);
        if (area.isEmpty())
            return;
        const QPoint origin = viewport->mapTo(m_window, QPoint(0, 0));
        auto *list = qobject_cast<QListView *>(view);
        const QModelIndex root = view->rootIndex();
        const int rows = std::min(model->rowCount(root), 400);
        const int columns = std::min(model->columnCount(root), 20);
        int reported = 0;
        for (int row = 0; row < rows && reported < 3; ++row) {
            if (list && list->isRowHidden(row))
                continue;
            for (int column = 0; column < columns && reported < 3; ++column) {
                const QModelIndex index = model->index(row, column, root);
                const QString text = index.data(Qt::DisplayRole).toString();
                // A picture or a check box beside the text is drawn in colours of its own.
                if (text.trimmed().isEmpty() || index.data(Qt::DecorationRole).isValid() ||
                    index.data(Qt::CheckStateRole).isValid())
                    continue;
                const QRect place = view->visualRect(index).translated(origin).adjusted(2, 2, -2, -2).intersected(area);
                if (place.height() < 6 || place.width() < 6)
                    continue;
                const QColor bg = background(m_shot, place);
                const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
                const QColor claimed =
                    over(view->palette().color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text), bg);
                QColor fg = claimed;
                double ratio = ::ContrastRatio(fg, bg);
                if (const QColor painted = paintedText(place, bg, claimed);
                    painted.isValid() && ::ContrastRatio(painted, bg) < ratio) {
                    fg = painted;
                    ratio = ::ContrastRatio(painted, bg);
                }
                const QVariant fontData = index.data(Qt::FontRole);
                const QFont font = fontData.isValid() ? fontData.value<QFont>() : view->font();
                if (list && cutRow(list, index, font)) {
                    ++reported;
                    continue;
                }
                const double need = RequiredContrast(font);
                if (ratio + 0.005 < need) {
                    ++reported;
                    say(view, QStringLiteral("строка %1 «%2»: контраст %3:1 (%4 на %5), нужно не меньше %6:1")
                                  .arg(row)
                                  .arg(text.simplified().left(40))
                                  .arg(ratio, 0, 'f', 2)
                                  .arg(fg.name(), bg.name())
                                  .arg(need, 0, 'f', 1));
                }
            }
        }
    }

    // A row lower than its delegate needs for its text (one height for rows
    // of more lines than the first): its last lines are cut or elided.
    bool cutRow(QListView *list, const QModelIndex &index, const QFont &font)
    {
        QAbstractItemDelegate *delegate = list->itemDelegateForIndex(index);
        if (!delegate)
            return false;
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.rect = list->visualRect(index);
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        option.decorationSize = list->iconSize();
        if (list->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        // The standard delegates elide an unwrapped line; a screen's own may wrap it.
        const bool standard = typeid(*delegate) == typeid(QStyledItemDelegate) || typeid(*delegate) == typeid(QItemDelegate);
        if (!list->wordWrap() && standard) {
            // Unwrapped lines wider than the row are elided at their end.
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            const int room = option.rect.width() - 2 * margin;
            const QString text = index.data(Qt::DisplayRole).toString();
            for (const QString &line : text.split(QLatin1Char('\n')))
                if (option.fontMetrics.horizontalAdvance(line.trimmed()) > room) {
                    say(list, QStringLiteral("строка %1 «%2»: текст обрезан по ширине (нужно %3 px, строка %4 px)")
                                  .arg(index.row())
                                  .arg(text.simplified().left(40))
                                  .arg(option.fontMetrics.horizontalAdvance(line.trimmed()))
                                  .arg(room));
                    return true;
                }
        }
        const int need = delegate->sizeHint(option, index).height();
        if (need <= option.rect.height() + 1)
            return false;
        say(list, QStringLiteral("строка %1 «%2»: текст обрезан (нужно %3 px, строка %4 px)")
                      .arg(index.row())
                      .arg(index.data(Qt::DisplayRole).toString().simplified().left(40))
                      .arg(need)
                      .arg(option.rect.height()));
        return true;
    }

    void checkLabelFits(QLabel *label)
    {
        const QRect box = label->contentsRect();
        const int indent = label->margin() * 2;
        const QFontMetrics fm(label->font());
        int needW = 0;
        int needH = 0;
        if (label->wordWrap()) {
            // Its longest word: a code or a path with no space to break at is cut at the edges.
            needW = label->minimumSizeHint().width() - (label->width() - box.width());
            needH = label->heightForWidth(label->width());
            if (needH < 0)
                needH = label->sizeHint().height();
            needH -= label->contentsMargins().top() + label->contentsMargins().bottom();
        } else {
            const QSize text = fm.size(0, plainText(label));
            needW = text.width() + indent;
            needH = fm.height() + indent;
        }
        if (needW > box.width() + 1 || needH > box.height() + 1)
            say(label, QStringLiteral("текст обрезан (нужно %1x%2, есть %3x%4)")
                           .arg(needW)
                           .arg(needH)
                           .arg(box.width())
                           .arg(box.height()));
    }

    // Faults of layout the other checks do not see: each in its own check.
    void checkLayoutFaults(QWidget *w)
    {
        checkWrappedRow(w);
        checkOpeningRows(w);
        checkScrolledAcross(w);
        checkChosenInView(w);
        checkSidewaysScroll(w);
        checkListCutWithRoom(w);
        checkRepeatedRows(w);
        if (skipped(w) && !qobject_cast<QAbstractSpinBox *>(w))
            return;
        checkSpinArrows(w);
        checkIndicator(w);
        checkDateText(w);
        checkPictureContrast(w);
        checkCurrentTab(w);
        checkComboText(w);
    }

    // A wrapped row squeezed below the height of its lines loses their lower edge.
    void checkWrappedRow(QWidget *w)
    {
        const auto *wrap = dynamic_cast<const TWrapRowLayout *>(w->layout());
        if (!wrap || w->width() <= 0)
            return;
        const int need = wrap->heightForWidth(w->width());
        if (w->height() + 1 < need)
            say(w, QStringLiteral("ряд с переносом обрезан снизу (нужно %1 px, есть %2)").arg(need).arg(w->height()));
    }

    // A screen whose work is a list opens with room for its rows, the
    // screen's whole height no excuse: nothing asks for more than the screen.
    void checkOpeningRows(QWidget *w)
    {
        auto *list = qobject_cast<TListViewBase *>(w);
        if (!m_opened || !list || list->OpenRows() <= 0 || list->Horizontal())
            return;
        // The rows as they are drawn: the list's own first rows at their heights.
        const int need = list->RowsHeight(list->OpenRows());
        if (need <= 0)
            return;
        const int room = list->viewport()->height() - list->OffsetTop() - list->OffsetBottom();
        if (room >= need)
            return;
        int rows = 0;
        while (rows < list->OpenRows() && list->RowsHeight(rows + 1) <= room)
            ++rows;
        say(w, QStringLiteral("при открытии видно %1 строк списка (%2 px), нужно не меньше %3 (%4 px)")
                   .arg(rows)
                   .arg(std::max(0, room))
                   .arg(list->OpenRows())
                   .arg(need));
    }

    // The scroll area a widget scrolls in, when it lies in one.
    static QAbstractScrollArea *scrollAreaOf(const QWidget *w)
    {
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
                return area;
        return nullptr;
    }

    // A scroll area scrolls up and down: a text in it cut at its side (under
    // its scroll bar, or past its edge) is lost, as none can scroll to it.
    void checkScrolledAcross(QWidget *w)
    {
        if (skipped(w) || qobject_cast<QAbstractScrollArea *>(w->parentWidget()))
            return;
        const bool text = (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->text().isEmpty())
                          || (qobject_cast<QAbstractButton *>(w) && !static_cast<QAbstractButton *>(w)->text().isEmpty());
        QAbstractScrollArea *area = text ? scrollAreaOf(w) : nullptr;
        if (!area || area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return;
        const QRect r = inWindow(w);
        const QRect view = inWindow(area->viewport());
        if (r.left() >= view.left() && r.right() <= view.right())
            return;
        say(w, QStringLiteral("срезан сбоку краем прокрутки %1 (%2..%3 px, видно %4..%5)")
                   .arg(nameOf(area))
                   .arg(r.left())
                   .arg(r.right())
                   .arg(view.left())
                   .arg(view.right()));
    }

    // The chosen one of a choice of buttons (a kind, a mode) shows whole when
    // the screen opens, also where the choice scrolls.
    void checkChosenInView(QWidget *w)
    {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!m_opened || !button || !button->isCheckable() || !button->isChecked() || !button->autoExclusive()
            || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            return;
        QAbstractScrollArea *area = scrollAreaOf(w);
        if (!area)
            return;
        const QRect r = inWindow(w);
        const QRect view = inWindow(area->viewport());
        if (!view.contains(r))
            say(w, QStringLiteral("выбранный вариант виден не целиком в %1 (%2,%3 %4x%5 в %6,%7 %8x%9)")
                       .arg(nameOf(area))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(view.x())
                       .arg(view.y())
                       .arg(view.width())
                       .arg(view.height()));
    }

    // At 1024x768 nothing of a scrolled screen scrolls sideways.
    void checkSidewaysScroll(QWidget *w)
    {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || m_size != QSize(1024, 768))
            return;
        const QScrollBar *bar = area->horizontalScrollBar();
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->maximum() > 0)
            say(w, QStringLiteral("прокручивается вбок на %1 px").arg(bar->maximum()));
    }

    // The arrows of a number, date or time box stay wide enough to be seen and hit.
    void checkSpinArrows(QWidget *w)
    {
        auto *spin = qobject_cast<QAbstractSpinBox *>(w);
        if (!spin || spin->buttonSymbols() == QAbstractSpinBox::NoButtons)
            return;
        QRect arrows;
        auto *date = qobject_cast<QDateTimeEdit *>(w);
        if (date && date->calendarPopup()) {
            QStyleOptionComboBox opt;
            opt.initFrom(date);
            opt.editable = true;
            opt.frame = spin->hasFrame();
            opt.subControls = QStyle::SC_All;
            arrows = spin->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, spin);
        } else {
            QStyleOptionSpinBox opt;
            opt.initFrom(spin);
            opt.buttonSymbols = spin->buttonSymbols();
            opt.frame = spin->hasFrame();
            opt.subControls = QStyle::SC_All;
            opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            arrows = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, spin);
        }
        arrows = arrows.intersected(spin->rect());
        if (arrows.width() < MinArrowWidth || arrows.height() < MinArrowWidth / 2)
            say(w, QStringLiteral("стрелки поля %1x%2 px, нужно не уже %3").arg(arrows.width()).arg(arrows.height()).arg(MinArrowWidth));
    }

    // The chosen entry of a drop-down shows whole beside its arrow, or, in
    // one whose entries are sentences, ended in "…".
    void checkComboText(QWidget *w)
    {
        auto *combo = qobject_cast<QComboBox *>(w);
        if (!combo || combo->isEditable() || combo->currentText().isEmpty() || qobject_cast<TElidedComboBox *>(w))
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        opt.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const int need = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (need > field.width())
            say(w, QStringLiteral("выбранное значение обрезано (нужно %1 px, есть %2)").arg(need).arg(field.width()));
    }

    // A date or time is shown in Russian: the C locale's own format names
    // the month in English.
    void checkDateText(QWidget *w)
    {
        auto *date = qobject_cast<QDateTimeEdit *>(w);
        if (date && date->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            say(w, QStringLiteral("дата или время не по-русски «%1»").arg(date->text()));
    }

    // A button that shows only a picture says what it does by that picture:
    // some part of it stands out from the button at 3:1 at least.
    void checkPictureContrast(QWidget *w)
    {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!button || !button->text().isEmpty() || button->icon().isNull() || !button->isEnabled())
            return;
        const QRect r = shownInWindow(w);
        if (r.width() < 8 || r.height() < 8)
            return;
        const QColor bg = background(m_shot, r);
        const QImage picture = button->icon()
                                   .pixmap(button->iconSize(), w->devicePixelRatioF(), QIcon::Normal,
                                           button->isChecked() ? QIcon::On : QIcon::Off)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        double best = 0;
        QColor strongest;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QRgb p = picture.pixel(x, y); qAlpha(p) >= 200)
                    if (const double ratio = ::ContrastRatio(over(QColor::fromRgba(p), bg), bg); ratio > best) {
                        best = ratio;
                        strongest = QColor::fromRgb(p);
                    }
        if (strongest.isValid() && best + 0.005 < 3.0)
            say(w, QStringLiteral("значок: контраст %1:1 (%2 на %3), нужно не меньше 3:1")
                       .arg(best, 0, 'f', 2)
                       .arg(strongest.name(), bg.name()));
    }

    // The page in view belongs to a tab the bar shows: a hidden tab's page
    // is one no tap leads to, and its bar draws a sliver of the hidden tab.
    void checkCurrentTab(QWidget *w)
    {
        auto *tabs = qobject_cast<QTabWidget *>(w);
        if (tabs && tabs->currentIndex() >= 0 && !tabs->isTabVisible(tabs->currentIndex()))
            say(w, QStringLiteral("открыта скрытая вкладка «%1»").arg(tabs->tabText(tabs->currentIndex())));
    }

    // A radio's or check box's mark lies whole within every panel it is in.
    void checkIndicator(QWidget *w)
    {
        const bool radio = qobject_cast<QRadioButton *>(w) != nullptr;
        if (!radio && !qobject_cast<QCheckBox *>(w))
            return;
        QStyleOptionButton opt;
        opt.initFrom(w);
        const QRect mark = w->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, w);
        if (mark.isEmpty())
            return;
        // Within the button itself and the panel it lies in.
        const QRect r(w->mapTo(m_window, mark.topLeft()), mark.size());
        for (const QWidget *p : {static_cast<const QWidget *>(w), static_cast<const QWidget *>(w->parentWidget())}) {
            if (!p)
                continue;
            const QRect panel = p == m_window ? p->rect() : inWindow(p);
            if (!panel.contains(r)) {
                say(w, QStringLiteral("отметка %1,%2 %3x%4 обрезана краем %5")
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(nameOf(p)));
                return;
            }
        }
    }

    // A list cut at its bottom edge while the room below it in its panel
    // stays empty: the list is given less than it could have.
    void checkListCutWithRoom(QWidget *w)
    {
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (!view || !view->model() || !w->parentWidget())
            return;
        const QAbstractItemModel *model = view->model();
        const int count = model->rowCount(view->rootIndex());
        if (count == 0)
            return;
        const QRect last = view->visualRect(model->index(count - 1, 0, view->rootIndex()));
        const int lacking = last.bottom() + 1 - view->viewport()->height();
        if (last.isEmpty() || lacking <= 0 || view->verticalScrollBar()->value() > 0)
            return;
        // The empty room under the list, down to the next thing shown beside it or the panel's edge.
        QWidget *panel = w->parentWidget();
        const QRect own = w->geometry();
        int limit = panel->height();
        for (QObject *o : panel->children()) {
            auto *sib = qobject_cast<QWidget *>(o);
            if (!sib || sib == w || !sib->isVisible() || sib->isWindow())
                continue;
            const QRect g = sib->geometry();
            if (g.top() > own.bottom() && g.left() <= own.right() && g.right() >= own.left())
                limit = std::min(limit, g.top());
        }
        int margin = 0;
        if (panel->layout())
            margin = panel->layout()->contentsMargins().bottom();
        const int room = std::max(limit - margin - own.bottom() - 1, emptyBandAtBottom());
        if (room >= lacking)
            say(w, QStringLiteral("последняя строка срезана на %1 px, а под списком пусто %2 px").arg(lacking).arg(room));
    }

    // The height at the window's foot that nothing is drawn in.
    int emptyBandAtBottom() const
    {
        int lowest = 0;
        for (const QWidget *c : m_window->findChildren<QWidget *>()) {
            if (!c->isVisible() || c->isWindow() || c->window() != m_window)
                continue;
            bool leaf = true;
            for (const QObject *o : c->children())
                if (auto *cw = qobject_cast<const QWidget *>(o); cw && cw->isVisible() && !cw->isWindow()) {
                    leaf = false;
                    break;
                }
            if (leaf)
                lowest = std::max(lowest, inWindow(c).bottom() + 1);
        }
        return std::max(0, m_window->height() - lowest);
    }

    // The same row twice in a plain list is a list filled twice.
    void checkRepeatedRows(QWidget *w)
    {
        auto *view = qobject_cast<QListView *>(w);
        if (!view || !view->model())
            return;
        const QAbstractItemModel *model = view->model();
        const int count = model->rowCount(view->rootIndex());
        QStringList seen;
        for (int i = 0; i < count && i < 50; ++i) {
            const QModelIndex index = model->index(i, 0, view->rootIndex());
            // A row drawn by a widget keeps its texts in the item's own data.
            QString text = index.data().toString();
            if (text.isEmpty())
                text = index.data(Qt::UserRole).toString() + QLatin1Char('\n') + index.data(Qt::UserRole + 1).toString();
            text = text.trimmed();
            if (!text.isEmpty() && seen.contains(text)) {
                say(w, QStringLiteral("строка «%1» дважды").arg(text.left(40)));
                break;
            }
            seen << text;
        }
    }

    void checkButtonFits(QAbstractButton *button)
    {
        const QFontMetrics fm(button->font());
        // A caption of several lines is as wide as its widest and as high as
        // all; a mnemonic's '&' is not drawn.
        const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
        const int needW = text.width() + 4;
        const int needH = text.height();
        // A push button draws its caption inside its border and padding (the style book's).
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->icon().isNull()) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            const QRect box = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            if (box.isValid() && text.width() > box.width()) {
                say(button, QStringLiteral("текст обрезан (нужно %1 px, внутри рамки и отступов %2 px)")
                                .arg(text.width())
                                .arg(box.width()));
                return;
            }
        }
        if (needW > button->width() || needH > button->height())
            say(button, QStringLiteral("текст обрезан (нужно %1x%2, есть %3x%4)")
                            .arg(needW)
                            .arg(needH)
                            .arg(button->width())
                            .arg(button->height()));
    }

    QString m_screen;
    QWidget *m_window;
    QImage m_shot;
    bool m_touch;
    bool m_dark;
    QSize m_size;
    bool m_opened;
    QRect m_screenArea;
    QStringList m_findings;
};

} // namespace

double RequiredContrast(const QFont &font)
{
    const double pt = QFontInfo(font).pointSizeF();
    const bool large = pt >= 18 - 0.01 || (font.bold() && pt >= 14 - 0.01);
    return large ? 3.0 : 4.5;
}

QStringList Check(const QString &screen, QWidget *window, const QImage &shot, bool touchSize)
{
    return Check(screen, window, shot, Target{QSize(), touchSize, false, false, QRect()});
}

QStringList Check(const QString &screen, QWidget *window, const QImage &shot, const Target &target)
{
    return Checker(screen, window, shot, target).run();
}

} // namespace ScreenChecks
