/*
 * Maps the XML tree of a UPD onto typed classes, so that callers walk from the root through named
 * members instead of looking nodes up. Work starts at GetUPDRoot or NewUPDRoot and goes down
 * through Документ to the invoice data, the goods table, the transfer and the signers. The classes
 * hold no logic beyond what the MV_XML macros declare, and a macro gets just one name, so renaming
 * a member renames the XML item as well. Leaf types stand before the types that contain them,
 * because each declaration names its child's class.
 */
#pragma once

#include "core/xml/xmlbinding.h"

#include <memory>

// The UPD, seller's title of format 5.01 (КНД 1115131): root "Файл" in no
// namespace, nearly every value an attribute. Values pass as text, except
// the integers НомИспрСчФ and НомСтр. A received file is read, never
// changed; a built one gets its elements in the order they are first
// reached.
namespace upd {

// ---- shared types

class TXMLФИОТип : public TXMLNode {
    // Every person in the document is named through this class: entrepreneur, individual, those
    // who hand over the goods and a company's signer. The parts stay separate, so code that shows
    // a full name joins them itself and allows for an empty Отчество.
    MV_XML_CLASS(TXMLФИОТип, XMLRulesPlain)
    MV_XML_ATTR(Фамилия)
    MV_XML_ATTR(Имя)
    MV_XML_ATTR(Отчество)
};

// An entrepreneur, either as a party (СвИП) or as a signer (ИП). ИННФЛ and ДефИННФЛ are two
// independent attributes; the binding does not fill one from the other.
class TXMLСвИПТип : public TXMLNode {
    MV_XML_CLASS(TXMLСвИПТип, XMLRulesPlain)
    MV_XML_ATTR(ИННФЛ)
    MV_XML_ATTR(ДефИННФЛ)
    MV_XML_ATTR(СвГосРегИП)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// An individual, as a party (СвФЛУчастФХЖ) or as a signer (ФЛ). It carries ИННФЛ and ФИО like
// СвИПТип, but has ГосРегИПВыдДов in place of СвГосРегИП and no ДефИННФЛ, so the two types cannot
// stand in for each other.
class TXMLСвФЛТип : public TXMLNode {
    MV_XML_CLASS(TXMLСвФЛТип, XMLRulesPlain)
    MV_XML_ATTR(ГосРегИПВыдДов)
    MV_XML_ATTR(ИННФЛ)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// The only identity variant with a КПП. The INN is ИННЮЛ here but ИННФЛ for entrepreneurs and
// individuals, so code that wants a party's INN first finds out which variant the file has.
class TXMLУчастникТип_ИдСв_СвЮЛУч : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип_ИдСв_СвЮЛУч, XMLRulesPlain)
    MV_XML_ATTR(НаимОрг)
    MV_XML_ATTR(ИННЮЛ)
    MV_XML_ATTR(ДефИННЮЛ)
    MV_XML_ATTR(КПП)
    MV_XML_ATTR(ДефКПП)
};

// This variant has no INN at all: Идентиф is what tells the party apart, so matching by INN cannot
// work for it.
class TXMLУчастникТип_ИдСв_СвИнНеУч : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип_ИдСв_СвИнНеУч, XMLRulesPlain)
    MV_XML_ATTR(НаимОрг)
    MV_XML_ATTR(Идентиф)
    MV_XML_ATTR(ИныеСвед)
};

// Four alternative ways to identify a party, declared as ordinary children, so the choice of one
// is the builder's job. While building, touch only the variant that is wanted, since reaching an
// element is what puts it in the file. For a company the INN is at ИдСв, СвЮЛУч, ИННЮЛ; for an
// entrepreneur at ИдСв, СвИП, ИННФЛ.
class TXMLУчастникТип_ИдСв : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип_ИдСв, XMLRulesPlain)
    MV_XML_CHILD(СвИП, TXMLСвИПТип)
    MV_XML_CHILD(СвЮЛУч, TXMLУчастникТип_ИдСв_СвЮЛУч)
    MV_XML_CHILD(СвИнНеУч, TXMLУчастникТип_ИдСв_СвИнНеУч)
    MV_XML_CHILD(СвФЛУчастФХЖ, TXMLСвФЛТип)
};

// An address split into parts. Индекс and КодРегион are text, which keeps leading zeros: region
// "01" does not turn into 1.
class TXMLАдрРФТип : public TXMLNode {
    MV_XML_CLASS(TXMLАдрРФТип, XMLRulesPlain)
    MV_XML_ATTR(Индекс)
    MV_XML_ATTR(КодРегион)
    MV_XML_ATTR(Район)
    MV_XML_ATTR(Город)
    MV_XML_ATTR(НаселПункт)
    MV_XML_ATTR(Улица)
    MV_XML_ATTR(Дом)
    MV_XML_ATTR(Корпус)
    MV_XML_ATTR(Кварт)
};

