/*
 * Gives typed access to the ids answered for a registered inventory, in the same shape as
 * ActInventoryInformBReg but with form 1 and form 2 in place of forms A and B. A position leads to
 * a collection of InformF2Item nodes. No lookup here names a namespace, unlike Header and Content
 * of ActChargeOn_v2.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ActInventoryInformF2Reg: the inventory registration notice. Everything by
// plain name, so the header and content lie in the envelope's namespace.

class TXMLHeader_aint2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_aint2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(ActRegId)
    MV_XML_TEXT(Number)
};

// Parallel to TXMLInformInvBRegItem_aint, with F2RegId in place of BRegId.
class TXMLInformInvF2RegItem_aint2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformInvF2RegItem_aint2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(F2RegId)
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

class TXMLInformF2_aint2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLInformF2_aint2, XMLRulesEgais)
    MV_XML_ITEMS(InformF2Item, TXMLInformInvF2RegItem_aint2)
};

// InformF1RegId is held once for the position, above its form 2 items: two items still share one
// InformF1RegId.
class TXMLInformInvPositionType_aint2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformInvPositionType_aint2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(InformF1RegId)
    MV_XML_CHILD(InformF2, TXMLInformF2_aint2)
};

class TXMLContent_aint2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_aint2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLInformInvPositionType_aint2)
};

// The identity is in the header, so code that reads it from the root, as for ActInventory, does
// not carry over.
class TXMLActInventoryInformF2Reg_aint2 : public TXMLNode {
    MV_XML_CLASS(TXMLActInventoryInformF2Reg_aint2, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_aint2)
    MV_XML_CHILD(Content, TXMLContent_aint2)
};

MV_EGAIS_ROOT_CLASS(ActInventoryInformF2Reg, TXMLActInventoryInformF2Reg_aint2)

using IXMLHeader_aint2 = TXMLHeader_aint2;
using IXMLInformInvF2RegItem_aint2 = TXMLInformInvF2RegItem_aint2;
using IXMLInformF2_aint2 = TXMLInformF2_aint2;
using IXMLInformInvPositionType_aint2 = TXMLInformInvPositionType_aint2;
using IXMLContent_aint2 = TXMLContent_aint2;
using IXMLActInventoryInformF2Reg_aint2 = TXMLActInventoryInformF2Reg_aint2;
