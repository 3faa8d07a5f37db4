#include "catalog/dbkassadatamodule.h"

TDBKassaDataModule *DBKassaDataModule = nullptr;
