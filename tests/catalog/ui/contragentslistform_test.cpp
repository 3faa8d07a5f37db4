/*
 * Drives the partners screen through its own widgets and checks both what they show and what ends
 * up in the Contragents table. The fixture publishes the database module as the global
 * DBKassaDataModule before a form is built and withdraws it only after the form has closed. Rows
 * are read from the list only after a repaint and a run of the event loop, so a test that changes
 * data repeats those steps before it looks at the list again. Field values are checked by loading
 * the partner again by its key, which the list keeps in each item's Tag.
 */
#include "catalog/catalogtestsupport.h"
#include "catalog/ui/contragentslistform.h"
#include "core/ui/modalloop.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <functional>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QTimer>

namespace {

// Plain processEvents can leave deferred deletions waiting, so they are sent explicitly first.
// Three rounds are made because handling one batch of events may post another.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Holds one open form per test and ties it to the module made by the base fixture.
class ContragentsListFormTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        // GoogleTest carries on after a skip or a fatal failure inside the base SetUp, so without
        // this return the global could be set from a module that was not made.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The global only borrows the module; kassa stays the owner, so TearDown has to clear the
        // global before the base fixture goes on.
        DBKassaDataModule = kassa.get();
    }
    void TearDown() override
    {
        // The form may already be gone by now, in which case the QPointer is null and there is
        // nothing to close.
        if (form)
            form->close();
        // Lets the closing form finish its pending work while the global module is still set.
        settle();
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    // Needed before any use of form. The repaint sits between two settles: the first lets the show
    // take effect, the second handles what the painting posted.
    void open()
    {
        form = new TContragentsListForm;
        form->resize(1024, 768);
        form->show();
        settle();
        form->ItemsListView->viewport()->repaint();
        settle();
    }
    // Stores a partner with fixed INN, KPP and address, so tests can spell out whole lines of
    // text. The key comes from c.Cod after the save, which fills it in.
    int add(const QString &shortName, const QString &fullName, const QString &phone = {}, const QString &email = {})
    {
        TContragent c;
        c.ShortName = shortName;
        c.FullName = fullName;
        c.INN = "7701000001";
        c.KPP = "770101001";
        c.Phone = phone;
        c.email = email;
        c.Adres = "Москва";
        kassa->SaveContragent(c);
        return c.Cod;
    }
    // Collects one named value from each item in list order. It sees just the items loaded so far,
    // so a change in the database shows here only after the list has been refreshed.
    QStringList rows(const char *name)
    {
        QStringList result;
        for (int i = 0; i < form->ItemsListView->ItemCount(); ++i)
            result << form->ItemsListView->Items().Item(i)->Data(QString::fromLatin1(name)).toString();
        return result;
    }

    QPointer<TContragentsListForm> form;
};

