#pragma once

#include <QString>

class TRestDoc;

// The stock document as the office takes it: one line of pure ASCII JSON.
// The caller loads every row's product card and the supplier first.
QString RestDocToJSON(const TRestDoc &Doc);
