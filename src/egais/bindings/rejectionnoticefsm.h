/*
 * Binds a notice as a root with an Identity, a header and a Content list. The header identifies
 * the notice and its Declarer, while the reasons lie in the list, one code and one wording for
 * each Position.
 */
#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RejectionNoticeFSM: a notice rejecting items of a special-mark request.
// Its header names no request number or date. No namespace of its own.

class TXMLHeader_rnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rnfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RequestFSM)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
};

// The code and the wording are separate text fields, and nothing here keeps them in step, so a
// writer has to set both.
class TXMLPositionRejectionNoticeFSMType_rnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLPositionRejectionNoticeFSMType_rnfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(RejectionReasonCode)
    MV_XML_TEXT(RejectionReason)
};

class TXMLContent_rnfsm : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rnfsm, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionRejectionNoticeFSMType_rnfsm)
};

// Identity here belongs to the whole notice, and the Identity of a Position to that item alone.
class TXMLRejectionNoticeFSMType_rnfsm : public TXMLNode {
    MV_XML_CLASS(TXMLRejectionNoticeFSMType_rnfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rnfsm)
    MV_XML_CHILD(Content, TXMLContent_rnfsm)
};

MV_EGAIS_ROOT_CLASS(RejectionNoticeFSM, TXMLRejectionNoticeFSMType_rnfsm)

using IXMLHeader_rnfsm = TXMLHeader_rnfsm;
using IXMLPositionRejectionNoticeFSMType_rnfsm = TXMLPositionRejectionNoticeFSMType_rnfsm;
using IXMLContent_rnfsm = TXMLContent_rnfsm;
using IXMLRejectionNoticeFSMType_rnfsm = TXMLRejectionNoticeFSMType_rnfsm;
