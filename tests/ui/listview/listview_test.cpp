#include "listviewtestkit.h"

#include "ui/listview/listitemtext.h"
#include "ui/listview/listviewbasehelper.h"
#include "ui/listview/measureitemtext.h"

#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <stdexcept>

using listviewkit::MakeList;

TEST(ListView, Defaults)
{
    TListView list;
    EXPECT_EQ(list.Columns(), 1);
    EXPECT_EQ(list.ColumnOffset(), 0);
    EXPECT_DOUBLE_EQ(list.ColumnWidth(), 180);
    EXPECT_TRUE(list.CanScroll());
    EXPECT_TRUE(list.ShowScrollBar());
    EXPECT_TRUE(list.MakeSelectedItemVisible());
    EXPECT_FALSE(list.AutoColumns());
    EXPECT_FALSE(list.Horizontal());
    EXPECT_FALSE(list.TransparentItems());
    EXPECT_FALSE(list.TransparentSeparators());
    EXPECT_FALSE(list.TransparentHeaders());
    EXPECT_FALSE(list.ShowFirstSeparator());
    EXPECT_FALSE(list.ShowLastSeparator());
    EXPECT_FALSE(list.AutoPositionToItem());
    EXPECT_FALSE(list.CanSwipeDirection());
    EXPECT_EQ(list.OffsetTop(), 0);
    EXPECT_EQ(list.OffsetBottom(), 0);
    EXPECT_EQ(list.ItemBottomOffset(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.getFirstVisibleItemIndex(), -1);
    EXPECT_DOUBLE_EQ(list.GetScrollWidth(), 16);
    EXPECT_NE(list.getAniCalc(), nullptr);

    // The plain base starts without the appearance list's switches.
    TListViewBase base;
    EXPECT_FALSE(base.ShowScrollBar());
    EXPECT_FALSE(base.MakeSelectedItemVisible());
}

TEST(ListView, ColumnsFollowWidthAndColumnWidth)
{
    TListView list;
    list.resize(1000, 400);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetColumnWidth(300);
    list.SetAutoColumns(true);
    EXPECT_EQ(list.Columns(), 3);
    EXPECT_EQ(list.ColumnOffset(), 25);
    list.resize(1300, 400);
    EXPECT_EQ(list.Columns(), 4);
    EXPECT_EQ(list.ColumnOffset(), 20);

    // 900 fits three tiles of 300 exactly; a pass with any wider tile gives two.
    list.resize(900, 400);
    EXPECT_EQ(list.Columns(), 3);
    list.SetColumnWidth(300.0005);
    EXPECT_EQ(list.Columns(), 3) << "a change within 0.001 runs no resize pass";
    list.SetColumnWidth(300.01);
    EXPECT_EQ(list.Columns(), 2);

    // Switching off keeps the last values.
    list.SetAutoColumns(false);
    list.resize(2000, 400);
    EXPECT_EQ(list.Columns(), 2);

    // A width of 0 or less gives no tiles instead of dividing by zero.
    list.SetAutoColumns(true);
    list.SetColumnWidth(0);
    EXPECT_EQ(list.Columns(), 0);
    EXPECT_EQ(list.ColumnOffset(), 0);
}

TEST(ListView, HeightSumsAndOffsets)
{
    auto list = MakeList(400, 300, 3);
    list->SetOffsetTop(10);
    list->SetItemBottomOffset(5);
    list->SetOffsetBottom(20);
    EXPECT_EQ(list->HeightSums(), (std::vector<int>{10, 110, 210}));
    EXPECT_EQ(list->MaxKnownHeight(), 325);
    EXPECT_EQ(list->MaxScrollPos(), 25);
    EXPECT_EQ(list->GetItemRect(0), QRectF(0, 15, 400, 90));

    // Horizontal: only the gap counts, items stand side by side.
    list->SetHorizontal(true);
    EXPECT_EQ(list->HeightSums(), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(list->MaxKnownHeight(), 295);
    EXPECT_EQ(list->GetItemRect(1), QRectF(100, 0, 95, 300));
    EXPECT_EQ(list->MaxScrollPos(), 0);    // measured against the width of 400

    // An item's own size.
    list->SetHorizontal(false);
    list->Items()[1]->SetHeight(40);
    EXPECT_EQ(list->getHeightByIndex(1), 40);
    EXPECT_EQ(list->getHeightByIndex(7), 0);
    EXPECT_EQ(list->HeightSums(), (std::vector<int>{10, 110, 155}));
}

TEST(ListView, ScrollToGetItemRectAndFind)
{
    auto list = MakeList(400, 300, 12);
    list->ScrollTo(10);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 745);
    list->ScrollTo(9);     // already fully in view
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 745);
    list->ScrollTo(2);     // above the view: to its start
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 190);
    list->ScrollTo(-1);
    list->ScrollTo(12);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 190);

    EXPECT_EQ(list->GetItemRect(-1), QRectF(0, 0, 0, 0));
    EXPECT_EQ(list->GetItemRect(12), QRectF(0, 0, 0, 0));
    EXPECT_EQ(list->GetItemRect(3), QRectF(0, 95, 400, 95));

    EXPECT_EQ(list->FindItemByPosition(10, 0), 2);
    EXPECT_EQ(list->FindItemByPosition(10, 96), 3);
    list->SetScrollViewPos(10000);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 840);   // held at MaxScrollPos
    EXPECT_EQ(list->FindItemByPosition(10, 299), 11);

    auto shortList = MakeList(400, 300, 2);
    EXPECT_EQ(shortList->FindItemByPosition(10, 250), -1);   // beyond the last item
    auto empty = MakeList(400, 300, 0);
    EXPECT_EQ(empty->FindItemByPosition(10, 10), -1);
}

