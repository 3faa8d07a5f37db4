#pragma once

#include "egais/bindings/actinventory.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref.h"

// ActChargeOn: the format-1 charge-on act. Header, content and the header's
// fields are named with the fixed prefix ain and found by local name in
// ActChargeOn under any prefix. A missing header or content is made as
// "ain:..." in the namespace the document binds ain to, so it is typed only
// where ain stands for ActChargeOn.

inline constexpr TXMLNsRef NsActChargeOn = Egais("ActChargeOn");

#define MV_AINP_CHILD(Name, Class)                                                                 \
    static constexpr ::TXMLLookup mvChild_##Name = ::ByName("ain:" #Name).RegisteredIn(NsActChargeOn); \
    MV_XML_REGISTERS(Class, mvChild_##Name)                                                        \
    template <class C = Class> C *Get_##Name()                                                     \
    {                                                                                              \
        if (TXMLNode *found = FindNode(QStringLiteral(#Name), EgaisNamespace(QStringLiteral("ActChargeOn")))) \
            return XmlCast<C>(found);                                                              \
        return childAs<C>(mvChild_##Name);                                                         \
    }

class TXMLHeader_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ainp, XMLRulesEgais)
    MV_XML_TEXT(Number, ByName("ain:Number", NsActChargeOn))
    MV_XML_TEXT(ActDate, ByName("ain:ActDate", NsActChargeOn))
    MV_XML_TEXT(Note, ByName("ain:Note", NsActChargeOn))
};

class TXMLInformABKeyType_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLInformABKeyType_ainp, XMLRulesEgais)
    MV_XML_TEXT(FormA)
    MV_XML_TEXT(LastFormB)
};

class TXMLInformABRegType_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLInformABRegType_ainp, XMLRulesEgais)
    MV_XML_CHILD(InformA, TXMLInformARegType_)
};

// The key and the form A block are alternatives; both are offered, neither checked.
class TXMLInformAB_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLInformAB_ainp, XMLRulesEgais)
    MV_XML_CHILD(InformABKey, TXMLInformABKeyType_ainp)
    MV_XML_CHILD(InformABReg, TXMLInformABRegType_ainp)
};

class TXMLMarkCodeInfoType_ainp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLMarkCodeInfoType_ainp, XMLRulesEgais)
    MV_XML_TEXT_ITEMS(MarkCode)
};

class TXMLActChargeOnPositionType_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnPositionType_ainp, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Product, TXMLProductInfo_pref)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(InformAB, TXMLInformAB_ainp)
    MV_XML_CHILD(MarkCodeInfo, TXMLMarkCodeInfoType_ainp)
};

class TXMLContent_ainp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_ainp, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLActChargeOnPositionType_ainp)
};

class TXMLActChargeOnType_ainp : public TXMLNode {
    MV_XML_CLASS(TXMLActChargeOnType_ainp, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_AINP_CHILD(Header, TXMLHeader_ainp)
    MV_AINP_CHILD(Content, TXMLContent_ainp)
};

#undef MV_AINP_CHILD

MV_EGAIS_ROOT_CLASS(ActChargeOn, TXMLActChargeOnType_ainp)

using IXMLHeader_ainp = TXMLHeader_ainp;
using IXMLInformABKeyType_ainp = TXMLInformABKeyType_ainp;
using IXMLInformABRegType_ainp = TXMLInformABRegType_ainp;
using IXMLInformAB_ainp = TXMLInformAB_ainp;
using IXMLMarkCodeInfoType_ainp = TXMLMarkCodeInfoType_ainp;
using IXMLActChargeOnPositionType_ainp = TXMLActChargeOnPositionType_ainp;
using IXMLContent_ainp = TXMLContent_ainp;
using IXMLActChargeOnType_ainp = TXMLActChargeOnType_ainp;
