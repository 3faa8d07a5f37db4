#pragma once

#include "catalog/user.h"

// The one rights check of the screens: every right while KASSA/UseUsers is
// off; otherwise the logged-in user's right (none before a login).
bool UserHasRight(bool TUser::*right);
inline bool UserIsAdmin() { return UserHasRight(&TUser::admin); }
