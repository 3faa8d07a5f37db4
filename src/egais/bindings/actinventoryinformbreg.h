/*
 * Gives typed access to the registration ids answered for an inventory act. The path runs from the
 * root through content and position to the form B items. The nesting mirrors that of ActInventory,
 * so an Identity exists at position and item level on both sides.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ActInventoryInformBReg: the registration answer to a format-1 inventory
// act. Every element is found and made by name.

class TXMLHeader_aint : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_aint, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(ActRegId)
    MV_XML_TEXT(Number)
};

// MarkInfo uses the _pref mark type, while the form 2 notice uses TXMLMarkInfoType_pref2, so the
// two item types are not interchangeable.
class TXMLInformInvBRegItem_aint : public TXMLNode {
    MV_XML_CLASS(TXMLInformInvBRegItem_aint, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(BRegId)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref)
};

class TXMLInformB_aint : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLInformB_aint, XMLRulesEgais)
    MV_XML_ITEMS(InformBItem, TXMLInformInvBRegItem_aint)
};

// Goods split over two form B entries have one InformARegId here and two items below, each with
// its own BRegId.
class TXMLInformInvPositionType_aint : public TXMLNode {
    MV_XML_CLASS(TXMLInformInvPositionType_aint, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformARegId)
    MV_XML_CHILD(InformB, TXMLInformB_aint)
};

class TXMLContent_aint : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_aint, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLInformInvPositionType_aint)
};

// Has no Identity of its own; that and ActRegId are read through Header.
class TXMLActInventoryInformBReg_aint : public TXMLNode {
    MV_XML_CLASS(TXMLActInventoryInformBReg_aint, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_aint)
    MV_XML_CHILD(Content, TXMLContent_aint)
};

MV_EGAIS_ROOT_CLASS(ActInventoryInformBReg, TXMLActInventoryInformBReg_aint)

using IXMLHeader_aint = TXMLHeader_aint;
using IXMLInformInvBRegItem_aint = TXMLInformInvBRegItem_aint;
using IXMLInformB_aint = TXMLInformB_aint;
using IXMLInformInvPositionType_aint = TXMLInformInvPositionType_aint;
using IXMLContent_aint = TXMLContent_aint;
using IXMLActInventoryInformBReg_aint = TXMLActInventoryInformBReg_aint;