// The address as one string with a country code beside it; it cannot be split reliably into the
// parts АдрРФТип has.
class TXMLАдрИнфТип : public TXMLNode {
    MV_XML_CLASS(TXMLАдрИнфТип, XMLRulesPlain)
    MV_XML_ATTR(КодСтр)
    MV_XML_ATTR(АдрТекст)
};

// Three forms of an address: in parts, as one string, or as a code. КодГАР is the text of a child
// element, not an attribute like most values here, so it is found among the children of the node.
class TXMLАдресТип : public TXMLNode {
    MV_XML_CLASS(TXMLАдресТип, XMLRulesPlain)
    MV_XML_CHILD(АдрРФ, TXMLАдрРФТип)
    MV_XML_CHILD(АдрИнф, TXMLАдрИнфТип)
    MV_XML_TEXT(КодГАР)
};

class TXMLКонтактТип : public TXMLNode {
    MV_XML_CLASS(TXMLКонтактТип, XMLRulesPlain)
    MV_XML_ATTR(Тлф)
    MV_XML_ATTR(ЭлПочта)
};

// The bank alone; the client's own account is НомерСчета one level up, and КорСчет is the bank's
// account, so the two must not be swapped.
class TXMLУчастникТип_БанкРекв_СвБанк : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип_БанкРекв_СвБанк, XMLRulesPlain)
    MV_XML_ATTR(НаимБанк)
    MV_XML_ATTR(БИК)
    MV_XML_ATTR(КорСчет)
};

// Account numbers have twenty digits, while a signed 64-bit integer holds at most nineteen full
// ones, so НомерСчета and КорСчет have to stay text all the way through.
class TXMLУчастникТип_БанкРекв : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип_БанкРекв, XMLRulesPlain)
    MV_XML_ATTR(НомерСчета)
    MV_XML_CHILD(СвБанк, TXMLУчастникТип_БанкРекв_СвБанк)
};

// One description of a party for every role: seller, consignor, consignee, buyer, carrier and
// factor. A change here therefore reaches all of them. Only the short name is at this level; a
// company's full name lies deeper, for example at СвПрод, ИдСв, СвЮЛУч, НаимОрг.
class TXMLУчастникТип : public TXMLNode {
    MV_XML_CLASS(TXMLУчастникТип, XMLRulesPlain)
    MV_XML_ATTR(ОКПО)
    MV_XML_ATTR(СтруктПодр)
    MV_XML_ATTR(ИнфДляУчаст)
    MV_XML_ATTR(КраткНазв)
    MV_XML_CHILD(ИдСв, TXMLУчастникТип_ИдСв)
    MV_XML_CHILD(Адрес, TXMLАдресТип)
    MV_XML_CHILD(Контакт, TXMLКонтактТип)
    MV_XML_CHILD(БанкРекв, TXMLУчастникТип_БанкРекв)
};

// Serves СвПрод, ГрузПолуч and СвПокуп. Even the seller is a list, so code that expects one seller
// takes an item from it and has to deal with an empty list and with several items.
class TXMLУчастникТипList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLУчастникТипList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLУчастникТип)
};

// A document that something rests on: the grounds of a transfer (ОснПер, repeated) or of a money
// claim (ОснУстДенТреб, single). ДатаОсн comes as text, and the caller converts it.
class TXMLОснованиеТип : public TXMLNode {
    MV_XML_CLASS(TXMLОснованиеТип, XMLRulesPlain)
    MV_XML_ATTR(НаимОсн)
    MV_XML_ATTR(НомОсн)
    MV_XML_ATTR(ДатаОсн)
    MV_XML_ATTR(ДопСвОсн)
    MV_XML_ATTR(ИдентОсн)
};

class TXMLОснованиеТипList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLОснованиеТипList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLОснованиеТип)
};

// A name and value pair for data the format has no field for. Nothing in the type makes Идентиф
// unique, so a lookup walks the items and decides for itself what a repeated name means.
class TXMLТекстИнфТип : public TXMLNode {
    MV_XML_CLASS(TXMLТекстИнфТип, XMLRulesPlain)
    MV_XML_ATTR(Идентиф)
    MV_XML_ATTR(Значен)
};

// Holds the pairs of one goods row, where ИнфПолФХЖ2 itself repeats. ИнфПолФХЖ1 and ИнфПолФХЖ3
// instead appear once and wrap their pairs.
class TXMLТекстИнфТипList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLТекстИнфТипList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLТекстИнфТип)
};

// ---- the goods table