TEST(ListView, SelectionScrollsIntoViewAndFollowsItems)
{
    auto list = MakeList(400, 300, 20);
    int changes = 0;
    list->OnChange = [&](QObject *) { ++changes; };
    list->SetItemIndex(15);
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 15 * 95 - (300 - 95));
    list->SetItemIndex(15);
    EXPECT_EQ(changes, 1);
    list->SetItemIndex(99);
    EXPECT_EQ(list->ItemIndex(), -1);

    list->SetItemIndex(5);
    list->Items().Delete(0);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(list->Selected()->Tag, 5);
    list->Items().Insert(0);
    EXPECT_EQ(list->ItemIndex(), 5);
    list->Items().Delete(5);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Selected(), nullptr);
}

TEST(ListView, VisibleRange)
{
    auto list = MakeList(400, 300, 12);
    EXPECT_EQ(list->getVisibleCount(), 3);
    EXPECT_EQ(list->getFirstVisibleItemIndex(), 0);
    list->SetScrollViewPos(950);
    EXPECT_EQ(list->getFirstVisibleItemIndex(), 8);   // held at 840
    list->ScrollTo(11);
    list->SetScrollViewPos(10 * 95);
    EXPECT_EQ(list->getLastVisibleItemindex(), 11);
    list->resize(400, 285);
    EXPECT_EQ(list->getVisibleCount(), 3);
    list->resize(400, 237);
    EXPECT_EQ(list->getVisibleCount(), 2);
    list->ItemAppearance().SetItemHeight(0);
    EXPECT_EQ(list->getVisibleCount(), 0);

    auto empty = MakeList(400, 300, 0);
    EXPECT_EQ(empty->getFirstVisibleItemIndex(), -1);
}

TEST(ListView, CustomItemColours)
{
    auto list = MakeList(400, 300, 4);
    EXPECT_FALSE(list->IsCustomColorUsed(1));
    list->SetCustomColorForItem(2, 0xFFFF0000);
    EXPECT_TRUE(list->IsCustomColorUsed(2));
    list->SetDefaultColorForItem(2);
    EXPECT_FALSE(list->IsCustomColorUsed(2));
    EXPECT_EQ(list->Items()[2]->Data("aCustomColor").toUInt(), 0xFFFF0000u);
    EXPECT_THROW(list->SetCustomColorForItem(4, 0xFFFF0000), std::out_of_range);
    EXPECT_THROW(list->IsCustomColorUsed(-1), std::out_of_range);
}

TEST(ListView, ItemsClearTrue)
{
    auto list = MakeList(400, 300, 30);
    int deletions = 0;
    list->OnItemsChange = [&](QObject *) { ++deletions; };
    list->SetScrollViewPos(500);
    list->ItemsClearTrue();
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);
    EXPECT_EQ(deletions, 30);

    list->SetScrollViewPos(100);
    list->ItemsClearTrue();
    EXPECT_DOUBLE_EQ(list->ScrollViewPos(), 0);
    EXPECT_EQ(deletions, 30);
}

