// Waybills, notices and acts of formats 1 to 3; the resend request and the
// unanswered-waybills reply.
#include "core/settings/deployment.h"
#include "core/settings/options.h"
#include "egais/bindings/clientref.h"
#include "egais/bindings/egaisnamespace.h"
#include "egais/egaisdocs.h"
#include "egais/egaisxmldatamodule.h"

#include "../egais/bindings/plainxml.h"
#include "egaisfixture.h"
#include "kit/files.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Used both as the sender passed to the Create methods and as the shipper in outgoing(), so a
// round trip can compare the two.
const QString Owner = QStringLiteral("030000000001");

using egaistest::fixture;

// The id is repeated in the name and the address, which shows at once when two parties have been
// swapped. The region code is filled because formats 2 and 3 refuse a consignee without one.
TEGAISContragent org(const QString &id)
{
    TEGAISContragent c;
    c.ClientRegId = id;
    c.FullName = "ООО «Участник " + id + "»";
    c.INN = "2200000001";
    c.KPP = "220001001";
    c.AdresCountry = "643";
    c.AdresRegionCode = "22";
    c.AdresDescription = "Адрес " + id;
    return c;
}

// Builds the waybill that every CreateTTN test starts from. Each row probes something: the first
// carries two marks from different boxes, the second has quantity 0, and the third has more
// decimals than the formats keep. ShortName is left empty on purpose of the format 1 and 2
// comparison, and LoadPoint is not set.
std::unique_ptr<TEGAISTTN> outgoing()
{
    auto ttn = std::make_unique<TEGAISTTN>();
    ttn->DocType = 14;
    ttn->DocNum = "ТН-1";
    ttn->DocDate = QDateTime(QDate(2024, 2, 29), QTime(9, 0));
    ttn->Type_ = "WBReturnFromMe";
    ttn->UnitType = "Packed";
    ttn->Notes = "Возврат";
    ttn->Shipper = org(Owner);
    ttn->Consignee = org("010000000001");
    const double quantities[] = {2, 0, 1.23456};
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

TEST(CreateTTN123, GoldenFilesAndRoundTrips)
{
    // Format 3 drops the row with quantity 0, hence two positions instead of three. Formats 1 and
    // 2 write it.
    const struct {
        int format;
        const char *golden;
        const char *adres;
        size_t positions;
    } cases[] = {{1, "createttn1.xml", "/opt/in/WayBill", 3},
                 {2, "createttn2.xml", "/opt/in/WayBill_v2", 3},
                 {3, "createttn3.xml", "/opt/in/WayBill_v3", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        TEGAISXMLDataModule module;
        // A fixed GUID keeps the output identical from run to run; a fresh one could never match a
        // golden file.
        module.SetGUIDSource([] { return QStringLiteral("{00000000-0000-0000-0000-000000000001}"); });
        auto ttn = outgoing();
        const QString text = c.format == 1 ? module.CreateTTN(Owner, *ttn)
                             : c.format == 2 ? module.CreateTTN2(Owner, *ttn)
                                             : module.CreateTTN3(Owner, *ttn);
        kit::ExpectGolden(QStringLiteral("tests/egais/golden/") + c.golden, text.toUtf8());
        EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());

        // The text is read back through Parse, with the address telling it which format to expect.
        // UnitType is set beforehand because format 1 does not store it per product, so the reader
        // takes the waybill's own value.
        TEGAISTTN back;
        back.DocType = 14;
        back.Adres = c.adres;
        back.UnitType = "Packed";
        back.XML = text;
        back.Parse();
        EXPECT_EQ(back.FormatVersion(), c.format);
        EXPECT_EQ(back.DocNum, "ТН-1");
        // The source time was 9:00, but the document carries just a date, so midnight comes back.
        EXPECT_EQ(back.DocDate, QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        EXPECT_EQ(back.Shipper.ClientRegId, Owner);
        EXPECT_EQ(back.Consignee.AdresDescription, "Адрес 010000000001");
        // The source waybill has no load point; the shipper's address stands in for it.
        EXPECT_EQ(back.LoadPoint, "Адрес " + Owner);
        ASSERT_EQ(back.Rows.size(), c.positions);
        const TEGAISRow &first = *back.Rows[0], &last = *back.Rows.back();
        EXPECT_EQ(first.Price, Currency::fromString("99.9"));
        EXPECT_EQ(first.ARegID, "FA-1");
        EXPECT_EQ(first.Product.AlcCod, "AC0");
        EXPECT_EQ(first.Product.Producer.ClientRegId, "PR0");
        EXPECT_EQ(first.Product.UnitType, "Packed");   // format 1: the waybill's; 2, 3: written so
        // The last row keeps its identity 3 in format 3 as well: leaving out the empty row does
        // not renumber those after it.
        EXPECT_EQ(last.Identity, "3");
        EXPECT_EQ(last.Quantity, 1.2346);
        // Quantities are rounded to four decimals, so 1.23456 comes back as 1.2346. The sum is 2 *
        // 99.9 + 1.2346 * 150 = 199.8 + 185.19 = 384.99. The row with quantity 0 adds nothing, so
        // the sum is the same whether or not the format writes it.
        EXPECT_EQ(back.DocSumma, Currency::fromString("199.8") + Currency::fromDouble(1.2346 * 150));
        EXPECT_EQ(first.Marks().size(), c.format == 3 ? 2u : 0u);
        EXPECT_EQ(first.BRegID, c.format == 3 ? "FB-1" : "");   // formats 1 and 2 read no Form B id
    }
}

TEST(CreateTTN123, FormatOneLeavesAnEmptyShortNameOutAndTheConsigneeRegionIsChecked)
{
    TEGAISXMLDataModule module;
    auto ttn = outgoing();
    // With no short name given, format 1 omits the element, while format 2 fills it from the full
    // name.
    EXPECT_FALSE(module.CreateTTN(Owner, *ttn).contains("ShortName"));
    EXPECT_TRUE(module.CreateTTN2(Owner, *ttn).contains("<pref:ShortName>Вино 0</pref:ShortName>"));
    // The search text occurs in both the opening and the closing tag, so one element counts as
    // two. That is why the count falls by 2 once the consignee's region is gone.
    const qsizetype regions = module.CreateTTN(Owner, *ttn).count("RegionCode>");
    ttn->Consignee.AdresRegionCode.clear();
    EXPECT_THROW(module.CreateTTN2(Owner, *ttn), std::runtime_error);
    EXPECT_THROW(module.CreateTTN3(Owner, *ttn), std::runtime_error);
    // Format 1 refuses nothing: the element is left out.
    EXPECT_EQ(module.CreateTTN(Owner, *ttn).count("RegionCode>"), regions - 2);
}

// A received format-1 waybill under the sender's own prefixes.
QString waybill1()
{
    return QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:w=\"%2\" xmlns:o=\"%3\" xmlns:p=\"%4\"><e:Owner><e:FSRAR_ID>X</e:FSRAR_ID>"
                          "</e:Owner><e:Document><e:WayBill><w:Header><w:NUMBER>N-7</w:NUMBER><w:Date>2024-03-05</w:Date>"
                          "<w:Shipper><o:ClientRegId>SH</o:ClientRegId><o:KPP>K1</o:KPP><o:address><o:RegionCode>77</o:RegionCode>"
                          "</o:address></w:Shipper><w:Consignee><o:ClientRegId>CO</o:ClientRegId></w:Consignee></w:Header><w:Content>"
                          "<w:Position><w:Identity>1</w:Identity><w:Product><p:AlcCode>AC</p:AlcCode><p:Importer><o:ClientRegId>IM"
                          "</o:ClientRegId></p:Importer></w:Product><w:Price>2.5</w:Price><w:Quantity>4</w:Quantity>"
                          "<w:InformA><p:RegId>FA-9</p:RegId></w:InformA></w:Position></w:Content></e:WayBill></e:Document></e:Documents>")
        .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("TTNSingle"), EgaisNamespace("ClientRef"), EgaisNamespace("ProductRef"));
}

