#pragma once

#include "catalog/frserial.h"

#include <QString>
#include <functional>

// The office file exchange, created per use. A stand-in until the back-office
// exchange comes: each call is offered to the test hook, and without one it
// raises "…недоступна", so no screen reports an export that never happened.
class TExchangeDataModule {
public:
    // The whole catalogue as a JSON file, and back.
    void ExportProductList(const QString &FileName);
    void ImportProductList(const QString &FileName);
    // One shift's receipt rows as a ";"-separated text file.
    void ExportCSV(const TFRSerial &Serial, int Smena, const QString &FileName);
    // One shift's sales file of the loaded exchange channel.
    void MakeZReportExchange(const TFRSerial &Serial, int Smena);
    // Exchange channel 1 or 2 whose parameters the next call uses.
    int Channel = 1;
    // For this module's runs the channel's file is never rewritten, so a
    // range of shifts adds up in one file.
    bool KeepZFile = false;

    // Tests: receives the routine's name and its arguments joined by " ".
    static std::function<void(const QString &call)> TestHook;
};
