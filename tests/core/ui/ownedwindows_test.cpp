// A screen's own windows are closed with it and freed first in its
// destructor; the windows its controls keep for themselves (a combo box's
// list) are theirs and stay, or the control would reach a freed list.

#include "core/ui/baseform.h"
#include "core/ui/ownedwindows.h"
#include "uitestkeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(OwnedWindows, OnlyScreensAreClosedAndFreedNotAControlsPopup)
{
    auto *owner = new QWidget;
    auto *combo = new QComboBox(owner);
    combo->addItems({"ОСН", "УСН"});
    QPointer<QWidget> popup = combo->view()->window();   // made on first use
    ASSERT_TRUE(popup && popup != owner && popup->isWindow());
    QPointer<QWidget> child = new QWidget(owner, Qt::Window);
    owner->show();
    child->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(child));

    EXPECT_TRUE(CloseOwnedWindows(owner));
    EXPECT_FALSE(child->isVisible());
    DeleteOwnedWindows(owner);
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(popup.isNull()) << "the combo box's list is its own";
    delete owner;   // the combo box hides its list while the owner goes: no crash
    EXPECT_TRUE(popup.isNull());
}

// A screen holding typed data, which it keeps when it closes and hands to
// its owner; it says whether its owner was whole and open then.
class Screen : public TBaseForm {
public:
    Screen(QStringList &log, const QString &name, QWidget *owner = nullptr) : TBaseForm(owner), m_log(log)
    {
        setObjectName(name);
    }
    bool mayClose = true, refuse = false;

protected:
    bool FormCloseQuery() override
    {
        m_log << objectName() + " asked";
        return mayClose;
    }
    bool FormClose() override
    {
        const QWidget *owner = parentWidget();
        m_log << objectName() + (owner ? (owner->isVisible() ? " saved into its open owner" : " saved late") : " saved");
        return !refuse;
    }

private:
    QStringList &m_log;
};

// However a screen closes, the screens it opened close first, the most
// nested first, each doing its own closing work once into its owner still
// open; then the screen's own. Before, the base form closed nothing of
// what it opened: those screens went with it unclosed, their typed data lost.
TEST(OwnedWindows, EveryBaseFormClosesTheScreensItOpenedFirstHoweverItCloses)
{
    const std::pair<const char *, std::function<void(TBaseForm &)>> ways[] = {
        {"its close", [](TBaseForm &f) { f.close(); }},
        {"Escape", [](TBaseForm &f) { uitest::press(&f, Qt::Key_Escape); }},
        {"the back button", [](TBaseForm &f) { f.BackButton->click(); }},
    };
    for (const auto &[way, close] : ways) {
        SCOPED_TRACE(way);
        QStringList log;
        QPointer<Screen> owner = new Screen(log, "back office");
        QPointer<Screen> document = new Screen(log, "document", owner);
        QPointer<Screen> wizard = new Screen(log, "wizard", document);
        for (QWidget *w : std::initializer_list<QWidget *>{owner, document, wizard})
            w->show();
        close(*owner);
        EXPECT_EQ(log, QStringList({"back office asked", "wizard asked", "wizard saved into its open owner",
                                    "document asked", "document saved into its open owner", "back office saved"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(owner.isNull() && document.isNull() && wizard.isNull());
        delete owner.data();
    }
}

TEST(OwnedWindows, AScreenThatMayNotCloseOrWhoseWindowRefusesStaysOpen)
{
    {
        SCOPED_TRACE("the owner may not close");
        QStringList log;
        auto *owner = new Screen(log, "menu");
        auto *document = new Screen(log, "document", owner);
        owner->mayClose = false;
        owner->show();
        document->show();
        EXPECT_FALSE(owner->close());
        EXPECT_EQ(log, QStringList({"menu asked"})) << "nothing closes before the owner may";
        EXPECT_TRUE(owner->isVisible() && document->isVisible());
        delete owner;
    }
    {
        SCOPED_TRACE("an opened screen refuses");
        QStringList log;
        auto *owner = new Screen(log, "menu");
        auto *settings = new Screen(log, "settings", owner);
        settings->refuse = true;   // its values cannot be stored
        owner->show();
        settings->show();
        EXPECT_FALSE(owner->close());
        EXPECT_EQ(log, QStringList({"menu asked", "settings asked", "settings saved into its open owner"}));
        EXPECT_TRUE(owner->isVisible() && settings->isVisible());
        settings->refuse = false;
        EXPECT_TRUE(owner->close());
        delete owner;
    }
}

} // namespace
