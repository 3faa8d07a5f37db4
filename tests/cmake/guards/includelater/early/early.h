#pragma once
#include "late/late.h"
