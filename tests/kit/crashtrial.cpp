/*
 * Forks a child that works until SIGKILL, with a pipe telling the parent that the first step is
 * done; if pipe or fork fails, both flags stay false.
 */
#include "kit/crashtrial.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace kit {

CrashTrial KillChildAfter(const std::function<void(int readyFd)> &work, useconds_t pauseMicros)
{
    CrashTrial result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(1);   // work ends only by the kill; returning is a failure
    }
    // With the parent's write end closed, a child that dies before writing makes read return 0
    // instead of blocking, and started stays false.
    close(fds[1]);
    char c = 0;
    result.started = read(fds[0], &c, 1) == 1;
    close(fds[0]);
    usleep(pauseMicros);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

} // namespace kit
