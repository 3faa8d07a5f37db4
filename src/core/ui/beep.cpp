#include "core/ui/beep.h"

#include "core/utils.h"

namespace {
BeepObserver g_observer;
}

void PlayBeep(int frequencyHz, int durationMs)
{
    if (g_observer)
        g_observer(frequencyHz, durationMs);
    BeepAsync(frequencyHz, durationMs);
}

void SetBeepObserver(BeepObserver observer)
{
    g_observer = std::move(observer);
}
