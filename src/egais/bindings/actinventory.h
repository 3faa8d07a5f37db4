/*
 * Gives typed access to a format-1 inventory act: the root holds an identity, a header and a
 * content node with the positions. A position has a single form A block but a collection of form B
 * items. Quantity occurs at three levels, on the position, in form A and in a form B item, so code
 * must pick the node it means before reading it.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ActInventory: the format-1 inventory act. Every element is found and made
// by name; the form A fields carry the fixed prefix iab. The form A block is
// shared with the format-1 charge-on act.

class TXMLHeader_ain : public TXMLNode {
    // None of these fields names a lookup of its own, so the rule set given here decides how they
    // are found.
    MV_XML_CLASS(TXMLHeader_ain, XMLRulesEgais)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(DivisionName)
    MV_XML_TEXT(InventoryBasis)
    MV_XML_TEXT(InventoryBasisNumber)
    MV_XML_TEXT(InventoryBasisDate)
    MV_XML_TEXT(InventoryDateBegin)
    MV_XML_TEXT(InventoryDateEnd)
    MV_XML_TEXT(Note)
};

// Also the child type of TXMLInformABRegType_ainp, so a change to a field or its name changes the
// charge-on act as well. The literal prefix is part of the names, whereas TXMLInformF1RegType_
// takes the same six fields by namespace.
class TXMLInformARegType_ : public TXMLNode {
    MV_XML_CLASS(TXMLInformARegType_, XMLRulesEgais)
    MV_XML_TEXT(Quantity, ByName("iab:Quantity"))
    MV_XML_TEXT(BottlingDate, ByName("iab:BottlingDate"))
    MV_XML_TEXT(TTNNumber, ByName("iab:TTNNumber"))
    MV_XML_TEXT(TTNDate, ByName("iab:TTNDate"))
    MV_XML_TEXT(EGAISFixNumber, ByName("iab:EGAISFixNumber"))
    MV_XML_TEXT(EGAISFixDate, ByName("iab:EGAISFixDate"))
};

// TTNNumber, TTNDate and Quantity carry no prefix here, which sets them apart from the iab fields
// of form A.
class TXMLInformBTypeRegItem_ : public TXMLNode {
    MV_XML_CLASS(TXMLInformBTypeRegItem_, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(TTNNumber)
    MV_XML_TEXT(TTNDate)
    MV_XML_TEXT(Quantity)
};

class TXMLInformB_ain : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLInformB_ain, XMLRulesEgais)
    MV_XML_ITEMS(InformBItem, TXMLInformBTypeRegItem_)
};

// InformA is a plain child and InformB a collection node: goods with two form B entries have one
// InformB holding two InformBItem elements.
class TXMLActInventoryPositionType_ain : public TXMLNode {
    MV_XML_CLASS(TXMLActInventoryPositionType_ain, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(InformA, TXMLInformARegType_)
    MV_XML_CHILD(InformB, TXMLInformB_ain)
};

class TXMLContent_ain : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ain, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActInventoryPositionType_ain)
};

// Identity sits on the root here, while the answer, ActInventoryInformBReg, has it in the header.
class TXMLActInventoryType_ain : public TXMLNode {
    MV_XML_CLASS(TXMLActInventoryType_ain, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ain)
    MV_XML_CHILD(Content, TXMLContent_ain)
};

MV_EGAIS_ROOT_CLASS(ActInventory, TXMLActInventoryType_ain)

using IXMLHeader_ain = TXMLHeader_ain;
using IXMLInformARegType_ = TXMLInformARegType_;
using IXMLInformBTypeRegItem_ = TXMLInformBTypeRegItem_;
using IXMLInformB_ain = TXMLInformB_ain;
using IXMLActInventoryPositionType_ain = TXMLActInventoryPositionType_ain;
using IXMLContent_ain = TXMLContent_ain;
using IXMLActInventoryType_ain = TXMLActInventoryType_ain;
