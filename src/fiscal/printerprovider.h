#pragma once

#include <QString>
#include <memory>

class QPagedPaintDevice;

// Hands the printer register a page device for one printout: the screen
// side gives a system printer (1200 dpi), tests a PDF writer.
class IPrinterProvider {
public:
    virtual ~IPrinterProvider() = default;
    // The named printer, or the current one when the name is empty or names
    // none; null when the system has no printer.
    virtual std::unique_ptr<QPagedPaintDevice> Open(const QString &printerName) = 0;
    // False once the job was aborted or the printer failed.
    virtual bool Printing(QPagedPaintDevice &) { return true; }
};

IPrinterProvider *PrinterProvider();
// Returns the provider it replaces; null removes it.
IPrinterProvider *SetPrinterProvider(IPrinterProvider *provider);