TEST(ParseTTN12, ReceivedUnderForeignPrefixesReadsAndStaysUnchanged)
{
    // Elements have to be found by namespace, since the prefixes e, w, o and p differ from the
    // ones this program writes. Parsing must also leave XML as received, without rewriting it
    // under other prefixes. The sum comes from the rows: 2.5 * 4 = 10.
    TEGAISTTN one;
    one.Adres = "opt/out/WayBill/3";
    one.XML = waybill1();
    one.Parse();
    EXPECT_EQ(one.XML, waybill1());
    EXPECT_EQ(one.DocNum, "N-7");
    EXPECT_EQ(one.Shipper.ClientRegId, "SH");
    EXPECT_EQ(one.Shipper.KPP, "K1");
    EXPECT_EQ(one.Shipper.AdresRegionCode, "77");
    EXPECT_EQ(one.Consignee.ClientRegId, "CO");
    ASSERT_EQ(one.Rows.size(), 1u);
    EXPECT_EQ(one.Rows[0]->ARegID, "FA-9");
    EXPECT_EQ(one.Rows[0]->Product.Importer.ClientRegId, "IM");
    EXPECT_EQ(one.DocSumma, Currency::fromUnits(10));
    EXPECT_TRUE(one.Rows[0]->Product.UnitType.isEmpty());   // the waybill's own is empty

    // The same checks for format 2, with the quantity and price read from a fixture whose
    // placeholders have been replaced by namespaces.
    const QString text = fixture("waybill_v2.xml");
    TEGAISTTN two;
    two.Adres = "opt/out/WayBill_v2/4";
    two.XML = text;
    two.Parse();
    EXPECT_EQ(two.XML, text);
    EXPECT_EQ(two.DocNum, "17");
    EXPECT_EQ(two.UnLoadPoint, "Магазин");
    ASSERT_EQ(two.Rows.size(), 1u);
    EXPECT_EQ(two.Rows[0]->ARegID, "FA-1");
    EXPECT_EQ(two.Rows[0]->Price, Currency::fromString("350.5"));
    EXPECT_EQ(two.Rows[0]->Quantity, 12);
}

