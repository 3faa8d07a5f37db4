/*
 * Exercises discount cards and their types through two screens: the cards list that also serves as
 * a picker, and the paged discount form with its card and type pages. The fixture stores two types
 * and two cards before each test, and the expected counts, list positions and labels build on
 * those four records. Lists load their rows while painting, so tests show, repaint and run the
 * event loop before reading them. Anything that answers a dialog is queued before the click that
 * opens it, since that click may not return until the dialog is closed. Results are then checked
 * in the widgets and in the database.
 */
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/cardinfopanel.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/discountform.h"
#include "catalogui.h"
#include "kit/scriptedinteraction.h"
#include "kit/typedkeys.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/texttone.h"
#include "core/ui/mychoicefromlistquery.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

using namespace catalogui;

namespace {

// Adds a second data module and the starting records to the base screen fixture. Each test begins
// with one percent type, one price type, one card covering a range of numbers and one with a
// single number.
class DiscountCardsTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        // A skipped or failed base SetUp leaves no usable database, so neither the module nor the
        // records may be made after it.
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        // Set before the records are stored and before a test builds its form, so screens that go
        // through the global work on the same module as the checks.
        DBKassaDataModule = kassa.get();
        // Kind 0 is a percent type, shown as "Скидка - 5.5%". The next one is kind 1, a price
        // type, shown as "Цена №2".
        percentType = addType("Серебряная", 0, 5.5, 1);
        priceType = addType("Оптовая", 1, 0, 2);
        // One card record stands for the numbers 100 to 199. The card below has an empty upper
        // bound and covers 555 alone.
        rangeCard = addCard("100", "199", "Иванов", percentType);
        singleCard = addCard("555", "", "Петрова", priceType);
    }
    // Undoes SetUp backwards: pending form deletions run while the module is alive, the global is
    // cleared before its target is freed, and the module goes before the base fixture takes down
    // the database.
    void TearDown() override
    {
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    // Both a percent and a price number are stored whatever the kind is; the kind decides which of
    // them the screens show. Returns the key that the save puts into Cod.
    int addType(const QString &name, int kind, double percent, int price)
    {
        TCardType t;
        t.Name = name;
        t.DiscountType = kind;
        t.DiscountProc = percent;
        t.PriceNum = price;
        kassa->SaveCardType(t);
        return t.Cod;
    }
    // Phone and e-mail are the same for every card, so the owner line can be predicted from the
    // owner alone. Just the key of the type is filled in before saving.
    int addCard(const QString &number, const QString &to, const QString &owner, int type)
    {
        TCard c;
        c.Number = number;
        c.NumberTo = to;
        c.Owner = owner;
        c.Phone = "+79001234567";
        c.email = "a@b.ru";
        c.CardType.Cod = type;
        kassa->SaveCard(c);
        return c.Cod;
    }
    // Takes the first column of the first row as an int, which fits the count(*) queries used
    // here.
    int count(const QString &sql) { return db::Query(kassa->KassaDatabase, sql).scalar().toInt(); }
    // A list is empty until it has been painted. The size is fixed first because it decides how
    // many rows the painting asks for.
    static void showAndPaint(QWidget *w)
    {
        w->resize(1024, 768);
        w->show();
        settle();
        w->repaint();
        settle();
    }

    std::unique_ptr<TDBKassaDataModule> kassa;
    // Keys of the starting records, 0 until SetUp has stored them. Tests compare them with item
    // Tags and picker results.
    int percentType = 0, priceType = 0, rangeCard = 0, singleCard = 0;
};

