#pragma once

#include <QStringList>

class TCheck;

// The text lines of the EGAIS slip of a receipt sent to EGAIS (a "<QR=" line
// carries the code unless noQR); empty when there is nothing to print.
QStringList EgaisSlipLines(const TCheck &aCheck, const QString &FRSerialNumber, bool noQR);
