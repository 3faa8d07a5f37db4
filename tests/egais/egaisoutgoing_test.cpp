/*
 * Builds outgoing waybills and acceptance acts with TEGAISXMLDataModule and checks the resulting
 * text against golden files, namespaces and single elements. One waybill is also parsed back to
 * show that its rows, prices and marks survive the trip. Identifiers and the time would differ
 * from run to run, so the golden tests first replace the module's GUID source or clock. The act
 * tests also depend on stored options and on a deployment file, both prepared in a shared fixture.
 */
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "../egais/bindings/plainxml.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/xmlgolden.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString Owner = QStringLiteral("030000000001");

TEGAISContragent org(const QString &id, const QString &region = "22")
{
    TEGAISContragent c;
    c.ClientRegId = id;
    c.FullName = "ООО «Участник " + id + "»";
    c.INN = "2200000001";
    c.KPP = "220001001";
    c.AdresCountry = "643";
    c.AdresRegionCode = region;
    c.AdresDescription = "Адрес " + id;
    return c;
}

// Returns a new waybill on every call, so a test may alter its rows or parties without affecting
// the next one.
std::unique_ptr<TEGAISTTN> outgoing()
{
    auto ttn = std::make_unique<TEGAISTTN>();
    ttn->DocType = 14;
    ttn->DocNum = "ТН-1";
    ttn->DocDate = QDateTime(QDate(2024, 2, 29), QTime(9, 0));
    ttn->Type_ = "WBReturnFromMe";
    ttn->Notes = "Возврат";
    ttn->Shipper = org(Owner);
    ttn->Consignee = org("010000000001");
    ttn->TRANSPORT_TYPE = "car";
    // CreateTTN4 leaves out the row with quantity 0. The other two keep identities 1 and 3 instead
    // of being renumbered, so the numbers still match the source rows.
    const double quantities[] = {2, 0, 1.5};
    const char *prices[] = {"99.9", "1", "150"};
    for (int i = 0; i < 3; ++i) {
        auto row = std::make_unique<TEGAISRow>();
        row->Identity = QString::number(i + 1);
        row->Quantity = quantities[i];
        row->Price = Currency::fromString(prices[i]);
        row->Product.FullName = "Вино " + QString::number(i);
        row->Product.AlcCod = "AC" + QString::number(i);
        row->Product.Producer = org("PR" + QString::number(i));
        row->ARegID = "FA-" + row->Identity;
        row->BRegID = "FB-" + row->Identity;
        ttn->Rows.push_back(std::move(row));
    }
    ttn->Rows[0]->AddMark("M1", false, QDateTime(), "BOX1");
    ttn->Rows[0]->AddMark("M2", false, QDateTime(), "BOX2");
    return ttn;
}

TEST(CreateTTN4, PositionsNumbersMarksAndIdentity)
{
    TEGAISXMLDataModule module;
    int n = 0;
    // The counter is captured by reference, so the first document gets a GUID ending in 1 and the
    // second one ending in 2. That makes the golden comparison repeatable and still lets the test
    // see that a new GUID is asked for.
    module.SetGUIDSource([&n] { return QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(++n); });
    auto ttn = outgoing();
    const QString text = module.CreateTTN4(Owner, *ttn);
    kit::ExpectGolden(QStringLiteral("tests/egais/golden/createttn4.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // Three identities are expected: the document's own GUID and one for each of the two written
    // positions.
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "wb:Identity"), QStringList(3, EgaisNamespace("TTNSingle_v4")));
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "ce:amc"), QStringList(2, EgaisNamespace("CommonV3")));
    EXPECT_EQ(text.count("<wb:Position>"), 2);
    EXPECT_TRUE(text.contains("<wb:Identity>3</wb:Identity>"));
    EXPECT_FALSE(text.contains("boxnumber"));
    // Neither the type nor the unit is set in outgoing(), so both values come from defaults.
    EXPECT_TRUE(text.contains("<pref:Type>АП</pref:Type>"));
    EXPECT_TRUE(text.contains("<pref:UnitType>Packed</pref:UnitType>"));
    const QString second = module.CreateTTN4(Owner, *ttn);
    EXPECT_NE(second, text);
    // Putting the first GUID back must restore the first text exactly, so nothing else may vary
    // between two builds of the same waybill.
    EXPECT_EQ(QString(second).replace("00000000002}", "00000000001}"), text);

    // Round trip: read back as an outgoing waybill.
    TEGAISTTN back;
    back.DocType = 14;
    back.Adres = "/opt/in/WayBill_v4";
    back.XML = text;
    back.Parse();
    ASSERT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Rows[1]->Identity, "3");
    EXPECT_EQ(back.Rows[1]->Quantity, 1.5);
    EXPECT_EQ(back.Rows[0]->Price, Currency::fromString("99.9"));
    EXPECT_EQ(back.Rows[0]->BRegID, "FB-1");
    EXPECT_EQ(back.Rows[0]->Marks().size(), 2u);
    EXPECT_EQ(back.Shipper.ClientRegId, Owner);
    EXPECT_EQ(back.DocNum, "ТН-1");
}

