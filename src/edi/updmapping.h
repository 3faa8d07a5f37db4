#pragma once

#include "core/settings/deviceparams.h"

#include <QString>

class TRestDoc;
class TContragent;

// Between the tax service's waybill files and the back office's stock
// document. The readers only read: a path the file lacks reads as empty, and
// a number or date that does not read leaves its field as it was. They raise
// EXMLParseError for text that is not XML, the list-index error for a UPD
// without seller or buyer, and the conversion error for a TORG-12 row whose
// КолМест is not a whole number; the rows read so far stay in the waybill.

// An incoming UPD (format 5.01): parties, number, date, loading and
// unloading points and rows (appended) with their marks.
void ParseUPD(const QString &text, TRestDoc &waybill);
// An incoming TORG-12: the same, without marks.
void ParseTORG12(const QString &text, TRestDoc &waybill);

// The outgoing UPD of a stock document, seller's title, text labelled
// windows-1251: its XML declaration straight before an unindented "Файл";
// characters windows-1251 lacks are numeric references. fileID gets the
// file's identifier ("ON_NSCHFDOPPRMARK_<seller>_<buyer>_<YYYYMMDD>_<GUID>").
// The time of writing is DateTimeUtils::Now(); an empty guid makes a new one.
QString CreateUPD(const TRestDoc &waybill, const TEDIUserInfo &seller, const TEDIUserInfo &buyer, QString &fileID,
                  const QString &guid = QString());

// The UPD text's bytes as sent: windows-1251.
QByteArray UPDTextToBytes(const QString &text);
