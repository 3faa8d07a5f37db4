#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ReferenceOfDeficiencies: deficiencies found for a special-mark request, a
// header only. No namespace of its own: built inside the envelope it takes
// the Document element's prefix. The signature is kept as given.

class TXMLHeader_rodfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rodfsm, XMLRulesEgais)
    MV_XML_TEXT(ReferenceDate)
    MV_XML_TEXT(RequestFSM)
    MV_XML_TEXT(NUMBERIssueFSM)
    MV_XML_TEXT(DateIssueFSM)
    MV_XML_CHILD(TerrOrganRAR, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(Comments)
    MV_XML_TEXT(SignReference)
    MV_XML_TEXT(SignCertificate)
};

class TXMLReferenceOfDeficiencies_rodfsm : public TXMLNode {
    MV_XML_CLASS(TXMLReferenceOfDeficiencies_rodfsm, XMLRulesEgais)
    MV_XML_CHILD(Header, TXMLHeader_rodfsm)
};

MV_EGAIS_ROOT_CLASS(ReferenceOfDeficiencies, TXMLReferenceOfDeficiencies_rodfsm)

using IXMLHeader_rodfsm = TXMLHeader_rodfsm;
using IXMLReferenceOfDeficiencies_rodfsm = TXMLReferenceOfDeficiencies_rodfsm;
