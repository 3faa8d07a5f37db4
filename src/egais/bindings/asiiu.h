/*
 * Binds sensor readings that cover a period. The root holds the sensor, the producing organisation
 * and a Data collection, and a position in Data pairs a product with its start and end values.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// Asiiu: a metering sensor's readings over a period, under two root names.
// Everything by plain name.

class TXMLSensor_asiu : public TXMLNode {
    MV_XML_CLASS(TXMLSensor_asiu, XMLRulesEgais)
    MV_XML_TEXT(SensorNumber)
    MV_XML_TEXT(PlaceId)
    MV_XML_TEXT(SensorModel)
};

class TXMLDataType_asiu : public TXMLNode {
    // Dates, Vbs, A and bottle counts come as start and end pairs, while PercentAlc, Temperature
    // and the fields after it have a single value for the period. No difference between start and
    // end is stored.
    MV_XML_CLASS(TXMLDataType_asiu, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(StartDate)
    MV_XML_TEXT(EndDate)
    MV_XML_TEXT(VbsStart)
    MV_XML_TEXT(VbsEnd)
    MV_XML_TEXT(AStart)
    MV_XML_TEXT(AEnd)
    MV_XML_TEXT(PercentAlc)
    MV_XML_TEXT(BottleCountStart)
    MV_XML_TEXT(BottleCountEnd)
    MV_XML_TEXT(Temperature)
    MV_XML_TEXT(Mode)
    MV_XML_TEXT(Crotonaldehyd)
    MV_XML_TEXT(Toluene)
};

class TXMLData_asiu : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLData_asiu, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLDataType_asiu)
};

class TXMLAsiiu_asiu : public TXMLNode {
    MV_XML_CLASS(TXMLAsiiu_asiu, XMLRulesEgais)
    MV_XML_CHILD(Sensor, TXMLSensor_asiu)
    MV_XML_CHILD(Producer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Data, TXMLData_asiu)
};

// Both root names share one type, so a member added to TXMLAsiiu_asiu appears under Asiiu and
// AsiiuSign alike.
MV_EGAIS_ROOT_CLASS(Asiiu, TXMLAsiiu_asiu)
MV_EGAIS_ROOT_CLASS(AsiiuSign, TXMLAsiiu_asiu)

using IXMLSensor_asiu = TXMLSensor_asiu;
using IXMLDataType_asiu = TXMLDataType_asiu;
using IXMLData_asiu = TXMLData_asiu;
using IXMLAsiiu_asiu = TXMLAsiiu_asiu;
