#include "catalog/userrights.h"

#include "catalog/dbusersdatamodule.h"
#include "core/settings/options.h"

bool UserHasRight(bool TUser::*right)
{
    if (Options && !Options->UseUsers())
        return true;
    return DBUsersDataModule && DBUsersDataModule->User.*right;
}
