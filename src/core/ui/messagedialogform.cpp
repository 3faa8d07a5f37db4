/*
 * Shows a notice or a question in a panel and reports the outcome as a modal result, a callback or
 * an answer index. The constructors meet in setup(), which builds the title, the memo and the
 * buttons and picks the title or the memo for the text; PanelRect() then sizes the panel to what
 * is shown. Keys and clicks meet in bOkClick(), bCancelClick() and answerClick(), which do nothing
 * once the dialog is closed. The free functions at the end create the dialogs, after moving a call
 * made on another thread to the GUI thread.
 */
#include "core/ui/messagedialogform.h"

#include "core/keymap.h"
#include "core/log.h"
#include "core/uigeometry.h"
#include "core/ui/beep.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/valuelabel.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>
#include <QScroller>
#include <QThread>
#include <QVBoxLayout>

namespace {

// "\r\n" counts as one break, a lone "\r" or "\n" as one each. The empty text has one line, and
// "a\r\nb\n" has three, as a closing break starts a new line.
int lineCount(const QString &text)
{
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (text[i] == QLatin1Char('\n')) {
            ++breaks;
        }
    }
    return breaks + 1;
}

// With no application object there is no thread to move the call to, so the current one counts as
// the GUI thread.
bool onGuiThread()
{
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TMessageDialogForm::TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TProc okProc)
    : TBaseDialogForm(parent), OKProc(std::move(okProc))
{
    setup(text, withCancel);
}

TMessageDialogForm::TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TNotifyEvent okHandler)
    : TBaseDialogForm(parent), OKHandler(std::move(okHandler))
{
    setup(text, withCancel);
}

TMessageDialogForm::TMessageDialogForm(const QString &text, const QStringList &answers, QWidget *parent)
    : TBaseDialogForm(parent)
{
    // An empty list becomes a single button, so setup() still takes its answers branch and answer
    // 0 exists.
    setup(text, true, answers.isEmpty() ? QStringList{QStringLiteral("Готово")} : answers);
}

