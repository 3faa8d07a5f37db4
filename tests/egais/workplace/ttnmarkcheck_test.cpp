/*
 * Exercises TTTNMarkCheck on waybills built in memory: scanned codes go into onReceiveData
 * together with the current page and row, and the tests read back the TTTNScanResult, the row's
 * marks and the list of saved rows. The fixture wires the checker to two callbacks, one that
 * records the Identity of a stored row and one that decodes the alcohol code from a mark. Scans
 * build on each other, since the checker remembers a box awaiting confirmation and the rows keep
 * their checked marks, so the order of calls inside a test matters. RepairMarks and
 * BuildTTNTransferDoc are tested on the same kind of waybill without scanning.
 */
#include "core/datetimeutils.h"
#include "core/settings/options.h"
#include "egais/egaisalccode.h"
#include "egais/egaisdocs.h"
#include "egais/workplace/ttnmarkcheck.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"

#include <gtest/gtest.h>

namespace {

// A 68-character mark whose base-36 digits 8 to 19 give the alcohol code.
QString mark(const QString &key12, int serial)
{
    // The lengths add up to 68: 7 + 12 + 8 + 10 + 31. The key fills digits 8 to 19, so two serials
    // with one key are different marks of the same product.
    return QStringLiteral("12AAAAA") + key12 + QStringLiteral("AAAA1123") + QString::number(serial).rightJustified(10, '0') +
           QString(31, 'B');
}
QString alcOf(const QString &key12)
{
    // The serial lies outside the digits that carry the code, so serial 0 stands for every mark of
    // the key.
    return AlcCodeFromMark(mark(key12, 0), nullptr);
}

const QString KeyA = QStringLiteral("000000000AAA");
const QString KeyB = QStringLiteral("000000000BBB");

class TTNMarkCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The checker gets a pointer to the fixture's waybill, which is still empty here; rows
        // added later by addRow are seen through the same pointer.
        check.SetTTN(&ttn);
    }
    // A row of a marked kind; marks as "box:mark" or "mark".
    TEGAISRow &addRow(const QString &key, double quantity, const QStringList &marks = {})
    {
        auto row = std::make_unique<TEGAISRow>();
        // Numbered before the push, so the first row gets "1" while its index is 0. Tests that
        // compare SelectRow with saved identities meet both countings.
        row->Identity = QString::number(ttn.Rows.size() + 1);
        row->Product.AlcCod = alcOf(key);
        row->Product.FullName = "Водка " + row->Identity;
        row->Product.Capacity = "0.5";
        row->Product.ProductVCode = "200";
        row->Quantity = quantity;
        for (const QString &m : marks) {
            const QStringList parts = m.split(':');
            // "BOX1:mark" splits into two parts, the box first; without a colon the single part is
            // the mark and the box stays empty.
            row->AddMark(parts.last(), false, DateTimeUtils::zeroDateTime(), parts.size() > 1 ? parts[0] : QString());
        }
        // Marks given here count as listed by the supplier. A row made without any starts with
        // WithMarks off and collects its marks from scans.
        row->WithMarks = !marks.isEmpty();
        ttn.Rows.push_back(std::move(row));
        // The row lives on the heap behind a unique_ptr, so this reference stays valid when later
        // rows make the vector grow.
        return *ttn.Rows.back();
    }

    kit::SettingsScope scope;
    TEGAISTTN ttn;
    std::vector<QString> saved;
    // Declared after saved and ttn, which it uses: members are destroyed in reverse order, so the
    // checker goes first.
    TTTNMarkCheck check{[this](TEGAISRow &r) { saved.push_back(r.Identity); },
                        [](const QString &m) { return AlcCodeFromMark(m, nullptr); }};
};

TEST(TTNMarkCheckStatic, CodesAreCleanedAndQuantitiesClamped)
{
    // The explicit length is needed because the text holds a zero character, at which a plain C
    // string would end after "C". The 12 characters include the terminating zero, which has to be
    // dropped as well.
    EXPECT_EQ(TTTNMarkCheck::CleanCode(QString::fromUtf8(" \tAB\r\nC\0D\x01 ", 12)), "ABCD");
    TEGAISRow row;
    row.Quantity = 6;
    EXPECT_EQ(TTTNMarkCheck::ClampRealQuantity(row, 7), 6);
    EXPECT_EQ(TTTNMarkCheck::ClampRealQuantity(row, -2), 0);
    EXPECT_EQ(TTTNMarkCheck::ClampRealQuantity(row, 4.5), 4.5);
}