TEST(ParseInformB, FormatOneNoticeAndTheHistory)
{
    const QString text = QStringLiteral("<e:Documents xmlns:e=\"%1\" xmlns:b=\"%2\" xmlns:o=\"%3\"><e:Document><e:TTNInformBReg><b:Header>"
                                        "<b:WBRegId>TTN-5</b:WBRegId><b:WBDate>2024-03-05</b:WBDate><b:WBNUMBER>5</b:WBNUMBER><b:Shipper>"
                                        "<o:ClientRegId>SH</o:ClientRegId></b:Shipper></b:Header><b:Content><b:Position><b:Identity>1"
                                        "</b:Identity><b:InformBRegId>FB-1</b:InformBRegId></b:Position><b:Position><b:Identity>2"
                                        "</b:Identity><b:InformBRegId>FB-2</b:InformBRegId></b:Position></b:Content></e:TTNInformBReg>"
                                        "</e:Document></e:Documents>")
                             .arg(EgaisNamespace("WB_DOC_SINGLE_01"), EgaisNamespace("TTNInformBReg"), EgaisNamespace("ClientRef"));
    // In format 1 the notice keeps its registration id, number and shipper in the header and one
    // Form B id per position; Identity ties each id to a waybill row.
    TEGAISInformB notice;
    notice.DocType = 8;
    notice.Adres = "opt/out/FORMBREGINFO/2";
    notice.XML = text;
    notice.Parse();
    EXPECT_EQ(notice.XML, text);
    EXPECT_EQ(notice.RegID, "TTN-5");
    EXPECT_EQ(notice.DocNum, "5");
    EXPECT_EQ(notice.Shipper.ClientRegId, "SH");
    ASSERT_EQ(notice.Rows.size(), 2u);
    EXPECT_EQ(notice.Rows[1]->Identity, "2");
    EXPECT_EQ(notice.Rows[1]->BRegID, "FB-2");

    // The history reply is read by calling the module directly on a plain TEGAISDOC, and its RegID
    // is filled from the XML.
    TEGAISDOC history;
    history.XML = fixture("ttnhistoryf2reg.xml");
    TEGAISXMLDataModule().ParseTTNHistoryF2Reg(history);
    EXPECT_EQ(history.RegID, "TTN-3");
}

// Shared setup for the acts of formats 1 to 3: a registered waybill with three rows of quantity 6,
// each holding one checked mark (A) and one unchecked mark (B). Clock, last act number and program
// site are fixed, so the acts can be compared with golden files. Tests change RealQuantity on
// single rows and call build() for the format they need.
class Acts123 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The site address ends up in the act's note. The file has to exist before SetFileName
        // points to it.
        kit::writeFile(settings.filePath("deployment.ini"), "[LINKS]\nProgramSite=https://example.org\n");
        TDeployment::SetFileName(settings.filePath("deployment.ini"));
        // Acts take the next number, so every act built here is number 17.
        settings.options().SetLastActNumber(16);
        module.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        ttn.RegID = "TEST-TTN-0000000001";
        ttn.Notes = "Акт";
        for (int i = 0; i < 3; ++i) {
            ttn.Rows.push_back(std::make_unique<TEGAISRow>());
            TEGAISRow &row = *ttn.Rows.back();
            row.Identity = QString::number(i + 1);
            row.BRegID = "FB-" + row.Identity;
            row.Quantity = 6;
            row.AddMark("A" + row.Identity, true, QDateTime(), "");
            row.AddMark("B" + row.Identity, false, QDateTime(), "");
        }
    }
    // The deployment file name is static and would otherwise outlive the test, leaving later ones
    // with a path into this test's settings folder.
    void TearDown() override { TDeployment::SetFileName(QString()); }

    QString build(int format, bool accept)
    {
        switch (format) {
        case 1: return module.CreateTTNAct(Owner, ttn, accept);
        case 2: return module.CreateTTNAct2(Owner, ttn, accept);
        default: return module.CreateTTNAct3(Owner, ttn, accept);
        }
    }

    // Declared first and therefore destroyed last, so the settings are still there while the
    // module and the waybill go away.
    kit::SettingsScope settings;
    TEGAISXMLDataModule module;
    TEGAISTTN ttn;
};

