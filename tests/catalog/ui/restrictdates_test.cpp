/*
 * Checks the sale restriction screen from stored rows to the list, into the editor and back to
 * SaleRestrictDates. Tests first store periods with addPeriod(), then call open(), since the form
 * is built only there and not in SetUp. They tap rows by code, work the editor's fields and read
 * the result back through the data module. The kinds of goods travel as a string of three flags,
 * in the order alcohol with a mark, alcohol without a mark, other goods, so "110" restricts the
 * first two.
 */
#include "catalog/cloudrecords.h"
#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/restrictdateslistform.h"
#include "core/db/query.h"
#include "catalogui.h"
#include "core/ui/messagedialogform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <memory>
#include <vector>

using namespace catalogui;

namespace {

class RestrictDatesTest : public ScreenDBTest {
protected:
    void SetUp() override
    {
        ScreenDBTest::SetUp();
        // When the base SetUp skipped or failed there may be no database to connect to, so the
        // module is not created.
        if (IsSkipped() || HasFatalFailure())
            return;
        kassa = std::make_unique<TDBKassaDataModule>();
        kassa->ConnectDB(true);
        DBKassaDataModule = kassa.get();
    }
    void TearDown() override
    {
        // The form is destroyed and pending events are handled while the data module still exists;
        // the global pointer is cleared before its target is freed.
        form.reset();
        settle();
        DBKassaDataModule = nullptr;
        kassa.reset();
        ScreenDBTest::TearDown();
    }
    // Stores a period and returns its code. Without an objectId it is saved as the user's own and
    // the save fills in Cod; with one it goes in through the cloud list.
    int addPeriod(const QDateTime &from, const QDateTime &to, const QString &types, const QString &alcCode,
                  const QString &message, const QString &objectId = QString())
    {
        TCloudSaleRestrictDate d;
        d.fFromDate = from;
        d.fToDate = to;
        d.fProductTypes = types;
        d.falcCode = alcCode;
        d.fMessage = message;
        if (objectId.isEmpty()) {
            kassa->SaveSaleRestrictDate(d);
            return d.Cod;
        }
        // A period from the cloud comes only through the cloud's list.
        auto cloud = std::make_unique<TCloudSaleRestrictDate>(d);
        cloud->fobjectId = objectId;
        std::vector<std::unique_ptr<TCloudSaleRestrictDate>> list;
        list.push_back(std::move(cloud));
        kassa->SaveCloudSaleRestrictDateList(list);
        // The record placed in the list is a copy, so d.Cod tells nothing here and the code is
        // looked up by objectId.
        db::Query q(kassa->KassaDatabase, QStringLiteral("select Cod from SaleRestrictDates where objectId = :Id"));
        q.bind("Id", objectId);
        return q.scalar().toInt();
    }
    // Called after a test has stored its rows, so that the form finds them when it is shown. The
    // repaint and settle() come before any test reads the list's rows.
    void open()
    {
        form = std::make_unique<TRestrictDatesListForm>();
        form->resize(1024, 768);
        form->show();
        settle();
        form->repaint();
        settle();
    }
    // Finds the row by the code in its Tag. It does not check that the editor opened, because a
    // tap on a cloud period is expected to leave the list page showing.
    void tapOn(int cod)
    {
        for (int i = 0; i < form->ItemsListView->ItemCount(); ++i)
            if (form->ItemsListView->Items().Item(i)->Tag == cod) {
                form->ItemsListView->SetItemIndex(i);
                form->ItemsListView->OnItemClick(form->ItemsListView, form->ItemsListView->Items().Item(i));
            }
        settle();
    }
    int count(const QString &sql) { return db::Query(kassa->KassaDatabase, sql).scalar().toInt(); }

