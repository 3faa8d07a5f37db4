/*
 * Plays the user from a queue of steps. Each question goes through take(), which logs it, removes
 * the front step and checks that it fits; the public methods then turn the step into an index, a
 * text or a number. Wait calls bypass the script: they are logged separately and counted to decide
 * when a cancel is simulated. One mutex guards the script, the logs and the wait counters, since
 * questions may come from other threads.
 */
#include "kit/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace kit {

namespace {

std::string quoted(const QStringList &list)
{
    return ("[" + list.join(QStringLiteral("] [")) + "]").toStdString();
}

} // namespace

ScriptedInteraction::ScriptedInteraction(QList<Step> script) : m_script(std::move(script))
{
    // The previous handler is kept so that the destructor can put it back, which lets scopes nest
    // as long as they end in reverse order.
    m_previous = SetUserInteraction(this);
}

ScriptedInteraction::~ScriptedInteraction()
{
    // The global handler is restored first, so later questions no longer reach this object while
    // the leftover steps are reported.
    SetUserInteraction(m_previous);
    // The script is read here without the lock, so no other thread may still be asking when the
    // object is destroyed.
    for (const Step &step : m_script)
        ADD_FAILURE() << "The script expected a " << KindName(step.kind).toStdString() << " \""
                      << step.text.toStdString() << "\" that was never asked";
}

QString ScriptedInteraction::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Message: return QStringLiteral("message");
    case Kind::Question: return QStringLiteral("question");
    case Kind::Choice: return QStringLiteral("choice");
    case Kind::InputText: return QStringLiteral("text input");
    case Kind::InputNumber: return QStringLiteral("number input");
    }
    return {};
}

void ScriptedInteraction::Expect(const Step &step)
{
    std::lock_guard lock(m_mutex);
    m_script.append(step);
}

QList<ScriptedInteraction::Asked> ScriptedInteraction::AskedSoFar() const
{
    std::lock_guard lock(m_mutex);
    return m_asked;
}

QStringList ScriptedInteraction::WaitCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_waits;
}

void ScriptedInteraction::CancelWaitAfter(int updates)
{
    std::lock_guard lock(m_mutex);
    m_cancelAfter = updates;
}

// Matches one question with the front step. Failures are added without aborting the test, and the
// caller treats the empty result as a dismissal.
std::optional<ScriptedInteraction::Step> ScriptedInteraction::take(Kind kind, const QString &text,
                                                                   const QStringList &offered)
{
    std::lock_guard lock(m_mutex);
    // Logged before any check, so AskedSoFar() also shows the questions that failed.
    m_asked.append({kind, text, offered});
    const std::string asked = KindName(kind).toStdString() + " \"" + text.toStdString() + "\" offering " +
                              quoted(offered);
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "Unexpected " << asked << ": the script has no more steps";
        return std::nullopt;
    }
    // The step is consumed even when it does not fit, so one unexpected question also uses up the
    // step meant for a later one.
    const Step step = m_script.takeFirst();
    // The step's text needs only to occur in the question, with case respected: "delete" fits
    // "Really delete?" but not "Delete it?".
    if (step.kind != kind || !text.contains(step.text)) {
        ADD_FAILURE() << "Unexpected " << asked << ": the script expected a " << KindName(step.kind).toStdString()
                      << " \"" << step.text.toStdString() << "\"";
        return std::nullopt;
    }
    // Only questions and choices have a fixed set of answers; for typed input, offered holds just
    // the preset value, which the answer may differ from.
    if (!step.dismiss && (kind == Kind::Question || kind == Kind::Choice) && !offered.contains(step.answer)) {
        ADD_FAILURE() << "The script answers \"" << step.answer.toStdString() << "\" to " << asked
                      << ", which does not offer it";
        return std::nullopt;
    }
    return step;
}

void ScriptedInteraction::Message(const QString &text)
{
    take(Kind::Message, text, {});
}

int ScriptedInteraction::Question(const QString &text, const QStringList &answers)
{
    const std::optional<Step> step = take(Kind::Question, text, answers);
    // The result is the answer's position: with answers Yes and No, a scripted "No" gives 1.
    // Dismissal and a failed match both give -1; take() has already checked that the answer is in
    // the list.
    return step && !step->dismiss ? int(answers.indexOf(step->answer)) : -1;
}

int ScriptedInteraction::Choice(const QString &prompt, const QStringList &items)
{
    const std::optional<Step> step = take(Kind::Choice, prompt, items);
    return step && !step->dismiss ? int(items.indexOf(step->answer)) : -1;
}

std::optional<QString> ScriptedInteraction::InputText(const QString &prompt, const QString &value, bool)
{
    const std::optional<Step> step = take(Kind::InputText, prompt, {value});
    if (!step || step->dismiss)
        return std::nullopt;
    return step->answer;
}

std::optional<Currency> ScriptedInteraction::InputNumber(const QString &prompt, Currency value)
{
    const std::optional<Step> step = take(Kind::InputNumber, prompt, {value.toPlainString()});
    if (!step || step->dismiss)
        return std::nullopt;
    Currency number;
    // Typed numbers are parsed only here, so a malformed one fails the test after its step has
    // been consumed.
    if (!Currency::tryParse(step->answer, number)) {
        ADD_FAILURE() << "The script types \"" << step->answer.toStdString() << "\", not a number, into \""
                      << prompt.toStdString() << "\"";
        return std::nullopt;
    }
    return number;
}

void ScriptedInteraction::BeginWait(const QString &text, bool cancelable)
{
    std::lock_guard lock(m_mutex);
    m_cancelable = cancelable;
    // Updates are counted per wait, while the cancel threshold stays set and applies to later
    // waits too.
    m_updates = 0;
    m_waits << (cancelable ? QStringLiteral("begin (cancelable): ") : QStringLiteral("begin: ")) + text;
}

void ScriptedInteraction::UpdateWait(const QString &text, double progress)
{
    std::lock_guard lock(m_mutex);
    ++m_updates;
    m_waits << QStringLiteral("update: %1 %2").arg(text).arg(progress);
}

bool ScriptedInteraction::WaitCancelled()
{
    std::lock_guard lock(m_mutex);
    // A negative threshold means never cancel. After CancelWaitAfter(2), a cancelable wait reports
    // false after one update and true from the second on; a threshold of 0 cancels before any
    // update.
    return m_cancelable && m_cancelAfter >= 0 && m_updates >= m_cancelAfter;
}

void ScriptedInteraction::EndWait()
{
    std::lock_guard lock(m_mutex);
    m_waits << QStringLiteral("end");
}

} // namespace kit
