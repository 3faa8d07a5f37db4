/*
 * Builds a settings page as a scrolling column of rows and lets other code find a row again from
 * the control in it. The methods that make input controls name them first and then hand them to
 * Row, which places them beside the label and stores the row and the label on the control as
 * dynamic properties. The free functions read these properties back, so they need only the
 * control, not the TSettingsRows that placed it. Values leave the page as text through
 * ControlText, and StrictInt turns text that does not convert into an exception that carries the
 * control.
 */
#include "fiscal/ui/settingsrows.h"

#include "core/settings/deployment.h"
#include "core/ui/touchfont.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/userinteraction.h"
#include "core/utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

constexpr int TouchHeight = 48;
const char *const RowProperty = "settingsRow";
const char *const LabelProperty = "settingsLabel";

// Must run before Row, because Row builds the row's object name from the control's. Returns the
// same pointer with its own type, so creating and naming fit in one expression.
template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setMinimumHeight(TouchHeight);
    return w;
}

} // namespace

// The control is only borrowed: a handler may use it as long as the page exists.
TBadSettingValue::TBadSettingValue(const QString &label, QWidget *control)
    : std::runtime_error(("Неверное значение: " + label).toStdString()), Label(label), Control(control)
{
}

TSettingsRows::TSettingsRows(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(page);
    // Lets the content follow the width of the page; otherwise it would keep its own size and the
    // wrapped labels would not adapt.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    auto *content = new QWidget;
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(12, 8, 12, 8);
    m_layout->setSpacing(6);
    // The content has no parent until here, where the scroll area takes ownership. Its layout is
    // already in place by then, which QScrollArea needs to show the content properly.
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
}

QLabel *TSettingsRows::Header(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    SetTextRole(l, TTextRole::Title, true);
    m_layout->addWidget(l);
    return l;
}

QLabel *TSettingsRows::Note(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    SetTextRole(l, TTextRole::Body);
    m_layout->addWidget(l);
    return l;
}

// Row takes the control over as a child of the new row widget. Label and control share the width 3
// to 2, so of 500 free pixels the label gets about 300; with an empty label the control has the
// row to itself. A control named "Port" gives a row named "PortRow".
QWidget *TSettingsRows::Row(QWidget *control, const QString &label)
{
    auto *row = new QWidget;
    row->setObjectName(control->objectName() + QStringLiteral("Row"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    if (!label.isEmpty()) {
        auto *l = new QLabel(label);
        l->setWordWrap(true);
        l->setMinimumHeight(TouchHeight);
        SetTextRole(l, TTextRole::Body);
        h->addWidget(l, 3);
    }
    h->addWidget(control, 2);
    // Stored as a plain QObject pointer, the type SettingsRowOf asks for before it casts back to a
    // widget.
    control->setProperty(RowProperty, QVariant::fromValue(static_cast<QObject *>(row)));
    control->setProperty(LabelProperty, label);
    m_layout->addWidget(row);
    return row;
}

QCheckBox *TSettingsRows::Switch(const char *name, const QString &label)
{
    auto *c = named(new QCheckBox(label), name);
    SetTextRole(c, TTextRole::Body);
    Row(c, QString());
    // The check box shows its own text, so Row gets no label and stores an empty one. The real
    // label is set after that call, or Row would overwrite it and RowLabel would return nothing.
    c->setProperty(LabelProperty, label);
    return c;
}

QLineEdit *TSettingsRows::Edit(const char *name, const QString &label, bool masked)
{
    auto *e = named(new QLineEdit, name);
    SetTextRole(e, TTextRole::Body);
    if (masked)
        e->setEchoMode(QLineEdit::Password);
    Row(e, label);
    return e;
}

QComboBox *TSettingsRows::Combo(const char *name, const QString &label, const QStringList &items)
{
    auto *c = named(new QComboBox, name);
    SetTextRole(c, TTextRole::Body);
    c->addItems(items);
    Row(c, label);
    return c;
}

QComboBox *TSettingsRows::ComboEdit(const char *name, const QString &label, const QStringList &items)
{
    QComboBox *c = Combo(name, label, items);
    c->setEditable(true);
    // Typed text stays in the edit field and is not added to the list on Enter; ControlText still
    // returns it.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Does not use named, since a memo is twice as high as the other controls (96). ControlText knows
// no QPlainTextEdit and returns an empty string for it, so callers read the memo itself.
QPlainTextEdit *TSettingsRows::Memo(const char *name, const QString &label)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QString::fromLatin1(name));
    m->setMinimumHeight(TouchHeight * 2);
    SetTextRole(m, TTextRole::Body);
    Row(m, label);
    return m;
}

QPushButton *TSettingsRows::Button(const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text), name);
    // A tap on the button leaves the focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    SetTextRole(b, TTextRole::Body);
    Row(b, QString());
    return b;
}

