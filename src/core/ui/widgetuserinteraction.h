#pragma once

#include "core/userinteraction.h"

#include <QPointer>
#include <QWidget>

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
    std::optional<QString> InputQuantity(const QString &prompt, const QString &value) override;
    std::optional<Currency> InputNumber(const QString &prompt, Currency value) override;

    void BeginWait(const QString &text, bool cancelable = false) override;
    void UpdateWait(const QString &text, double progress) override;
    bool WaitCancelled() override;
    void EndWait() override;

private:
    std::atomic<bool> m_waitCancelled{false};
};

// What a screen asks the user, for the life of one call
// (`UserInteraction(this).Message(...)`): with the program's own port the
// dialogs cover the screen's window, whichever window is active; with a
// test's port the call goes to it as it is. The wait calls always go to the
// installed port.
class TScreenInteraction final : public IUserInteraction {
public:
    explicit TScreenInteraction(QWidget *owner);

    void Message(const QString &text) override;
    int Question(const QString &text, const QStringList &answers) override;
    int Choice(const QString &prompt, const QStringList &items) override;
    std::optional<QString> InputText(const QString &prompt, const QString &value, bool secret = false) override;
    std::optional<QString> InputWords(const QString &prompt, const QString &value) override;
    std::optional<QString> InputQuantity(const QString &prompt, const QString &value) override;
    std::optional<Currency> InputNumber(const QString &prompt, Currency value) override;

    void BeginWait(const QString &text, bool cancelable = false) override { m_port.BeginWait(text, cancelable); }
    void UpdateWait(const QString &text, double progress) override { m_port.UpdateWait(text, progress); }
    bool WaitCancelled() override { return m_port.WaitCancelled(); }
    void EndWait() override { m_port.EndWait(); }

private:
    // The owner when the program's port is in place and this is the main thread.
    QWidget *owner() const;

    IUserInteraction &m_port;
    QPointer<QWidget> m_owner;
};

inline TScreenInteraction UserInteraction(QWidget *owner)
{
    return TScreenInteraction(owner);
}
