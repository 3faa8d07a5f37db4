#pragma once

#include "core/userinteraction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

namespace kit {

// The user-interaction port for logic tests: answers from the test's script,
// in order, and records every question. A question the script does not
// expect (another kind, another text, an answer not offered) fails the test
// and is dismissed; steps left unasked fail it when the script ends.
// Installs itself for its lifetime; callable from any thread.
class ScriptedInteraction final : public IUserInteraction {
public:
    enum class Kind { Message, Question, Choice, InputText, InputNumber };

    struct Step {
        Kind kind;
        QString text;     // a part of the question's text; empty matches any
        QString answer;   // the answer, item or typed text
        bool dismiss = false;
    };
    struct Asked {
        Kind kind;
        QString text;
        QStringList offered;   // answers, items, or the preset value

        bool operator==(const Asked &) const = default;
    };

    static Step message(const QString &text = {}) { return {Kind::Message, text, {}}; }
    static Step answer(const QString &question, const QString &answer) { return {Kind::Question, question, answer}; }
    static Step choose(const QString &prompt, const QString &item) { return {Kind::Choice, prompt, item}; }
    static Step type(const QString &prompt, const QString &text) { return {Kind::InputText, prompt, text}; }
    static Step number(const QString &prompt, const QString &text) { return {Kind::InputNumber, prompt, text}; }
    static Step dismiss(Kind kind, const QString &text = {}) { return {kind, text, {}, true}; }

    explicit ScriptedInteraction(QList<Step> script = {});
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction &) = delete;
    ScriptedInteraction &operator=(const ScriptedInteraction &) = delete;

    void Expect(const Step &step);
    // Every question asked so far, in order.
    QList<Asked> AskedSoFar() const;
    // The wait calls: "begin: text", "begin (cancelable): text", "update: text 30", "end".
    QStringList WaitCalls() const;
    // The user presses the wait's cancel button after that many updates.
    void CancelWaitAfter(int updates);

    static QString KindName(Kind kind);

    void Message(const QString &text) override;
    int Question(const QString &text, const QStringList &answers) override;
    int Choice(const QString &prompt, const QStringList &items) override;
    std::optional<QString> InputText(const QString &prompt, const QString &value, bool secret = false) override;
    std::optional<Currency> InputNumber(const QString &prompt, Currency value) override;
    void BeginWait(const QString &text, bool cancelable = false) override;
    void UpdateWait(const QString &text, double progress) override;
    bool WaitCancelled() override;
    void EndWait() override;

private:
    // The next step when it fits the question, else a failure and nothing.
    std::optional<Step> take(Kind kind, const QString &text, const QStringList &offered);

    mutable std::mutex m_mutex;
    QList<Step> m_script;
    QList<Asked> m_asked;
    QStringList m_waits;
    int m_cancelAfter = -1;
    int m_updates = 0;
    bool m_cancelable = false;
    IUserInteraction *m_previous = nullptr;
};

} // namespace kit
