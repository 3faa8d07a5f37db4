#include "core/db/connection.h"
#include "core/db/connectiondef.h"
#include "kit/printers.h"
#include "core/ui/baselistform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/listviewstyle.h"
#include "uitestenv.h"
#include "uitestkeys.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace uitest;

namespace {

// A goods list over the Products table of a real SQLite file.
class GoodsListForm : public TBaseListForm {
public:
    explicit GoodsListForm(db::Connection *connection)
    {
        setObjectName("GoodsListForm");
        ListQuery.SetConnection(connection);
        ListQuery.SetSQL("select Cod, Name from Products order by Cod");
    }

    int addCalls = 0;
    QList<int> edited;
    QList<int> saved;
    QList<int> deleted;
    bool saveResult = true;

    using TBaseListForm::OnListTab;

protected:
    bool AddListItem() override
    {
        ++addCalls;
        TListViewItem *item = ItemsListView->Items().Add();
        item->Tag = ListQuery.FieldByName("Cod").toInt();
        item->SetText(ListQuery.FieldByName("Name").toString());
        ListQuery.Next();
        return true;
    }
    void EditItem(int itemCod) override
    {
        edited << itemCod;
        TBaseListForm::EditItem(itemCod);
    }
    bool SaveItem(int itemCod) override
    {
        saved << itemCod;
        return saveResult;
    }
    bool DeleteItem(int itemCod) override
    {
        deleted << itemCod;
        return true;
    }
};

class BaseListFormTest : public Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        conn.open(db::ConnectionDef::sqlite(dir.filePath("KassaDB.db")));
        conn.execScript("create table Products (Cod integer primary key, Name text not null)");
    }
    void TearDown() override
    {
        settle();
        conn.close();
        Env::TearDown();
    }

    void fill(int rows)
    {
        conn.exec("insert into Products (Cod, Name) "
                  "with recursive c(x) as (select 1 union all select x + 1 from c where x < :Rows) "
                  "select x, case x % 3 when 0 then 'Пиво светлое ' when 1 then 'Вино красное ' "
                  "else 'Водка ' end || x from c",
                  {{"Rows", rows}});
    }

    GoodsListForm *showForm()
    {
        auto *form = new GoodsListForm(&conn);
        form->resize(1024, 768);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        paint(form);
        return form;
    }

    void paint(GoodsListForm *form)
    {
        for (int i = 0; i < 3; ++i) {
            form->ItemsListView->viewport()->repaint();
            QApplication::processEvents();
        }
    }

    // The rows needed to fill the view: until an item's bottom passes the view by 10.
    static int rowsToFill(const GoodsListForm *form)
    {
        const int view = form->ItemsListView->viewport()->height();
        return (view + 10) / 90 + 1;
    }

    db::Connection conn;
};

} // namespace

TEST_F(BaseListFormTest, FillsLazilyFromALargeQuery)
{
    fill(10000);
    GoodsListForm *form = showForm();
    const int needed = rowsToFill(form);
    EXPECT_EQ(form->ItemsListView->ItemCount(), needed);
    EXPECT_EQ(form->addCalls, needed);
    EXPECT_EQ(form->ItemsListView->Items().Item(0)->Text(), "Вино красное 1");
    paint(form);
    EXPECT_EQ(form->addCalls, needed);   // a repaint of a full view reads nothing

    // Scrolled to the end of what is there: the next rows come in.
    form->ItemsListView->SetScrollViewPos(form->ItemsListView->MaxScrollPos());
    paint(form);
    EXPECT_GT(form->addCalls, needed);
    EXPECT_LT(form->addCalls, 2 * needed + 2);
    EXPECT_EQ(form->ItemsListView->ItemCount(), form->addCalls);
    form->close();
}

TEST_F(BaseListFormTest, EmptyQueryAddsNothing)
{
    GoodsListForm *form = showForm();
    EXPECT_EQ(form->addCalls, 0);
    EXPECT_EQ(form->ItemsListView->ItemCount(), 0);
    EXPECT_TRUE(form->ListQuery.Eof());
    form->close();
}

