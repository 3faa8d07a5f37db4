/*
 * Holds one process-wide port for questions to the user and lends it by reference, with a fallback
 * that logs a request and reports it as dismissed. The port is borrowed: replacing it deletes
 * nothing. UserInteraction looks the port up on each call, so a wait begun on one port ends on
 * whichever is installed by then.
 */
#include "core/userinteraction.h"

#include "core/log.h"

#include <atomic>

namespace {

const QString Tag = QStringLiteral("UserInteraction");

// Nobody to ask (a headless tool, a test that installed nothing): a question
// must not pass as confirmed.
class TNoUserInteraction final : public IUserInteraction {
public:
    void Message(const QString &text) override { unanswered(QStringLiteral("сообщение: ") + text); }
    int Question(const QString &text, const QStringList &) override
    {
        unanswered(QStringLiteral("вопрос: ") + text);
        return -1;
    }
    int Choice(const QString &prompt, const QStringList &) override
    {
        unanswered(QStringLiteral("выбор: ") + prompt);
        return -1;
    }
    std::optional<QString> InputText(const QString &prompt, const QString &, bool) override
    {
        unanswered(QStringLiteral("ввод: ") + prompt);
        return std::nullopt;
    }
    std::optional<Currency> InputNumber(const QString &prompt, Currency) override
    {
        unanswered(QStringLiteral("ввод числа: ") + prompt);
        return std::nullopt;
    }
    void BeginWait(const QString &, bool) override {}
    void UpdateWait(const QString &, double) override {}
    bool WaitCancelled() override { return false; }
    void EndWait() override {}

private:
    static void unanswered(const QString &what) { Log().Error(QStringLiteral("Некому ответить на ") + what, Tag); }
};

TNoUserInteraction g_none;
std::atomic<IUserInteraction *> g_port{nullptr};

} // namespace

IUserInteraction &UserInteraction()
{
    // Acquire pairs with the release half of the exchange in SetUserInteraction: a thread that
    // sees a new pointer also sees the object built behind it.
    IUserInteraction *port = g_port.load(std::memory_order_acquire);
    return port ? *port : g_none;
}

IUserInteraction *SetUserInteraction(IUserInteraction *port)
{
    return g_port.exchange(port, std::memory_order_acq_rel);
}

void ShowFailure(const QString &text, const std::exception &e, const QString &tag)
{
    const QString reason = QString::fromUtf8(e.what());
    // Logged first, because Message may not return until the user has answered.
    Log().Error(reason, tag);
    UserInteraction().Message(text + reason);
}
