/*
 * Checks the receipt XML that TKassaXMLDataModule writes and the reply and goods XML that it
 * reads. The fixture fills the global Options and one receipt of four rows, and the writer tests
 * turn that receipt into the older Cheque form or into ChequeV3. Each result is compared with a
 * golden file, with exact substrings or with the parsed tree. A test may then change the receipt
 * or Options and write again, so the order of steps inside a test matters. The parser tests feed
 * short XML texts to static methods and look at the out parameters.
 */
#include "catalog/check.h"
#include "catalog/kassaxmldatamodule.h"
#include "catalogtestsupport.h"
#include "core/xml/xmldocument.h"
#include "core/xml/xmlerror.h"
#include "egais/bindings/egaisnamespace.h"
#include "kit/xmlgolden.h"

#include <QStringList>

using catalogtest::money;

namespace {

class KassaXMLTest : public testing::Test {
protected:
    void SetUp() override
    {
        Options->SetKassaINN("7700000001");
        Options->SetKassaKPP("770001001");
        Options->SetKassaAdres("Москва, ул. Тестовая, 1");
        Options->SetKassaName("Магазин");
        check.FSRARID = "030000000001";
        check.Smena = 3;
        check.DocNumber = 7;
        check.FNSerialNumber = "9960440300000001";
        check.FRSerialNumber = "0001";
        // The seconds and milliseconds tell the two forms apart: the older one writes 2512241530
        // (day, month, two-digit year, hour, minute), ChequeV3 writes 2024-12-25T15:30:05.120.
        check.DocDate = QDateTime(QDate(2024, 12, 25), QTime(15, 30, 5, 120));
        // Of the four rows only the first and the last become bottles. The beer has no mark and is
        // not written as a bottle; the wine has none either, and only its Deleted flag keeps the
        // writers from raising an error.
        add("Водка", ptAlcohol, "22N00001XOPDM8J0PZ71A0B1C2D3E4F5G6H7I8J9K0L1M2N3O4P5Q6R7S8T9U0V1W2X3Y4Z5", "4600682000013",
            "123.45");
        add("Пиво", ptBeer, "", "4600682000020", "90");
        add("Вино", ptAlcohol, "", "", "500")->Deleted = true;
        add("Коньяк", ptAlcohol, "236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI", "4600682000014", "1250.5");
    }
    // The row goes into check.Rows at once; the returned pointer is there to change it afterwards,
    // as the wine row does.
    TCheckRow *add(const QString &name, TProductTypes type, const QString &mark, const QString &ean, const char *price)
    {
        auto *r = new TCheckRow;
        r->Product.ShortName = name;
        r->Product.SetProductType(type);
        r->AM = mark;
        r->Barcode = ean;
        r->SetPrice(money(price));
        check.Rows.emplace_back(r);
        return r;
    }
    // The names keep their prefixes and document order, so one list comparison checks prefix,
    // order and completeness together.
    static QStringList childNames(TXMLNode *node)
    {
        QStringList names;
        for (int i = 0; i < node->ChildCount(); ++i)
            names << node->Child(i)->NodeName();
        return names;
    }