    std::unique_ptr<TDBKassaDataModule> kassa;
    std::unique_ptr<TRestrictDatesListForm> form;
};

// The base period runs from 9 May 00:00 to 10 May 23:59; tests shift it by days when they need
// another one.
const QDateTime may9(QDate(2026, 5, 9), QTime(0, 0));
const QDateTime may10(QDate(2026, 5, 10), QTime(23, 59));

TEST_P(RestrictDatesTest, ListedWithPeriodKindsAndAlcoholCodes)
{
    addPeriod(may9, may10, "110", "", "День Победы");
    // Thirty days on, the period becomes 8 June 00:00 to 9 June 23:59. It is added second yet
    // expected first, so the list is ordered by period and not by adding.
    addPeriod(may9.addDays(30), may10.addDays(30), "000", "0150320000001234567", "Отозвано");
    open();
    EXPECT_EQ(form->HeaderLabel->text(), "Ограничения продаж");
    ASSERT_EQ(form->ItemsListView->ItemCount(), 2);
    TListViewItem *coded = form->ItemsListView->Items().Item(0);   // the later one first
    EXPECT_EQ(coded->Text(), "08/06/26 00:00 по 09/06/26 23:59");
    EXPECT_EQ(coded->Data("Detail1Text").toString(), "Код АП: 0150320000001234567 / Отозвано");
    // With flags "000" no kind is restricted, so the row shows the alcohol code and leaves the
    // captions of the kinds empty.
    for (const char *kind : {"AlcText", "BeerText", "NotAlcText", "AlcImage"})
        EXPECT_TRUE(coded->Data(kind).toString().isEmpty()) << kind;
    TListViewItem *kinds = form->ItemsListView->Items().Item(1);
    EXPECT_EQ(kinds->Text(), "09/05/26 00:00 по 10/05/26 23:59");
    EXPECT_EQ(kinds->Data("Detail1Text").toString(), "День Победы");
    EXPECT_EQ(kinds->Data("AlcText").toString(), "Алкоголь:");
    EXPECT_EQ(kinds->Data("BeerText").toString(), "Пиво:");
    EXPECT_EQ(kinds->Data("NotAlcText").toString(), "Прочее:");
    // Flags "110" read from left to right give yes, yes and no under the three captions.
    EXPECT_EQ(kinds->Data("AlcImage").toString(), "да");
    EXPECT_EQ(kinds->Data("BeerImage").toString(), "да");
    EXPECT_EQ(kinds->Data("NotAlcImage").toString(), "нет");
}

TEST_P(RestrictDatesTest, CloudPeriodsOpenNoEditor)
{
    const int cloud = addPeriod(may9, may10, "100", "", "Из облака", "xYz123");
    const int own = addPeriod(may9, may10, "001", "", "Своё");
    open();
    // The cloud period is tapped first, while the list page is still showing; the user's own
    // period then proves that a tap does open the editor.
    tapOn(cloud);
    EXPECT_TRUE(form->OnListTab());
    tapOn(own);
    EXPECT_FALSE(form->OnListTab());
    EXPECT_EQ(form->MessageEdit->text(), "Своё");
    EXPECT_EQ(form->FromDateEdit->date(), may9.date());
    EXPECT_EQ(form->ToTimeEdit->time(), QTime(23, 59));
    EXPECT_FALSE(form->AlcCheckBox->isChecked());
    // Flags "001" tick only the last of the three boxes.
    EXPECT_TRUE(form->NotAlcCheckBox->isChecked());
}

TEST_P(RestrictDatesTest, NewPeriodsAreStoredWithTheirKindsAndAnEndAfterTheStart)
{
    open();
    // Taken before the click and moved back a minute; the check allows one minute more. The start
    // may thus be up to two minutes old, which leaves room for a time field that drops the
    // seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    form->NewButton->click();
    settle();
    EXPECT_FALSE(form->OnListTab());
    EXPECT_GE(QDateTime(form->FromDateEdit->date(), form->FromTimeEdit->time()), before.addSecs(-60));
    EXPECT_EQ(form->FromDateEdit->date(), form->ToDateEdit->date());
    for (QCheckBox *box : {form->AlcCheckBox, form->BeerCheckBox, form->NotAlcCheckBox})
        EXPECT_FALSE(box->isChecked());

    // An end before the start is refused and the editor stays.
    form->FromDateEdit->setDate(may10.date());
    // The end is a whole day before the start, so the period is wrong whatever times the editor
    // filled in.
    form->ToDateEdit->setDate(may9.date());
    QString shown;
    whenShown<TMessageDialogForm>(form.get(), [&](TMessageDialogForm *d) {
        shown = d->Title->text();
        d->bOk->click();
    });
    form->SaveItemButton->click();
    settle();
    EXPECT_EQ(shown, "Окончание периода раньше начала");
    EXPECT_FALSE(form->OnListTab());
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 0);