TEST_P(DiscountCardsTest, CardsListShowsRangesAndSavesButNeverDeletes)
{
    auto *form = new TDiscountCardsListForm;
    // The form may delete itself on closing, so the last check goes through this guard and not
    // through the raw pointer.
    QPointer<TDiscountCardsListForm> guard(form);
    showAndPaint(form);
    EXPECT_EQ(form->HeaderLabel->text(), "Карты клиентов");
    ASSERT_EQ(form->ItemsListView->ItemCount(), 2);
    // The cards come in the order 100, 555, so the range card is item 0 and the single one item 1.
    TListViewItem *range = form->ItemsListView->Items().Item(0);
    TListViewItem *single = form->ItemsListView->Items().Item(1);
    EXPECT_EQ(range->Text(), "100 - 199");
    EXPECT_EQ(single->Text(), "555");
    EXPECT_EQ(range->Data("NotesText").toString(), "Скидка - 5.5%");
    EXPECT_EQ(single->Data("NotesText").toString(), "Цена №2");
    EXPECT_EQ(range->Data("OwnerText").toString(), "Иванов. тел: +79001234567. e-mail: a@b.ru");
    EXPECT_EQ(range->Tag, rangeCard);

    form->NewButton->click();
    settle();
    // A new card starts active and blank, with no type chosen.
    EXPECT_TRUE(form->CardInfo->ActiveSwitch->isChecked());
    EXPECT_TRUE(form->CardInfo->NumberEdit->text().isEmpty());
    EXPECT_TRUE(form->CardInfo->CardTypeNameLabel->text().isEmpty());
    form->CardInfo->NumberEdit->setText("777");
    form->CardInfo->OwnerEdit->setText("Сидоров");
    form->SaveItemButton->click();
    settle();
    // The list has to be painted again before the new card is counted in it.
    form->repaint();
    settle();
    EXPECT_EQ(count("select count(*) from Cards where Number = '777' and Owner = 'Сидоров'"), 1);
    EXPECT_TRUE(form->OnListTab());
    EXPECT_EQ(form->ItemsListView->ItemCount(), 3);

    // The card page of a stored card with its type; deleting does nothing.
    TListViewItem *first = form->ItemsListView->Items().Item(0);
    form->ItemsListView->SetItemIndex(0);
    EXPECT_EQ(first->Tag, rangeCard);
    QMetaObject::invokeMethod(form, "show");
    form->DeleteButton->click();
    settle();
    // Two starting cards plus 777 make three, and the delete button must leave all of them.
    EXPECT_EQ(count("select count(*) from Cards"), 3);
    form->close();
    settle();
    // Accepts either outcome of close: the form is already deleted, or it exists but is hidden.
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_P(DiscountCardsTest, ThePickerReturnsNoCardWithoutASelection)
{
    for (const bool select : {false, true}) {
        auto *form = new TDiscountCardsListForm;
        // Starts at -1 so that a result of 0, meaning no card, can be told from a callback that
        // did not run.
        int chosen = -1;
        // Has to be queued ahead, as SelectItem below holds the test until the picker is done. The
        // repaint inside its loop is what makes the list load.
        later([form] {
            form->resize(1024, 768);
            form->repaint();
            settle();
        });
        // The list fills lazily on painting: act once both cards are in it.
        whenTrue([form] { return form->ItemsListView->ItemCount() >= 2; }, [form, select] {
            // Index 1 is card 555. On the first pass nothing is selected and OK is pressed all the
            // same, which must yield key 0.
            if (select)
                form->ItemsListView->SetItemIndex(1);
            form->OkButton->click();
        });
        form->SelectItem("Выбор карты покупателя", nullptr,
                         [form, &chosen](QObject *) { chosen = form->GetSelectedItemCod(); });
        EXPECT_EQ(chosen, select ? singleCard : 0);
        settle();
    }
}

TEST_P(DiscountCardsTest, ScannedNumbersOpenTheirCardOrANewOne)
{
    // Lives on the stack, so it is destroyed at the end of the test body, before TearDown frees
    // the module it works with.
    TDiscountForm form;
    showAndPaint(&form);
    EXPECT_EQ(form.HeaderLabel->text(), "Дисконтные карты");
    ASSERT_EQ(form.CardsListView->ItemCount(), 2);
    EXPECT_EQ(form.CardsListView->Items().Item(0)->Text(), "№ 100-199");
    EXPECT_EQ(form.CardsListView->Items().Item(1)->Data("NotesText").toString(), "Цена №2");

    struct Case {
        QString scanned;
        QString owner;
        QString number;
        QString typeLabel;
    };
    // The three cases cover a number that matches no card, one inside a stored range and one equal
    // to a single card. Scanning 150 opens the card 100-199, so the number box shows 100 and not
    // the scanned text.
    const Case cases[] = {
        {"4 60700\r\n", "", "460700", ""},   // not stored: a new active card with that number
        {"150", "Иванов", "100", "Серебряная / 5.5%"},
        {"555", "Петрова", "555", "Оптовая / Цена №2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scanned.toStdString());
        // Each case starts from the list page, since the one before left the card page open.
        form.MainTabControl->setCurrentWidget(form.CardsListTabItem);
        // A leftover owner is planted so that an opened card must really overwrite it, with an
        // empty owner in the case of a new card.
        form.CardInfo->OwnerEdit->setText("старое");
        // Trimming takes off the line end, which the Return key below replaces, but keeps the
        // inner blank: "4 60700" is typed with it and must still arrive as 460700.
        typeText(form.CardsListView, c.scanned.trimmed());
        press(form.CardsListView, Qt::Key_Return);
        EXPECT_EQ(form.MainTabControl->currentWidget(), form.InfoTabItem);
        EXPECT_EQ(form.HeaderLabel->text(), "Информация о карте");
        EXPECT_EQ(form.CardInfo->NumberEdit->text(), c.number);
        EXPECT_EQ(form.CardInfo->OwnerEdit->text(), c.owner);
        EXPECT_EQ(form.CardInfo->CardTypeNameLabel->text(), c.typeLabel);
        EXPECT_TRUE(form.CardInfo->ActiveSwitch->isChecked());
        EXPECT_TRUE(form.SaveCardButton->isVisible());
        EXPECT_FALSE(form.CardTypesButton->isVisible());
    }
    form.onReceiveData("4 60700\r\n");   // the blanks and line ends go
    EXPECT_EQ(form.CardInfo->NumberEdit->text(), "460700");
    EXPECT_EQ(count("select count(*) from Cards"), 2);   // nothing stored before saving

    // A new card's type through the choice, stored on saving.
    form.MainTabControl->setCurrentWidget(form.CardsListTabItem);
    // 888 belongs to no stored card, so the card page opens on a new one.
    form.onReceiveData("888");
    // Armed before the button is clicked; the helper keeps looking every 10 ms until the dialog
    // lies over the form.
    whenShown<TMyChoiceFromListQuery>(&form, [](TMyChoiceFromListQuery *d) {
        d->ChoiceListView->SetItemIndex(0);   // by name: "Оптовая" first
        d->bOk->click();
    });
    form.CardInfo->ChoiseCardTypeButton->click();
    // The click may return before the choice has been made, so the label is polled until it
    // changes or the time runs out. The check below reports the real text if it does not.
    QTest::qWaitFor([&] { return form.CardInfo->CardTypeNameLabel->text() == "Оптовая / Цена №2"; }, WaitTimeoutMs);
    settle();
    EXPECT_EQ(form.CardInfo->CardTypeNameLabel->text(), "Оптовая / Цена №2");
    form.SaveCardButton->click();
    settle();
    EXPECT_EQ(form.MainTabControl->currentWidget(), form.CardsListTabItem);
    TCard saved;
    // Loads by number, as the key of the card just stored is not known here.
    ASSERT_TRUE(kassa->LoadCard("888", saved, true));
    EXPECT_EQ(saved.CardType.Cod, priceType);
}

TEST_P(DiscountCardsTest, CardTypesPercentOrPriceLevel)
{
    TDiscountForm form;
    showAndPaint(&form);
    // The first pass runs without extra prices and stores a percent type, the second with them and
    // stores a price type. The form stays open between passes, so the option must take effect on a
    // form already shown.
    for (const bool dopPrices : {false, true}) {
        SCOPED_TRACE(dopPrices);
        // Set before the add button is clicked, because the rows of the type page are laid out by
        // this option when the page opens.
        settings->options().SetUseDopPrices(dopPrices);
        form.CardTypesButton->click();
        EXPECT_EQ(form.MainTabControl->currentWidget(), form.CardTypesTabItem);
        EXPECT_EQ(form.HeaderLabel->text(), "Типы карт");
        form.AddCardTypeButton->click();
        // The row for choosing the kind appears only with extra prices on; without them a type can
        // only be a percent.
        EXPECT_EQ(form.DiscountTypeRow->isHidden(), !dopPrices);
        EXPECT_FALSE(form.CardTypeProcRow->isHidden());
        EXPECT_TRUE(form.DopPriceRow->isHidden());
        form.CardTypeNameEdit->setText(dopPrices ? "Особая" : "Простая");
        if (dopPrices) {
            form.DiscountTypeComboBox->setCurrentIndex(1);   // "Специальная цена"
            EXPECT_TRUE(form.CardTypeProcRow->isHidden());
            EXPECT_FALSE(form.DopPriceRow->isHidden());
            // The box counts from 0 and price numbers from 1, so index 2 is stored as PriceNumber
            // 3, as checked below.
            form.DopPriceComboBox->setCurrentIndex(2);
        } else {
            form.CardTypeProcEdit->setText("7.25");
        }
        form.SaveCardButton->click();
        EXPECT_EQ(form.MainTabControl->currentWidget(), form.CardTypesTabItem);
    }
    db::Query q(kassa->KassaDatabase, "select DiscountType, PriceNumber, DiscountProc from CardTypes where Name = :N");
    q.bind("N", "Особая");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["DiscountType"].toInt(), 1);
    EXPECT_EQ(q["PriceNumber"].toInt(), 3);
    db::Query p(kassa->KassaDatabase, "select DiscountType, DiscountProc from CardTypes where Name = :N");
    p.bind("N", "Простая");
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p["DiscountType"].toInt(), 0);
    // 7.25 has an exact binary form, so storing it as a floating value loses nothing.
    EXPECT_DOUBLE_EQ(p["DiscountProc"].toDouble(), 7.25);

    // A percent that is not a number (a comma is none) stores nothing, says
    // why and keeps the page.
    const int types = count("select count(*) from CardTypes");
    form.AddCardTypeButton->click();
    form.CardTypeNameEdit->setText("Ошибочная");
    form.CardTypeProcEdit->setText("7,5");
    {
        // Put in place before the save so that it can take the message. The block ends its life
        // right after the click, which ties the expected text to this one save.
        kit::ScriptedInteraction script({kit::ScriptedInteraction::message("Ошибка сохранения: \"7,5\" не является числом")});
        form.SaveCardButton->click();
    }
    EXPECT_EQ(form.MainTabControl->currentWidget(), form.CardTypeInfoTabItem);
    EXPECT_EQ(count("select count(*) from CardTypes"), types);

    // Deleting a type on its page asks, deletes it and returns to the types.
    form.CardTypesButton->click();
    // Loads the type by key, making it the one the delete button acts on. The range card still
    // refers to it, and the deletion is expected to go through regardless.
    form.FillCardTypeInfo(percentType);
    // The answer is queued first: the page is checked straight after the click, so the question
    // must be asked and answered inside it.
    whenShown<TMessageDialogForm>(&form, [](TMessageDialogForm *d) {
        EXPECT_EQ(d->Title->text(), "Удалить запись?");
        d->bOk->click();
    });
    form.DeleteButton->click();
    EXPECT_EQ(form.MainTabControl->currentWidget(), form.CardTypesTabItem);
    EXPECT_EQ(count("select count(*) from CardTypes"), types - 1);
    EXPECT_EQ(form.CardTypesListView->ItemCount(), types - 1);
}

