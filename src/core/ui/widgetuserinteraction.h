#pragma once

#include "core/userinteraction.h"

#include <atomic>

// The user-interaction port over the overlay dialogs: the message dialog,
// the choice and input queries and the wait overlay. Callable from any
// thread: a worker's question runs on the main thread (blocking the worker
// only) while the main thread keeps its event loop running.
class TWidgetUserInteraction final : public IUserInteraction {
public:
    void Message(const QString &text) override;
    int Question(const QString &text, const QStringList &answers) override;
    int Choice(const QString &prompt, const QStringList &items) override;
    std::optional<QString> InputText(const QString &prompt, const QString &value, bool secret = false) override;
    std::optional<QString> InputWords(const QString &prompt, const QString &value) override;
    std::optional<Currency> InputNumber(const QString &prompt, Currency value) override;

    void BeginWait(const QString &text, bool cancelable = false) override;
    void UpdateWait(const QString &text, double progress) override;
    bool WaitCancelled() override;
    void EndWait() override;

private:
    std::atomic<bool> m_waitCancelled{false};
};