    form->FromDateEdit->setDate(may9.date());
    form->FromTimeEdit->setTime(QTime(8, 0));
    form->ToDateEdit->setDate(may10.date());
    form->ToTimeEdit->setTime(QTime(22, 0));
    form->BeerCheckBox->setChecked(true);
    form->MessageEdit->setText("Без пива");
    form->SaveItemButton->click();
    settle();
    EXPECT_TRUE(form->OnListTab());
    ASSERT_EQ(count("select count(*) from SaleRestrictDates"), 1);
    const int cod = count("select Cod from SaleRestrictDates");
    TCloudSaleRestrictDate stored;
    ASSERT_TRUE(kassa->LoadSaleRestrictDate(cod, stored));
    // Only the box for beer was ticked, so only the middle flag is set.
    EXPECT_EQ(stored.fProductTypes, "010");
    EXPECT_EQ(stored.fFromDate, QDateTime(may9.date(), QTime(8, 0)));
    EXPECT_EQ(stored.fToDate, QDateTime(may10.date(), QTime(22, 0)));
    EXPECT_EQ(stored.fMessage, "Без пива");
    EXPECT_TRUE(stored.fobjectId.isEmpty());

    // Edited and saved again it stays one row; the delete button removes it.
    form->repaint();
    settle();
    tapOn(cod);
    // Beer is still ticked from the stored record, so adding alcohol turns "010" into "110". The
    // row count of one shows the save updated the record instead of adding another.
    form->AlcCheckBox->setChecked(true);
    form->SaveItemButton->click();
    settle();
    ASSERT_TRUE(kassa->LoadSaleRestrictDate(cod, stored));
    EXPECT_EQ(stored.fProductTypes, "110");
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 1);
    form->repaint();
    settle();
    tapOn(cod);
    // No dialog answer is registered here: the row is expected to go on the click itself.
    form->DeleteButton->click();
    settle();
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 0);
}

TEST_P(RestrictDatesTest, ANewPeriodCarriesTheAlcoholCodesOfTheLastOne)
{
    const int coded = addPeriod(may9, may10, "100", "0150320000001234567;0150320000007654321", "Отозвано");
    open();
    // Opening the period puts its codes into the editor's record. Cancelling does not drop them,
    // which the new period below then shows.
    tapOn(coded);
    ASSERT_FALSE(form->OnListTab());
    form->CancelButton->click();
    settle();
    ASSERT_TRUE(form->OnListTab());
    form->NewButton->click();
    settle();
    // Only the codes stay: the rest is a new period.
    EXPECT_EQ(form->AlcCodeEdit->text(), "0150320000001234567;0150320000007654321");
    EXPECT_TRUE(form->MessageEdit->text().isEmpty());
    EXPECT_FALSE(form->AlcCheckBox->isChecked());
    form->SaveItemButton->click();
    settle();
    ASSERT_EQ(count("select count(*) from SaleRestrictDates"), 2);
    TCloudSaleRestrictDate stored;
    // The newest row has the highest code, so max(Cod) picks the period just saved and not the one
    // it took its codes from.
    ASSERT_TRUE(kassa->LoadSaleRestrictDate(count("select max(Cod) from SaleRestrictDates"), stored));
    EXPECT_EQ(stored.falcCode, "0150320000001234567;0150320000007654321");
    EXPECT_EQ(stored.fProductTypes, "000");

    // The same rule on the record itself: Clear() resets the code, the text fields and the flags
    // but leaves falcCode alone. Every field is filled first, so a field that was not reset would
    // show.
    TCloudSaleRestrictDate d;
    d.Cod = 5;
    d.fobjectId = d.fPartnerCod = d.fUserCod = d.fMessage = "x";
    d.fProductTypes = "111";
    d.falcCode = "A;B";
    d.Clear();
    EXPECT_EQ(d.Cod, 0);
    for (const QString *field : {&d.fobjectId, &d.fPartnerCod, &d.fUserCod, &d.fMessage})
        EXPECT_TRUE(field->isEmpty());
    EXPECT_EQ(d.fProductTypes, "000");
    EXPECT_EQ(d.falcCode, "A;B");
    // Loading a key that is not stored leaves no codes either.
    kassa->LoadSaleRestrictDate(99999, d);
    EXPECT_TRUE(d.falcCode.isEmpty());
}

