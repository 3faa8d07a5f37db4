/*
 * Checks the typed classes over a UPD invoice, on a root made by NewUPDRoot and on parsed text.
 * Single parts are created in a new tree when first asked for, while lists are views that show the
 * children of one name and add to them by Add or Insert. The position given to Insert counts the
 * children of all names, so it can differ from the index in the list.
 */
#include "core/xml/xmldocument.h"
#include "core/xml/xmlerror.h"
#include "edi/bindings/upd.h"
#include "kit/printers.h"

#include <gtest/gtest.h>

using namespace upd;

namespace {

std::unique_ptr<TXMLDocument> received(const QString &text)
{
    auto doc = std::make_unique<TXMLDocument>();
    doc->LoadFromXML(text, TXMLDocKind::Received);
    return doc;
}

} // namespace

TEST(UPDBindingTest, ANewRootIsOneEmptyFileElementAndFirstAccessDecidesTheOrder)
{
    auto root = NewUPDRoot();
    EXPECT_EQ(root->XML().trimmed(), "<Файл/>");
    EXPECT_EQ(root->Get_ИдФайл(), "");
    // Setting an empty value still creates the attribute. The getter cannot show this, as it
    // returns an empty string for a missing one too.
    root->Set_ВерсПрог("");
    EXPECT_TRUE(root->HasAttribute("ВерсПрог"));
    // This access creates the element, so it comes before СвУчДокОбор, which is touched later.
    IXMLФайл_Документ *doc = root->Get_Документ();
    EXPECT_EQ(root->Get_Документ(), doc);   // one element, one object
    root->Get_СвУчДокОбор()->Set_ИдОтпр("A");
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->Child(0)->NodeName(), "Документ");
    EXPECT_EQ(root->Child(1)->NodeName(), "СвУчДокОбор");
}

TEST(UPDBindingTest, ListsAreViewsOverTheirOwnChildrenAndInsertCountsAllChildren)
{
    auto root = NewUPDRoot();
    IXMLФайл_Документ_СвСчФакт *s = root->Get_Документ()->Get_СвСчФакт();
    // The touches below give ИспрСчФ, ДопСвФХЖ1, СвПрод. Inserting СвПокуп at 0 then moves each of
    // them on by one, which puts СвПрод at 3.
    s->Get_ИспрСчФ()->Set_НомИспрСчФ(3);
    s->Get_ДопСвФХЖ1()->Set_КурсВал("1");
    s->Get_СвПрод()->Add()->Set_КраткНазв("продавец");
    // Insert(0) puts the buyer first among all the children.
    s->Get_СвПокуп()->Insert(0)->Set_КраткНазв("покупатель");
    EXPECT_EQ(s->Child(0)->NodeName(), "СвПокуп");
    EXPECT_EQ(s->Child(3)->NodeName(), "СвПрод");   // appended after ДопСвФХЖ1
    EXPECT_EQ(s->Get_СвПрод()->Count(), 1);
    // Asking for a list creates no element, so it stays empty.
    EXPECT_EQ(s->Get_ГрузПолуч()->Count(), 0);
    EXPECT_EQ(s->Get_ИспрСчФ()->Attribute("НомИспрСчФ"), "3");
    EXPECT_EQ(s->Get_ИспрСчФ()->Get_НомИспрСчФ(), 3);
    EXPECT_THROW(s->Get_ГрузПолуч()->Get_Item(0), EXMLListIndexError);
}

TEST(UPDBindingTest, MarkValuesInsertAmongAllChildrenOfTheirGroup)
{
    auto root = NewUPDRoot();
    auto *group = root->Get_Документ()->Get_ТаблСчФакт()->Get_СведТов()->Add()->Get_ДопСведТов()->Get_НомСредИдентТов()->Add();
    group->Get_НомУпак()->Add("X");
    group->Get_КИЗ()->Add("A");
    group->Get_КИЗ()->Add("B");
    // The children are X, A, B at this point. Index 1 is the place right after X, so they become
    // X, C, A, B, and among the marks alone C has index 0.
    group->Get_КИЗ()->Insert(1, "C");
    auto *codes = group->Get_КИЗ();
    ASSERT_EQ(codes->Count(), 3);
    EXPECT_EQ(codes->Get_Item(0), "C");
    EXPECT_EQ(codes->Get_Item(1), "A");
    EXPECT_EQ(codes->Get_Item(2), "B");
    EXPECT_EQ(group->Child(0)->Text(), "X");
    EXPECT_EQ(group->Child(1)->Text(), "C");
    EXPECT_EQ(group->Get_НомУпак()->Count(), 1);
}

TEST(UPDBindingTest, ReadingAParsedFileChangesNothingAndTypesEveryPart)
{
    // СумНал contains a child with its own name, so the two levels must not be confused. The
    // second row carries a number that cannot be read.
    const QString text = "<Файл><Документ><СвСчФакт><СвПрод/><СвПрод/><СвПокуп/></СвСчФакт>"
                         "<ТаблСчФакт><СведТов НомСтр=\"7\"><СумНал><СумНал>5</СумНал></СумНал></СведТов>"
                         "<СведТов НомСтр=\"x\"/></ТаблСчФакт></Документ></Файл>";
    auto doc = received(text);
    IXMLФайл *root = GetUPDRoot(*doc);
    IXMLФайл_Документ_СвСчФакт *s = root->Get_Документ()->Get_СвСчФакт();
    EXPECT_EQ(s->Get_СвПрод()->Count(), 2);
    EXPECT_EQ(s->Get_СвПокуп()->Count(), 1);
    EXPECT_EQ(s->Get_ГрузПолуч()->Count(), 0);
    EXPECT_EQ(s->Get_НомерСчФ(), "");
    EXPECT_EQ(root->Get_СвУчДокОбор()->Get_ИдОтпр(), "");
    auto *rows = root->Get_Документ()->Get_ТаблСчФакт()->Get_СведТов();
    EXPECT_EQ(rows->Get_Item(0)->Get_НомСтр(), 7);
    EXPECT_EQ(rows->Get_Item(0)->Get_СумНал()->Get_СумНал(), "5");
    // The conversion happens when the value is asked for, so one bad row spoils neither the
    // loading nor the other rows.
    EXPECT_THROW(rows->Get_Item(1)->Get_НомСтр(), EXMLConversionError);
    // The reads of missing parts above must not have added elements.
    EXPECT_EQ(doc->XML(), text);
}

TEST(UPDBindingTest, AnotherRootFailsTheCast)
{
    auto doc = received("<Файл xmlns=\"urn:x\"/>");
    EXPECT_THROW(GetUPDRoot(*doc), EXMLInterfaceCastError);
    auto other = received("<Документ/>");
    EXPECT_THROW(GetUPDRoot(*other), EXMLInterfaceCastError);
}