TEST(CreateTTN4, DefaultIdentityIsABracedGUID)
{
    TEGAISXMLDataModule module;
    auto ttn = outgoing();
    const QRegularExpression re("<wb:Identity>(\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\})</wb:Identity>",
                                QRegularExpression::CaseInsensitiveOption);
    const auto a = re.match(module.CreateTTN4(Owner, *ttn)), b = re.match(module.CreateTTN4(Owner, *ttn));
    ASSERT_TRUE(a.hasMatch());
    ASSERT_TRUE(b.hasMatch());
    // 32 hex digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(a.captured(1).size(), 38);
    EXPECT_NE(a.captured(1), b.captured(1));
}

TEST(CreateTTN4, ConsigneeWithoutRegionIsRefused)
{
    TEGAISXMLDataModule module;
    auto ttn = outgoing();
    // The region code is required of the consignee alone; the error message ends with that party's
    // ClientRegId so the user knows which entry to refresh.
    ttn->Consignee.AdresRegionCode.clear();
    try {
        module.CreateTTN4(Owner, *ttn);
        FAIL();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Ошибка формирования информации о партнере. Запросите обновление справочника. Код партнера: 010000000001");
    }
    // As shipper the same organisation goes without its region code.
    ttn = outgoing();
    ttn->Shipper.AdresRegionCode.clear();
    // A missing region must not leave an empty element behind.
    EXPECT_FALSE(module.CreateTTN4(Owner, *ttn).contains("<oref:RegionCode></oref:RegionCode>"));
}

TEST(CreateTTN4, ShortNameFromTheFullName)
{
    TEGAISXMLDataModule module;
    auto ttn = outgoing();
    ttn->Rows.resize(1);
    // The cut at 64 counts characters, not bytes: this letter takes two bytes in UTF-8, so a byte
    // limit would keep only 32 of them.
    ttn->Rows[0]->Product.FullName = QString(100, QChar(0x0416));
    const QString text = module.CreateTTN4(Owner, *ttn);
    EXPECT_TRUE(text.contains("<pref:ShortName>" + QString(64, QChar(0x0416)) + "</pref:ShortName>"));
}

TEST(NumberForms, Q4AndF4)
{
    // Both forms round to four decimals, but q4 drops trailing zeros and f4 keeps them: 1.25 gives
    // "1.25" and "1.2500", while 1.23456 gives "1.2346" in both.
    const struct {
        double value;
        const char *q4;
        const char *f4;
    } cases[] = {{2, "2", "2.0000"},          {1.23456, "1.2346", "1.2346"}, {0.12344, "0.1234", "0.1234"},
                 {0.04, "0.04", "0.0400"},    {1.25, "1.25", "1.2500"},      {5, "5", "5.0000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TEGAISXMLDataModule::QuantityQ4(c.value), c.q4) << c.value;
        EXPECT_EQ(TEGAISXMLDataModule::QuantityF4(c.value), c.f4) << c.value;
    }
}

TEST(SetTTNXMLDate, ChangesOnlyTheTwoDates)
{
    TEGAISXMLDataModule module;
    module.SetGUIDSource([] { return QStringLiteral("{00000000-0000-0000-0000-000000000001}"); });
    auto ttn = outgoing();
    const QString built = module.CreateTTN4(Owner, *ttn);
    QString text = built;
    module.SetTTNXMLDate(QDateTime(QDate(2024, 3, 5), QTime(8, 0)), text);
    EXPECT_EQ(QString(text).replace("2024-03-05", "2024-02-29"), built);
    // The count is needed as well: had no date changed, the replacement above would do nothing and
    // the comparison would still pass.
    EXPECT_EQ(text.count("2024-03-05"), 2);
}

// Prepares an act for two rows of quantity 3, each with one checked mark (A1, A2) and one
// unchecked (B1, B2). RealQuantity is left unset, so a test introduces a difference by assigning
// it.
class ActTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::writeFile(settings.filePath("deployment.ini"), "[LINKS]\nProgramSite=https://example.org\n");
        TDeployment::SetFileName(settings.filePath("deployment.ini"));
        settings.options().SetLastActNumber(16);
        module.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        ttn.RegID = "TEST-TTN-0000000001";
        ttn.Notes = "Акт";
        for (int i = 0; i < 2; ++i) {
            ttn.Rows.push_back(std::make_unique<TEGAISRow>());
            TEGAISRow &row = *ttn.Rows.back();
            row.Identity = QString::number(i + 1);
            row.BRegID = "FB-" + row.Identity;
            row.Quantity = 3;
            row.AddMark("A" + row.Identity, true, QDateTime(), "");
            row.AddMark("B" + row.Identity, false, QDateTime(), "");
        }
    }
    // The deployment file name is set through a static call and outlives the test, so it is
    // cleared here, while the settings scope that supplied the path still exists.
    void TearDown() override { TDeployment::SetFileName(QString()); }

    kit::SettingsScope settings;
    TEGAISXMLDataModule module;
    TEGAISTTN ttn;
};

