/*
 * Checks the mapping between a TRestDoc waybill and two XML forms: CreateUPD writes a UPD,
 * ParseUPD reads one back, and ParseTORG12 reads the other form. The writing tests compare exact
 * text, so the fixture pins the clock and the tests pass a fixed identifier. The reading tests
 * wrap small row and party fragments with upd() or torg12() and look at what lands in the
 * document. They also hold the failure contract: a parser throws a typed XML error, and rows added
 * before the throw can stay in the document.
 */
#include "backoffice/restdoc.h"
#include "core/datetimeutils.h"
#include "core/xml/xmlerror.h"
#include "edi/updmapping.h"
#include "edi/waybillvalues.h"
#include "kit/printers.h"
#include "kit/settingsscope.h"
#include "kit/xmlgolden.h"

#include <gtest/gtest.h>

namespace {

// Passed to CreateUPD wherever its output is compared with fixed text, since a call without it
// makes a new identifier.
const char *const Guid = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// An organisation: OrgType 0, with a KPP and a full address. The quotes in its name must be
// escaped when they land in an XML attribute.
TEDIUserInfo seller()
{
    TEDIUserInfo r;
    r.EDIID = "A1";
    r.OrgType = 0;
    r.name = "ООО \"Ромашка\"";
    r.inn = "7700000001";
    r.kpp = "770001001";
    r.zip = "101000";
    r.state = "77";
    r.city = "Москва";
    r.street = "Тверская";
    r.house = "1";
    r.LastName = "Петров";
    r.FirstName = "Пётр";
    r.MiddleName = "Петрович";
    r.position = "Директор";
    return r;
}

// An entrepreneur: OrgType 1, with no KPP and no address. The name field differs from the three
// personal names, so the round trip shows which of them is read back.
TEDIUserInfo buyer()
{
    TEDIUserInfo r;
    r.EDIID = "B2";
    r.OrgType = 1;
    r.name = "ИП Иванов";
    r.inn = "500000000002";
    r.LastName = "Иванов";
    r.FirstName = "Иван";
    r.MiddleName = "Иванович";
    return r;
}

void addRow(TRestDoc &doc, const QString &name, double quantity, const char *price)
{
    auto row = std::make_unique<TRestDocRow>();
    row->Product.ShortName = name;
    row->Quantity = quantity;
    // The price arrives as text and becomes Currency directly, not by way of a double literal such
    // as 99.9.
    row->PriceZak = Currency::fromString(price);
    doc.Rows.push_back(std::move(row));
}

void waybill(TRestDoc &doc)
{
    doc.TTNNumber = "Т-15";
    // TTNDate, DocDate and the pinned clock fall on 4, 5 and 6 March, so the output shows which
    // one was used: the file identifier carries 20240305, which is DocDate.
    doc.TTNDate = QDateTime(QDate(2024, 3, 4), QTime(0, 0));
    doc.DocDate = QDateTime(QDate(2024, 3, 5), QTime(12, 0));
    addRow(doc, "Молоко", 2.5, "99.9");
    // The quotes and the ampersand need XML escaping, and the check mark U+2713 has no place in
    // cp1251, so the writer must carry it in some other form for it to read back.
    addRow(doc, QString::fromUtf8("Сыр \"Д&Б\" \u2713"), 3, "10");
}

// A UPD of the given goods rows and participants.
QString upd(const QString &rows, const QString &parties =
                                     "<СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО Поставщик\" ИННЮЛ=\"7700000001\" КПП=\"1\"/></ИдСв></СвПрод>"
                                     "<СвПокуп><ИдСв><СвЮЛУч НаимОрг=\"ООО Мы\" ИННЮЛ=\"5000000002\"/></ИдСв></СвПокуп>")
{
    // The text is already decoded when it reaches ParseUPD, whatever encoding the prolog names.
    // Number 77, the date 01.02.2024 and the ids S-ID and R-ID are fixed here, and other tests
    // expect them.
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл=\"x\" ВерсФорм=\"5.01\">"
           "<СвУчДокОбор ИдОтпр=\"S-ID\" ИдПол=\"R-ID\"/><Документ КНД=\"1115131\">"
           "<СвСчФакт НомерСчФ=\"77\" ДатаСчФ=\"01.02.2024\">" +
           parties + "</СвСчФакт><ТаблСчФакт>" + rows + "</ТаблСчФакт></Документ></Файл>";
}

} // namespace

