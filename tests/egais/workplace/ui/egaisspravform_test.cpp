#include "egais/workplace/ui/egaisspravform.h"
#include "workplacescreenfixture.h"

#include "egais/egaiscontragent.h"
#include "egais/egaisproduct.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

using namespace workplacetest;

namespace {

class SpravFormTest : public ScreenTest {
protected:
    void TearDown() override
    {
        // The pointer turns null when a test deletes the form itself, so nothing is deleted twice.
        // The form goes before the base teardown because it works on the fixture's facade.
        if (form)
            delete form.data();
        ScreenTest::TearDown();
    }
    TEGAISSpravForm &open()
    {
        // Shown directly rather than through a Get call, which puts the form in browsing mode.
        // Tests that pick create their own form and leave this pointer empty.
        form = new TEGAISSpravForm(&facade);
        form->resize(1024, 768);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return *form;
    }
    // Wine on the rests, vodka with a rest of 0, beer never on them; two organisations.
    void storeReference()
    {
        storeRests(5, "ReplyRests_v2", egaisdbtest::restsXML(day(), {{"WINE1", 3}, {"VODKA1", 0}}));
        auto ttn = egaisdbtest::makeTTN("W1", "N-1", now.addDays(-2), {{}});
        egais->SaveDoc(Id, *ttn, true);
    }
    QPointer<TEGAISSpravForm> form;
};

// Sends one request per radio button, then two failing ones, then tries in demo and offline mode
// and with an empty value, counting both the posts and the messages.
TEST_P(SpravFormTest, RequestsPostTheirQueryWithOneParameterAndDemoSendsNothing)
{
    // Two pairs share a path, so the path alone cannot tell the queries apart; the parameter name
    // does, for example "СИО" against "ИНН" for clients.
    struct Case {
        QRadioButton *TEGAISSpravForm::*radio;
        QByteArray path;
        QString parameter;
    };
    const Case cases[] = {
        {&TEGAISSpravForm::ContragentCodeRadioButton, "/opt/in/QueryClients_v2", "СИО"},
        {&TEGAISSpravForm::ContragentRadioButton, "/opt/in/QueryClients_v2", "ИНН"},
        {&TEGAISSpravForm::ProductCodeRadioButton, "/opt/in/QueryAP_v2", "КОД"},
        {&TEGAISSpravForm::ProductRadioButton, "/opt/in/QueryAP_v2", "ИНН"},
    };
    SI ui;
    TEGAISSpravForm &f = open();
    EXPECT_EQ(f.SpravTabControl->currentWidget(), f.NewTabItem);
    EXPECT_TRUE(f.ProductRadioButton->isChecked());
    for (const Case &c : cases) {
        ui.Expect(SI::message("Запрос отправлен. Ждите ответа ЕГАИС"));
        (f.*c.radio)->setChecked(true);
        f.INNEdit->setText("020000000777");
        f.SendRequestButton->click();
        // Must be an ASSERT, since last() on an empty list is not allowed.
        ASSERT_FALSE(stand.issued().isEmpty());
        EXPECT_EQ(stand.issued().last().path, c.path);
        const QString xml = lastPostedXML();
        // The brackets around the name make it match a whole element text and not a part of a
        // longer one.
        EXPECT_TRUE(xml.contains(">" + c.parameter + "<")) << xml.toStdString();
        EXPECT_TRUE(xml.contains(">020000000777<"));
        // The opening and the closing tag each contain "Parameter>", so one parameter gives 2 hits
        // and 2 / 2 = 1. A surrounding "Parameters>" does not match.
        EXPECT_EQ(xml.count("Parameter>") / 2, 1) << xml.toStdString();
    }
    const int sent = stand.issued().size();
    ui.Expect(SI::message("Ошибка отправки запроса.\r\n"));
    stand.failNext("POST", kit::UTMStandIn::Fault::Refuse500);
    f.SendRequestButton->click();
    // A lost answer after the post is no refusal: EGAIS may hold the query.
    ui.Expect(SI::message("Ответ УТМ не получен: запрос мог дойти до ЕГАИС"));
    stand.failNext("POST", kit::UTMStandIn::Fault::CutOff);
    f.SendRequestButton->click();
    // Taken after both failed posts and used as the baseline: from here on no click may add a
    // request.
    const int tried = stand.issued().size();
    facade.UTM().Demo = true;
    ui.Expect(SI::message("Не доступно в демо или офлайн режиме"));
    f.SendRequestButton->click();
    // Demo is switched off before offline goes on, so that each flag has to block the request by
    // itself.
    facade.UTM().Demo = false;
    facade.UTM().Ofline = true;
    ui.Expect(SI::message("Не доступно в демо или офлайн режиме"));
    f.SendRequestButton->click();
    EXPECT_EQ(stand.issued().size(), tried);
    EXPECT_GE(tried, sent);
    // An empty value only takes the focus.
    facade.UTM().Ofline = false;
    f.INNEdit->clear();
    f.SendRequestButton->click();
    EXPECT_EQ(stand.issued().size(), tried);
    // Four accepted requests, one refusal, one lost answer, one demo and one offline message make
    // 8, so the click with the empty value asked nothing.
    EXPECT_EQ(ui.AskedSoFar().size(), 8);
}

// Covers picking from the rests with a choice and with Escape, then browsing all products with the
// filter and the product card.
TEST_P(SpravFormTest, TheProductPickerOnRestsListsOnlyProductsAboveZeroAndReturnsTheChoice)
{
    storeReference();
    SI ui;
    for (bool pick : {true, false}) {
        TEGAISProduct product;
        auto *f = new TEGAISSpravForm(&facade);
        f->resize(1024, 768);
        // The callback runs inside GetProduct, which does not return before the form closes.
        // Either branch must therefore close it: the double tap with an answer, Escape without
        // one.
        whenShown<TEGAISSpravForm>([pick](TEGAISSpravForm *p) {
            EXPECT_TRUE(p->OnRestsProductsRadioButton->isChecked());
            EXPECT_FALSE(p->BottomPanel->isHidden());
            EXPECT_FALSE(p->SpravTabControl->isTabVisible(p->SpravTabControl->indexOf(p->ContragentsTabItem)));
            EXPECT_EQ(texts(p->ProductListView), QStringList{"Вино WINE1 "});
            EXPECT_EQ(workplacelist::Text(p->ProductListView->item(0), "RestsText"), "3");
            EXPECT_EQ(workplacelist::Text(p->ProductListView->item(0), "CodText"), "Код: WINE1  Завод");
            if (!pick) {
                key(p, Qt::Key_Escape);
                return;
            }
            doubleTap(p->ProductListView, p->ProductListView->item(0));
        });
        EXPECT_EQ(f->GetProduct(product, true), pick);
        // On Escape the caller's product stays empty, so the code compares equal to a null string.
        EXPECT_EQ(product.AlcCod, pick ? QString("WINE1") : QString());
        // Deletes the closed form now, so that the next round starts without it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // All products: the list and the filter over it.
    TEGAISSpravForm &f = open();
    f.SpravTabControl->setCurrentWidget(f.ProductTabItem);
    EXPECT_TRUE(f.AllProductsRadioButton->isChecked());
    EXPECT_EQ(texts(f.ProductListView).size(), 3);
    // Surrounding spaces and capitals are deliberate: the filter has to trim its text and ignore
    // case to find "Водка 1 ".
    f.ProductFilterEdit->setText("  ВОДКА ");
    EXPECT_EQ(texts(f.ProductListView), QStringList{"Водка 1 "});
    f.ProductFilterEdit->clear();
    EXPECT_EQ(texts(f.ProductListView).size(), 3);
    // The card of a product outside picking.
    tap(f.ProductListView, itemWith(f.ProductListView, "Text", "Вино WINE1"));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    EXPECT_TRUE(f.InfoMemo->toPlainText().contains("Код АП: WINE1\n")) << f.InfoMemo->toPlainText().toStdString();
    EXPECT_TRUE(f.InfoMemo->toPlainText().contains("Производитель: Завод\nФСРАРИД: PR1"));
    // This key code with no character takes the form from the card back to the lists, as Escape
    // does in other tests.
    f.Click(137, QChar());
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.SpravTabItem);
}

// The overload that fills a vector gives the rows check boxes: a tap checks a row, and only OK
// closes the form, unlike the picker for a single product.
TEST_P(SpravFormTest, SeveralProductsAreCheckedAndADoubleTapDoesNotClose)
{
    storeReference();
    SI ui;
    std::vector<std::unique_ptr<TEGAISProduct>> chosen;
    auto *f = new TEGAISSpravForm(&facade);
    f->resize(1024, 768);
    whenShown<TEGAISSpravForm>([](TEGAISSpravForm *p) {
        ASSERT_EQ(p->ProductListView->count(), 3);
        doubleTap(p->ProductListView, p->ProductListView->item(0));
        EXPECT_TRUE(p->isVisible());
        tap(p->ProductListView, p->ProductListView->item(2));
        EXPECT_EQ(p->ProductListView->item(2)->checkState(), Qt::Checked);
        // The "Запросы" tab hides OK and Cancel even while picking.
        p->SpravTabControl->setCurrentWidget(p->NewTabItem);
        EXPECT_TRUE(p->BottomPanel->isHidden());
        p->SpravTabControl->setCurrentWidget(p->ProductTabItem);
        EXPECT_FALSE(p->BottomPanel->isHidden());
        tap(p->ProductListView, p->ProductListView->item(0));
        tap(p->ProductListView, p->ProductListView->item(2));
        p->OkButton->click();
    });
    EXPECT_TRUE(f->GetProduct(chosen, false));
    // The row at index 1 is not tapped at all, so two products mean the rows at 0 and 2.
    ASSERT_EQ(chosen.size(), 2u);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Nothing checked is no choice.
    f = new TEGAISSpravForm(&facade);
    whenShown<TEGAISSpravForm>([](TEGAISSpravForm *p) { p->OkButton->click(); });
    // The vector still holds the two products of the first run, so the check below also shows that
    // a call without a choice empties it.
    EXPECT_FALSE(f->GetProduct(chosen, false));
    EXPECT_TRUE(chosen.empty());
}

TEST_P(SpravFormTest, EnterTurnsAMarkInTheFilterIntoItsAlcoholCodeWithoutTheRegistersFacade)
{
    storeReference();
    KASSAEGAIS = nullptr;   // the workplace runs without the register's facade
    const QString mark = exciseMark("00000001234");
    SI ui;
    TEGAISSpravForm &f = open();
    f.SpravTabControl->setCurrentWidget(f.ProductTabItem);
    f.ProductFilterEdit->setText(mark);
    // With no row selected Enter works on the filter text. Further down the same key opens the
    // card of the current row.
    f.ProductListView->clearSelection();
    key(&f, Qt::Key_Return);
    EXPECT_EQ(f.ProductFilterEdit->text(), facade.GetAPCodFromAM(mark));
    // Equality with the facade's answer would also hold if both were empty; the length of 19 rules
    // that out.
    EXPECT_EQ(f.ProductFilterEdit->text().size(), 19);
    // Keys edit the filter and move the selection.
    f.ProductFilterEdit->clear();
    // Three products are listed, so Down from no selection gives row 0, End gives row 2 and Up
    // gives row 1.
    key(&f, Qt::Key_Down);
    EXPECT_EQ(f.ProductListView->currentRow(), 0);
    key(&f, Qt::Key_End);
    EXPECT_EQ(f.ProductListView->currentRow(), 2);
    key(&f, Qt::Key_Up);
    EXPECT_EQ(f.ProductListView->currentRow(), 1);
    key(&f, Qt::Key_Return);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.SpravTabItem);
}

