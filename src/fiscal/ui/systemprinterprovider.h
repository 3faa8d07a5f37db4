#pragma once

#include "fiscal/printerprovider.h"

// The system printers for the printer register: the named one, else the
// default; none when the system has no printer at all.
class TSystemPrinterProvider : public IPrinterProvider {
public:
    std::unique_ptr<QPagedPaintDevice> Open(const QString &printerName) override;
    bool Printing(QPagedPaintDevice &device) override;
};