class UPDMappingTest : public testing::Test {
protected:
    // The golden file is compared byte for byte, so the current time must be the same on each run.
    void SetUp() override { DateTimeUtils::SetTestNow(QDateTime(QDate(2024, 3, 6), QTime(14, 5, 9))); }
    // A null time replaces the pinned one, so 6 March does not leak into later tests of the same
    // program.
    void TearDown() override { DateTimeUtils::SetTestNow(QDateTime()); }
    kit::SettingsScope settings;
};

TEST_F(UPDMappingTest, CreateUPDGivesTheGoldenFile)
{
    TRestDoc doc;
    waybill(doc);
    QString fileID;
    const QString text = CreateUPD(doc, seller(), buyer(), fileID, Guid);
    // The identifier is built from a prefix, the seller's EDIID, the buyer's EDIID, DocDate as
    // yyyyMMdd and the identifier passed in. CreateUPD hands it back through fileID.
    EXPECT_EQ(fileID, QStringLiteral("ON_NSCHFDOPPRMARK_A1_B2_20240305_") + Guid);
    const QByteArray bytes = UPDTextToBytes(text);
    kit::ExpectGolden(QStringLiteral("tests/edi/golden/upd_create.xml"), bytes);
    EXPECT_EQ(kit::XmllintErrors(bytes), QString());
    // Decoding with iconv instead of Qt shows that the bytes really are in the encoding the prolog
    // declares.
    EXPECT_TRUE(kit::IconvToUtf8(bytes, "cp1251").startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл ИдФайл="));
    // A new identifier each time without an injected one.
    QString a, b;
    CreateUPD(doc, seller(), buyer(), a);
    CreateUPD(doc, seller(), buyer(), b);
    EXPECT_NE(a, b);
    // A generated identifier has the same length as the fixed one, 36 characters with hyphens, so
    // the two names are equally long though their ends differ.
    EXPECT_EQ(a.size(), fileID.size());
}

TEST_F(UPDMappingTest, WhatIsWrittenReadsBack)
{
    TRestDoc doc;
    waybill(doc);
    QString fileID;
    TEDIUserInfo s = seller();
    s.OrgType = 2;   // the signer is an entrepreneur, the seller block an organisation
    const QString text = CreateUPD(doc, s, buyer(), fileID, Guid);
    // OrgType 2 changes the signer alone: the seller is still written as СвЮЛУч, while the signer
    // becomes ИП with the same INN.
    EXPECT_TRUE(text.contains("<СвПрод КраткНазв=\"ООО &quot;Ромашка&quot;\"><ИдСв><СвЮЛУч "));
    EXPECT_TRUE(text.contains("<Подписант ОблПолн=\"0\" Статус=\"1\" ОснПолн=\"Должностные обязанности\"><ИП ИННФЛ=\"7700000001\">"));
    EXPECT_FALSE(text.contains("<СвПокуп КраткНазв=\"ИП Иванов\"><ИдСв><СвИП ИННФЛ=\"500000000002\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\" "
                               "Отчество=\"Иванович\"/></СвИП></ИдСв><Адрес"));

    TRestDoc back;
    // The text goes through real cp1251 bytes and back before it is parsed, so characters lost in
    // the encoding step would show in the values below.
    ParseUPD(QString::fromUtf8(kit::IconvToUtf8(UPDTextToBytes(text), "cp1251")), back);
    EXPECT_EQ(back.TTNNumber, "Т-15");
    EXPECT_EQ(back.TTNDate, doc.TTNDate);
    EXPECT_EQ(back.supplier.INN, "7700000001");
    EXPECT_EQ(back.supplier.KPP, "770001001");
    EXPECT_EQ(back.supplier.ShortName, "ООО \"Ромашка\"");
    EXPECT_EQ(back.recipient.INN, "500000000002");
    // For an entrepreneur the name is put together from ФИО, so the short name "ИП Иванов" does
    // not come back.
    EXPECT_EQ(back.recipient.ShortName, "Иванов Иван Иванович");
    // Five address parts are joined by four blanks, and the blanks stay when the parts are empty.
    // An element without an address therefore gives four blanks, not an empty string.
    EXPECT_EQ(back.LoadPoint, "    ");   // ГрузОт carries only ОнЖе
    EXPECT_EQ(back.UnLoadPoint, "    ");
    // ASSERT stops the test here, so the indexing below cannot run past the end of a shorter list.
    ASSERT_EQ(back.Rows.size(), 2u);
    EXPECT_EQ(back.Rows[0]->Product.ShortName, "Молоко");
    EXPECT_EQ(back.Rows[0]->Quantity, 2.5);
    EXPECT_EQ(back.Rows[0]->PriceZak, Currency::fromString("99.9"));
    EXPECT_EQ(back.Rows[1]->Product.ShortName, QString::fromUtf8("Сыр \"Д&Б\" \u2713"));
    EXPECT_EQ(back.Rows[1]->PriceZak, Currency::fromString("10"));
}

TEST_F(UPDMappingTest, AWaybillWithoutRowsHasOnlyZeroTotals)
{
    TRestDoc doc;
    TEDIUserInfo b = buyer();
    QString fileID;
    const QString text = CreateUPD(doc, seller(), b, fileID, Guid);
    // With no rows the table still holds its totals element, and zero is written as "0" without
    // decimals.
    EXPECT_TRUE(text.contains("<ТаблСчФакт><ВсегоОпл СтТовБезНДСВсего=\"0\" СтТовУчНалВсего=\"0\"><СумНалВсего><СумНал>0"
                              "</СумНал></СумНалВсего></ВсегоОпл></ТаблСчФакт>"));
    // TTNDate was never set; the attribute is written empty, not left out.
    EXPECT_TRUE(text.contains("ДатаСчФ=\"\""));
}

TEST_F(UPDMappingTest, ThePriceComesFromTheRowTotalWheneverThereIsOne)
{
    struct Case {
        const char *attrs;
        double quantity;
        const char *price;
    };
    // The row total divided by the quantity wins over ЦенаТов: 1000 / 3 gives 333.3333 at four
    // decimals, not 400, and 249.75 / 2.5 gives 99.9. With no total, or with a missing quantity
    // that reads as 0, ЦенаТов is taken, which also avoids dividing by zero. Text that is no
    // number reads as 0 and does not throw.
    const Case cases[] = {
        {"КолТов=\"3\" ЦенаТов=\"400\" СтТовУчНал=\"1000\"", 3, "333.3333"},
        {"КолТов=\"3\" ЦенаТов=\"400\"", 3, "400"},
        {"ЦенаТов=\"400\" СтТовУчНал=\"1000\"", 0, "400"},
        {"КолТов=\"abc\" ЦенаТов=\"x\"", 0, "0"},
        {"КолТов=\"2.5\" СтТовУчНал=\"249.75\"", 2.5, "99.9"},
    };
    for (const Case &c : cases) {
        TRestDoc doc;
        ParseUPD(upd(QStringLiteral("<СведТов НаимТов=\"Т\" %1/>").arg(QString::fromUtf8(c.attrs))), doc);
        ASSERT_EQ(doc.Rows.size(), 1u) << c.attrs;
        EXPECT_EQ(doc.Rows[0]->Quantity, c.quantity) << c.attrs;
        EXPECT_EQ(doc.Rows[0]->PriceZak, Currency::fromString(c.price)) << c.attrs;
    }
}

TEST_F(UPDMappingTest, MarksComeBoxesThenCodesThenTheTransportPackage)
{
    TRestDoc doc;
    // In the file the КИЗ codes stand before НомУпак, yet the box U1 has to come out first. The
    // second group repeats K1 and adds the transport package T1 as an attribute.
    ParseUPD(upd("<СведТов НаимТов=\"Т\" КолТов=\"1\"><ДопСведТов>"
                 "<НомСредИдентТов><КИЗ>K1</КИЗ><КИЗ>K2</КИЗ><НомУпак>U1</НомУпак></НомСредИдентТов>"
                 "<НомСредИдентТов ИдентТрансУпак=\"T1\"><КИЗ>K1</КИЗ></НомСредИдентТов>"
                 "</ДопСведТов></СведТов>"),
             doc);
    ASSERT_EQ(doc.Rows.size(), 1u);
    const auto &marks = doc.Rows[0]->Marks;
    ASSERT_EQ(marks.size(), 4u);   // K1 twice is one mark
    EXPECT_EQ(marks[0].Mark, "U1");
    EXPECT_EQ(marks[1].Mark, "K1");
    EXPECT_EQ(marks[2].Mark, "K2");
    EXPECT_EQ(marks[3].Mark, "T1");
    // Reading a mark from the file does not count as checking it.
    EXPECT_FALSE(marks[0].Checked);
}

TEST_F(UPDMappingTest, PartiesAddressesAndNamesReadAsTheFileGivesThem)
{
    TRestDoc doc;
    // These values are set before parsing to show that ParseUPD leaves a field alone when the file
    // has nothing for it: there is no ГрузОт, and СвИП gives no KPP.
    doc.LoadPoint = "прежняя";
    doc.recipient.KPP = "оставить";
    // The name is escaped twice. The XML parser removes one layer and leaves a literal quot
    // entity, which the mapping must turn into a quote itself.
    ParseUPD(upd("", "<СвПрод><ИдСв><СвЮЛУч НаимОрг=\"ООО &amp;quot;Кавычки&amp;quot;\" ИННЮЛ=\"1\" КПП=\"2\"/></ИдСв></СвПрод>"
                     "<ГрузПолуч><Адрес><АдрРФ Индекс=\"101000\" Город=\"Москва\"/></Адрес></ГрузПолуч>"
                     "<СвПокуп><ИдСв><СвИП ИННФЛ=\"500\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\"/></СвИП></ИдСв></СвПокуп>"),
             doc);
    // The sender's id goes to the supplier and the receiver's id to the recipient.
    EXPECT_EQ(doc.supplier.EDI_ID, "S-ID");
    EXPECT_EQ(doc.recipient.EDI_ID, "R-ID");
    EXPECT_EQ(doc.TTNNumber, "77");
    EXPECT_EQ(doc.TTNDate.date(), QDate(2024, 2, 1));
    EXPECT_EQ(doc.supplier.ShortName, "ООО \"Кавычки\"");
    // The blank before the missing Отчество is kept, so the name ends in a blank.
    EXPECT_EQ(doc.recipient.ShortName, "Иванов Иван ");
    EXPECT_EQ(doc.recipient.INN, "500");
    EXPECT_EQ(doc.recipient.KPP, "оставить");
    // The same five-part join as in the round trip: one blank between index and city, then three
    // for the empty parts, four in total.
    EXPECT_EQ(doc.UnLoadPoint, "101000 Москва   ");
    EXPECT_EQ(doc.LoadPoint, "прежняя");   // no ГрузОт
}

TEST_F(UPDMappingTest, AFileWithoutSellerOrBuyerOrNotXMLFails)
{
    TRestDoc doc;
    // The four causes have their own error types: a missing seller or buyer block is an index
    // error, an unclosed tag a parse error, and a root in a foreign namespace a cast error. A bare
    // root fails here, whereas ParseTORG12 accepts one.
    EXPECT_THROW(ParseUPD(upd("", "<СвПокуп/>"), doc), EXMLListIndexError);
    EXPECT_THROW(ParseUPD(upd("", "<СвПрод/>"), doc), EXMLListIndexError);
    EXPECT_THROW(ParseUPD("<Файл>", doc), EXMLParseError);
    EXPECT_THROW(ParseUPD("<Файл xmlns=\"urn:x\"/>", doc), EXMLInterfaceCastError);
    EXPECT_THROW(ParseUPD("<Файл/>", doc), EXMLListIndexError);   // root only
}

TEST_F(UPDMappingTest, NumbersFollowTheFilePatterns)
{
    EXPECT_EQ(edimap::MoneyText(Currency::fromString("249.75")), "249.75");
    EXPECT_EQ(edimap::MoneyText(Currency::fromString("99.9000")), "99.9");
    // Money has two decimals with trailing zeros dropped, and a half goes up: 0.005 becomes 0.01.
    EXPECT_EQ(edimap::MoneyText(Currency::fromString("0.005")), "0.01");
    EXPECT_EQ(edimap::MoneyText(Currency()), "0");
    EXPECT_EQ(edimap::QuantityText(2.5), "2.5");
    EXPECT_EQ(edimap::QuantityText(3), "3");
    // Quantities have three decimals: 0.0005 goes up to 0.001, while 1.2344 goes down to 1.234.
    EXPECT_EQ(edimap::QuantityText(0.0005), "0.001");
    EXPECT_EQ(edimap::QuantityText(1.2344), "1.234");
    // Division keeps four decimals and sends ties to the even digit, unlike MoneyText: 0.00005
    // becomes 0, and 0.00015 becomes 0.0002.
    EXPECT_EQ(edimap::DividedPrice(Currency::fromString("0.0005"), 10), Currency());
    EXPECT_EQ(edimap::DividedPrice(Currency::fromString("0.0015"), 10), Currency::fromString("0.0002"));
    EXPECT_EQ(edimap::DividedPrice(Currency::fromString("600"), 12), Currency::fromString("50"));
}

namespace {

// Parties go into СодФХЖ1 and goods into СодФХЖ2. Both may be empty, and the ids S and R, the
// number and the date stay fixed.
QString torg12(const QString &rows, const QString &parties = QString())
{
    return "<Файл><СвУчДокОбор ИдОтпр=\"S\" ИдПол=\"R\"/><Документ><СвДокПТПрКроме><СвДокПТПр>"
           "<ИдентДок НомДокПТ=\"ТН-9\" ДатаДокПТ=\"07.03.2024\"/><СодФХЖ1>" +
           parties + "</СодФХЖ1></СвДокПТПр><СодФХЖ2>" + rows + "</СодФХЖ2></СвДокПТПрКроме></Документ></Файл>";
}

} // namespace

TEST_F(UPDMappingTest, ATORG12GivesItsPartiesPointsAndRows)
{
    TRestDoc doc;
    doc.recipient.KPP = "оставить";
    // The three rows cover the price rule: 600 / 12 = 50 beats Цена 60; 0.0005 / 10 rounds to zero
    // and is kept, without falling back to Цена 1; a count of 0 takes Цена 7.5. The closing Всего
    // must not be read as a fourth row.
    ParseTORG12(torg12("<СвТов НаимТов=\"Вода\" КолМест=\"12\" Цена=\"60\" СтУчНДС=\"600\"/>"
                       "<СвТов НаимТов=\"Сок\" КолМест=\"10\" Цена=\"1\" СтУчНДС=\"0.0005\"/>"
                       "<СвТов НаимТов=\"Лёд\" КолМест=\"0\" Цена=\"7.5\" СтУчНДС=\"100\"/><Всего/>",
                       "<ГрузОтпр><Адрес><АдрИнф АдрТекст=\"Склад 1\"/></Адрес></ГрузОтпр>"
                       "<ГрузПолуч><Адрес><АдрРФ Город=\"Москва\"/></Адрес></ГрузПолуч>"
                       "<Продавец><ИдСв><СвОрг><СвЮЛ НаимОрг=\"ООО &amp;quot;Т&amp;quot;\" ИННЮЛ=\"0077\" КПП=\"12\"/>"
                       "</СвОрг></ИдСв></Продавец>"
                       "<Покупатель><ИдСв><СвИП ИННФЛ=\"500\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\"/></СвИП>"
                       "<СвОрг><СвЮЛ НаимОрг=\"не то\"/></СвОрг></ИдСв></Покупатель>"),
                doc);
    EXPECT_EQ(doc.supplier.EDI_ID, "S");
    EXPECT_EQ(doc.recipient.EDI_ID, "R");
    EXPECT_EQ(doc.TTNNumber, "ТН-9");
    EXPECT_EQ(doc.TTNDate.date(), QDate(2024, 3, 7));
    EXPECT_EQ(doc.supplier.ShortName, "ООО \"Т\"");
    // The INN is handled as text, so its leading zeros survive.
    EXPECT_EQ(doc.supplier.INN, "0077");
    EXPECT_EQ(doc.supplier.KPP, "12");
    EXPECT_EQ(doc.recipient.ShortName, "Иванов Иван ");   // the proprietor wins
    EXPECT_EQ(doc.recipient.INN, "500");
    EXPECT_EQ(doc.recipient.KPP, "оставить");
    // A point is taken from the free text of АдрИнф; unlike in ParseUPD, АдрРФ is not joined into
    // one.
    EXPECT_EQ(doc.LoadPoint, "Склад 1");
    EXPECT_EQ(doc.UnLoadPoint, "");   // a Russian address gives no point
    ASSERT_EQ(doc.Rows.size(), 3u);
    EXPECT_EQ(doc.Rows[0]->Quantity, 12);
    EXPECT_EQ(doc.Rows[0]->PriceZak, Currency::fromString("50"));
    EXPECT_EQ(doc.Rows[1]->PriceZak, Currency());   // 0.00005: ties to even
    EXPECT_EQ(doc.Rows[2]->PriceZak, Currency::fromString("7.5"));
    EXPECT_TRUE(doc.Rows[0]->Marks.empty());
}

TEST_F(UPDMappingTest, ATORG12RowWithoutAWholePlaceCountFailsAfterTheRowsBefore)
{
    TRestDoc doc;
    EXPECT_THROW(ParseTORG12(torg12("<СвТов КолМест=\"1\"/><СвТов КолМест=\"\"/>"), doc), EXMLConversionError);
    // The row is added before its count is converted, so the failing second row is in the list as
    // well as the good first one.
    EXPECT_EQ(doc.Rows.size(), 2u);   // the caller discards the waybill
    TRestDoc other;
    // An absent, an empty and a fractional КолМест all fail, where ParseUPD reads a bad quantity
    // as 0.
    EXPECT_THROW(ParseTORG12(torg12("<СвТов/>"), other), EXMLConversionError);
    EXPECT_THROW(ParseTORG12(torg12("<СвТов КолМест=\"1.5\"/>"), other), EXMLConversionError);
    EXPECT_THROW(ParseTORG12("<Файл xmlns=\"urn:t\"/>", other), EXMLInterfaceCastError);
    TRestDoc bare;
    ParseTORG12("<Файл/>", bare);   // root only: empty texts, no rows
    EXPECT_EQ(bare.TTNNumber, "");
    EXPECT_TRUE(bare.Rows.empty());
}
