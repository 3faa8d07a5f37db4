#include "core/ui/scanburst.h"

#include "core/keymap.h"
#include "core/ui/basedialogform.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace {

// The control a key typed into target goes into, if it takes typing.
QWidget *typingField(QWidget *target)
{
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QAbstractSpinBox *>(target))
        target = target->findChild<QLineEdit *>();
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        return edit->isReadOnly() ? nullptr : edit;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        return plain->isReadOnly() ? nullptr : plain;
    if (auto *rich = qobject_cast<QTextEdit *>(target))
        return rich->isReadOnly() ? nullptr : rich;
    return nullptr;
}

QString fieldText(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(field))
        return rich->toPlainText();
    return {};
}

int fieldCursor(const QWidget *field)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->cursorPosition();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->textCursor().position();
    if (auto *rich = qobject_cast<const QTextEdit *>(field))
        return rich->textCursor().position();
    return 0;
}

bool modifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

TScanBurst::TScanBurst(QWidget *root, Handler onCode) : QObject(root), m_root(root), m_onCode(std::move(onCode))
{
    // The key goes to whatever control holds the keyboard, so it is watched
    // on its way there.
    if (qApp)
        qApp->installEventFilter(this);
}

bool TScanBurst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (event == m_event && m_eventAt && m_eventAt->parentWidget() == target) {
        m_eventAt = target;
        return false;
    }
    m_event = event;
    m_eventAt = target;
    if (!m_root || !m_root->isVisible() || (target != m_root && !m_root->isAncestorOf(target)))
        return false;
    // A dialog over the screen (a message, a question, an input) takes its
    // keys itself.
    for (QWidget *w = target; w && w != m_root; w = w->parentWidget())
        if (qobject_cast<TBaseDialogForm *>(w))
            return false;
    return keyPress(target, static_cast<QKeyEvent *>(event));
}

bool TScanBurst::keyPress(QWidget *target, QKeyEvent *event)
{
    const int key = event->key();
    if (modifierKey(key))
        return false;   // a scanner holds Shift for its capitals
    const qint64 at = qint64(event->timestamp());
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString code = m_text;
        if (!m_text.isEmpty() && at - m_last <= MaxGapMs) {
            m_fastSum += at - m_last;
            ++m_fastGaps;
        }
        const bool scanned = !m_inField || scannerRun();
        if (!code.isEmpty() && scanned && m_inField)
            restoreField();
        reset();
        if (code.isEmpty() || !scanned)
            return false;   // the control's own Enter
        const Handler onCode = m_onCode;   // the handler may close the screen and this with it
        onCode(code);
        return true;
    }
    const QString text = event->text();
    // A key of a hand's (Escape, Backspace, an arrow, a function key) ends a
    // run; a control character in the stream (a GS1 separator, a stray
    // carriage return) is left to the control, as the screens leave it.
    if (KeyCodeFromQt(key) != 0) {
        reset();
        return false;
    }
    bool printable = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    for (QChar c : text)
        printable = printable && c.isPrint();
    if (!printable)
        return false;
    const qint64 gap = at - m_last;
    // A held key repeats after a hand's keys, some tens of milliseconds
    // apart; a scanner's doubled character can look like a repeat too, but
    // comes at once or among fast keys.
    const bool held = event->isAutoRepeat() && (m_text.isEmpty() || (gap >= HeldKeyGapMs && !fastSoFar()));
    if (held) {
        reset();
        return false;
    }
    QWidget *field = typingField(target);
    const bool inField = field != nullptr;
    // After a pause the keys are a new run, unless those before were a
    // scanner's already (a busy machine can hold a code up halfway).
    if (m_text.isEmpty() || inField != m_inField || field != m_field || (inField && gap > MaxGapMs && !scannerRun())) {
        reset();
        m_inField = inField;
        m_field = field;
        if (field) {
            m_fieldBefore = fieldText(field);
            m_cursorBefore = fieldCursor(field);
        }
    } else if (gap <= MaxGapMs) {
        m_fastSum += gap;
        ++m_fastGaps;
    }
    m_text += text;
    m_last = at;
    // In a field the key is typed; elsewhere it is the code's alone.
    return !inField;
}

bool TScanBurst::fastSoFar() const
{
    return m_fastGaps > 0 && m_fastSum <= MeanGapMs * m_fastGaps;
}

bool TScanBurst::scannerRun() const
{
    return m_text.size() >= MinLength && m_fastSum <= MeanGapMs * m_fastGaps;
}

void TScanBurst::restoreField() const
{
    if (!m_field)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(m_field.data())) {
        edit->setText(m_fieldBefore);
        edit->setCursorPosition(m_cursorBefore);
        // The screen's rules followed the keys as they were typed: they see
        // the text as it is again.
        emit edit->textEdited(m_fieldBefore);
        return;
    }
    auto restore = [this](auto *editor) {
        editor->setPlainText(m_fieldBefore);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(qMin(m_cursorBefore, int(m_fieldBefore.size())));
        editor->setTextCursor(cursor);
    };
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_field.data()))
        restore(plain);
    else if (auto *rich = qobject_cast<QTextEdit *>(m_field.data()))
        restore(rich);
}

void TScanBurst::reset()
{
    m_text.clear();
    m_inField = false;
    m_field = nullptr;
    m_fieldBefore.clear();
    m_cursorBefore = 0;
    m_last = m_fastSum = m_fastGaps = 0;
}
