#pragma once

#include <QRecursiveMutex>

// The process-wide locks that serialise shared work between threads. Long
// background jobs take theirs with tryLock and skip their run when it is held.
class TCritical {
public:
    TCritical() = default;
    TCritical(const TCritical &) = delete;
    TCritical &operator=(const TCritical &) = delete;

    QRecursiveMutex UTMCriticalSection;
    QRecursiveMutex ExchangeCriticalSection;
    QRecursiveMutex DBKassaCriticalSection;
    QRecursiveMutex inCheckCriticalSection;
    QRecursiveMutex inEGAISCriticalSection;
    QRecursiveMutex PinPadCriticalSection;
    QRecursiveMutex UpdateCriticalSection;
};

extern TCritical *Critical;
