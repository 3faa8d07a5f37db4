#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// RecheckNotificationsFSM: a notification of a recheck of a special-mark
// request, header only: the return notice's header with a comment last. No
// namespace of its own.

class TXMLHeader_recfsm : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_recfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RequestNUMBER)
    MV_XML_TEXT(RequestDate)
    MV_XML_TEXT(RequestFSM)
    MV_XML_CHILD(Declarer, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(Comment)
};

class TXMLRecheckNotificationsFSMType_recfsm : public TXMLNode {
    MV_XML_CLASS(TXMLRecheckNotificationsFSMType_recfsm, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_recfsm)
};

MV_EGAIS_ROOT_CLASS(RecheckNotificationsFSM, TXMLRecheckNotificationsFSMType_recfsm)

using IXMLHeader_recfsm = TXMLHeader_recfsm;
using IXMLRecheckNotificationsFSMType_recfsm = TXMLRecheckNotificationsFSMType_recfsm;