TEST_F(ActTest, DifferencesListTheUncheckedMarks)
{
    ttn.Rows[0]->RealQuantity = 1;
    ttn.Rows[1]->RealQuantity = 0;
    const QString text = module.CreateTTNAct4(Owner, ttn, true);
    kit::ExpectGolden(QStringLiteral("tests/egais/golden/createttnact4_differences.xml"), text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "wa:Header"), QStringList(EgaisNamespace("ActTTNSingle_v4")));
    // Three of the four marks are listed. The first row, with 1 confirmed, gives its unchecked B1;
    // the second, with 0 confirmed, gives both A2 and B2, even though A2 is checked.
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "ce:amc"), QStringList(3, EgaisNamespace("CommonV3")));
    EXPECT_TRUE(text.contains("<wa:ACTNUMBER>17</wa:ACTNUMBER>"));
    EXPECT_TRUE(text.contains("<wa:Note>Акт (МИРВАЛТ:ЕГАИС https://example.org)</wa:Note>"));
    // The act takes the stored number plus one, 16 + 1 = 17, but building it does not advance the
    // counter.
    EXPECT_EQ(settings.options().LastActNumber(), 16);
}

TEST_F(ActTest, AcceptanceAndRejectionHaveNoContent)
{
    // No row has a RealQuantity yet, so the act is a plain acceptance; the unchecked marks alone
    // do not turn it into one with differences.
    const QString accepted = module.CreateTTNAct4(Owner, ttn, true);
    EXPECT_TRUE(accepted.contains("<wa:IsAccept>Accepted</wa:IsAccept>"));
    EXPECT_TRUE(accepted.contains("<wa:ChangeOwnership>IsChange</wa:ChangeOwnership>"));
    // A rejection covers the whole waybill, so even a row with a differing count adds no content.
    ttn.Rows[0]->RealQuantity = 1;
    const QString rejected = module.CreateTTNAct4(Owner, ttn, false);
    EXPECT_TRUE(rejected.contains("<wa:IsAccept>Rejected</wa:IsAccept>"));
    EXPECT_TRUE(rejected.contains("<wa:ChangeOwnership>NotChange</wa:ChangeOwnership>"));
    for (const QString &t : {accepted, rejected})
        EXPECT_FALSE(t.contains("Content"));
}

TEST_F(ActTest, DraughtQuantitiesKeepFourDecimals)
{
    // Code 261 makes the first row unmarked, so its A1 and B1 stay out of the act. The single mark
    // counted below comes from the second row.
    ttn.Rows[0]->Product.ProductVCode = "261";
    ttn.Rows[0]->RealQuantity = 0.04;
    ttn.Rows[1]->RealQuantity = 1.25;
    const QString text = module.CreateTTNAct4(Owner, ttn, true);
    EXPECT_TRUE(text.contains("<wa:RealQuantity>0.04</wa:RealQuantity>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<wa:RealQuantity>1.25</wa:RealQuantity>"));
    EXPECT_EQ(text.count("<ce:amc"), 1);   // the beer row lists none
}

} // namespace
