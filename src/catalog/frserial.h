#pragma once

#include <QString>

// The identity of a fiscal register: its serial and that of its fiscal
// storage. Queries that take it treat an empty field as "any".
struct TFRSerial {
    QString FRSerialNumber;
    QString FNSerialNumber;
};
