/*
 * Takes an inventory through its life: saved with rows, updated, given marks and movements, then
 * deleted, with the tables counted after the steps. The keys written back by SaveInvent drive the
 * rest, since marks and movements refer to them, so the save comes first. Two cases break a
 * multi-step write midway and expect the database to look as it did before the call.
 */
#include "egaisdbtestkit.h"

using namespace egaisdbtest;

class EgaisInventTest : public EgaisDBTest {
protected:
    // Row i gets quantity i + 1, real quantity i and register 1 or 2 in turn, so row 1 is ALC1
    // with quantity 2, real quantity 1 and register 2. Different numbers per field show up a
    // mix-up on loading. Products are saved first because rows and movements refer to them by key.
    std::unique_ptr<TEGAISInvent> invent(int rows)
    {
        auto inv = std::make_unique<TEGAISInvent>();
        inv->DocNum = "И-1";
        // A zero date asks SaveInvent to put in the current time.
        inv->DocDate = DateTimeUtils::zeroDateTime();
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_unique<TEGAISRow>();
            row->Product.AlcCod = QStringLiteral("ALC%1").arg(i);
            row->Product.FullName = QStringLiteral("Товар %1").arg(i);
            egais->SaveProduct(row->Product, false);
            row->Quantity = i + 1;
            row->RealQuantity = i;
            row->Registr = 1 + i % 2;
            row->BRegID = QStringLiteral("FB-%1").arg(i);
            inv->Rows.push_back(std::move(row));
        }
        return inv;
    }
};

TEST_P(EgaisInventTest, ANewInventoryGetsItsKeysAndASecondSaveUpdatesIt)
{
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 30));
    // Freezes the clock so the stored date can be compared exactly. An empty QDateTime releases it
    // right after the save, before the checks.
    DateTimeUtils::SetTestNow(now);
    auto inv = invent(3);
    egais->SaveInvent("F1", *inv, true);
    DateTimeUtils::SetTestNow(QDateTime());
    EXPECT_GT(inv->Cod, 0);
    // The current time goes into the row only; the object keeps its zero date.
    EXPECT_TRUE(DateTimeUtils::isZero(inv->DocDate));
    EXPECT_EQ(edb().query("select DocDate from Invent").scalar().toDateTime(), now);
    for (const auto &row : inv->Rows)
        EXPECT_GT(row->Cod, 0);
    inv->Rows[0]->RealQuantity = 9;
    // The inventory and its rows now carry keys, so this must update them. Inserting again would
    // give 2 inventories and 6 rows.
    egais->SaveInvent("F1", *inv, true);
    EXPECT_EQ(count("select count(*) from Invent"), 1);
    EXPECT_EQ(count("select count(*) from InventRows"), 3);
    TEGAISInvent loaded;
    egais->LoadInvent(inv->Cod, loaded, true);
    EXPECT_EQ(loaded.DocNum, "И-1");
    ASSERT_EQ(loaded.Rows.size(), 3u);
    EXPECT_EQ(loaded.Rows[0]->Product.FullName, "Товар 0");
    EXPECT_EQ(loaded.Rows[0]->RealQuantity, 9);
    EXPECT_EQ(loaded.Rows[1]->Registr, 2);
}

TEST_P(EgaisInventTest, AFailureAtTheThirdRowStoresNothing)
{
    // The trigger counts the rows already there: it lets the first two in and refuses the third,
    // after the header and two rows are written. The two databases need their own trigger syntax
    // but raise the same text.
    if (isPostgres())
        edb().execScript("create function refuse_third() returns trigger language plpgsql as $$ begin "
                         "if (select count(*) from InventRows) >= 2 then raise exception 'Строка отклонена'; end if; "
                         "return new; end $$;"
                         "create trigger refuse_third before insert on InventRows for each row execute function refuse_third();");
    else
        edb().execScript("create trigger refuse_third before insert on InventRows when (select count(*) from InventRows) >= 2 "
                         "begin select raise(abort, 'Строка отклонена'); end;");
    // Four rows, so the failure falls in the middle of the list and not on its last row.
    auto inv = invent(4);
    try {
        egais->SaveInvent("F1", *inv, true);
        FAIL() << "stored past a failing row";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Ошибка сохранения документа в БД: ")) << e.what();
    }
    EXPECT_EQ(count("select count(*) from Invent"), 0);
    EXPECT_EQ(count("select count(*) from InventRows"), 0);
    EXPECT_TRUE(logged("SaveInvent", "Строка отклонена"));
    EXPECT_LT(inv->Cod, 1);   // the object does not claim a key it lost
}