TEST_P(SpravFormTest, TheOrganisationsSearchBoxFindsOneBeyondTheRowsMadeSoFar)
{
    // Numbers are padded to two digits, "Организация 00" to "Организация 79", so the prefix
    // "Организация 7" fits only 70 to 79 and not 07.
    for (int i = 0; i < 80; ++i)
        edb().exec("insert into EGAISContragents(ContragentType, ClientRegId, FullName, ShortName, INN, KPP) "
                   "values(1, :R, :N, :N, :I, '770001001')",
                   {{"R", QStringLiteral("0100000%1").arg(i, 5, 10, QChar('0'))},
                    {"N", QStringLiteral("Организация %1").arg(i, 2, 10, QChar('0'))},
                    {"I", QStringLiteral("77000%1").arg(i, 5, 10, QChar('0'))}});
    SI ui;
    TEGAISSpravForm &f = open();
    f.SpravTabControl->setCurrentWidget(f.ContragentsTabItem);
    ASSERT_TRUE(f.ContragentsSearchBox->isVisible());
    EXPECT_GE(f.ContragentsSearchBox->height(), 48);
    // A precondition of the test: if all 80 rows existed already, finding the last one would prove
    // nothing about loading.
    ASSERT_LT(f.ContragentsListView->count(), 80);   // the rest come as the list scrolls
    // Typed key by key, as a user does (letters of any alphabet).
    const auto type = [&](const QString &text) {
        for (QChar c : text) {
            // The key code is 0 and the character travels as the event's text, which is what a
            // line edit inserts.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.ContragentsSearchBox, &press);
        }
    };
    type("организация 7");
    const QStringList seven = texts(f.ContragentsListView);
    // The loop below passes on an empty list, so emptiness is ruled out first. The number of hits
    // is left open.
    ASSERT_FALSE(seven.isEmpty());
    for (const QString &t : seven)
        EXPECT_TRUE(t.startsWith("Организация 7")) << t.toStdString();
    type("9");
    // This organisation was inserted last, so the search has to go through the rows not yet made
    // to reach it.
    EXPECT_EQ(texts(f.ContragentsListView), QStringList{"Организация 79"});
    // Every row was made on the way to the last one; all show again.
    f.ContragentsSearchBox->clear();
    EXPECT_EQ(texts(f.ContragentsListView).size(), 80);
}

