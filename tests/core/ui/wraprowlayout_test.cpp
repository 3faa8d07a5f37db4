#include "core/ui/wraprowlayout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr int ItemWidth = 200;
constexpr int ItemHeight = 56;
constexpr int Spacing = 6;

// A panel of three buttons of 200x56 in a wrapped row.
struct WrappedPanel {
    QWidget panel;
    TWrapRowLayout *layout;
    QList<QPushButton *> buttons;

    WrappedPanel(QWidget *parent = nullptr) : panel(parent)
    {
        layout = new TWrapRowLayout(&panel, Spacing, Spacing);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QPushButton(QStringLiteral("Кнопка %1").arg(i + 1), &panel);
            b->setFixedSize(ItemWidth, ItemHeight);
            layout->addWidget(b);
            buttons << b;
        }
    }
};

int rowsHeight(int rows)
{
    return rows * ItemHeight + (rows - 1) * Spacing;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(WrapRowLayout, HeightForWidthHoldsEveryLine)
{
    WrappedPanel p;
    ASSERT_TRUE(p.layout->hasHeightForWidth());
    struct Case {
        int width;
        int rows;
    };
    const Case cases[] = {
        {3 * ItemWidth + 2 * Spacing, 1},
        {3 * ItemWidth + 2 * Spacing - 1, 2},
        {2 * ItemWidth + Spacing, 2},
        {2 * ItemWidth + Spacing - 1, 3},
        {ItemWidth, 3},
        {120, 3},   // narrower than an item: one a line, cut to the width
    };
    for (const Case &c : cases)
        EXPECT_EQ(p.layout->heightForWidth(c.width), rowsHeight(c.rows)) << c.width;
}

// In a column the row is given its width and then asks for all its lines as
// its minimum, so that neither the column nor the window squeezes it to one.
TEST(WrapRowLayout, MinimumFollowsTheWidthItIsGiven)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    WrappedPanel p(&window);
    column->addWidget(&p.panel);
    auto *below = new QLabel(QStringLiteral("Под рядом"), &window);
    below->setFixedHeight(40);
    column->addWidget(below);

    // Before any width is given: the widest item, one line.
    EXPECT_EQ(p.layout->minimumSize(), QSize(ItemWidth, ItemHeight));

    window.resize(3 * ItemWidth + 2 * Spacing, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    EXPECT_EQ(p.layout->minimumSize().height(), rowsHeight(1));

    // Narrowed to one button a line, and asked to be lower than that: the row keeps its three lines.
    window.resize(ItemWidth + 10, 100);
    settle();
    EXPECT_EQ(p.layout->minimumSize(), QSize(ItemWidth, rowsHeight(3)));
    EXPECT_GE(window.minimumSizeHint().height(), rowsHeight(3) + 40);
    EXPECT_GE(window.height(), rowsHeight(3) + 40);
    EXPECT_GE(p.panel.height(), rowsHeight(3));
    const QPushButton *last = p.buttons.last();
    EXPECT_LE(last->geometry().bottom(), p.panel.rect().bottom()) << "the last line lies below the panel";
    EXPECT_GE(below->y(), p.panel.geometry().bottom());

    // Wide again: the minimum comes back to one line.
    window.resize(3 * ItemWidth + 2 * Spacing, window.height());
    settle();
    EXPECT_EQ(p.layout->minimumSize().height(), rowsHeight(1));
    EXPECT_LT(window.minimumSizeHint().height(), rowsHeight(2) + 40);
}
