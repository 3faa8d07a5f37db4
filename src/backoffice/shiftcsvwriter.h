#pragma once

#include <QByteArray>

class TDBKassaDataModule;
struct TFRSerial;

// Every live row of every receipt of one shift as ";"-separated text, for
// the archive screen. A receipt or row that cannot be read is logged with
// its number and left out; the rest is written.
class TShiftCSVWriter {
public:
    static QByteArray Build(TDBKassaDataModule &db, const TFRSerial &FRSerial, int Num);
};
