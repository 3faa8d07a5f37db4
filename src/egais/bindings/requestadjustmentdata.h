/*
 * Describes corrections to data already registered: the root identifies the request, and Content
 * holds a block for the kind of document or position being corrected. Each block pairs the key of
 * its target with the values that can be corrected. Whole documents are keyed by a registration id
 * alone, while the blocks ending in Pos add an Identity to pick one position. The id's element
 * name changes with the kind, so code that fills one block cannot be reused for another by
 * swapping the type alone.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/ttnsingle_v4.h"
#include "egais/bindings/wb_doc_single_01.h"

// RequestAdjustmentData: a request to correct the data of one registered
// document or position; Content is a single element naming it. No namespace
// of its own: elements by local name, made with the parent's prefix.

class TXMLTTNType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLTTNType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ShippingDate)
    MV_XML_TEXT(Type)
    MV_XML_CHILD(Transport, TXMLTransportType_wb4)
};

// WBRegId selects the waybill and Identity the position in it; the price and excise members then
// apply to that position alone.
class TXMLTTNPosType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLTTNPosType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Price)
    MV_XML_TEXT(EXCISE_NUMBER)
    MV_XML_TEXT(EXCISE_DATE)
    MV_XML_TEXT(EXCISE_SUM)
    MV_XML_TEXT(EXCISE_BS)
};

class TXMLReportProducedType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLReportProducedType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(RegId)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ProducedDate)
};

// Shares RegId, NUMBER and Date with the production report block, but has ImportedDate in place of
// ProducedDate and adds the customs, country and supplier members.
class TXMLReportImportedType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLReportImportedType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(RegId)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ImportedDate)
    MV_XML_TEXT(GTDNUMBER)
    MV_XML_TEXT(GTDDate)
    MV_XML_TEXT(Country)
    MV_XML_TEXT(supplierOwnerid)
};

// The same shape as TXMLActWOSType_rad apart from the key, AWORegId here and AWOSRegId there. The
// two must not be mixed, as each name is a different element.
class TXMLActWOType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActWOType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(AWORegId)
    MV_XML_TEXT(ActNumber)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeWriteOff)
};

// To correct the sale sum of one position, for example, Content gets an ActWOPos with the act's
// AWORegId, the position's Identity and the SumSale value.
class TXMLActWOPosType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActWOPosType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(AWORegId)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(SumSale)
};

class TXMLActWOSType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActWOSType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(AWOSRegId)
    MV_XML_TEXT(ActNumber)
    MV_XML_TEXT(ActDate)
    MV_XML_TEXT(TypeWriteOff)
};

class TXMLActWOSPosType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActWOSPosType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(AWOSRegId)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(SumSale)
};

// The spelling is Number here, NUMBER in the waybill and report blocks, ActNumber in the write-off
// blocks and ACTNUMBER in ActTTN. XML names are case-sensitive, so these must not be made uniform.
class TXMLActCOType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActCOType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(ACORegId)
    MV_XML_TEXT(Number)
    MV_XML_TEXT(ActDate)
};

class TXMLActTTNType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLActTTNType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(WBRegId)
    MV_XML_TEXT(ACTNUMBER)
    MV_XML_TEXT(ActDate)
};

// The ten TRAN_ members lie directly in this block, with the same names and order as in
// TXMLRoute_mskr, whereas the waybill block puts its transport data in a Transport child.
class TXMLRouteType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLRouteType_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(RegId)
    MV_XML_TEXT(Date)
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

// Eleven alternatives are declared side by side as ordinary children, so picking the one that fits
// the document is up to the code that fills the request.
class TXMLRequestAdjustmentPositionType_rad : public TXMLNode {
    MV_XML_CLASS(TXMLRequestAdjustmentPositionType_rad, XMLRulesEgaisLocal)
    MV_XML_CHILD(TTN, TXMLTTNType_rad)
    MV_XML_CHILD(TTNPos, TXMLTTNPosType_rad)
    MV_XML_CHILD(ReportProduced, TXMLReportProducedType_rad)
    MV_XML_CHILD(ReportImported, TXMLReportImportedType_rad)
    MV_XML_CHILD(ActWO, TXMLActWOType_rad)
    MV_XML_CHILD(ActWOPos, TXMLActWOPosType_rad)
    MV_XML_CHILD(ActWOS, TXMLActWOSType_rad)
    MV_XML_CHILD(ActWOSPos, TXMLActWOSPosType_rad)
    MV_XML_CHILD(ActCO, TXMLActCOType_rad)
    MV_XML_CHILD(ActTTN, TXMLActTTNType_rad)
    MV_XML_CHILD(Route, TXMLRouteType_rad)
};

class TXMLRequestAdjustmentData_rad : public TXMLNode {
    MV_XML_CLASS(TXMLRequestAdjustmentData_rad, XMLRulesEgaisLocal)
    MV_XML_TEXT(ClientId)
    MV_XML_TEXT(RequestNumber)
    MV_XML_TEXT(RequestDate)
    MV_XML_CHILD(Content, TXMLRequestAdjustmentPositionType_rad)
};

MV_EGAIS_ROOT_CLASS(RequestAdjustmentData, TXMLRequestAdjustmentData_rad)

using IXMLTTNType_rad = TXMLTTNType_rad;
using IXMLTTNPosType_rad = TXMLTTNPosType_rad;
using IXMLReportProducedType_rad = TXMLReportProducedType_rad;
using IXMLReportImportedType_rad = TXMLReportImportedType_rad;
using IXMLActWOType_rad = TXMLActWOType_rad;
using IXMLActWOPosType_rad = TXMLActWOPosType_rad;
using IXMLActWOSType_rad = TXMLActWOSType_rad;
using IXMLActWOSPosType_rad = TXMLActWOSPosType_rad;
using IXMLActCOType_rad = TXMLActCOType_rad;
using IXMLActTTNType_rad = TXMLActTTNType_rad;
using IXMLRouteType_rad = TXMLRouteType_rad;
using IXMLRequestAdjustmentPositionType_rad = TXMLRequestAdjustmentPositionType_rad;
using IXMLRequestAdjustmentData_rad = TXMLRequestAdjustmentData_rad;
