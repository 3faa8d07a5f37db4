#pragma once

#include <QByteArray>
#include <QString>

class TCheck;

// The soft-check file of another program: one JSON object with the command
// "addSoftCheck" and a "softcheck" object, read into a fresh receipt as a
// deferred one. True when the text is a soft check; a text that is not JSON
// or a missing or malformed "creationDate" raises (the receipt may be
// partly filled then).
bool ParseSoftCheckJSON(TCheck &aCheck, const QString &aFileName);
bool ParseSoftCheckText(TCheck &aCheck, const QByteArray &aText);