TEST_P(ContragentsListFormTest, ListsNamesCodesAndContacts)
{
    add("Альфа", "ООО Альфа", "+7 900 000-00-01", "a@alfa.ru");
    // An empty short name makes the list fall back to the full name. This partner is added second
    // yet expected first, so the list does not simply keep the order of adding.
    add("", "АО Бета");
    open();
    EXPECT_EQ(form->HeaderLabel->text(), QStringLiteral("Партнеры"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Контрагенты"));
    EXPECT_EQ(form->ItemsListView->ItemAppearance().ItemHeight(), 80);
    EXPECT_EQ(rows("NameText"), QStringList({"АО Бета", "Альфа"}));
    EXPECT_EQ(rows("INNText")[0], QStringLiteral("ИНН/КПП: 7701000001/770101001"));
    // Empty contacts keep their labels: with no phone and no e-mail the line still reads "тел:  /
    // email: .", with two blanks before the slash.
    EXPECT_EQ(rows("AdresText"), QStringList({"тел:  / email: . Адрес: Москва",
                                              "тел: +7 900 000-00-01 / email: a@alfa.ru. Адрес: Москва"}));
}

TEST_P(ContragentsListFormTest, NewSavedWithOnlyAShortNameThenEditedAndDeleted)
{
    open();
    form->NewButton->click();
    EXPECT_TRUE(form->ShortNameEdit->isVisible());
    // The first deal name is merely on offer. The stored DealName is expected to be empty further
    // down, so saving untouched must not pick it up.
    EXPECT_EQ(form->DealNameEdit->itemText(0), QStringLiteral("Договор займа"));
    form->ShortNameEdit->setText("Гамма");
    form->SaveItemButton->click();
    settle();
    form->ItemsListView->viewport()->repaint();
    settle();
    ASSERT_EQ(rows("NameText"), QStringList({"Гамма"}));
    // The Tag of the list item is the partner's key, the link from a visible row back to its
    // record.
    const int cod = form->ItemsListView->Items().Item(0)->Tag;
    TContragent stored;
    kassa->LoadContragent(cod, stored);
    EXPECT_EQ(stored.ShortName, QStringLiteral("Гамма"));
    EXPECT_EQ(stored.FullName, QString());
    EXPECT_EQ(stored.INN, QString());
    EXPECT_EQ(stored.DealName, QString());

    form->EditItem(cod);
    EXPECT_EQ(form->ShortNameEdit->text(), QStringLiteral("Гамма"));
    form->PhoneEdit->setText("123");
    form->DealNameEdit->setCurrentText("Договор займа");
    form->SaveItemButton->click();
    kassa->LoadContragent(cod, stored);
    EXPECT_EQ(stored.Phone, QStringLiteral("123"));
    EXPECT_EQ(stored.DealName, QStringLiteral("Договор займа"));
    // Still one row after the second save: editing by key updates the partner and does not add a
    // copy.
    EXPECT_EQ(count("select count(*) from Contragents"), 1);

    // A key of 0 deletes nothing; the partner's own key deletes it.
    EXPECT_TRUE(form->DeleteItem(0));
    EXPECT_EQ(count("select count(*) from Contragents"), 1);
    // Loads the card again so that the delete button has a current partner to work on.
    form->EditItem(cod);
    form->DeleteButton->click();
    EXPECT_EQ(count("select count(*) from Contragents"), 0);
}

TEST_P(ContragentsListFormTest, PickerHandsBackTheChosenKey)
{
    add("Альфа", "ООО Альфа");
    const int beta = add("Бета", "АО Бета");
    auto *f = new TContragentsListForm;
    f->resize(1024, 768);
    int chosen = 0;
    // Queued before SelectItem because that call returns only after the choice is made. With f as
    // context, the timer is dropped if the form dies first.
    QTimer::singleShot(0, f, [f] {
        settle();
        f->ItemsListView->viewport()->repaint();
        settle();
        // The list runs Альфа, Бета, so index 1 is the partner whose key is in beta.
        f->ItemsListView->SetItemIndex(1);
        f->OkButton->click();
    });
    // The key is read inside the callback, while the form still exists. The next line relies on
    // the callback having run by the time SelectItem returns, and an unset result would stay 0.
    f->SelectItem(QStringLiteral("Выберите контрагента"), nullptr, [f, &chosen](QObject *) { chosen = f->GetSelectedItemCod(); });
    EXPECT_EQ(chosen, beta);
    settle();
}

// Each control of the partners screen, opened as the back office opens it:
// its caption, the page it shows on, and what it does.
TEST_P(ContragentsListFormTest, EveryControlShowsOnItsPageAndReachesItsHandler)
{
    add("Альфа", "ООО Альфа");
    add("Бета", "АО Бета");
    open();
    ASSERT_EQ(rows("NameText"), QStringList({"Альфа", "Бета"}));
    // Takes the label placed directly before the editor in the layout. An editor that is first
    // (index 0) or not in the layout (index -1) gives an empty caption, which fails the
    // comparison.
    auto captionOf = [this](QWidget *editor) {
        const int at = form->ItemListBoxLayout()->indexOf(editor);
        auto *label = at > 0 ? qobject_cast<QLabel *>(form->ItemListBoxLayout()->itemAt(at - 1)->widget()) : nullptr;
        return label ? label->text() : QString();
    };

    // The list page: the search, its clear and "Новый".
    struct ListRow {
        const char *name;
        QWidget *control;
        QString caption;
        std::function<void()> act;
        QStringList namesAfter;
        bool itemPageAfter;
    };
    // The order matters, as each row starts where the one before it ended: the search leaves only
    // "Бета", the clear brings both back, and "Новый" comes last because it leaves the list page.
    const std::vector<ListRow> listRows = {
        {"search", form->SearchEdit, "Поиск", [this] { form->SearchEdit->setText("Бет"); }, {"Бета"}, false},
        {"clear search", form->ClearSearchEditButton, "X", [this] { form->ClearSearchEditButton->click(); },
         {"Альфа", "Бета"}, false},
        {"new", form->NewButton, "Новый", [this] { form->NewButton->click(); }, {"Альфа", "Бета"}, true},
    };
    for (const ListRow &r : listRows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(form->OnListTab());
        ASSERT_TRUE(r.control->isVisible());
        const auto *edit = qobject_cast<QLineEdit *>(r.control);
        // A line edit is known by its placeholder and a button by its text; the null result of the
        // cast decides which one is compared.
        EXPECT_EQ(edit ? edit->placeholderText() : qobject_cast<QPushButton *>(r.control)->text(), r.caption);
        EXPECT_FALSE(form->SaveItemButton->isVisible());
        EXPECT_FALSE(form->DeleteButton->isVisible());
        r.act();
        settle();
        form->ItemsListView->viewport()->repaint();
        settle();
        EXPECT_EQ(rows("NameText"), r.namesAfter);
        EXPECT_EQ(!form->OnListTab(), r.itemPageAfter);
    }

    // The card: each field under its caption, typed and stored by "Сохранить".
    ASSERT_FALSE(form->OnListTab());
    struct FieldRow {
        QLineEdit *edit;
        QString caption;
        QString typed;
        QString TContragent::*stored;
    };
    // Pairs each editor with a pointer to the TContragent member it should fill, so one table
    // serves both the typing and the check after loading.
    const std::vector<FieldRow> fields = {
        {form->ShortNameEdit, "Краткое наименование", "Гамма", &TContragent::ShortName},
        {form->FullNameEdit, "Полное наименование", "ООО Гамма", &TContragent::FullName},
        {form->INNEdit, "ИНН", "7702000002", &TContragent::INN},
        {form->KPPEdit, "КПП", "770201001", &TContragent::KPP},
        {form->AdresEdit, "Адрес", "Тверь", &TContragent::Adres},
        {form->PhoneEdit, "Телефон", "+7 900 000-00-03", &TContragent::Phone},
        {form->emailEdit, "e-mail", "g@gamma.ru", &TContragent::email},
        {form->DealNumberEdit, "Номер договора", "17/3", &TContragent::DealNumber},
    };
    for (const FieldRow &r : fields) {
        SCOPED_TRACE(r.caption.toStdString());
        EXPECT_TRUE(r.edit->isVisible());
        EXPECT_EQ(captionOf(r.edit), r.caption);
        r.edit->setText(r.typed);
    }
    EXPECT_TRUE(form->DealNameEdit->isVisible());
    EXPECT_EQ(captionOf(form->DealNameEdit), QStringLiteral("Наименование договора"));
    form->DealNameEdit->setCurrentText("Договор займа");
    EXPECT_FALSE(form->NewButton->isVisible());
    ASSERT_TRUE(form->SaveItemButton->isVisible());
    EXPECT_EQ(form->SaveItemButton->text(), QStringLiteral("Сохранить"));
    ASSERT_TRUE(form->DeleteButton->isVisible());
    EXPECT_EQ(form->DeleteButton->text(), QStringLiteral("Удалить"));
    form->SaveItemButton->click();
    settle();
    form->ItemsListView->viewport()->repaint();
    settle();
    EXPECT_TRUE(form->OnListTab());
    ASSERT_EQ(rows("NameText"), QStringList({"Альфа", "Бета", "Гамма"}));
    // "Гамма" sorts third, so its item is at index 2.
    const int cod = form->ItemsListView->Items().Item(2)->Tag;
    TContragent stored;
    kassa->LoadContragent(cod, stored);
    for (const FieldRow &r : fields)
        EXPECT_EQ(stored.*r.stored, r.typed) << r.caption.toStdString();
    EXPECT_EQ(stored.DealName, QStringLiteral("Договор займа"));

    // Back leaves the card unsaved; "Удалить" removes the partner.
    form->EditItem(cod);
    ASSERT_FALSE(form->OnListTab());
    form->PhoneEdit->setText("000");
    form->BackButton->click();
    EXPECT_TRUE(form->OnListTab());
    kassa->LoadContragent(cod, stored);
    EXPECT_EQ(stored.Phone, QStringLiteral("+7 900 000-00-03"));
    form->EditItem(cod);
    form->DeleteButton->click();
    // Three partners less the deleted one leaves the two added at the start.
    EXPECT_EQ(count("select count(*) from Contragents"), 2);
}

// A TEST_P body is only a pattern: GoogleTest runs none of them until a suite naming the fixture
// is instantiated.
MIRVALT_DB_TEST_SUITE(ContragentsListFormTest);

} // namespace