class TXMLСумАкцизТип : public TXMLNode {
    // Either an amount or a statement that there is no excise, both as text elements. A reader
    // looks at which one is filled, since an empty СумАкциз is not the same as a zero amount.
    MV_XML_CLASS(TXMLСумАкцизТип, XMLRulesPlain)
    MV_XML_TEXT(СумАкциз)
    MV_XML_TEXT(БезАкциз)
};

// Used for the tax of a row and for the tax of the whole table. In a row the element and its
// amount share a name, so the figure is read at СумНал, СумНал; in the totals it is at
// СумНалВсего, СумНал.
class TXMLСумНДСТип : public TXMLNode {
    MV_XML_CLASS(TXMLСумНДСТип, XMLRulesPlain)
    MV_XML_TEXT(СумНал)
    MV_XML_TEXT(БезНДС)
    MV_XML_TEXT(ДефНДС)
};

// One customs declaration with the origin of the goods. These are repeated within a row, so a
// single row can cover goods brought in under several declarations.
class TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД, XMLRulesPlain)
    MV_XML_ATTR(КодПроисх)
    MV_XML_ATTR(ДефКодПроисх)
    MV_XML_ATTR(НомерТД)
};

class TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТДList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТДList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД)
};

// КолВЕдПрослеж is counted in the unit ЕдИзмПрослеж, which is given apart from the row's ОКЕИ_Тов.
// The quantity here therefore cannot be replaced by the row's КолТов without checking the units.
class TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж, XMLRulesPlain)
    MV_XML_ATTR(НомТовПрослеж)
    MV_XML_ATTR(ЕдИзмПрослеж)
    MV_XML_ATTR(НаимЕдИзмПрослеж)
    MV_XML_ATTR(КолВЕдПрослеж)
    MV_XML_ATTR(ДопПрослеж)
};

class TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослежList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослежList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж)
};

// A list of text values: its items are plain elements holding one code each.
#define MV_UPD_TEXT_LIST(Class)                                                                    \
    class Class : public TXMLNodeCollection {                                                      \
        MV_XML_CLASS(Class, XMLRulesPlain)                                                         \
        QString Get_Item(int index) { return itemText(index); }                                    \
        TXMLNode *Add(const QString &value) { return addTextItem(-1, value); }                     \
        TXMLNode *Insert(int index, const QString &value) { return addTextItem(index, value); }    \
    };

// Both code lists come from the macro, which is undefined right after so that it does not reach
// the files that include this header. Their items are read and added as strings, not as typed
// nodes: Add passes -1 to append, and Insert passes the caller's index.
MV_UPD_TEXT_LIST(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов_КИЗList)
MV_UPD_TEXT_LIST(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов_НомУпакList)
#undef MV_UPD_TEXT_LIST

class TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов : public TXMLNode {
    // Codes of the goods at different levels of packing. КИЗ and НомУпак are separate lists under
    // the same node, each with its own count: two КИЗ and one НомУпак give lists of 2 and 1, not
    // one list of 3.
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов, XMLRulesPlain)
    MV_XML_ATTR(ИдентТрансУпак)
    MV_XML_LIST(КИЗ, TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов_КИЗList, TXMLNode)
    MV_XML_LIST(НомУпак, TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов_НомУпакList, TXMLNode)
};

// The codes of one row can be spread over several of these nodes, so collecting them takes two
// loops, over the nodes and then over the КИЗ of each. Two nodes with 3 and 2 КИЗ give 5 codes;
// reading the first node alone would give 3.
class TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов)
};

// Further details of a row. The name of the unit, НаимЕдИзм, is here, while its code, ОКЕИ_Тов, is
// on the row, so showing a quantity with its unit may need both nodes.
class TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов, XMLRulesPlain)
    MV_XML_ATTR(ПрТовРаб)
    MV_XML_ATTR(ДопПризн)
    MV_XML_ATTR(НаимЕдИзм)
    MV_XML_ATTR(КрНаимСтрПр)
    MV_XML_ATTR(НадлОтп)
    MV_XML_ATTR(ХарактерТов)
    MV_XML_ATTR(СортТов)
    MV_XML_ATTR(АртикулТов)
    MV_XML_ATTR(КодТов)
    MV_XML_ATTR(КодКат)
    MV_XML_ATTR(КодВидТов)
    MV_XML_LIST(СведПрослеж, TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослежList,
                TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж)
    MV_XML_LIST(НомСредИдентТов, TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList,
                TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов)
};

