#pragma once
#include "core/clock/clock.h"
#include "ui/screen.h"
#include "nlohmann/json.hpp"
#include <QtWidgets/QWidget>