QPushButton *TSettingsRows::Link(const char *name, const QString &text, const QString &linkKey)
{
    QPushButton *b = Button(name, text);
    b->setFlat(true);
    b->setProperty("linkKey", linkKey);
    // The button is also the context object, so the connection ends with it. The key is captured
    // by value because the parameter is gone by the time of a click.
    QObject::connect(b, &QPushButton::clicked, b, [b, linkKey] { OpenLink(b, linkKey); });
    return b;
}

// Row places the box that holds both widgets, so the row and label properties land on the box.
// They are set again on the edit, which is what callers hold; without that, hiding the edit would
// leave the label and the button on screen. The button gets no such properties. The out parameter
// may be null.
QLineEdit *TSettingsRows::EditWithButton(const char *name, const QString &label, const char *buttonName,
                                         QPushButton **button)
{
    auto *box = new QWidget;
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("Box"));
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto *e = named(new QLineEdit, name);
    SetTextRole(e, TTextRole::Body);
    auto *b = named(new QPushButton(QStringLiteral("...")), buttonName);
    b->setMinimumWidth(TouchHeight);
    b->setFocusPolicy(Qt::NoFocus);
    h->addWidget(e, 1);
    h->addWidget(b);
    QWidget *row = Row(box, label);
    e->setProperty(RowProperty, QVariant::fromValue(static_cast<QObject *>(row)));
    e->setProperty(LabelProperty, label);
    if (button)
        *button = b;
    return e;
}

void TSettingsRows::Stretch()
{
    m_layout->addStretch(1);
}

bool OpenLink(QWidget *owner, const QString &linkKey)
{
    // Trimmed first, so an address made of blanks counts as missing.
    const QString address = TDeployment::Value(QStringLiteral("LINKS"), linkKey).trimmed();
    if (address.isEmpty()) {
        UserInteraction(owner).Message(QStringLiteral("Адрес страницы не указан в настройках программы"));
        return false;
    }
    if (!OpenURL(address)) {
        UserInteraction(owner).Message(QStringLiteral("Не удалось открыть страницу ") + address);
        return false;
    }
    return true;
}

// Both ends are included: Numbers(1, 3) gives "1", "2", "3". The list is empty when from is
// greater than to.
QStringList TSettingsRows::Numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

QWidget *SettingsRowOf(QWidget *control)
{
    // A control without the property yields a null pointer here, and the control then stands for
    // its own row.
    auto *row = qobject_cast<QWidget *>(control->property(RowProperty).value<QObject *>());
    return row ? row : control;
}

void SetRowVisible(QWidget *control, bool visible)
{
    SettingsRowOf(control)->setVisible(visible);
}

bool RowShown(QWidget *control)
{
    // Asks for isHidden and not isVisible, which is also false while the page itself is not on
    // screen, as on a tab that is not open.
    return !SettingsRowOf(control)->isHidden();
}

QString RowLabel(QWidget *control)
{
    return control->property(LabelProperty).toString();
}

QString ControlText(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentText();
    return QString();
}

int StrictInt(QWidget *control)
{
    bool ok = false;
    // Blanks around the number are allowed: " 12 " gives 12. Empty text, "12a" and a number too
    // large for int all throw.
    const int v = ControlText(control).trimmed().toInt(&ok);
    if (!ok)
        throw TBadSettingValue(RowLabel(control), control);
    return v;
}

// For " -15 min" the scan skips the blank, notes the start at 1, passes the sign and stops after
// the digits at 4, so "-15" is converted. A sign without digits and a number that overflows int
// both give 0.
int LeadingInt(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    int start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int digits = i;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the scan to 0 to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    if (i == digits)
        return 0;
    bool ok = false;
    const int v = text.mid(start, i - start).toInt(&ok);
    return ok ? v : 0;
}

void SelectIndex(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}