TEST(ListView, RegistryFollowsLifetime)
{
    const TListViewBase *gone = nullptr;
    {
        TListView list;
        gone = &list;
        EXPECT_FALSE(ListViewHelper().GetExtraFields(&list)->AreItemsChanged);
        list.Items().Add();
        EXPECT_TRUE(ListViewHelper().GetExtraFields(&list)->AreItemsChanged);
    }
    EXPECT_THROW(ListViewHelper().GetExtraFields(gone), std::out_of_range);
}

TEST(ListView, FilterAppliesAgainAtEndOfUpdate)
{
    auto list = MakeList(400, 300, 0);
    list->SetSearchVisible(true);
    list->SearchBox()->setText("мол");

    // Items filled after the search text was typed show until the batch ends.
    list->BeginUpdate();
    for (const char *name : {"Молоко", "Хлеб", "МОЛОТОК"})
        list->Items().Add()->SetText(QString::fromUtf8(name));
    EXPECT_EQ(list->ItemCount(), 3);
    list->EndUpdate();
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_FALSE(ListViewHelper().GetExtraFields(list.get())->AreItemsChanged);

    // Outside a batch the flag waits for the next end of update.
    list->Items().Add()->SetText("молоко топлёное");
    EXPECT_EQ(list->ItemCount(), 3);
    EXPECT_TRUE(ListViewHelper().GetExtraFields(list.get())->AreItemsChanged);
    list->Items().Add()->SetText("Сыр");
    list->BeginUpdate();
    list->EndUpdate();
    EXPECT_EQ(list->ItemCount(), 3);

    list->SearchBoxClear();
    EXPECT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->Items().UnfilteredCount(), 5);
}

TEST(ListView, SearchBoxFiltersAndKeepsSelection)
{
    auto list = MakeList(400, 300, 0);
    list->SetSearchVisible(true);
    for (const char *name : {"Водка", "Вода питьевая", "Сок"})
        list->Items().Add()->SetText(QString::fromUtf8(name));
    // The search box stands above the items in vertical mode.
    EXPECT_EQ(list->GetItemRect(0).top(), TListViewBase::kSearchBoxHeight);

    list->SetItemIndex(1);
    list->SearchBox()->setFocus();
    listviewkit::TypeText(list->SearchBox(), QString::fromUtf8("ВОД"));
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemIndex(), 1);
    listviewkit::TypeText(list->SearchBox(), QString::fromUtf8("а п"));
    EXPECT_EQ(list->ItemCount(), 1);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->Selected()->Text(), QString::fromUtf8("Вода питьевая"));
    list->SetSearchVisible(false);
    EXPECT_EQ(list->ItemCount(), 3);
}

TEST(ListView, ScrollBarFollowsOrientation)
{
    auto list = MakeList(400, 300, 20);
    QScrollBar *bar = list->ScrollBar();
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->geometry(), QRect(384, 0, 16, 300));
    EXPECT_TRUE(bar->isVisible());
    list->SetHorizontal(true);
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_EQ(bar->geometry(), QRect(0, 284, 400, 16));
    list->SetHorizontal(false);
    EXPECT_EQ(bar->geometry(), QRect(384, 0, 16, 300));

    list->SetShowScrollBar(false);
    EXPECT_FALSE(bar->isVisible());
    auto shortList = MakeList(400, 300, 2);
    EXPECT_FALSE(shortList->ScrollBar()->isVisible());
}

TEST(ListView, ScrollPositionEventsAndLock)
{
    auto list = MakeList(400, 300, 2);   // content shorter than the view
    int ends = 0;
    int changes = 0;
    list->OnScrollEnd = [&](QObject *) { ++ends; };
    list->OnScrollViewChange = [&](QObject *) { ++changes; };
    list->MoveScrollPos(-20);
    EXPECT_EQ(ends, 0);
    list->MoveScrollPos(0);
    EXPECT_EQ(ends, 1);
    list->MoveScrollPos(12);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(changes, 3);
    list->MoveScrollPos(12.00001);    // no move
    EXPECT_EQ(changes, 3);

    auto longList = MakeList(400, 300, 12);
    int longEnds = 0;
    longList->OnScrollEnd = [&](QObject *) { ++longEnds; };
    longList->SetScrollViewPos(500);
    EXPECT_EQ(longEnds, 0);
    longList->SetScrollViewPos(2000);
    EXPECT_EQ(longEnds, 1);

    longList->SetCanScroll(false);
    longList->SetScrollViewPos(0);
    longList->MoveScrollPos(100);
    longList->ScrollTo(0);
    EXPECT_DOUBLE_EQ(longList->ScrollViewPos(), 840);
    // A resize still lowers a position beyond the new end.
    longList->resize(400, 600);
    EXPECT_DOUBLE_EQ(longList->ScrollViewPos(), 540);
    EXPECT_EQ(longList->getFirstVisibleItemIndex(), 5);
}

