#include "egais/db/egaisdbtestkit.h"
#include "egais/workplace/ui/whitefsraridlistform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

using namespace egaisdbtest;

namespace {

class Form : public TWhiteFSRARIDListForm {
public:
    using TWhiteFSRARIDListForm::EditItem;
    using TWhiteFSRARIDListForm::FillList;
    using TWhiteFSRARIDListForm::NewItem;
    using TWhiteFSRARIDListForm::SaveItem;
};

class WhiteListTest : public EgaisDBTest {
protected:
    void add(const QString &fsrarId, const QString &inn, bool autoAccept, int days, const QString &objectId)
    {
        edb().exec("insert into WhiteFSRARID(FSRARID, INN, AutoAccept, AutoAcceptDays, objectId) values(:F, :I, :A, :D, :O)",
                   {{"F", fsrarId}, {"I", inn}, {"A", autoAccept}, {"D", days}, {"O", objectId}});
    }
    int codOf(const QString &fsrarId) { return count("select Cod from WhiteFSRARID where FSRARID = '" + fsrarId + "'"); }
    QStringList rows(Form &f)
    {
        QStringList out;
        f.FillList();
        // The list fills as it paints.
        QTest::qWaitFor([&] { return f.ItemsListView->Items().Count() >= 2; }, 3000);
        for (int i = 0; i < f.ItemsListView->Items().Count(); ++i) {
            TListViewItem *item = f.ItemsListView->Items()[i];
            out << item->Text() + " | " + item->Data("AcceptText").toString();
        }
        return out;
    }
};

TEST_P(WhiteListTest, SynchronisedEntriesAreShownNotEditedAndClearedAlone)
{
    add("010000000001", "7700000001", true, 3, "cloud-1");
    add("010000000002", "", false, 0, "");
    Form f;
    f.resize(1024, 768);
    f.show();
    QTest::qWaitForWindowExposed(&f);
    EXPECT_EQ(rows(f), (QStringList{"ФСРАРИД: 010000000001 / ИНН: 7700000001 | Автоматически подтверждать накладные через, дней: "
                                    "3 / Установлен администратором",
                                    "ФСРАРИД: 010000000002 / ИНН:  | Накладные автоматически не подтверждаются"}));
    f.EditItem(codOf("010000000001"));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ListTabItem);
    f.EditItem(codOf("010000000002"));
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ItemTabItem);
    f.ClearButtonClick();
    EXPECT_EQ(count("select count(*) from WhiteFSRARID"), 1);
    EXPECT_EQ(codOf("010000000001"), 0);
}

TEST_P(WhiteListTest, DaysMustBeWholeAndANewEntryStartsEmpty)
{
    add("010000000002", "7700000002", true, 5, "");
    Form f;
    f.show();
    f.EditItem(codOf("010000000002"));
    f.AutoAcceptDaysEdit->setText("две");
    f.SaveItem(codOf("010000000002"));
    EXPECT_EQ(count("select AutoAcceptDays from WhiteFSRARID"), 5);
    // "New" right after an entry keeps none of it.
    f.NewItem();
    EXPECT_EQ(f.MainTabControl->currentWidget(), f.ItemTabItem);
    EXPECT_TRUE(f.FSRARIDEdit->text().isEmpty());
    EXPECT_TRUE(f.INNEdit->text().isEmpty());
    EXPECT_FALSE(f.AutoAcceptSwitch->isChecked());
    EXPECT_EQ(f.AutoAcceptDaysEdit->text(), "0");
    // An INN alone is an entry.
    f.INNEdit->setText("7700000009");
    f.SaveItem(-1);
    EXPECT_EQ(count("select count(*) from WhiteFSRARID where INN = '7700000009' and FSRARID = ''"), 1);
}

MIRVALT_DB_TEST_SUITE(WhiteListTest);

} // namespace
