/*
 * Renders TListView into an image and compares single pixels with the colours its style, switches
 * and selection should give. PlainList removes the texts so that a probe cannot land on a glyph,
 * and TestStyle gives each role it sets a colour of its own, so a pixel tells which role painted
 * it. The tests change the list and render again, because an image keeps the state it was taken
 * in. Probe points follow from row height and column width.
 */
#include "listviewtestkit.h"

#include <QImage>
#include <gtest/gtest.h>

using listviewkit::MakeList;
using listviewkit::Settle;

namespace {

// The black fill gives the image defined contents first, so a spot the list leaves unpainted reads
// as black and not as leftover memory.
QImage Render(TListView &list)
{
    QImage image(list.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    list.render(&image);
    return image;
}

QRgb At(const QImage &image, int x, int y)
{
    // Forces the alpha to opaque, so that comparisons depend on red, green and blue only.
    return image.pixel(x, y) | 0xFF000000;
}

// Items without any text, so only backgrounds show.
std::unique_ptr<TListView> PlainList(int width, int height, int count, int itemHeight)
{
    auto list = MakeList(width, height, count, itemHeight);
    for (int i = 0; i < count; ++i)
        list->Items()[i]->SetText(QString());
    return list;
}

// Starts from the light style, so roles not overridden here keep that style's values.
TListViewStyle TestStyle()
{
    TListViewStyle style = TListViewStyle::Light();
    style.Background = QColor(0x00, 0x00, 0xFF);
    style.ItemFill = QColor(0xFF, 0xFF, 0xFF);
    style.ItemFillAlt = QColor(0x80, 0x80, 0x80);
    style.Separator = QColor(0x00, 0x80, 0x00);
    style.Selection = QColor(0xFF, 0xFF, 0x00);
    return style;
}

} // namespace

TEST(ListViewPaint, OwnColourWinsOverAlternation)
{
    auto list = PlainList(400, 300, 4, 95);
    list->ApplyStyle(TestStyle());
    list->SetAlternatingColors(true);
    list->SetCustomColorForItem(1, 0xFFFF0000);
    QImage image = Render(*list);
    EXPECT_EQ(At(image, 200, 40), 0xFFFFFFFFu);
    // Item 1 covers y 95 to 190 and would have the alternate grey; its own red wins until the
    // default is restored below.
    EXPECT_EQ(At(image, 200, 135), 0xFFFF0000u);
    EXPECT_EQ(At(image, 200, 230), 0xFFFFFFFFu);

    list->SetDefaultColorForItem(1);
    image = Render(*list);
    EXPECT_EQ(At(image, 200, 135), 0xFF808080u);
}

TEST(ListViewPaint, SeparatorsFollowTheirSwitches)
{
    auto list = PlainList(400, 300, 3, 95);
    list->ApplyStyle(TestStyle());
    QImage image = Render(*list);
    // Rows are 95 high, so item 0 fills y 0 to 94 and its separator is the last pixel row. The
    // next two fall at 189 and 284.
    EXPECT_EQ(At(image, 200, 94), 0xFF008000u);     // trailing line of item 0
    EXPECT_EQ(At(image, 200, 189), 0xFF008000u);
    EXPECT_EQ(At(image, 200, 284), 0xFFFFFFFFu);    // none after the last item
    EXPECT_EQ(At(image, 200, 0), 0xFFFFFFFFu);      // none before the first

    list->SetShowLastSeparator(true);
    list->SetShowFirstSeparator(true);
    image = Render(*list);
    EXPECT_EQ(At(image, 200, 284), 0xFF008000u);
    EXPECT_EQ(At(image, 200, 0), 0xFF008000u);

    list->SetTransparentSeparators(true);
    image = Render(*list);
    // With transparent separators the item's fill shows where the line was.
    EXPECT_EQ(At(image, 200, 94), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 200, 50), 0xFFFFFFFFu);
}

TEST(ListViewPaint, TransparentFillPaintsNoBackgrounds)
{
    auto list = PlainList(400, 300, 3, 95);
    TListViewStyle style = TestStyle();
    // Zero alpha means no fill at all, so the blue list background shows through, and the
    // separators go with it.
    style.ItemFill = QColor(0, 0, 0, 0);
    list->ApplyStyle(style);
    const QImage image = Render(*list);
    EXPECT_EQ(At(image, 200, 40), 0xFF0000FFu);
    EXPECT_EQ(At(image, 200, 94), 0xFF0000FFu) << "no separator either";

    list->ApplyStyle(TestStyle());
    // The switch gives the same result even though this style's item fill is opaque.
    list->SetTransparentItems(true);
    EXPECT_EQ(At(Render(*list), 200, 40), 0xFF0000FFu);
}

