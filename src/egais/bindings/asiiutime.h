/*
 * Binds sensor readings taken at a single moment. It has the same layout as the period report,
 * root to sensor, producer and Data positions, but its classes are separate, so a change in one
 * report must be repeated in the other.
 */
#pragma once

#include "egais/bindings/clientref_v2.h"
#include "egais/bindings/egaisbinding.h"
#include "egais/bindings/productref_v2_forms.h"

// AsiiuTime: a metering sensor's readings at one control moment, under two
// root names. Everything by plain name.

class TXMLSensor_asiut : public TXMLNode {
    MV_XML_CLASS(TXMLSensor_asiut, XMLRulesEgais)
    MV_XML_TEXT(SensorNumber)
    MV_XML_TEXT(PlaceId)
    MV_XML_TEXT(SensorModel)
};

class TXMLDataType_asiut : public TXMLNode {
    // One Control value stands where the period report has a start and an end: VbsControl, for
    // example, in place of VbsStart and VbsEnd.
    MV_XML_CLASS(TXMLDataType_asiut, XMLRulesEgais)
    MV_XML_CHILD(Product, TXMLProductInfoAsiiu_v2_pref2)
    MV_XML_TEXT(ControlDate)
    MV_XML_TEXT(VbsControl)
    MV_XML_TEXT(AControl)
    MV_XML_TEXT(PercentAlc)
    MV_XML_TEXT(BottleCountControl)
    MV_XML_TEXT(Temperature)
    MV_XML_TEXT(Mode)
    MV_XML_TEXT(Crotonaldehyd)
    MV_XML_TEXT(Toluene)
};

class TXMLData_asiut : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLData_asiut, XMLRulesEgais)
    MV_XML_ITEMS(Position, TXMLDataType_asiut)
};

class TXMLAsiiuTime_asiut : public TXMLNode {
    MV_XML_CLASS(TXMLAsiiuTime_asiut, XMLRulesEgais)
    MV_XML_CHILD(Sensor, TXMLSensor_asiut)
    MV_XML_CHILD(Producer, TXMLOrgInfoRus_v2_oref2)
    MV_XML_CHILD(Data, TXMLData_asiut)
};

// AsiiuTime and AsiiuTimeSign are two names for one type, so code working on the root's children
// can serve both.
MV_EGAIS_ROOT_CLASS(AsiiuTime, TXMLAsiiuTime_asiut)
MV_EGAIS_ROOT_CLASS(AsiiuTimeSign, TXMLAsiiuTime_asiut)

using IXMLSensor_asiut = TXMLSensor_asiut;
using IXMLDataType_asiut = TXMLDataType_asiut;
using IXMLData_asiut = TXMLData_asiut;
using IXMLAsiiuTime_asiut = TXMLAsiiuTime_asiut;
