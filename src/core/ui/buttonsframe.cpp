/*
 * Lays out twelve keys in three columns and turns each click into one call of fonClick. What a key
 * sends is stored on the button itself, as its hint and tag properties, so one click handler
 * serves them all and SetPlusKey changes a key by rewriting its caption and hint. The frame also
 * watches its keys for resizes, after which FitFont gives them one shared font size.
 */
#include "core/ui/buttonsframe.h"

#include "core/settings/options.h"
#include "core/ui/beep.h"
#include "core/ui/uiutils.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The same names must serve for writing and reading: a property that was never set reads back as
// an empty string or 0, with no error.
const char *const HintProperty = "hint";
const char *const TagProperty = "tag";
}

TButtonsFrame::TButtonsFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonsFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ButtonsPanel = new QWidget(this);
    layout->addWidget(ButtonsPanel);
    ButtonsGridPanelLayout = new QGridLayout(ButtonsPanel);
    ButtonsGridPanelLayout->setContentsMargins(4, 4, 4, 4);
    ButtonsGridPanelLayout->setSpacing(6);

    Button1 = makeButton(QStringLiteral("1"), QStringLiteral("1"), 0);
    Button2 = makeButton(QStringLiteral("2"), QStringLiteral("2"), 0);
    Button3 = makeButton(QStringLiteral("3"), QStringLiteral("3"), 0);
    Button4 = makeButton(QStringLiteral("4"), QStringLiteral("4"), 0);
    Button5 = makeButton(QStringLiteral("5"), QStringLiteral("5"), 0);
    Button6 = makeButton(QStringLiteral("6"), QStringLiteral("6"), 0);
    Button7 = makeButton(QStringLiteral("7"), QStringLiteral("7"), 0);
    Button8 = makeButton(QStringLiteral("8"), QStringLiteral("8"), 0);
    Button9 = makeButton(QStringLiteral("9"), QStringLiteral("9"), 0);
    Button11 = makeButton(QStringLiteral("."), QStringLiteral("."), 0);
    Button0 = makeButton(QStringLiteral("0"), QStringLiteral("0"), 0);
    // The empty hint makes Button1Click fall back on the tag, so this key reports 8 and a null
    // character.
    Button13 = makeButton(QStringLiteral("<"), QString(), 8);
    const QList<QPushButton *> all = Buttons();
    // The place in the grid follows from the order in Buttons(): index 9, the point, goes to row
    // 3, column 0, with "0" and "<" beside it.
    for (int i = 0; i < all.size(); ++i)
        ButtonsGridPanelLayout->addWidget(all[i], i / 3, i % 3);
}

QPushButton *TButtonsFrame::makeButton(const QString &caption, const QString &hint, int tag)
{
    auto *button = new QPushButton(caption, ButtonsPanel);
    // Without focus of its own, a clicked key leaves the keyboard focus in the field being filled.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(48, 48);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setProperty(HintProperty, hint);
    button->setProperty(TagProperty, tag);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, button] { Button1Click(button); });
    return button;
}

QList<QPushButton *> TButtonsFrame::Buttons() const
{
    return {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9, Button11, Button0, Button13};
}

QString TButtonsFrame::HintOf(const QPushButton *button)
{
    return button->property(HintProperty).toString();
}

int TButtonsFrame::TagOf(const QPushButton *button)
{
    return button->property(TagProperty).toInt();
}

void TButtonsFrame::SetPlusKey(bool plus)
{
    const QString c = plus ? QStringLiteral("+") : QStringLiteral(".");
    Button11->setText(c);
    Button11->setProperty(HintProperty, c);
    // A new caption causes no resize by itself, so the shared size is worked out again here.
    FitFont();
}

void TButtonsFrame::Button1Click(QPushButton *button)
{
    // A non-empty hint wins over the tag: "7" gives key 0 and the character 7. Both values are
    // local, so a handler that sets them to 0 changes nothing here, and the beep still follows.
    const QString hint = HintOf(button);
    int key = hint.isEmpty() ? TagOf(button) : 0;
    QChar keyChar = hint.isEmpty() ? QChar() : hint.at(0);
    // Calling an empty std::function would throw, so a frame with no handler just beeps.
    if (fonClick)
        fonClick(button, key, keyChar, Qt::NoModifier);
    if (Options && Options->BeepOnPress())
        PlayBeep(750, 150);
}

bool TButtonsFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A key's size is known only when it gets its resize: a frame resized
    // while hidden lays its keys out after its own resize, when they show.
    if (event->type() == QEvent::Resize && qobject_cast<QPushButton *>(watched))
        FitFont();
    // The event is only observed; the key still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TButtonsFrame::FitFont()
{
    // One size for all twelve: the widest caption in the smallest key.
    const QList<QPushButton *> all = Buttons();
    if (all.contains(nullptr))
        return;   // still being built
    // Width and height shrink separately: keys of 60x50 and 55x70 give a box of 55x50.
    QSize box = all.first()->size();
    for (const QPushButton *b : all)
        box = box.boundedTo(b->size());
    if (box.width() < 16 || box.height() < 16)
        return;
    // 0 means that no size has been found yet. The smallest positive fit wins: 40, 36 and 0 give
    // 36.
    int size = 0;
    for (const QPushButton *b : all) {
        const int fit = FitFontSize(b->text(), b->font(), box.width() - 12, box.height() - 8, 200);
        if (fit > 0 && (size == 0 || fit < size))
            size = fit;
    }
    if (size <= 0)
        return;
    // Setting a font can make the layout resize the keys, which leads back here through
    // eventFilter. Skipping keys that already have the size lets that come to rest.
    for (QPushButton *b : all)
        if (b->font().pointSize() != size) {
            QFont f = b->font();
            f.setPointSize(size);
            b->setFont(f);
        }
}
