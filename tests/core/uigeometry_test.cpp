#include "core/uigeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

using namespace UiGeometry;

TEST(UiGeometry, FormGeometryIsKeptOnTheScreenAndAtLeast500)
{
    struct Case {
        TFormGeometry stored;
        QSize screen;
        TFormGeometry expected;
    };
    const Case cases[] = {
        {{100, 50, 300, 200, false}, {1920, 1080}, {100, 50, 500, 500, false}},
        {{1800, 0, 400, 600, false}, {1920, 1080}, {0, 0, 500, 600, false}},
        {{1420, 580, 500, 500, false}, {1920, 1080}, {1420, 580, 500, 500, false}},   // exactly at the edges
        {{1421, 581, 500, 500, false}, {1920, 1080}, {0, 0, 500, 500, false}},
        {{10, 900, 800, 600, false}, {1920, 1080}, {10, 0, 800, 600, false}},
        {{1800, 900, 100, 100, true}, {1920, 1080}, {1800, 900, 100, 100, true}},   // maximised: untouched
    };
    for (const Case &c : cases) {
        // Nothing needed beyond the smallest size; the whole screen free.
        const TFormGeometry g = OpenFormGeometry(c.stored, QSize(0, 0), QRect(QPoint(0, 0), c.screen));
        EXPECT_EQ(g, c.expected) << c.stored.Left << "," << c.stored.Top << " " << c.stored.Width << "x"
                                 << c.stored.Height << " -> " << g.Left << "," << g.Top << " " << g.Width << "x"
                                 << g.Height;
    }
}

namespace {

// Where a window that starts at start and needs needed opens in the free area.
struct OpeningCase {
    TFormGeometry start;
    QSize needed;
    QRect free;
    TFormGeometry expected;
};

void expectOpenings(std::initializer_list<OpeningCase> cases, const std::function<int(int)> &heightForWidth = {})
{
    for (const OpeningCase &c : cases) {
        const TFormGeometry g = OpenFormGeometry(c.start, c.needed, c.free, heightForWidth);
        EXPECT_EQ(g, c.expected) << c.start.Width << "x" << c.start.Height << " needs " << c.needed.width() << "x"
                                 << c.needed.height() << " -> " << g.Left << "," << g.Top << " " << g.Width << "x"
                                 << g.Height;
    }
}

} // namespace

// A window opens at least at the size its layout needs, whatever its owner
// or its stored place, within the screen's free area.
TEST(UiGeometry, FormOpensAtTheSizeItNeedsWithinTheFreeArea)
{
    expectOpenings({
        // A fresh menu's 676x500 owner, a screen that needs 900x640.
        {{0, 0, 676, 500, false}, {900, 640}, {0, 0, 1024, 768}, {0, 0, 900, 640, false}},
        {{0, 0, 676, 500, false}, {900, 640}, {0, 0, 1280, 1024}, {0, 0, 900, 640, false}},
        // Larger than the screen: capped to the free area and moved into it.
        {{200, 100, 676, 500, false}, {1300, 900}, {0, 0, 1024, 768}, {0, 0, 1024, 768, false}},
        {{0, 0, 1100, 800, false}, {600, 500}, {0, 0, 1024, 768}, {0, 0, 1100, 800, false}},   // not shrunk
        {{0, 0, 676, 500, false}, {900, 700}, {0, 30, 1024, 738}, {0, 30, 900, 700, false}},   // a panel on top
        // Moved to the edge it would pass.
        {{500, 400, 676, 500, false}, {700, 500}, {0, 0, 1024, 768}, {0, 0, 700, 500, false}},
        {{300, 10, 676, 500, false}, {700, 500}, {0, 0, 1024, 768}, {300, 10, 700, 500, false}},
        // A stored place that is large enough is kept; a small need changes nothing.
        {{40, 30, 950, 700, false}, {800, 600}, {0, 0, 1024, 768}, {40, 30, 950, 700, false}},
        {{0, 0, 300, 200, false}, {100, 100}, {0, 0, 1024, 768}, {0, 0, 500, 500, false}},
        {{10, 10, 100, 100, true}, {1300, 900}, {0, 0, 1024, 768}, {10, 10, 100, 100, true}},   // maximised
    });
}