TEST_F(BaseListFormTest, ListIsPaintedInTheWindowsStyle)
{
    for (const bool classic : {false, true}) {
        Options->SetKassaClassicStyle(classic);
        GoodsListForm *form = showForm();
        QImage image(form->ItemsListView->size(), QImage::Format_ARGB32);
        form->ItemsListView->render(&image);
        const QColor expected = (classic ? TListViewStyle::Light() : TListViewStyle::Dark()).Background;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), expected) << classic;
        form->close();
        settle();
    }
}

TEST_F(BaseListFormTest, TypedLettersFilterByCaseInsensitiveSubstring)
{
    fill(6);
    GoodsListForm *form = showForm();
    ASSERT_EQ(form->ItemsListView->ItemCount(), 6);
    form->ItemsListView->SetItemIndex(2);
    typeText(form, "пИВ");
    EXPECT_EQ(form->SearchEdit->text(), "пИВ");
    EXPECT_EQ(form->ItemsListView->ItemIndex(), -1);   // the selection is cleared
    ASSERT_EQ(form->ItemsListView->ItemCount(), 2);
    EXPECT_EQ(form->ItemsListView->Items().Item(0)->Text(), "Пиво светлое 3");
    EXPECT_EQ(form->ItemsListView->Items().Item(1)->Text(), "Пиво светлое 6");
    // Typed into the focused search box the same way.
    form->SearchEdit->setFocus();
    typeText(form->SearchEdit, "о с");
    EXPECT_EQ(form->SearchEdit->text(), "пИВо с");
    EXPECT_EQ(form->ItemsListView->ItemCount(), 2);
    press(form, Qt::Key_Backspace);
    EXPECT_EQ(form->SearchEdit->text(), "пИВо ");
    press(form, Qt::Key_Delete);
    EXPECT_EQ(form->SearchEdit->text(), "");
    EXPECT_EQ(form->ItemsListView->ItemCount(), 6);
    press(form, Qt::Key_Backspace);   // on an empty search text
    EXPECT_EQ(form->SearchEdit->text(), "");
    typeText(form, "водка 5");
    EXPECT_EQ(form->ItemsListView->ItemCount(), 1);
    QTest::mouseClick(form->ClearSearchEditButton, Qt::LeftButton);
    EXPECT_EQ(form->ItemsListView->ItemCount(), 6);
    form->close();
}

TEST_F(BaseListFormTest, RowsReadWhileFilteredAreFilteredToo)
{
    fill(300);
    GoodsListForm *form = showForm();
    typeText(form, "пиво");
    for (int i = 0; i < 20; ++i)
        paint(form);
    const int shown = form->ItemsListView->ItemCount();
    EXPECT_GE(shown, rowsToFill(form));   // the view fills up with matches
    for (int i = 0; i < shown; ++i)
        EXPECT_TRUE(form->ItemsListView->Items().Item(i)->Text().startsWith("Пиво")) << i;
    EXPECT_LT(form->addCalls, 300);
    form->close();
}

TEST_F(BaseListFormTest, SelectionKeys)
{
    struct Case {
        int items;
        int from;
        Qt::Key key;
        int expected;
    };
    const Case cases[] = {
        {20, -1, Qt::Key_PageDown, 10}, {8, -1, Qt::Key_PageDown, 7}, {3, -1, Qt::Key_PageDown, 2},
        {20, 10, Qt::Key_PageDown, 15}, {20, 17, Qt::Key_PageDown, 19}, {20, 7, Qt::Key_PageUp, 2},
        {20, 3, Qt::Key_PageUp, 0},     {20, -1, Qt::Key_Down, 0},      {20, 19, Qt::Key_Down, 19},
        {20, 0, Qt::Key_Up, 0},         {20, 4, Qt::Key_Up, 3},         {20, -1, Qt::Key_Up, -1},
        {20, 5, Qt::Key_Home, 0},       {20, 5, Qt::Key_End, 19},       {1, -1, Qt::Key_End, -1},
    };
    GoodsListForm *form = showForm();
    for (const Case &c : cases) {
        form->ItemsListView->ItemsClearTrue();
        for (int i = 0; i < c.items; ++i) {
            TListViewItem *item = form->ItemsListView->Items().Add();
            item->Tag = i + 1;
            item->SetText(QString::number(i));
        }
        form->ItemsListView->SetItemIndex(c.from);
        press(form, c.key);
        EXPECT_EQ(form->ItemsListView->ItemIndex(), c.expected) << c.items << " items from " << c.from << " key " << c.key;
    }
    // Keys pressed in the list itself act the same.
    form->ItemsListView->SetItemIndex(-1);
    press(form->ItemsListView, Qt::Key_PageDown);
    EXPECT_EQ(form->ItemsListView->ItemIndex(), 0);   // one item left from the last case
    form->close();
}