TEST_P(EgaisInventTest, MarksMoveBetweenRowsAndADeletedRowFreesItsMarks)
{
    auto inv = invent(2);
    egais->SaveInvent("F1", *inv, true);
    const int a = inv->Rows[0]->Cod, b = inv->Rows[1]->Cod;
    // True means the mark may still be scanned into this inventory; it turns false as soon as some
    // row holds it.
    EXPECT_TRUE(egais->InventCheckMark(inv->Cod, "M1"));
    egais->InventAddMark(inv->Cod, a, "M1", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(egais->InventCheckMark(inv->Cod, "M1"));
    // Adding a mark the inventory already has moves it: still one record, now under row b and with
    // the new bottling date.
    egais->InventAddMark(inv->Cod, b, "M1", QDateTime(QDate(2021, 2, 2), QTime(0, 0)));
    EXPECT_EQ(count("select count(*) from InventMarks"), 1);
    EXPECT_EQ(count("select RowCod from InventMarks"), b);
    TEGAISRow row;
    egais->LoadInventRowMarks(b, row);
    ASSERT_EQ(row.Marks().size(), 1u);
    EXPECT_EQ(row.Marks()[0]->BotlingDate.date(), QDate(2021, 2, 2));

    egais->InventAddMark(inv->Cod, a, "M2", QDateTime());
    egais->InventDeleteRow(*inv->Rows[0], false);   // its mark stays: still refused
    EXPECT_FALSE(egais->InventCheckMark(inv->Cod, "M2"));
    egais->InventDeleteRow(*inv->Rows[1], true);    // asked to: the re-scan is allowed
    EXPECT_TRUE(egais->InventCheckMark(inv->Cod, "M1"));
    // A row that was never stored has nothing to delete, and the call must get through without an
    // exception.
    TEGAISRow none;
    egais->InventDeleteRow(none, true);
    EXPECT_EQ(count("select count(*) from InventRows"), 0);
}

TEST_P(EgaisInventTest, MovementsAreUpdatedInPlaceAndGoWithTheInventory)
{
    auto inv = invent(2);
    egais->SaveInvent("F1", *inv, true);
    egais->InventAddMark(inv->Cod, inv->Rows[0]->Cod, "M1", QDateTime());
    for (int i = 0; i < 2; ++i) {
        auto m = std::make_unique<TEGAISInventMovementRow>();
        // Only the product keys are set. The ALC1 expected after loading must therefore be looked
        // up from the product table.
        m->Product.Cod = inv->Rows[0]->Product.Cod;
        m->ProductToChargeOn.Cod = inv->Rows[1]->Product.Cod;
        m->Quantity = i + 1;
        inv->MovementRows.push_back(std::move(m));
    }
    egais->SaveInventMovements(*inv);
    // The first save has to leave keys in the movement rows, or this second one would insert them
    // again and the count would be 4.
    egais->SaveInventMovements(*inv);
    EXPECT_EQ(count("select count(*) from EGAISInventMovements"), 2);
    TEGAISInvent loaded;
    loaded.Cod = inv->Cod;
    egais->LoadInventMovements(inv->Cod, loaded);
    ASSERT_EQ(loaded.MovementRows.size(), 2u);
    EXPECT_EQ(loaded.MovementRows[1]->ProductToChargeOn.AlcCod, "ALC1");
    egais->InventDelete(inv->Cod);
    for (const char *table : {"Invent", "InventRows", "InventMarks", "EGAISInventMovements"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), 0) << table;
}

TEST_P(EgaisInventTest, AFailedDeleteLeavesTheWholeInventory)
{
    auto inv = invent(2);
    egais->SaveInvent("F1", *inv, true);
    egais->InventAddMark(inv->Cod, inv->Rows[0]->Cod, "M1", QDateTime());
    // Without the table the statement for movements fails after the other deletes have run, so the
    // counts below hold only if those are rolled back.
    edb().exec("drop table EGAISInventMovements");   // the last of the four deletes fails
    EXPECT_ANY_THROW(egais->InventDelete(inv->Cod));
    EXPECT_EQ(count("select count(*) from Invent"), 1);
    EXPECT_EQ(count("select count(*) from InventRows"), 2);
    EXPECT_EQ(count("select count(*) from InventMarks"), 1);
}

MIRVALT_DB_TEST_SUITE(EgaisInventTest);