// One goods row. Prices and sums stay text, so no digit is lost in a floating-point number, and
// НалСт is text because a rate can also be words. Nothing is calculated here: the caller writes
// every figure. For 10 pieces at 15.50 with 20% VAT, СтТовБезНДС is 155.00, the tax 31.00 and
// СтТовУчНал 186.00. Only НомСтр is converted to an integer.
class TXMLФайл_Документ_ТаблСчФакт_СведТов : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТов, XMLRulesPlain)
    MV_XML_ATTR(НомСтр, xmlInteger)
    MV_XML_ATTR(НаимТов)
    MV_XML_ATTR(ОКЕИ_Тов)
    MV_XML_ATTR(ДефОКЕИ_Тов)
    MV_XML_ATTR(КолТов)
    MV_XML_ATTR(ЦенаТов)
    MV_XML_ATTR(СтТовБезНДС)
    MV_XML_ATTR(НалСт)
    MV_XML_ATTR(СтТовУчНал)
    MV_XML_ATTR(ДефСтТовУчНал)
    MV_XML_CHILD(Акциз, TXMLСумАкцизТип)
    MV_XML_CHILD(СумНал, TXMLСумНДСТип)
    MV_XML_LIST(СвТД, TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТДList, TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД)
    MV_XML_CHILD(ДопСведТов, TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов)
    MV_XML_LIST(ИнфПолФХЖ2, TXMLТекстИнфТипList, TXMLТекстИнфТип)
};

// An item's index is its place in the list, while НомСтр is a value stored in the row. The two
// need not agree, so look a row up by НомСтр when another document refers to it by number.
class TXMLФайл_Документ_ТаблСчФакт_СведТовList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_СведТовList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_ТаблСчФакт_СведТов)
};

// Totals as the sender wrote them, not sums made from the rows. A builder adds the rows up itself:
// 155.00 and 45.00 without VAT go into СтТовБезНДСВсего as 200.00.
class TXMLФайл_Документ_ТаблСчФакт_ВсегоОпл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт_ВсегоОпл, XMLRulesPlain)
    MV_XML_ATTR(СтТовБезНДСВсего)
    MV_XML_ATTR(СтТовУчНалВсего)
    MV_XML_ATTR(ДефСтТовУчНалВсего)
    MV_XML_CHILD(СумНалВсего, TXMLСумНДСТип)
    MV_XML_TEXT(КолНеттоВс)
};

// The totals are a separate child, so a loop over СведТов does not meet them. When building, add
// the rows before reaching ВсегоОпл, or the totals will stand ahead of them in the file.
class TXMLФайл_Документ_ТаблСчФакт : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_ТаблСчФакт, XMLRulesPlain)
    MV_XML_LIST(СведТов, TXMLФайл_Документ_ТаблСчФакт_СведТовList, TXMLФайл_Документ_ТаблСчФакт_СведТов)
    MV_XML_CHILD(ВсегоОпл, TXMLФайл_Документ_ТаблСчФакт_ВсегоОпл)
};

// ---- the transfer

class TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_РабОргПрод : public TXMLNode {
    // The seller's own employee who hands the goods over; unlike the outsiders below, one basis of
    // authority, ОснПолн, is enough.
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_РабОргПрод, XMLRulesPlain)
    MV_XML_ATTR(Должность)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_ATTR(ОснПолн)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// Someone acting for another organisation, hence two bases: ОснДоверОргПер for trusting the
// organisation and ОснПолнПредПер for the person's authority within it.
class TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ПредОргПер : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ПредОргПер, XMLRulesPlain)
    MV_XML_ATTR(Должность)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_ATTR(НаимОргПер)
    MV_XML_ATTR(ОснДоверОргПер)
    MV_XML_ATTR(ОснПолнПредПер)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// An outside individual with no organisation behind them, so there is just the one basis,
// ОснДоверФЛ, and no post.
class TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ФЛПер : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ФЛПер, XMLRulesPlain)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_ATTR(ОснДоверФЛ)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// An outsider who hands the goods over: an organisation's representative or an individual. A
// builder reaches only the one that applies.
class TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо, XMLRulesPlain)
    MV_XML_CHILD(ПредОргПер, TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ПредОргПер)
    MV_XML_CHILD(ФЛПер, TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ФЛПер)
};

// Splits those handing over into the seller's employee and anyone else. Code that looks for the
// person's name has three places to try: РабОргПрод, and the two variants under ИнЛицо, each with
// its own ФИО.
class TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер, XMLRulesPlain)
    MV_XML_CHILD(РабОргПрод, TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_РабОргПрод)
    MV_XML_CHILD(ИнЛицо, TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо)
};

class TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл, XMLRulesPlain)
    MV_XML_ATTR(НомТранНакл)
    MV_XML_ATTR(ДатаТранНакл)
};

class TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНаклList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНаклList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл)
};

