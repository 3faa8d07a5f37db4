#include "fiscal/printerprovider.h"

#include <atomic>

namespace {
std::atomic<IPrinterProvider *> g_provider{nullptr};
}

IPrinterProvider *PrinterProvider()
{
    return g_provider.load();
}

IPrinterProvider *SetPrinterProvider(IPrinterProvider *provider)
{
    return g_provider.exchange(provider);
}