TEST(ListViewPaint, TilesInColumnMode)
{
    auto list = PlainList(770, 400, 2, 180);
    TListViewStyle style = TestStyle();
    style.Objects.insert("boxlight", TListViewStyleObject{QColor(0x00, 0xC0, 0x00), QColor(), 0});
    list->ApplyStyle(style);
    list->SetColumnWidth(180);
    list->SetAutoColumns(true);
    ASSERT_EQ(list->Columns(), 4);
    // Four columns of 180 take 720 of the 770 width, and the remaining 50 is shared among five
    // gaps of 10. Tiles therefore start at x 10, 200, 390 and 580.
    ASSERT_EQ(list->ColumnOffset(), 10);
    list->Items()[0]->Tag = 3;
    list->Items()[1]->Tag = 6;

    const QImage image = Render(*list);
    const QRgb tile = 0xFF00C000u;
    const QRgb back = 0xFFEEEEEEu;     // the item box's background
    struct Probe {
        int x;
        bool tile;
    };
    // The probes sit just inside and outside the tile edges. Tag 3 leaves the fourth place empty,
    // so x 700 shows background although a tile would fit there.
    const Probe row0[] = {{5, false}, {11, true}, {189, true}, {195, false}, {201, true},
                          {379, true}, {385, false}, {391, true}, {569, true}, {575, false}, {700, false}};
    for (const Probe &p : row0)
        EXPECT_EQ(At(image, p.x, 90), p.tile ? tile : back) << p.x;
    // Tag 6 shows the four tiles that fit.
    EXPECT_EQ(At(image, 600, 270), tile);
    // The fourth tile ends at x 760, so 765 is in the right margin and a fifth tile has not been
    // started.
    EXPECT_EQ(At(image, 765, 270), back);

    // Under an item box an item's own colour does not show.
    list->SetCustomColorForItem(0, 0xFFFF0000);
    EXPECT_EQ(At(Render(*list), 100, 90), tile);
}

TEST(ListViewPaint, ItemBoxBackgroundFollowsTheStyle)
{
    const struct {
        TListViewStyle style;
        QRgb back;
    } cases[] = {{TListViewStyle::Light(), 0xFFEEEEEEu}, {TListViewStyle::Dark(), 0xFF222427u}};
    for (const auto &c : cases) {
        auto list = PlainList(770, 400, 1, 180);
        TListViewStyle style = c.style;
        style.Objects.insert("boxlight", TListViewStyleObject{QColor(0x00, 0xC0, 0x00), QColor(), 0});
        list->ApplyStyle(style);
        list->SetAutoColumns(true);
        list->Items()[0]->Tag = 1;
        const QImage image = Render(*list);
        EXPECT_EQ(At(image, 100, 90), 0xFF00C000u);
        EXPECT_EQ(At(image, 5, 90), c.back) << "between tiles";
        EXPECT_EQ(At(image, 400, 300), c.back) << "below the items";
    }
}

// A selected row is drawn with the style's "boxdark" object until a selection colour is set on the
// list. That colour lasts only until the next ApplyStyle, even if the same style is applied again.
TEST(ListViewPaint, SelectionImageUntilAColourIsSet)
{
    auto list = PlainList(400, 300, 3, 95);
    TListViewStyle style = TestStyle();
    style.Objects.insert("boxdark", TListViewStyleObject{QColor(0x00, 0xC0, 0xC0), QColor(), 0});
    list->ApplyStyle(style);
    list->SetItemIndex(1);
    EXPECT_EQ(At(Render(*list), 200, 140), 0xFF00C0C0u);
    list->SetColorItemSelected(0xFFFF00FF);
    EXPECT_EQ(At(Render(*list), 200, 140), 0xFFFF00FFu);
    // A new style replaces the override.
    list->ApplyStyle(style);
    EXPECT_EQ(At(Render(*list), 200, 140), 0xFF00C0C0u);
}

TEST(ListViewPaint, TileSelectionFollowsTheTap)
{
    auto list = PlainList(770, 400, 2, 180);
    list->ApplyStyle(TestStyle());
    list->SetColumnWidth(180);
    list->SetAutoColumns(true);
    list->Items()[0]->Tag = 3;

    // With tiles from x 10 and a pitch of 190, x 250 falls in the second tile, which covers 200 to
    // 380.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(250, 90));   // tile 2
    Settle();
    ASSERT_EQ(list->ItemIndex(), 0);
    QImage image = Render(*list);
    EXPECT_EQ(At(image, 250, 90), 0xFFFFFF00u);
    EXPECT_EQ(At(image, 100, 90), 0xFFFFFFFFu);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(195, 90));   // the gap
    Settle();
    image = Render(*list);
    // A tap in the gap between 190 and 200 keeps the item selected but leaves no tile highlighted.
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(At(image, 250, 90), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 100, 90), 0xFFFFFFFFu);
}

TEST(ListViewPaint, OnlyTheItemsInViewAreLaidOut)
{
    auto list = PlainList(400, 300, 5000, 95);
    int laidOut = 0;
    int paints = 0;
    // Set after the list has been shown, so layouts done during the first display are not counted.
    list->OnUpdateObjects = [&](QObject *, TListViewItem *) { ++laidOut; };
    list->OnPainting = [&](QObject *) { ++paints; };
    list->SetScrollViewPos(200000);
    Render(*list);
    EXPECT_GE(paints, 1);
    EXPECT_GT(laidOut, 0);
    // The view starts 25 units into item 2105, so 300 units of height touch four rows; the limit
    // leaves room for one more but not for a pass over all 5000.
    EXPECT_LE(laidOut, 5);
    // 200000 / 95 is 2105.26, and the partly hidden row counts as the first visible one.
    EXPECT_EQ(list->getFirstVisibleItemIndex(), 2105);
}
