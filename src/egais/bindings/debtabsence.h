#pragma once

#include "egais/bindings/clientref_v2_claimissue.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// DebtAbsence: a certificate that a client has no debt. No namespace of its
// own: elements by local name, made with the parent's prefix.

class TXMLHeader_ish : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_ish, XMLRulesEgaisLocal)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_CHILD(Client, TXMLOrgInfoRus_ClaimIssue_oref2)
    MV_XML_TEXT(Issuer)
    MV_XML_TEXT(DateDebtAbsence)
    MV_XML_TEXT(ClaimIssueFSMNumber)
    MV_XML_TEXT(ClaimIssueFSMDate)
};

class TXMLDebtAbsenceType_ish : public TXMLNode {
    MV_XML_CLASS(TXMLDebtAbsenceType_ish, XMLRulesEgaisLocal)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_ish)
};

MV_EGAIS_ROOT_CLASS(DebtAbsence, TXMLDebtAbsenceType_ish)

using IXMLHeader_ish = TXMLHeader_ish;
using IXMLDebtAbsenceType_ish = TXMLDebtAbsenceType_ish;
