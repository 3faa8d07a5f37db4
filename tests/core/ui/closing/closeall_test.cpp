// The program's end on SIGTERM closes every window, whatever is open and
// whatever each close frees: these tests run under AddressSanitizer and
// UndefinedBehaviorSanitizer too, so a window touched after it was freed is
// a failure, not luck.

#include "core/ui/application.h"
#include "core/ui/baseform.h"
#include "kit/uiprogramend.h"

#include <QCloseEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

TApplication &app()
{
    return *qobject_cast<TApplication *>(QCoreApplication::instance());
}

// A form that says when it is closed, whether its owner was still there and
// open then, and may refuse.
class Form : public TBaseForm {
public:
    Form(QStringList &log, const QString &name, QWidget *owner = nullptr) : TBaseForm(owner), m_log(log)
    {
        setObjectName(name);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    bool refuse = false;
    std::function<void()> onClose;

protected:
    bool FormClose() override
    {
        const QWidget *owner = parentWidget();
        m_log << objectName() + (owner ? (owner->isVisible() ? " into an open owner" : " into a closed owner") : "");
        if (onClose)
            onClose();
        return !refuse;
    }

private:
    QStringList &m_log;
};

// A plain window whose closing frees another window, as an owner frees the
// windows it opened, and runs the events meanwhile, as the sale screen does
// while its thread ends.
class Freeing : public QWidget {
public:
    explicit Freeing(QStringList &log, const QString &name) : m_log(log) { setObjectName(name); }
    QPointer<QWidget> frees;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log << objectName();
        delete frees.data();
        QCoreApplication::processEvents();
        QWidget::closeEvent(event);
    }

private:
    QStringList &m_log;
};

TEST(CloseAllWindows, EveryOpenWindowIsClosedOnceAndNoneIsTouchedAfterItIsFreed)
{
    QStringList log;
    // Two windows, each freeing the other when it closes: whichever goes
    // first, the other is gone before the pass reaches it.
    auto *first = new Freeing(log, "first");
    auto *second = new Freeing(log, "second");
    first->frees = second;
    second->frees = first;
    // An owner with a window it opened, and that window's own window.
    auto *owner = new Form(log, "owner");
    auto *child = new Form(log, "child", owner);
    child->setWindowFlag(Qt::Window);
    auto *grandchild = new Form(log, "grandchild", child);
    grandchild->setWindowFlag(Qt::Window);
    for (QWidget *w : std::initializer_list<QWidget *>{first, second, owner, child, grandchild})
        w->show();
    QPointer<QWidget> firstAlive(first), secondAlive(second);

    ASSERT_TRUE(kit::endProgramBySignal());
    EXPECT_TRUE(app().ClosingAllWindows() == false) << "the pass ends with the loop";

    // One of the two closed (and freed the other), nothing was closed twice.
    EXPECT_EQ(log.count("first") + log.count("second"), 1) << log.join(", ").toStdString();
    EXPECT_EQ(bool(firstAlive) + bool(secondAlive), 1);
    // The owner closed what it opened first, the most nested first, each
    // into its owner still open; then itself, once.
    const QStringList owned{"grandchild into an open owner", "child into an open owner", "owner"};
    QStringList seen;
    for (const QString &line : log)
        if (!line.startsWith("first") && !line.startsWith("second"))
            seen << line;
    EXPECT_EQ(seen, owned);
    for (QWidget *w : std::initializer_list<QWidget *>{owner, child, grandchild})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    delete firstAlive.data();
    delete secondAlive.data();
    delete owner;
}

TEST(CloseAllWindows, AWindowThatRefusesStillLetsTheProgramEndAndTheOthersClose)
{
    QStringList log;
    auto *owner = new Form(log, "owner");
    auto *settings = new Form(log, "settings", owner);   // its values cannot be stored
    settings->setWindowFlag(Qt::Window);
    settings->refuse = true;
    auto *other = new Form(log, "other");
    for (QWidget *w : std::initializer_list<QWidget *>{owner, settings, other})
        w->show();

    ASSERT_TRUE(kit::endProgramBySignal()) << "the loop went on after the signal: " << log.join(", ").toStdString();
    // The refusal keeps its owner open; the refusing window, still open, gets
    // its own close too (and refuses again), the owner no second one. Every
    // other window got its own close, once.
    EXPECT_EQ(log.count("settings into an open owner"), 2) << log.join(", ").toStdString();
    EXPECT_EQ(log.count("other"), 1);
    EXPECT_EQ(log.count("owner"), 0);
    EXPECT_TRUE(settings->isVisible());
    delete owner;
    delete other;
}

TEST(CloseAllWindows, AWindowOpenedWhileTheOthersCloseIsClosedToo)
{
    QStringList log;
    auto *menu = new Form(log, "menu");
    QPointer<Form> late;
    // A closing that opens a window of its own (a message with no owner).
    menu->onClose = [&] {
        late = new Form(log, "late");
        late->setAttribute(Qt::WA_DeleteOnClose);
        late->show();
    };
    menu->show();
    ASSERT_TRUE(kit::endProgramBySignal());
    EXPECT_EQ(log, QStringList({"menu", "late"}));
    delete menu;
    delete late.data();
}

} // namespace