TEST(ListView, TextSizes)
{
    auto list = MakeList(400, 300, 1);
    TListItemText text;
    text.Height = 20;
    EXPECT_EQ(list->getItemTextWidth(&text), 20);
    EXPECT_EQ(list->getItemTextHeight(&text, 0), 20);

    // With no width given the text is measured in the list's width less the
    // bar and the item spaces: 400 - 16 - 10 - 11.
    text.Text = QString::fromUtf8("Очень длинное наименование товара, которое не помещается в одну строку списка");
    text.WordWrap = true;
    const int in363 = int(std::ceil(MeasureItemText(text.Text, text.Font, true, 363, 0).height()));
    EXPECT_EQ(list->getItemTextHeight(&text, 0), in363);
    EXPECT_GT(list->getItemTextHeight(&text, 100), in363);
    const int oneLine = int(std::ceil(MeasureItemText(text.Text, text.Font, false, 0, 0).height()));
    EXPECT_LT(oneLine, in363);
    EXPECT_GT(list->getItemTextWidth(&text), 363);
}

TEST(ListView, ItemDataFillsDrawables)
{
    TListView list;
    TListItemText *name = list.ItemAppearance().AddText("NameText");
    name->Width = 200;
    TListViewItem *item = list.Items().Add();
    item->SetData("NameText", QString::fromUtf8("Хлеб"));
    item->SetData("ProductCod", 42);
    EXPECT_EQ(item->Find<TListItemText>("NameText")->Text, QString::fromUtf8("Хлеб"));
    EXPECT_DOUBLE_EQ(item->Find<TListItemText>("NameText")->Width, 200);
    EXPECT_EQ(item->Data("ProductCod").toInt(), 42);
    EXPECT_FALSE(item->Data("Missing").isValid());
    item->SetText("Батон");
    EXPECT_EQ(item->Find<TListItemText>("Text")->Text, "Батон");
    EXPECT_EQ(item->Data("Text").toString(), "Батон");

    // A header takes the header appearance and starts its section.
    TListViewItem *header = list.Items().Insert(0);
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText("Группа");
    list.RecalcHeightSums();
    EXPECT_EQ(item->HeaderRef(), 0);
    EXPECT_EQ(header->HeaderRef(), 0);
    EXPECT_EQ(header->FindDrawable("NameText"), nullptr);
    EXPECT_EQ(list.getHeightByIndex(0), list.ItemAppearance().HeaderHeight());
}

// A header wider than its row takes the lines it needs, and one line again
// once the list is wide enough (a side panel opened beside it and closed).
TEST(ListView, AHeaderWiderThanItsRowWrapsAndUnwrapsWithTheWidth)
{
    auto list = listviewkit::MakeList(1000, 300, 0);
    TListViewItem *header = list->Items().Add();
    header->SetPurpose(TListItemPurpose::Header);
    header->SetText(QStringLiteral("Остатки: (считайте акцизную марку для фильтра по коду товара)"));
    list->Items().Add()->SetText(QStringLiteral("Вино 1"));
    const double oneLine = list->GetItemRect(0).height();
    auto *text = header->Find<TListItemText>(QStringLiteral("Text"));
    EXPECT_FALSE(text->WordWrap);
    list->resize(240, 300);
    EXPECT_GT(list->GetItemRect(0).height(), oneLine);
    EXPECT_TRUE(text->WordWrap);
    EXPECT_GE(list->GetItemRect(1).top(), list->GetItemRect(0).bottom());
    list->resize(1000, 300);
    EXPECT_EQ(list->GetItemRect(0).height(), oneLine);
    EXPECT_FALSE(text->WordWrap);

    // A screen that sets the header's text width as the rows are laid out:
    // the lines follow the width it set, narrower and wider again.
    list->OnUpdateObjects = [](QObject *sender, TListViewItem *item) {
        if (auto *t = item->Find<TListItemText>(QStringLiteral("Text")))
            t->Width = static_cast<TListView *>(sender)->LocalRect().width() - 40;
    };
    for (const int width : {240, 1000}) {
        list->resize(width, 300);
        list->grab();   // painted: the handler runs
        list->grab();
        EXPECT_EQ(text->WordWrap, width == 240) << width;
        EXPECT_EQ(list->GetItemRect(0).height() > oneLine, width == 240) << width;
    }
}
