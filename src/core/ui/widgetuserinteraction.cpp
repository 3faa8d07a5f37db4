/*
 * Turns dialogs that report through callbacks into plain blocking calls: the dialog is built on
 * the main thread, a nested event loop runs until it closes, and the answer stored by its OK
 * callback is returned. TWidgetUserInteraction sends its choice and text queries through onGui, so
 * a worker can ask too. TScreenInteraction calls the same helpers directly when it has a usable
 * owner and otherwise hands the call to the installed port. Number input is a loop over text
 * input. A wait runs from BeginWait to EndWait, with the cancel flag polled in between.
 */
#include "core/ui/widgetuserinteraction.h"

#include "core/ui/buttonsframe.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/myinputquery.h"
#include "core/ui/waitframe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QThread>

namespace {

bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the call on the main thread and returns its result; a worker waits.
template <class F>
auto onGui(F call) -> decltype(call())
{
    // Called in place on the main thread, since a blocking queued call to one's own thread would
    // deadlock.
    if (onGuiThread())
        return call();
    // The result type must be default constructible and assignable, so a call returning void does
    // not fit. The lambda may hold references to this stack frame because the worker stays blocked
    // until it has run.
    decltype(call()) result{};
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

// Shows the dialog and returns once it has closed (or was destroyed with
// the form beneath it), with its result.
TModalResult runDialog(TBaseDialogForm *dialog, const std::function<void()> &show)
{
    TModalResult result = TModalResult::None;
    QEventLoop loop;
    QObject::connect(dialog, &TBaseDialogForm::Finished, &loop, [&](TModalResult r) {
        result = r;
        loop.quit();
    });
    // A dialog destroyed without Finished still ends the loop, and the result then stays None,
    // which callers treat as not confirmed.
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    // A dialog that closes inside show() has already called quit(), which does nothing before
    // exec(). Entering the loop then would wait for a signal that has already gone by.
    if (!dialog->Closed())
        loop.exec();
    return result;
}

// letters: the digits keypad gives way to the letters keyboard.
// quantity: the quick quantities in place of the digits keypad.
std::optional<QString> inputOnGui(const QString &prompt, const QString &value, bool secret, bool letters = false,
                                  QWidget *owner = nullptr, bool quantity = false)
{
    auto *dialog = new TMyInputQuery({prompt}, {value}, owner, TProc());
    if (secret)
        dialog->Edits.first()->setEchoMode(QLineEdit::Password);
    if (quantity) {
        dialog->SetShowQuantityButtons(true);
        dialog->ButtonsFrame->hide();
    }
    QString answer;
    // The text is copied out while the dialog is still alive, as it may be gone once runDialog
    // returns. The reference to answer holds because this function does not return before the
    // dialog ends.
    dialog->OKProc = [&answer, dialog] { answer = dialog->GetValue(0); };
    // No value means the dialog was not confirmed; a confirmed empty field comes back as an empty
    // string, so callers can tell the two apart.
    if (runDialog(dialog, [dialog, letters] { dialog->ShowDialog(false, false, letters); }) != TModalResult::Ok)
        return std::nullopt;
    return answer;
}

int choiceOnGui(const QString &prompt, const QStringList &items, QWidget *owner = nullptr)
{
    auto *dialog = new TMyChoiceFromListQuery(prompt, owner, TProc());
    for (qsizetype i = 0; i < items.size(); ++i)
        dialog->AddItem(int(i), items[i]);
    // Stays -1 unless the OK callback runs, so -1 is the answer for a dismissed list. Otherwise it
    // is the position in items, which was given to AddItem as the item's index.
    int index = -1;
    dialog->OKProc = [&index, dialog] { index = dialog->Index; };
    runDialog(dialog, [dialog] { dialog->ShowDialog(); });
    return index;
}

// Asked again until the text is a number.
std::optional<Currency> inputNumber(IUserInteraction &port, const QString &prompt, Currency value)
{
    // The field opens with the rejected text, not the first value: from 12.50, typing "12a" shows
    // the message and asks again with "12a" to correct. Only a valid number or a dismissed input
    // ends the loop.
    QString text = value.toPlainString();
    for (;;) {
        const std::optional<QString> typed = port.InputText(prompt, text);
        if (!typed)
            return std::nullopt;
        Currency number;
        if (Currency::tryParse(*typed, number))
            return number;
        port.Message(QStringLiteral("«%1» — не число. Введите число.").arg(*typed));
        text = *typed;
    }
}

} // namespace

void TWidgetUserInteraction::Message(const QString &text)
{
    ShowMessageDialog(text);
}

int TWidgetUserInteraction::Question(const QString &text, const QStringList &answers)
{
    return ShowQuestionDialogModal(text, answers);
}

int TWidgetUserInteraction::Choice(const QString &prompt, const QStringList &items)
{
    return onGui([&]() -> int { return choiceOnGui(prompt, items); });
}

std::optional<QString> TWidgetUserInteraction::InputText(const QString &prompt, const QString &value, bool secret)
{
    return onGui([&] { return inputOnGui(prompt, value, secret); });
}

std::optional<QString> TWidgetUserInteraction::InputWords(const QString &prompt, const QString &value)
{
    return onGui([&] { return inputOnGui(prompt, value, false, true); });
}

std::optional<QString> TWidgetUserInteraction::InputQuantity(const QString &prompt, const QString &value)
{
    return onGui([&] { return inputOnGui(prompt, value, false, false, nullptr, true); });
}

std::optional<Currency> TWidgetUserInteraction::InputNumber(const QString &prompt, Currency value)
{
    // Not wrapped in onGui: each question inside the loop goes to the main thread by itself.
    return inputNumber(*this, prompt, value);
}

void TWidgetUserInteraction::BeginWait(const QString &text, bool cancelable)
{
    // Cleared before the overlay appears, so a cancel left from an earlier wait does not end this
    // one at once.
    m_waitCancelled = false;
    ShowWaitDialog(text);
    if (cancelable)
        SetWaitCancel([this] { m_waitCancelled = true; });
}

void TWidgetUserInteraction::UpdateWait(const QString &text, double progress)
{
    UpdateWaitMessage(text, float(progress));
}

bool TWidgetUserInteraction::WaitCancelled()
{
    // Atomic, because the cancel button sets it on the main thread while a worker may be polling
    // it here.
    return m_waitCancelled;
}

void TWidgetUserInteraction::EndWait()
{
    CloseWaitDialog();
}

TScreenInteraction::TScreenInteraction(QWidget *owner) : m_port(::UserInteraction()), m_owner(owner) {}

QWidget *TScreenInteraction::owner() const
{
    // Null sends the caller to m_port. That covers a substituted port, which must receive the
    // calls itself, and a worker thread, which must not touch widgets; the thread is checked
    // before the owner is looked at.
    if (!dynamic_cast<TWidgetUserInteraction *>(&m_port) || !onGuiThread())
        return nullptr;
    QWidget *o = m_owner.data();
    // A screen not shown yet (or any more) has nothing to cover: its message
    // goes where an ownerless one goes, else nobody could see or answer it.
    return o && o->window()->isVisible() ? o : nullptr;
}

void TScreenInteraction::Message(const QString &text)
{
    if (QWidget *o = owner())
        ShowMessageDialog(text, o);
    else
        m_port.Message(text);
}

int TScreenInteraction::Question(const QString &text, const QStringList &answers)
{
    if (QWidget *o = owner())
        return ShowQuestionDialogModal(text, answers, o);
    return m_port.Question(text, answers);
}

int TScreenInteraction::Choice(const QString &prompt, const QStringList &items)
{
    // A non-null owner proves this is the main thread, so the helper is called without onGui.
    if (QWidget *o = owner())
        return choiceOnGui(prompt, items, o);
    return m_port.Choice(prompt, items);
}

std::optional<QString> TScreenInteraction::InputText(const QString &prompt, const QString &value, bool secret)
{
    if (QWidget *o = owner())
        return inputOnGui(prompt, value, secret, false, o);
    return m_port.InputText(prompt, value, secret);
}

std::optional<QString> TScreenInteraction::InputWords(const QString &prompt, const QString &value)
{
    if (QWidget *o = owner())
        return inputOnGui(prompt, value, false, true, o);
    return m_port.InputWords(prompt, value);
}

std::optional<QString> TScreenInteraction::InputQuantity(const QString &prompt, const QString &value)
{
    if (QWidget *o = owner())
        return inputOnGui(prompt, value, false, false, o, true);
    return m_port.InputQuantity(prompt, value);
}

std::optional<Currency> TScreenInteraction::InputNumber(const QString &prompt, Currency value)
{
    // The owner is only tested here. Passing *this makes each question and message in the loop
    // look it up again, so if the screen goes away between two attempts, the next one falls back
    // to m_port.
    if (owner())
        return inputNumber(*this, prompt, value);
    return m_port.InputNumber(prompt, value);
}
