#pragma once

#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/wb_doc_single_01.h"

// Route and CancelRoute: a transport route and its cancellation. No
// namespace of their own: elements by local name, made with the parent's
// prefix; route ids are added unprefixed, in no namespace.

class TXMLParentRoutes_mskr : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLParentRoutes_mskr, XMLRulesEgaisLocal)
    MV_XML_TEXT_ITEMS(RouteId)
};

class TXMLRoute_mskr : public TXMLNode {
    MV_XML_CLASS(TXMLRoute_mskr, XMLRulesEgaisLocal)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(Ownership)
    MV_XML_TEXT(WBRegId)
    MV_XML_CHILD(ParentRoutes, TXMLParentRoutes_mskr)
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
    MV_XML_TEXT(Quantity)
};

class TXMLCancelRoute_mskcr : public TXMLNode {
    MV_XML_CLASS(TXMLCancelRoute_mskcr, XMLRulesEgaisLocal)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(RouteId)
};

MV_EGAIS_ROOT_CLASS(Route, TXMLRoute_mskr)
MV_EGAIS_ROOT_CLASS(CancelRoute, TXMLCancelRoute_mskcr)

using IXMLParentRoutes_mskr = TXMLParentRoutes_mskr;
using IXMLRoute_mskr = TXMLRoute_mskr;
using IXMLCancelRoute_mskcr = TXMLCancelRoute_mskcr;
