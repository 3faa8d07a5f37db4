// A screen's own windows are closed with it and freed first in its
// destructor; the windows its controls keep for themselves (a combo box's
// list) are theirs and stay, or the control would reach a freed list.

#include "core/ui/ownedwindows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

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

} // namespace