TEST_F(Acts123, DifferencesGoldenFiles)
{
    // Row 1 is left untouched and must be reported with its full quantity of 6. Row 2 has 5 of 6,
    // and row 3 checks that a small fraction such as 0.04 is neither rounded away nor taken for
    // zero.
    ttn.Rows[1]->RealQuantity = 5;
    ttn.Rows[2]->RealQuantity = 0.04;
    // All three rows appear in the act, changed or not. In format 3 the changed rows 2 and 3 each
    // contribute their unchecked mark, B2 and B3, which makes two ce:amc elements; row 1 is
    // unchanged and adds none.
    for (int format : {1, 2, 3}) {
        SCOPED_TRACE(format);
        const QString text = build(format, true);
        kit::ExpectGolden(QStringLiteral("tests/egais/golden/createttnact%1_differences.xml").arg(format), text.toUtf8());
        EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
        // Opening and closing tags both match, so the count is halved.
        EXPECT_EQ(text.count("Position>") / 2, 3);
        EXPECT_TRUE(text.contains("RealQuantity>0.04<"));
        EXPECT_TRUE(text.contains("RealQuantity>6<"));
        EXPECT_EQ(text.count("ACTNUMBER>17<"), 1);
        EXPECT_FALSE(text.contains("ChangeOwnership"));
        // Marks only in format 3: the unchecked ones of the changed rows.
        EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "ce:amc"), QStringList(format == 3 ? 2 : 0, EgaisNamespace("CommonV3")));
    }
    EXPECT_EQ(plainxml::NamespacesOf(build(1, true).toUtf8(), "wa:Header"), QStringList(EgaisNamespace("ActTTNSingle")));
    // The suffix after the user's note differs between formats 1 and 2, so the two cannot share
    // one string.
    EXPECT_TRUE(build(1, true).contains("<wa:Note>Акт (через МИРВАЛТ:ЕГАИС https://example.org)</wa:Note>"));
    EXPECT_TRUE(build(2, true).contains("<wa:Note>Акт (МИРВАЛТ:ЕГАИС https://example.org)</wa:Note>"));
    // Building an act reads the last number but does not advance it. Several acts have been built
    // by now and the setting is still 16, so storing 17 is left to the caller.
    EXPECT_EQ(settings.options().LastActNumber(), 16);
}

TEST_F(Acts123, AcceptAndRejectByFormat)
{
    // Format 1 has no separate status for differences: an act with changes still says Accepted and
    // just lists positions. Format 2 says Differences instead. A rejection ignores changed
    // quantities in every format and lists no positions.
    const struct {
        int format;
        bool accept, changes;
        const char *isAccept;
        bool content;
    } cases[] = {{1, true, true, "Accepted", true},    {1, true, false, "Accepted", true},  {1, false, true, "Rejected", true},
                 {2, true, true, "Differences", true}, {2, true, false, "Accepted", false}, {2, false, true, "Rejected", false},
                 {3, true, false, "Accepted", false},  {3, false, true, "Rejected", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << c.accept << c.changes);
        // A RealQuantity of -1 means that nothing was entered, so the row counts as unchanged. It
        // has to be set back explicitly because all cases share one waybill.
        ttn.Rows[0]->RealQuantity = c.changes ? 5 : -1;
        const QString text = build(c.format, c.accept);
        EXPECT_TRUE(text.contains(QStringLiteral("IsAccept>%1<").arg(c.isAccept)));
        EXPECT_EQ(text.contains("Content"), c.content);   // format 1 keeps its template's
        EXPECT_EQ(text.contains("Position"), c.accept && c.changes);
    }
}

