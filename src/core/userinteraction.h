#pragma once


#include "core/currency.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// How logic asks the user something in the middle of an operation, without a
// widget: the program installs the screens' implementation at start, tests a
// scripted one. Every call may come from any thread and returns once the user
// has answered (the wait calls return at once).
class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;

    // A notice with one button.
    virtual void Message(const QString &text) = 0;
    // The index of the chosen answer, -1 when the question was dismissed.
    // The first answer is the confirming one (Enter).
    virtual int Question(const QString &text, const QStringList &answers) = 0;
    // The index of the chosen item, -1 when cancelled.
    virtual int Choice(const QString &prompt, const QStringList &items) = 0;
    // Nothing when cancelled. A secret is masked and never logged.
    virtual std::optional<QString> InputText(const QString &prompt, const QString &value, bool secret = false) = 0;
    // A text of letters (a file name, a name): typed on the letters keyboard,
    // not the digits keypad. Nothing when cancelled.
    virtual std::optional<QString> InputWords(const QString &prompt, const QString &value)
    {
        return InputText(prompt, value);
    }
    // A quantity: typed, or one of the quick quantities offered beside the
    // field (no digits keypad). Nothing when cancelled.
    virtual std::optional<QString> InputQuantity(const QString &prompt, const QString &value)
    {
        return InputText(prompt, value);
    }
    // Nothing when cancelled; the user is asked again until the text is a number.
    virtual std::optional<Currency> InputNumber(const QString &prompt, Currency value) = 0;

    // One wait message at a time. progress in percent; 0 hides the bar.
    // cancelable shows a cancel button; WaitCancelled tells whether it was pressed.
    virtual void BeginWait(const QString &text, bool cancelable = false) = 0;
    virtual void UpdateWait(const QString &text, double progress) = 0;
    virtual bool WaitCancelled() = 0;
    virtual void EndWait() = 0;
};

// The port the program (or a test) installed. Without one, every question
// is logged as an error and answered as dismissed.
IUserInteraction &UserInteraction();
// Installs the port and returns the one it replaces; null restores the default.
IUserInteraction *SetUserInteraction(IUserInteraction *port);

// A failed save, delete, send or print, told to the user: the reason goes to
// the log under the tag and to the screen after the text ("Ошибка сохранения: ").
void ShowFailure(const QString &text, const std::exception &e, const QString &tag);

// A wait message for the life of a scope.
class TWaitScope {
public:
    explicit TWaitScope(const QString &text, bool cancelable = false) { UserInteraction().BeginWait(text, cancelable); }
    ~TWaitScope() { UserInteraction().EndWait(); }
    TWaitScope(const TWaitScope &) = delete;
    TWaitScope &operator=(const TWaitScope &) = delete;

    void Update(const QString &text, double progress) { UserInteraction().UpdateWait(text, progress); }
    bool Cancelled() { return UserInteraction().WaitCancelled(); }
};