TEST_F(TTNMarkCheckTest, ARowWithoutMarksCollectsUpToItsQuantity)
{
    TEGAISRow &row = addRow(KeyA, 3);
    for (int i = 1; i <= 3; ++i) {
        // The line ending a scanner sends is part of the input, so the mark is matched only if the
        // code is cleaned first.
        const TTTNScanResult r = check.onReceiveData(mark(KeyA, i) + "\r\n", TTTNPage::Row, &row);
        EXPECT_FALSE(r.IsError) << r.Text.toStdString();
        EXPECT_EQ(r.Text, "Водка 1 0.5");
        EXPECT_TRUE(r.Refresh);
    }
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(row.CheckedMarks(), 3);
    EXPECT_TRUE(row.Checked());
    // These cases rely on the row being full, 3 of 3, after the loop above. A new mark of the same
    // product is then refused for the quantity, while a mark already collected gets the mismatch
    // text.
    struct Case {
        QString code;
        TTTNPage page;
        const char *text;
    } cases[] = {
        {mark(KeyA, 4), TTTNPage::Row, "Вы пытаетесь считать больше марок чем товара в строке"},
        {mark(KeyA, 2), TTTNPage::Row, "Марка не соответствует товару в выбранной строке накладной"},
        {mark(KeyA, 2), TTTNPage::Rows, "В накладной не найден товар по считанной марке"},
        {mark(KeyB, 9), TTTNPage::Marks, "Марка не соответствует товару в выбранной строке накладной"},
        {"4600000000015", TTTNPage::Rows, "Код не распознан"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TTTNScanResult r = check.onReceiveData(c.code, c.page, &row);
        EXPECT_TRUE(r.Panel);
        EXPECT_TRUE(r.IsError);
        EXPECT_EQ(r.Code, c.code);
        EXPECT_EQ(r.Text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(saved.size(), 3u);   // refusals store nothing
    // Other pages take no codes at all.
    EXPECT_FALSE(check.onReceiveData(mark(KeyA, 5), TTTNPage::Main, &row).Panel);
}

TEST_F(TTNMarkCheckTest, ListedMarksBelongToTheirRowOnly)
{
    const QString m1 = mark(KeyA, 1), m2 = mark(KeyA, 2), m3 = mark(KeyA, 3);
    TEGAISRow &first = addRow(KeyA, 2, {m1, m2});
    TEGAISRow &second = addRow(KeyA, 1, {m3});
    EXPECT_EQ(check.onReceiveData(m3, TTTNPage::Row, &first).Text, "Данной марки нет в этой строке");
    // On the rows page the mark finds its row and selects it.
    const TTTNScanResult r = check.onReceiveData(m3, TTTNPage::Rows, nullptr);
    EXPECT_FALSE(r.IsError);
    // SelectRow is an index from 0, so the second row is 1, although its Identity, saved below, is
    // "2".
    EXPECT_EQ(r.SelectRow, 1);
    EXPECT_TRUE(second.isMarkChecked(m3));
    const TTTNScanResult again = check.onReceiveData(m3, TTTNPage::Row, &second);
    EXPECT_TRUE(again.IsError);
    EXPECT_EQ(again.Text, "Марка уже прошла проверку: Водка 2");
    EXPECT_EQ(saved, (std::vector<QString>{"2"}));
}

TEST_F(TTNMarkCheckTest, ABoxIsCheckedByOneOfItsMarksAndCountsAllOfThem)
{
    QStringList box1, box2;
    for (int i = 0; i < 12; ++i)
        box1 << "BOX1:" + mark(KeyA, i);
    for (int i = 0; i < 12; ++i)
        box2 << "BOX2:" + mark(KeyA, 100 + i);
    TEGAISRow &row = addRow(KeyA, 24, box1 + box2);
    // Five marks are checked beforehand, directly and without a save. The box result must still
    // report 12, the whole box, and not the 7 that were left.
    for (int i = 0; i < 5; ++i)
        row.MarkAt(size_t(i))->Checked = true;
    TTTNScanResult r = check.onReceiveData("BOX1", TTTNPage::Rows, nullptr);
    EXPECT_FALSE(r.IsError);
    EXPECT_EQ(check.WaitMarkForBox, "BOX1");
    // A mark of the other box ends the box check with a refusal.
    r = check.onReceiveData(mark(KeyA, 100), TTTNPage::Rows, nullptr);
    EXPECT_EQ(r.Text, "Ошибка! Эта марка не числится в упаковке. Повторите проверку");
    EXPECT_TRUE(check.WaitMarkForBox.isEmpty());
    EXPECT_TRUE(saved.empty());
    // The refusal cleared WaitMarkForBox, so the box code has to be scanned again before one of
    // its marks can confirm it. The confirming mark 3 is itself among those already checked.
    check.onReceiveData("BOX1", TTTNPage::Rows, nullptr);
    r = check.onReceiveData(mark(KeyA, 3), TTTNPage::Rows, nullptr);
    EXPECT_EQ(r.Text, "Проверена упаковка: \"BOX1\".\r\nПроверено марок: 12");
    EXPECT_EQ(row.CheckedMarks(), 12);
    // Confirming a box stores the row once, not once for each of its 12 marks.
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_TRUE(r.Refresh);
    // A new waybill forgets a box check under way.
    check.onReceiveData("BOX2", TTTNPage::Rows, nullptr);
    check.SetTTN(&ttn);
    EXPECT_TRUE(check.WaitMarkForBox.isEmpty());
}

// Marks deciding the quantity: an unchecked bottle is never counted received.
TEST_F(TTNMarkCheckTest, WithMarksDecidingTheRealQuantityFollowsEveryChange)
{
    Options->SetNeedCheckTTNNewMarks(true);
    const QString m1 = mark(KeyA, 1), m2 = mark(KeyA, 2);
    TEGAISRow &row = addRow(KeyA, 2, {m1, m2});
    TEGAISRow &loose = addRow(KeyB, 2);
    check.onReceiveData(m1, TTTNPage::Row, &row);
    EXPECT_EQ(row.RealQuantity, 1);
    check.onReceiveData(m2, TTTNPage::Row, &row);
    EXPECT_EQ(row.RealQuantity, 2);
    EXPECT_TRUE(row.fChecked);
    check.DeleteMark(row, 0);
    EXPECT_EQ(row.RealQuantity, 1);
    EXPECT_FALSE(row.fChecked);
    EXPECT_FALSE(row.Checked());
    EXPECT_EQ(row.Marks().size(), 2u);   // a listed mark stays, unchecked
    // A row without marks: its scanned marks are removed, and NewMarks alone
    // leaves its entered quantity to the operator.
    loose.RealQuantity = 2;
    check.onReceiveData(mark(KeyB, 7), TTTNPage::Row, &loose);
    check.DeleteMark(loose, 0);
    EXPECT_TRUE(loose.Marks().empty());
    EXPECT_EQ(loose.RealQuantity, 2);
    // Two scans and a deletion on the first row, then a scan and a deletion on the loose one: five
    // changes, five saves.
    EXPECT_EQ(saved.size(), 5u);
}

TEST_F(TTNMarkCheckTest, RepairDropsUnlistedMarksAndLaterCopies)
{
    const QString m1 = mark(KeyA, 1), m2 = mark(KeyA, 2), stray = mark(KeyA, 3);
    TEGAISRow &row = addRow(KeyA, 2, {"B:" + m1, "B:" + m2, stray});
    // The row now holds four marks: m1 and m2 in box "B", the stray, and a second m1 without a
    // box. The stored waybill lists just the first two.
    row.AppendMark(m1);
    row.RealQuantity = 3;
    TEGAISTTN stored;
    auto src = std::make_unique<TEGAISRow>();
    src->Identity = "1";
    src->AddMark(m1, false, DateTimeUtils::zeroDateTime(), "B");
    src->AddMark(m2, false, DateTimeUtils::zeroDateTime(), "B");
    stored.Rows.push_back(std::move(src));
    EXPECT_TRUE(TTTNMarkCheck::RepairMarks(ttn, stored));
    ASSERT_EQ(row.Marks().size(), 2u);
    EXPECT_EQ(row.Marks()[0]->Mark, m1);
    // The box shows which m1 survived: the earlier one, as the appended copy has none.
    EXPECT_EQ(row.Marks()[0]->BoxId, "B");
    EXPECT_EQ(row.Marks()[1]->Mark, m2);
    EXPECT_EQ(row.RealQuantity, 2);
    // A second run finds nothing to repair and reports no change.
    EXPECT_FALSE(TTTNMarkCheck::RepairMarks(ttn, stored));
}

TEST_F(TTNMarkCheckTest, TransfersCarryUnmarkedRowsWithTheirReceivedQuantity)
{
    addRow(KeyA, 2, {mark(KeyA, 1), mark(KeyA, 2)});
    EXPECT_EQ(BuildTTNTransferDoc(ttn), nullptr);
    TEGAISRow &entered = addRow(KeyB, 5);
    // An entered zero differs from no entry: this row goes into the document with 0, while the
    // next one, left untouched, goes with its waybill quantity of 4.
    entered.RealQuantity = 0;
    entered.ARegID = "FA";
    entered.BRegID = "FB";
    addRow(KeyB, 4);
    const auto doc = BuildTTNTransferDoc(ttn);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Rows.size(), 2u);
    EXPECT_EQ(doc->Rows[0]->Quantity, 0);
    EXPECT_EQ(doc->Rows[0]->BRegID, "FB");
    EXPECT_EQ(doc->Rows[0]->Product.AlcCod, alcOf(KeyB));
    EXPECT_EQ(doc->Rows[1]->Quantity, 4);
}

} // namespace