QString TMessageDialogForm::KeepNumbersWhole(const QString &text)
{
    // Digit groups ("10 000") and a number with its unit ("5 шт.") stay on one line.
    static const QRegularExpression groups(QStringLiteral("(\\d) (?=\\d{3}(?!\\d))"));
    // A letter or digit right after the unit rules the match out: "5 шт." is joined, while "5
    // штук" keeps its ordinary space.
    static const QRegularExpression units(
        QStringLiteral("(\\d) (?=(шт|руб|р|коп|кг|г|л|мл|мм|см|м|%|₽)(?![\\p{L}\\d]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString result = text;
    // The digits after the space are only looked at, not consumed, so in "1 000 000" both spaces
    // are replaced. "10 0000" is left alone, as four digits are no group.
    result.replace(groups, QStringLiteral("\\1\u00A0"));
    result.replace(units, QStringLiteral("\\1\u00A0"));
    return result;
}

bool TMessageDialogForm::IsShortText(const QString &text)
{
    // Both limits must hold: a text of 331 characters, or one of 11 lines, goes to the scrolling
    // memo instead of the title.
    return text.size() <= 330 && lineCount(text) < 11;
}

void TMessageDialogForm::setup(const QString &text, bool withCancel, const QStringList &answers)
{
    setObjectName(QStringLiteral("MessageDialogForm"));
    GlowEffect1 = new QGraphicsDropShadowEffect(r1);
    GlowEffect1->setColor(Qt::black);
    GlowEffect1->setBlurRadius(24);
    GlowEffect1->setOffset(0, 0);
    r1->setGraphicsEffect(GlowEffect1);

    auto *layout = new QVBoxLayout(r1);
    layout->setContentsMargins(15, TitleTopMargin, 15, 10);
    layout->setSpacing(10);
    // A path or a code in the message breaks where the panel ends, and the whole text shows.
    Title = new TValueLabel(r1, 0);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setAlignment(Qt::AlignCenter);
    SetTextRole(Title, TTextRole::Title, true);
    layout->addWidget(Title);

    MessageMemo = new QPlainTextEdit(r1);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    // Without focus the memo leaves key presses to the form, where FormKeyDown() deals with Enter,
    // Escape and scanned characters.
    MessageMemo->setFocusPolicy(Qt::NoFocus);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetTextRole(MessageMemo, TTextRole::Body);
    // Dragging with the left button, or a finger taken for it, scrolls a long text.
    QScroller::grabGesture(MessageMemo->viewport(), QScroller::LeftMouseButtonGesture);
    MessageMemo->hide();
    layout->addWidget(MessageMemo, 1);

    ButtonsLayout = new QWidget(r1);
    ButtonsLayout->setObjectName(QStringLiteral("ButtonsLayout"));
    ButtonsLayout->setFixedHeight(ButtonsHeight - 10);
    QList<TButtonSpec> specs;
    if (answers.isEmpty()) {
        specs = {{QStringLiteral("ДА"), "ok"}, {QStringLiteral("Отмена"), "cancel"}};
    } else {
        // Only the first answer is marked "ok", in line with Enter, which picks index 0.
        for (qsizetype i = 0; i < answers.size(); ++i)
            specs.append({answers[i], i == 0 ? "ok" : nullptr});
    }
    const auto strip = AddButtonStrip(ButtonsLayout, specs, TouchFontSize, true);
    for (QPushButton *b : strip)
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(ButtonsLayout);

    InputText.clear();
    // For a question FormKeyDown() lets typed characters hold back Enter however slowly they came;
    // for a notice the timing decides.
    m_question = withCancel || !answers.isEmpty();
    // The memo gets the text even when the title shows it, because ShowError() puts another text
    // in the title and brings the memo out below it.
    MessageMemo->setPlainText(KeepNumbersWhole(text));
    if (IsShortText(text)) {
        Title->setText(KeepNumbersWhole(text));
    } else {
        Title->hide();
        MessageMemo->show();
    }
    bOk = strip[0];
    bOk->setObjectName(QStringLiteral("bOk"));
    if (!answers.isEmpty()) {
        AnswerButtons = strip;
        bOk->setText(bOk->text() + QStringLiteral(" (ENTER)"));
        for (qsizetype i = 0; i < strip.size(); ++i)
            connect(strip[i], &QPushButton::clicked, this, [this, i] { answerClick(int(i)); });
        return;
    }
    bCancel = strip[1];
    bCancel->setObjectName(QStringLiteral("bCancel"));
    if (!withCancel)
        bOk->setText(QStringLiteral("Готово"));
    bOk->setText(bOk->text() + QStringLiteral(" (ENTER)"));
    bCancel->setText(bCancel->text() + QStringLiteral(" (ESC)"));
    // The button exists in a notice too, only hidden, and Escape still closes the notice with
    // Cancel.
    bCancel->setVisible(withCancel);

    connect(bOk, &QPushButton::clicked, this, [this] { bOkClick(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { bCancelClick(); });
}

// The text is measured for a panel 70% as wide as the form. On a form 1000 wide, with no frame on
// r1, that is 700 less the margins of 15 on each side, so lines wrap at 670.
QRectF TMessageDialogForm::PanelRect() const
{
    const QSizeF client = size();
    const double width = client.width() * 0.7;
    // The error look has a fixed panel, 70% of the height, whatever the text.
    if (m_error)
        return UiGeometry::Centred(client, {width, client.height() * 0.7});
    // Measured as the panel lays them out: in the style's font and borders,
    // which a panel not shown yet has not taken.
    r1->ensurePolished();
    Title->ensurePolished();
    MessageMemo->ensurePolished();
    const QMargins frame = r1->contentsMargins();
    const QMargins margins = r1->layout()->contentsMargins();
    const int inner = int(width) - frame.left() - frame.right() - margins.left() - margins.right();
    const int frameHeight = frame.top() + frame.bottom();
    // isHidden() tells what setup() hid on purpose; isVisible() would be false for both texts
    // until the form is on screen.
    const bool titleShown = !Title->isHidden();
    // heightForWidth() may return -1, which counts as no height. The frame of r1 is added here, or
    // to the memo when the title is hidden, so it is counted once.
    const int titleHeight = titleShown ? std::max(Title->heightForWidth(inner), 0) + frameHeight : 0;
    if (MessageMemo->isHidden())
        return UiGeometry::Centred(
            client, UiGeometry::MessagePanelSize(client, true, TitleTopMargin, titleHeight, ButtonsHeight));
    // The memo as high as its text, laid out as the memo lays it out, so the box fits it.
    QTextDocument doc;
    // A separate document is needed because the layout of a plain text edit gives its height in
    // lines, not pixels.
    doc.setDefaultFont(MessageMemo->font());
    doc.setDocumentMargin(MessageMemo->document()->documentMargin());
    QTextOption wrap;
    wrap.setWrapMode(MessageMemo->wordWrapMode());
    doc.setDefaultTextOption(wrap);
    doc.setPlainText(MessageMemo->toPlainText());
    const int memoFrame = 2 * MessageMemo->frameWidth();
    // On a very narrow form the inner width can drop below zero, and a negative text width would
    // turn wrapping off.
    doc.setTextWidth(std::max(1, inner - memoFrame));
    // Rounded up, as a height cut to whole pixels would fall short of the text.
    const int memoHeight = int(std::ceil(doc.size().height())) + memoFrame + 4 + (titleShown ? 0 : frameHeight);
    const QSizeF panel = UiGeometry::MessageMemoPanelSize(client, TitleTopMargin, titleHeight,
                                                          memoHeight, ButtonsHeight);
    return UiGeometry::Centred(client, panel);
}

void TMessageDialogForm::ShowError(const QString &text)
{
    // Set before Show(), so that PanelRect() already returns the fixed panel when the dialog
    // appears.
    m_error = true;
    Title->setText(text);
    SetTextTone(Title, TTextTone::Refusal);
    Title->show();
    MessageMemo->show();
    Show();
}

void TMessageDialogForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // The key is copied and cleared before any branch runs, so every key counts as handled, even
    // one that does nothing here.
    const int key = Key;
    const QChar keyChar = KeyChar;
    Key = 0;
    KeyChar = QChar();
    if (key == vk::Escape || key == vk::HardwareBack) {
        bCancelClick();
    } else if (key == vk::Return) {
        // A scanner's code ends with Enter: it must not answer the question,
        // nor close a notice unread. A notice takes the Enter of a person who
        // pressed another key first (a menu's digit).
        const bool scanned = m_keyTime >= m_typedAt && m_keyTime - m_typedAt < ScanKeyGapMs;
        // Enter after typed characters only beeps and forgets them, so a second Enter goes
        // through. In a notice this happens only when Enter follows the last character within
        // ScanKeyGapMs.
        if (!InputText.isEmpty() && (m_question || scanned)) {
            InputText.clear();
            PlayBeep(1000, 300);
        } else {
            InputText.clear();
            bOkClick();
        }
    } else if (!keyChar.isNull()) {
        InputText += keyChar;
        // The time moves on with each character, so the gap to Enter is measured from the last
        // one, not from the start of the code.
        m_typedAt = m_keyTime;
    }
}

void TMessageDialogForm::keyPressEvent(QKeyEvent *event)
{
    // FormKeyDown() gets no event to read the time from, so it is stored before the base class
    // handles the press.
    m_keyTime = event->timestamp();
    TBaseDialogForm::keyPressEvent(event);
}

void TMessageDialogForm::answerClick(int index)
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("MessageDialog: ") + AnswerButtons[index]->text());
    // Answer must be set before Close(), as ShowQuestionDialogModal() reads it when the dialog
    // reports Finished.
    Answer = index;
    // All answers but the first give the same modal result, so only Answer tells them apart.
    Close(index == 0 ? TModalResult::Ok : TModalResult::Cancel);
}

void TMessageDialogForm::bOkClick()
{
    // Enter arrives here for a question with its own answers too, and stands for the first of
    // them.
    if (!AnswerButtons.isEmpty()) {
        answerClick(0);
        return;
    }
    if (Closed())
        return;
    Log().Info(QStringLiteral("MessageDialog: Ok"));
    if (OKHandler) {
        // The dialog is out of sight while the handler runs and is closed only after it returns,
        // so the handler still gets an open form as its sender.
        hide();
        OKHandler(this);
    } else if (OKProc) {
        hide();
        OKProc();
    }
    Close(TModalResult::Ok);
}

void TMessageDialogForm::bCancelClick()
{
    if (Closed())
        return;
    Log().Info(QStringLiteral("MessageDialog: Cancel"));
    // Answer is not touched here, so a question left with Escape keeps the value Answer had
    // before.
    Close(TModalResult::Cancel);
}

void ShowMessageDialog(const QString &text, QWidget *parent)
{
    if (!onGuiThread()) {
        // The calling thread waits until the dialog has been dealt with, so the GUI thread must
        // not be waiting for that thread. The parent is dropped, as a widget may be used only on
        // the GUI thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [text] { ShowMessageDialog(text, nullptr); },
                                  Qt::BlockingQueuedConnection);
        return;
    }
    Log().Info(QStringLiteral("MessageDialog: ") + text);
    auto *dialog = new TMessageDialogForm(text, false, parent, TProc());
    dialog->ShowModal();
}

