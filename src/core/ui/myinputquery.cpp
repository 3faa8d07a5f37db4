/*
 * Asks for one or more texts in a column of labelled fields and reports them through an OK or
 * Cancel callback. Physical keys and both on-screen keyboards feed one key handler, which edits
 * the field holding the focus or turns Enter and Esc into the two answers. The quantity buttons
 * are a shortcut that fills the first field and confirms. Callbacks run before the dialog closes,
 * while the fields can still be read.
 */
#include "core/ui/myinputquery.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/lettersframe.h"
#include "core/ui/touchfont.h"
#include "core/ui/uihooks.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Guards the accessors that must not miss: with 2 fields, 0 and 1 pass, while -1 and 2 throw.
// GetValue does not use it and returns an empty text instead.
void checkIndex(qsizetype index, qsizetype size)
{
    if (index < 0 || index >= size)
        throw std::out_of_range("Индекс списка вне границ (" + std::to_string(index) + ")");
}

} // namespace

TMyInputQuery::TMyInputQuery(const QStringList &prompts, const QStringList &values, QWidget *parent, TProc okProc,
                             TProc cancelProc)
    : TBaseDialogForm(parent), OKProc(std::move(okProc)), CancelProc(std::move(cancelProc))
{
    build(prompts, values);
}

TMyInputQuery::TMyInputQuery(const QStringList &prompts, const QStringList &values, QWidget *parent,
                             TNotifyEvent okHandler, TNotifyEvent cancelHandler)
    : TBaseDialogForm(parent), OKHandler(std::move(okHandler)), CancelHandler(std::move(cancelHandler))
{
    build(prompts, values);
}

// The prompts decide how many fields there are. With 3 prompts and 1 value the last two fields
// start empty; values beyond the prompts are ignored.
void TMyInputQuery::build(const QStringList &prompts, const QStringList &values)
{
    setObjectName(QStringLiteral("MyInputQuery"));
    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(15, 15, 15, 10);
    layout->setSpacing(8);

    EditsLayout = new QWidget(r1);
    m_editsLayout = new QVBoxLayout(EditsLayout);
    m_editsLayout->setContentsMargins(0, 0, 0, 0);
    m_editsLayout->setSpacing(4);
    layout->addWidget(EditsLayout);
    for (int i = 0; i < prompts.size(); ++i) {
        Log().Info(QStringLiteral("InputQuery: ") + prompts[i]);
        auto *label = new QLabel(prompts[i], EditsLayout);
        label->setWordWrap(true);
        label->setProperty("role", QStringLiteral("prompt"));
        SetTextRole(label, TTextRole::Key, true);
        label->setContentsMargins(5, 0, 5, 5);
        auto *edit = new QLineEdit(i < values.size() ? values[i] : QString(), EditsLayout);
        SetTextRole(edit, TTextRole::Key);
        // As high as the style makes it (its borders add to the sheet's
        // minimum), so the panel's layout never clips the bottom border.
        edit->setMinimumHeight(48);
        edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        edit->setContentsMargins(5, 0, 5, 0);
        // Sends the field's keys through the form, so a physical keyboard follows the same editing
        // rules as the on-screen one.
        RouteKeysFrom(edit);
        m_editsLayout->addWidget(label);
        m_editsLayout->addWidget(edit);
        // Label and field are appended together, so one index addresses both, in the order of the
        // prompts.
        Labels.append(label);
        Edits.append(edit);
        FHeightSums += label->sizeHint().height() + 5 + 48;
    }

    FastButtonsGridPanelLayout = new QWidget(r1);
    auto *fast = new QHBoxLayout(FastButtonsGridPanelLayout);
    fast->setContentsMargins(0, 0, 0, 0);
    fast->setSpacing(10);
    Button250 = new QPushButton(QStringLiteral("0.25"), FastButtonsGridPanelLayout);
    Button500 = new QPushButton(QStringLiteral("0.5"), FastButtonsGridPanelLayout);
    Button1500 = new QPushButton(QStringLiteral("1.5"), FastButtonsGridPanelLayout);
    for (QPushButton *b : {Button250, Button500, Button1500}) {
        // Keeps the focus in the field being edited when one of these buttons is pressed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(48);
        SetPointSize(b);
        fast->addWidget(b, 1);
    }
    FastButtonsGridPanelLayout->hide();
    layout->addWidget(FastButtonsGridPanelLayout);

    ButtonsFrame = new TButtonsFrame(r1);
    ButtonsFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The on-screen keys go straight to the form's key handler. Key and character are passed by
    // reference, so the frame sees them cleared once they are handled.
    ButtonsFrame->fonClick = [this](QObject *, int &key, QChar &keyChar, Qt::KeyboardModifiers shift) {
        FormKeyDown(key, keyChar, shift);
    };
    layout->addWidget(ButtonsFrame, 1);
    LettersFrame = new TLettersFrame(r1);
    LettersFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Copies the callback, so it has to stand after the assignment above.
    LettersFrame->fonClick = ButtonsFrame->fonClick;
    LettersFrame->hide();
    layout->addWidget(LettersFrame, 1);

    ButtonsLayout = new QWidget(r1);
    const auto strip = AddButtonStrip(ButtonsLayout, {{QStringLiteral("Сохранить (ENTER)"), "ok"},
                                                      {QStringLiteral("Отмена (esc)"), "cancel"},
                                                      {QStringLiteral("Клавиатура"), nullptr}});
    // The indexes follow the order of the list passed to AddButtonStrip.
    bOk = strip[0];
    bCancel = strip[1];
    VKButton = strip[2];
    VKButton->hide();   // no system keyboard to call up on this platform
    layout->addWidget(ButtonsLayout);

    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
    connect(VKButton, &QPushButton::clicked, this, [this] { ShowVirtualKeyboard(this); });
    connect(Button250, &QPushButton::clicked, this, [this] { quantityClick(QStringLiteral("0.25")); });
    connect(Button500, &QPushButton::clicked, this, [this] { quantityClick(QStringLiteral("0.5")); });
    connect(Button1500, &QPushButton::clicked, this, [this] { quantityClick(QStringLiteral("1.5")); });

    valueFirstEdit = true;
}