// The period editor as "Новый" opens it: each field under its caption, and
// each kind's switch stored as its own kind with the code, the message and
// the period typed; back leaves the editor storing nothing.
TEST_P(RestrictDatesTest, EachEditorControlIsUnderItsCaptionAndStored)
{
    open();
    // Takes the first label found under the control's parent, so it works only while each caption
    // shares a container with its own fields. Date and time of one end share a caption for that
    // reason. With no label the text is empty and the comparison fails.
    auto captionOf = [](QWidget *control) {
        auto *label = control->parentWidget()->findChild<QLabel *>();
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(form->NewButton->isVisible());
    EXPECT_EQ(form->NewButton->text(), "Новый");
    form->NewButton->click();
    settle();
    ASSERT_FALSE(form->OnListTab());
    const std::pair<QWidget *, const char *> fields[] = {
        {form->FromDateEdit, "Начало"},           {form->FromTimeEdit, "Начало"},
        {form->ToDateEdit, "Окончание"},          {form->ToTimeEdit, "Окончание"},
        {form->AlcCodeEdit, "Код алкоголя"},      {form->AlcCheckBox, "Запрещенные типы товара"},
        {form->MessageEdit, "Сообщение для кассира"},
    };
    for (const auto &[control, caption] : fields) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(captionOf(control), QString::fromUtf8(caption));
    }
    ASSERT_TRUE(form->SaveItemButton->isVisible());
    EXPECT_EQ(form->SaveItemButton->text(), "Сохранить");
    // Something is typed before going back, so the empty table shows that the text was dropped and
    // not that there was nothing to save.
    form->MessageEdit->setText("не сохранять");
    form->BackButton->click();
    settle();
    EXPECT_TRUE(form->OnListTab());
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 0);

    const struct Row {
        QCheckBox *box;
        const char *caption;
        const char *types;
        const char *code;
    } rows[] = {
        {form->AlcCheckBox, "Алкоголь с маркой", "100", "0150320000001234567"},
        {form->BeerCheckBox, "Алкоголь без марки", "010", "0150320000007654321"},
        {form->NotAlcCheckBox, "Не алкоголь", "001", ""},
    };
    int day = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.caption);
        form->NewButton->click();
        settle();
        ASSERT_FALSE(form->OnListTab());
        EXPECT_TRUE(r.box->isVisible());
        EXPECT_EQ(r.box->text(), QString::fromUtf8(r.caption));
        // Ticks the box under test and unticks the other two, so exactly one flag of the three can
        // be set whatever the editor started with.
        for (QCheckBox *b : {form->AlcCheckBox, form->BeerCheckBox, form->NotAlcCheckBox})
            b->setChecked(b == r.box);
        // Each pass starts a day later: 9, 10 and 11 May at 09:00, ending the next day at 21:30.
        // Differing dates keep one pass from matching the row of another.
        const QDate from = may9.date().addDays(day++);
        form->FromDateEdit->setDate(from);
        form->FromTimeEdit->setTime(QTime(9, 0));
        form->ToDateEdit->setDate(from.addDays(1));
        form->ToTimeEdit->setTime(QTime(21, 30));
        // Written on every pass, because a new period can start with the codes of the one opened
        // before it.
        form->AlcCodeEdit->setText(QString::fromLatin1(r.code));
        form->MessageEdit->setText(QString::fromUtf8(r.caption));
        form->SaveItemButton->click();
        settle();
        EXPECT_TRUE(form->OnListTab());
        // The row saved last has the highest code, so each pass reads back its own period.
        const int cod = count("select max(Cod) from SaleRestrictDates");
        TCloudSaleRestrictDate stored;
        ASSERT_TRUE(kassa->LoadSaleRestrictDate(cod, stored));
        EXPECT_EQ(stored.fProductTypes, QString::fromLatin1(r.types));
        EXPECT_EQ(stored.falcCode, QString::fromLatin1(r.code));
        EXPECT_EQ(stored.fMessage, QString::fromUtf8(r.caption));
        EXPECT_EQ(stored.fFromDate, QDateTime(from, QTime(9, 0)));
        EXPECT_EQ(stored.fToDate, QDateTime(from.addDays(1), QTime(21, 30)));
    }
    // One row for each pass; the period abandoned with BackButton earlier added none.
    EXPECT_EQ(count("select count(*) from SaleRestrictDates"), 3);
}

MIRVALT_DB_TEST_SUITE(RestrictDatesTest);

} // namespace