TEST_P(SpravFormTest, TheOrganisationPickerLoadsTheChosenOne)
{
    storeReference();
    SI ui;
    TEGAISContragent chosen;
    auto *f = new TEGAISSpravForm(&facade);
    f->resize(1024, 768);
    whenShown<TEGAISSpravForm>([](TEGAISSpravForm *p) {
        EXPECT_EQ(p->SpravTabControl->currentWidget(), p->ContragentsTabItem);
        EXPECT_FALSE(p->SpravTabControl->isTabVisible(p->SpravTabControl->indexOf(p->ProductTabItem)));
        QListWidgetItem *shipper = itemWith(p->ContragentsListView, "Text", "Поставщик");
        ASSERT_TRUE(shipper);
        // This organisation has no INN or KPP, so both places around the slash are empty and only
        // the id in brackets tells it apart.
        EXPECT_EQ(workplacelist::Text(shipper, "CodText"), "ИНН/КПП: / (010000000001)");
        tap(p->ContragentsListView, shipper);
        EXPECT_EQ(p->MainTabControl->currentWidget(), p->SpravTabItem);   // no card while picking
        p->OkButton->click();
    });
    EXPECT_TRUE(f->GetContragent(chosen));
    // The list row is only a way in; the caller's object has to come back filled with the chosen
    // organisation's id.
    EXPECT_EQ(chosen.ClientRegId, "010000000001");
}

