/*
 * Maps the form 12 declaration onto classes that nest the way its elements do. The root leads to
 * three branches: the form of the report, the directories of producers and suppliers, and the
 * document with the organisation and its turnover. Turnover goes down from product kind to
 * producer, and from there to suppliers with their products and to movement rows; producers and
 * suppliers appear in it as integer ids. Repeated elements take one of two shapes: a separate List
 * class, or a node that is itself the collection of its children. The IXML names near the end are
 * plain aliases of these classes.
 */
#pragma once

#include "core/xml/xmlbinding.h"

#include <memory>

// The retail alcohol declaration, form 12: root "Файл" in no namespace.
// Written only; nearly every value is an attribute, except the address
// fields and the names of the responsible persons.
namespace decl::_0607_12o {

// An empty element, with neither attributes nor children: its presence is all that it can say.
class TXMLФайл_ФормаОтч_Первичная : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_ФормаОтч_Первичная, XMLRulesPlain)
};

// Unlike Первичная this one carries data, the integer НомерКорр.
class TXMLФайл_ФормаОтч_Корректирующая : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_ФормаОтч_Корректирующая, XMLRulesPlain)
    MV_XML_ATTR(НомерКорр, xmlInteger)
};

// Первичная and Корректирующая are declared side by side and nothing in this class makes them
// exclude each other; the choice lies with the code that fills the form.
class TXMLФайл_ФормаОтч : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_ФормаОтч, XMLRulesPlain)
    MV_XML_ATTR(НомФорм)
    MV_XML_ATTR(ПризПериодОтч)
    MV_XML_ATTR(ГодПериодОтч)
    MV_XML_CHILD(Первичная, TXMLФайл_ФормаОтч_Первичная)
    MV_XML_CHILD(Корректирующая, TXMLФайл_ФормаОтч_Корректирующая)
};

// Has two values, while its sibling ФЛ has only П000000000005. Code that fills a producer must
// therefore branch on the kind of firm before it sets П000000000006.
class TXMLФайл_Справочники_ПроизводителиИмпортеры_ЮЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_ПроизводителиИмпортеры_ЮЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000005)
    MV_XML_ATTR(П000000000006)
};

class TXMLФайл_Справочники_ПроизводителиИмпортеры_ФЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_ПроизводителиИмпортеры_ФЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000005)
};

// A directory entry of a producer. Its id is spelled ИДПроизвИмп, with a capital Д, while the
// turnover spells it ИдПроизвИмп. XML names are case-sensitive, so these are two different
// attributes, and renaming one to match the other changes the file.
class TXMLФайл_Справочники_ПроизводителиИмпортеры : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_ПроизводителиИмпортеры, XMLRulesPlain)
    MV_XML_ATTR(ИДПроизвИмп, xmlInteger)
    MV_XML_ATTR(П000000000004)
    MV_XML_CHILD(ЮЛ, TXMLФайл_Справочники_ПроизводителиИмпортеры_ЮЛ)
    MV_XML_CHILD(ФЛ, TXMLФайл_Справочники_ПроизводителиИмпортеры_ФЛ)
};

// Has no attributes of its own; all that is known of a producer sits in the items.
class TXMLФайл_Справочники_ПроизводителиИмпортерыList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Справочники_ПроизводителиИмпортерыList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Справочники_ПроизводителиИмпортеры)
};

class TXMLФайл_Справочники_Поставщики_ЮЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_Поставщики_ЮЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000009)
    MV_XML_ATTR(П000000000010)
};

// One attribute fewer than ЮЛ: there is no П000000000010 to set here.
class TXMLФайл_Справочники_Поставщики_ФЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_Поставщики_ФЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000009)
};

// Same shape as a producer entry but with other codes: П000000000007 stands where a producer has
// П000000000004, and П000000000009 and П000000000010 where it has П000000000005 and П000000000006.
// Filling code copied from one to the other must change its setters as well.
class TXMLФайл_Справочники_Поставщики : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники_Поставщики, XMLRulesPlain)
    MV_XML_ATTR(ИдПостав, xmlInteger)
    MV_XML_ATTR(П000000000007)
    MV_XML_CHILD(ЮЛ, TXMLФайл_Справочники_Поставщики_ЮЛ)
    MV_XML_CHILD(ФЛ, TXMLФайл_Справочники_Поставщики_ФЛ)
};

class TXMLФайл_Справочники_ПоставщикиList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Справочники_ПоставщикиList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Справочники_Поставщики)
};