    // Declared first, so it is constructed before the receipt and the module and destroyed after
    // them.
    catalogtest::OptionsScope settings;
    TCheck check;
    TKassaXMLDataModule xml;
};

TEST_F(KassaXMLTest, OldFormatReturn)
{
    // With no date argument the receipt's own DocDate is used. A return turns number 7 into 10007
    // and makes the prices negative.
    const QString text = xml.CreateCheck(check, true);
    kit::ExpectGolden("tests/catalog/golden/cheque_old.xml", text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());
    // The attribute order as written.
    EXPECT_TRUE(text.contains(R"(<Cheque inn="7700000001" kpp="770001001" kassa="9960440300000001" )"
                              R"(address="Москва, ул. Тестовая, 1" name="Магазин" datetime="2512241530" shift="3" )"
                              R"(number="10007">)"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(R"(<Bottle barcode="236303393456791018001T8ZIAKN6KGQFJQXBKMHBVGPAVHI" price="-1250.50"/>)"));
    EXPECT_TRUE(text.contains(R"(ean="4600682000013" price="-123.45")"));

    // An empty KPP drops the whole attribute. An empty FNSerialNumber gives kassa="1" here, while
    // ChequeV3 falls back to FRSerialNumber as it stands, 0001.
    Options->SetKassaKPP("");
    check.FNSerialNumber.clear();
    // The third argument replaces DocDate: 2 January 2025, 9:05 becomes 0201250905.
    const QString sale = xml.CreateCheck(check, false, QDateTime(QDate(2025, 1, 2), QTime(9, 5)));
    EXPECT_FALSE(sale.contains("kpp"));
    EXPECT_TRUE(sale.contains(R"(kassa="1")"));
    EXPECT_TRUE(sale.contains(R"(datetime="0201250905")"));
    EXPECT_TRUE(sale.contains(R"(number="7")"));
    EXPECT_TRUE(sale.contains(R"(price="123.45")"));
}

TEST_F(KassaXMLTest, ChequeV3Return)
{
    const QString text = xml.CreateNewCheck(check, true);
    kit::ExpectGolden("tests/catalog/golden/cheque_v3.xml", text.toUtf8());
    EXPECT_EQ(kit::XmllintErrors(text.toUtf8()), QString());

    TXMLDocument doc;
    doc.LoadFromXML(text, TXMLDocKind::Received);
    TXMLNode *root = doc.DocumentElement();
    EXPECT_EQ(root->NodeName(), "ns:Documents");
    EXPECT_EQ(root->NamespaceURI(), EgaisNamespace("WB_DOC_SINGLE_01"));
    EXPECT_EQ(root->Attribute("Version"), "1.0");
    EXPECT_EQ(childNames(root), QStringList({"ns:Owner", "ns:Document"}));
    // indexOf gives -1 for a missing declaration, so the rising chain that starts at xsi >= 0 also
    // proves that all five are present.
    const int xsi = text.indexOf("xmlns:xsi="), ns = text.indexOf("xmlns:ns="), ck = text.indexOf("xmlns:ck="),
              oref = text.indexOf("xmlns:oref="), pref = text.indexOf("xmlns:pref=");
    EXPECT_TRUE(xsi >= 0 && xsi < ns && ns < ck && ck < oref && oref < pref);

    TXMLNode *cheque = root->FindNode("Document", QString())->FindNode("ChequeV3", EgaisNamespace("WB_DOC_SINGLE_01"));
    ASSERT_TRUE(cheque);
    EXPECT_EQ(childNames(cheque), QStringList({"ck:Identity", "ck:Header", "ck:Content"}));
    const QString ckNs = EgaisNamespace("ChequeV3");
    // Identity keeps the plain number 7 even for a return; only Number in the header becomes
    // 10007.
    EXPECT_EQ(cheque->FindNode("Identity", ckNs)->Text(), "7");
    TXMLNode *header = cheque->FindNode("Header", ckNs);
    EXPECT_EQ(childNames(header), QStringList({"ck:Date", "ck:Kassa", "ck:Shift", "ck:Number", "ck:Type"}));
    EXPECT_EQ(header->FindNode("Date", ckNs)->Text(), "2024-12-25T15:30:05.120");
    EXPECT_EQ(header->FindNode("Number", ckNs)->Text(), "10007");
    EXPECT_EQ(header->FindNode("Type", ckNs)->Text(), "Возврат");
    TXMLNode *content = cheque->FindNode("Content", ckNs);
    ASSERT_EQ(content->ChildCount(), 2);
    TXMLNode *second = content->Child(1);
    EXPECT_EQ(second->NamespaceURI(), ckNs);
    // The first twelve digits, 460068200001, give 12 + 3 * 15 = 57, so the EAN-13 check digit is
    // 3. The first row's barcode ends in 3 and is written as it is; this row's ends in 4 and
    // thirteen zeros appear instead.
    EXPECT_EQ(second->FindNode("EAN", ckNs)->Text(), "0000000000000");
    // Here a return is told by Type, and the price stays positive, unlike the -1250.50 of the
    // older form.
    EXPECT_EQ(second->FindNode("Price", ckNs)->Text(), "1250.50");
    EXPECT_EQ(content->Child(0)->FindNode("EAN", ckNs)->Text(), "4600682000013");

    check.FNSerialNumber.clear();
    const QString sale = xml.CreateNewCheck(check, false);
    EXPECT_TRUE(sale.contains("<ck:Kassa>0001</ck:Kassa>"));
    EXPECT_TRUE(sale.contains("<ck:Type>Продажа</ck:Type>"));
}

TEST_F(KassaXMLTest, AnAlcoholRowWithoutMarkStopsBothWriters)
{
    // With the wine active again its empty mark must raise an error, while the equally unmarked
    // beer before it does not.
    check.Rows[2]->Deleted = false;
    for (bool v3 : {false, true}) {
        try {
            v3 ? xml.CreateNewCheck(check, false) : xml.CreateCheck(check, false);
            // FAIL returns from the test instead of throwing, so the handler below does not
            // swallow it.
            FAIL() << "no error";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "Ошибка формирования чека для отправки в ЕГАИС. Строка 2: Нет акцизной марки");
        }
    }
    // Only beer and other goods: no bottles at all.
    check.Rows.erase(check.Rows.begin() + 2, check.Rows.end());
    // The tail was erased first, while index 2 still pointed at the wine; removing the vodka now
    // leaves the beer alone.
    check.Rows.erase(check.Rows.begin());
    EXPECT_FALSE(xml.CreateCheck(check, false).contains("Bottle"));
    // The tag is left open in the search text so that both an empty and a self-closed element
    // match. Content is written even without bottles.
    EXPECT_TRUE(xml.CreateNewCheck(check, false).contains("<ck:Content"));
}

TEST_F(KassaXMLTest, Replies)
{
    QString url, sign;
    // The two elements stand side by side without a common root, and the blanks around the values
    // are trimmed.
    EXPECT_TRUE(TKassaXMLDataModule::GetCheckResult("<url> u </url><sign> s </sign>", url, sign));
    EXPECT_EQ(url, "u");
    EXPECT_EQ(sign, "s");
    // Both values are required: a url without a sign counts as no result.
    EXPECT_FALSE(TKassaXMLDataModule::GetCheckResult("<url>u</url>", url, sign));
    EXPECT_FALSE(TKassaXMLDataModule::GetCheckResult("", url, sign));

    QString error;
    // Three outcomes are kept apart: true with the text of the error element, false for
    // well-formed XML without one, and an exception for text that is not XML.
    EXPECT_TRUE(TKassaXMLDataModule::ParseResporseError("<A><error>Чек уже отправлен</error></A>", error));
    EXPECT_EQ(error, "Чек уже отправлен");
    EXPECT_FALSE(TKassaXMLDataModule::ParseResporseError("<A><url>u</url></A>", error));
    EXPECT_THROW(TKassaXMLDataModule::ParseResporseError("не XML", error), EXMLParseError);
    // No entity of the reply is expanded.
    EXPECT_THROW(TKassaXMLDataModule::ParseResporseError(
                     "<!DOCTYPE A [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><A><error>&e;</error></A>", error),
                 std::exception);

    check.Response = "<A><error>Ошибка УТМ</error></A>";
    EXPECT_TRUE(check.GetResponseError(error));
    EXPECT_EQ(error, "Ошибка УТМ");
    // An empty stored response means no error and must not raise.
    check.Response.clear();
    EXPECT_FALSE(check.GetResponseError(error));
}

TEST_F(KassaXMLTest, ShtrihGoodsAttributes)
{
    // One product collects the results of all six calls. Attributes 22, 23, 27 and 28 each set one
    // field, and 31 changes none of those checked. The last element carries attr_id 22 under
    // another name, so ProductVCode must still be 0123 afterwards.
    TProduct p;
    for (const char *xmlText : {"<goods_attr attr_id=\"22\">0123</goods_attr>", "<goods_attr attr_id=\"23\">0.5</goods_attr>",
                                "<goods_attr attr_id=\"27\">40</goods_attr>", "<goods_attr attr_id=\"28\">1</goods_attr>",
                                "<goods_attr attr_id=\"31\">x</goods_attr>", "<other attr_id=\"22\">no</other>"})
        TKassaXMLDataModule::ParseShtrihDopData(p, xmlText);
    EXPECT_EQ(p.ProductVCode, "0123");
    EXPECT_EQ(p.Capacity, "0.5");
    EXPECT_EQ(p.AlcVolume, "40");
    EXPECT_TRUE(p.FreePrice);
    TProduct marked;
    TKassaXMLDataModule::ParseShtrihDopData(marked, "<goods_attr attr_id=\"33\">1</goods_attr>");
    EXPECT_EQ(marked.ProductType(), ptAlcohol);
    TProduct beer;
    TKassaXMLDataModule::ParseShtrihDopData(beer, "<goods_attr attr_id=\"24\">1</goods_attr>");
    EXPECT_EQ(beer.ProductType(), ptBeer);
    EXPECT_THROW(TKassaXMLDataModule::ParseShtrihDopData(beer, "<goods_attr"), EXMLParseError);
}

} // namespace