bool ShowOkCancelDialogModal(const QString &text, QWidget *parent)
{
    if (!onGuiThread()) {
        bool answer = false;
        // The local can be captured by reference because the blocking call returns only after the
        // lambda has run.
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, &answer] { answer = ShowOkCancelDialogModal(text, nullptr); },
                                  Qt::BlockingQueuedConnection);
        return answer;
    }
    Log().Info(QStringLiteral("OkCancelMessageDialog: ") + text, QStringLiteral("ShowOkCancelDialog"));
    auto *dialog = new TMessageDialogForm(text, true, parent, TProc());
    // Any result other than Ok, Escape included, counts as a refusal.
    return dialog->ShowModal() == TModalResult::Ok;
}

void ShowOkCancelDialog(const QString &text, QWidget *parent, TProc OKProc)
{
    if (!onGuiThread()) {
        // Queued without waiting: the caller goes on at once, so the lambda holds its own copies,
        // and OKProc later runs on the GUI thread, not on the caller's.
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, OKProc] { ShowOkCancelDialog(text, nullptr, OKProc); }, Qt::QueuedConnection);
        return;
    }
    Log().Info(QStringLiteral("OkCancelMessageDialog: ") + text, QStringLiteral("ShowOkCancelDialog"));
    auto *dialog = new TMessageDialogForm(text, true, parent, std::move(OKProc));
    dialog->Show();
}

int ShowQuestionDialogModal(const QString &text, const QStringList &answers, QWidget *parent)
{
    if (!onGuiThread()) {
        int answer = -1;
        QMetaObject::invokeMethod(QCoreApplication::instance(),
                                  [text, answers, &answer] { answer = ShowQuestionDialogModal(text, answers, nullptr); },
                                  Qt::BlockingQueuedConnection);
        return answer;
    }
    Log().Info(QStringLiteral("QuestionDialog: ") + text + QStringLiteral(" [") + answers.join(QStringLiteral(" / ")) +
                   QLatin1Char(']'),
               QStringLiteral("ShowQuestionDialog"));
    QPointer<TMessageDialogForm> dialog = new TMessageDialogForm(text, answers, parent);
    int answer = -1;
    // The index is taken at Finished, while the dialog still exists, so nothing is read from it
    // after ShowModal(). If the signal never comes, the result stays -1.
    QObject::connect(dialog, &TBaseDialogForm::Finished, dialog, [&answer, d = dialog.data()] { answer = d->Answer; });
    dialog->ShowModal();
    return answer;
}
