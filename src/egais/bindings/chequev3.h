#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

// ChequeV3: the retail cheque of a receipt with marked alcohol. Header,
// HeaderTTN and Content are found and made in ChequeV3 with the prefix the
// envelope declares for it; everything below them goes by plain name, so the
// whole cheque lies under that prefix.

inline constexpr TXMLNsRef NsChequeV3 = Egais("ChequeV3");

class TXMLHeader_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_chqv3, XMLRulesEgais)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(Kassa)
    MV_XML_TEXT(Shift, xmlInteger)
    MV_XML_TEXT(Number, xmlInteger)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(ConfirmOrder)
};

class TXMLHeaderTTN_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeaderTTN_chqv3, XMLRulesEgais)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(BillNumber)
    MV_XML_TEXT(TTNNumber)
    MV_XML_TEXT(Type)
};

class TXMLBottle_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLBottle_chqv3, XMLRulesEgais)
    MV_XML_TEXT(Barcode)
    MV_XML_TEXT(EAN)
    MV_XML_TEXT(Price)
};

class TXMLNomark_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLNomark_chqv3, XMLRulesEgais)
    MV_XML_TEXT(PosIdentity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(EAN)
    MV_XML_TEXT(Price)
};

class TXMLBottle_chqv3List : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLBottle_chqv3List, XMLRulesEgais)
    MV_XML_LIST_ITEMS(TXMLBottle_chqv3)
};

class TXMLNomark_chqv3List : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLNomark_chqv3List, XMLRulesEgais)
    MV_XML_LIST_ITEMS(TXMLNomark_chqv3)
};

// Bottles and unmarked positions lie directly in Content, in its namespace.
class TXMLContent_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLContent_chqv3, XMLRulesEgais)
    MV_XML_LIST(Bottle, TXMLBottle_chqv3List, TXMLBottle_chqv3)
    MV_XML_LIST(Nomark, TXMLNomark_chqv3List, TXMLNomark_chqv3)
};

// The identity is found by local name in ChequeV3 (any prefix) and made as
// "ck:Identity", so writing it again replaces the one value.
class TXMLChequeV3Type_chqv3 : public TXMLNode {
    MV_XML_CLASS(TXMLChequeV3Type_chqv3, XMLRulesEgais)
    MV_XML_TEXT(Identity, ByName("ck:Identity", NsChequeV3))
    MV_XML_CHILD(Header, TXMLHeader_chqv3, ByNs("Header", NsChequeV3))
    MV_XML_CHILD(HeaderTTN, TXMLHeaderTTN_chqv3, ByNs("HeaderTTN", NsChequeV3))
    MV_XML_CHILD(Content, TXMLContent_chqv3, ByNs("Content", NsChequeV3))
};

MV_EGAIS_ROOT_CLASS(ChequeV3, TXMLChequeV3Type_chqv3)

using IXMLHeader_chqv3 = TXMLHeader_chqv3;
using IXMLHeaderTTN_chqv3 = TXMLHeaderTTN_chqv3;
using IXMLBottle_chqv3 = TXMLBottle_chqv3;
using IXMLNomark_chqv3 = TXMLNomark_chqv3;
using IXMLBottle_chqv3List = TXMLBottle_chqv3List;
using IXMLNomark_chqv3List = TXMLNomark_chqv3List;
using IXMLContent_chqv3 = TXMLContent_chqv3;
using IXMLChequeV3Type_chqv3 = TXMLChequeV3Type_chqv3;
