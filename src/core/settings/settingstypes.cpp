#include "core/settings/settingstypes.h"

namespace {
// br256000 goes out as 128000 like br128000: the registers' and scanners'
// tables end there.
const int Bauds[] = {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 128000};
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
    // Settings written before keep their speed.
    return baud == 256000 ? br256000 : fallback;
}
