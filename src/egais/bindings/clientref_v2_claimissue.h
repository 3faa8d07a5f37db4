#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// The organisation of the special-mark and producer documents: a legal entity
// (UL) or an individual (FL), each with a legal address and an address. All
// by plain name, in the holder's namespace; only the values inside "address"
// are ClientRef_v2's.

class TXMLOrgUrAddressTypeULFL_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgUrAddressTypeULFL_oref2, XMLRulesEgaisMarks)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(RegionCode)
    MV_XML_TEXT(description)
};

class TXMLULType_ClaimIssue_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLULType_ClaimIssue_oref2, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(INN)
    MV_XML_TEXT(KPP)
    MV_XML_CHILD(address_ur, TXMLOrgUrAddressTypeULFL_oref2)
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFL_oref2)
};

class TXMLFLType_ClaimIssue_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLFLType_ClaimIssue_oref2, XMLRulesEgaisMarks)
    MV_XML_TEXT(ClientRegId)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(INN)
    MV_XML_CHILD(address_ur, TXMLOrgUrAddressTypeULFL_oref2)
    MV_XML_CHILD(address, TXMLOrgAddressTypeULFL_oref2)
};

// Both forms are bound side by side; which one a document holds is the
// caller's choice.
class TXMLOrgInfoRus_ClaimIssue_oref2 : public TXMLNode {
    MV_XML_CLASS(TXMLOrgInfoRus_ClaimIssue_oref2, XMLRulesEgaisMarks)
    MV_XML_CHILD(UL, TXMLULType_ClaimIssue_oref2)
    MV_XML_CHILD(FL, TXMLFLType_ClaimIssue_oref2)
};

using IXMLOrgUrAddressTypeULFL_oref2 = TXMLOrgUrAddressTypeULFL_oref2;
using IXMLULType_ClaimIssue_oref2 = TXMLULType_ClaimIssue_oref2;
using IXMLFLType_ClaimIssue_oref2 = TXMLFLType_ClaimIssue_oref2;
using IXMLOrgInfoRus_ClaimIssue_oref2 = TXMLOrgInfoRus_ClaimIssue_oref2;