TEST_P(DiscountCardsTest, TheCardsListFillsLazily)
{
    // One transaction around all 300 saves spares a commit for each card.
    kassa->StartTransaction();
    for (int i = 0; i < 300; ++i)
        addCard(QString::number(10000 + i), "", "Покупатель", percentType);
    kassa->Commit();
    TDiscountForm form;
    showAndPaint(&form);
    const int shown = form.CardsListView->ItemCount();
    // The database holds 302 cards. A first painting must load more than 3 but fewer than 30,
    // which shows that the list fetches what it needs to display and not the whole table.
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 30);
    // The other screen has the same lazy loading but its own limit of 60 rows.
    TDiscountCardsListForm list;
    showAndPaint(&list);
    EXPECT_GT(list.ItemsListView->ItemCount(), 3);
    EXPECT_LT(list.ItemsListView->ItemCount(), 60);
}

// The cards list's search box finds a card the lazy list has not loaded
// yet, and a tap on it opens that card.
TEST_P(DiscountCardsTest, TheCardsListsSearchFindsEveryCard)
{
    kassa->StartTransaction();
    int wanted = 0;
    for (int i = 0; i < 300; ++i) {
        const int cod = addCard(QString::number(10000 + i), "", "Покупатель", percentType);
        // Card 250 of the run has number 10000 + 250 = 10250. That is far beyond the rows loaded
        // by the first painting, so only a search in the database can find it.
        if (i == 250)
            wanted = cod;
    }
    kassa->Commit();
    TDiscountForm form;
    showAndPaint(&form);
    ASSERT_TRUE(form.CardsListView->SearchVisible());
    QLineEdit *search = form.CardsListView->SearchBox();
    ASSERT_TRUE(search && search->isVisible());
    search->setText(QStringLiteral("10250"));
    // The new filter shows in the list after the next painting.
    form.repaint();
    settle();
    ASSERT_EQ(form.CardsListView->ItemCount(), 1);
    TListViewItem *item = form.CardsListView->Items().Item(0);
    // The upper bound is empty, so the title ends in a bare dash, unlike "№ 100-199".
    EXPECT_EQ(item->Text(), QStringLiteral("№ 10250-"));
    EXPECT_EQ(item->Tag, wanted);
    // Calls the list's click handler directly with the list and the item, in place of a simulated
    // tap.
    form.CardsListView->OnItemClick(form.CardsListView, item);
    EXPECT_EQ(form.MainTabControl->currentWidget(), form.InfoTabItem);
    EXPECT_EQ(form.Card.Number, QStringLiteral("10250"));
}

