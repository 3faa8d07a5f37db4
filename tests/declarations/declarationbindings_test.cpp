#include "declarations/_0607_12o.h"
#include "declarations/import_contr.h"
#include "declarations/import_decl_12.h"
#include "kit/printers.h"

#include <gtest/gtest.h>

TEST(DeclarationBindings, NewRootsAreBareElements)
{
    EXPECT_EQ(decl::import_contr::NewImportContrRoot()->XML(), QStringLiteral("<Справочники/>"));
    EXPECT_EQ(decl::import_decl_12::NewImportDecl12Root()->XML(), QStringLiteral("<Файл/>"));
    EXPECT_EQ(decl::_0607_12o::NewDeclaration12Root()->XML(), QStringLiteral("<Файл/>"));
}

TEST(DeclarationBindings, TheDeclarationWritesItsTypedValuesAndChildrenInOrder)
{
    using namespace decl::_0607_12o;
    auto root = NewDeclaration12Root();
    auto *volume = root->Get_Документ()->Get_ОбъемОборота()->Add();
    volume->Set_НаличиеОборота(false);
    volume->Get_АдрОрг()->Set_Район(QString());
    auto *kind = volume->Get_Оборот()->Add();
    kind->Set_ПN(1);
    EXPECT_EQ(kind->Count(), 0);   // its attributes are no items
    kind->Add()->Set_ИдПроизвИмп(0);
    auto *ref = root->Get_Справочники()->Get_ПроизводителиИмпортеры()->Add();
    ref->Set_ИДПроизвИмп(5);
    root->Get_Документ()->Get_Организация()->Get_ОтветЛицо()->Get_Руководитель()->Set_Фамилия(QStringLiteral("Иванов"));
    EXPECT_EQ(root->Get_Документ()->Get_ОбъемОборота(), root->Get_Документ()->Get_ОбъемОборота());
    EXPECT_EQ(kind->Count(), 1);
    EXPECT_EQ(volume->Get_НаличиеОборота(), false);
    EXPECT_EQ(ref->Get_ИДПроизвИмп(), 5);
    const QString xml = root->XML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ОбъемОборота НаличиеОборота=\"false\">"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<АдрОрг>\n        <Район/>\n      </АдрОрг>"))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("Индекс")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<СведПроизвИмпорт ИдПроизвИмп=\"0\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<ПроизводителиИмпортеры ИДПроизвИмп=\"5\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Руководитель>\n          <Фамилия>Иванов</Фамилия>")));
    // The document's children follow the order of first touch.
    EXPECT_LT(xml.indexOf(QStringLiteral("<Документ>")), xml.indexOf(QStringLiteral("<Справочники>")));
}

TEST(DeclarationBindings, TheContractorsLicencesAreAListThatCreatesNothingUntilAdded)
{
    using namespace decl::import_contr;
    auto root = NewImportContrRoot();
    auto *item = root->Add();
    item->Set_ИдКонтр(17);
    auto *resident = item->Get_Резидент();
    EXPECT_EQ(resident->Get_Лицензии()->Count(), 0);
    EXPECT_EQ(item->XML(), QStringLiteral("<Контрагенты ИдКонтр=\"17\">\n  <Резидент/>\n</Контрагенты>"));
    resident->Get_Лицензии()->Add()->Get_Лицензия()->Set_ИдЛицензии(3);
    EXPECT_EQ(resident->Get_Лицензии()->Count(), 1);
    EXPECT_EQ(item->Get_ИдКонтр(), 17);
    EXPECT_EQ(root->Count(), 1);
}

TEST(DeclarationBindings, TheTurnoverImportsItemsAreItsOwnChildren)
{
    using namespace decl::import_decl_12;
    auto root = NewImportDecl12Root();
    root->Get_Документ()->Add()->Set_ПN(1);
    root->Get_Документ()->Add()->Set_П000000000003(QStringLiteral("003"));
    EXPECT_EQ(root->Get_Документ()->Get_Оборот(1)->Get_П000000000003(), QStringLiteral("003"));
    EXPECT_EQ(root->Get_Документ()->Get_Оборот(0)->Get_ПN(), 1);
}
