/*
 * Looks for layout and legibility faults in a drawn window by comparing its widgets with a picture
 * of it. Check() makes a Checker for one window, which walks the visible widget tree and sends
 * each widget to the checks that suit its class. Geometry comes from the widgets, the background
 * colour from the picture and the text colour from the palette or list item. Widget coordinates
 * are used directly as picture coordinates, so the picture has to show the whole window at one
 * pixel per unit. Each fault becomes one line in m_findings, and an empty list means none was
 * found.
 */
#include "screenchecks.h"

#include "core/ui/overlayform.h"
#include "core/ui/uiutils.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/listviewstyle.h"
#include "ui/listview/appearancelistviewitems.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>


namespace ScreenChecks {

namespace {

// Flattens a translucent colour onto an opaque one, since a contrast ratio needs the colour as it
// is seen. Black with alpha 0.25 over white gives 0.75 in each channel.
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
    // Only a property explicitly set to false opts a widget out; one that never had it set is
    // checked.
    if (w->property("touchTarget").isValid() && !w->property("touchTarget").toBool())
        return true;
    // The loop starts at the parent, so a spin box or combo box is itself checked while everything
    // inside it is not.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            (p->property("touchTarget").isValid() && !p->property("touchTarget").toBool()))
            return true;
    return false;
}

// Inside a scrolled view: it may lie outside the view on purpose.
bool scrolled(const QWidget *w)
{
    // The test is for the viewport, not just for a scroll area among the ancestors: a scroll bar
    // sits beside the viewport and still has to lie within the window.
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
    // Markup would be measured as if its tags were visible text, so rich text is first reduced to
    // what the reader sees.
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    // simplified() also turns line breaks into spaces, which keeps a finding on one line.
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
    // Counts the pixels of each colour and takes the most frequent, on the premise that the
    // letters cover less of the area than what lies behind them. On a tie the hash order decides.
    // An area outside the picture counts nothing and yields white.
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(shot.rect());
    // Above 40000 pixels every second column and row is enough: 400x200 is read as 20000 samples
    // instead of 80000.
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

class Checker {
public:
    Checker(const QString &screen, QWidget *window, const QImage &shot, bool touchSize)
        : m_screen(screen), m_window(window), m_shot(shot.convertToFormat(QImage::Format_RGB32)), m_touch(touchSize)
    {
    }

    QStringList run()
    {
        QWidget *root = m_window;
        // An open overlay replaces the window as the starting point, so the widgets it covers are
        // not reported. Only direct children of the window are looked at, and the root itself is
        // not checked, just what is inside it.
        for (QObject *child : m_window->children())
            if (auto *overlay = qobject_cast<TOverlayForm *>(child); overlay && overlay->isVisible())
                root = overlay;   // the last one is on top
        visit(root);
        return m_findings;
    }

private:
    // All three values go in through one arg() call, so a percent sign with a digit in a widget's
    // text is not taken for a placeholder.
    void say(const QWidget *w, const QString &what) { m_findings << QStringLiteral("%1: %2: %3").arg(m_screen, nameOf(w), what); }

    QRect inWindow(const QWidget *w) const { return QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()); }

    void visit(QWidget *w)
    {
        for (QObject *child : w->children()) {
            auto *c = qobject_cast<QWidget *>(child);
            // A hidden widget takes its whole subtree out of the walk, so a window that was never
            // shown gives no findings. Child windows are left out because they are not part of
            // this picture.
            if (!c || !c->isVisible() || c->isWindow())
                continue;
            check(c);
            visit(c);
        }
    }

    void check(QWidget *w)
    {
        // visit() still descends into a skipped widget, but skipped() looks at the ancestors too
        // and so rejects its children as well.
        if (skipped(w))
            return;
        if (isControl(w)) {
            checkSize(w);
            checkPlace(w);
        }
        if (auto *list = qobject_cast<TListView *>(w))
            checkListTexts(list);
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
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Masked input is left out of the contrast check. An empty field is judged by its
            // placeholder, which has a palette role of its own.
            if (!edit->text().isEmpty() && edit->echoMode() == QLineEdit::Normal)
                checkContrast(w, QPalette::Text);
            else if (edit->text().isEmpty() && !edit->placeholderText().isEmpty())
                checkContrast(w, QPalette::PlaceholderText);
            // A 20 px font passes in a 22 px field and is reported in one of 21 px.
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
        // In a list the finger hits a row, so the row height counts and not the height of the
        // whole widget.
        if (auto *list = qobject_cast<TListView *>(w)) {
            const int row = list->ItemAppearance().ItemHeight();
            if (row < MinTouchHeight)
                say(w, QStringLiteral("строка списка высотой %1 px, нужно не меньше %2").arg(row).arg(MinTouchHeight));
            return;
        }
        if (w->height() < MinTouchHeight)
            say(w, QStringLiteral("высота %1 px при 1024x768, нужно не меньше %2").arg(w->height()).arg(MinTouchHeight));
    }

    void checkPlace(QWidget *w)
    {
        if (scrolled(w))
            return;
        const QRect r = inWindow(w);
        // A control outside the window is reported once and not again for its panel. The second
        // test catches one that is inside the window but cut off by its parent; geometry() is in
        // the parent's coordinates, as is rect().
        if (!m_window->rect().contains(r)) {
            say(w, QStringLiteral("вне окна (%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
            return;
        }
        if (QWidget *parent = w->parentWidget(); parent && !parent->rect().contains(w->geometry()))
            say(w, QStringLiteral("выходит за свою панель %1").arg(nameOf(parent)));
    }

    void checkContrast(QWidget *w, QPalette::ColorRole role)
    {
        if (!w->isEnabled())
            return;   // a disabled control is faded on purpose
        const QRect r = inWindow(w).intersected(m_window->rect());
        if (r.isEmpty())
            return;
        const QColor bg = background(m_shot, r);
        // The Active group is named outright, so the result does not depend on whether the window
        // has the focus.
        const QColor fg = over(w->palette().color(QPalette::Active, role), bg);
        const double ratio = ::ContrastRatio(fg, bg);
        const double need = RequiredContrast(w->font());
        // The allowance matches the two decimals of the message: 4.496 would be printed as 4.50
        // and passes, while 4.49 is reported.
        if (ratio + 0.005 < need)
            say(w, QStringLiteral("контраст %1:1 (%2 на %3), нужно не меньше %4:1")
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
        // Row rectangles are relative to the viewport; this offset moves them into window
        // coordinates for reading the picture.
        const QPoint origin = list->viewport()->mapTo(m_window, QPoint(0, 0));
        int reported = 0;
        // The limit is tested between rows, so a row is always finished: two rows with two faulty
        // texts each give four findings.
        for (int i = 0; i < list->ItemCount() && reported < 3; ++i) {
            const QRect item = list->GetItemRect(i).toAlignedRect();
            if (!item.intersects(view))
                continue;
            const TListViewItem *row = list->Items().Item(i);
            for (int d = 0; d < row->Count(); ++d) {
                const auto *text = dynamic_cast<const TListItemText *>(row->Object(d));
                if (!text || text->Text.isEmpty() || !text->Visible)
                    continue;
                // Clipped to the row and the view, so that a half scrolled row is judged by its
                // visible part and no colour is taken from a neighbour.
                const QRect place = text->PlaceIn(item).toAlignedRect().intersected(item).intersected(view);
                if (place.isEmpty())
                    continue;
                const QColor bg = background(m_shot, place.translated(origin));
                const QColor colour = text->TextColor.isValid() ? text->TextColor : list->Style().DefaultText;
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

    void checkLabelFits(QLabel *label)
    {
        const QRect box = label->contentsRect();
        const int indent = label->margin() * 2;
        const QFontMetrics fm(label->font());
        int needW = 0;
        int needH = 0;
        if (label->wordWrap()) {
            // Wrapped text adapts to the width, so only its height can be too large.
            needW = 0;
            needH = label->heightForWidth(label->width());
            // A negative value means the label has no height for a given width, and the size hint
            // stands in. Either height includes the contents margins, which box leaves out, so
            // they are taken off before comparing.
            if (needH < 0)
                needH = label->sizeHint().height();
            needH -= label->contentsMargins().top() + label->contentsMargins().bottom();
        } else {
            const QSize text = fm.size(0, plainText(label));
            needW = text.width() + indent;
            needH = fm.height() + indent;
        }
        // One pixel of rounding is let through: text needing 101 px passes in a box of 100, 102
        // does not.
        if (needW > box.width() + 1 || needH > box.height() + 1)
            say(label, QStringLiteral("текст обрезан (нужно %1x%2, есть %3x%4)")
                           .arg(needW)
                           .arg(needH)
                           .arg(box.width())
                           .arg(box.height()));
    }

    void checkButtonFits(QAbstractButton *button)
    {
        const QFontMetrics fm(button->font());
        const int needW = fm.horizontalAdvance(button->text()) + 4;
        const int needH = fm.height();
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
    // Turns off checkSize() alone when false; place, contrast and fit are still checked.
    bool m_touch;
    QStringList m_findings;
};

} // namespace

double RequiredContrast(const QFont &font)
{
    // QFontInfo gives the size of the font really used, also for a font set in pixels, where QFont
    // itself has no point size and returns -1.
    const double pt = QFontInfo(font).pointSizeF();
    // The WCAG limits for large text: 14 pt bold needs 3:1, 14 pt regular 4.5:1. The 0.01 keeps a
    // size such as 17.995 from missing the limit through rounding.
    const bool large = pt >= 18 - 0.01 || (font.bold() && pt >= 14 - 0.01);
    return large ? 3.0 : 4.5;
}

QStringList Check(const QString &screen, QWidget *window, const QImage &shot, bool touchSize)
{
    return Checker(screen, window, shot, touchSize).run();
}

} // namespace ScreenChecks