// ТранНакл is a list, so one shipment can name several transport waybills, but there is room for a
// single carrier, described as fully as a seller or buyer.
class TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз, XMLRulesPlain)
    MV_XML_ATTR(СвТранГруз)
    MV_XML_LIST(ТранНакл, TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНаклList,
                TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл)
    MV_XML_CHILD(Перевозчик, TXMLУчастникТип)
};

class TXMLФайл_Документ_СвПродПер_СвПер_СвПерВещи : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер_СвПерВещи, XMLRulesPlain)
    MV_XML_ATTR(ДатаПерВещ)
    MV_XML_ATTR(СвПерВещ)
};

// What was transferred, when, on what grounds and by whom. ДатаПер is a single day, while ДатаНач
// and ДатаОкон bound a period. All three are text with the day first, so parse them before
// comparing: text order is not date order.
class TXMLФайл_Документ_СвПродПер_СвПер : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_СвПер, XMLRulesPlain)
    MV_XML_ATTR(СодОпер)
    MV_XML_ATTR(ВидОпер)
    MV_XML_ATTR(ДатаПер)
    MV_XML_ATTR(ДатаНач)
    MV_XML_ATTR(ДатаОкон)
    MV_XML_LIST(ОснПер, TXMLОснованиеТипList, TXMLОснованиеТип)
    MV_XML_CHILD(СвЛицПер, TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер)
    MV_XML_CHILD(ТранГруз, TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз)
    MV_XML_CHILD(СвПерВещи, TXMLФайл_Документ_СвПродПер_СвПер_СвПерВещи)
};

// A wrapper element that is itself the collection: it has an attribute of its own and holds the
// ТекстИнф items. That is why MV_XML_ITEMS names the item here, while the list classes leave the
// name to the owner's MV_XML_LIST.
class TXMLФайл_Документ_СвПродПер_ИнфПолФХЖ3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер_ИнфПолФХЖ3, XMLRulesPlain)
    MV_XML_ATTR(ИдФайлИнфПол)
    MV_XML_ITEMS(ТекстИнф, TXMLТекстИнфТип)
};

// ИнфПолФХЖ3 is declared as a child, not a list, although its class is a collection: the wrapper
// occurs once and only its contents repeat.
class TXMLФайл_Документ_СвПродПер : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвПродПер, XMLRulesPlain)
    MV_XML_CHILD(СвПер, TXMLФайл_Документ_СвПродПер_СвПер)
    MV_XML_CHILD(ИнфПолФХЖ3, TXMLФайл_Документ_СвПродПер_ИнфПолФХЖ3)
};

// ---- the signer

class TXMLФайл_Документ_Подписант_ЮЛ : public TXMLNode {
    // A signer acting for a company: the company's ИННЮЛ and НаимОрг stand beside the person's
    // post and ФИО, so both are read from this one node.
    MV_XML_CLASS(TXMLФайл_Документ_Подписант_ЮЛ, XMLRulesPlain)
    MV_XML_ATTR(ГосРегИПВыдДов)
    MV_XML_ATTR(ИННЮЛ)
    MV_XML_ATTR(НаимОрг)
    MV_XML_ATTR(Должн)
    MV_XML_ATTR(ИныеСвед)
    MV_XML_CHILD(ФИО, TXMLФИОТип)
};

// ФЛ, ИП and ЮЛ are alternatives for who signs, while the attributes describe the signer's powers
// whichever is used. ОблПолн and Статус are codes kept as text, so compare them as strings.
class TXMLФайл_Документ_Подписант : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_Подписант, XMLRulesPlain)
    MV_XML_ATTR(ОблПолн)
    MV_XML_ATTR(Статус)
    MV_XML_ATTR(ОснПолн)
    MV_XML_ATTR(ОснПолнОрг)
    MV_XML_CHILD(ФЛ, TXMLСвФЛТип)
    MV_XML_CHILD(ИП, TXMLСвИПТип)
    MV_XML_CHILD(ЮЛ, TXMLФайл_Документ_Подписант_ЮЛ)
};

// A document may carry several signers, so do not take the first one as the only one.
class TXMLФайл_Документ_ПодписантList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_ПодписантList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_Подписант)
};

// ---- the invoice data

class TXMLФайл_Документ_СвСчФакт_ИспрСчФ : public TXMLNode {
    // Present for a corrected invoice; a builder of an uncorrected one leaves it untouched.
    // НомИспрСчФ is an integer and cannot hold a dash, which is why ДефНомИспрСчФ exists as a
    // separate text.
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ИспрСчФ, XMLRulesPlain)
    MV_XML_ATTR(НомИспрСчФ, xmlInteger)
    MV_XML_ATTR(ДефНомИспрСчФ)
    MV_XML_ATTR(ДатаИспрСчФ)
    MV_XML_ATTR(ДефДатаИспрСчФ)
};

