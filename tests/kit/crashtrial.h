#pragma once

#include <functional>
#include <sys/types.h>

namespace kit {

// One kill -9 trial: work runs in a forked child and loops until it is killed;
// it writes one byte to readyFd after its first finished step. The parent
// waits for that byte, lets the child go on for pauseMicros and kills it with
// SIGKILL. The test then checks what the child left on disk.
struct CrashTrial {
    bool started = false;   // the child finished a first step
    bool killed = false;    // it ended by our SIGKILL, not by itself
};
CrashTrial KillChildAfter(const std::function<void(int readyFd)> &work, useconds_t pauseMicros);

} // namespace kit
