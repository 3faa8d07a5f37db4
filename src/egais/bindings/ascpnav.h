/*
 * Binds a position report: the root holds the sensor, a time, coordinates and movement data
 * directly, with no header or content level, and then a collection of gauge readings.
 */
#pragma once

#include "egais/bindings/egaisbinding.h"

// AscpNav: a sensor's position report with its level-gauge readings (bound,
// built by no one). Everything by plain name.

class TXMLSensor_ascp : public TXMLNode {
    MV_XML_CLASS(TXMLSensor_ascp, XMLRulesEgais)
    MV_XML_TEXT(IMEI)
};

class TXMLDataType_ascp : public TXMLNode {
    // Number is declared xmlInteger, while the readings beside it are left as text fields, so the
    // caller handles their number format.
    MV_XML_CLASS(TXMLDataType_ascp, XMLRulesEgais)
    MV_XML_TEXT(Number, xmlInteger)
    MV_XML_TEXT(Readings)
    MV_XML_TEXT(Temperature)
    MV_XML_TEXT(Density)
};

class TXMLDataLevelGauge_ascp : public TXMLNodeCollection {
    MV_XML_CLASS(TXMLDataLevelGauge_ascp, XMLRulesEgais)
    MV_XML_ITEMS(LevelGauge, TXMLDataType_ascp)
};

class TXMLAscpNav_ascp : public TXMLNode {
    // Latitude, Longitude and Accuracy lack the xmlInteger mark that TimeUTC, Course and Speed
    // have.
    MV_XML_CLASS(TXMLAscpNav_ascp, XMLRulesEgais)
    MV_XML_CHILD(Sensor, TXMLSensor_ascp)
    MV_XML_TEXT(TimeUTC, xmlInteger)
    MV_XML_TEXT(Latitude)
    MV_XML_TEXT(Longitude)
    MV_XML_TEXT(CountSatellite, xmlInteger)
    MV_XML_TEXT(Accuracy)
    MV_XML_TEXT(Course, xmlInteger)
    MV_XML_TEXT(Speed, xmlInteger)
    MV_XML_CHILD(DataLevelGauge, TXMLDataLevelGauge_ascp)
};

MV_EGAIS_ROOT_CLASS(AscpNav, TXMLAscpNav_ascp)

using IXMLSensor_ascp = TXMLSensor_ascp;
using IXMLDataType_ascp = TXMLDataType_ascp;
using IXMLDataLevelGauge_ascp = TXMLDataLevelGauge_ascp;
using IXMLAscpNav_ascp = TXMLAscpNav_ascp;
