#include "core/ui/winstylesdatamodule.h"

TWinStylesDataModule *WinStylesDataModule = nullptr;
