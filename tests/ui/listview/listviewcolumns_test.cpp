#include "listviewtestkit.h"

#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"

#include <gtest/gtest.h>

using listviewkit::Settle;

namespace {

struct Product {
    int Cod;
    QString Name;
    bool Group;
};

struct TileTap {
    int Column = 0;
    double X = 0, Y = 0;
    TListViewItem *Item = nullptr;
    QString Name;
};

// A goods catalogue in tiles: each item is a row whose Tag counts its tiles;
// the data and drawables of tile i end in i.
class ColumnList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<TListView>();
        list->resize(1000, 700);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        list->SetAutoColumns(true);
        list->SetColumnWidth(300);
        list->ItemAppearance().SetItemHeight(300);
        list->ItemAppearance().Clear();
        list->OnItemClickEx = nullptr;
        list->OnColumnClick = [this](QObject *, int column, double x, double y, TListViewItem *item,
                                     const QString &name) {
            taps.push_back({column, x, y, item, name});
        };
        ASSERT_EQ(list->Columns(), 3);
        ASSERT_EQ(list->ColumnOffset(), 25);

        const Product products[] = {
            {11, "Водка", false}, {12, "Пиво", false}, {13, "Соки", true}, {14, "Хлеб", false},
            {15, "Молоко", false}, {16, "Сыры", true}, {17, "Чай", false},
        };
        const double w = list->ColumnWidth();
        const double h = list->ItemAppearance().ItemHeight();
        int next = 0;
        while (next < int(std::size(products))) {
            TListViewItem *row = list->Items().Add();
            int tiles = 0;
            for (int i = 1; i <= list->Columns() && next < int(std::size(products)); ++i, ++next) {
                const Product &p = products[next];
                const QString n = QString::number(i);
                const double x = (i - 1) * w + i * list->ColumnOffset() - 10;
                TListItemImage *cell = row->AddImage("Cell" + n);
                cell->Width = w;
                cell->Height = h - 5;
                cell->PlaceOffset = QPointF(x, 0);
                TListItemText *name = row->AddText("NameText" + n);
                name->Width = w - 15;
                name->Height = 0.7 * h;
                name->PlaceOffset = QPointF(x + 5, 8);
                TListItemText *price = row->AddText("PriceText" + n);
                price->Width = w - 15;
                price->Height = 0.2 * h;
                price->PlaceOffset = QPointF(x, -10);
                row->SetData("NameText" + n, p.Name);
                row->SetData("ProductCod" + n, p.Cod);
                if (p.Group)
                    row->SetData("itsGroup" + n, true);
                ++tiles;
            }
            row->Tag = tiles;
        }
    }

    void TapAt(QPoint at)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }

    std::unique_ptr<TListView> list;
    std::vector<TileTap> taps;
};

} // namespace

TEST_F(ColumnList, RowsHoldTheirTiles)
{
    ASSERT_EQ(list->ItemCount(), 3);
    EXPECT_EQ(list->Items()[0]->Tag, 3);
    EXPECT_EQ(list->Items()[2]->Tag, 1);
    EXPECT_EQ(list->Items()[1]->Data("NameText3").toString(), "Сыры");
    EXPECT_EQ(list->Items()[1]->Find<TListItemText>("NameText3")->Text, "Сыры");
}

TEST_F(ColumnList, TapReportsTileItemAndPlace)
{
    TapAt(QPoint(500, 100));     // row 0, tile 2 spans 350..650
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].Column, 2);
    EXPECT_DOUBLE_EQ(taps[0].X, 150);
    EXPECT_DOUBLE_EQ(taps[0].Y, 100);
    EXPECT_EQ(taps[0].Name, "item");
    EXPECT_EQ(taps[0].Item->Data("ProductCod" + QString::number(taps[0].Column)).toInt(), 12);

    TapAt(QPoint(900, 450));     // row 1, tile 3: a group
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].Column, 3);
    EXPECT_TRUE(taps[1].Item->Data("itsGroup3").toBool());
    EXPECT_EQ(taps[1].Item->Data("ProductCod3").toInt(), 16);
}

TEST_F(ColumnList, TapsOutsideTilesReportNothing)
{
    int itemClicks = 0;
    list->OnItemClickEx = [&](QObject *, int, const QPointF &, TListItemDrawable *) { ++itemClicks; };
    TapAt(QPoint(10, 100));      // gap before the first tile
    TapAt(QPoint(337, 100));     // gap between tiles 1 and 2
    TapAt(QPoint(990, 100));     // after the last tile
    TapAt(QPoint(500, 650));     // row 2 has one tile only
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(itemClicks, 4);

    list->SetScrollViewPos(0);   // the tap on row 2 brought it into view
    list->Items()[0]->Tag = 0;
    TapAt(QPoint(100, 100));
    EXPECT_TRUE(taps.empty());
}

TEST_F(ColumnList, NamedPartsOfATile)
{
    TListViewItem *row = list->Items()[0];
    TListItemText *values = row->AddText("oi_values2");
    values->Visible = false;
    values->PlaceOffset = QPointF(360, 200);
    values->Width = 100;
    values->Height = 50;
    TListItemText *price = row->AddText("price2");
    price->PlaceOffset = QPointF(360, 220);
    price->Width = 200;
    price->Height = 40;
    TListItemImage *bitmap = row->AddImage("bitmap2");
    bitmap->PlaceOffset = QPointF(360, 10);
    bitmap->Width = 50;
    bitmap->Height = 50;

    TapAt(QPoint(400, 230));     // hidden oi_values2 over price2
    TapAt(QPoint(400, 205));     // only the hidden oi_values2
    TapAt(QPoint(400, 30));      // the picture
    TapAt(QPoint(420, 100));     // bitmap2 exists but is missed
    values->Visible = true;
    TapAt(QPoint(400, 230));
    ASSERT_EQ(taps.size(), 5u);
    EXPECT_EQ(taps[0].Name, "price2");
    EXPECT_EQ(taps[1].Name, "item");
    EXPECT_EQ(taps[2].Name, "bitmap2");
    EXPECT_EQ(taps[3].Name, "item");
    EXPECT_EQ(taps[4].Name, "oi_values2");
}

TEST_F(ColumnList, SharedEdgeGoesToTheFirstTile)
{
    list->resize(900, 700);
    ASSERT_EQ(list->ColumnOffset(), 0);
    TapAt(QPoint(300, 100));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].Column, 1);
    EXPECT_DOUBLE_EQ(taps[0].X, 300);
}
