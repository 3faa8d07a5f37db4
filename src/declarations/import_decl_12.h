#pragma once

#include "core/xml/xmlbinding.h"

#include <memory>

// The form-12 turnover import file of Декларант Алко: root "Файл" in no
// namespace; "Документ", "Оборот" and "СведПроизвИмпорт" are collections of
// their own children.
namespace decl::import_decl_12 {

class TXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция, XMLRulesPlain)
    MV_XML_ATTR(П200000000013)
    MV_XML_ATTR(П200000000014)
    MV_XML_ATTR(П200000000015)
    MV_XML_ATTR(П200000000016)
};

class TXMLФайл_Документ_Оборот_СведПроизвИмпорт : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_Оборот_СведПроизвИмпорт, XMLRulesPlain)
    MV_XML_ATTR(NameOrg)
    MV_XML_ATTR(INN)
    MV_XML_ATTR(KPP)
    MV_XML_ITEMS(Продукция, TXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция)
};

class TXMLФайл_Документ_Оборот : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_Оборот, XMLRulesPlain)
    MV_XML_ATTR(ПN, xmlInteger)
    MV_XML_ATTR(П000000000003)
    MV_XML_ITEMS(СведПроизвИмпорт, TXMLФайл_Документ_Оборот_СведПроизвИмпорт)
};

class TXMLФайл_Документ : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ, XMLRulesPlain)
    MV_XML_ITEMS(Оборот, TXMLФайл_Документ_Оборот)
};

class TXMLФайл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл, XMLRulesPlain)
    MV_XML_ATTR(ДатаДок)
    MV_XML_ATTR(ВерсФорм)
    MV_XML_ATTR(НаимПрог)
    MV_XML_CHILD(Документ, TXMLФайл_Документ)
};

using IXMLФайл = TXMLФайл;
using IXMLФайл_Документ = TXMLФайл_Документ;
using IXMLФайл_Документ_Оборот = TXMLФайл_Документ_Оборот;
using IXMLФайл_Документ_Оборот_СведПроизвИмпорт = TXMLФайл_Документ_Оборот_СведПроизвИмпорт;
using IXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция = TXMLФайл_Документ_Оборот_СведПроизвИмпорт_Продукция;

// A new, empty file of XML version "1.0" with its root "Файл"; the document
// lives as long as the returned pointer.
std::shared_ptr<IXMLФайл> NewImportDecl12Root();

} // namespace decl::import_decl_12
