/*
 * Opens a system printer as a paint device and tells later whether its job is still going on.
 */
#include "fiscal/ui/systemprinterprovider.h"

#include <QPrinter>
#include <QPrinterInfo>

std::unique_ptr<QPagedPaintDevice> TSystemPrinterProvider::Open(const QString &printerName)
{
    // Stays chosen when no printer bears the name, so an unknown name prints on the default one.
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (!printerName.isEmpty())
        for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
            if (p.printerName() == printerName) {
                chosen = p;
                break;
            }
    if (chosen.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(chosen, QPrinter::HighResolution);
    printer->setResolution(1200);
    return printer;
}

bool TSystemPrinterProvider::Printing(QPagedPaintDevice &device)
{
    // A device that is not a QPrinter has no state to ask and counts as printing.
    auto *printer = dynamic_cast<QPrinter *>(&device);
    return !printer || (printer->printerState() != QPrinter::Aborted && printer->printerState() != QPrinter::Error);
}
