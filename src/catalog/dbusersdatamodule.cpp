#include "catalog/dbusersdatamodule.h"

TDBUsersDataModule *DBUsersDataModule = nullptr;
