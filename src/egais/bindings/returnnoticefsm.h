#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// ReturnNoticeFSM: a notice returning a special-mark request, header only;
// the reason of return stands last. No namespace of its own.

class TXMLHeader_retfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_retfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RequestNUMBER)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(RequestFSM)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(ReasonReturn)
};

class TXMLReturnNoticeFSMType_retfsm : public TXMLNode {
    MV_XML_CLASS(TXMLReturnNoticeFSMType_retfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_retfsm)
};

MV_EGAIS_ROOT_CLASS(ReturnNoticeFSM, TXMLReturnNoticeFSMType_retfsm)

using IXMLHeader_retfsm = TXMLHeader_retfsm;
using IXMLReturnNoticeFSMType_retfsm = TXMLReturnNoticeFSMType_retfsm;
