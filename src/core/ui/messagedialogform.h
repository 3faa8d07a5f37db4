#pragma once

#include "core/ui/basedialogform.h"

#include <QStringList>

class QGraphicsDropShadowEffect;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The one dialog for notices, questions and errors. A short text shows in
// the title, a long one in a fixed-pitch memo. Enter answers OK, Esc and back
// cancel; an Enter that ends typed (scanned) characters only beeps: always
// on a question, on a notice only when it ends them at a scanner's pace (a
// key pressed after it was shown does not keep it open). Every question and
// answer is logged.
class TMessageDialogForm : public TBaseDialogForm {
    Q_OBJECT
public:
    TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TProc OKProc);
    TMessageDialogForm(const QString &text, bool withCancel, QWidget *parent, TNotifyEvent OKHandler);
    // A question with one button per answer, the first one confirming
    // (Enter); after closing, Answer is the chosen index, -1 for Esc.
    TMessageDialogForm(const QString &text, const QStringList &answers, QWidget *parent);

    // The error look: the title in red, the message in the memo, the panel
    // at 70% of the height; then shows the dialog (modeless).
    void ShowError(const QString &text);

    // At most 330 characters and fewer than 11 lines.
    static bool IsShortText(const QString &text);
    // The text with no-break spaces inside digit groups and between a
    // number and its unit.
    static QString KeepNumbersWhole(const QString &text);

    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;
    QPlainTextEdit *MessageMemo = nullptr;
    QWidget *ButtonsLayout = nullptr;
    QGraphicsDropShadowEffect *GlowEffect1 = nullptr;
    QLabel *Title = nullptr;
    QList<QPushButton *> AnswerButtons;
    int Answer = -1;
    QString InputText;
    TProc OKProc;
    TNotifyEvent OKHandler;

    static constexpr int TitleTopMargin = 20;
    static constexpr int ButtonsHeight = 68;
    // A keyboard scanner's keys come closer together than this; a person's
    // do not.
    static constexpr unsigned long ScanKeyGapMs = 50;

protected:
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void keyPressEvent(QKeyEvent *event) override;
    QRectF PanelRect() const override;

private:
    void setup(const QString &text, bool withCancel, const QStringList &answers = {});
    void answerClick(int index);
    void bOkClick();
    void bCancelClick();

    bool m_error = false;
    bool m_question = false;
    // The times of the key being handled and of the last typed character,
    // as the events carry them.
    unsigned long m_keyTime = 0;
    unsigned long m_typedAt = 0;
};

// A notice with one button; returns once it is answered.
void ShowMessageDialog(const QString &text, QWidget *parent = nullptr);
// A question with OK and Cancel; True for OK. Returns once it is answered.
bool ShowOkCancelDialogModal(const QString &text, QWidget *parent = nullptr);
// The same question, modeless: returns at once; OKProc runs only on OK.
void ShowOkCancelDialog(const QString &text, QWidget *parent, TProc OKProc);
// A question with named answers: the chosen index, -1 when dismissed.
// Returns once it is answered; any thread.
int ShowQuestionDialogModal(const QString &text, const QStringList &answers, QWidget *parent = nullptr);
