#include "catalog/catalogtestsupport.h"
#include "catalog/ui/contragentslistform.h"
#include "core/ui/modalloop.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

class ContragentsListFormTest : public catalogtest::KassaDBTest {
protected:
    void SetUp() override
    {
        KassaDBTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DBKassaDataModule = kassa.get();
    }
    void TearDown() override
    {
        if (form)
            form->close();
        settle();
        DBKassaDataModule = nullptr;
        KassaDBTest::TearDown();
    }
    void open()
    {
        form = new TContragentsListForm;
        form->resize(1024, 768);
        form->show();
        settle();
        form->ItemsListView->viewport()->repaint();
        settle();
    }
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
    add("", "АО Бета");
    open();
    EXPECT_EQ(form->HeaderLabel->text(), QStringLiteral("Партнеры"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Контрагенты"));
    EXPECT_EQ(form->ItemsListView->ItemAppearance().ItemHeight(), 80);
    EXPECT_EQ(rows("NameText"), QStringList({"АО Бета", "Альфа"}));
    EXPECT_EQ(rows("INNText")[0], QStringLiteral("ИНН/КПП: 7701000001/770101001"));
    EXPECT_EQ(rows("AdresText"), QStringList({"тел:  / email: . Адрес: Москва",
                                              "тел: +7 900 000-00-01 / email: a@alfa.ru. Адрес: Москва"}));
}

TEST_P(ContragentsListFormTest, NewSavedWithOnlyAShortNameThenEditedAndDeleted)
{
    open();
    form->NewButton->click();
    EXPECT_TRUE(form->ShortNameEdit->isVisible());
    EXPECT_EQ(form->DealNameEdit->itemText(0), QStringLiteral("Договор займа"));
    form->ShortNameEdit->setText("Гамма");
    form->SaveItemButton->click();
    settle();
    form->ItemsListView->viewport()->repaint();
    settle();
    ASSERT_EQ(rows("NameText"), QStringList({"Гамма"}));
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
    EXPECT_EQ(count("select count(*) from Contragents"), 1);

    // A key of 0 deletes nothing; the partner's own key deletes it.
    EXPECT_TRUE(form->DeleteItem(0));
    EXPECT_EQ(count("select count(*) from Contragents"), 1);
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
    QTimer::singleShot(0, f, [f] {
        settle();
        f->ItemsListView->viewport()->repaint();
        settle();
        f->ItemsListView->SetItemIndex(1);
        f->OkButton->click();
    });
    f->SelectItem(QStringLiteral("Выберите контрагента"), nullptr, [f, &chosen](QObject *) { chosen = f->GetSelectedItemCod(); });
    EXPECT_EQ(chosen, beta);
    settle();
}

MIRVALT_DB_TEST_SUITE(ContragentsListFormTest);

} // namespace
