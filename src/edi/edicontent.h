#pragma once

#include "edi/edisprav.h"

#include <QByteArray>
#include <QString>

// Whether an operator's answer to a content request is the document asked
// for. A proxy's or the operator's maintenance page, or an answer cut short,
// is an error of that request: it never replaces the stored content.
//
// A waybill, receipt or notice is the tax-format XML file (root "Файл"), read
// whole; any other kind only must not be a web page. why says what is wrong.
bool EDIContentReadsAs(TEDIDocType kind, const QString &text, QString &why);

// An answer typed as a web page ("text/html"): never a document.
bool EDIAnswerIsPage(const QString &contentType);
