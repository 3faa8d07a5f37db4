/*
 * Checks the typed classes laid over a TORG-12 XML tree, once on a received text and once on a
 * tree built from nothing. Getters lead from the root to nested elements, lists and attributes,
 * and an absent part answers with an empty string or a zero count instead of a null pointer. In a
 * received document such reads must leave the text as it was, while in a built one the first
 * access to a part decides its place.
 */
#include "core/xml/xmldocument.h"
#include "core/xml/xmlerror.h"
#include "edi/bindings/torg12.h"
#include "kit/printers.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace torg12;

namespace {

// Has no declaration and no white space between elements, so the whole text can be compared with
// the document after reading. It holds the awkward cases on purpose: leading zeros, a repeated
// СвБанк, two Основание separated by Покупатель, and rows without attributes.
const QString Full =
    "<Файл ИдФайл=\"f\"><СвУчДокОбор ИдОтпр=\"S\" ИдПол=\"R\"/><Документ><СвДокПТПрКроме><СвДокПТПр>"
    "<ИдентДок НомДокПТ=\"12\" ДатаДокПТ=\"05.03.2024\"/><СодФХЖ1>"
    "<ГрузОтпр><Адрес><АдрРФ Индекс=\"010\"/></Адрес></ГрузОтпр>"
    "<Продавец><ИдСв><СвОрг><СвЮЛ НаимОрг=\"ООО\" ИННЮЛ=\"007\" КПП=\"1\"/></СвОрг></ИдСв>"
    "<БанкРекв><СвБанк БИК=\"044\"/><СвБанк БИК=\"055\"/></БанкРекв></Продавец>"
    "<Основание НомОсн=\"1\"/><Покупатель><ИдСв><СвОрг><СвЮЛ НаимОрг=\"ООО\" ИННЮЛ=\"007\" КПП=\"1\"/></СвОрг></ИдСв>"
    "</Покупатель><Основание НомОсн=\"2\"/>"
    "<ИнфПолФХЖ1 ИдФайлИнфПол=\"i\"><ТекстИнф Идентиф=\"a\"/><ТекстИнф Идентиф=\"b\"/></ИнфПолФХЖ1>"
    "</СодФХЖ1></СвДокПТПр><СодФХЖ2><СвТов НомТов=\"1\" КолМест=\"2\"><ИнфПолФХЖ2 Значен=\"v\"/></СвТов>"
    "<СвТов/><СвТов/><Всего СтУчНДСВс=\"10\"/></СодФХЖ2></СвДокПТПрКроме>"
    "<Подписант ОблПолн=\"0\"><ИП ИННФЛ=\"5\"><ФИО Фамилия=\"И\"/></ИП></Подписант></Документ></Файл>";

// The caller keeps the document for as long as it uses the raw node pointers taken from it.
std::unique_ptr<TXMLDocument> received(const QString &text)
{
    auto doc = std::make_unique<TXMLDocument>();
    doc->LoadFromXML(text, TXMLDocKind::Received);
    return doc;
}

} // namespace