// Rows that wrap need more height the narrower the window: the height is the
// one at the width the window opens at, within the free area.
TEST(UiGeometry, FormOpensAtTheHeightItsWrappedRowsNeedAtItsWidth)
{
    // 1200 px of items in rows of 100 px under 450 px of the rest: as many rows as the width takes.
    const auto wrapped = [](int width) { return 450 + 100 * ((1200 + width - 1) / std::max(1, width)); };
    expectOpenings({
        // A one-row hint of 1200x400, capped to 1024 px, where the items take two rows.
        {{0, 0, 676, 500, false}, {1200, 400}, {0, 0, 1024, 768}, {0, 0, 1024, 650, false}},
        // Room for the one row.
        {{0, 0, 676, 500, false}, {1200, 400}, {0, 0, 1280, 1024}, {0, 0, 1200, 550, false}},
        // A stored narrow place keeps its width and takes the rows' height there.
        {{0, 0, 600, 500, false}, {500, 300}, {0, 0, 1024, 768}, {0, 0, 600, 650, false}},
        {{0, 0, 520, 500, false}, {500, 300}, {0, 0, 1024, 768}, {0, 0, 520, 750, false}},
        // Too high for the free area at its width: wider, in steps of 64 px,
        // until its rows fit; capped to the area when no width lets them.
        {{0, 0, 520, 500, false}, {500, 300}, {0, 0, 1024, 700}, {0, 0, 648, 650, false}},
        {{0, 0, 500, 500, false}, {500, 300}, {0, 0, 1024, 560}, {0, 0, 628, 560, false}},
        {{0, 0, 500, 500, false}, {500, 300}, {0, 0, 600, 560}, {0, 0, 600, 560, false}},
        // A stored height larger than the need wins.
        {{0, 0, 520, 800, false}, {500, 300}, {0, 0, 1024, 1024}, {0, 0, 520, 800, false}},
    }, wrapped);
    // A layout with no height for width (-1) changes nothing.
    EXPECT_EQ(OpenFormGeometry({0, 0, 676, 500, false}, {900, 640}, {0, 0, 1024, 768}, [](int) { return -1; }),
              (TFormGeometry{0, 0, 900, 640, false}));
}

TEST(UiGeometry, MenuTiles)
{
    // Landscape: four columns, two rows, height not above the width.
    EXPECT_EQ(MenuTileSize(false, {1000, 600}), QSizeF(230, 230));
    EXPECT_EQ(MenuTileSize(false, {1000, 400}), QSizeF(230, 180));
    EXPECT_EQ(MenuTileSize(false, {400, 1000}), QSizeF(80, 80));
    // Portrait: two columns.
    EXPECT_EQ(MenuTileSize(true, {600, 2000}), QSizeF(280, 260));
    EXPECT_EQ(MenuTileTextBox({230, 180}), QSizeF(210, 180));
    EXPECT_TRUE(IsPortrait({600, 800}));
    EXPECT_FALSE(IsPortrait({800, 800}));
    EXPECT_DOUBLE_EQ(MenuLayoutHeight(true, 600, 0), 1120);
    EXPECT_DOUBLE_EQ(MenuLayoutHeight(false, 0, 600), 500);
}

TEST(UiGeometry, DialogPanels)
{
    const QSizeF client(1000, 800);
    EXPECT_DOUBLE_EQ(HalfButtonWidth(600), 292.5);
    EXPECT_EQ(MessagePanelSize(client, true, 20, 50, 68), QSizeF(700, 168));
    EXPECT_EQ(MessagePanelSize(client, false, 20, 50, 68), QSizeF(700, 560));
    EXPECT_EQ(MessagePanelSize({1000, 100}, true, 20, 50, 68), QSizeF(700, 100));   // never above the client
    EXPECT_EQ(MessageMemoPanelSize(client, 20, 0, 90, 68), QSizeF(700, 188));
    EXPECT_EQ(MessageMemoPanelSize(client, 20, 30, 90, 68), QSizeF(700, 228));
    EXPECT_EQ(MessageMemoPanelSize(client, 20, 30, 900, 68), QSizeF(700, 560));   // at most 70%, the memo scrolls
    EXPECT_EQ(InputPanelRect(client, true), QRectF(100, 120, 800, 560));
    EXPECT_EQ(InputPanelRect(client, false), QRectF(30, 0, 940, 300));
    EXPECT_EQ(ChoicePanelRect(client, 15, 58), QRectF(200, 208.5, 600, 383));
    EXPECT_EQ(PeriodPanelRect(client), QRectF(250, 270, 500, 260));
    EXPECT_DOUBLE_EQ(WaitPanelHeight(40, 20, 10), 170);
}
