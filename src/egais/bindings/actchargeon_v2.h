#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// ActChargeOn_v2: the format-2 charge-on act, and the mark-code list that
// the write-off acts share. Header and content by namespace; the Form 1 data
// are read in ActInventoryF1F2Info under any prefix and written as "iab:"
// names, so a second write finds the first.

inline constexpr TXMLNsRef NsActChargeOn_v2 = Egais("ActChargeOn_v2");
inline constexpr TXMLNsRef NsActInventoryF1F2Info = Egais("ActInventoryF1F2Info");

// The mark codes as the schemas have them: "MarkCode" items in no namespace
// beside a prefixed list element. Items of the list's own namespace, as
// earlier builds wrote them, are read as well.
class TXMLMarkCodeInfoType_ce : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarkCodeInfoType_ce, XMLRulesEgaisLocal)
    MV_XML_TEXT_ITEMS(MarkCode)
};

class TXMLHeader_ainp2 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ainp2, XMLRulesEgais)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeChargeOn)
    MV_XML_TEXT(ActWriteOff)
    MV_XML_TEXT(Note)
};

class TXMLInformF1RegType_ : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1RegType_, XMLRulesEgais)
    MV_XML_TEXT(Quantity, ByNs("Quantity", NsActInventoryF1F2Info).WrittenAs("iab:Quantity"))
    MV_XML_TEXT(BottlingDate, ByNs("BottlingDate", NsActInventoryF1F2Info).WrittenAs("iab:BottlingDate"))
    MV_XML_TEXT(TTNNumber, ByNs("TTNNumber", NsActInventoryF1F2Info).WrittenAs("iab:TTNNumber"))
    MV_XML_TEXT(TTNDate, ByNs("TTNDate", NsActInventoryF1F2Info).WrittenAs("iab:TTNDate"))
    MV_XML_TEXT(EGAISFixNumber, ByNs("EGAISFixNumber", NsActInventoryF1F2Info).WrittenAs("iab:EGAISFixNumber"))
    MV_XML_TEXT(EGAISFixDate, ByNs("EGAISFixDate", NsActInventoryF1F2Info).WrittenAs("iab:EGAISFixDate"))
};

class TXMLInformF1F2RegType_ainp2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1F2RegType_ainp2, XMLRulesEgais)
    MV_XML_CHILD(InformF1, TXMLInformF1RegType_)
};

class TXMLInformF1F2_ainp2 : public TXMLNode {
    MV_XML_CLASS(TXMLInformF1F2_ainp2, XMLRulesEgais)
    MV_XML_CHILD(InformF1F2Reg, TXMLInformF1F2RegType_ainp2)
};

class TXMLActChargeOnPositionType_ainp2 : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnPositionType_ainp2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_CHILD(InformF1F2, TXMLInformF1F2_ainp2)
    MV_XML_CHILD(MarkCodeInfo, TXMLMarkCodeInfoType_ce)
};

class TXMLContent_ainp2 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ainp2, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActChargeOnPositionType_ainp2)
};

class TXMLActChargeOnType_v2_ainp2 : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnType_v2_ainp2, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ainp2, ByNs("Header", NsActChargeOn_v2))
    MV_XML_CHILD(Content, TXMLContent_ainp2, ByNs("Content", NsActChargeOn_v2))
};

MV_EGAIS_ROOT_CLASS(ActChargeOn_v2, TXMLActChargeOnType_v2_ainp2)

using IXMLMarkCodeInfoType_ce = TXMLMarkCodeInfoType_ce;
using IXMLHeader_ainp2 = TXMLHeader_ainp2;
using IXMLInformF1RegType_ = TXMLInformF1RegType_;
using IXMLInformF1F2RegType_ainp2 = TXMLInformF1F2RegType_ainp2;
using IXMLInformF1F2_ainp2 = TXMLInformF1F2_ainp2;
using IXMLActChargeOnPositionType_ainp2 = TXMLActChargeOnPositionType_ainp2;
using IXMLContent_ainp2 = TXMLContent_ainp2;
using IXMLActChargeOnType_v2_ainp2 = TXMLActChargeOnType_v2_ainp2;
