#pragma once

#include <QStringList>

// The waybill registration numbers typed into the by-number form: separated
// by commas, line breaks or both; blanks dropped; "TTN-" put in front of a
// number without it (any case of the prefix is kept as typed).
QStringList SplitTTNNumbers(const QString &Text);
