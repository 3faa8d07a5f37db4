/*
 * Binds the format 4 production report as a tree of typed nodes: a root with identity and header,
 * one collection for what was produced and another for what went into it. Both collections lead to
 * entries that can carry marks through the same TXMLAMCforDocType_cev block. The classes follow
 * the rule set XMLRulesEgais, where format 3 uses XMLRulesEgaisMarks, so code moved between the
 * formats changes lookup rules as well as types.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"
#include "egais/bindings/wb_doc_single_01.h"

// RepProducedProduct_v4: a production run, its positions with their marks
// and the resources used. The report names no namespace: built inside the
// envelope it takes the Document element's prefix throughout; only the
// organisation, product and mark blocks write their own names.

class TXMLUsedResourceType_rpp4 : public TXMLNode {
    // MarkInfo is the one member this type has beyond its format 3 counterpart.
    MV_XML_CLASS(TXMLUsedResourceType_rpp4, XMLRulesEgais)
    MV_XML_TEXT(IdentityRes)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(RegForm2)
    MV_XML_TEXT(Quantity)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

class TXMLContentResource_rpp4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContentResource_rpp4, XMLRulesEgais)
    MV_XML_ITEMS(Resource, TXMLUsedResourceType_rpp4)
};

// The members match TXMLPositionType_rpp3 name for name, yet the two are unrelated C++ types, so
// code that fills one cannot be handed the other without a template or a copy.
class TXMLPositionType_rpp4 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpp4, XMLRulesEgais)
    MV_XML_TEXT(ProductCode)
    MV_XML_TEXT(Quantity)
    MV_XML_TEXT(alcPercent)
    MV_XML_TEXT(alcPercentMin)
    MV_XML_TEXT(alcPercentMax)
    MV_XML_TEXT(Party)
    MV_XML_TEXT(Identity)
    MV_XML_TEXT(Comment1)
    MV_XML_TEXT(Comment2)
    MV_XML_TEXT(Comment3)
    MV_XML_CHILD(MarkInfo, TXMLAMCforDocType_cev)
};

class TXMLContent_rpp4 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpp4, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_rpp4)
};

class TXMLHeader_rpp4 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpp4, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ProducedDate)
    MV_XML_CHILD(Producer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(Note)
};

// Content and ContentResource are separate branches: an entry of the first is a Position, an entry
// of the second a Resource, and neither collection accepts the other's item type.
class TXMLRepProducedType_v4_rpp4 : public TXMLNode {
    MV_XML_CLASS(TXMLRepProducedType_v4_rpp4, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpp4)
    MV_XML_CHILD(Content, TXMLContent_rpp4)
    MV_XML_CHILD(ContentResource, TXMLContentResource_rpp4)
};

MV_EGAIS_ROOT_CLASS(RepProducedProduct_v4, TXMLRepProducedType_v4_rpp4)

using IXMLUsedResourceType_rpp4 = TXMLUsedResourceType_rpp4;
using IXMLContentResource_rpp4 = TXMLContentResource_rpp4;
using IXMLPositionType_rpp4 = TXMLPositionType_rpp4;
using IXMLContent_rpp4 = TXMLContent_rpp4;
using IXMLHeader_rpp4 = TXMLHeader_rpp4;
using IXMLRepProducedType_v4_rpp4 = TXMLRepProducedType_v4_rpp4;
