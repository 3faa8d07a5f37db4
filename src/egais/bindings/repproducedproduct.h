/*
 * Binds a production report with two parallel lists under one root: Content holds the products
 * made, ContentResource the resources used, and a shared header names the producer. The two lists
 * have different item types and element names, and no field here links a resource to a particular
 * position.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2.h"

// RepProducedProduct: a producer's report of produced products and the
// resources used. The report's own elements go by plain name, so a report
// built inside the envelope takes the Document element's prefix and
// namespace; only the embedded organisation and product blocks differ.

class TXMLUsedResourceType_rpp : public TXMLNode {
    // A resource embeds a whole product record and calls its identifier IdentityRes, while a
    // produced position gives only a product code and uses Identity.
    MV_XML_CLASS(TXMLUsedResourceType_rpp, XMLRulesEgais)
    MV_XML_TEXT(IdentityRes)
    MV_XML_CHILD(Product, TXMLProductInfo_v2_pref2)
    MV_XML_TEXT(RegForm2)
    MV_XML_TEXT(Quantity)
};

class TXMLContentResource_rpp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContentResource_rpp, XMLRulesEgais)
    MV_XML_ITEMS(Resource, TXMLUsedResourceType_rpp)
};

// The three comments are separate elements, not a collection, so a fourth would need a new field.
// Quantity and the strength values are text.
class TXMLPositionType_rpp : public TXMLNode {
    MV_XML_CLASS(TXMLPositionType_rpp, XMLRulesEgais)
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
    MV_XML_CHILD(MarkInfo, TXMLMarkInfoType_pref2)
};

class TXMLContent_rpp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLContent_rpp, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLPositionType_rpp)
};

// Producer uses the plain organisation type, not the Reply variant found in the reply bindings.
class TXMLHeader_rpp : public TXMLNode {
    MV_XML_CLASS(TXMLHeader_rpp, XMLRulesEgais)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(NUMBER)
    MV_XML_TEXT(Date)
    MV_XML_TEXT(ProducedDate)
    MV_XML_CHILD(Producer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(Note)
};

// This Identity belongs to the whole report; each position has its own.
class TXMLRepProducedType_rpp : public TXMLNode {
    MV_XML_CLASS(TXMLRepProducedType_rpp, XMLRulesEgais)
    MV_XML_TEXT(Identity)
    MV_XML_CHILD(Header, TXMLHeader_rpp)
    MV_XML_CHILD(Content, TXMLContent_rpp)
    MV_XML_CHILD(ContentResource, TXMLContentResource_rpp)
};

MV_EGAIS_ROOT_CLASS(RepProducedProduct, TXMLRepProducedType_rpp)

using IXMLUsedResourceType_rpp = TXMLUsedResourceType_rpp;
using IXMLContentResource_rpp = TXMLContentResource_rpp;
using IXMLPositionType_rpp = TXMLPositionType_rpp;
using IXMLContent_rpp = TXMLContent_rpp;
using IXMLHeader_rpp = TXMLHeader_rpp;
using IXMLRepProducedType_rpp = TXMLRepProducedType_rpp;
