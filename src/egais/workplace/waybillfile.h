#pragma once

#include <QString>

// True when a file's text is well-formed XML without a DTD or entity
// references in which a waybill element (WayBill, WayBill_v2...) occurs.
bool IsEGAISWaybillFile(const QString &Xml);