// Either a full consignor or the ОнЖе text, which says that the consignor is the seller. A reader
// that finds ОнЖе filled takes the details from СвПрод instead of ГрузОтпр.
class TXMLФайл_Документ_СвСчФакт_ГрузОт : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ГрузОт, XMLRulesPlain)
    MV_XML_CHILD(ГрузОтпр, TXMLУчастникТип)
    MV_XML_TEXT(ОнЖе)
};

class TXMLФайл_Документ_СвСчФакт_ГрузОтList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ГрузОтList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_СвСчФакт_ГрузОт)
};

// One payment document. СуммаПРД is text like the other sums, and the list above the item allows
// for several payments on one invoice.
class TXMLФайл_Документ_СвСчФакт_СвПРД : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_СвПРД, XMLRulesPlain)
    MV_XML_ATTR(НомерПРД)
    MV_XML_ATTR(ДатаПРД)
    MV_XML_ATTR(СуммаПРД)
};

class TXMLФайл_Документ_СвСчФакт_СвПРДList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_СвПРДList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_СвСчФакт_СвПРД)
};

// Treasury details for a state contract. The codes and the account are identifiers, not
// quantities, so keep them as text with their leading zeros.
class TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1_ИнфПродГосЗакКазн : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1_ИнфПродГосЗакКазн, XMLRulesPlain)
    MV_XML_ATTR(ДатаГосКонт)
    MV_XML_ATTR(НомерГосКонт)
    MV_XML_ATTR(ЛицСчетПрод)
    MV_XML_ATTR(КодПродБюджКласс)
    MV_XML_ATTR(КодЦелиПрод)
    MV_XML_ATTR(КодКазначПрод)
    MV_XML_ATTR(НаимКазначПрод)
};

// Additions to the invoice header. НаимОКВ and КурсВал belong with КодОКВ, which is on the parent
// node, so the currency is described in two places that a builder has to keep in step.
class TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1 : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1, XMLRulesPlain)
    MV_XML_ATTR(ИдГосКон)
    MV_XML_ATTR(НаимОКВ)
    MV_XML_ATTR(КурсВал)
    MV_XML_ATTR(ОбстФормСЧФ)
    MV_XML_CHILD(ИнфПродГосЗакКазн, TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1_ИнфПродГосЗакКазн)
    MV_XML_CHILD(СвФактор, TXMLУчастникТип)
    MV_XML_CHILD(ОснУстДенТреб, TXMLОснованиеТип)
};

// Names a shipping document by title, number and date; it is a reference and does not contain the
// document.
class TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр, XMLRulesPlain)
    MV_XML_ATTR(НаимДокОтгр)
    MV_XML_ATTR(НомДокОтгр)
    MV_XML_ATTR(ДатаДокОтгр)
};

class TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгрList : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгрList, XMLRulesPlain)
    MV_XML_LIST_ITEMS(TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр)
};

// The same wrapper shape as ИнфПолФХЖ3, but its pairs belong to the invoice as a whole. A search
// for a named value may also have to look in the goods rows and in the transfer.
class TXMLФайл_Документ_СвСчФакт_ИнфПолФХЖ1 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт_ИнфПолФХЖ1, XMLRulesPlain)
    MV_XML_ATTR(ИдФайлИнфПол)
    MV_XML_ITEMS(ТекстИнф, TXMLТекстИнфТип)
};

// The invoice header. Sellers, consignors, consignees, payments, buyers and shipping documents are
// lists; the correction and the additions are single. A builder should reach the children in the
// order declared here, because filling the buyer before the seller would put СвПокуп first in the
// file.
class TXMLФайл_Документ_СвСчФакт : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_Документ_СвСчФакт, XMLRulesPlain)
    MV_XML_ATTR(НомерСчФ)
    MV_XML_ATTR(ДатаСчФ)
    MV_XML_ATTR(КодОКВ)
    MV_XML_CHILD(ИспрСчФ, TXMLФайл_Документ_СвСчФакт_ИспрСчФ)
    MV_XML_LIST(СвПрод, TXMLУчастникТипList, TXMLУчастникТип)
    MV_XML_LIST(ГрузОт, TXMLФайл_Документ_СвСчФакт_ГрузОтList, TXMLФайл_Документ_СвСчФакт_ГрузОт)
    MV_XML_LIST(ГрузПолуч, TXMLУчастникТипList, TXMLУчастникТип)
    MV_XML_LIST(СвПРД, TXMLФайл_Документ_СвСчФакт_СвПРДList, TXMLФайл_Документ_СвСчФакт_СвПРД)
    MV_XML_LIST(СвПокуп, TXMLУчастникТипList, TXMLУчастникТип)
    MV_XML_CHILD(ДопСвФХЖ1, TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1)
    MV_XML_LIST(ДокПодтвОтгр, TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгрList, TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр)
    MV_XML_CHILD(ИнфПолФХЖ1, TXMLФайл_Документ_СвСчФакт_ИнфПолФХЖ1)
};

