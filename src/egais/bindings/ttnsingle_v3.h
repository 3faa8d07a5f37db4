#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// TTNSingle_v3: the format-3 waybill with boxed marks. Header, content and a
// position's InformF2 are found in TTNSingle_v3 under any prefix; the plain
// fields lie in their parent's namespace. The identity is "wb:Identity" in
// TTNSingle_v3, found there again. The box tree is built in CommonV3; real
// waybills carry it as "wb:boxInfo"/"wb:boxtree" with the boxes' contents in
// CommonV3, and reading finds it either way.

inline constexpr TXMLNsRef NsTTNSingle_v3 = Egais("TTNSingle_v3");

class TXMLTransportType_wb3 : public TXMLNode {
    MV_XML_CLASS(TXMLTransportType_wb3, XMLRulesEgaisMarks)
    MV_XML_TEXT(TRAN_TYPE)
    MV_XML_TEXT(TRAN_COMPANY)
    MV_XML_TEXT(TRAN_CAR)
    MV_XML_TEXT(TRAN_TRAILER)
    MV_XML_TEXT(TRAN_CUSTOMER)
    MV_XML_TEXT(TRAN_DRIVER)
    MV_XML_TEXT(TRAN_LOADPOINT)
    MV_XML_TEXT(TRAN_UNLOADPOINT)
    MV_XML_TEXT(TRAN_REDIRECT)
    MV_XML_TEXT(TRAN_FORWARDER)
};

class TXMLHeader_wb3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_wb3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ShippingDate)
    MV_XML_CHILD(Transport, TXMLTransportType_wb3, ByName("Transport").RegisteredIn(NsTTNSingle_v3))
    MV_XML_CHILD(Shipper, TXMLOrgInfoRus_v2_oref2, ByName("Shipper").RegisteredIn(NsTTNSingle_v3))
    MV_XML_CHILD(Consignee, TXMLOrgInfo_v2_oref2, ByName("Consignee").RegisteredIn(NsTTNSingle_v3))
    MV_XML_TEXT(Base)
    MV_XML_TEXT(Note)
    MV_XML_TEXT(VarField1)
    MV_XML_TEXT(VarField2)
    MV_XML_TEXT(VarField3)
};

// The root of a box tree under boxInfo: its number and nested boxes are read
// in CommonV3 also where the item itself lies in TTNSingle_v3.
class TXMLBoxtreeType_wb3 : public TXMLBoxtype_cev {
    MV_XML_CLASS(TXMLBoxtreeType_wb3, XMLRulesEgaisMarks)
    MV_XML_TEXT(boxnum, ByNs("boxnum", NsCommonV3).WrittenByName())
    MV_XML_LIST(bl, TXMLBoxtype_cevList, TXMLBoxtype_cev, ByNs("bl", NsCommonV3))
};

class TXMLBoxInfo_wb3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLBoxInfo_wb3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(boxtree, TXMLBoxtreeType_wb3)
};

class TXMLPositionType_wb3 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_wb3, XMLRulesEgaisMarks)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(Pack_ID)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Price)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(EXCISE_NUMBER)
    MV_XML_TEXT(EXCISE_DATE)
    MV_XML_TEXT(EXCISE_SUM)
    MV_XML_TEXT(EXCISE_BS)
    MV_XML_TEXT(EAN13)
    MV_XML_TEXT(FARegId)
    MV_XML_CHILD(InformF2, TXMLInformF2TypeItemBC_cev, ByNs("InformF2", NsTTNSingle_v3))
    static constexpr ::TXMLLookup mvChild_boxInfo = ::ByNs("boxInfo", NsCommonV3);
    MV_XML_REGISTERS(TXMLBoxInfo_wb3, mvChild_boxInfo)
    static constexpr ::TXMLLookup mvChild_boxInfoWb = ::ByNs("boxInfo", NsTTNSingle_v3);
    MV_XML_REGISTERS(TXMLBoxInfo_wb3, mvChild_boxInfoWb)
    template <class C = TXMLBoxInfo_wb3> C *Get_boxInfo()
    {
        if (!FindNode(QStringLiteral("boxInfo"), EgaisNamespace(QStringLiteral("CommonV3")))
            && FindNode(QStringLiteral("boxInfo"), EgaisNamespace(QStringLiteral("TTNSingle_v3"))))
            return childAs<C>(mvChild_boxInfoWb);
        return childAs<C>(mvChild_boxInfo);
    }
};

class TXMLContent_wb3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_wb3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_wb3)
};

class TXMLWayBillType_v3_wb3 : public TXMLNode {
    MV_XML_CLASS(TXMLWayBillType_v3_wb3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity, ByName("wb:Identity", NsTTNSingle_v3))
    MV_XML_CHILD(Header, TXMLHeader_wb3, ByNs("Header", NsTTNSingle_v3))
    MV_XML_CHILD(Content, TXMLContent_wb3, ByNs("Content", NsTTNSingle_v3))
};

MV_EGAIS_ROOT_CLASS(WayBill_v3, TXMLWayBillType_v3_wb3)

using IXMLTransportType_wb3 = TXMLTransportType_wb3;
using IXMLHeader_wb3 = TXMLHeader_wb3;
using IXMLBoxInfo_wb3 = TXMLBoxInfo_wb3;
using IXMLPositionType_wb3 = TXMLPositionType_wb3;
using IXMLContent_wb3 = TXMLContent_wb3;
using IXMLWayBillType_v3_wb3 = TXMLWayBillType_v3_wb3;
