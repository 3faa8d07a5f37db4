/*
 * Binds the organisation blocks in layers: a block class holds one child per kind of organisation,
 * each kind holds its identifying values and one address child, and the address classes hold text
 * only. The layers differ in how they find elements, by ClientRef_v2 or by plain name, so the
 * class chosen for a child decides where its contents are looked up. The request and reply
 * variants share the foreign kinds' address class and the FO class, so a change to either shows in
 * both.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// ClientRef_v2: the organisation blocks of version-2 to version-4 documents
// and their reply variants. Most values are read by namespace and written as
// "oref:" names, so a document built through them declares oref for
// ClientRef_v2 on an ancestor (the templates do, on the root).

inline constexpr TXMLNsRef NsClientRef_v2 = Egais("ClientRef_v2");

// Serves both UL and FL here, and the "address" of the special-mark organisation blocks as well.
// Moving these values to plain names would therefore change those documents too.
class TXMLOrgAddressTypeULFL_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgAddressTypeULFL_oref2, XMLRulesEgais)
    MV_XML_TEXT(Country, ByNs("Country", NsClientRef_v2).WrittenAs("oref:Country"))
    MV_XML_TEXT(RegionCode, ByNs("RegionCode", NsClientRef_v2).WrittenAs("oref:RegionCode"))
    MV_XML_TEXT(description, ByNs("description", NsClientRef_v2).WrittenAs("oref:description"))
};

// The values have an "oref:" written form, while address is given only its namespace.
class TXMLULType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLULType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId, ByNs("ClientRegId", NsClientRef_v2).WrittenAs("oref:ClientRegId"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsClientRef_v2).WrittenAs("oref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsClientRef_v2).WrittenAs("oref:ShortName"))
    MV_XML_TEXT(INN, ByNs("INN", NsClientRef_v2).WrittenAs("oref:INN"))
    MV_XML_TEXT(KPP, ByNs("KPP", NsClientRef_v2).WrittenAs("oref:KPP"))
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFL_oref2, ByNs("address", NsClientRef_v2))
};

// Differs from the UL kind by having no KPP; the two share one address class.
class TXMLFLType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLFLType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId, ByNs("ClientRegId", NsClientRef_v2).WrittenAs("oref:ClientRegId"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsClientRef_v2).WrittenAs("oref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsClientRef_v2).WrittenAs("oref:ShortName"))
    MV_XML_TEXT(INN, ByNs("INN", NsClientRef_v2).WrittenAs("oref:INN"))
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFL_oref2, ByNs("address", NsClientRef_v2))
};

// Holds a description alone, with neither a country nor a region code.
class TXMLOrgAddressTypeTR_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgAddressTypeTR_oref2, XMLRulesEgais)
    MV_XML_TEXT(description)
};

// Its values go by plain name, although the block that holds TR looks for TR itself in
// ClientRef_v2.
class TXMLTRType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLTRType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId)
    MV_XML_CHILD(address, TXMLOrgAddressTypeTR_oref2)
};

// Shared by FO, TS and the TS reply kind. It has no RegionCode, unlike the UL and FL address.
class TXMLOrgAddressTypeFOTS_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgAddressTypeFOTS_oref2, XMLRulesEgais)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(description)
};

// The address goes by plain name: under a foreign organisation block FO and
// TS, and so their address, stand in the holder's namespace. It is also
// registered in ClientRef_v2, for an address of that schema under a block
// in another namespace.
class TXMLFOType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLFOType_oref2, XMLRulesEgais, Reg<TXMLOrgAddressTypeFOTS_oref2>("address", NsClientRef_v2))
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_CHILD(address, TXMLOrgAddressTypeFOTS_oref2)
};

// Mixes two lookups: the four values are sought in ClientRef_v2, but the address goes by plain
// name, with the same extra registration as in FO. TSNUM stands where UL and FL have INN.
class TXMLTSType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLTSType_oref2, XMLRulesEgais, Reg<TXMLOrgAddressTypeFOTS_oref2>("address", NsClientRef_v2))
    MV_XML_TEXT(ClientRegId, ByNs("ClientRegId", NsClientRef_v2).WrittenAs("oref:ClientRegId"))
    MV_XML_TEXT(FullName, ByNs("FullName", NsClientRef_v2).WrittenAs("oref:FullName"))
    MV_XML_TEXT(ShortName, ByNs("ShortName", NsClientRef_v2).WrittenAs("oref:ShortName"))
    MV_XML_TEXT(TSNUM, ByNs("TSNUM", NsClientRef_v2).WrittenAs("oref:TSNUM"))
    MV_XML_CHILD(address, TXMLOrgAddressTypeFOTS_oref2)
};

// A Russian organisation: UL, FL or TR.
class TXMLOrgInfoRus_v2_oref2 : public TXMLNode {
    // The three kinds are separate children and nothing here makes them exclude each other, so the
    // code that fills the block decides which one is present.
    MV_XML_CLASS(TXMLOrgInfoRus_v2_oref2, XMLRulesEgais)
    MV_XML_CHILD(UL, TXMLULType_oref2, ByNs("UL", NsClientRef_v2))
    MV_XML_CHILD(FL, TXMLFLType_oref2, ByNs("FL", NsClientRef_v2))
    MV_XML_CHILD(TR, TXMLTRType_oref2, ByNs("TR", NsClientRef_v2))
};

// Any organisation: UL, FL, FO or TS.
class TXMLOrgInfo_v2_oref2 : public TXMLNode {
    // Reuses the UL and FL classes of the Russian block, so their values are read the same way in
    // both. TR has no place here.
    MV_XML_CLASS(TXMLOrgInfo_v2_oref2, XMLRulesEgais)
    MV_XML_CHILD(UL, TXMLULType_oref2, ByNs("UL", NsClientRef_v2))
    MV_XML_CHILD(FL, TXMLFLType_oref2, ByNs("FL", NsClientRef_v2))
    MV_XML_CHILD(FO, TXMLFOType_oref2, ByNs("FO", NsClientRef_v2))
    MV_XML_CHILD(TS, TXMLTSType_oref2, ByNs("TS", NsClientRef_v2))
};

// A foreign organisation: FO or TS, by plain name.
class TXMLOrgInfoForeign_v2_oref2 : public TXMLNode {
    // Only the lookup of FO and TS differs from the general block; their classes are the same. A
    // TS found here by plain name still has its ClientRegId sought in ClientRef_v2.
    MV_XML_CLASS(TXMLOrgInfoForeign_v2_oref2, XMLRulesEgais)
    MV_XML_CHILD(FO, TXMLFOType_oref2)
    MV_XML_CHILD(TS, TXMLTSType_oref2)
};

// --- reply variants: the kinds and their addresses by plain name ---

class TXMLOrgAddressTypeULFLReply_oref2 : public TXMLNode {
    // Has the same three fields as the request address of UL and FL, but by plain name and without
    // a fixed "oref:" written form.
    MV_XML_CLASS(TXMLOrgAddressTypeULFLReply_oref2, XMLRulesEgais)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(RegionCode)
    MV_XML_TEXT(description)
};

// Matches the request UL field for field; a field added to one usually concerns the other, since
// they are separate classes with nothing shared.
class TXMLULReplyType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLULReplyType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(INN)
    MV_XML_TEXT(KPP)
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFLReply_oref2)
};

// As in the request form, an individual has no KPP. The address class is the one the UL reply
// uses.
class TXMLFLReplyType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLFLReplyType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(INN)
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFLReply_oref2)
};

// Here the values go by plain name, unlike in the request TS. The address class is the same, but
// without the additional ClientRef_v2 registration.
class TXMLTSReplyType_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLTSReplyType_oref2, XMLRulesEgais)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(TSNUM)
    MV_XML_CHILD(address, TXMLOrgAddressTypeFOTS_oref2)
};

// The kinds themselves are found in ClientRef_v2 and only their contents go by plain name. FO
// needs no reply class of its own, because its ordinary class already reads its values that way.
class TXMLOrgInfoReply_v2_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoReply_v2_oref2, XMLRulesEgais)
    MV_XML_CHILD(UL, TXMLULReplyType_oref2, ByNs("UL", NsClientRef_v2))
    MV_XML_CHILD(FL, TXMLFLReplyType_oref2, ByNs("FL", NsClientRef_v2))
    MV_XML_CHILD(FO, TXMLFOType_oref2, ByNs("FO", NsClientRef_v2))
    MV_XML_CHILD(TS, TXMLTSReplyType_oref2, ByNs("TS", NsClientRef_v2))
};

// Unlike the general reply block, this one finds UL and FL by plain name too. It has no TR child,
// although the request block for Russian organisations has one.
class TXMLOrgInfoRusReply_v2_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoRusReply_v2_oref2, XMLRulesEgais)
    MV_XML_CHILD(UL, TXMLULReplyType_oref2)
    MV_XML_CHILD(FL, TXMLFLReplyType_oref2)
};

using IXMLOrgAddressTypeULFL_oref2 = TXMLOrgAddressTypeULFL_oref2;
using IXMLULType_oref2 = TXMLULType_oref2;
using IXMLFLType_oref2 = TXMLFLType_oref2;
using IXMLOrgAddressTypeTR_oref2 = TXMLOrgAddressTypeTR_oref2;
using IXMLTRType_oref2 = TXMLTRType_oref2;
using IXMLOrgAddressTypeFOTS_oref2 = TXMLOrgAddressTypeFOTS_oref2;
using IXMLFOType_oref2 = TXMLFOType_oref2;
using IXMLTSType_oref2 = TXMLTSType_oref2;
using IXMLOrgInfoRus_v2_oref2 = TXMLOrgInfoRus_v2_oref2;
using IXMLOrgInfo_v2_oref2 = TXMLOrgInfo_v2_oref2;
using IXMLOrgInfoForeign_v2_oref2 = TXMLOrgInfoForeign_v2_oref2;
using IXMLOrgAddressTypeULFLReply_oref2 = TXMLOrgAddressTypeULFLReply_oref2;
using IXMLULReplyType_oref2 = TXMLULReplyType_oref2;
using IXMLFLReplyType_oref2 = TXMLFLReplyType_oref2;
using IXMLTSReplyType_oref2 = TXMLTSReplyType_oref2;
using IXMLOrgInfoReply_v2_oref2 = TXMLOrgInfoReply_v2_oref2;
using IXMLOrgInfoRusReply_v2_oref2 = TXMLOrgInfoRusReply_v2_oref2;
