/*
 * Picks the driver class for a register number. Register 3, registers switched off in the settings
 * and crash mode give a TNonFR before the stored parameters are read; otherwise FRType decides,
 * and a type without a case throws.
 */
#include "fiscal/createfr.h"

#include "core/settings/options.h"
#include "fiscal/drivers/atoldllfr.h"
#include "fiscal/drivers/atolwebfr.h"
#include "fiscal/drivers/mercuryautonomefr.h"
#include "fiscal/drivers/mirvaltfr.h"
#include "fiscal/drivers/uzfr.h"
#include "fiscal/nonfr.h"
#include "fiscal/printerfr.h"

#include <stdexcept>

std::unique_ptr<TFR> CreateFR(int FRNumber)
{
    if (FRNumber == 3)
        return std::make_unique<TNonFR>(3);
    if (!Options->UseFR() || Options->CrashMode())
        return std::make_unique<TNonFR>(FRNumber);
    TFRParams params;
    Options->LoadFrParams(FRNumber, params);
    switch (params.FRType) {
    case frVirtual:
        return std::make_unique<TNonFR>(FRNumber);
    case frPrinter:
        return std::make_unique<TPrinterFR>(FRNumber);
    case frATOL:
        return std::make_unique<TAtolDLLFR>(FRNumber);
    case frAtolWeb:
        return std::make_unique<TAtolWebFR>(FRNumber);
    case frMerquryAutonome:
        return std::make_unique<TMercuryAutonomeFR>(FRNumber);
    case frMirvalt:
        return std::make_unique<TMirvaltFR>(FRNumber);
    case frUZ:
        return std::make_unique<TUZFR>(FRNumber);
    default:
        throw std::runtime_error("Неподдерживаемый тип ФР");
    }
}

void CreateFR(std::unique_ptr<TFR> &FR, int FRNumber)
{
    // The new object is complete before the old one goes, so a throw leaves FR as it was. For a
    // moment both objects exist.
    auto made = CreateFR(FRNumber);
    FR = std::move(made);
}
