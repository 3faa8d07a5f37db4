/*
 * Scans the text to its end even after a waybill is found, at whatever depth, so a later syntax
 * error still refuses it.
 */
#include "egais/workplace/waybillfile.h"

#include <QXmlStreamReader>

bool IsEGAISWaybillFile(const QString &Xml)
{
    QXmlStreamReader r(Xml);
    bool waybill = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.tokenType() == QXmlStreamReader::DTD || r.tokenType() == QXmlStreamReader::EntityReference)
            return false;
        // The prefix test takes versioned names; WayBillAct and its versions are excluded.
        if (r.isStartElement() && r.name().startsWith(QLatin1String("WayBill")) &&
            !r.name().startsWith(QLatin1String("WayBillAct")))
            waybill = true;
    }
    return waybill && !r.hasError();
}