// Letters win over the system keyboard when both are asked for. The keyboards are switched before
// Show(), since PanelRect depends on which of them is hidden.
void TMyInputQuery::ShowDialog(bool plusKey, bool systemKeyboard, bool letters)
{
    if (letters) {
        ButtonsFrame->hide();
        LettersFrame->show();
    } else if (systemKeyboard) {
        ShowVirtualKeyboard(this);
        ButtonsFrame->hide();
    }
    ButtonsFrame->SetPlusKey(plusKey);
    Show();
    if (!Edits.isEmpty())
        Edits.first()->setFocus(Qt::OtherFocusReason);
}

QRectF TMyInputQuery::PanelRect() const
{
    // isHidden() tells whether a keyboard was explicitly hidden. isVisible() would be false for
    // both until the dialog itself is on screen, and the panel would be sized as if it had no
    // keyboard.
    return UiGeometry::InputPanelRect(size(), !ButtonsFrame->isHidden() || !LettersFrame->isHidden());
}

QString TMyInputQuery::GetValue(int index) const
{
    return index >= 0 && index < Edits.size() ? Edits[index]->text() : QString();
}

void TMyInputQuery::SetValue(int index, const QString &text)
{
    checkIndex(index, Edits.size());
    Edits[index]->setText(text);
}

QString TMyInputQuery::GetPrompt(int index) const
{
    checkIndex(index, Labels.size());
    return Labels[index]->text();
}

void TMyInputQuery::SetPrompt(int index, const QString &text)
{
    checkIndex(index, Labels.size());
    Labels[index]->setText(text);
}

void TMyInputQuery::SetShowQuantityButtons(bool show)
{
    // The row is hidden when built, so a caller that wants the quantity buttons has to ask for
    // them.
    FastButtonsGridPanelLayout->setVisible(show);
}