TEST(TORG12BindingTest, TheWholeTreeReadsThroughItsOwnClasses)
{
    auto doc = received(Full);
    IXMLФайл *root = GetTORG12Root(*doc);
    EXPECT_EQ(root->Get_СвУчДокОбор()->Get_ИдОтпр(), "S");
    auto *d = root->Get_Документ()->Get_СвДокПТПрКроме()->Get_СвДокПТПр();
    EXPECT_EQ(d->Get_ИдентДок()->Get_НомДокПТ(), "12");
    auto *parties = d->Get_СодФХЖ1();
    EXPECT_EQ(parties->Get_Основание()->Count(), 2);
    // In the text the second Основание stands after Покупатель. The list gathers children by name,
    // so it is still the item with index 1.
    EXPECT_EQ(parties->Get_Основание()->Get_Item(1)->Get_НомОсн(), "2");
    EXPECT_EQ(parties->Get_ИнфПолФХЖ1()->Count(), 2);
    EXPECT_EQ(parties->Get_ИнфПолФХЖ1()->Get_ТекстИнф(1)->Get_Идентиф(), "b");
    EXPECT_EQ(parties->Get_ИнфПолФХЖ1()->Get_ИдФайлИнфПол(), "i");

    // Seller and buyer: the same content, each through its own role's classes.
    auto *seller = parties->Get_Продавец()->Get_ИдСв()->Get_СвОрг()->Get_СвЮЛ();
    auto *buyer = parties->Get_Покупатель()->Get_ИдСв()->Get_СвОрг()->Get_СвЮЛ();
    // Read as text, so the leading zeros survive.
    EXPECT_EQ(seller->Get_ИННЮЛ(), "007");
    EXPECT_EQ(buyer->Get_ИННЮЛ(), "007");
    // Checked when the test is compiled: mixing up the two roles is a type error, even though
    // their content is the same.
    static_assert(!std::is_same_v<decltype(seller), decltype(buyer)>);
    // The same distinction has to hold at run time for the class of the node itself.
    EXPECT_TRUE(XmlIsA<TXMLФайл_Документ_СвДокПТПрКроме_СвДокПТПр_СодФХЖ1_Продавец_ИдСв_СвОрг_СвЮЛ>(seller));
    EXPECT_FALSE(XmlIsA<TXMLФайл_Документ_СвДокПТПрКроме_СвДокПТПр_СодФХЖ1_Покупатель_ИдСв_СвОрг_СвЮЛ>(seller));
    EXPECT_EQ(parties->Get_Продавец()->Get_БанкРекв()->Get_СвБанк()->Get_БИК(), "044");   // the first of two
    // The seller has no СвИП at all, yet the chain goes on through it and ends in an empty string.
    EXPECT_EQ(parties->Get_Продавец()->Get_ИдСв()->Get_СвИП()->Get_ФИО()->Get_Фамилия(), "");
    EXPECT_EQ(parties->Get_ГрузОтпр()->Get_Адрес()->Get_АдрРФ()->Get_Индекс(), "010");
    EXPECT_EQ(parties->Get_ГрузОтпр()->Get_Адрес()->Get_АдрИнф()->Get_АдрТекст(), "");
    EXPECT_EQ(parties->Get_Перевозчик()->Get_Контакт()->Get_Тлф(), "");

    auto *table = root->Get_Документ()->Get_СвДокПТПрКроме()->Get_СодФХЖ2();
    ASSERT_EQ(table->Get_СвТов()->Count(), 3);   // Всего is no item
    auto *row = table->Get_СвТов()->Get_Item(0);
    EXPECT_EQ(row->Get_НомТов(), 1);
    EXPECT_EQ(row->Get_КолМест(), 2);
    // Count of a row gives its ИнфПолФХЖ2 children, and this row has one.
    EXPECT_EQ(row->Count(), 1);
    EXPECT_EQ(row->Get_ИнфПолФХЖ2(0)->Get_Значен(), "v");
    // The row with index 1 has no attributes. A missing number throws, whereas a missing text
    // reads as empty.
    EXPECT_THROW(table->Get_СвТов()->Get_Item(1)->Get_КолМест(), EXMLConversionError);
    EXPECT_EQ(table->Get_Всего()->Get_СтУчНДСВс(), "10");
    EXPECT_EQ(root->Get_Документ()->Get_Подписант()->Get_Item(0)->Get_ИП()->Get_ФИО()->Get_Фамилия(), "И");
    EXPECT_EQ(root->Get_Документ()->Get_СодФХЖ3()->Get_ТранНакл()->Count(), 0);
    EXPECT_EQ(doc->XML(), Full);   // reading changed nothing
}

TEST(TORG12BindingTest, ABuiltRootGrowsInTheOrderOfFirstTouch)
{
    TXMLDocument doc;
    doc.Clear();
    // Nothing was loaded, so the root element has to come from this call.
    IXMLФайл *root = GetTORG12Root(doc);
    auto *parties = root->Get_Документ()->Get_СвДокПТПрКроме()->Get_СвДокПТПр()->Get_СодФХЖ1();
    parties->Get_Продавец()->Get_Адрес()->Set_КодГАР("g");
    parties->Get_Основание()->Add()->Set_НомОсн("1");
    // The index counts all the children, not just those of this name. Продавец was touched first
    // and stood at 0, so the new element goes before it and the order becomes Основание, Продавец,
    // Основание.
    parties->Get_Основание()->Insert(0)->Set_НомОсн("0");
    EXPECT_EQ(parties->Child(0)->NodeName(), "Основание");
    EXPECT_EQ(parties->Get_Основание()->Get_Item(0)->Get_НомОсн(), "0");
    EXPECT_EQ(parties->Get_Продавец()->Get_Адрес()->Get_КодГАР(), "g");
    // Signers form a list, so one has to be added before its parts can be filled in.
    auto *signer = root->Get_Документ()->Get_Подписант()->Add();
    signer->Get_ЮЛ()->Get_ФИО()->Set_Имя("Пётр");
    EXPECT_EQ(root->Get_Документ()->Get_Подписант()->Count(), 1);
}

TEST(TORG12BindingTest, ANamespacedOrOtherRootFailsTheCast)
{
    // The local name is right here, but the namespace alone makes it a different element.
    auto ns = received("<Файл xmlns=\"urn:torg\"/>");
    EXPECT_THROW(GetTORG12Root(*ns), EXMLInterfaceCastError);
    auto other = received("<Документ/>");
    EXPECT_THROW(GetTORG12Root(*other), EXMLInterfaceCastError);
}
