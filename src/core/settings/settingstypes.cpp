#include "core/settings/settingstypes.h"

namespace {
const int Bauds[] = {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
}

int BaudRateToNumber(TBaudRate rate)
{
    const int i = static_cast<int>(rate);
    return i >= 0 && i <= br256000 ? Bauds[i] : Bauds[br9600];
}

TBaudRate BaudRateFromNumber(int baud, TBaudRate fallback)
{
    for (int i = 0; i <= br256000; ++i)
        if (Bauds[i] == baud)
            return static_cast<TBaudRate>(i);
    return fallback;
}
