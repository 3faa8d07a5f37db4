#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"

// The foreign product of a planned-import invoice. Its own elements go by
// plain name in the holder's namespace; only the organisation blocks below
// (the producer's FO/TS and the importer's ClientRef_v2 values) keep their
// own rules.

class TXMLProductInfoForeign_v2_pref2 : public TXMLNode {
    MV_XML_CLASS(TXMLProductInfoForeign_v2_pref2, XMLRulesEgaisMarks)
    MV_XML_TEXT(UnitType)
    MV_XML_TEXT(Type)
    MV_XML_TEXT(FullName)
    MV_XML_TEXT(ShortName)
    MV_XML_TEXT(AlcCode)
    MV_XML_TEXT(Capacity)
    MV_XML_TEXT(AlcVolume)
    MV_XML_CHILD(Producer, TXMLOrgInfoForeign_v2_oref2)
    MV_XML_CHILD(Importer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_TEXT(ProductVCode)
};

using IXMLProductInfoForeign_v2_pref2 = TXMLProductInfoForeign_v2_pref2;
