/*
 * Maps a production report onto typed classes: the root carries an identity, a header, the
 * produced positions and the resources used, and a reader walks from it through the two
 * collections to single entries. Small types stand before the types that hold them, since each
 * child or item line names a class that must already be declared. The _rpp3 suffix keeps these
 * global names apart from those of format 4, so both headers can be included together.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/commonv3.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// RepProducedProduct_v3: the format-3 production report with marks (bound,
// built by no one). Everything by plain name.

class TXMLHeader_rpp3 : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpp3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ProducedDate)
    MV_XML_CHILD(Producer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(Note)
};

// Quantity and the alcPercent values are declared without xmlInteger, the type other bindings give
// to whole numbers.
class TXMLPositionType_rpp3 : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpp3, XMLRulesEgaisMarks)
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

class TXMLContent_rpp3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpp3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Position, TXMLPositionType_rpp3)
};

// A resource has no MarkInfo here, while a position has one; marks for resources can be given only
// through TXMLUsedResourceType_rpp4.
class TXMLUsedResourceType_rpp3 : public TXMLNode {
    MV_XML_CLASS(TXMLUsedResourceType_rpp3, XMLRulesEgaisMarks)
    MV_XML_TEXT(IdentityRes)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(RegForm2)
    MV_XML_TEXT(Quantity)
};

class TXMLContentResource_rpp3 : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContentResource_rpp3, XMLRulesEgaisMarks)
    MV_XML_ITEMS(Resource, TXMLUsedResourceType_rpp3)
};

class TXMLRepProducedType_v3_rpp3 : public TXMLNode {
    MV_XML_CLASS(TXMLRepProducedType_v3_rpp3, XMLRulesEgaisMarks)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpp3)
    MV_XML_CHILD(Content, TXMLContent_rpp3)
    MV_XML_CHILD(ContentResource, TXMLContentResource_rpp3)
};

MV_EGAIS_ROOT_CLASS(RepProducedProduct_v3, TXMLRepProducedType_v3_rpp3)

using IXMLHeader_rpp3 = TXMLHeader_rpp3;
using IXMLPositionType_rpp3 = TXMLPositionType_rpp3;
using IXMLContent_rpp3 = TXMLContent_rpp3;
using IXMLUsedResourceType_rpp3 = TXMLUsedResourceType_rpp3;
using IXMLContentResource_rpp3 = TXMLContentResource_rpp3;
using IXMLRepProducedType_v3_rpp3 = TXMLRepProducedType_v3_rpp3;