// The two lists hold different item types with different id attributes, so one entry cannot serve
// as both producer and supplier.
class TXMLФайл_Справочники : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Справочники, XMLRulesPlain)
    MV_XML_LIST(ПроизводителиИмпортеры, TXMLФайл_Справочники_ПроизводителиИмпортерыList, TXMLФайл_Справочники_ПроизводителиИмпортеры)
    MV_XML_LIST(Поставщики, TXMLФайл_Справочники_ПоставщикиList, TXMLФайл_Справочники_Поставщики)
};

// The address of both "АдрОрг".
class TXMLАдрТип : public TXMLNode {
    // Shared by Реквизиты and ОбъемОборота, so a change here alters both places in the file. The
    // fields are child elements and not attributes, which means that they have an order in the
    // file; attributes have none.
    MV_XML_CLASS(TXMLАдрТип, XMLRulesPlain)
    MV_XML_TEXT(КодСтраны)
    MV_XML_TEXT(Индекс)
    MV_XML_TEXT(КодРегион)
    MV_XML_TEXT(Район)
    MV_XML_TEXT(Город)
    MV_XML_TEXT(НаселПункт)
    MV_XML_TEXT(Улица)
    MV_XML_TEXT(Дом)
    MV_XML_TEXT(Корпус)
    MV_XML_TEXT(Литера)
    MV_XML_TEXT(Кварт)
};

class TXMLФайл_Документ_Организация_Реквизиты_ЮЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Организация_Реквизиты_ЮЛ, XMLRulesPlain)
    MV_XML_ATTR(ИННЮЛ)
    MV_XML_ATTR(КППЮЛ)
};

// Holds a single number, as there is no counterpart of КППЮЛ for this kind.
class TXMLФайл_Документ_Организация_Реквизиты_ФЛ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Организация_Реквизиты_ФЛ, XMLRulesPlain)
    MV_XML_ATTR(ИННФЛ)
};

// Name, phone and e-mail are attributes of the element itself, the address is a nested node, and
// the tax numbers sit one level lower, in ЮЛ or ФЛ.
class TXMLФайл_Документ_Организация_Реквизиты : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Организация_Реквизиты, XMLRulesPlain)
    MV_XML_ATTR(Наим)
    MV_XML_ATTR(ТелОрг)
    MV_XML_ATTR(EmailОтпр)
    MV_XML_CHILD(АдрОрг, TXMLАдрТип)
    MV_XML_CHILD(ЮЛ, TXMLФайл_Документ_Организация_Реквизиты_ЮЛ)
    MV_XML_CHILD(ФЛ, TXMLФайл_Документ_Организация_Реквизиты_ФЛ)
};

// A responsible person: the names are text elements.
class TXMLОтветЛицо : public TXMLNode {
    MV_XML_CLASS(TXMLОтветЛицо, XMLRulesPlain)
    MV_XML_TEXT(Фамилия)
    MV_XML_TEXT(Имя)
    MV_XML_TEXT(Отчество)
};

// Adds nothing to TXMLОтветЛицо: the three name elements are inherited. Главбух uses the base
// class directly, so a field added to the base shows up in both persons.
class TXMLФайл_Документ_Организация_ОтветЛицо_Руководитель : public TXMLОтветЛицо {
    MV_XML_CLASS(TXMLФайл_Документ_Организация_ОтветЛицо_Руководитель, XMLRulesPlain)
};

// The holder of the two persons, not a person itself; TXMLОтветЛицо, with the similar name, is the
// person.
class TXMLФайл_Документ_Организация_ОтветЛицо : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Организация_ОтветЛицо, XMLRulesPlain)
    MV_XML_CHILD(Руководитель, TXMLФайл_Документ_Организация_ОтветЛицо_Руководитель)
    MV_XML_CHILD(Главбух, TXMLОтветЛицо)
};

class TXMLФайл_Документ_Организация : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Организация, XMLRulesPlain)
    MV_XML_CHILD(Реквизиты, TXMLФайл_Документ_Организация_Реквизиты)
    MV_XML_CHILD(ОтветЛицо, TXMLФайл_Документ_Организация_ОтветЛицо)
};

// One waybill of a supplier. TDeclarant12Writer fills attributes of the same names in its own
// format with the waybill date (П200000000013), its number (П200000000014) and the volume
// (П200000000016). There is no ПN at this level.
class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик_Продукция : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик_Продукция, XMLRulesPlain)
    MV_XML_ATTR(П200000000013)
    MV_XML_ATTR(П200000000014)
    MV_XML_ATTR(П200000000015)
    MV_XML_ATTR(П200000000016)
};

