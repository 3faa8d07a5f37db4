/*
 * Describes the contractor reference file as typed node classes, so that a writer fills it through
 * accessors instead of element names in strings. The tree runs from the root collection to
 * Контрагенты, then to Резидент or Иностр, and under Резидент to the address, the licences and the
 * ЮЛ or ФЛ details. Classes stand leaf first, because a macro that names a child type needs that
 * class declared above it. The IXML names at the end are plain aliases of the same classes.
 * NewImportContrRoot is the entry point and returns the empty root.
 */
#pragma once

#include "core/xml/xmlbinding.h"

#include <memory>

// The contractor reference import file of Декларант Алко: root
// "Справочники" in no namespace, one "Контрагенты" per organisation.
namespace decl::import_contr {

// One licence. ИдЛицензии is declared as xmlInteger; the other attributes take the macro's default
// type.
class TXMLСправочники_Контрагенты_Резидент_Лицензии_Лицензия : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_Лицензии_Лицензия, XMLRulesPlain)
    MV_XML_ATTR(ИдЛицензии, xmlInteger)
    MV_XML_ATTR(П000000000011)
    MV_XML_ATTR(П000000000012)
    MV_XML_ATTR(П000000000013)
    MV_XML_ATTR(П000000000014)
};

class TXMLСправочники_Контрагенты_Резидент_Лицензии : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_Лицензии, XMLRulesPlain)
    MV_XML_CHILD(Лицензия, TXMLСправочники_Контрагенты_Резидент_Лицензии_Лицензия)
};

// Резидент has other children beside its licences, so the repeated Лицензии elements get a list
// class of their own, unlike Контрагенты, which the root collects directly.
class TXMLСправочники_Контрагенты_Резидент_ЛицензииList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_ЛицензииList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLСправочники_Контрагенты_Резидент_Лицензии)
};

// The address "П000000000008"; the same shape as the declaration's address.
class TXMLАдрТип : public TXMLNode {
    // The fields are declared with MV_XML_TEXT, where the other classes that hold values use
    // attributes.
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

// Has one attribute more than ФЛ: П000000000010.
class TXMLСправочники_Контрагенты_Резидент_ЮЛ : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_ЮЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000009)
    MV_XML_ATTR(П000000000010)
};

class TXMLСправочники_Контрагенты_Резидент_ФЛ : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_ФЛ, XMLRulesPlain)
    MV_XML_ATTR(П000000000009)
};

// Holds nothing but the attribute value. Перевозчик has the same shape but stays a separate class,
// as each is bound to its own child of Резидент.
class TXMLСправочники_Контрагенты_Резидент_Производитель : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_Производитель, XMLRulesPlain)
    MV_XML_ATTR(value)
};

class TXMLСправочники_Контрагенты_Резидент_Перевозчик : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент_Перевозчик, XMLRulesPlain)
    MV_XML_ATTR(value)
};

// Declares ЮЛ and ФЛ side by side; no choice between them is expressed here, so the caller fills
// the one that fits.
class TXMLСправочники_Контрагенты_Резидент : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Резидент, XMLRulesPlain)
    MV_XML_LIST(Лицензии, TXMLСправочники_Контрагенты_Резидент_ЛицензииList, TXMLСправочники_Контрагенты_Резидент_Лицензии)
    MV_XML_CHILD(П000000000008, TXMLАдрТип)
    MV_XML_CHILD(ЮЛ, TXMLСправочники_Контрагенты_Резидент_ЮЛ)
    MV_XML_CHILD(ФЛ, TXMLСправочники_Контрагенты_Резидент_ФЛ)
    MV_XML_CHILD(Производитель, TXMLСправочники_Контрагенты_Резидент_Производитель)
    MV_XML_CHILD(Перевозчик, TXMLСправочники_Контрагенты_Резидент_Перевозчик)
};

class TXMLСправочники_Контрагенты_Иностр : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты_Иностр, XMLRulesPlain)
    MV_XML_ATTR(П000000000081)
    MV_XML_ATTR(П000000000082)
    MV_XML_ATTR(УчРегНомер)
};

// ИдКонтр is an integer and need not be unique in the file, because an organisation can be listed
// both as producer and as shipper.
class TXMLСправочники_Контрагенты : public TXMLNode {
    MV_XML_CLASS(TXMLСправочники_Контрагенты, XMLRulesPlain)
    MV_XML_ATTR(ИдКонтр, xmlInteger)
    MV_XML_ATTR(П000000000007)
    MV_XML_CHILD(Резидент, TXMLСправочники_Контрагенты_Резидент)
    MV_XML_CHILD(Иностр, TXMLСправочники_Контрагенты_Иностр)
};

// The root is itself the collection of Контрагенты, with no wrapper element in between.
class TXMLСправочники : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLСправочники, XMLRulesPlain)
    MV_XML_ITEMS(Контрагенты, TXMLСправочники_Контрагенты)
};

using IXMLСправочники = TXMLСправочники;
using IXMLСправочники_Контрагенты = TXMLСправочники_Контрагенты;
using IXMLСправочники_Контрагенты_Резидент = TXMLСправочники_Контрагенты_Резидент;
using IXMLСправочники_Контрагенты_Резидент_Лицензии = TXMLСправочники_Контрагенты_Резидент_Лицензии;
using IXMLСправочники_Контрагенты_Резидент_ЛицензииList = TXMLСправочники_Контрагенты_Резидент_ЛицензииList;
using IXMLСправочники_Контрагенты_Резидент_Лицензии_Лицензия = TXMLСправочники_Контрагенты_Резидент_Лицензии_Лицензия;
using IXMLАдрТип = TXMLАдрТип;
using IXMLСправочники_Контрагенты_Резидент_ЮЛ = TXMLСправочники_Контрагенты_Резидент_ЮЛ;
using IXMLСправочники_Контрагенты_Резидент_ФЛ = TXMLСправочники_Контрагенты_Резидент_ФЛ;
using IXMLСправочники_Контрагенты_Резидент_Производитель = TXMLСправочники_Контрагенты_Резидент_Производитель;
using IXMLСправочники_Контрагенты_Резидент_Перевозчик = TXMLСправочники_Контрагенты_Резидент_Перевозчик;
using IXMLСправочники_Контрагенты_Иностр = TXMLСправочники_Контрагенты_Иностр;

// A new, empty file of XML version "1.0" with its root "Справочники"; the
// document lives as long as the returned pointer.
std::shared_ptr<IXMLСправочники> NewImportContrRoot();

} // namespace decl::import_contr