// ---- the file

class TXMLФайл_Документ : public TXMLNode {
    // Функция tells what the document serves as: "СЧФ" an invoice, "ДОП" a transfer document,
    // "СЧФДОП" both. A reader looks at it before relying on СвПродПер. СоглСтрДопИнф and the other
    // attributes apply to the whole document, not to one of its parts.
    MV_XML_CLASS(TXMLФайл_Документ, XMLRulesPlain)
    MV_XML_ATTR(КНД)
    MV_XML_ATTR(Функция)
    MV_XML_ATTR(ПоФактХЖ)
    MV_XML_ATTR(НаимДокОпр)
    MV_XML_ATTR(ДатаИнфПр)
    MV_XML_ATTR(ВремИнфПр)
    MV_XML_ATTR(НаимЭконСубСост)
    MV_XML_ATTR(ОснДоверОргСост)
    MV_XML_ATTR(СоглСтрДопИнф)
    MV_XML_CHILD(СвСчФакт, TXMLФайл_Документ_СвСчФакт)
    MV_XML_CHILD(ТаблСчФакт, TXMLФайл_Документ_ТаблСчФакт)
    MV_XML_CHILD(СвПродПер, TXMLФайл_Документ_СвПродПер)
    MV_XML_LIST(Подписант, TXMLФайл_Документ_ПодписантList, TXMLФайл_Документ_Подписант)
};

// The operator that carries the sender's electronic documents; ИдЭДО identifies the operator, not
// the sender.
class TXMLФайл_СвУчДокОбор_СвОЭДОтпр : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_СвУчДокОбор_СвОЭДОтпр, XMLRulesPlain)
    MV_XML_ATTR(НаимОрг)
    MV_XML_ATTR(ИННЮЛ)
    MV_XML_ATTR(ИдЭДО)
};

// Routing data, kept apart from the business parties. ИдОтпр and ИдПол identify participants of
// the document exchange and are not INNs, so they cannot be compared with the INN in СвПрод or
// СвПокуп.
class TXMLФайл_СвУчДокОбор : public TXMLNode {
    MV_XML_CLASS(TXMLФайл_СвУчДокОбор, XMLRulesPlain)
    MV_XML_ATTR(ИдОтпр)
    MV_XML_ATTR(ИдПол)
    MV_XML_CHILD(СвОЭДОтпр, TXMLФайл_СвУчДокОбор_СвОЭДОтпр)
};

// The type both root functions return. ВерсФорм is plain text that the binding does not compare
// with any version, so a caller that takes several formats tells them apart by reading it.
class TXMLФайл : public TXMLNode {
    MV_XML_CLASS(TXMLФайл, XMLRulesPlain)
    MV_XML_ATTR(ИдФайл)
    MV_XML_ATTR(ВерсФорм)
    MV_XML_ATTR(ВерсПрог)
    MV_XML_CHILD(СвУчДокОбор, TXMLФайл_СвУчДокОбор)
    MV_XML_CHILD(Документ, TXMLФайл_Документ)
};

