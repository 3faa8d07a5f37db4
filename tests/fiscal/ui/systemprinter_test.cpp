/*
 * Checks that without a printer the system provider opens nothing and a register printing through
 * it fails with an error text; where Qt finds a printer, the test skips itself.
 */
#include "fiscal/printerfr.h"
#include "fiscal/ui/systemprinterprovider.h"
#include "kit/settingsscope.h"

#include <QPrinterInfo>
#include <gtest/gtest.h>

namespace {

TEST(SystemPrinterProvider, NoPrinterAtAllPrintsNothingAndSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty() || !QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    kit::SettingsScope settings;
    TSystemPrinterProvider printers;
    // The former provider is put back at the end, because printers is a local object that dies
    // with the test.
    IPrinterProvider *old = SetPrinterProvider(&printers);
    EXPECT_EQ(printers.Open(QStringLiteral("Нет такого")), nullptr);
    TPrinterFR fr(1);
    EXPECT_FALSE(fr.PrintString(QStringLiteral("чек"), true));
    EXPECT_FALSE(fr.GetLastError().isEmpty());
    SetPrinterProvider(old);
}

} // namespace