// A null facade is accepted by the constructor and refused on show(), where the exception reaches
// the caller. The form is kept in the fixture, so it is deleted at teardown after the throw.
TEST_P(SpravFormTest, ShownWithoutAnEGAISObjectItRaises)
{
    form = new TEGAISSpravForm(nullptr);
    try {
        form->show();
        ADD_FAILURE() << "shown without an EGAIS object";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Не установлен обработчик ЕГАИС");
    }
    EXPECT_FALSE(form->isVisible());
}

// Every control of the reference books: its caption where its tab shows it,
// and what using it does; OK and Cancel only while picking.
TEST_P(SpravFormTest, EachControlShowsItsCaptionOnItsTabAndReachesItsHandler)
{
    storeReference();
    SI ui;
    TEGAISSpravForm &f = open();
    QTabWidget *tabs = f.SpravTabControl;
    struct Tab {
        QWidget *page;
        const char *caption;
    } tabCases[] = {{f.NewTabItem, "Запросы"}, {f.ProductTabItem, "Товары"}, {f.ContragentsTabItem, "Партнеры"}};
    for (const Tab &t : tabCases) {
        SCOPED_TRACE(t.caption);
        EXPECT_EQ(tabs->tabText(tabs->indexOf(t.page)), t.caption);
        EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(t.page)));
    }
    struct Case {
        const char *name;
        QWidget *page;
        QAbstractButton *control;
        const char *caption;
        std::function<void()> check;   // after the control is used
    };
    // The order carries meaning: the radio buttons are clicked before the send button, so the
    // request follows the last one checked, and the rests filter comes before the one that brings
    // back all 3 products.
    const Case cases[] = {
        {"ContragentRadioButton", f.NewTabItem, f.ContragentRadioButton, "Запросить данные партнера по ИНН", {}},
        {"ProductRadioButton", f.NewTabItem, f.ProductRadioButton, "Запросить информацию о товарах производителя по ИНН", {}},
        {"ContragentCodeRadioButton", f.NewTabItem, f.ContragentCodeRadioButton, "Запросить данные партнера по ФСРАРИД", {}},
        {"ProductCodeRadioButton", f.NewTabItem, f.ProductCodeRadioButton, "Запросить данные товара по коду", {}},
        {"SendRequestButton", f.NewTabItem, f.SendRequestButton, "Отправить запрос в ЕГАИС",
         [&] {
             ASSERT_FALSE(stand.issued().isEmpty());
             EXPECT_EQ(stand.issued().last().path, "/opt/in/QueryAP_v2");   // by alcohol code, checked last
             EXPECT_TRUE(lastPostedXML().contains(">КОД<"));
         }},
        {"OnRestsProductsRadioButton", f.ProductTabItem, f.OnRestsProductsRadioButton, "На остатках",
         [&] { EXPECT_EQ(texts(f.ProductListView), QStringList{"Вино WINE1 "}); }},
        {"AllProductsRadioButton", f.ProductTabItem, f.AllProductsRadioButton, "Все товары",
         [&] { EXPECT_EQ(texts(f.ProductListView).size(), 3); }},
    };
    // Filled before the loop, because sending with an empty field only moves the focus and posts
    // nothing.
    f.INNEdit->setText("0300000001");
    EXPECT_EQ(f.INNEdit->placeholderText(), "Введите данные");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tabs->setCurrentWidget(c.page);
        EXPECT_EQ(c.control->text(), c.caption);
        ASSERT_TRUE(c.control->isVisible());
        if (c.control == f.SendRequestButton)
            ui.Expect(SI::message("Запрос отправлен. Ждите ответа ЕГАИС"));
        QTest::mouseClick(c.control, Qt::LeftButton);
        if (qobject_cast<QRadioButton *>(c.control))
            EXPECT_TRUE(c.control->isChecked());
        if (c.check)
            c.check();
        // Browsing: no OK or Cancel on any tab.
        EXPECT_TRUE(f.BottomPanel->isHidden());
    }
    // Of all the controls used, only the send button may bring up a message.
    EXPECT_EQ(ui.AskedSoFar().size(), 1);
    tabs->setCurrentWidget(f.ProductTabItem);
    EXPECT_TRUE(f.ProductFilterEdit->isVisible());
    tabs->setCurrentWidget(f.ContragentsTabItem);
    EXPECT_TRUE(f.ContragentsSearchBox->isVisible());
    // A row's details: its card, and Esc back to the lists.
    ASSERT_GT(f.ContragentsListView->count(), 0);
    tap(f.ContragentsListView, f.ContragentsListView->item(0));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.InfoTabItem);
    EXPECT_TRUE(f.InfoMemo->toPlainText().startsWith("Наименование: "));
    key(&f, Qt::Key_Escape);
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.SpravTabItem);
    // Removes the browsing form before picking, so that the form whenShown meets next is the
    // picker. The fixture's pointer becomes null and teardown skips it.
    delete form.data();

    // Picking: "Отмена" and "Выбрать" show off the "Запросы" tab and close with their answer.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Выбрать" : "Отмена");
        TEGAISContragent chosen;
        auto *p = new TEGAISSpravForm(&facade);
        p->resize(1024, 768);
        whenShown<TEGAISSpravForm>([ok](TEGAISSpravForm *w) {
            EXPECT_TRUE(w->OkButton->isVisible());
            EXPECT_TRUE(w->CancelButton->isVisible());
            EXPECT_EQ(w->OkButton->text(), "Выбрать");
            EXPECT_EQ(w->CancelButton->text(), "Отмена");
            w->SpravTabControl->setCurrentWidget(w->NewTabItem);
            EXPECT_TRUE(w->BottomPanel->isHidden());
            w->SpravTabControl->setCurrentWidget(w->ContragentsTabItem);
            ASSERT_GT(w->ContragentsListView->count(), 0);
            // The row is tapped in both rounds, so "Отмена" has to discard a selection that exists
            // and not merely return nothing.
            tap(w->ContragentsListView, w->ContragentsListView->item(0));
            QTest::mouseClick(ok ? w->OkButton : w->CancelButton, Qt::LeftButton);
        });
        EXPECT_EQ(p->GetContragent(chosen), ok);
        EXPECT_EQ(chosen.ClientRegId.isEmpty(), !ok);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

MIRVALT_DB_TEST_SUITE(SpravFormTest);

} // namespace