TEST_F(BaseListFormTest, EnterOpensNothingOutsideChoiceModeAndTabsFollow)
{
    fill(5);
    GoodsListForm *form = showForm();
    form->ItemsListView->SetItemIndex(1);
    EXPECT_EQ(form->GetSelectedItemCod(), 2);
    press(form, Qt::Key_Return);
    EXPECT_TRUE(form->edited.isEmpty());
    EXPECT_TRUE(form->OnListTab());
    EXPECT_TRUE(form->NewButton->isVisible());
    EXPECT_FALSE(form->SaveItemButton->isVisible());
    EXPECT_FALSE(form->BottomPanel->isVisible());

    QTest::mouseClick(form->NewButton, Qt::LeftButton);
    EXPECT_FALSE(form->OnListTab());
    EXPECT_FALSE(form->NewButton->isVisible());
    EXPECT_TRUE(form->SaveItemButton->isVisible());
    EXPECT_TRUE(form->DeleteButton->isVisible());
    typeText(form, "x");   // item tab: no search
    EXPECT_EQ(form->SearchEdit->text(), "");

    // Saved: back to the list, filled again.
    form->fSelectedItemCod = 4;
    const int before = form->addCalls;
    QTest::mouseClick(form->SaveItemButton, Qt::LeftButton);
    EXPECT_EQ(form->saved, QList<int>{4});
    EXPECT_TRUE(form->OnListTab());
    paint(form);
    EXPECT_EQ(form->addCalls, before + 5);

    // A failed save stays on the item; back goes to the list, then closes.
    form->saveResult = false;
    QTest::mouseClick(form->NewButton, Qt::LeftButton);
    QTest::mouseClick(form->SaveItemButton, Qt::LeftButton);
    EXPECT_FALSE(form->OnListTab());
    QPointer<GoodsListForm> guard(form);
    press(form, Qt::Key_Escape);
    EXPECT_TRUE(form->OnListTab());
    press(form, Qt::Key_Back);
    settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(BaseListFormTest, PickerAnswersEnterWithTheSelection)
{
    fill(5);
    auto *form = new GoodsListForm(&conn);
    form->resize(1024, 768);
    QObject *sender = nullptr;
    int chosen = 0;
    bool bottomShown = false;
    QString caption;
    later([&] {
        paint(form);
        bottomShown = form->BottomPanel->isVisible();
        caption = form->HeaderLabel->text();
        press(form, Qt::Key_Return);   // nothing selected: stays
        form->ItemsListView->SetItemIndex(3);
        press(form, Qt::Key_Return);
    });
    form->SelectItem("Выбор товара", nullptr, [&](QObject *s) {
        sender = s;
        chosen = form->GetSelectedItemCod();
    });
    EXPECT_TRUE(bottomShown);
    EXPECT_EQ(caption, "Выбор товара");
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(sender, form);
    EXPECT_TRUE(form->edited.isEmpty());
}

TEST_F(BaseListFormTest, EmptyListAndSearchWithoutMatchSaySo)
{
    GoodsListForm *empty = showForm();
    settle();
    EXPECT_TRUE(empty->EmptyLabel->isVisible());
    EXPECT_EQ(empty->EmptyLabel->text(), "Нет данных");
    empty->close();
    settle();

    fill(500);   // more than the view shows: the search reads the rest
    GoodsListForm *form = showForm();
    settle();
    EXPECT_FALSE(form->EmptyLabel->isVisible());
    const std::pair<QString, bool> searches[] = {{"шампанское", true}, {"водка", false}, {"", false}};
    for (const auto &[text, none] : searches) {
        form->SearchEdit->setText(text);
        paint(form);
        settle();
        EXPECT_EQ(form->EmptyLabel->isVisible(), none) << text.toStdString();
        if (none)
            EXPECT_EQ(form->EmptyLabel->text(), "Ничего не найдено");
    }
    form->close();
}

// Each button of the list form's tool bar and choice bar, with its caption,
// shown on the page it belongs to and reaching its handler: the page it
// leads to, the item saved or deleted, the form closed, the choice answered.
TEST_F(BaseListFormTest, EachToolBarAndChoiceButtonReachesItsHandler)
{
    fill(5);
    enum Start { OnList, OnItem, InChoice, Borderless };
    enum Outcome { Closed, ListShown, ItemShown, Saved, Deleted, SearchCleared, Chosen, Cancelled };
    const struct Row {
        Start start;
        const char *caption;
        Outcome outcome;
    } rows[] = {
        {OnList, "< Назад", Closed},      {OnItem, "< Назад", ListShown},       {OnList, "Новый", ItemShown},
        {OnItem, "Сохранить", Saved},     {OnItem, "Удалить", Deleted},         {OnList, "X", SearchCleared},
        {InChoice, "Выбрать (Enter)", Chosen}, {InChoice, "Отмена (esc)", Cancelled}, {Borderless, "X", Closed},
    };
    auto visibleButton = [](QWidget *form, const QString &caption) -> QPushButton * {
        for (QPushButton *b : form->findChildren<QPushButton *>())
            if (b->text() == caption && b->isVisible())
                return b;
        return nullptr;
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.caption) + " from " + std::to_string(r.start));
        auto *form = new GoodsListForm(&conn);
        QPointer<GoodsListForm> guard(form);
        form->resize(1024, 768);
        if (r.start == InChoice) {
            int chosen = 0;
            bool answered = false;
            bool reached = false;
            later([&] {
                paint(form);
                form->ItemsListView->SetItemIndex(2);
                QPushButton *button = visibleButton(form, QString::fromUtf8(r.caption));
                reached = button != nullptr;
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    form->close();
            });
            form->SelectItem("Выбор товара", nullptr, [&](QObject *) {
                answered = true;
                chosen = form->GetSelectedItemCod();
            });
            EXPECT_TRUE(reached);
            EXPECT_EQ(answered, r.outcome == Chosen);
            if (r.outcome == Chosen)
                EXPECT_EQ(chosen, 3);
            settle();
            continue;
        }
        // The full-screen setting makes the window borderless.
        Options->SetFullScreen(r.start == Borderless);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        paint(form);
        // The choice bar and the system keyboard's button stay hidden outside their cases.
        EXPECT_FALSE(form->BottomPanel->isVisible());
        EXPECT_FALSE(form->VKButton->isVisible());
        EXPECT_EQ(form->CloseButton->isVisible(), r.start == Borderless);
        if (r.start == OnItem) {
            form->ItemsListView->SetItemIndex(1);
            form->fSelectedItemCod = form->GetSelectedItemCod();
            QTest::mouseClick(form->NewButton, Qt::LeftButton);
        }
        if (r.outcome == SearchCleared) {
            form->SearchEdit->setText("вод");
        }
        // Two buttons read "X": the search's clear and the borderless window's close.
        QPushButton *button = r.outcome == SearchCleared ? form->ClearSearchEditButton
                              : r.start == Borderless    ? form->CloseButton
                                                         : visibleButton(form, QString::fromUtf8(r.caption));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QString::fromUtf8(r.caption));
        EXPECT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        switch (r.outcome) {
        case Closed: EXPECT_TRUE(guard.isNull()); break;
        case ListShown: EXPECT_TRUE(form->OnListTab()); break;
        case ItemShown:
            EXPECT_FALSE(form->OnListTab());
            EXPECT_TRUE(form->SaveItemButton->isVisible());
            EXPECT_TRUE(form->DeleteButton->isVisible());
            EXPECT_FALSE(form->NewButton->isVisible());
            break;
        case Saved:
            EXPECT_EQ(form->saved, QList<int>{2});
            EXPECT_TRUE(form->OnListTab());
            break;
        case Deleted:
            EXPECT_EQ(form->deleted, QList<int>{2});
            EXPECT_TRUE(form->OnListTab());
            break;
        case SearchCleared: EXPECT_EQ(form->SearchEdit->text(), ""); break;
        default: break;
        }
        if (!guard.isNull())
            form->close();
        settle();
    }
    Options->SetFullScreen(false);
}