// The discount system as the register settings open it, page by page: the
// header, the tool bar's buttons shown by the page (the types button in
// crimson), each "Добавить" and tap opening its page, the type page's rows
// following the kind, the delete asking first, and Esc going back a page.
TEST_P(DiscountCardsTest, TheDiscountSystemsControlsAreThereAndReachTheirWork)
{
    // Turned on before the form is built, as the rows about the kind of a type expect extra prices
    // to be available.
    settings->options().SetUseDopPrices(true);
    // The last row of the table closes the form, which may also delete it. The QPointer then turns
    // null and the loop can notice that.
    QPointer<TDiscountForm> form = new TDiscountForm;
    showAndPaint(form);
    EXPECT_EQ(form->windowTitle(), "Дисконтная система");
    EXPECT_EQ(TextToneOf(form->CardTypesButton), TTextTone::Refusal);
    auto page = [&] { return form->MainTabControl->currentWidget(); };
    QString asked;
    // One long walk through the form and not a set of separate cases: each row acts on the page
    // and data left by the row above, so moving or removing one changes what the later ones find.
    // A page is named by a pointer to member and looked up on the live form when the row is
    // checked.
    const struct Row {
        const char *what;
        std::function<void()> act;
        QWidget *TDiscountForm::*page;   // null: the form is closed
        const char *header;
        bool save, types;                // "Сохранить" with the delete; "Типы карт"
        std::function<bool()> reached;
    } rows[] = {
        {"the cards list", [] {}, &TDiscountForm::CardsListTabItem, "Дисконтные карты", false, true,
         [&] { return form->CardsListView->SearchBox()->isVisible() && form->AddCardButton->text() == "Добавить" &&
                      form->CardTypesButton->text() == "Типы карт" && form->CardsListView->ItemCount() == 2; }},
        {"\"Добавить\" a card", [&] { form->AddCardButton->click(); }, &TDiscountForm::InfoTabItem,
         "Информация о карте", true, false,
         [&] { return form->CardInfo->NumberEdit->text().isEmpty() && form->CardInfo->ActiveSwitch->isChecked() &&
                      form->SaveCardButton->text() == "Сохранить" && form->DeleteButton->text() == "Удалить"; }},
        {"Esc from a card", [&] { press(form->CardInfo->OwnerEdit, Qt::Key_Escape); }, &TDiscountForm::CardsListTabItem,
         "Дисконтные карты", false, true, {}},
        {"a tap on a card",
         [&] { form->CardsListView->OnItemClick(form->CardsListView, form->CardsListView->Items().Item(1)); },
         &TDiscountForm::InfoTabItem, "Информация о карте", true, false,
         [&] { return form->CardInfo->OwnerEdit->text() == "Петрова"; }},
        {"an owner typed by hand with Enter keeps the card's number",
         [&] {
             // Emptied and focused first, so the typed text is the whole owner. Typing by hand
             // must stay in the owner box, while the scan in the next row goes to the number box
             // and leaves the owner alone.
             form->CardInfo->OwnerEdit->clear();
             form->CardInfo->OwnerEdit->setFocus();
             kit::typedByHand(form->CardInfo->OwnerEdit, "Петрова А", true);
         },
         &TDiscountForm::InfoTabItem, "Информация о карте", true, false,
         [&] { return form->CardInfo->OwnerEdit->text() == "Петрова А" && form->CardInfo->NumberEdit->text() == "555"; }},
        {"a number scanned on the card page is the card's number",
         [&] { kit::scanTyped(form->CardInfo->OwnerEdit, "4607000000020"); }, &TDiscountForm::InfoTabItem,
         "Информация о карте", true, false,
         [&] { return form->CardInfo->OwnerEdit->text() == "Петрова А" && form->CardInfo->NumberEdit->text() == "4607000000020"; }},
        {"the delete asks \"Удалить запись?\"",
         [&] {
             // Queued before the click. Cancelling must leave both cards stored, and the title is
             // copied out because the dialog is gone by the time it is compared.
             whenShown<TMessageDialogForm>(form, [&asked](TMessageDialogForm *d) {
                 asked = d->Title->text();
                 d->bCancel->click();
             });
             form->DeleteButton->click();
         },
         &TDiscountForm::InfoTabItem, "Информация о карте", true, false,
         [&] { return asked == "Удалить запись?" && count("select count(*) from Cards") == 2; }},
        {"\"Назад\" from a card", [&] { form->BackButton->click(); }, &TDiscountForm::CardsListTabItem,
         "Дисконтные карты", false, true, {}},
        {"a hand's typing in the search box filters the cards",
         [&] {
             // The filter 555 stays in the box over the next rows, proving that a scan there opens
             // a card without replacing the search text. A later row clears it once the list is
             // back.
             form->CardsListView->SearchBox()->setFocus();
             kit::typedByHand(form->CardsListView->SearchBox(), "555", true);
             form->repaint();
         },
         &TDiscountForm::CardsListTabItem, "Дисконтные карты", false, true,
         [&] { return form->CardsListView->SearchBox()->text() == "555" && form->CardsListView->ItemCount() == 1; }},
        {"a card scanned into the search box opens its card",
         [&] { kit::scanTyped(form->CardsListView->SearchBox(), "4607000000013"); }, &TDiscountForm::InfoTabItem,
         "Информация о карте", true, false,
         [&] { return form->CardInfo->NumberEdit->text() == "4607000000013" &&
                      form->CardsListView->SearchBox()->text() == "555"; }},
        {"Esc from the scanned card", [&] { press(form->CardInfo->OwnerEdit, Qt::Key_Escape); },
         &TDiscountForm::CardsListTabItem, "Дисконтные карты", false, true,
         [&] { form->CardsListView->SearchBox()->clear(); return true; }},
        {"\"Типы карт\"", [&] { form->CardTypesButton->click(); }, &TDiscountForm::CardTypesTabItem, "Типы карт",
         false, false, [&] { return form->CardTypesListView->ItemCount() == 2 && form->AddCardTypeButton->text() == "Добавить"; }},
        {"\"Добавить\" a type", [&] { form->AddCardTypeButton->click(); }, &TDiscountForm::CardTypeInfoTabItem,
         "Информация о типе карты", true, false,
         [&] { return form->DiscountTypeRow->isVisible() && form->CardTypeProcRow->isVisible() &&
                      !form->DopPriceRow->isVisible() && form->DopPriceComboBox->currentIndex() == 0; }},
        {"\"Специальная цена\"", [&] { form->DiscountTypeComboBox->setCurrentIndex(1); },
         &TDiscountForm::CardTypeInfoTabItem, "Информация о типе карты", true, false,
         [&] { return !form->CardTypeProcRow->isVisible() && form->DopPriceRow->isVisible(); }},
        {"Esc from a type", [&] { press(form->CardTypeNameEdit, Qt::Key_Escape); }, &TDiscountForm::CardTypesTabItem,
         "Типы карт", false, false, {}},
        {"a tap on a type",
         [&] { form->CardTypesListView->OnItemClick(form->CardTypesListView, form->CardTypesListView->Items().Item(0)); },
         &TDiscountForm::CardTypeInfoTabItem, "Информация о типе карты", true, false,
         [&] { return form->CardTypeNameEdit->text() == "Оптовая" && form->DopPriceComboBox->currentIndex() == 1; }},
        {"Esc twice", [&] { press(form->CardTypeNameEdit, Qt::Key_Escape); press(form->CardTypesListView, Qt::Key_Escape); },
         &TDiscountForm::CardsListTabItem, "Дисконтные карты", false, true, {}},
        {"Esc on the list closes the form", [&] { press(form->CardsListView, Qt::Key_Escape); }, nullptr, "", false, false,
         {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // A form that is already gone fails here, before the row's action could use it.
        ASSERT_TRUE(form);
        r.act();
        settle();
        // A null page marks the row that closes the form. Its other fields are not compared, since
        // the form may no longer exist.
        if (!r.page) {
            EXPECT_TRUE(!form || !form->isVisible());
            continue;
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(page(), form->*r.page);
        EXPECT_EQ(form->HeaderLabel->text(), QString::fromUtf8(r.header));
        EXPECT_EQ(form->SaveCardButton->isVisible(), r.save);
        EXPECT_EQ(form->DeleteButton->isVisible(), r.save);
        EXPECT_EQ(form->CardTypesButton->isVisible(), r.types);
        // Rows with nothing more to check leave this function empty, and calling an empty
        // std::function would throw.
        if (r.reached)
            EXPECT_TRUE(r.reached());
    }
    // Does nothing if the form has already deleted itself, as the pointer is null then.
    delete form.data();
}

// The cards list's card page: each field under its caption, the type chosen
// through its dialog, all of it stored by "Сохранить"; "Удалить" keeps the card.
TEST_P(DiscountCardsTest, EveryCardPageControlIsUnderItsCaptionAndStored)
{
    QPointer<TDiscountCardsListForm> form = new TDiscountCardsListForm;
    showAndPaint(form);
    ASSERT_TRUE(form->OnListTab());
    EXPECT_TRUE(form->SearchEdit->isVisible());
    ASSERT_TRUE(form->NewButton->isVisible());
    EXPECT_EQ(form->NewButton->text(), "Новый");
    form->NewButton->click();
    settle();
    ASSERT_FALSE(form->OnListTab());
    TCardInfoPanel *card = form->CardInfo;
    // Finds the caption in column 0 of the grid row that holds the control. A control wrapped in a
    // container is not itself in the grid, so its parent is looked up instead. A control that is
    // not found gives an empty text and fails the comparison.
    auto captionOf = [card](QWidget *control) {
        auto *grid = qobject_cast<QGridLayout *>(card->layout());
        if (!grid)
            return QString();
        int row = -1, col = 0, rs = 0, cs = 0;
        const int at = grid->indexOf(control->parentWidget() == card ? control : control->parentWidget());
        if (at < 0)
            return QString();
        grid->getItemPosition(at, &row, &col, &rs, &cs);
        auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
        return label ? label->text() : QString();
    };
    // Ties each editor to its caption, the text to type and the TCard member that should receive
    // it; the same rows are used again after loading.
    const struct Row {
        QLineEdit *edit;
        const char *caption;
        const char *typed;
        QString TCard::*stored;
    } rows[] = {
        {card->OwnerEdit, "Владелец карты", "Сидоров", &TCard::Owner},
        {card->PhoneEdit, "Телефон", "+79007654321", &TCard::Phone},
        {card->emailEdit, "e-mail", "s@c.ru", &TCard::email},
        {card->NotesEdit, "Комментарий", "постоянный", &TCard::Notes},
        {card->NumberEdit, "Номер карты от", "300", &TCard::Number},
        {card->NumberToEdit, "Номер карты до", "399", &TCard::NumberTo},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_TRUE(r.edit->isVisible());
        EXPECT_EQ(captionOf(r.edit), QString::fromUtf8(r.caption));
        r.edit->setText(QString::fromUtf8(r.typed));
    }
    EXPECT_EQ(captionOf(card->ActiveSwitch), "Карта активна");
    EXPECT_TRUE(card->ActiveSwitch->isChecked());
    // Changed from the default on purpose: a new card is active, so only a switch that is really
    // saved gives the inactive card expected below.
    card->ActiveSwitch->setChecked(false);
    EXPECT_EQ(captionOf(card->ChoiseCardTypeButton), "Тип карты");
    ASSERT_TRUE(card->ChoiseCardTypeButton->isVisible());
    EXPECT_EQ(card->ChoiseCardTypeButton->text(), "Выбрать");
    QString asked;
    whenShown<TMyChoiceFromListQuery>(form, [&asked](TMyChoiceFromListQuery *d) {
        asked = d->MessageLabel->text();
        // Picks the type by the start of its text, so the result does not depend on the order of
        // the dialog's list. With no match the selection is left as it was.
        for (int i = 0; i < d->ChoiceListView->ItemCount(); ++i)
            if (d->ChoiceListView->Items().Item(i)->Text().startsWith("Оптовая"))
                d->ChoiceListView->SetItemIndex(i);
        d->bOk->click();
    });
    card->ChoiseCardTypeButton->click();
    // The label was empty for the new card, so any text in it means that the choice has arrived.
    // The lambda above also writes to asked, which is compared only after this wait.
    QTest::qWaitFor([&] { return !card->CardTypeNameLabel->text().isEmpty(); }, WaitTimeoutMs);
    EXPECT_EQ(asked, "Выберите тип карты");
    EXPECT_TRUE(card->CardTypeNameLabel->text().contains("Оптовая")) << card->CardTypeNameLabel->text().toStdString();

    ASSERT_TRUE(form->SaveItemButton->isVisible());
    EXPECT_EQ(form->SaveItemButton->text(), "Сохранить");
    form->SaveItemButton->click();
    settle();
    EXPECT_TRUE(form->OnListTab());
    // The card gets its key on saving, so it is looked up by the number typed. A missing row gives
    // 0 and stops the test at the next line.
    const int cod = db::Query(kassa->KassaDatabase, "select Cod from Cards where Number = '300'").scalar().toInt();
    ASSERT_GT(cod, 0);
    TCard stored;
    ASSERT_TRUE(kassa->LoadCard(cod, stored));
    for (const Row &r : rows)
        EXPECT_EQ(stored.*r.stored, QString::fromUtf8(r.typed)) << r.caption;
    EXPECT_FALSE(stored.Active);
    EXPECT_EQ(stored.CardType.Cod, priceType);

    // "Удалить" on the card page stores nothing.
    form->repaint();
    settle();
    form->ItemsListView->SetItemIndex(0);
    form->ItemsListView->OnItemClick(form->ItemsListView, form->ItemsListView->Items().Item(0));
    settle();
    ASSERT_FALSE(form->OnListTab());
    ASSERT_TRUE(form->DeleteButton->isVisible());
    form->DeleteButton->click();
    settle();
    // Two starting cards and the one saved here, all still present after the delete button.
    EXPECT_EQ(count("select count(*) from Cards"), 3);
    // Freed here, while the data module still exists; TearDown resets the module later.
    delete form.data();
}

MIRVALT_DB_TEST_SUITE(DiscountCardsTest);

} // namespace
