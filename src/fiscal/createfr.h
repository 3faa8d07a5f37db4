#pragma once

#include <memory>

class TFR;

// The register object of a register number from the settings; the caller
// owns it. Raises "Неподдерживаемый тип ФР" for a type with no driver here.
void CreateFR(std::unique_ptr<TFR> &FR, int FRNumber);
std::unique_ptr<TFR> CreateFR(int FRNumber);