TEST_F(Acts123, ReadBackThroughParse)
{
    ttn.Rows[0]->RealQuantity = 5;
    // The empty first entry lets the format number serve directly as the index.
    const char *adres[] = {"", "/opt/in/WayBillAct", "/opt/in/WayBillAct_v2", "/opt/in/WayBillAct_v3"};
    for (int format : {1, 2, 3}) {
        SCOPED_TRACE(format);
        TEGAISWayBillAct act;
        act.DocType = 1;
        act.Adres = adres[format];
        act.XML = build(format, true);
        act.Parse();
        EXPECT_EQ(act.OwnerRegId, Owner);
        EXPECT_EQ(act.RegID, "TEST-TTN-0000000001");
        // A format 1 act with changes reads back as Accepted, so its status alone does not reveal
        // that quantities differed.
        EXPECT_EQ(act.Status, format == 1 ? "Accepted" : "Differences");
        EXPECT_EQ(act.DocNum, "17");
        EXPECT_EQ(act.DocDate, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    }
    // An act from the other side goes through the same Parse, though its address is an opt/out one
    // with a trailing number.
    TEGAISWayBillAct received;
    received.Adres = "opt/out/WayBillAct_v2/5";
    received.XML = fixture("waybillact_v2.xml");
    received.Parse();
    EXPECT_EQ(received.Status, "Differences");
    EXPECT_EQ(received.Note, "Акт");
}

TEST(CreateResendDoc, SkeletonFilledInPlace)
{
    TEGAISXMLDataModule module;
    TEGAISTTN ttn;
    // The angle brackets check escaping: pasted in raw, they would break the XML around the value.
    ttn.RegID = "TTN-<1>";
    const QString text = module.CreateResendDoc(Owner, ttn);
    kit::ExpectGolden(QStringLiteral("tests/egais/golden/createresenddoc.xml"), text.toUtf8());
    // Two matches are the two tags of a single element, so the owner is filled into the existing
    // one and not added as a second.
    EXPECT_EQ(text.count("FSRAR_ID>"), 2);
    EXPECT_EQ(plainxml::NamespacesOf(text.toUtf8(), "qp:Value"), QStringList(EgaisNamespace("QueryParameters")));
    EXPECT_TRUE(text.contains("<qp:Value>TTN-&lt;1&gt;</qp:Value>"));
}

TEST(ParseReplyNATTN, EntriesReplaceTheList)
{
    TEGAISXMLDataModule module;
    TEGAISDOC reply;
    reply.XML = fixture("replynoanswerttn.xml");
    TEGAISDOCList list;
    // The list starts with one waybill to tell replacing from appending: three entries in the
    // reply must give a size of 3, not 4.
    list.push_back(std::make_unique<TEGAISTTN>());
    EXPECT_TRUE(module.ParseReplyNATTN(reply, list));
    ASSERT_EQ(list.size(), 3u);
    const auto &last = dynamic_cast<const TEGAISTTN &>(*list[2]);
    EXPECT_EQ(last.RegID, "TTN-3");
    EXPECT_EQ(last.DocNum, "3");
    EXPECT_EQ(last.DocDate, QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    reply.XML = QStringLiteral("<ns:Documents xmlns:ns=\"%1\"><ns:Document><ns:ReplyNoAnswerTTN/></ns:Document></ns:Documents>")
                    .arg(EgaisNamespace("WB_DOC_SINGLE_01"));
    // A reply with no entries is a valid answer. It returns true and empties the list, so waybills
    // from the previous reply do not linger.
    EXPECT_TRUE(module.ParseReplyNATTN(reply, list));
    EXPECT_TRUE(list.empty());
}

} // namespace

namespace {

TEST(ParseContragentEx, ReadsTheEightValuesOfTheExtendedRecord)
{
    auto record = NewXMLDocumentRoot<TXMLOrgInfoEx_oref>("Client", Egais("ClientRef"));
    record->Set_ClientRegId("ID");
    record->Set_FullName("Полное");
    record->Set_ShortName("Краткое");
    record->Set_INN("1");
    record->Set_KPP("2");
    record->Get_address()->Set_Country("643");
    record->Get_address()->Set_RegionCode("22");
    record->Get_address()->Set_description("Адрес");
    record->Set_State("Active");
    TEGAISContragent c;
    // Set in advance to show that the reader leaves the kind alone, as this record has nothing to
    // derive it from.
    c.ContragentType = TContragentType::FO;
    TEGAISXMLDataModule().ParseContragentEx(c, record.get());
    EXPECT_EQ(QStringList({c.ClientRegId, c.FullName, c.ShortName, c.INN, c.KPP, c.AdresCountry, c.AdresRegionCode, c.AdresDescription}),
              QStringList({"ID", "Полное", "Краткое", "1", "2", "643", "22", "Адрес"}));
    EXPECT_EQ(c.ContragentType, TContragentType::FO);   // the format-1 block has no kind
    // The record does hold the state Active, but it is not among the eight values that are read.
    EXPECT_TRUE(c.State.isEmpty());
}

} // namespace