using IXMLФИОТип = TXMLФИОТип;
using IXMLСвИПТип = TXMLСвИПТип;
using IXMLСвФЛТип = TXMLСвФЛТип;
using IXMLУчастникТип_ИдСв_СвЮЛУч = TXMLУчастникТип_ИдСв_СвЮЛУч;
using IXMLУчастникТип_ИдСв_СвИнНеУч = TXMLУчастникТип_ИдСв_СвИнНеУч;
using IXMLУчастникТип_ИдСв = TXMLУчастникТип_ИдСв;
using IXMLАдрРФТип = TXMLАдрРФТип;
using IXMLАдрИнфТип = TXMLАдрИнфТип;
using IXMLАдресТип = TXMLАдресТип;
using IXMLКонтактТип = TXMLКонтактТип;
using IXMLУчастникТип_БанкРекв_СвБанк = TXMLУчастникТип_БанкРекв_СвБанк;
using IXMLУчастникТип_БанкРекв = TXMLУчастникТип_БанкРекв;
using IXMLУчастникТип = TXMLУчастникТип;
using IXMLУчастникТипList = TXMLУчастникТипList;
using IXMLОснованиеТип = TXMLОснованиеТип;
using IXMLОснованиеТипList = TXMLОснованиеТипList;
using IXMLТекстИнфТип = TXMLТекстИнфТип;
using IXMLТекстИнфТипList = TXMLТекстИнфТипList;
using IXMLСумАкцизТип = TXMLСумАкцизТип;
using IXMLСумНДСТип = TXMLСумНДСТип;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД = TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТД;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_СвТДList = TXMLФайл_Документ_ТаблСчФакт_СведТов_СвТДList;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж = TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослеж;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослежList = TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_СведПрослежList;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов = TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТов;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList = TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов_НомСредИдентТовList;
using IXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов = TXMLФайл_Документ_ТаблСчФакт_СведТов_ДопСведТов;
using IXMLФайл_Документ_ТаблСчФакт_СведТов = TXMLФайл_Документ_ТаблСчФакт_СведТов;
using IXMLФайл_Документ_ТаблСчФакт_СведТовList = TXMLФайл_Документ_ТаблСчФакт_СведТовList;
using IXMLФайл_Документ_ТаблСчФакт_ВсегоОпл = TXMLФайл_Документ_ТаблСчФакт_ВсегоОпл;
using IXMLФайл_Документ_ТаблСчФакт = TXMLФайл_Документ_ТаблСчФакт;
using IXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_РабОргПрод = TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_РабОргПрод;
using IXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ПредОргПер = TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ПредОргПер;
using IXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ФЛПер = TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо_ФЛПер;
using IXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо = TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер_ИнЛицо;
using IXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер = TXMLФайл_Документ_СвПродПер_СвПер_СвЛицПер;
using IXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл = TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНакл;
using IXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНаклList = TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз_ТранНаклList;
using IXMLФайл_Документ_СвПродПер_СвПер_ТранГруз = TXMLФайл_Документ_СвПродПер_СвПер_ТранГруз;
using IXMLФайл_Документ_СвПродПер_СвПер_СвПерВещи = TXMLФайл_Документ_СвПродПер_СвПер_СвПерВещи;
using IXMLФайл_Документ_СвПродПер_СвПер = TXMLФайл_Документ_СвПродПер_СвПер;
using IXMLФайл_Документ_СвПродПер_ИнфПолФХЖ3 = TXMLФайл_Документ_СвПродПер_ИнфПолФХЖ3;
using IXMLФайл_Документ_СвПродПер = TXMLФайл_Документ_СвПродПер;
using IXMLФайл_Документ_Подписант_ЮЛ = TXMLФайл_Документ_Подписант_ЮЛ;
using IXMLФайл_Документ_Подписант = TXMLФайл_Документ_Подписант;
using IXMLФайл_Документ_ПодписантList = TXMLФайл_Документ_ПодписантList;
using IXMLФайл_Документ_СвСчФакт_ИспрСчФ = TXMLФайл_Документ_СвСчФакт_ИспрСчФ;
using IXMLФайл_Документ_СвСчФакт_ГрузОт = TXMLФайл_Документ_СвСчФакт_ГрузОт;
using IXMLФайл_Документ_СвСчФакт_ГрузОтList = TXMLФайл_Документ_СвСчФакт_ГрузОтList;
using IXMLФайл_Документ_СвСчФакт_СвПРД = TXMLФайл_Документ_СвСчФакт_СвПРД;
using IXMLФайл_Документ_СвСчФакт_СвПРДList = TXMLФайл_Документ_СвСчФакт_СвПРДList;
using IXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1_ИнфПродГосЗакКазн = TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1_ИнфПродГосЗакКазн;
using IXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1 = TXMLФайл_Документ_СвСчФакт_ДопСвФХЖ1;
using IXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр = TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгр;
using IXMLФайл_Документ_СвСчФакт_ДокПодтвОтгрList = TXMLФайл_Документ_СвСчФакт_ДокПодтвОтгрList;
using IXMLФайл_Документ_СвСчФакт_ИнфПолФХЖ1 = TXMLФайл_Документ_СвСчФакт_ИнфПолФХЖ1;
using IXMLФайл_Документ_СвСчФакт = TXMLФайл_Документ_СвСчФакт;
using IXMLФайл_Документ = TXMLФайл_Документ;
using IXMLФайл_СвУчДокОбор_СвОЭДОтпр = TXMLФайл_СвУчДокОбор_СвОЭДОтпр;
using IXMLФайл_СвУчДокОбор = TXMLФайл_СвУчДокОбор;
using IXMLФайл = TXMLФайл;

// Binds the root "Файл" (in no namespace) of a document the caller keeps;
// another root fails with the interface-cast error.
IXMLФайл *GetUPDRoot(TXMLDocument &document);
// A new, empty built document of XML version "1.0" with its root "Файл";
// the document lives as long as the returned pointer.
std::shared_ptr<IXMLФайл> NewUPDRoot();

} // namespace upd