// One supplier of a producer's turnover, and the collection of its waybills.
class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик : public TXMLNodeCollection {
    // The node is its own collection because Продукция is the only element that repeats in it.
    // ИдПоставщика is an integer like ИдПостав of the directory, but the names differ and nothing
    // declared here checks that such an entry exists.
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик, XMLRulesPlain)
    MV_XML_ATTR(ПN, xmlInteger)
    MV_XML_ATTR(ИдПоставщика, xmlInteger)
    MV_XML_ITEMS(Продукция, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик_Продукция)
};

class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ПоставщикList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ПоставщикList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик)
};

// Thirteen values, П100000000006 to П100000000018, next to the row number. Only ПN is declared as
// an integer; the others have no type. The name ПN mixes a Cyrillic П with a Latin N, so typing it
// wholly in Cyrillic gives another name.
class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение, XMLRulesPlain)
    MV_XML_ATTR(ПN, xmlInteger)
    MV_XML_ATTR(П100000000006)
    MV_XML_ATTR(П100000000007)
    MV_XML_ATTR(П100000000008)
    MV_XML_ATTR(П100000000009)
    MV_XML_ATTR(П100000000010)
    MV_XML_ATTR(П100000000011)
    MV_XML_ATTR(П100000000012)
    MV_XML_ATTR(П100000000013)
    MV_XML_ATTR(П100000000014)
    MV_XML_ATTR(П100000000015)
    MV_XML_ATTR(П100000000016)
    MV_XML_ATTR(П100000000017)
    MV_XML_ATTR(П100000000018)
};

class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ДвижениеList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ДвижениеList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение)
};

// Two different elements repeat here, so each needs a List class and the node cannot be the
// collection itself, as Оборот is. Movement rows hang beside the suppliers, not below them: a
// producer with two suppliers has two Поставщик, while its Движение belongs to the producer as a
// whole.
class TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт, XMLRulesPlain)
    MV_XML_ATTR(ПN, xmlInteger)
    MV_XML_ATTR(ИдПроизвИмп, xmlInteger)
    MV_XML_LIST(Поставщик, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ПоставщикList, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик)
    MV_XML_LIST(Движение, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ДвижениеList, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение)
};

// One product kind of the turnover, and the collection of its producers.
class TXMLФайл_Документ_ОбъемОборота_Оборот : public TXMLNodeCollection {
    // Carries its own attributes as well as its items. A producer met under two product kinds
    // needs a СведПроизвИмпорт in each of the two Оборот, as an item belongs to one parent.
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_Оборот, XMLRulesPlain)
    MV_XML_ATTR(ПN, xmlInteger)
    MV_XML_ATTR(П000000000003)
    MV_XML_ITEMS(СведПроизвИмпорт, TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт)
};

class TXMLФайл_Документ_ОбъемОборота_ОборотList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота_ОборотList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ОбъемОборота_Оборот)
};

// Has its own name, КППЮЛ and address apart from those in Реквизиты, so one organisation can
// report several such units. НаличиеОборота is a separate boolean: the number of Оборот items does
// not set it by any rule declared here.
class TXMLФайл_Документ_ОбъемОборота : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборота, XMLRulesPlain)
    MV_XML_ATTR(Наим)
    MV_XML_ATTR(КППЮЛ)
    MV_XML_ATTR(НаличиеОборота, xmlBoolean)
    MV_XML_CHILD(АдрОрг, TXMLАдрТип)
    MV_XML_LIST(Оборот, TXMLФайл_Документ_ОбъемОборота_ОборотList, TXMLФайл_Документ_ОбъемОборота_Оборот)
};

class TXMLФайл_Документ_ОбъемОборотаList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ОбъемОборотаList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ОбъемОборота)
};

// One organisation, but a list of ОбъемОборота: the organisation's details are given once and the
// turnover is repeated per unit.
class TXMLФайл_Документ : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ, XMLRulesPlain)
    MV_XML_CHILD(Организация, TXMLФайл_Документ_Организация)
    MV_XML_LIST(ОбъемОборота, TXMLФайл_Документ_ОбъемОборотаList, TXMLФайл_Документ_ОбъемОборота)
};

// ДатаДок is declared without a date type. TDeclarant12Writer, in its sibling format, passes the
// attribute of that name as text already formatted.
class TXMLФайл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл, XMLRulesPlain)
    MV_XML_ATTR(ДатаДок)
    MV_XML_ATTR(ВерсФорм)
    MV_XML_ATTR(НаимПрог)
    MV_XML_CHILD(ФормаОтч, TXMLФайл_ФормаОтч)
    MV_XML_CHILD(Справочники, TXMLФайл_Справочники)
    MV_XML_CHILD(Документ, TXMLФайл_Документ)
};

