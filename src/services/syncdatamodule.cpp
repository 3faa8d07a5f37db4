#include "services/syncdatamodule.h"

TSyncDataModule *SyncDataModule = nullptr;