QLineEdit *TMyInputQuery::targetEdit() const
{
    // The edit that has, or last had, the focus inside the dialog.
    for (QLineEdit *edit : Edits)
        if (edit == focusWidget())
            return edit;
    // Before any field has had the focus the first one is taken; null is returned when there are
    // no fields, and the key handler checks for it.
    return Edits.isEmpty() ? nullptr : Edits.first();
}

// Esc and back cancel, Enter confirms, and the editing keys change the target field here. Other
// keys, such as the arrows, keep their code and character for the caller to deal with.
void TMyInputQuery::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    const QChar keyChar = KeyChar;
    if (key == vk::Escape || key == vk::HardwareBack) {
        Key = 0;
        KeyChar = QChar();
        bCancelClick();
        return;
    }
    if (key == vk::Return) {
        Key = 0;
        KeyChar = QChar();
        bOkClick();
        return;
    }
    // A character counts as typed text only when it comes with a zero key code.
    if (key == vk::Back || key == vk::Delete || (key == 0 && !keyChar.isNull())) {
        Key = 0;
        KeyChar = QChar();
        // The focused field takes the key, so every field can be typed into.
        if (QLineEdit *edit = targetEdit()) {
            QString text = edit->text();
            int caret = edit->cursorPosition();
            if (key == vk::Back) {
                // Backspace takes the last character wherever the caret stands; on an empty text
                // chop() does nothing.
                text.chop(1);
                caret = int(text.size());
            } else if (key == vk::Delete) {
                // Delete empties the whole field, which serves as a clear key on the keypad.
                text.clear();
                caret = 0;
            } else if (valueFirstEdit) {
                // The first character typed replaces the preset value: over "5", typing 7 and then
                // 2 gives "72", not "572".
                text = keyChar;
                caret = 1;
            } else {
                // Later characters go in at the caret: 0 typed after the 1 of "125" gives "1025"
                // with the caret at 2.
                caret = std::clamp(caret, 0, int(text.size()));
                text.insert(caret, keyChar);
                ++caret;
            }
            edit->setText(text);
            // setText() moves the caret to the end, so it is put back afterwards.
            edit->setCursorPosition(caret);
        }
    }
    // One flag serves all fields. Any key that gets here clears it, so pressing an arrow first
    // keeps the preset value, and the next character is inserted into it.
    valueFirstEdit = false;
}

// Reached from the button, Enter and the quantity buttons; the check on Closed() keeps a repeated
// press from answering twice.
void TMyInputQuery::bOkClick()
{
    if (Closed())
        return;
    const QLineEdit *first = Edits.isEmpty() ? nullptr : Edits.first();
    // Just the first field is logged, and its text is masked unless the echo mode is Normal, so
    // the mode has to be set before the user confirms.
    if (first && first->echoMode() != QLineEdit::Normal)
        Log().Info(QStringLiteral("InputQuery: Ok: *** (password)"));
    else
        Log().Info(QStringLiteral("InputQuery: Ok: ") + (first ? first->text() : QString()));
    // The handler takes precedence and the procedure runs only without one. Either runs before
    // Close(), so it can call GetValue on a dialog that is still open.
    if (OKHandler)
        OKHandler(this);
    else if (OKProc)
        OKProc();
    Close(TModalResult::Ok);
}

// Mirrors the OK path with its own pair of callbacks; both are optional, and without them the
// dialog simply closes.
void TMyInputQuery::bCancelClick()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("InputQuery: Cancel"));
    if (CancelHandler)
        CancelHandler(this);
    else if (CancelProc)
        CancelProc();
    Close(TModalResult::Cancel);
}

// One press is a complete answer: 0.25 overwrites whatever the first field held and is confirmed
// at once through the normal OK path, with its logging and callbacks.
void TMyInputQuery::quantityClick(const QString &value)
{
    if (!Edits.isEmpty())
        Edits.first()->setText(value);
    bOkClick();
}
