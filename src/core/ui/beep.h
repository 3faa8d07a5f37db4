#pragma once

#include <functional>

// The screens' beep. Tests watch it through the observer.
void PlayBeep(int frequencyHz, int durationMs);

using BeepObserver = std::function<void(int frequencyHz, int durationMs)>;
void SetBeepObserver(BeepObserver observer);
