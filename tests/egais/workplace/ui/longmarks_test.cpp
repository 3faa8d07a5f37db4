// 150-character excise marks on the workplace's screens, over the facade as
// the program makes it (no look-up given by hand): the act editor takes a
// stocked mark into its party's row.

#include "egais/workplace/ui/egaisrestsaddform.h"
#include "workplacescreenfixture.h"

#include <QPointer>

using namespace workplacetest;

namespace {

const QString VodkaCode = QStringLiteral("0300000000000000711");

// A 150-character mark: nothing in it to decode.
QString longMark(QChar tail)
{
    return QStringLiteral("100200") + QStringLiteral("00000101") + QStringLiteral("0524001") + QString(129, tail);
}

class LongMarksTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Options->SetRestsDate(Id, 1, now.date().startOfDay());
        Options->SetRestsDate(Id, 2, now.date().startOfDay());
        edb().exec("insert into EGAISProducts(AlcCod, FullName, ShortName, Capacity, AlcVolume, ProductVCode, UnitType) "
                   "values(:A, 'Водка длинная', '', '0.5', '40', '200', 'Packed')",
                   {{"A", VodkaCode}});
        vodka = productCod(VodkaCode);
        // A marked party of the warehouse holding the stocked mark.
        edb().exec("insert into Party(ProductCod, FormBRegID) values(:P, 'FB-LONG')", {{"P", vodka}});
        edb().exec("insert into Marks(Mark, FormBRegID, Status) values(:M, 'FB-LONG', 1)", {{"M", longMark('S')}});
    }
    void TearDown() override
    {
        if (editor)
            delete editor.data();
        ScreenTest::TearDown();
    }
    int vodka = 0;
    QPointer<TEGAISRestsAddForm> editor;
};

TEST_P(LongMarksTest, TheActEditorTakesAStockedLongMarkIntoItsPartysRow)
{
    SI ui;
    TEGAISRests doc;
    doc.DocType = 11;
    editor = new TEGAISRestsAddForm(nullptr, facade);
    editor->Prepare(&doc, false);
    editor->resize(1024, 768);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    scan(editor, longMark('S'));
    ASSERT_EQ(editor->Rests().Rows.size(), 1u);
    const TEGAISRow &row = *editor->Rests().Rows[0];
    EXPECT_EQ(row.Product.AlcCod, VodkaCode);
    EXPECT_EQ(row.BRegID, "FB-LONG");
    ASSERT_EQ(row.Marks().size(), 1u);
    EXPECT_EQ(row.Marks()[0]->Mark, longMark('S'));
}

MIRVALT_DB_TEST_SUITE(LongMarksTest);

} // namespace