// Types of the format that no element of the tree uses.
class TXMLФИООтветТип : public TXMLNode {
    // Has the same three names as TXMLОтветЛицо, but as attributes instead of text elements, so
    // the two classes are not interchangeable.
    MV_XML_CLASS(TXMLФИООтветТип, XMLRulesPlain)
    MV_XML_ATTR(Фамилия)
    MV_XML_ATTR(Имя)
    MV_XML_ATTR(Отчество)
};

class TXMLФИОТип : public TXMLNode {
    MV_XML_CLASS(TXMLФИОТип, XMLRulesPlain)
};

// Its ДатаДок is separate from the one in the root element.
class TXMLУдЛичнФЛТип : public TXMLNode {
    MV_XML_CLASS(TXMLУдЛичнФЛТип, XMLRulesPlain)
    MV_XML_ATTR(КодВидДок)
    MV_XML_ATTR(УдЛичн)
    MV_XML_ATTR(ВыдУдЛичн)
    MV_XML_ATTR(ДатаДок)
};

using IXMLФайл = TXMLФайл;
using IXMLФайл_ФормаОтч = TXMLФайл_ФормаОтч;
using IXMLФайл_ФормаОтч_Первичная = TXMLФайл_ФормаОтч_Первичная;
using IXMLФайл_ФормаОтч_Корректирующая = TXMLФайл_ФормаОтч_Корректирующая;
using IXMLФайл_Справочники = TXMLФайл_Справочники;
using IXMLФайл_Справочники_ПроизводителиИмпортеры = TXMLФайл_Справочники_ПроизводителиИмпортеры;
using IXMLФайл_Справочники_ПроизводителиИмпортерыList = TXMLФайл_Справочники_ПроизводителиИмпортерыList;
using IXMLФайл_Справочники_ПроизводителиИмпортеры_ЮЛ = TXMLФайл_Справочники_ПроизводителиИмпортеры_ЮЛ;
using IXMLФайл_Справочники_ПроизводителиИмпортеры_ФЛ = TXMLФайл_Справочники_ПроизводителиИмпортеры_ФЛ;
using IXMLФайл_Справочники_Поставщики = TXMLФайл_Справочники_Поставщики;
using IXMLФайл_Справочники_ПоставщикиList = TXMLФайл_Справочники_ПоставщикиList;
using IXMLФайл_Справочники_Поставщики_ЮЛ = TXMLФайл_Справочники_Поставщики_ЮЛ;
using IXMLФайл_Справочники_Поставщики_ФЛ = TXMLФайл_Справочники_Поставщики_ФЛ;
using IXMLФайл_Документ = TXMLФайл_Документ;
using IXMLФайл_Документ_Организация = TXMLФайл_Документ_Организация;
using IXMLФайл_Документ_Организация_Реквизиты = TXMLФайл_Документ_Организация_Реквизиты;
using IXMLАдрТип = TXMLАдрТип;
using IXMLФайл_Документ_Организация_Реквизиты_ЮЛ = TXMLФайл_Документ_Организация_Реквизиты_ЮЛ;
using IXMLФайл_Документ_Организация_Реквизиты_ФЛ = TXMLФайл_Документ_Организация_Реквизиты_ФЛ;
using IXMLФайл_Документ_Организация_ОтветЛицо = TXMLФайл_Документ_Организация_ОтветЛицо;
using IXMLОтветЛицо = TXMLОтветЛицо;
using IXMLФайл_Документ_Организация_ОтветЛицо_Руководитель = TXMLФайл_Документ_Организация_ОтветЛицо_Руководитель;
using IXMLФайл_Документ_ОбъемОборота = TXMLФайл_Документ_ОбъемОборота;
using IXMLФайл_Документ_ОбъемОборотаList = TXMLФайл_Документ_ОбъемОборотаList;
using IXMLФайл_Документ_ОбъемОборота_Оборот = TXMLФайл_Документ_ОбъемОборота_Оборот;
using IXMLФайл_Документ_ОбъемОборота_ОборотList = TXMLФайл_Документ_ОбъемОборота_ОборотList;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт = TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик =
    TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ПоставщикList =
    TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ПоставщикList;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик_Продукция =
    TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Поставщик_Продукция;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение =
    TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_Движение;
using IXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ДвижениеList =
    TXMLФайл_Документ_ОбъемОборота_Оборот_СведПроизвИмпорт_ДвижениеList;
using IXMLФИООтветТип = TXMLФИООтветТип;
using IXMLФИОТип = TXMLФИОТип;
using IXMLУдЛичнФЛТип = TXMLУдЛичнФЛТип;

// A new, empty declaration of XML version "1.0" with its root "Файл"; the
// document lives as long as the returned pointer.
std::shared_ptr<IXMLФайл> NewDeclaration12Root();

} // namespace decl::_0607_12o
